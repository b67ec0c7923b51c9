#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include "practice_fixture.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/screens/practice/working_panel.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "testkit/faults.h"
#include "testkit/screen_host.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::ScreenHost;
using test::StudySession;

class PracticePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.install({test::practicePack()});
        app = &session.signedIn();
        host = std::make_unique<ScreenHost>(*app);
    }
    void TearDown() override {
        host.reset();
        ScreenHost::settle();
    }

    PracticePage* open(const Sitting& sitting) {
        auto* page = new PracticePage(sitting, PracticePageOptions{&session.clock, ticks.factory()});
        host->push(page);
        return page;
    }
    PracticePage* page() const { return qobject_cast<PracticePage*>(host->top()); }
    QuestionCard* card() const { return page()->card(); }
    OptionTile* tile(const QString& label) const {
        for (OptionTile* t : card()->tiles())
            if (t->label() == label) return t;
        return nullptr;
    }
    void click(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        ScreenHost::settle();
    }
    void key(int k, const QString& text = {}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page();
        QTest::keyClick(target, Qt::Key(k), Qt::NoModifier);
        (void)text;
        ScreenHost::settle();
    }
    Sitting stored() { return app->activeSitting().value(); }
    QStringList workingTexts() const { return page()->working() ? page()->working()->texts() : QStringList(); }

    StudySession session;
    StudyApp* app = nullptr;
    test::ManualTickers ticks;
    std::unique_ptr<ScreenHost> host;
};

TEST_F(PracticePageTest, PlaysWithTheMouseAndResumesWhereItWasLeft) {
    open(test::practiceSitting(*app, {201, 202, 203}));
    ASSERT_NE(card(), nullptr);
    EXPECT_FALSE(card()->mainButton()->isEnabled());
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Check"));
    ASSERT_NE(card()->skipButton(), nullptr);

    click(tile(QStringLiteral("A")));
    EXPECT_EQ(stored().answers.value(201).chosenLabel, QStringLiteral("A"));
    EXPECT_EQ(card()->skipButton(), nullptr); // answered: no Skip
    EXPECT_TRUE(card()->mainButton()->isEnabled());
    EXPECT_EQ(tile(QStringLiteral("A"))->state(), OptionTileState::chosen);

    click(card()->mainButton()); // Check
    EXPECT_TRUE(stored().answers.value(201).checked);
    EXPECT_EQ(tile(QStringLiteral("A"))->state(), OptionTileState::wrong);
    EXPECT_EQ(tile(QStringLiteral("B"))->state(), OptionTileState::right);
    EXPECT_EQ(tile(QStringLiteral("C"))->state(), OptionTileState::plain);
    EXPECT_FALSE(tile(QStringLiteral("C"))->isEnabled());
    EXPECT_TRUE(workingTexts().contains(QStringLiteral("Not this time: the answer is B")));
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Next"));

    click(card()->mainButton()); // Next
    EXPECT_EQ(stored().position, 1);
    click(tile(QStringLiteral("C")));
    EXPECT_EQ(page()->bar()->positionLabel()->accessibleName(), QStringLiteral("Question 2 of 3"));

    // The window closes; the stored sitting reopens at the same question.
    host->stack().pop();
    ScreenHost::settle();
    open(*app->activeSitting());
    EXPECT_EQ(page()->runner()->index(), 1);
    EXPECT_EQ(tile(QStringLiteral("C"))->state(), OptionTileState::chosen);
    EXPECT_FALSE(page()->runner()->tipShown());

    click(card()->mainButton());
    click(card()->mainButton());
    click(tile(QStringLiteral("B")));
    click(card()->mainButton());
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Finish"));
    click(card()->mainButton());
    ASSERT_NE(qobject_cast<ResultPage*>(host->top()), nullptr);
    EXPECT_EQ(host->stack().depth(), 2); // replaced, not pushed
    EXPECT_FALSE(app->activeSitting().has_value());
    EXPECT_EQ(app->history(10).size(), 1);
}

TEST_F(PracticePageTest, PlaysWithEveryKeyOfTheKeyMap) {
    open(test::practiceSitting(*app, {201, 202}));
    click(card()->findChild<QWidget*>(QStringLiteral("stem"))); // reading leaves the keys with the page
    key(Qt::Key_B);
    EXPECT_EQ(stored().answers.value(201).chosenLabel, QStringLiteral("B"));
    key(Qt::Key_T);
    EXPECT_TRUE(stored().answers.value(201).tipUsed);
    ASSERT_NE(card()->hints()->findChild<QWidget*>(QStringLiteral("tipText")), nullptr);
    EXPECT_FALSE(card()->tipButton()->isEnabled());
    key(Qt::Key_Return);
    EXPECT_TRUE(stored().answers.value(201).checked);
    EXPECT_TRUE(workingTexts().contains(QStringLiteral("Correct: B")));
    key(Qt::Key_Right);
    EXPECT_EQ(stored().position, 1);

    // R opens the report dialog for the question on screen.
    key(Qt::Key_R);
    QDialog* report = host->dialog(QStringLiteral("reportDialog"));
    ASSERT_NE(report, nullptr);
    report->reject();
    ScreenHost::settle();

    // Escape asks; Stay gives the keys back to the page.
    key(Qt::Key_Escape);
    QDialog* leave = host->dialog(QStringLiteral("leaveDialog"));
    ASSERT_NE(leave, nullptr);
    click(leave->findChild<QPushButton*>(QStringLiteral("dialogNo")));
    EXPECT_EQ(host->dialog(), nullptr);
    key(Qt::Key_A);
    EXPECT_EQ(stored().answers.value(202).chosenLabel, QStringLiteral("A"));

    key(Qt::Key_Escape);
    click(host->dialog(QStringLiteral("leaveDialog"))->findChild<QPushButton*>(QStringLiteral("dialogYes")));
    EXPECT_EQ(host->top(), host->first());
    // Leaving keeps the sitting for the home page's continue card.
    EXPECT_EQ(stored().position, 1);
    EXPECT_EQ(stored().answers.value(202).chosenLabel, QStringLiteral("A"));
}

TEST_F(PracticePageTest, TypedAnswersFollowTheCardsTables) {
    app->bank()->hold({test::gapQuestion(-11, {QStringLiteral("Na"), QStringLiteral("sodium")}),
                       test::theoryQuestion(-12, std::nullopt)});
    open(test::practiceSitting(*app, {-11, -12}));
    TypedAnswerBox* box = card()->answerBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(workingTexts().contains(QStringLiteral("Whether it matches, and the working, appear here.")));
    box->field()->setFocus();
    QTest::keyClicks(box->field(), QStringLiteral("  "));
    ScreenHost::settle();
    EXPECT_EQ(stored().answers.value(-11).text, QStringLiteral("  "));
    EXPECT_FALSE(card()->mainButton()->isEnabled()); // blanks do not answer
    ASSERT_NE(card()->skipButton(), nullptr);
    // Letters go to the box, not the key map.
    QTest::keyClicks(box->field(), QStringLiteral("Na"));
    ScreenHost::settle();
    EXPECT_EQ(stored().answers.value(-11).text, QStringLiteral("  Na"));
    EXPECT_FALSE(stored().answers.value(-11).chosenLabel.has_value());
    EXPECT_EQ(card()->answerBox(), box); // the same box while the question stays
    EXPECT_EQ(card()->skipButton(), nullptr);

    // Escape still reaches the page from the box.
    QTest::keyClick(box->field(), Qt::Key_Escape);
    ScreenHost::settle();
    ASSERT_NE(host->dialog(QStringLiteral("leaveDialog")), nullptr);
    host->dialog(QStringLiteral("leaveDialog"))->reject();
    ScreenHost::settle();

    // Enter in a gap answer checks it; the keys go back to the page.
    box->field()->setFocus();
    QTest::keyClick(box->field(), Qt::Key_Return);
    ScreenHost::settle();
    EXPECT_TRUE(stored().answers.value(-11).checked);
    EXPECT_FALSE(card()->answerBox()->isEnabled());
    const QStringList texts = workingTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Correct")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Accepted: Na, sodium")));
    key(Qt::Key_Return);
    EXPECT_EQ(stored().position, 1);
    EXPECT_NE(card()->answerBox(), box); // a fresh box for the next question

    EXPECT_TRUE(workingTexts().contains(QStringLiteral("Your teacher's model answer appears here to compare with.")));
    card()->answerBox()->field()->setFocus();
    QTest::keyClicks(card()->answerBox()->field(), QStringLiteral("Heat breaks it down."));
    ScreenHost::settle();
    click(card()->mainButton());
    EXPECT_TRUE(workingTexts().contains(QStringLiteral("Your teacher did not write one for this question.")));
    ASSERT_NE(page()->working()->findChild<QWidget*>(QStringLiteral("theoryCard")), nullptr);
    // Dots: the right gap answer green; the theory answer on screen blue.
    const QList<QRgb> dots = RunnerBar::dotColors(page()->sitting(), page()->runner()->questions(), 1, true);
    EXPECT_EQ(dots, (QList<QRgb>{0xFF12B76A, 0xFF1668FF}));
    EXPECT_EQ(RunnerBar::dotColors(page()->sitting(), page()->runner()->questions(), 0, true).last(), 0xFF6941C6u);
}

TEST_F(PracticePageTest, ResumesWithTheTypedAnswersAndTheTipsUsed) {
    Question gap = test::gapQuestion(-11, {QStringLiteral("Na")});
    Question theory = test::theoryQuestion(-12, std::nullopt);
    theory.tipQbm = QStringLiteral("Think about what leaves as a gas.");
    app->bank()->hold({gap, theory});
    open(test::practiceSitting(*app, {-11, -12}));
    card()->answerBox()->field()->setFocus();
    QTest::keyClicks(card()->answerBox()->field(), QStringLiteral("Na"));
    ScreenHost::settle();
    click(card()->mainButton()); // Check
    click(card()->mainButton()); // Next
    ASSERT_EQ(page()->runner()->index(), 1);
    card()->answerBox()->field()->setFocus();
    QTest::keyClicks(card()->answerBox()->field(), QStringLiteral("CO2 leaves"));
    ScreenHost::settle();
    click(card()->tipButton());
    ASSERT_NE(card()->hints()->findChild<QWidget*>(QStringLiteral("tipText")), nullptr);

    // The window closes mid-answer; a new page over the stored sitting.
    host->stack().pop();
    ScreenHost::settle();
    open(*app->activeSitting());
    ASSERT_EQ(page()->runner()->index(), 1);
    ASSERT_NE(card()->answerBox(), nullptr);
    EXPECT_EQ(card()->answerBox()->text(), QStringLiteral("CO2 leaves"));
    EXPECT_TRUE(card()->mainButton()->isEnabled()); // the typed text answers it
    // The tip starts closed again, but its use stays recorded.
    EXPECT_TRUE(stored().answers.value(-12).tipUsed);
    EXPECT_FALSE(page()->runner()->tipShown());
    EXPECT_EQ(card()->hints()->findChild<QWidget*>(QStringLiteral("tipText")), nullptr);
    ASSERT_NE(card()->tipButton(), nullptr);
    EXPECT_TRUE(card()->tipButton()->isEnabled());
    click(card()->tipButton());
    EXPECT_NE(card()->hints()->findChild<QWidget*>(QStringLiteral("tipText")), nullptr);
    // The earlier gap answer is kept checked, without a tip.
    EXPECT_EQ(stored().answers.value(-11).text, QStringLiteral("Na"));
    EXPECT_TRUE(stored().answers.value(-11).checked);
    EXPECT_FALSE(stored().answers.value(-11).tipUsed);

    // Typing goes on from the stored text.
    card()->answerBox()->field()->setFocus();
    card()->answerBox()->field()->moveCursor(QTextCursor::End);
    QTest::keyClicks(card()->answerBox()->field(), QStringLiteral(" as a gas."));
    ScreenHost::settle();
    EXPECT_EQ(stored().answers.value(-12).text, QStringLiteral("CO2 leaves as a gas."));
}

TEST_F(PracticePageTest, FeedbackAtTheEndNeverGivesTheResultAway) {
    open(test::practiceSitting(*app, {201, 202}, QStringLiteral("end")));
    EXPECT_EQ(page()->working(), nullptr);
    // The key hints say what Enter does here: there is no check.
    const auto hints = [&] {
        QStringList words;
        for (QLabel* l : card()->hints()->findChildren<QLabel*>()) words.append(l->text());
        return words;
    };
    EXPECT_FALSE(hints().contains(QStringLiteral("check")));
    EXPECT_TRUE(hints().contains(QStringLiteral("next")));
    click(tile(QStringLiteral("A")));
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Next"));
    click(card()->mainButton()); // checks and moves on
    EXPECT_EQ(stored().position, 1);
    EXPECT_TRUE(stored().answers.value(201).checked);
    EXPECT_EQ(card()->mainButton()->text(), QStringLiteral("Finish"));
    const QList<QRgb> dots = RunnerBar::dotColors(page()->sitting(), page()->runner()->questions(), 1, false);
    EXPECT_EQ(dots.first(), 0xFF9DB8F5u); // light blue, though wrong
    EXPECT_EQ(page()->working(), nullptr);
}

TEST_F(PracticePageTest, CardHeaderHintsAndTipFollowTheQuestion) {
    open(test::practiceSitting(*app, {201, 204, 202}));
    // 201: a source chip, its topics, a tip (button and T hint), keys A – C.
    EXPECT_EQ(card()->findChild<Chip*>(QStringLiteral("sourceChip"))->text(), QStringLiteral("WAEC · 2019 · Q3"));
    EXPECT_NE(card()->tipButton(), nullptr);
    auto keysOf = [&] {
        QStringList keys;
        for (Kbd* k : card()->hints()->findChildren<Kbd*>()) keys.append(k->keys());
        return keys;
    };
    EXPECT_EQ(keysOf(), (QStringList{"A", "C", "Enter", "T"}));
    key(Qt::Key_Right); // unchecked with feedback after each: nothing
    EXPECT_EQ(page()->runner()->index(), 0);
    click(card()->skipButton());
    // 204: options A to E, no tip.
    EXPECT_EQ(keysOf(), (QStringList{"A", "E", "Enter"}));
    EXPECT_EQ(card()->tipButton(), nullptr);
    click(card()->skipButton());
    // 202: the passage, headed by its title, folds.
    PassageBox* passage = card()->passage();
    ASSERT_NE(passage, nullptr);
    EXPECT_EQ(passage->title(), QStringLiteral("The lab"));
    EXPECT_TRUE(passage->body()->isVisible());
    click(passage->header());
    EXPECT_FALSE(passage->body()->isVisible());
    EXPECT_EQ(PassageBox(std::nullopt, QStringLiteral("x"), {}).title(), QStringLiteral("Read the passage"));
}

TEST_F(PracticePageTest, ATimedSittingFinishesOnceWhenTheClockRunsOut) {
    Sitting s = test::practiceSitting(*app, {201, 202});
    s.deadlineAt = session.clock.nowUtc().addSecs(10 * 60);
    app->saveActive(s);
    open(s);
    EXPECT_TRUE(app->examOnScreen());
    auto chipText = [&] { return qobject_cast<Chip*>(page()->bar()->clockChip())->text(); };
    EXPECT_EQ(chipText(), QStringLiteral("10:00"));
    EXPECT_EQ(RunnerBar::clockColors(std::chrono::minutes(5)).second, 0xFF1D3A8Au);
    session.clock.advance(5 * 60 * 1000 + 1000);
    ticks.fire(1000);
    EXPECT_EQ(chipText(), QStringLiteral("04:59"));
    EXPECT_EQ(qobject_cast<Chip*>(page()->bar()->clockChip())->ink(), QColor::fromRgba(0xFFC01048));
    EXPECT_EQ(RunnerBar::clockText(std::chrono::minutes(125) + std::chrono::seconds(4)), QStringLiteral("125:04"));

    // The end-session dialog is open when the time runs out.
    click(page()->bar()->endButton());
    QPointer<QDialog> ending = host->dialog(QStringLiteral("endDialog"));
    ASSERT_FALSE(ending.isNull());
    QPointer<PracticePage> player = page();
    session.clock.advance(5 * 60 * 1000);
    ticks.fire(1000);
    EXPECT_TRUE(ending.isNull() || !ending->isVisible());
    EXPECT_FALSE(ticks.active(1000));
    EXPECT_FALSE(app->activeSitting().has_value());
    ASSERT_EQ(app->history(10).size(), 1);
    // The player is still there until the event loop deletes it: nothing it
    // is asked to do now stores or finishes the sitting again.
    ASSERT_FALSE(player.isNull());
    player->runner()->choose(QStringLiteral("B"));
    player->finish();
    QTest::keyClick(player, Qt::Key_Return);
    ticks.fire(1000);
    ScreenHost::settle();
    ASSERT_NE(qobject_cast<ResultPage*>(host->top()), nullptr);
    EXPECT_TRUE(player.isNull());
    EXPECT_EQ(host->stack().depth(), 2);
    // Nothing re-saved the finished sitting, and it was finished once.
    EXPECT_FALSE(app->activeSitting().has_value());
    EXPECT_EQ(app->history(10).size(), 1);
    EXPECT_FALSE(app->examOnScreen());
}

TEST_F(PracticePageTest, ASchoolSittingIsHandedInWithTimeUpOnlyWhenTheClockEndsIt) {
    enum class End { clock, endSession, untimed };
    struct Case {
        End end;
        const char* id;
        const char* uuid;
        bool timeUp;
    };
    const Case cases[] = {
        {End::clock, "0190a3c0-0000-7000-8000-0000000000a1", "t-1", true},
        {End::endSession, "0190a3c0-0000-7000-8000-0000000000a2", "t-2", false},
        // Without a clock the sitting ends as any practice does, through
        // finish, and still goes to the school outbox.
        {End::untimed, "0190a3c0-0000-7000-8000-0000000000a3", "t-3", false},
    };
    // The handed-in page is given the sitting as handed in, not the page's copy.
    const auto handed = [&]() -> std::optional<Sitting> {
        if (auto* next = qobject_cast<SchoolHandedInPage*>(host->top())) return next->sitting();
        return std::nullopt;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uuid);
        Sitting s = test::practiceSitting(*app, {201, 202});
        s.id = QString::fromLatin1(c.id);
        s.mode = QStringLiteral("school");
        s.criteria = Json{{"assessment_uuid", c.uuid}, {"school_kind", "practice"}};
        if (c.end != End::untimed) s.deadlineAt = session.clock.nowUtc().addSecs(60);
        app->saveActive(s);
        open(s);
        if (c.end == End::clock) {
            session.clock.advance(61 * 1000);
            ticks.fire(1000);
        } else {
            click(page()->bar()->endButton());
            click(host->dialog(QStringLiteral("endDialog"))->findChild<QPushButton*>(QStringLiteral("dialogYes")));
        }
        const auto waiting = app->school().waiting();
        const auto handIn = std::find_if(waiting.begin(), waiting.end(), [&](const auto& h) { return h.id == s.id; });
        ASSERT_NE(handIn, waiting.end());
        EXPECT_EQ(handIn->json.value("time_up", false), c.timeUp);
        const auto active = app->activeSitting();
        EXPECT_TRUE(!active || active->id != s.id) << active->id.toStdString();
        ScreenHost::settle();
        ASSERT_TRUE(handed());
        EXPECT_TRUE(handed()->submittedAt);
        EXPECT_EQ(handed()->timeUp, c.timeUp);
        host->stack().pop();
        ScreenHost::settle();
    }
}

TEST_F(PracticePageTest, HoldsOneCaptureProtectionWhileOpenSharedWhenNested) {
    const int before = AppWindow::protectCount();
    open(test::practiceSitting(*app, {201}));
    EXPECT_EQ(AppWindow::protectCount(), before + 1);
    // Offscreen no host confirms protection: no "Protected" chip claims it.
    EXPECT_EQ(page()->bar()->protectedChip(), nullptr);
    open(test::practiceSitting(*app, {202}));
    EXPECT_EQ(AppWindow::protectCount(), before + 2);
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(AppWindow::protectCount(), before + 1);
    host->stack().pop();
    ScreenHost::settle();
    EXPECT_EQ(AppWindow::protectCount(), before);
}

TEST_F(PracticePageTest, ShowsTheProtectedChipOnlyWhileTheHostConfirmsIt) {
    open(test::practiceSitting(*app, {201}));
    AppWindow::isProtected().setValue(true);
    ScreenHost::settle();
    ASSERT_NE(page()->bar()->protectedChip(), nullptr);
    EXPECT_EQ(page()->bar()->protectedChip()->toolTip(),
              QStringLiteral("This screen shows black in screenshots and screen recordings"));
    AppWindow::isProtected().setValue(false);
    ScreenHost::settle();
    EXPECT_EQ(page()->bar()->protectedChip(), nullptr);
}

TEST_F(PracticePageTest, QuestionsNoLongerHereShowOnlyTheMessage) {
    const Sitting s = test::practiceSitting(*app, {998, 999});
    open(s);
    auto* text = page()->findChild<QLabel*>(QStringLiteral("emptyText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("These questions are no longer on this computer. Sync to bring them back."));
    key(Qt::Key_Escape);
    EXPECT_EQ(host->dialog(), nullptr);
    EXPECT_EQ(stored().toJson(), s.toJson());
    click(page()->findChild<QWidget*>(QStringLiteral("backButton")));
    EXPECT_EQ(host->top(), host->first());
}

TEST_F(PracticePageTest, AnAnswersTimeRunsOnTheSteadyClockWhateverTheComputersClockDoes) {
    open(test::practiceSitting(*app, {201, 202, 203}));
    session.clock.setNow(session.clock.nowUtc().addDays(3)); // set forward
    session.clock.advance(4000);
    click(tile(QStringLiteral("B")));
    click(card()->mainButton()); // Check
    EXPECT_EQ(stored().answers.value(201).timeMs, 4000);

    click(card()->mainButton()); // Next
    session.clock.setNow(session.clock.nowUtc().addSecs(-7200)); // set back
    session.clock.advance(2500);
    click(card()->skipButton());
    EXPECT_EQ(stored().position, 2);
    EXPECT_EQ(stored().answers.value(202).timeMs, 2500);
}

TEST_F(PracticePageTest, AHandInThatFailsGoesBackToAnsweringAndEndWorksOnceItCan) {
    QStringList shown;
    setMessageSink([&](const QString& message) { shown << message; });
    const auto restoreSink = qScopeGuard([] { setMessageSink({}); });
    open(test::practiceSitting(*app, {201, 202}));
    click(tile(QStringLiteral("B")));
    click(card()->mainButton()); // Check

    // The disk fills up under app.db.
    test::FullDatabase full(app->db()->db());
    const auto endAndSayYes = [&] {
        click(page()->bar()->endButton());
        QDialog* asked = host->dialog(QStringLiteral("endDialog"));
        ASSERT_NE(asked, nullptr);
        click(asked->findChild<QPushButton*>(QStringLiteral("dialogYes")));
    };
    endAndSayYes();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("This computer's disk is full, so your work could not be saved."));
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->ending());
    EXPECT_TRUE(app->history(10).isEmpty());

    // The page takes answers again.
    click(card()->mainButton()); // Next
    EXPECT_EQ(page()->runner()->index(), 1);
    key(Qt::Key_C);
    EXPECT_EQ(page()->sitting().answers.value(202).chosenLabel, QStringLiteral("C"));

    // Space is freed: End hands it in.
    full.free();
    endAndSayYes();
    ASSERT_NE(qobject_cast<ResultPage*>(host->top()), nullptr);
    ASSERT_EQ(app->history(10).size(), 1);
    EXPECT_EQ(app->history(10).first().correct, 1);
    EXPECT_FALSE(app->activeSitting().has_value());
}

TEST_F(PracticePageTest, ASittingWhosePackIsDamagedBeforeTheHandInKeepsTheVerdictsGivenWhileAnswering) {
    open(test::practiceSitting(*app, {201, 202, 203, 204, 205}));
    // Right, wrong, right, wrong, right: each checked.
    for (const char* label : {"B", "A", "B", "A", "B"}) {
        click(tile(QString::fromLatin1(label)));
        click(card()->mainButton()); // Check
        if (!page()->runner()->isLast()) click(card()->mainButton()); // Next
    }
    // The pack is cut short under the sitting, and a pack download ends
    // meanwhile (which forgets the questions the bank had read).
    QFile pack(app->packs()->pathFor(7, QStringLiteral("full")));
    ASSERT_TRUE(pack.resize(4096));
    test::runTask(app->downloadPacks());
    ASSERT_TRUE(app->bank()->loadMany({201}).isEmpty());

    click(page()->bar()->endButton());
    QDialog* asked = host->dialog(QStringLiteral("endDialog"));
    ASSERT_NE(asked, nullptr);
    click(asked->findChild<QPushButton*>(QStringLiteral("dialogYes")));
    auto* result = qobject_cast<ResultPage*>(host->top());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(app->history(10).size(), 1);
    EXPECT_EQ(app->history(10).first().correct, 3);
    EXPECT_EQ(app->history(10).first().total, 5);
    EXPECT_EQ(ResultFacts::of(*app, result->sitting()).right, 3);
}

TEST(RunnerBarTest, PartSpanAndTitle) {
    QList<Question> questions;
    for (int i = 0; i < 45; ++i) {
        Question q;
        q.id = i + 1;
        if (i >= 40) q.kind = QStringLiteral("theory");
        questions.append(q);
    }
    EXPECT_EQ(RunnerBar::positionText(questions, 42), QStringLiteral("Theory 41–45 · Question 43 of 45"));
    EXPECT_EQ(RunnerBar::positionText(questions, 0), QStringLiteral("Objectives 1–40 · Question 1 of 45"));
    EXPECT_EQ(RunnerBar::positionText(questions.mid(0, 40), 0), QStringLiteral("Question 1 of 40"));

    Sitting s;
    s.title = QStringLiteral("Moles");
    SubjectInfo chemistry;
    chemistry.name = QStringLiteral("Chemistry");
    EXPECT_EQ(PracticePage::titleFor(s, chemistry), QStringLiteral("Chemistry · Moles"));
    EXPECT_EQ(PracticePage::titleFor(s, std::nullopt), QStringLiteral("Moles"));
    s.title = QStringLiteral("Chemistry");
    EXPECT_EQ(PracticePage::titleFor(s, chemistry), QStringLiteral("Chemistry"));
}

TEST(RunnerBarTest, TheTitleTakesTheRoomItHasAndEndsInAnEllipsis) {
    QList<Question> questions;
    for (int i = 0; i < 12; ++i) {
        Question q;
        q.id = i + 1;
        questions.append(q);
    }
    const struct {
        const char* name;
        int width;
        QString title;
        bool elided;
    } rows[] = {
        {"a long title at 1024", 1024 - 248,
         QStringLiteral("Chemistry · Stoichiometry, the mole concept and the gas laws in everyday reactions"), true},
        {"a medium title at 1280 is whole", 1280 - 248,
         QStringLiteral("Chemistry · Chemical equations and the mole concept"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RunnerBar::Fields fields;
        fields.title = row.title;
        fields.subjectKey = QStringLiteral("chemistry");
        fields.questions = questions;
        RunnerBar bar(fields);
        bar.resize(row.width, 68);
        bar.show();
        QCoreApplication::processEvents();
        auto* title = bar.findChild<StyledLabel*>(QStringLiteral("runnerTitle"));
        ASSERT_NE(title, nullptr);
        const QString shown = title->shownText();
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), row.elided) << shown.toStdString();
        EXPECT_LE(QFontMetricsF(title->font()).horizontalAdvance(shown), title->contentsRect().width() + 0.5);
        if (!row.elided) {
            EXPECT_EQ(shown, row.title);
        }
    }
}

} // namespace
} // namespace qb
