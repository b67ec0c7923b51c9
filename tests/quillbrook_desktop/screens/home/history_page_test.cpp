#include "quillbrook_desktop/screens/home/history_page.h"

#include "page_fixture.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/home/home_art.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"

#include <QAbstractButton>
#include <QLabel>

#include <ctime>

namespace qb {
namespace {

QDateTime utc(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::UTC);
}

HistoryRow row(const QString& id, const QString& mode, QDateTime at, int questions = 10, int correct = 5) {
    HistoryRow r;
    r.id = id;
    r.mode = mode;
    r.title = id;
    r.questions = questions;
    r.correct = correct;
    r.submittedAt = at;
    return r;
}

// The machine's own time zone is far from Lagos: nothing below may read it.
class NewYork : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        tzset();
    }
    void TearDown() override {
        qputenv("TZ", old_);
        tzset();
    }

private:
    QByteArray old_;
};

using HistoryTexts = NewYork;

TEST_F(HistoryTexts, LagosDaysAndWhen) {
    const QDateTime now = utc(3, 2, 9); // Monday 2 March, 10:00 in Lagos
    EXPECT_EQ(historyWhen(utc(3, 1, 23, 30), now), "Today, 0:30");
    EXPECT_EQ(lagosDay(utc(3, 1, 23, 30)), "2026-03-02");
    EXPECT_EQ(historyWhen(utc(3, 1, 22, 59), now), "Sun 1 Mar");
    // Days within the last 112 days, each day read as Lagos midnight.
    const QSet<QString> days{"2026-03-02", "2025-11-11", "2025-11-10", "not a day"};
    EXPECT_EQ(daysStudied(days, now), 2); // 10 Nov 2025 00:00 in Lagos is 112 days and 10 hours back
    // 11 Nov 00:00 in Lagos is 23:00 UTC on 10 Nov: 112 days before 2 March, 23:00 UTC.
    EXPECT_EQ(daysStudied({"2025-11-11"}, utc(3, 2, 22, 59)), 1);
    EXPECT_EQ(daysStudied({"2025-11-11"}, utc(3, 2, 23, 0)), 0);
}

TEST(HistoryRows, MergeFilterAndResults) {
    HistoryRow service = row("a", "practice", utc(3, 1, 8));
    service.title = "From the service";
    service.score = "7 / 10";
    HistoryItem same{"a", "practice", "Local title", 7, 3, 10, utc(3, 1, 8), false};
    HistoryItem newer{"b", "daily", "Daily", std::nullopt, 4, 5, utc(3, 2, 8), false};
    const QList<HistoryRow> merged = mergeHistory({service}, {same, newer});
    ASSERT_EQ(merged.size(), 2);
    EXPECT_EQ(merged[0].id, "b"); // newest first
    EXPECT_EQ(merged[0].questions, 5);
    EXPECT_EQ(merged[0].correct, 4);
    EXPECT_FALSE(merged[0].score);
    EXPECT_EQ(merged[1].title, "From the service");
    EXPECT_EQ(resultText(merged[1]), "7 / 10");

    const QList<HistoryRow> rows{row("d", "daily", utc(3, 1, 1)), row("p", "practice", utc(3, 1, 2)),
                                 row("e", "exam", utc(3, 1, 3)), row("m", "mock", utc(3, 1, 4)),
                                 row("s", "school_exam", utc(3, 1, 5))};
    auto ids = [&](const QString& filter) {
        QStringList out;
        for (const HistoryRow& r : filterHistory(rows, filter)) out.append(r.id);
        return out.join(',');
    };
    EXPECT_EQ(ids("all"), "d,p,e,m,s");
    EXPECT_EQ(ids("exam"), "e,m");
    EXPECT_EQ(ids("school_exam"), "s");
    EXPECT_EQ(ids("daily"), "d");

    const Rules rules;
    struct Case {
        const char* mode;
        int questions, correct;
        std::optional<AceState> state;
        const char* text;
        bool pill;
    } const cases[] = {
        {"practice", 10, 8, AceState::aced, "8 / 10", true},
        {"exam", 20, 13, AceState::nearly, "13 / 20", true},
        {"exam", 20, 12, AceState::notYet, "12 / 20", true},
        {"practice", 0, 0, std::nullopt, "0 / 0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const HistoryRow r = row("x", c.mode, utc(3, 1, 1), c.questions, c.correct);
        EXPECT_EQ(resultText(r), c.text);
        const auto pill = resultPill(r, rules);
        ASSERT_EQ(pill.has_value(), c.pill);
        if (pill) EXPECT_EQ(pill->state, c.state);
    }
    const auto done = resultPill(row("x", "daily", utc(3, 1, 1), 0, 0), rules);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->label, "Done");
    EXPECT_EQ(modeName("mock"), "National Mock");
    EXPECT_EQ(modeName("school_exam"), "School test");
    EXPECT_EQ(modeName("quiz"), "quiz");
}

TEST(StudyCalendar, CellsAndMonday) {
    struct Case {
        double width, cell, height;
    } const sizes[] = {{236, 11, 7.92}, {2000, 22, 15.84}, {100, 10, 7.2}};
    for (const Case& c : sizes) {
        SCOPED_TRACE(c.width);
        const QRectF cell = calendarCellRect(c.width, 0, 0);
        EXPECT_DOUBLE_EQ(cell.width(), c.cell);
        EXPECT_DOUBLE_EQ(cell.height(), c.height);
    }
    EXPECT_EQ(calendarCellRect(236, 1, 1).topLeft(), QPointF(15, 11.92));

    // Monday 2 March in Lagos: only the current column's top cell is shown.
    StudyCalendar calendar{lagos(utc(3, 2, 9)), {"2026-03-02", "2025-11-17", "2025-11-16"}};
    EXPECT_EQ(calendarStart(calendar.now), QDate(2025, 11, 17));
    EXPECT_EQ(calendarCell(calendar, 15, 0), CalendarCellKind::studied);
    for (int d = 1; d < 7; ++d) EXPECT_EQ(calendarCell(calendar, 15, d), CalendarCellKind::future) << d;
    EXPECT_EQ(calendarCell(calendar, 0, 0), CalendarCellKind::studied);
    EXPECT_EQ(calendarCell(calendar, 0, 1), CalendarCellKind::plain);
    EXPECT_EQ(calendarTooltip(calendar, 0, 0), "Mon 17 Nov: studied");
    EXPECT_EQ(calendarTooltip(calendar, 0, 1), "Tue 18 Nov");
    // 23:30 UTC on Sunday is 00:30 on Monday in Lagos: Monday's cell.
    StudyCalendar late{lagos(utc(3, 1, 23, 30)), {lagosDay(utc(3, 1, 23, 30))}};
    EXPECT_EQ(calendarCell(late, 15, 0), CalendarCellKind::studied);
}

// ---- The page and openPastSitting against the fake service ----------------------

class HistoryPageTest : public test::PageFixture<HistoryPage> {
protected:
    QStringList toasts() const {
        QStringList out;
        for (QLabel* l : host->findChildren<QLabel*>(QStringLiteral("qbMessageToast")))
            if (l->isVisible()) out.append(l->text());
        return out;
    }
    // A sitting the service holds (not on this computer).
    Json held(const QString& id, const QString& mode, QList<qint64> ids) {
        Json questions = Json::array();
        for (qint64 q : ids) questions.push_back(q);
        return Json{{"id", id.toStdString()}, {"mode", mode.toStdString()}, {"title", "Mock 3"},
                    {"question_ids", questions}, {"submitted_at", "2026-02-20T10:00:00Z"}};
    }
    void openPast(const QString& id) { test::runTask(openPastSitting(page, id)); }
};

TEST_F(HistoryPageTest, MergesFiltersAndShowsTheButtons) {
    open([](Json& json) {
        json["summary"]["history"] = {
            {{"id", "svc-exam"}, {"mode", "exam"}, {"title", "WAEC 2019"}, {"questions", 20}, {"correct", 13},
             {"submitted_at", "2026-03-01T23:30:00Z"}},
            {{"id", "svc-school"}, {"mode", "school_exam"}, {"title", "Mid-term"}, {"questions", 10}, {"correct", 8},
             {"score", "16/20"}, {"submitted_at", "2026-02-27T10:00:00Z"}}};
        json["summary"]["calendar"] = {"2026-02-10"};
    });
    Sitting done = test::practiceSitting(*app, {201, 203});
    app->finish(done);
    rebuild();

    QStringList ids;
    for (const HistoryRow& r : page->shownRows()) ids.append(r.id);
    EXPECT_EQ(ids, (QStringList{done.id, "svc-exam", "svc-school"}));
    auto* exam = find("historyRow:svc-exam");
    EXPECT_EQ(label("rowWhen", exam), "Today, 0:30");
    EXPECT_EQ(exam->findChild<QAbstractButton*>("rowAction")->text(), "Result");
    EXPECT_EQ(exam->findChild<AcePill*>("rowPill")->text(), "Nearly 65%");
    auto* school = find("historyRow:svc-school");
    EXPECT_EQ(label("rowResult", school), "16/20");
    EXPECT_EQ(school->findChild<QAbstractButton*>("rowAction"), nullptr);
    EXPECT_EQ(find("historyRow:" + done.id)->findChild<QAbstractButton*>("rowAction")->text(), "Review");
    // The calendar's day, the school test's, and 2 March for both the exam (in Lagos) and the practice.
    EXPECT_EQ(label("daysStudied"), "3 days");

    tap(find<QAbstractButton>("filter:school_exam"));
    EXPECT_EQ(page->shownRows().size(), 1);
    tap(find<QAbstractButton>("filter:daily"));
    EXPECT_TRUE(page->shownRows().isEmpty());
    EXPECT_EQ(label("historyEmpty"), "Nothing here yet.");
}

TEST_F(HistoryPageTest, OpenPastSittingFailures) {
    open();
    session.service.route("GET", "/sittings/gone", test::FakeService::Reply::json({{"error", "not_found"}}, 404));
    session.service.route("GET", "/sittings/refused",
                          test::FakeService::Reply::json({{"error", "forbidden"}, {"message", "Not yours."}}, 403));
    session.service.route("GET", "/sittings/cut", test::FakeService::Reply{.dropConnection = true});
    session.routes->holdSitting(held("none-here", "mock", {5001, 5002}));
    const int depth = host->stack().depth();

    openPast("cut");
    EXPECT_EQ(toasts().value(0), "This one was done on another device or the website: connect to the internet to "
                                 "open it here.");
    openPast("gone");
    EXPECT_TRUE(toasts().contains("Quillbrook does not have this one yet: sync, then try again."));
    openPast("refused");
    EXPECT_TRUE(toasts().contains("Not yours."));
    openPast("none-here");
    EXPECT_TRUE(toasts().contains(
        "These questions are not on this computer yet: download the subject in My Subjects to see them."));
    EXPECT_EQ(host->stack().depth(), depth);
}

TEST_F(HistoryPageTest, OpenPastSittingPagePerMode) {
    open();
    // From the service, some questions missing: the review with its title.
    session.routes->holdSitting(held("mock-1", "mock", {201, 5002}));
    spawn(openPastSitting(page, "mock-1"));
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<ReviewPage*>(host->top()) != nullptr; }));
    EXPECT_EQ(qobject_cast<ReviewPage*>(host->top())->title(), "Mock 3: your answers");
    EXPECT_TRUE(toasts().contains("Some of these questions are not on this computer yet: download the subject in "
                                  "My Subjects to see them all."));
    host->stack().pop();
    test::ScreenHost::settle();

    // Finished here: practice gives the study result, daily the review.
    const Sitting practice = app->finish(test::practiceSitting(*app, {201, 203}));
    spawn(openPastSitting(page, practice.id));
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<ResultPage*>(host->top()) != nullptr; }));
    host->stack().pop();
    test::ScreenHost::settle();
    DailyPlan plan;
    plan.questionIds = {201, 203};
    const Sitting daily = app->finish(app->startDaily(plan));
    spawn(openPastSitting(page, daily.id));
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<ReviewPage*>(host->top()) != nullptr; }));
    EXPECT_EQ(qobject_cast<ReviewPage*>(host->top())->title(), "Daily Tessel: your answers");
    host->stack().pop();
    test::ScreenHost::settle();

    // An exam remembered here: its result page.
    Sitting exam;
    exam.id = "exam-9";
    exam.mode = "exam";
    exam.title = "Chemistry WAEC 2019";
    exam.questionIds = {201, 202};
    exam.startedAt = session.clock.nowUtc();
    exam.deadlineAt = session.clock.nowUtc().addSecs(3600);
    app->saveExam(exam);
    app->submitExam(exam);
    spawn(openPastSitting(page, "exam-9"));
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<ExamResultPage*>(host->top()) != nullptr; }));
}

} // namespace
} // namespace qb
