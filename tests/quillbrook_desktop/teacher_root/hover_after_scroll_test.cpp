// A card's hover look follows the pointer when the page scrolls under it:
// the card that moved away lets go of it, the one now under the pointer
// takes it, without the pointer moving.
#include "teacher_root.h"
#include "../wheel/wheel_turns.h"

#include "quillbrook_desktop/teacher/pages/bank/question_bank_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "testkit/teacher_records.h"

#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qb {
namespace {

using HoverAfterScrollTest = test::TeacherRootTest;

TEST_F(HoverAfterScrollTest, TheCardUnderThePointerIsTheHoveredOneAfterAWheelScroll) {
    open();
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 24; ++i) {
        TQuestion q = test::teacherQuestion(QStringLiteral("q-%1").arg(i, 2, 10, QLatin1Char('0')));
        q.stem = QStringLiteral("Question number %1 of the bank.").arg(i);
        teacher->saveQuestion(q);
    }
    shell->nav().go(TeacherSection::bank);
    settle();
    auto* page = shell->findChild<QuestionBankPage*>();
    ASSERT_NE(page, nullptr);
    QList<TeacherQuestionCard*> cards = page->findChildren<TeacherQuestionCard*>("questionCard");
    ASSERT_GE(cards.size(), 12);
    const auto under = [&](const QPoint& global) -> TeacherQuestionCard* {
        for (TeacherQuestionCard* c : cards)
            if (c->isVisible() && QRect(c->mapToGlobal(QPoint(0, 0)), c->size()).contains(global)) return c;
        return nullptr;
    };
    const auto hovered = [&] {
        QList<TeacherQuestionCard*> out;
        for (TeacherQuestionCard* c : cards)
            if (c->lift()->hovering()) out << c;
        return out;
    };

    // The pointer rests on a card in sight.
    TeacherQuestionCard* first = cards.first();
    const QPoint pointer = first->mapToGlobal(first->rect().center());
    QCursor::setPos(pointer);
    QTest::mouseMove(first, first->rect().center());
    settle();
    ASSERT_EQ(hovered(), QList<TeacherQuestionCard*>{first});

    // Wheel turns over it scroll the page: another card comes under the pointer.
    for (int notch = 0; notch < 3; ++notch) test::wheelOver(window, test::nextWheelStamp(), window->mapFromGlobal(pointer));
    settle();
    TeacherQuestionCard* now = under(pointer);
    QScrollArea* area = nullptr;
    for (QWidget* w = first->parentWidget(); w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
    ASSERT_NE(now, first) << "the page did not scroll " << (area ? area->verticalScrollBar()->value() : -1) << " of "
                          << (area ? area->verticalScrollBar()->maximum() : -1) << " cards " << cards.size();
    EXPECT_FALSE(first->lift()->hovering());
    if (now) EXPECT_EQ(hovered(), QList<TeacherQuestionCard*>{now});
}

} // namespace
} // namespace qb
