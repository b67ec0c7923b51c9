#include "quillbrook_desktop/screens/home/home_page.h"

#include "page_fixture.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/home/home_art.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "testkit/screen_host.h"

#include "quillbrook_desktop/theme/text_style.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::ScreenHost;

DailyPlan plan(int n, const QString& kind = QStringLiteral("daily")) {
    DailyPlan p;
    p.kind = kind;
    for (int i = 0; i < n; ++i) p.questionIds.append(100 + i);
    return p;
}

Sitting daily(const QString& kind) {
    Sitting s;
    s.id = QStringLiteral("d-1");
    s.mode = QStringLiteral("daily");
    s.kind = kind;
    return s;
}

TEST(HomeTexts, DailyHero) {
    const StreakInfo streak{4, 9, 0, false};
    struct Case {
        const char* name;
        std::optional<DailyPlan> plan;
        StreakInfo streak;
        int due;
        std::optional<Sitting> active;
        QString headline, line;
        int circles;
        std::optional<QString> button;
    };
    const Case cases[] = {
        {"no plan", std::nullopt, streak, 3, std::nullopt, "Daily Tessel", "Your subjects are not on this computer yet.",
         0, std::nullopt},
        {"done", plan(10), StreakInfo{5, 9, 0, true}, 2, std::nullopt, "Done for today",
         "Streak: 5 days. Keep practising in Study Mode if you like; today already counts.", 0, std::nullopt},
        {"empty plan", plan(0), streak, 0, std::nullopt, "0 questions for today", "about 0 minutes", 0, std::nullopt},
        {"ten, one due", plan(10), streak, 1, std::nullopt, "10 questions for today",
         "1 mistake due · about 6 minutes", 10, "Start today's set"},
        {"warm-up", plan(5, "warmup"), streak, 2, std::nullopt, "A 5-question warm-up",
         "2 mistakes due · easier ones to start you off again · about 3 minutes", 5, "Start today's set"},
        {"carry on", plan(7), streak, 0, daily("daily"), "7 questions for today", "about 5 minutes", 7, "Carry on"},
        // Another kind still reads "Carry on"; pressing it starts a new set.
        {"other kind", plan(7), streak, 0, daily("warmup"), "7 questions for today", "about 5 minutes", 7, "Carry on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeroTexts t = heroTexts(c.plan, c.streak, c.due, c.active);
        EXPECT_EQ(t.headline, c.headline);
        EXPECT_EQ(t.line, c.line);
        EXPECT_EQ(t.circles, c.circles);
        EXPECT_EQ(t.button, c.button);
    }
    EXPECT_TRUE(heroReuses(plan(7), daily("daily")));
    EXPECT_FALSE(heroReuses(plan(7), daily("warmup")));
    EXPECT_EQ(streakHeld({4, 9, 1, false}), "1 freeze held · longest 9");
    EXPECT_EQ(streakHeld({4, 9, 3, false}), "3 freezes held · longest 9");
    EXPECT_EQ(streakHeld({4, 9, 0, false}), "longest 9");
}

TEST(HomeTexts, SchoolTestsAndCountdown) {
    auto test = [](const QString& title, std::optional<QDateTime> opens = {}) {
        SchoolTest t;
        t.title = title;
        t.opensAt = opens;
        return t;
    };
    SchoolLists lists;
    EXPECT_EQ(schoolTestsTexts(lists).text, "Tests your teachers set will appear here.");
    lists.coming = {test("Physics", QDateTime(QDate(2026, 3, 5), QTime(8, 5), Qt::UTC)), test("Maths")};
    EXPECT_EQ(schoolTestsTexts(lists).text, "Next: Physics, Thu 5 Mar, 9:05.");
    EXPECT_FALSE(schoolTestsTexts(lists).urgent);
    lists.open = {test("Biology"), test("Chemistry"), test("English")};
    const CardTexts open = schoolTestsTexts(lists);
    EXPECT_EQ(open.title, "School tests");
    EXPECT_EQ(open.text, "Biology is open now, and 2 more.");
    EXPECT_TRUE(open.urgent);
    lists.open.resize(1);
    EXPECT_EQ(schoolTestsTexts(lists).text, "Biology is open now.");
    Sitting running;
    running.title = QStringLiteral("Mid-term");
    lists.running = running;
    EXPECT_EQ(schoolTestsTexts(lists).title, "Carry on your school test");
    EXPECT_EQ(schoolTestsTexts(lists).text, "Under way: Mid-term. Carry on before the time runs out.");

    EXPECT_EQ(countdownDate("2026-06-28"), "28 June 2026");
    EXPECT_EQ(countdownDate("2026-06-28T00:00:00Z"), "28 June 2026");
    EXPECT_EQ(countdownDate("late June"), "late June");
}

TEST(HomeArt, StarsTwinkleAtTheirPhases) {
    EXPECT_DOUBLE_EQ(starOpacity(0.25, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(starOpacity(0.75, 0.0), 0.25);
    EXPECT_DOUBLE_EQ(starOpacity(0.0, 0.0), 0.625);
    EXPECT_DOUBLE_EQ(starOpacity(0.45, 0.3), 0.25); // star 2 at its dimmest
    EXPECT_DOUBLE_EQ(sunOffset(0), -160);
    EXPECT_DOUBLE_EQ(sunOffset(1), -144);

    // Painted: star 1 (0.55, 0.14, phase 0) at full white at t = 0.25, a
    // quarter at t = 0.75.
    auto alphaAt = [](double t) {
        QImage image(1000, 250, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintStars(p, QRectF(0, 0, 1000, 250), t);
        p.end();
        return qAlpha(image.pixel(550, 35));
    };
    EXPECT_EQ(alphaAt(0.25), 255);
    EXPECT_NEAR(alphaAt(0.75), 64, 2);
}

// ---- The page on a real session ----------------------------------------------

class HomePageTest : public test::PageFixture<HomePage> {};

TEST_F(HomePageTest, SideBySideFrom1000AndOneListBelow) {
    open();
    for (int width : {1000, 999, 1280}) {
        SCOPED_TRACE(width);
        host->resize(width, 800);
        ScreenHost::settle();
        const bool wide = width >= 1000;
        EXPECT_EQ(page->wide(), wide);
        EXPECT_EQ(find("sideColumn") != nullptr, wide);
        auto* tiles = find("subjectTiles");
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(static_cast<QGridLayout*>(tiles->layout())->columnCount(), wide ? 3 : 2);
        if (wide) EXPECT_EQ(find("sideColumn")->width(), 340);
        // The tiles share the row equally whatever their pills ask for.
        EXPECT_NEAR(find("subjectTile:7")->width(), find("subjectTile:8")->width(), 1);
    }
}

TEST_F(HomePageTest, CardsFromTheFixture) {
    open();
    // The hero: 10 questions of today's set, one mistake due, the fixture's streak.
    EXPECT_EQ(label("heroStreak"), "4-day streak");
    EXPECT_EQ(label("heroHeld"), "1 freeze held · longest 9");
    // The countdown in long form.
    EXPECT_EQ(label("countdownDays"), "118");
    EXPECT_EQ(label("countdownTitle"), "days to WASSCE");
    EXPECT_EQ(label("countdownDate"),
              "your date: " + QDateTime(session.clock.nowUtc().date().addDays(118), QTime(0, 0), Qt::UTC)
                                  .toString(QStringLiteral("d MMMM yyyy")));
    EXPECT_EQ(label("schoolText"), "Tests your teachers set will appear here.");
    // Sorted: Chemistry is not yet (8 of 14), Biology has no state: Chemistry first.
    auto* tiles = find("subjectTiles");
    auto* grid = static_cast<QGridLayout*>(tiles->layout());
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget()->objectName(), "subjectTile:7");
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget()->objectName(), "subjectTile:8");
    auto* chemistry = find("subjectTile:7");
    EXPECT_EQ(chemistry->property("examBodies").toStringList(), QStringList{"WAEC"});
    EXPECT_EQ(label("tileStarted", chemistry), "100% started");
    // Whole beside or under its pill, at the normal text size and the
    // largest, in the narrowest window with side-by-side columns and a usual one.
    for (const int width : {1000, 1280})
    for (const double scale : {1.0, DeskPrefs::kTextScaleMax}) {
        host->resize(width, 800);
        TextScale::instance().set(scale);
        ScreenHost::settle();
        auto* started = qobject_cast<StyledLabel*>(find("subjectTile:7")->findChild<QWidget*>("tileStarted"));
        ASSERT_NE(started, nullptr);
        QWidget* tile = find("subjectTile:7");
        const QRect at(started->mapTo(tile, QPoint(0, 0)), started->size());
        EXPECT_GE(started->width() + 1, started->sizeHint().width()) << width << " px, text ×" << scale;
        EXPECT_TRUE(tile->rect().contains(at)) << width << " px, text ×" << scale;
    }
    host->resize(1280, 800);
    TextScale::instance().set(1.0);
    ScreenHost::settle();
    chemistry = find("subjectTile:7");
    auto* biology = find("subjectTile:8");
    EXPECT_TRUE(biology->property("examBodies").toStringList().isEmpty());
    EXPECT_EQ(biology->findChild<AcePill*>("tilePill")->text(), "Not started");
    EXPECT_EQ(label("tileStarted", biology), "0% started");

    tap(find<HoverLift>("subjectTile:8"));
    EXPECT_EQ(nav.current(), Section::study);
    EXPECT_EQ(nav.take<qint64>(), 8);
}

TEST_F(HomePageTest, NoCountdownsMeansYourExams) {
    open([](Json& json) { json["countdown"] = Json::array(); });
    EXPECT_EQ(label("countdownTitle"), "Your exams");
    EXPECT_EQ(find("countdownDays"), nullptr);
}

TEST_F(HomePageTest, ContinueCardsBadgeFallbackAndFlooredMinutes) {
    open();
    Sitting practice = test::practiceSitting(*app, {201, 203});
    practice.criteria["subject_id"] = 99; // no longer installed
    practice.answers[201].chosenLabel = QStringLiteral("B");
    app->saveActive(practice);
    Sitting exam;
    exam.id = QStringLiteral("exam-1");
    exam.mode = QStringLiteral("exam");
    exam.skin = QStringLiteral("cbt");
    exam.title = QStringLiteral("Chemistry WAEC 2019");
    exam.questionIds = {201, 202, 203};
    exam.startedAt = session.clock.nowUtc();
    exam.deadlineAt = session.clock.nowUtc().addMSecs(59 * 60000 + 54000); // 59.9 minutes
    app->saveExam(exam);
    page->markNeedsRebuild();
    ScreenHost::settle();

    auto* card = find("continuePractice");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<SubjectBadge*>()->subjectId(), "english");
    EXPECT_EQ(label("continueLine", card), "1 of 2 answered");
    EXPECT_EQ(label("continueTitle", card), "Equations · Study Mode");
    auto* examCard = find("continueExam");
    ASSERT_NE(examCard, nullptr);
    EXPECT_EQ(label("continueLine", examCard), "0 of 3 answered · 59 min left");
    // The main column's order: hero, exam, practice, grid.
    QWidget* column = find("mainColumn");
    auto* list = column->layout();
    EXPECT_EQ(list->itemAt(0)->widget()->objectName(), "dailyHero");
    EXPECT_EQ(list->itemAt(1)->widget()->objectName(), "continueExam");
    EXPECT_EQ(list->itemAt(2)->widget()->objectName(), "continuePractice");

    // "Continue" is a tonal button: the theme's tonal fill behind its label.
    auto* continueButton = examCard->findChild<QAbstractButton*>("continueButton");
    const QImage face = continueButton->grab().toImage();
    EXPECT_EQ(face.pixelColor(8, face.height() / 2), deskTheme().button(ButtonKind::tonal).background);

    tap(continueButton);
    EXPECT_NE(qobject_cast<PaperExamPage*>(host->top()), nullptr);
}

TEST_F(HomePageTest, HeroStartsANewSetInPlaceOfAnotherKind) {
    open();
    const std::optional<DailyPlan> today = app->todaysDaily();
    ASSERT_TRUE(today);
    DailyPlan other = *today;
    other.kind = today->isWarmup() ? QStringLiteral("daily") : QStringLiteral("warmup");
    const Sitting old = app->startDaily(other);
    page->markNeedsRebuild();
    ScreenHost::settle();
    auto* button = find<QAbstractButton>("heroButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Carry on");
    tap(button);
    auto* daily = qobject_cast<DailyPage*>(host->top());
    ASSERT_NE(daily, nullptr);
    EXPECT_NE(daily->sitting().id, old.id);
    EXPECT_EQ(daily->sitting().kind.value_or(QString()), today->kind);
    EXPECT_EQ(app->activeSitting()->id, daily->sitting().id);

    // Back home, the same kind now carries on.
    host->stack().pop();
    ScreenHost::settle();
    tap(find<QAbstractButton>("heroButton"));
    EXPECT_EQ(qobject_cast<DailyPage*>(host->top())->sitting().id, app->activeSitting()->id);
}

// Three of five answered, then "Leave": the set is the active one again.
void answerThreeAndLeave(test::ScreenHost& host) {
    for (int i = 0; i < 3; ++i)
        for (const int k : {int(Qt::Key_B), int(Qt::Key_Return), int(Qt::Key_Right)}) {
            QTest::keyClick(host.top(), Qt::Key(k));
            ScreenHost::settle();
        }
    QTest::keyClick(host.top(), Qt::Key_Escape);
    ScreenHost::settle();
    QDialog* leave = host.dialog(QStringLiteral("leaveDialog"));
    ASSERT_NE(leave, nullptr);
    QTest::mouseClick(leave->findChild<QPushButton*>(QStringLiteral("dialogYes")), Qt::LeftButton);
    ScreenHost::settle();
}

QString dialogText(QDialog* dialog) {
    for (StyledLabel* label : dialog->findChildren<StyledLabel*>())
        if (label->text().startsWith(QStringLiteral("You have"))) return label->text();
    return QStringLiteral("<none>");
}

TEST_F(HomePageTest, ASetLeftHalfWaySurvivesTheDailySetAndANewSet) {
    open();
    PracticeChoice five;
    five.count = 5;
    const std::optional<Sitting> chemistry = app->startPractice(test::StudySession::subject(*app, 7), five);
    ASSERT_TRUE(chemistry);
    host->push(new PracticePage(*chemistry));
    ScreenHost::settle();
    answerThreeAndLeave(*host);
    ASSERT_EQ(host->top(), page);

    // Today's set asks first, and "Carry on" puts the left set in its place.
    const int depth = host->stack().depth();
    tap(find<QAbstractButton>("heroButton"));
    ASSERT_NE(qobject_cast<DailyPage*>(host->top()), nullptr);
    QDialog* asked = host->dialog(QStringLiteral("leftSetDialog"));
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(dialogText(asked), "You have a Chemistry set at 3 of 5. Carry on with it, or throw it away?");
    QTest::mouseClick(asked->findChild<QPushButton*>(QStringLiteral("dialogYes")), Qt::LeftButton);
    ScreenHost::settle();
    auto* resumed = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->sitting().id, chemistry->id);
    EXPECT_EQ(app->activeSitting()->id, chemistry->id);
    const Sitting carried = app->activeSitting().value();
    EXPECT_EQ(std::count_if(carried.answers.cbegin(), carried.answers.cend(),
                            [](const AnswerDraft& a) { return a.answered(); }),
              3);
    EXPECT_EQ(host->stack().depth(), depth + 1) << "in the daily page's place";
    EXPECT_TRUE(app->leftSittings().isEmpty()) << "the untouched daily set had nothing to keep";

    // A new set asks again; "Throw it away" lets it go and the new set plays.
    QTest::keyClick(host->top(), Qt::Key_Escape);
    ScreenHost::settle();
    QTest::mouseClick(host->dialog(QStringLiteral("leaveDialog"))->findChild<QPushButton*>(QStringLiteral("dialogYes")),
                      Qt::LeftButton);
    ScreenHost::settle();
    const std::optional<Sitting> next = app->startPractice(test::StudySession::subject(*app, 7), five);
    ASSERT_TRUE(next);
    ASSERT_EQ(app->leftSittings().size(), 1);
    EXPECT_EQ(app->leftSittings().first().id, chemistry->id) << "kept while the question is open";
    host->push(new PracticePage(*next));
    ScreenHost::settle();
    asked = host->dialog(QStringLiteral("leftSetDialog"));
    ASSERT_NE(asked, nullptr);
    QTest::mouseClick(asked->findChild<QPushButton*>(QStringLiteral("dialogNo")), Qt::LeftButton);
    ScreenHost::settle();
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_EQ(qobject_cast<PracticePage*>(host->top())->sitting().id, next->id);
    EXPECT_EQ(app->activeSitting()->id, next->id);
    EXPECT_TRUE(app->leftSittings().isEmpty());
}

// The service still says 4 days up to yesterday after it took today's set
// (as one that lost a day, or counts later, does): the day done here counts.
TEST_F(HomePageTest, ALowerStreakFromTheServiceLeavesOutNoDayDoneHere) {
    open();
    EXPECT_EQ(label("heroStreak"), "4-day streak");
    Sitting daily = app->startDaily(*app->todaysDaily());
    for (const qint64 id : daily.questionIds) {
        AnswerDraft& draft = daily.answerFor(id, 1, session.clock);
        draft.chosenLabel = QStringLiteral("B");
        draft.checked = true;
    }
    app->finish(daily);
    test::runTask(app->sync());
    ASSERT_EQ(app->pendingCount(), 0) << "the service took it";
    rebuild();
    EXPECT_EQ(label("heroStreak"), "5-day streak");
}

TEST_F(HomePageTest, TheSchoolCardCarriesOnWithARunningSchoolSitting) {
    open();
    Json options = Json::array({Json{{"label", "A"}, {"body", "One"}, {"right", true}},
                                Json{{"label", "B"}, {"body", "Two"}}});
    app->school().putTest(SchoolTest::fromJson(
        Json{{"uuid", "drill"}, {"title", "Drill"}, {"kind", "practice"}, {"question_count", 1},
             {"questions", Json::array({Json{{"uuid", "q-1"}, {"stem", "Pick one"}, {"options", options}}})}}));
    const Sitting running = app->startSchoolTest(*app->school().test(QStringLiteral("drill")));
    page->markNeedsRebuild();
    ScreenHost::settle();
    tap(find<HoverLift>("schoolTests"));
    auto* practice = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->sitting().id, running.id);
    EXPECT_NE(practice->card(), nullptr) << "its questions were laid out before it opened";
}

TEST_F(HomePageTest, NextUpOrderAndItsTwentyQuestionSitting) {
    open([](Json& json) {
        json["topics"] = {{"11", "1111100000"}, {"12", "1111111000"}, {"13", "1111111110"},
                          {"14", "1111110000"}, {"1", "1110"}, {"2", "0000000"}};
        json["mistakes"] = {{{"question_id", 203}, {"due_at", "2026-03-01T09:00:00Z"}, {"streak", 0}, {"step", 0}}};
    });
    EXPECT_EQ(label("nextTitle", find("nextMistakes")), "1 mistake comes back today");
    QStringList order;
    for (QWidget* row : find("nextUp")->findChildren<HoverLift*>())
        if (row->objectName().startsWith("nextTopic:")) order.append(row->objectName().mid(10));
    // Nearly first (Ecology 0.7), then not yet by accuracy: Moles 0, Cells 0.5, Plants 0.6.
    EXPECT_EQ(order, (QStringList{"12", "2", "11", "14"}));

    tap(find<HoverLift>("nextTopic:12"));
    auto* practice = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(practice, nullptr);
    const Sitting sitting = app->activeSitting().value();
    EXPECT_EQ(sitting.questionIds.size(), 20);
    for (qint64 id : sitting.questionIds) EXPECT_TRUE(id >= 800 && id < 825) << id;

    tap(find<HoverLift>("nextMistakes"));
    EXPECT_EQ(nav.current(), Section::study);
    EXPECT_EQ(nav.take<QString>(), "mistakes");
}

TEST_F(HomePageTest, ASyncThatChangesTheFiguresShowsThemOnTheSamePage) {
    open([](Json& json) {
        json["mistakes"] = {{{"question_id", 203}, {"due_at", "2026-03-01T09:00:00Z"}, {"streak", 0}, {"step", 0}}};
    });
    EXPECT_EQ(label("nextTitle", find("nextMistakes")), "1 mistake comes back today");
    EXPECT_EQ(label("tileStarted", find("subjectTile:8")), "0% started");
    const int builds = page->rebuildCount();

    // The service now has Biology started and the mistake answered: the
    // notification after the sync shows both, with no other nudge.
    Json progress = session.service.progress();
    progress["mistakes"] = Json::array();
    progress["topics"]["11"] = "1111111111";
    session.service.setProgress(progress);
    test::runTask(app->sync());
    ScreenHost::settle();
    EXPECT_GT(page->rebuildCount(), builds);
    EXPECT_EQ(find("nextMistakes"), nullptr);
    EXPECT_EQ(label("tileStarted", find("subjectTile:8")), "25% started");
}

// Every widget below the page, to tell a page kept from one made again.
QSet<QWidget*> widgetsOf(QWidget* page) {
    const QList<QWidget*> all = page->findChildren<QWidget*>();
    return QSet<QWidget*>(all.cbegin(), all.cend());
}

TEST_F(HomePageTest, ANotificationThatChangesNothingKeepsEveryWidget) {
    open();
    const QSet<QWidget*> before = widgetsOf(page);
    const int builds = page->rebuildCount();
    app->notifyListeners();
    ScreenHost::settle();
    EXPECT_GT(page->rebuildCount(), builds);
    EXPECT_EQ(widgetsOf(page), before);
    EXPECT_EQ(label("heroStreak"), "4-day streak");
    EXPECT_EQ(label("countdownDays"), "118");
}

TEST_F(HomePageTest, EachFigureASyncChangesShowsOnTheCardItHad) {
    open([](Json& json) {
        json["topics"] = {{"12", "1111100000"}};
        json["mistakes"] = {{{"question_id", 203}, {"due_at", "2026-03-01T09:00:00Z"}, {"streak", 0}, {"step", 0}}};
    });
    const auto sync = [&](const std::function<void(Json&)>& edit) {
        Json progress = session.service.progress();
        edit(progress);
        session.service.setProgress(progress);
        test::runTask(app->sync());
        ScreenHost::settle();
    };
    const QPointer<QWidget> hero = find("dailyHero");
    const QPointer<QWidget> countdown = find("countdown");
    const QPointer<QWidget> chemistry = find("subjectTile:7");
    const QPointer<QWidget> biology = find("subjectTile:8");
    const QPointer<QWidget> ecology = find("nextTopic:12");
    const QPointer<QWidget> days = find("countdownDays");
    const QPointer<QWidget> streak = find("heroStreak");
    ASSERT_TRUE(hero && countdown && chemistry && biology && ecology);
    EXPECT_EQ(label("heroLine"), "1 mistake due · about 6 minutes");
    EXPECT_EQ(ecology->findChild<AcePill*>()->text(), "Not yet 50%");
    EXPECT_EQ(biology->findChild<AcePill*>("tilePill")->text(), "Not yet 50%");

    // The countdown, the streak, a topic's and a subject's accuracy: the
    // same cards show the new figures.
    sync([](Json& json) {
        json["countdown"][0]["days"] = 117;
        json["streak"]["current"] = 5;
        json["streak"]["freezes"] = 2;
        json["topics"]["12"] = "1111110000";
    });
    EXPECT_EQ(label("countdownDays"), "117");
    EXPECT_EQ(label("heroStreak"), "5-day streak");
    EXPECT_EQ(label("heroHeld"), "2 freezes held · longest 9");
    ASSERT_TRUE(ecology);
    EXPECT_EQ(ecology->findChild<AcePill*>()->text(), "Not yet 60%");
    ASSERT_TRUE(biology);
    EXPECT_EQ(biology->findChild<AcePill*>("tilePill")->text(), "Not yet 60%");
    EXPECT_EQ(label("tileStarted", biology), "25% started");
    EXPECT_TRUE(hero && countdown && chemistry && days && streak);
    EXPECT_EQ(find("countdownDays"), days.data());

    // A second countdown and the mistake answered change the cards' make-up:
    // those two are made again, the hero shows the plain line.
    sync([](Json& json) {
        json["mistakes"] = Json::array();
        json["countdown"].push_back(Json{{"label", "UTME"}, {"days", 140}, {"date", "2026-07-20"}});
    });
    EXPECT_EQ(label("countdownMore"), "140 days to UTME");
    EXPECT_EQ(find("nextMistakes"), nullptr);
    EXPECT_EQ(label("heroLine"), "about 6 minutes");
    EXPECT_TRUE(hero);
    EXPECT_EQ(find("dailyHero"), hero.data());

    // Biology hidden, then shown again: only its tile goes and comes back.
    sync([](Json& json) { json["hidden_subject_ids"] = {8}; });
    EXPECT_EQ(find("subjectTile:8"), nullptr);
    ASSERT_TRUE(chemistry);
    EXPECT_EQ(static_cast<QGridLayout*>(find("subjectTiles")->layout())->itemAtPosition(0, 0)->widget(),
              chemistry.data());
    EXPECT_EQ(static_cast<QGridLayout*>(find("subjectTiles")->layout())->count(), 1);
    sync([](Json& json) { json["hidden_subject_ids"] = Json::array(); });
    ASSERT_NE(find("subjectTile:8"), nullptr);
    EXPECT_EQ(label("tileStarted", find("subjectTile:8")), "25% started");
    EXPECT_TRUE(chemistry);
    auto* grid = static_cast<QGridLayout*>(find("subjectTiles")->layout());
    EXPECT_EQ(grid->count(), 2);
    // Chemistry, nearly at the service's 62 %, before Biology, not yet at 60 %.
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), chemistry.data());
    EXPECT_EQ(grid->itemAtPosition(0, 1)->widget()->objectName(), "subjectTile:8");
    tap(find<HoverLift>("subjectTile:8"));
    EXPECT_EQ(nav.take<qint64>(), 8);
}

TEST_F(HomePageTest, StoredSittingsShowOnTheCardsTheyHad) {
    open();
    Sitting practice = test::practiceSitting(*app, {201, 203});
    const auto answer = [&](qint64 id, const QString& label) {
        practice.answers[id].questionId = id;
        practice.answers[id].chosenLabel = label;
        app->saveActive(practice);
    };
    answer(201, QStringLiteral("B"));
    rebuild();
    const QPointer<QWidget> card = find("continuePractice");
    const QPointer<QWidget> school = find("schoolTests");
    const QPointer<QAbstractButton> heroButton = find<QAbstractButton>("heroButton");
    ASSERT_TRUE(card && school && heroButton);
    EXPECT_EQ(label("continueLine", card), "1 of 2 answered");
    EXPECT_EQ(heroButton->text(), "Start today's set");

    // One more answer: the same card, the new line and bar.
    answer(203, QStringLiteral("A"));
    app->notifyListeners();
    ScreenHost::settle();
    ASSERT_TRUE(card);
    EXPECT_EQ(find("continuePractice"), card.data());
    EXPECT_EQ(label("continueLine", card), "2 of 2 answered");
    EXPECT_DOUBLE_EQ(static_cast<FractionBar*>(card->findChild<QWidget*>("continueBar"))->fraction(), 1.0);
    tap(card->findChild<QAbstractButton*>("continueButton"));
    auto* opened = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->sitting().answers.value(203).chosenLabel.value_or(QString()), "A");
    host->stack().pop();
    ScreenHost::settle();

    // Today's set started in its place, nothing answered yet: the practice
    // set is still the one offered, the hero's button carries on.
    const Sitting today = app->startDaily(*app->todaysDaily());
    app->notifyListeners();
    ScreenHost::settle();
    EXPECT_EQ(page->findChildren<QWidget*>("continuePractice").size(), 1);
    EXPECT_EQ(label("continueKicker", find("continuePractice")), "CONTINUE WHERE YOU STOPPED");
    ASSERT_TRUE(heroButton);
    EXPECT_EQ(heroButton->text(), "Carry on");

    // A school sitting running: the school card says so in darker ink.
    Json options = Json::array({Json{{"label", "A"}, {"body", "One"}, {"right", true}},
                                Json{{"label", "B"}, {"body", "Two"}}});
    app->school().putTest(SchoolTest::fromJson(
        Json{{"uuid", "drill"}, {"title", "Drill"}, {"kind", "practice"}, {"question_count", 1},
             {"questions", Json::array({Json{{"uuid", "q-1"}, {"stem", "Pick one"}, {"options", options}}})}}));
    const QColor muted = find<StyledLabel>("schoolText")->textStyle().color;
    const Sitting running = app->startSchoolTest(*app->school().test(QStringLiteral("drill")));
    app->notifyListeners();
    ScreenHost::settle();
    ASSERT_TRUE(school);
    EXPECT_EQ(find("schoolTests"), school.data());
    EXPECT_EQ(label("schoolTitle"), "Carry on your school test");
    EXPECT_EQ(label("schoolText"), "Under way: Drill. Carry on before the time runs out.");
    EXPECT_NE(find<StyledLabel>("schoolText")->textStyle().color, muted);
    tap(find<HoverLift>("schoolTests"));
    auto* schoolPage = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(schoolPage, nullptr);
    EXPECT_EQ(schoolPage->sitting().id, running.id);
}

TEST_F(HomePageTest, HeroStandsStillWithoutMotion) {
    PlatformMotion& platform = PlatformMotion::instance();
    const bool desktopStill = platform.disableAnimations();
    platform.setDisableAnimations(false);
    open();
    auto* hero = find<DailyHero>("dailyHero");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->moving());
    prefs->update({.animations = false});
    ScreenHost::settle();
    hero = find<DailyHero>("dailyHero");
    EXPECT_FALSE(hero->moving());
    platform.setDisableAnimations(desktopStill);
}

} // namespace
} // namespace qb
