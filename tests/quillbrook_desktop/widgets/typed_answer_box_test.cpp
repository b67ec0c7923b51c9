#include "quillbrook_desktop/widgets/typed_answer_box.h"

#include "quillbrook_desktop/widgets/bounded_text_edit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

QToolButton* keyFor(TypedAnswerBox& box, const QString& symbol) {
    for (auto* b : box.symbolPalette()->findChildren<QToolButton*>()) {
        if (b->text() == symbol) return b;
    }
    return nullptr;
}

struct Shown {
    explicit Shown(TypedAnswerBox& box) : box(box) {
        box.resize(500, box.sizeHint().height());
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    TypedAnswerBox& box;
};

TEST(TypedAnswerBox, GapAnswerIsATwoLineFieldThatSubmitsOnEnter) {
    TypedAnswerBox box(TypedAnswerBox::kindOf("gap"), 1, "");
    Shown shown(box);
    BoundedTextEdit* field = box.field();
    EXPECT_EQ(field->minLines(), 2);
    EXPECT_EQ(field->maxLines(), 2);
    EXPECT_EQ(field->maxLength(), 1000);
    EXPECT_EQ(field->placeholderText(), "Type your answer");
    EXPECT_EQ(box.marksLine(), nullptr);
    EXPECT_EQ(field->height(), field->heightForLines(2));

    QSignalSpy submitted(&box, &TypedAnswerBox::submitted);
    field->setFocus();
    QTest::keyClicks(field, "H2O");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
    EXPECT_EQ(box.text(), "H2O");  // Enter broke no line
}

TEST(TypedAnswerBox, GapAnswerHoldsAtMostAThousandCharacters) {
    TypedAnswerBox box(TypedAnswerBox::Kind::Gap, 1, QString(995, 'a'));
    QSignalSpy changed(&box, &TypedAnswerBox::changed);
    box.field()->moveCursor(QTextCursor::End);
    box.field()->insertAtCursor("bcdefghij");
    EXPECT_EQ(box.text(), QString(995, 'a') + "bcdef");
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toString(), box.text());
    // Characters, not code units: an emoji counts once.
    TypedAnswerBox emoji(TypedAnswerBox::Kind::Gap, 1, QString(998, 'a'));
    emoji.field()->moveCursor(QTextCursor::End);
    emoji.field()->insertAtCursor("😀😀😀");
    EXPECT_EQ(BoundedTextEdit::characterCount(emoji.text()), 1000);
    EXPECT_TRUE(emoji.text().endsWith("😀😀"));
}

TEST(TypedAnswerBox, TheoryAnswerGrowsFromSixteenToThirtyTwoLines) {
    TypedAnswerBox box(TypedAnswerBox::kindOf("theory"), 5, "");
    Shown shown(box);
    BoundedTextEdit* field = box.field();
    EXPECT_EQ(field->maxLength(), 40000);
    EXPECT_EQ(field->placeholderText(), "Write your answer");
    EXPECT_EQ(field->height(), field->heightForLines(16));
    field->setPlainText(QStringList(20, "line").join('\n'));
    EXPECT_EQ(field->height(), field->heightForLines(20));
    field->setPlainText(QStringList(50, "line").join('\n'));
    EXPECT_EQ(field->height(), field->heightForLines(32));

    // Enter is a new line here, not a submission.
    QSignalSpy submitted(&box, &TypedAnswerBox::submitted);
    field->setPlainText("a");
    field->moveCursor(QTextCursor::End);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 0);
    EXPECT_EQ(box.text(), "a\n");
}

TEST(TypedAnswerBox, TheoryAnswerShowsItsMarks) {
    TypedAnswerBox five(TypedAnswerBox::Kind::Theory, 5, "");
    ASSERT_NE(five.marksLine(), nullptr);
    EXPECT_EQ(five.marksLine()->text(), "5 marks. Your teacher marks this answer.");
    const std::pair<double, const char*> cases[] = {
        {1, "1 mark. Your teacher marks this answer."},
        {0, "0 marks. Your teacher marks this answer."},
        // A school's decimal marks show as they are, never rounded.
        {2.5, "2.5 marks. Your teacher marks this answer."},
        {0.5, "0.5 marks. Your teacher marks this answer."},
        {1.25, "1.25 marks. Your teacher marks this answer."},
    };
    for (const auto& [marks, text] : cases) {
        TypedAnswerBox box(TypedAnswerBox::Kind::Theory, marks, "");
        EXPECT_EQ(box.marksLine()->text(), text);
    }
}

TEST(TypedAnswerBox, StartsFromTheDraftWithoutReportingAChange) {
    TypedAnswerBox box(TypedAnswerBox::Kind::Gap, 1, "Paris");
    QSignalSpy changed(&box, &TypedAnswerBox::changed);
    EXPECT_EQ(box.text(), "Paris");
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
}

TEST(TypedAnswerBox, PaletteKeyInsertsAtTheCursorAndReportsTheWholeText) {
    TypedAnswerBox box(TypedAnswerBox::Kind::Gap, 1, "HO");
    Shown shown(box);
    const auto keys = box.symbolPalette()->findChildren<QToolButton*>();
    ASSERT_EQ(keys.size(), 20);
    QStringList shownSymbols;
    for (auto* k : keys) shownSymbols << k->text();
    EXPECT_EQ(shownSymbols, TypedAnswerBox::symbols());
    EXPECT_EQ(TypedAnswerBox::symbols().join(""), "²³₂₃₄⁺⁻→⇌×÷±°π√≤≥ΔθΩ");

    QTextCursor c = box.field()->textCursor();
    c.setPosition(1);
    box.field()->setTextCursor(c);
    QSignalSpy changed(&box, &TypedAnswerBox::changed);
    QTest::mouseClick(keyFor(box, "₂"), Qt::LeftButton);
    EXPECT_EQ(box.text(), "H₂O");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "H₂O");
    EXPECT_EQ(box.field()->textCursor().position(), 2);
    EXPECT_TRUE(box.field()->hasFocus());
}

TEST(TypedAnswerBox, DisabledShowsNoPalette) {
    TypedAnswerBox box(TypedAnswerBox::Kind::Theory, 2, "answer");
    Shown shown(box);
    EXPECT_TRUE(box.symbolPalette()->isVisible());
    box.setEnabled(false);
    EXPECT_FALSE(box.symbolPalette()->isVisible());
    EXPECT_FALSE(box.field()->isEnabled());
    box.setEnabled(true);
    EXPECT_TRUE(box.symbolPalette()->isVisible());

    TypedAnswerBox startsDisabled(TypedAnswerBox::Kind::Gap, 1, "");
    startsDisabled.setEnabled(false);
    startsDisabled.show();
    EXPECT_FALSE(startsDisabled.symbolPalette()->isVisible());
}

}  // namespace
}  // namespace qb
