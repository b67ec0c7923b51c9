// The keyboard through the student's whole program: the real root view in
// the host's own window, the program's theme and keyboard rules, signed in
// to the demo service. What is checked is what the student sees and what
// a key does: a ring where the focus is, Enter on the button that has it,
// and the window's shortcuts after a button that switches itself off.
#include "demo_desk_window.h"
#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/keyboard_access.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook_desktop/screens/daily/daily_done_page.h"
#include "quillbrook_desktop/screens/exam/calculator_panel.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/exam/utme/exam_mode_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/screens/subjects/study_guide_page.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/hall/utme_setup_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/shell/shell_search.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/async.h"
#include "testkit/keyboard.h"

#include <QAbstractButton>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

// Pixels that changed by more than a faint tint between two pictures of
// the same widget: a ring the eye sees, not a shade of the same colour.
// The outermost pixels are left out: an edge a hair sharper is no ring.
int visiblyChanged(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int changed = 0;
    for (int y = 1; y < a.height() - 1; ++y)
        for (int x = 1; x < a.width() - 1; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 90)
                ++changed;
        }
    return changed;
}

class RootKeysTest : public test::DemoDeskWindowTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test::DemoDesk::prepareProcess());
        // As the program starts: its theme and its keyboard rules.
        installDeskTheme(*qApp);
        installKeyboardAccess(*qApp);
    }

    void SetUp() override { openDesk(QStringLiteral("keys")); }

    // Tab until `wanted` has the focus, as the student does.
    static bool tabTo(const QWidget* wanted, int limit = 80) {
        for (int i = 0; i < limit && QApplication::focusWidget() != wanted; ++i) test::press(Qt::Key_Tab);
        return QApplication::focusWidget() == wanted;
    }

    // `widget` as the window shows it, over what is behind it.
    QImage seen(QWidget* widget) const {
        return window->grab(QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size())).toImage();
    }

    // `widget` as seen without the focus and then with it, reached by Tab.
    std::pair<QImage, QImage> unfocusedThenFocused(QWidget* widget) {
        if (QApplication::focusWidget() == widget) test::press(Qt::Key_Tab);
        const QImage before = seen(widget);
        EXPECT_TRUE(tabTo(widget)) << qPrintable(test::nameOf(widget));
        settle();
        return {before, seen(widget)};
    }

    // The UTME set-up page, from the exam hall's card.
    UtmeSetupPage* openUtmeSetUp(Shell* shell) {
        shell->nav().go(Section::exam);
        settle();
        auto* setUp = app->findChild<QAbstractButton*>(QStringLiteral("setUpUtme"));
        if (!setUp) return nullptr;
        QTest::mouseClick(setUp, Qt::LeftButton);
        test::waitUntil([&] { return qobject_cast<UtmeSetupPage*>(top()) != nullptr; }, 30000);
        settle();
        return qobject_cast<UtmeSetupPage*>(top());
    }

    // The short paper (the demo's bank is too small for the full one) and
    // three subjects ticked on the set-up page.
    static bool chooseThree(UtmeSetupPage* page) {
        if (auto* shortPaper = page->findChild<QAbstractButton*>(QStringLiteral("formatTile:short"))) {
            QTest::mouseClick(shortPaper, Qt::LeftButton);
            settle();
        }
        QList<QAbstractButton*> tiles;
        for (auto* tile : page->findChildren<QAbstractButton*>())
            if (tile->objectName().startsWith(QLatin1String("subjectTile:"))) tiles << tile;
        if (tiles.size() < 3) return false;
        QStringList names;
        for (int i = 0; i < 3; ++i) names << tiles[i]->objectName();
        for (const QString& name : names) {
            auto* tile = page->findChild<QAbstractButton*>(name);
            if (!tile) return false;
            QTest::mouseClick(tile, Qt::LeftButton);
            settle();
        }
        auto* go = page->findChild<QAbstractButton*>(QStringLiteral("continueButton"));
        return go && go->isEnabled();
    }

    // The candidate screen, after three subjects and Continue.
    JambReadyScreen* openCandidateScreen(Shell* shell) {
        UtmeSetupPage* setUp = openUtmeSetUp(shell);
        if (!setUp || !chooseThree(setUp)) return nullptr;
        QTest::mouseClick(setUp->findChild<QAbstractButton*>(QStringLiteral("continueButton")), Qt::LeftButton);
        test::waitUntil([&] { return qobject_cast<JambReadyScreen*>(top()) != nullptr; }, 30000);
        settle();
        return qobject_cast<JambReadyScreen*>(top());
    }

    // The exam room of a short UTME, started from the candidate screen.
    JambExamScreen* openRoom(Shell* shell) {
        JambReadyScreen* ready = openCandidateScreen(shell);
        if (!ready) return nullptr;
        ready->showInstructions(true);
        settle();
        QTest::mouseClick(ready->findChild<QAbstractButton*>(QStringLiteral("startExam")), Qt::LeftButton);
        test::waitUntil([&] { return qobject_cast<JambExamScreen*>(top()) != nullptr; }, 30000);
        settle();
        return qobject_cast<JambExamScreen*>(top());
    }
};

TEST_F(RootKeysTest, FilledButtonsAndTheUtmeTilesShowARingWhenTabReachesThem) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);

    // A filled button of the theme: Settings' "Sync now".
    shell->nav().go(Section::settings);
    settle();
    auto* syncNow = shell->findChild<QPushButton*>(QStringLiteral("settingsSyncNow"));
    ASSERT_TRUE(syncNow);
    {
        const auto [before, after] = unfocusedThenFocused(syncNow);
        EXPECT_GT(visiblyChanged(before, after), 2 * syncNow->width()) << "the theme's filled button";
    }

    UtmeSetupPage* setUp = openUtmeSetUp(shell);
    ASSERT_TRUE(setUp);
    ASSERT_TRUE(chooseThree(setUp));
    // The set-up's tiles, a chosen one as well as one not chosen: the
    // ring, not a grey shade (and on a chosen tile, beside its blue edge).
    QList<QAbstractButton*> tiles;
    for (auto* tile : setUp->findChildren<QAbstractButton*>())
        if (tile->objectName().startsWith(QLatin1String("formatTile:"))) tiles << tile;
    ASSERT_GE(tiles.size(), 2);
    for (QAbstractButton* tile : tiles) {
        SCOPED_TRACE(tile->objectName().toStdString());
        const auto [before, after] = unfocusedThenFocused(tile);
        EXPECT_GT(visiblyChanged(before, after), tile->width()) << "a ring round the tile";
    }
    auto* go = setUp->findChild<QAbstractButton*>(QStringLiteral("continueButton"));
    ASSERT_TRUE(go);
    const auto [before, after] = unfocusedThenFocused(go);
    EXPECT_GT(visiblyChanged(before, after), 2 * go->width()) << "Continue to the candidate screen";
}

TEST_F(RootKeysTest, EveryTabStopOfTheStudyPlayerShowsItsFocusAndItsReportButtonIsNotAFlag) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);
    PracticePage* player = startPractice(shell);
    ASSERT_TRUE(player);
    settle();
    ASSERT_TRUE(player->card());
    // From the report button round the whole chain.
    QAbstractButton* report = player->card()->reportButton();
    ASSERT_TRUE(report);
    ASSERT_TRUE(tabTo(report));
    QStringList silent;
    const QList<QWidget*> stops = test::tabWalk(80, &silent);
    EXPECT_GE(stops.size(), 3) << qPrintable(test::namesOf(stops).join(u' '));
    // The page itself paints no ring (its children change as Tab leaves it,
    // so the walk's own check cannot see that).
    EXPECT_FALSE(stops.contains(player)) << qPrintable(test::namesOf(stops).join(u' '));
    EXPECT_TRUE(silent.isEmpty()) << "stops that show nothing: " << qPrintable(silent.join(u' '));

    // "Report a problem" has its own glyph and says what it is: the flag
    // means "Flag for review" in the exams.
    auto* painted = qobject_cast<PaintedButton*>(report);
    ASSERT_TRUE(painted);
    EXPECT_NE(painted->iconName(), QStringLiteral("flag"));
    const QPoint middle(report->width() / 2, report->height() / 2);
    QTest::mouseMove(report, middle);
    QHelpEvent hover(QEvent::ToolTip, middle, report->mapToGlobal(middle));
    QApplication::sendEvent(report, &hover);
    settle();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Report a problem"))) << qPrintable(QToolTip::text());
    QToolTip::hideText();
    EXPECT_EQ(report->accessibleName(), QStringLiteral("Report a problem"));
}

TEST_F(RootKeysTest, EnterOnTheCandidateScreenPressesItsPrimaryButton) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);
    JambReadyScreen* ready = openCandidateScreen(shell);
    ASSERT_TRUE(ready);
    ASSERT_FALSE(ready->instructionsShown());
    ASSERT_TRUE(ready->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == ready);
    test::press(Qt::Key_Return);
    settle();
    ASSERT_TRUE(ready->instructionsShown()) << "Enter is \"Yes, continue\"";

    // A button Tab reached keeps its own Enter.
    ASSERT_TRUE(tabTo(ready->findChild<QAbstractButton*>(QStringLiteral("instructionsBack"))));
    test::press(Qt::Key_Return);
    settle();
    ASSERT_FALSE(ready->instructionsShown()) << "Enter on Back";

    // Back is gone with its page: the screen holds the focus, and its Enter.
    EXPECT_EQ(QApplication::focusWidget(), ready);
    test::press(Qt::Key_Return);
    settle();
    ASSERT_TRUE(ready->instructionsShown());
    test::press(Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return qobject_cast<JambExamScreen*>(top()) != nullptr; }, 30000))
        << "Enter on the instructions is \"Start exam\"";
}

TEST_F(RootKeysTest, EnterOnARoomButtonReachedByTabPressesItWhileTheCalculatorIsOpen) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);
    JambExamScreen* room = openRoom(shell);
    ASSERT_TRUE(room);
    QTest::mouseClick(room->findChild<QAbstractButton*>(QStringLiteral("calculatorButton")), Qt::LeftButton);
    settle();
    ASSERT_TRUE(room->calculatorPanel());
    room->setFocus(Qt::OtherFocusReason);
    test::typeText(QStringLiteral("7+1"));
    settle();
    ASSERT_EQ(room->calculatorPanel()->displayText(), QStringLiteral("1"));
    ASSERT_EQ(room->index(), 0);

    auto* next = room->findChild<QAbstractButton*>(QStringLiteral("nextButton"));
    ASSERT_TRUE(next);
    ASSERT_TRUE(tabTo(next));
    test::press(Qt::Key_Return);
    settle();
    EXPECT_EQ(room->index(), 1) << "Enter pressed Next";
    ASSERT_TRUE(room->calculatorPanel());
    EXPECT_EQ(room->calculatorPanel()->displayText(), QStringLiteral("1")) << "and not the calculator's =";

    // On the room itself Enter is still the calculator's.
    room->setFocus(Qt::OtherFocusReason);
    test::press(Qt::Key_Return);
    EXPECT_EQ(room->calculatorPanel()->displayText(), QStringLiteral("8"));
}

TEST_F(RootKeysTest, NoLetterChangesAnAnswerBehindTheOpenCalculator) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);
    JambExamScreen* room = openRoom(shell);
    ASSERT_TRUE(room);
    const auto chosen = [room] {
        const Sitting& s = room->sitting();
        const auto it = s.answers.find(s.questionIds.value(0));
        return it == s.answers.end() ? QString() : it->chosenLabel.value_or(QString());
    };
    test::press(Qt::Key_D);
    ASSERT_EQ(chosen(), QStringLiteral("D"));

    QTest::mouseClick(room->findChild<QAbstractButton*>(QStringLiteral("calculatorButton")), Qt::LeftButton);
    settle();
    ASSERT_TRUE(room->calculatorPanel());
    test::press(Qt::Key_7);
    test::press(Qt::Key_7);
    ASSERT_EQ(room->calculatorPanel()->displayText(), QStringLiteral("77")) << "the calculator has the keys";
    // Every letter, as the student's fingers find them: "c" is the
    // calculator's Clear, and none picks, moves or hands in.
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
        test::press(key);
        ASSERT_TRUE(room->calculatorPanel()) << char(key);
        EXPECT_EQ(chosen(), QStringLiteral("D")) << char(key);
        EXPECT_EQ(room->index(), 0) << char(key);
        EXPECT_FALSE(room->dialogOpen()) << char(key);
    }
    EXPECT_EQ(room->calculatorPanel()->displayText(), QStringLiteral("0")) << "c cleared it";
    test::press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(room->index(), 0) << "Ctrl+N is a letter too";

    // Closed, the room's letters are back at once.
    test::press(Qt::Key_Escape);
    EXPECT_FALSE(room->calculatorOpen());
    test::press(Qt::Key_B);
    EXPECT_EQ(chosen(), QStringLiteral("B"));
    settle();
    EXPECT_FALSE(room->calculatorPanel());

    // Closed with its own cross, reached by Tab, the same.
    QTest::mouseClick(room->findChild<QAbstractButton*>(QStringLiteral("calculatorButton")), Qt::LeftButton);
    settle();
    ASSERT_TRUE(room->calculatorPanel());
    auto* cross = room->calculatorPanel()->findChild<QAbstractButton*>(QStringLiteral("closeCalculator"));
    ASSERT_TRUE(tabTo(cross));
    test::press(Qt::Key_A);
    EXPECT_EQ(chosen(), QStringLiteral("B"));
    test::press(Qt::Key_Space);
    settle();
    ASSERT_FALSE(room->calculatorPanel());
    test::press(Qt::Key_A);
    EXPECT_EQ(chosen(), QStringLiteral("A"));
}

// The three ways back every pushed page answers, each from where the
// student's keyboard and pointer are.
enum class BackWay { escape, altLeft, mouseBack };

void goBackBy(QWidget* page, BackWay way) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* keys = focus ? focus : QApplication::activeWindow();
    switch (way) {
    case BackWay::escape: QTest::keyClick(keys, Qt::Key_Escape); break;
    case BackWay::altLeft: QTest::keyClick(keys, Qt::Key_Left, Qt::AltModifier); break;
    case BackWay::mouseBack: {
        QWidget* under = page->childAt(page->rect().center());
        if (!under) under = page;
        QTest::mousePress(under, Qt::BackButton, {}, under->mapFrom(page, page->rect().center()));
        QTest::mouseRelease(under, Qt::BackButton, {}, under->mapFrom(page, page->rect().center()));
        break;
    }
    }
}

TEST_F(RootKeysTest, EveryReviewResultAndLibraryPageGoesBackByEscAltLeftAndTheMouse) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);
    // What the pages show: a practice set, a Daily Tessel, a UTME and a
    // school sitting, finished.
    std::optional<Sitting> practice = study->startPractice(study->subjects().first());
    ASSERT_TRUE(practice);
    const Sitting practised = study->finish(*practice);
    const std::optional<DailyPlan> plan = study->todaysDaily();
    ASSERT_TRUE(plan);
    const Sitting daily = study->finish(study->startDaily(*plan));
    JambExamScreen* room = openRoom(shell);
    ASSERT_TRUE(room);
    room->submit();
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<ExamResultPage*>(top()) != nullptr; }, 30000));
    const Sitting utme = qobject_cast<ExamResultPage*>(top())->sitting();
    app->pageStack()->popUntilFirst();
    settle();
    const QList<SchoolResult> schoolResults = study->school().results();
    ASSERT_FALSE(schoolResults.isEmpty());
    const QList<LessonInfo> lessons = study->lessons()->list();
    ASSERT_FALSE(lessons.isEmpty());
    std::optional<GuideTopic> topic;
    for (const GuideSubject& g : study->studyGuide().subjects)
        if (!topic && !g.nextTopics.isEmpty()) topic = g.nextTopics.first();
    ASSERT_TRUE(topic);
    const QList<SchoolMaterial> books = study->materials().all();

    const QList<std::pair<const char*, std::function<QWidget*()>>> pages = {
        {"Practice done", [&] { return new ResultPage(practised); }},
        {"Review: Daily Tessel", [&] { return new ReviewPage(daily, QStringLiteral("Review: Daily Tessel")); }},
        {"Daily Tessel done", [&] { return new DailyDonePage(daily); }},
        {"the exam result", [&] { return new ExamResultPage(utme); }},
        {"the UTME result", [&] { return new ExamResultScreen(utme); }},
        {"the school result", [&] { return new SchoolResultPage(schoolResults.first()); }},
        {"a school test handed in", [&] { return new SchoolHandedInPage(utme); }},
        {"a lesson", [&] { return new LessonPage(lessons.first()); }},
        {"a topic's lessons", [&] { return new TopicLessonsPage(*topic); }},
        {"Exam Mode", [&] { return new ExamModeScreen; }},
        {"the UTME set-up", [&] { return new UtmeSetupPage; }},
        {"a book", [&]() -> QWidget* { return books.isEmpty() ? nullptr : new MaterialReader(books.first().uuid); }},
    };
    PageStack* stack = app->pageStack();
    const int depth = stack->depth();
    for (const auto& [what, make] : pages) {
        for (const BackWay way : {BackWay::escape, BackWay::altLeft, BackWay::mouseBack}) {
            SCOPED_TRACE(std::string(what) + " by way " + std::to_string(int(way)));
            QWidget* page = make();
            if (!page) continue;
            (void)stack->push(page);
            settle();
            ASSERT_EQ(stack->top(), page);
            goBackBy(page, way);
            settle();
            EXPECT_EQ(stack->depth(), depth);
            stack->popUntilFirst();
            settle();
        }
    }
}

TEST_F(RootKeysTest, UpdatingThePastQuestionsKeepsTheShortcutsAndSaysItIsDone) {
    Shell* shell = signIn();
    ASSERT_TRUE(shell);
    shell->nav().go(Section::settings);
    settle();
    auto* update = shell->findChild<QPushButton*>(QStringLiteral("settingsDownloadPacks"));
    ASSERT_TRUE(update);
    ASSERT_EQ(update->text(), QStringLiteral("Update"));
    ASSERT_TRUE(tabTo(update));
    test::press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return study->packStatus() == PackStatus::done; }, 60000));
    settle();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && shell->isAncestorOf(focused)) << qPrintable(test::nameOf(focused));
    // The demo's packs came down at sign-in: nothing more to install.
    auto* said = shell->findChild<StyledLabel*>(QStringLiteral("settingsPackDone"));
    ASSERT_TRUE(said) << "Update says how it went";
    EXPECT_EQ(said->text(), QStringLiteral("Past questions are up to date."));
    EXPECT_EQ(QApplication::focusWidget(), shell->findChild<QPushButton*>(QStringLiteral("settingsDownloadPacks")))
        << "the focus is back on Update";

    test::press(Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(shell->searchView() && shell->searchView()->isVisible()) << "Ctrl+K opens the search";
}

} // namespace
} // namespace qb
