#include "quillbrook_desktop/widgets/qbm_input.h"

#include "quillbrook/ui/dialog_frame.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

QToolButton* buttonWithText(QWidget* in, const QString& text) {
    for (auto* b : in->findChildren<QToolButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

QAction* menuAction(QbmInput& input, const QString& text) {
    for (QAction* a : input.toolsMenu()->actions()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

struct InputFixture : ::testing::Test {
    std::unique_ptr<QbmInput> make(QbmInput::Options o) {
        auto input = std::make_unique<QbmInput>(o);
        input->resize(600, input->sizeHint().height());
        input->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(input.get()));
        return input;
    }
};

TEST_F(InputFixture, FullFormHasTheBarAboveAMultiLineBox) {
    auto input = make({3, 8, "Type the question.", "Question", false});
    EXPECT_EQ(QbmInput::barSymbols(), QStringList({"²", "×", "÷", "±", "°", "→"}));
    ASSERT_NE(input->symbolBar(), nullptr);
    EXPECT_FALSE(input->isSingleLine());
    EXPECT_EQ(input->textEditor()->minLines(), 3);
    EXPECT_EQ(input->textEditor()->maxLines(), 8);
    EXPECT_EQ(input->textEditor()->placeholderText(), "Type the question.");
    ASSERT_NE(input->label(), nullptr);
    EXPECT_EQ(input->label()->text(), "Question");
    EXPECT_EQ(input->editor()->accessibleName(), "Question");
    EXPECT_EQ(input->toolsButton()->parentWidget(), input->symbolBar());
    EXPECT_NE(buttonWithText(input->symbolBar(), "Equation"), nullptr);
    EXPECT_NE(buttonWithText(input->symbolBar(), "Chemistry"), nullptr);
    for (const QString& s : QbmInput::barSymbols()) {
        QToolButton* key = buttonWithText(input->symbolBar(), s);
        ASSERT_NE(key, nullptr) << s.toStdString();
        EXPECT_EQ(key->toolTip(), "Type " + s);
    }
    // The bar sits above the box.
    EXPECT_LT(input->symbolBar()->geometry().bottom(), input->editor()->geometry().top());
}

TEST_F(InputFixture, CompactFormIsOneDenseLineWithTheToolsInside) {
    auto input = make({1, 1, "Option A", "", true});
    EXPECT_EQ(input->symbolBar(), nullptr);
    EXPECT_EQ(input->label(), nullptr);
    ASSERT_TRUE(input->isSingleLine());
    EXPECT_EQ(input->lineEditor()->placeholderText(), "Option A");
    EXPECT_EQ(input->toolsButton()->parentWidget(), input->lineEditor());
    EXPECT_TRUE(input->toolsButton()->isVisible());
    const QRect tools = input->toolsButton()->geometry();
    EXPECT_TRUE(input->lineEditor()->rect().contains(tools)) << tools.x() << "," << tools.width();
    EXPECT_GT(tools.left(), input->lineEditor()->width() / 2);
    // Typed text stops short of the button.
    EXPECT_GE(input->lineEditor()->textMargins().right(), tools.width());
}

TEST_F(InputFixture, LargestLineCountDecidesSingleOrMultiLine) {
    EXPECT_TRUE(make({1, 1, "", "", false})->isSingleLine());
    EXPECT_FALSE(make({2, 6, "", "", true})->isSingleLine());
}

TEST_F(InputFixture, ChemistryPutsTheCursorInsideCe) {
    for (int maxLines : {1, 4}) {
        auto input = make({1, maxLines, "", "", false});
        QSignalSpy changed(input.get(), &QbmInput::changed);
        QTest::mouseClick(buttonWithText(input->symbolBar(), "Chemistry"), Qt::LeftButton);
        EXPECT_EQ(input->text(), "\\ce{}");
        ASSERT_GE(changed.count(), 1);
        EXPECT_EQ(changed.last().at(0).toString(), "\\ce{}");
        QTest::keyClicks(input->editor(), "H2O");
        EXPECT_EQ(input->text(), "\\ce{H2O}") << maxLines;
    }
}

TEST_F(InputFixture, ChemistryWrapsTheSelection) {
    auto input = make({2, 4, "", "", false});
    input->setText("salt NaCl here");
    QTextCursor c = input->textEditor()->textCursor();
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    input->textEditor()->setTextCursor(c);
    QTest::mouseClick(buttonWithText(input->symbolBar(), "Chemistry"), Qt::LeftButton);
    EXPECT_EQ(input->text(), "salt \\ce{NaCl} here");
    EXPECT_EQ(input->textEditor()->textCursor().position(), 13);
}

TEST_F(InputFixture, SymbolKeysTypeAtTheCursorAndReportTheText) {
    auto input = make({1, 1, "", "", false});
    input->setText("x2");
    input->lineEditor()->setCursorPosition(1);
    QSignalSpy changed(input.get(), &QbmInput::changed);
    QTest::mouseClick(buttonWithText(input->symbolBar(), "²"), Qt::LeftButton);
    EXPECT_EQ(input->text(), "x²2");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "x²2");
}

TEST_F(InputFixture, SetTextReportsNoChange) {
    auto input = make({2, 4, "", "", false});
    QSignalSpy changed(input.get(), &QbmInput::changed);
    input->setText("given");
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClicks(input->editor(), "!");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(InputFixture, ToolsMenuHoldsTheSymbolsAndTheTools) {
    auto input = make({1, 1, "", "", true});
    QStringList texts;
    for (QAction* a : input->toolsMenu()->actions()) {
        if (!a->isSeparator()) texts << a->text();
    }
    EXPECT_EQ(texts,
              QStringList({"²", "³", "₂", "₃", "₄", "⁺", "⁻", "→", "⇌", "×", "÷", "±", "°", "π", "√", "≤", "≥",
                           "Δ", "θ", "Ω", "Fraction", "Power", "Square root", "Subscript", "Underline", "Blank"}));
}

TEST_F(InputFixture, ToolsWrapTheSelectionOrLeaveTheCursorWhereToType) {
    struct Case {
        const char* tool;
        const char* withSelection;  // "a" selected
        int cursorWithSelection;
        const char* empty;
        int cursorEmpty;
    };
    const Case cases[] = {
        {"Fraction", "$\\frac{a}{}$", 10, "$\\frac{}{}$", 7},
        {"Power", "$a^{}$", 4, "$^{}$", 1},
        {"Square root", "$\\sqrt{a}$", 8, "$\\sqrt{}$", 7},
        {"Subscript", "$a_{}$", 4, "$_{}$", 1},
        {"Underline", "++a++", 3, "++++", 2},
        {"Blank", "{{blank}}", 9, "{{blank}}", 9},
    };
    auto input = make({1, 1, "", "", true});
    for (const Case& c : cases) {
        input->setText("a");
        input->lineEditor()->selectAll();
        menuAction(*input, c.tool)->trigger();
        EXPECT_EQ(input->text(), QString::fromUtf8(c.withSelection)) << c.tool;
        EXPECT_EQ(input->lineEditor()->cursorPosition(), c.cursorWithSelection) << c.tool;
        input->setText("");
        menuAction(*input, c.tool)->trigger();
        EXPECT_EQ(input->text(), QString::fromUtf8(c.empty)) << c.tool;
        EXPECT_EQ(input->lineEditor()->cursorPosition(), c.cursorEmpty) << c.tool;
    }
}

TEST_F(InputFixture, EquationDialogPreviewsAndInsertsTheFormula) {
    auto input = make({2, 4, "", "", false});
    input->setText("Simplify ");
    input->textEditor()->moveCursor(QTextCursor::End);
    EquationDialog* dialog = input->openEquation();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Equation");
    EXPECT_EQ(dialog->preview()->heightForWidth(300), 0);
    QTest::keyClicks(dialog->texField(), "\\frac{1}{2}");
    EXPECT_EQ(dialog->preview()->markup(), "$$\\frac{1}{2}$$");
    EXPECT_GT(dialog->preview()->heightForWidth(300), 20);
    QSignalSpy changed(input.get(), &QbmInput::changed);
    dialog->accept();
    EXPECT_EQ(input->text(), "Simplify $\\frac{1}{2}$");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(InputFixture, TheEquationDialogOpensInsideTheWindowsDialogFrame) {
    QWidget window;
    window.resize(1000, 700);
    auto* column = new QVBoxLayout(&window);
    auto* input = new QbmInput({2, 4, "", "", false});
    column->addWidget(input);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EquationDialog* dialog = input->openEquation();
    ASSERT_TRUE(dialog->isVisible());
    // Not a window of its own: a card in the frame over this window.
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_EQ(dialog->window(), &window);
    DialogFrame* frame = DialogFrame::of(dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(window.rect().contains(frame->cardRect()));
    // The theme's buttons; Insert is the filled one.
    auto* insert = dialog->findChild<QPushButton*>("equationInsert");
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->property("qbButton").toString(), "filled");
    QTest::keyClicks(dialog->texField(), "x^2");
    insert->click();
    EXPECT_EQ(input->text(), "$x^2$");
}

TEST_F(InputFixture, CancelledEquationChangesNothing) {
    auto input = make({1, 1, "", "", false});
    input->setText("x");
    EquationDialog* dialog = input->openEquation();
    QTest::keyClicks(dialog->texField(), "y^2");
    dialog->reject();
    EXPECT_EQ(input->text(), "x");
}

}  // namespace
}  // namespace qb
