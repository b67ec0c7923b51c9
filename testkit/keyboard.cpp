#include "testkit/keyboard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace qb::test {

namespace {

void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

QImage pictureOf(QWidget* widget) { return widget->grab().toImage(); }

} // namespace

void press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void typeText(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    settle();
}

QList<QWidget*> tabWalk(int limit, QStringList* noFocusShown) {
    QList<QWidget*> visited;
    QWidget* start = QApplication::focusWidget();
    if (!start) return visited;
    // There and back, so the focus is shown as after any key press.
    press(Qt::Key_Tab);
    press(Qt::Key_Backtab);
    if (QApplication::focusWidget() != start) return visited;
    visited << start;
    for (int i = 0; i < limit; ++i) {
        QWidget* here = QApplication::focusWidget();
        const QImage focused = pictureOf(here);
        press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        if (noFocusShown && here != next && pictureOf(here) == focused) *noFocusShown << nameOf(here);
        if (!next || next == start) break;
        visited << next;
    }
    return visited;
}

QList<QWidget*> visualOrder(QList<QWidget*> widgets) {
    const auto middle = [](const QWidget* w) {
        return w->mapTo(w->window(), QPoint(w->width() / 2, w->height() / 2));
    };
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](const QWidget* a, const QWidget* b) { return middle(a).y() < middle(b).y(); });
    // Within a row, left to right.
    qsizetype rowStart = 0;
    for (qsizetype i = 1; i <= widgets.size(); ++i) {
        if (i < widgets.size() && middle(widgets[i]).y() - middle(widgets[i - 1]).y() < 8) continue;
        std::stable_sort(widgets.begin() + rowStart, widgets.begin() + i,
                         [&](const QWidget* a, const QWidget* b) { return middle(a).x() < middle(b).x(); });
        rowStart = i;
    }
    return widgets;
}

QString nameOf(const QWidget* widget) {
    if (!widget) return QStringLiteral("(none)");
    if (!widget->objectName().isEmpty()) return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) name += u' ' + button->text();
    return name;
}

QStringList namesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* w : widgets) names << nameOf(w);
    return names;
}

} // namespace qb::test
