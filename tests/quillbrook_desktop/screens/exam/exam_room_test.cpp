#include "exam_fixture.h"
#include "testkit/async.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook_desktop/screens/exam/calculator_panel.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/jb_skin.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::RoomFixture;
using test::ScreenHost;

QAbstractButton* button(QWidget* root, const QString& name) { return root->findChild<QAbstractButton*>(name); }

void click(QWidget* root, const QString& name) {
    QAbstractButton* b = button(root, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    ScreenHost::settle();
}

std::optional<QString> storedChoice(RoomFixture& f, int index) {
    const Sitting s = f.stored();
    const auto it = s.answers.find(s.questionIds[index]);
    return it == s.answers.end() ? std::nullopt : it->chosenLabel;
}

TEST(ExamRoom, EveryKeyRowAndEveryClickMovesChoosesAndSaves) {
    RoomFixture f;
    const Sitting sitting = f.fullMock();
    JambExamScreen* room = f.open(sitting);
    ASSERT_EQ(room->sections().size(), 4);
    ASSERT_EQ(room->index(), 0);

    struct Step {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        int index;        // where the room stands afterwards
        bool repeat = false;
    };
    const Step steps[] = {
        {"Right", Qt::Key_Right, {}, 1},
        {"Left", Qt::Key_Left, {}, 0},
        {"Left on the first", Qt::Key_Left, {}, 0},
        {"N", Qt::Key_N, {}, 1},
        {"a held N moves once", Qt::Key_N, {}, 1, true},
        {"P", Qt::Key_P, {}, 0},
        {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, 1},
        {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, 0},
        {"Alt+N", Qt::Key_N, Qt::AltModifier, 0},
        {"Alt+Right", Qt::Key_Right, Qt::AltModifier, 0},
        {"Ctrl+A chooses nothing", Qt::Key_A, Qt::ControlModifier, 0},
        {"Ctrl+S asks nothing", Qt::Key_S, Qt::ControlModifier, 0},
        {"Z is no key", Qt::Key_Z, {}, 0},
    };
    for (const Step& step : steps) {
        f.key(step.key, step.mods, step.repeat);
        EXPECT_EQ(room->index(), step.index) << step.name;
        EXPECT_EQ(f.stored().position, step.index) << step.name;
        EXPECT_EQ(f.host->dialog(), nullptr) << step.name;
    }
    EXPECT_FALSE(storedChoice(f, 0)) << "Ctrl+A chose";

    f.key(Qt::Key_C);
    EXPECT_EQ(storedChoice(f, 0), "C");
    f.key(Qt::Key_A, {}, true);
    EXPECT_EQ(storedChoice(f, 0), "C") << "a repeat chose";
    f.key(Qt::Key_A);
    EXPECT_EQ(storedChoice(f, 0), "A");

    // Clicks: an option row, a grid cell, Next and Previous.
    click(room, QStringLiteral("option B"));
    EXPECT_EQ(storedChoice(f, 0), "B");
    click(room, QStringLiteral("cell 5"));
    EXPECT_EQ(f.stored().position, 5);
    click(room, QStringLiteral("nextButton"));
    EXPECT_EQ(room->index(), 6);
    click(room, QStringLiteral("previousButton"));
    click(room, QStringLiteral("previousButton"));
    EXPECT_EQ(f.stored().position, 4);
    // The grid shows question 1 answered.
    auto* cell = button(room, QStringLiteral("cell 0"));
    EXPECT_EQ(cell->accessibleName(), "Question 1, answered");

    // Escape asks to leave; while asked the room's own keys do nothing.
    f.key(Qt::Key_Escape);
    ASSERT_NE(f.host->dialog(QStringLiteral("leaveDialog")), nullptr);
    QKeyEvent next(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(room, &next);
    EXPECT_EQ(room->index(), 4);
    click(f.host->dialog(QStringLiteral("leaveDialog")), QStringLiteral("noButton"));
    EXPECT_EQ(f.host->dialog(), nullptr);
    f.key(Qt::Key_N);
    EXPECT_EQ(room->index(), 5) << "the keys are back after Stay";

    // S asks to hand in.
    f.key(Qt::Key_S);
    EXPECT_NE(f.host->dialog(QStringLiteral("submitDialog")), nullptr);
}

TEST(ExamRoom, EveryKeyOfTheTableReachesTheRoomWhateverControlHasTheFocus) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    // Each kind of control the Tab key reaches; "" is the room itself.
    const QString controls[] = {QString(), QStringLiteral("cell 3"), QStringLiteral("tab 1"),
                                QStringLiteral("option B"), QStringLiteral("nextButton"),
                                QStringLiteral("submitButton"), QStringLiteral("key 7")};
    enum class Effect { next, previous, chooseA, leaveDialog, submitDialog };
    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
        Effect effect;
    };
    const Row rows[] = {
        {"Right", Qt::Key_Right, {}, Effect::next},        {"Left", Qt::Key_Left, {}, Effect::previous},
        {"Escape", Qt::Key_Escape, {}, Effect::leaveDialog}, {"N", Qt::Key_N, {}, Effect::next},
        {"P", Qt::Key_P, {}, Effect::previous},             {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, Effect::next},
        {"S", Qt::Key_S, {}, Effect::submitDialog},         {"A", Qt::Key_A, {}, Effect::chooseA},
    };
    for (const QString& control : controls) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " on " + (control.isEmpty() ? "the room" : control.toStdString()));
            room->show(5);
            ScreenHost::settle();
            room->choose(QStringLiteral("C"));
            // The calculator is open only for a key of its own: while it is
            // open Esc closes it and no letter is the room's.
            const bool onCalculator = control == QLatin1String("key 7");
            if (onCalculator && !room->calculatorPanel()) click(room, QStringLiteral("calculatorButton"));
            if (!onCalculator && room->calculatorPanel()) click(room->calculatorPanel(), QStringLiteral("closeCalculator"));
            ASSERT_EQ(room->calculatorPanel() != nullptr, onCalculator);
            QWidget* focus = control.isEmpty() ? room : room->findChild<QWidget*>(control);
            ASSERT_NE(focus, nullptr);
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(f.host->focusWidget(), focus);
            f.key(row.key, row.mods);
            const bool escape = row.key == Qt::Key_Escape;
            if (onCalculator && (escape || (row.key >= Qt::Key_A && row.key <= Qt::Key_Z))) {
                EXPECT_EQ(room->calculatorPanel() == nullptr, escape);
                EXPECT_EQ(f.host->dialog(), nullptr);
                EXPECT_EQ(room->index(), 5);
                EXPECT_EQ(storedChoice(f, 5), "C");
                continue;
            }
            switch (row.effect) {
            case Effect::next: EXPECT_EQ(room->index(), 6); break;
            case Effect::previous: EXPECT_EQ(room->index(), 4); break;
            case Effect::chooseA:
                EXPECT_EQ(room->index(), 5);
                EXPECT_EQ(storedChoice(f, 5), "A");
                break;
            case Effect::leaveDialog:
            case Effect::submitDialog: {
                QDialog* dialog = f.host->dialog(row.effect == Effect::leaveDialog ? QStringLiteral("leaveDialog")
                                                                                   : QStringLiteral("submitDialog"));
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(room->index(), 5);
                click(dialog, QStringLiteral("noButton"));
                EXPECT_EQ(f.host->dialog(), nullptr);
                break;
            }
            }
            if (row.effect != Effect::chooseA) EXPECT_EQ(storedChoice(f, 5), "C");
        }
    }

    // Tab still moves the focus, and no question.
    room->show(5);
    ScreenHost::settle();
    QWidget* cell = room->findChild<QWidget*>(QStringLiteral("cell 3"));
    cell->setFocus(Qt::TabFocusReason);
    f.key(Qt::Key_Tab);
    EXPECT_NE(f.host->focusWidget(), cell);
    EXPECT_EQ(room->index(), 5);
}

TEST(ExamRoom, TheLastQuestionGoesNowhereAndSavesNothing) {
    RoomFixture f;
    Sitting sitting = f.fullMock();
    sitting.position = int(sitting.questionIds.size()) - 1;
    f.app->saveExam(sitting);
    JambExamScreen* room = f.open(sitting);
    ASSERT_EQ(room->index(), 179);
    // Mark the stored copy: any save by the room would overwrite it.
    Sitting marked = f.stored();
    marked.position = 3;
    f.app->saveExam(marked);
    f.key(Qt::Key_N);
    f.key(Qt::Key_Right);
    EXPECT_EQ(room->index(), 179);
    EXPECT_EQ(f.stored().position, 3);
    EXPECT_FALSE(button(room, QStringLiteral("nextButton"))->isEnabled());
}

TEST(ExamRoom, AReopenedRoomResumesAndItsTabsLeadToEachSectionsFirstQuestion) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    const ExamSection second = room->sections()[1];
    room->show(second.from + 7);
    ScreenHost::settle();
    click(room, QStringLiteral("tab 0"));
    EXPECT_EQ(room->index(), 0);
    click(room, QStringLiteral("tab 1"));
    EXPECT_EQ(room->index(), second.from + 7) << "a tab returns to the last question shown there";
    f.key(Qt::Key_C);

    // Leave, then open the sitting again.
    f.key(Qt::Key_Escape);
    click(f.host->dialog(QStringLiteral("leaveDialog")), QStringLiteral("yesButton"));
    EXPECT_EQ(f.host->top(), f.host->first());
    EXPECT_FALSE(f.app->examOnScreen());
    room = f.open(f.stored());
    EXPECT_EQ(room->index(), second.from + 7);
    EXPECT_EQ(storedChoice(f, second.from + 7), "C");
    click(room, QStringLiteral("tab 0"));
    EXPECT_EQ(room->index(), 0);
    click(room, QStringLiteral("tab 1"));
    EXPECT_EQ(room->index(), second.from) << "after reopening, a tab starts at its section's first question";
}

TEST(ExamRoom, OptionEIsChosenByClickOnlyAndAMissingQuestionShowsItsNotice) {
    RoomFixture f;
    const SubjectInfo physics = test::StudySession::subject(*f.app, 3);
    Sitting paper = f.app->startPaperExam(physics, test::paperOf(*f.app, 3, 31));
    ASSERT_EQ(paper.skin, "jamb");
    ASSERT_EQ(paper.questionIds.first(), 3101);
    paper.questionIds.append(999999); // no pack holds it
    ExamSection whole = ExamSection::listFrom(paper.criteria["sections"]).first();
    whole.count = int(paper.questionIds.size());
    paper.criteria["sections"] = ExamSection::listToJson({whole});
    f.app->saveExam(paper);
    JambExamScreen* room = f.open(paper);

    f.key(Qt::Key_E);
    EXPECT_FALSE(storedChoice(f, 0));
    click(room, QStringLiteral("option E"));
    EXPECT_EQ(storedChoice(f, 0), "E");

    room->show(3);
    ScreenHost::settle();
    EXPECT_NE(room->findChild<QWidget*>(QStringLiteral("missingNotice")), nullptr);
    EXPECT_EQ(room->findChild<QWidget*>(QStringLiteral("option A")), nullptr);
    f.key(Qt::Key_A);
    EXPECT_FALSE(storedChoice(f, 3));
}

// ---- The clock -----------------------------------------------------------------------

TEST(ExamRoom, TheTimerRedrawsOncePerSecond) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    TimerBox* timer = room->timerBox();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->text(), "02:00:00");
    const int before = timer->redraws();
    f.tick(10);
    EXPECT_EQ(timer->redraws() - before, 5) << "ten half-second ticks are five whole seconds";
    EXPECT_EQ(timer->text(), "01:59:55");
}

TEST(ExamRoom, ASittingReopenedPastItsDeadlineGivesWayToTheResult) {
    RoomFixture f;
    const Sitting sitting = f.fullMock();
    f.session.clock.advance(3 * 3600 * 1000);
    f.open(sitting);
    // The room's own default result page: the UTME result screen.
    EXPECT_NE(qobject_cast<ExamResultScreen*>(f.host->top()), nullptr);
    EXPECT_FALSE(f.app->examOnScreen());
}

TEST(ExamRoom, TimeUpWithTheSubmitDialogOpenHandsInOnce) {
    RoomFixture f;
    const Sitting sitting = f.fullMock();
    int submits = 0;
    JambExamScreen::resultScreen() = [&](const Sitting& s) -> QWidget* {
        ++submits;
        return new ExamResultPage(s);
    };
    JambExamScreen* room = f.open(sitting);
    f.key(Qt::Key_S);
    ASSERT_NE(f.host->dialog(QStringLiteral("submitDialog")), nullptr);
    f.session.clock.advance(2 * 3600 * 1000);
    QPointer<JambExamScreen> alive(room);
    f.tickers.fire(JambExamScreen::kTickMs);
    f.tickers.fire(JambExamScreen::kTickMs);
    ScreenHost::settle();
    EXPECT_EQ(f.host->dialog(), nullptr);
    EXPECT_EQ(submits, 1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(f.app->recentExams().size(), 1);
    EXPECT_TRUE(f.app->recentExams().first().timeUp);
    JambExamScreen::resultScreen() = [](const Sitting& s) -> QWidget* { return new ExamResultPage(s); };
}

TEST(ExamRoom, TheSubmitDialogAnswersToItsKeys) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    f.key(Qt::Key_B);
    f.key(Qt::Key_S);
    QDialog* dialog = f.host->dialog(QStringLiteral("submitDialog"));
    ASSERT_NE(dialog, nullptr);
    const auto* sentence = dialog->findChild<QLabel*>(QStringLiteral("submitSentence"));
    EXPECT_EQ(sentence->text(), "179 unanswered. You cannot change your answers after submitting.");
    EXPECT_EQ(dialog->findChildren<QLabel*>(QStringLiteral("sectionCount")).first()->text(), "1 of 60 answered");

    for (int cancel : {Qt::Key_N, Qt::Key_Escape}) {
        f.key(cancel);
        EXPECT_EQ(f.host->dialog(), nullptr);
        f.key(Qt::Key_N);
        EXPECT_EQ(room->index(), 1) << "the room's keys work at once";
        f.key(Qt::Key_P);
        f.key(Qt::Key_S);
    }
    f.key(Qt::Key_Y);
    ASSERT_NE(qobject_cast<ExamResultPage*>(f.host->top()), nullptr);
    EXPECT_FALSE(f.app->recentExams().first().timeUp);
}

// ---- Layout ----------------------------------------------------------------------------

TEST(ExamRoom, TheSidePanelMovesUnderTheQuestionBelow860Pixels) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    const auto sideInColumn = [&] {
        QWidget* side = room->findChild<QWidget*>(QStringLiteral("sidePanel"));
        auto* column = room->findChild<QScrollArea*>(QStringLiteral("questionColumn"));
        return side && column->isAncestorOf(side);
    };
    for (const auto& [width, wide] : {std::pair{859, false}, std::pair{860, true}}) {
        f.host->resize(width, 800);
        ScreenHost::settle();
        ASSERT_EQ(room->body()->width(), width);
        EXPECT_EQ(room->wide(), wide) << width;
        EXPECT_EQ(sideInColumn(), !wide) << width;
        if (wide) EXPECT_EQ(room->findChild<QScrollArea*>(QStringLiteral("sideColumn"))->width(), 300);
    }
}

TEST(ExamRoom, TheTimeTurnsRedUnderFiveMinutes) {
    RoomFixture f;
    const Sitting sitting = f.fullMock();
    f.session.clock.advance((2 * 3600 - 300) * 1000 + 500);
    JambExamScreen* room = f.open(sitting);
    EXPECT_EQ(room->timerBox()->text(), "00:04:59");
    EXPECT_TRUE(room->timerBox()->urgent());
    EXPECT_FALSE(TimerBox::urgent(std::chrono::minutes(5)));
}

TEST(ExamRoom, ALaterSectionIsNumberedFromOne) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    const ExamSection chemistry = room->sections()[3];
    room->show(chemistry.from + 39);
    ScreenHost::settle();
    QStringList numbers;
    for (int i = chemistry.from; i < chemistry.from + 40; ++i)
        numbers << button(room, QStringLiteral("cell %1").arg(i))->text();
    EXPECT_EQ(numbers.first(), "1");
    EXPECT_EQ(numbers.last(), "40");
    EXPECT_EQ(room->findChild<QLabel*>(QStringLiteral("questionLine"))->text(), "Chemistry — Question 40 of 40");
}

TEST(ExamRoom, APassageOfBlanksShowsNoBoxAndNoTitle) {
    RoomFixture f;
    Sitting sitting = f.fullMock();
    // Put the two passage questions first.
    sitting.questionIds.swapItemsAt(0, sitting.questionIds.indexOf(1001));
    sitting.questionIds.swapItemsAt(1, sitting.questionIds.indexOf(1002));
    f.app->saveExam(sitting);
    JambExamScreen* room = f.open(sitting);
    const auto passageBoxes = [&] {
        int boxes = 0;
        for (QScrollArea* area : room->findChildren<QScrollArea*>())
            if (area->objectName().startsWith(QStringLiteral("passageBox"))) ++boxes;
        return boxes;
    };
    EXPECT_EQ(passageBoxes(), 1);
    EXPECT_NE(room->findChild<QWidget*>(QStringLiteral("passageTitle")), nullptr);
    EXPECT_NE(room->findChild<QWidget*>(QStringLiteral("instruction")), nullptr);
    room->show(1);
    ScreenHost::settle();
    EXPECT_EQ(passageBoxes(), 0);
    EXPECT_EQ(room->findChild<QWidget*>(QStringLiteral("passageTitle")), nullptr);
    EXPECT_EQ(room->findChild<QWidget*>(QStringLiteral("instruction")), nullptr);
}

TEST(ExamRoom, TheCalculatorKeepsItsEngineAndPlaceAcrossClosing) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    click(room, QStringLiteral("calculatorButton"));
    ASSERT_NE(room->calculatorPanel(), nullptr);
    EXPECT_EQ(room->calculatorPanel()->pos(),
              CalculatorPanel::place(QSizeF(room->body()->size()), std::nullopt).toPoint());
    click(room->calculatorPanel(), QStringLiteral("key 9"));
    click(room, QStringLiteral("calculatorButton"));
    EXPECT_EQ(room->calculatorPanel(), nullptr);
    click(room, QStringLiteral("calculatorButton"));
    EXPECT_EQ(room->calculatorPanel()->displayText(), "9");
    click(room->calculatorPanel(), QStringLiteral("closeCalculator"));
    EXPECT_FALSE(room->calculatorOpen());
}

TEST(ExamRoom, TheOpenCalculatorTakesTheKeyboardAndEscClosesIt) {
    RoomFixture f;
    JambExamScreen* room = f.open(f.fullMock());
    click(room, QStringLiteral("calculatorButton"));
    ASSERT_NE(room->calculatorPanel(), nullptr);
    const auto type = [](int key, const QString& text) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = QApplication::activeWindow();
        ASSERT_TRUE(target);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        ScreenHost::settle();
    };
    // 12 × 3 = 36, a typo taken back with Backspace; "." and "/" too.
    type(Qt::Key_1, QStringLiteral("1"));
    type(Qt::Key_2, QStringLiteral("2"));
    type(Qt::Key_7, QStringLiteral("7"));
    type(Qt::Key_Backspace, {});
    type(Qt::Key_Asterisk, QStringLiteral("*"));
    type(Qt::Key_3, QStringLiteral("3"));
    type(Qt::Key_Return, {});
    EXPECT_EQ(room->calculatorPanel()->displayText(), "36");
    type(Qt::Key_Slash, QStringLiteral("/"));
    type(Qt::Key_8, QStringLiteral("8"));
    type(Qt::Key_Equal, QStringLiteral("="));
    EXPECT_EQ(room->calculatorPanel()->displayText(), "4.5");
    type(Qt::Key_Delete, {});
    EXPECT_EQ(room->calculatorPanel()->displayText(), "0");
    // "c" is the calculator's Clear; no letter chooses or moves meanwhile.
    type(Qt::Key_9, QStringLiteral("9"));
    type(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(room->calculatorPanel()->displayText(), "0");
    EXPECT_FALSE(storedChoice(f, 0)) << "c chose C";
    f.key(Qt::Key_N);
    EXPECT_EQ(room->index(), 0);
    // Esc closes the calculator, not the exam; the letters are the room's
    // again at once, and the next Esc asks to leave.
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(room->calculatorOpen());
    f.key(Qt::Key_N);
    EXPECT_EQ(room->index(), 1);
    EXPECT_EQ(room->calculatorPanel(), nullptr);
    EXPECT_EQ(f.host->dialog(), nullptr);
    type(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(room->index(), 1);
    f.key(Qt::Key_Escape);
    EXPECT_NE(f.host->dialog(QStringLiteral("leaveDialog")), nullptr);
}

} // namespace
} // namespace qb
