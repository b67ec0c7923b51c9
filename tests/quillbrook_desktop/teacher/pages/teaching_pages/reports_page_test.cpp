#include "quillbrook_desktop/teacher/pages/teaching_pages/reports_page.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/link_opener.h"
#include "testkit/async.h"
#include "testkit/fake_teaching_routes.h"
#include "testkit/qt_printing.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using Reply = test::FakeHttpServer::Reply;

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LinkOpener::setOpener([this](const QUrl& url) {
            launched << url.toString();
            return true;
        });
    }
    void TearDown() override {
        LinkOpener::setOpener({});
        FileChooser::setChooser({});
    }

    TeacherReportsPage* show() {
        auto* page = host.put(new TeacherReportsPage(host.page));
        EXPECT_TRUE(test::waitUntil([&] { return page->findChild<QWidget*>("reportsBody") != nullptr; }));
        return page;
    }
    QStringList toasts() const { return host.toasts(); }
    MakeReportDialog* dialog() {
        auto* out = new MakeReportDialog(*host.app, link, &host.root);
        out->show();
        host.settle();
        return out;
    }
    template <class W>
    static W* in(QWidget* parent, const char* name) {
        W* out = parent->findChild<W*>(name);
        EXPECT_NE(out, nullptr) << name;
        return out;
    }
    static void pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void storeAssessment(const QString& uuid, const QString& title, qint64 sat) {
        TAssessment a = test::teacherAssessment(uuid, "test");
        a.title = title;
        a.sat = sat;
        host.app->db()->takeAssessment(test::serverAssessment(a));
    }

    test::TeacherViewHost host;
    test::FakeTeachingRoutes routes{host.session.service, *host.session.routes};
    std::shared_ptr<std::optional<QString>> link = std::make_shared<std::optional<QString>>();
    QStringList launched;
};

TEST(ReportMade, ReadsTheDayInLocalTimeOrNothing) {
    const QDateTime noon(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(TeacherReportsPage::made(noon.toString(Qt::ISODate)),
              QStringLiteral("made ") + longDate(noon.toLocalTime().date()));
    EXPECT_EQ(TeacherReportsPage::made(QDateTime(QDate(2025, 3, 5), QTime(12, 0)).toString(Qt::ISODate)),
              "made 5 March 2025");
    for (const char* unreadable : {"garbage", "", "2025-13-40T00:00:00Z"})
        EXPECT_EQ(TeacherReportsPage::made(QString::fromLatin1(unreadable)), "") << unreadable;
    EXPECT_EQ(TeacherReportsPage::made(std::nullopt), "");
}

TEST_F(ReportsTest, WithoutReportsTheEmptyPanelFollowsTheHeader) {
    routes.reports = Json::object();
    TeacherReportsPage* page = show();
    EXPECT_TRUE(in<StyledLabel>(page, "intro")->text().startsWith("Reports on a class, a student or an assessment"));
    EXPECT_EQ(in<QPushButton>(page, "makeReport")->text(), "Make a report");
    EXPECT_EQ(in<StyledLabel>(in<QWidget>(page, "noReports"), "emptyText")->text(),
              "No reports yet. Make one here, or ask Tessel: \"A report on my class this month\".");
    EXPECT_TRUE(page->findChildren<HoverLift*>("report").isEmpty());
}

TEST_F(ReportsTest, CardsShowTheirLinesAndOpenOnlyWebLinks) {
    routes.reports = Json{{"reports", Json::array({Json{{"title", "JSS 1A this month"}, {"subtitle", "Class report"},
                                                        {"made_at", "2025-03-05T12:00:00"}, {"link", "https://r.example/1"}},
                                                   Json{{"title", 42}, {"made_at", "garbage"}, {"link", "javascript:alert(1)"}}})}};
    TeacherReportsPage* page = show();
    const QList<HoverLift*> cards = page->findChildren<HoverLift*>("report");
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(in<StyledLabel>(cards[0], "title")->text(), "JSS 1A this month");
    EXPECT_EQ(in<StyledLabel>(cards[0], "subtitle")->text(), "Class report · made 5 March 2025");
    EXPECT_EQ(in<StyledLabel>(cards[1], "title")->text(), "42");
    EXPECT_EQ(in<StyledLabel>(cards[1], "subtitle")->text(), "");
    EXPECT_EQ(page->findChild<QWidget*>("noReports"), nullptr);

    QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(launched, QStringList{"https://r.example/1"});
    EXPECT_TRUE(toasts().isEmpty());
    QTest::mouseClick(cards[1], Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(toasts(), QStringList{"The report could not be opened in the browser."});
}

// No browser opens a good address: the teacher is told so and offered the
// report as a file, named by its title.
TEST_F(ReportsTest, WhenNoBrowserOpensTheReportIsOfferedAsAFile) {
    const QByteArray report("<!doctype html><h1>JSS 1A this month</h1>");
    host.session.service.routeSite("GET", "/reports/1", [report](const test::FakeHttpServer::Request&) {
        return Reply::raw(report).withHeader("Content-Type", "text/html; charset=utf-8");
    });
    const QString address = host.session.service.baseUrl().toString() + "/reports/1";
    routes.reports = Json{{"reports", Json::array({Json{{"title", "JSS 1A this month"}, {"link", address}}})}};
    LinkOpener::setOpener([this](const QUrl& url) {
        launched << url.toString();
        return false;
    });
    QTemporaryDir dir;
    const QString path = dir.filePath("report.html");
    QList<FileChoice> asked;
    FileChooser::setChooser([&](QWidget*, FileChoice choice) -> QCoro::Task<std::optional<QString>> {
        asked << choice;
        co_return path;
    });
    TeacherReportsPage* page = show();
    QTest::mouseClick(in<HoverLift>(page, "report"), Qt::LeftButton, {}, QPoint(20, 20));
    QDialog* offer = host.shownDialog("askDialog");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(in<StyledLabel>(offer, "askTitle")->text(), "The report could not be opened in the browser.");
    in<QPushButton>(offer, "answerYes")->click();
    ASSERT_TRUE(test::waitUntil([&] { return toasts().contains("Saved to report.html."); }));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].suggestedName, "JSS-1A-this-month-report.html");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), report);
    EXPECT_EQ(launched, QStringList{address});
}

TEST_F(ReportsTest, AClassReportSendsItsChoicesThenTheListReloadsAndTheReportOpens) {
    host.storeRoster();
    TeacherReportsPage* page = show();
    QTest::mouseClick(in<QPushButton>(page, "makeReport"), Qt::LeftButton);
    MakeReportDialog* made = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (made = host.root.findChild<MakeReportDialog*>()) != nullptr; }));
    EXPECT_EQ(made->sizeHint().width(), MakeReportDialog::kWidth);
    auto* make = in<QPushButton>(made, "make");
    EXPECT_FALSE(make->isEnabled()); // no class yet
    pick(in<QComboBox>(made, "classBox"), 1);
    EXPECT_TRUE(make->isEnabled());
    EXPECT_EQ(in<QComboBox>(made, "periodBox")->currentText(), "The last 30 days");
    QTest::mouseClick(make, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return launched.size() == 1; }));
    ASSERT_EQ(routes.madeBodies().size(), 1);
    EXPECT_EQ(routes.madeBodies()[0], (Json{{"about", "class"}, {"class_id", 4}, {"period", "month"}}));
    EXPECT_EQ(launched, QStringList{routes.reportLink(1)});
    ASSERT_TRUE(test::waitUntil([&] { return page->findChildren<HoverLift*>("report").size() == 1; }));
    EXPECT_EQ(routes.reportReads(), 2);
}

TEST_F(ReportsTest, AFailureAfterTheReportWasMadeIsReportedNotLost) {
    QStringList reported;
    setMessageSink([&](const QString& message) { reported << message; });
    LinkOpener::setOpener([](const QUrl&) -> bool { throw QbException("The browser could not be asked."); });
    host.storeRoster();
    TeacherReportsPage* page = show();
    QTest::mouseClick(in<QPushButton>(page, "makeReport"), Qt::LeftButton);
    MakeReportDialog* made = nullptr;
    ASSERT_TRUE(test::waitUntil([&] { return (made = host.root.findChild<MakeReportDialog*>()) != nullptr; }));
    pick(in<QComboBox>(made, "classBox"), 1);
    QTest::mouseClick(in<QPushButton>(made, "make"), Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return !reported.isEmpty(); }));
    EXPECT_EQ(reported, QStringList{"The browser could not be asked."});
    setMessageSink({});
}

TEST_F(ReportsTest, TheStudentBoxOffersAtMostTwelveMatchesAndForgetsAChoiceOnceEdited) {
    Json roster = test::TeacherViewHost::rosterJson();
    Json students = Json::array({Json{{"id", 41}, {"name", "Adamu Bello"}, {"admission_no", "GF/041"}},
                                 Json{{"id", 42}, {"name", "Kadaria Musa"}},
                                 Json{{"id", 43}, {"name", "Bola Ade"}}});
    for (int i = 1; i <= 13; ++i) students.push_back(Json{{"id", 100 + i}, {"name", "Hadassah " + std::to_string(i)}});
    roster["students"] = students;
    host.app->db()->setJson("roster", roster);
    MakeReportDialog* made = dialog();
    EXPECT_EQ(made->suggestionsFor("  ADAM "), QStringList{"Adamu Bello · GF/041"});
    EXPECT_EQ(made->suggestionsFor("ada").size(), MakeReportDialog::kMostSuggestions);
    EXPECT_EQ(made->suggestionsFor("ada").mid(0, 3), (QStringList{"Adamu Bello · GF/041", "Kadaria Musa", "Hadassah 1"}));
    EXPECT_EQ(made->suggestionsFor(" ").size(), MakeReportDialog::kMostSuggestions);

    QTest::mouseClick(in<QPushButton>(made, "kind-student"), Qt::LeftButton);
    auto* box = in<QLineEdit>(made, "studentBox");
    EXPECT_TRUE(box->isVisible());
    QTest::keyClicks(box, "kada");
    EXPECT_EQ(made->suggestions(), QStringList{"Kadaria Musa"});
    EXPECT_FALSE(made->ready());
    emit made->completer()->activated(made->completer()->completionModel()->index(0, 0));
    EXPECT_EQ(box->text(), "Kadaria Musa");
    EXPECT_EQ(made->studentId(), 42);
    pick(in<QComboBox>(made, "subjectBox"), 0); // every subject
    EXPECT_EQ(made->body(), (Json{{"about", "student"}, {"student_id", 42}, {"period", "month"}}));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(made->studentId(), std::nullopt);
    EXPECT_FALSE(in<QPushButton>(made, "make")->isEnabled());
    delete made;
}

TEST_F(ReportsTest, AnAssessmentReportOffersOnlyWhatWasSatAndSendsOnlyItsUuid) {
    host.storeRoster();
    storeAssessment("a-sat", "Week 3 test", 4);
    storeAssessment("a-none", "Nobody sat", 0);
    MakeReportDialog* made = dialog();
    pick(in<QComboBox>(made, "classBox"), 0);
    pick(in<QComboBox>(made, "subjectBox"), 2);
    EXPECT_EQ(made->body(), (Json{{"about", "class"}, {"class_id", 3}, {"subject_id", 5}, {"period", "month"}}));

    QTest::mouseClick(in<QPushButton>(made, "kind-assessment"), Qt::LeftButton);
    auto* assessments = in<QComboBox>(made, "assessmentBox");
    ASSERT_EQ(assessments->count(), 1);
    EXPECT_EQ(assessments->itemText(0), "Week 3 test · 4 sat");
    EXPECT_FALSE(in<QWidget>(made, "spanFields")->isVisible());
    EXPECT_FALSE(made->ready()); // the class chosen before is not this kind's target
    pick(assessments, 0);
    EXPECT_EQ(made->body(), (Json{{"about", "assessment"}, {"assessment", "a-sat"}}));
    // Back to the class, whose choice was kept.
    QTest::mouseClick(in<QPushButton>(made, "kind-class"), Qt::LeftButton);
    EXPECT_TRUE(made->ready());
    delete made;
}

TEST_F(ReportsTest, TheListsFollowASyncKeepingTheChoiceWhileItIsOffered) {
    host.storeRoster();
    MakeReportDialog* made = dialog();
    pick(in<QComboBox>(made, "classBox"), 1); // JSS 1B
    Json roster = test::TeacherViewHost::rosterJson();
    roster["classes"].push_back(Json{{"id", 6}, {"name", "SS 3"}});
    host.app->db()->setJson("roster", roster);
    host.app->notifyListeners();
    host.settle();
    auto* classes = in<QComboBox>(made, "classBox");
    EXPECT_EQ(classes->count(), 3);
    EXPECT_EQ(classes->currentText(), "JSS 1B");
    EXPECT_TRUE(made->ready());

    roster["classes"] = Json::array({Json{{"id", 6}, {"name", "SS 3"}}});
    host.app->db()->setJson("roster", roster);
    host.app->notifyListeners();
    host.settle();
    EXPECT_EQ(classes->count(), 1);
    EXPECT_EQ(classes->currentIndex(), -1);
    EXPECT_FALSE(made->ready()); // the chosen class is gone
    delete made;
}

TEST_F(ReportsTest, WithNoClassTheClassReportCannotBeMadeAndAFailureStaysInTheDialog) {
    storeAssessment("a-sat", "Week 3 test", 4);
    MakeReportDialog* made = dialog();
    EXPECT_EQ(in<QComboBox>(made, "classBox")->count(), 0);
    EXPECT_FALSE(in<QPushButton>(made, "make")->isEnabled());
    QTest::mouseClick(in<QPushButton>(made, "kind-assessment"), Qt::LeftButton);
    pick(in<QComboBox>(made, "assessmentBox"), 0);
    routes.makeAnswer = [](const Json&) -> std::optional<Reply> {
        return Reply::json(Json{{"error", "refused"}, {"message", "Reports are paused."}}, 503);
    };
    test::runTask(made->make());
    EXPECT_EQ(made->error(), QString("Reports are paused."));
    EXPECT_TRUE(in<StyledLabel>(made, "error")->isVisible());
    EXPECT_FALSE(made->busy());
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->about(), "assessment");
    EXPECT_FALSE(link->has_value());
    delete made;
}

TEST_F(ReportsTest, CancelWhileTheRequestRunsDropsTheReply) {
    host.storeRoster();
    routes.makeAnswer = [](const Json&) -> std::optional<Reply> {
        Reply reply = Reply::json(Json{{"link", "https://r.example/late"}});
        reply.delayMs = 150;
        return reply;
    };
    MakeReportDialog* made = dialog();
    pick(in<QComboBox>(made, "classBox"), 0);
    QCoro::Task<void> running = made->make();
    EXPECT_TRUE(made->busy());
    EXPECT_EQ(in<QPushButton>(made, "make")->text(), "Making it…");
    EXPECT_FALSE(in<QPushButton>(made, "make")->isEnabled());
    // Cancel (as Escape) ends it at any time.
    QTest::mouseClick(in<QPushButton>(made, "cancel"), Qt::LeftButton);
    EXPECT_FALSE(made->isVisible());
    test::runTask(std::move(running));
    EXPECT_FALSE(link->has_value());
    EXPECT_EQ(routes.madeBodies().size(), 1);
    EXPECT_EQ(made->result(), QDialog::Rejected);

    // Escape too, here before anything was sent.
    MakeReportDialog* again = dialog();
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(link->has_value());
    delete again;
    delete made;
}

} // namespace
} // namespace qb
