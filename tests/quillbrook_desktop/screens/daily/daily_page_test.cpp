#include "quillbrook_desktop/screens/daily/daily_page.h"

#include "../practice/practice_fixture.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/screens/daily/daily_done_page.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/storage/app_db.h"
#include "testkit/async.h"
#include "testkit/faults.h"
#include "testkit/screen_host.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::ScreenHost;

const QString kOpposite = QStringLiteral("Choose the option most nearly opposite in meaning to the word in capitals.");

// The practice pack's Chemistry 201-205, four more plain questions 206-209,
// 210, whose options run to 40 characters, and 211 with an instruction.
test::PackBuilder dailyPack() {
    test::PackBuilder pack = test::practicePack();
    for (qint64 id : {206, 207, 208, 209}) pack.question(test::choiceQuestion(id, {1}));
    test::QuestionFixture wide = test::choiceQuestion(210, {2});
    wide.options[0].body = QStringLiteral("An option body of exactly forty letters.");
    pack.question(wide);
    test::QuestionFixture told = test::choiceQuestion(211, {1});
    told.instruction = kOpposite;
    pack.question(told);
    return pack;
}

class DailyPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.install({dailyPack()});
        app = &session.signedIn();
        host = std::make_unique<ScreenHost>(*app);
        prefs = DeskPrefs::load(prefsDir.path());
        PrefsScope::provide(host.get(), prefs.get());
    }
    void TearDown() override {
        host.reset();
        ScreenHost::settle();
    }

    DailyPage* open(QList<qint64> ids, const QString& kind = QStringLiteral("daily")) {
        DailyPlan plan;
        plan.kind = kind;
        plan.questionIds = std::move(ids);
        return reopen(app->startDaily(plan));
    }
    DailyPage* reopen(const Sitting& sitting) {
        auto* page = new DailyPage(sitting, DailyPageOptions{&session.clock});
        host->push(page);
        return page;
    }
    DailyPage* page() const { return qobject_cast<DailyPage*>(host->top()); }
    DailyCard* card() const { return page()->card(); }
    DailyOption* option(const QString& label) const {
        for (DailyOption* o : card()->options())
            if (o->label() == label) return o;
        return nullptr;
    }
    void key(int k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : host->top();
        QTest::keyClick(target, Qt::Key(k));
        ScreenHost::settle();
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenHost::settle();
    }
    Sitting stored() { return app->activeSitting().value(); }
    QString verdict() const {
        QWidget* box = card()->verdict();
        if (!box) return QStringLiteral("<none>");
        return box->findChild<QWidget*>(QStringLiteral("verdictText"))->accessibleName();
    }

    test::StudySession session;
    StudyApp* app = nullptr;
    QTemporaryDir prefsDir;
    std::unique_ptr<DeskPrefs> prefs;
    std::unique_ptr<ScreenHost> host;
};

TEST_F(DailyPageTest, PlaysWithTheKeysIntoDoneForToday) {
    open({203, 201});
    EXPECT_EQ(page()->title(), QStringLiteral("Daily Tessel"));
    EXPECT_EQ(page()->findChild<QLabel*>(QStringLiteral("dailyDate"))->text(), QStringLiteral("2 March 2026"));
    EXPECT_EQ(card()->positionText(), QStringLiteral("1 of 2"));
    EXPECT_FALSE(card()->mainButton()->isEnabled());

    key(Qt::Key_Return); // nothing chosen: nothing happens
    EXPECT_FALSE(stored().answers.value(203).checked);
    EXPECT_EQ(card()->verdict(), nullptr);

    key(Qt::Key_A);
    EXPECT_EQ(option(QStringLiteral("A"))->state(), DailyOptionState::chosen);
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Check"));
    key(Qt::Key_Return);
    EXPECT_TRUE(stored().answers.value(203).checked);
    // The wrong choice stays orange beside the green right one.
    EXPECT_EQ(option(QStringLiteral("A"))->state(), DailyOptionState::chosen);
    EXPECT_EQ(option(QStringLiteral("B"))->state(), DailyOptionState::right);
    EXPECT_EQ(option(QStringLiteral("C"))->state(), DailyOptionState::plain);
    EXPECT_FALSE(option(QStringLiteral("C"))->isEnabled());
    EXPECT_EQ(verdict(), QStringLiteral("The answer is B."));
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Next"));
    key(Qt::Key_C); // checked: no more choosing
    EXPECT_EQ(stored().answers.value(203).chosenLabel, QStringLiteral("A"));

    key(Qt::Key_Return);
    EXPECT_EQ(stored().position, 1);
    EXPECT_EQ(card()->positionText(), QStringLiteral("2 of 2"));
    key(Qt::Key_T); // the tip, before checking: recorded
    ASSERT_NE(card()->tipText(), nullptr);
    EXPECT_FALSE(card()->tipButton()->isEnabled());
    click(option(QStringLiteral("B")));
    click(card()->mainButton());
    EXPECT_EQ(verdict(), QStringLiteral("Two balances it.")); // the summary stands for "Correct."
    EXPECT_EQ(card()->tipButton(), nullptr);
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Finish"));

    // Finished once: until the event loop deletes the page, a second Enter
    // and another finish do nothing.
    DailyPage* player = page();
    QTest::keyClick(player, Qt::Key_Return);
    ASSERT_TRUE(player->runner()->ending());
    QTest::keyClick(player, Qt::Key_Return);
    player->finish();
    ScreenHost::settle();
    auto* done = qobject_cast<DailyDonePage*>(host->top());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(host->stack().depth(), 2); // replaced, not pushed
    EXPECT_EQ(done->findChild<QLabel*>(QStringLiteral("doneTitle"))->text(), QStringLiteral("Done for today"));
    EXPECT_TRUE(done->line().endsWith(QStringLiteral(" · 1 of 2 right")));
    EXPECT_FALSE(app->activeSitting().has_value());
    EXPECT_EQ(app->history(10).size(), 1);
    EXPECT_TRUE(done->sitting().answers.value(201).tipUsed);
}

TEST_F(DailyPageTest, AHandInThatFailsOnAFullDiskGoesBackToTheSetAndFinishWorksOnceItCan) {
    QStringList shown;
    setMessageSink([&](const QString& message) { shown << message; });
    const auto restoreSink = qScopeGuard([] { setMessageSink({}); });
    open({203, 201});
    key(Qt::Key_B);
    key(Qt::Key_Return); // check
    key(Qt::Key_Return); // next
    key(Qt::Key_B);
    key(Qt::Key_Return); // check
    ASSERT_EQ(card()->mainButton()->text(), QStringLiteral("Finish"));

    test::FullDatabase full(app->db()->db());
    click(card()->mainButton());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("This computer's disk is full, so your work could not be saved."));
    ASSERT_NE(page(), nullptr) << "the set stays on screen";
    EXPECT_FALSE(page()->ending());
    EXPECT_TRUE(app->history(10).isEmpty());

    // Enter tries again (and fails again while the disk is full); Esc and
    // the leave button ask to leave.
    shown.clear();
    key(Qt::Key_Return);
    EXPECT_EQ(shown.size(), 1);
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->ending());
    key(Qt::Key_Escape);
    ASSERT_NE(host->dialog(QStringLiteral("leaveDialog")), nullptr);
    click(host->dialog(QStringLiteral("leaveDialog"))->findChild<QPushButton*>(QStringLiteral("dialogNo")));
    click(page()->closeButton());
    ASSERT_NE(host->dialog(QStringLiteral("leaveDialog")), nullptr);
    click(host->dialog(QStringLiteral("leaveDialog"))->findChild<QPushButton*>(QStringLiteral("dialogNo")));

    // Space is freed: Finish hands the set in.
    full.free();
    click(card()->mainButton());
    auto* done = qobject_cast<DailyDonePage*>(host->top());
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->line().endsWith(QStringLiteral(" · 2 of 2 right")));
    ASSERT_EQ(app->history(10).size(), 1);
    EXPECT_EQ(app->history(10).first().correct, 2);
    EXPECT_FALSE(app->activeSitting().has_value());
}

TEST_F(DailyPageTest, OptionsTakeTwoColumnsOnlyWhenShortAndRoomy) {
    auto options = [](int length) {
        return QList<QuestionOption>{{QStringLiteral("A"), QString(length, u'x'), true, std::nullopt},
                                     {QStringLiteral("B"), QStringLiteral("Two"), false, std::nullopt}};
    };
    struct Case {
        int length;
        int width;
        bool two;
    };
    for (const Case& c : {Case{39, 600, true}, Case{40, 600, false}, Case{39, 560, false}, Case{39, 561, true}})
        EXPECT_EQ(DailyCard::twoColumns(options(c.length), c.width), c.two) << c.length << " " << c.width;

    // On the page: short options sit side by side, a 40-character one alone.
    open({203, 210});
    ASSERT_GT(card()->optionsBox()->width(), 560);
    EXPECT_EQ(option(QStringLiteral("A"))->y(), option(QStringLiteral("B"))->y());
    EXPECT_LT(option(QStringLiteral("A"))->x(), option(QStringLiteral("B"))->x());
    click(option(QStringLiteral("B")));
    click(card()->mainButton());
    click(card()->mainButton());
    EXPECT_EQ(option(QStringLiteral("A"))->x(), option(QStringLiteral("B"))->x());
    EXPECT_LT(option(QStringLiteral("A"))->y(), option(QStringLiteral("B"))->y());
}

TEST_F(DailyPageTest, MarksQuestionsFromTheMistakesAndTitlesWarmUps) {
    Json progress = session.service.progress();
    progress["mistakes"] = {{{"question_id", 202}, {"due_at", isoUtc(session.clock.nowUtc())}, {"streak", 0}, {"step", 0}}};
    session.service.setProgress(progress);
    test::runTask(app->sync());
    open({202, 203}, QStringLiteral("warmup"));
    EXPECT_EQ(page()->title(), QStringLiteral("Warm-up"));
    EXPECT_EQ(page()->findChild<QLabel*>(QStringLiteral("dailyTitle"))->text(), QStringLiteral("Warm-up"));
    ASSERT_NE(card()->mistakesPill(), nullptr);
    EXPECT_NE(card()->passage(), nullptr);
    EXPECT_LE(card()->passage()->findChild<QScrollArea*>()->maximumHeight(), 240);
    key(Qt::Key_B);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(card()->mistakesPill(), nullptr);
    EXPECT_EQ(page()->streakDays(), app->progress().streakOn(app->todayDate()).current);
}

TEST_F(DailyPageTest, LeavingKeepsTheQuestionAndItsDrafts) {
    open({201, 202, 203});
    key(Qt::Key_B);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_C);
    key(Qt::Key_Escape);
    QDialog* dialog = host->dialog(QStringLiteral("leaveDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Leave this set?"));
    click(dialog->findChild<QPushButton*>(QStringLiteral("dialogYes")));
    EXPECT_EQ(host->top(), host->first());

    reopen(stored());
    EXPECT_EQ(page()->runner()->index(), 1);
    EXPECT_EQ(option(QStringLiteral("C"))->state(), DailyOptionState::chosen);
    EXPECT_TRUE(stored().answers.value(201).checked);

    // Stay gives the keys back.
    click(page()->closeButton());
    click(host->dialog(QStringLiteral("leaveDialog"))->findChild<QPushButton*>(QStringLiteral("dialogNo")));
    key(Qt::Key_A);
    EXPECT_EQ(stored().answers.value(202).chosenLabel, QStringLiteral("A"));
}

TEST_F(DailyPageTest, WithoutItsQuestionsShowsOnlyTheBarAndIgnoresKeys) {
    open({9998, 9999});
    const Sitting before = stored();
    EXPECT_NE(page()->findChild<QWidget*>(QStringLiteral("emptyAppBar")), nullptr);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(page()->findChild<QWidget*>(QStringLiteral("dailyFootLine")), nullptr);
    key(Qt::Key_B);
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_EQ(stored().answers.size(), before.answers.size());
    EXPECT_EQ(stored().position, before.position);
    click(page()->findChild<QAbstractButton*>(QStringLiteral("backButton")));
    EXPECT_EQ(host->top(), host->first());
}

TEST_F(DailyPageTest, LeavesTheProtectionOfThePageBelowAlone) {
    AppWindow::protect(true); // a protected page under the daily set
    const int held = AppWindow::protectCount();
    open({203});
    EXPECT_EQ(AppWindow::protectCount(), held);
    key(Qt::Key_Escape);
    click(host->dialog(QStringLiteral("leaveDialog"))->findChild<QPushButton*>(QStringLiteral("dialogYes")));
    ScreenHost::settle();
    EXPECT_EQ(AppWindow::protectCount(), held);
    AppWindow::protect(false);
}

TEST_F(DailyPageTest, TheCardAndItsReviewShowTheQuestionsInstruction) {
    open({211, 201});
    const auto instruction = [](QWidget* in) {
        auto* view = in ? in->findChild<QbmView*>(QStringLiteral("instruction")) : nullptr;
        return view && view->isVisibleTo(in) ? view->markup() : QStringLiteral("<none>");
    };
    EXPECT_EQ(instruction(card()), kOpposite);
    key(Qt::Key_B);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(card()->positionText(), QStringLiteral("2 of 2"));
    EXPECT_EQ(instruction(card()), "<none>") << "a question without one shows none";

    auto* done = new DailyDonePage(stored());
    host->push(done);
    click(done->answersButton());
    auto* review = qobject_cast<ReviewPage*>(host->top());
    ASSERT_NE(review, nullptr);
    QWidget* first = nullptr;
    for (QWidget* w : review->findChildren<QWidget*>())
        if (w->objectName() == QStringLiteral("reviewCard:1")) first = w;
    EXPECT_EQ(instruction(first), kOpposite);
}

TEST_F(DailyPageTest, DonePageCountsEveryIdAndLeadsBackToTheOpener) {
    EXPECT_EQ(DailyDonePage::lineText(1, 3, 5), QStringLiteral("Streak: 1 day · 3 of 5 right"));
    EXPECT_EQ(DailyDonePage::lineText(2, 0, 5), QStringLiteral("Streak: 2 days · 0 of 5 right"));

    // Ten ids: nine load, seven were answered right, one wrong, one not at
    // all, and the missing one counts but is never right.
    DailyPlan plan;
    plan.questionIds = {201, 202, 203, 204, 205, 206, 207, 208, 209, 9999};
    Sitting sitting = app->startDaily(plan);
    for (qint64 id : {201, 202, 203, 204, 205, 206, 207, 9999}) {
        AnswerDraft& draft = sitting.answerFor(id, 1, session.clock);
        draft.chosenLabel = QStringLiteral("B");
        draft.checked = true;
    }
    sitting.answerFor(208, 1, session.clock).chosenLabel = QStringLiteral("A");
    EXPECT_EQ(DailyDonePage::rightCount(app->bank(), sitting), 7);

    PlatformMotion& platform = PlatformMotion::instance();
    const bool desktopStill = platform.disableAnimations();
    platform.setDisableAnimations(false);
    auto* done = new DailyDonePage(sitting);
    host->push(done);
    const int streak = app->progress().streakOn(app->todayDate()).current;
    EXPECT_EQ(done->line(), DailyDonePage::lineText(streak, 7, 10));
    EXPECT_TRUE(done->flameGrows());

    click(done->answersButton());
    auto* review = qobject_cast<ReviewPage*>(host->top());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->title(), QStringLiteral("Review: Daily Tessel"));
    EXPECT_EQ(host->stack().depth(), 2); // in the done page's place
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(host->top(), host->first());

    // Back home pops; without motion the flame stands at full size at once.
    prefs->update({.animations = false});
    auto* still = new DailyDonePage(sitting);
    host->push(still);
    EXPECT_FALSE(still->flameGrows());
    EXPECT_EQ(still->flameScale(), 1.0);
    click(still->homeButton());
    EXPECT_EQ(host->top(), host->first());
    platform.setDisableAnimations(desktopStill);
}

} // namespace
} // namespace qb
