#include "quillbrook/exam/calculator.h"
#include "quillbrook_desktop/screens/exam/calculator_panel.h"
#include "quillbrook_desktop/screens/exam/jb_skin.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(CalculatorPanel, StandsAtItsPlaceHeldInsideTheArea) {
    struct Row {
        const char* name;
        QSizeF area;
        std::optional<QPointF> position;
        QPointF expected;
    };
    const Row rows[] = {
        {"none: bottom right", {1000, 700}, std::nullopt, {1000 - 260 - 10, 700 - 430 - 10}},
        {"inside", {1000, 700}, QPointF(40, 50), {40, 50}},
        {"past the right and bottom", {1000, 700}, QPointF(990, 690), {740, 270}},
        {"past the left and top", {1000, 700}, QPointF(-30, -5), {0, 0}},
        {"narrower than the panel", {200, 300}, std::nullopt, {0, 0}},
    };
    for (const Row& row : rows) EXPECT_EQ(CalculatorPanel::place(row.area, row.position), row.expected) << row.name;
}

TEST(CalculatorPanel, KeysPressTheEngineAndDraggingStopsAtTheEdge) {
    QWidget area;
    area.resize(1000, 700);
    Calculator calc;
    std::optional<QPointF> kept;
    bool closed = false;
    CalculatorPanel::Fields fields{&calc, QSizeF(1000, 700), QPointF(100, 100), [&](QPointF p) { kept = p; },
                                   [&] { closed = true; }};
    auto* panel = new CalculatorPanel(std::move(fields), &area);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    for (const char* key : {"7", "×", "6", "="})
        QTest::mouseClick(panel->findChild<JbButton*>(QStringLiteral("key ") + QString::fromUtf8(key)), Qt::LeftButton);
    EXPECT_EQ(calc.display(), "42");
    EXPECT_EQ(panel->displayText(), "42");

    // Drag 2000 px right: held at the right edge; 100 px back moves at once.
    QWidget* title = panel->titleLine();
    const QPointF start = title->mapToGlobal(QPointF(20, 10));
    const auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, title->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(title, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(2000, 0), Qt::LeftButton);
    EXPECT_EQ(kept, QPointF(740, 100));
    EXPECT_EQ(panel->pos(), QPoint(740, 100));
    send(QEvent::MouseMove, start + QPointF(1900, 0), Qt::LeftButton);
    EXPECT_EQ(kept, QPointF(640, 100));
    send(QEvent::MouseButtonRelease, start + QPointF(1900, 0), Qt::NoButton);

    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("closeCalculator")), Qt::LeftButton);
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace qb
