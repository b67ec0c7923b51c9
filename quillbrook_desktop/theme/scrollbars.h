#pragma once

#include <QColor>

class QWidget;

namespace qb {

// How scrollbars look: an always-visible rounded thumb that widens while the
// pointer is over the bar or drags it ("active"), with a faint track shown
// only then. The light variant is drawn in ink, the on-dark one (the dark
// sidebars) in white.
struct ScrollbarTheme {
    bool onDark = false;
    QColor base;
    bool thumbAlwaysVisible = true;
    bool trackOnlyWhileActive = true;
    double idleThickness = 10;
    double activeThickness = 14;
    double radius = 8;
    QColor trackBorder = Qt::transparent;
    double crossAxisMargin = 2;
    double mainAxisMargin = 4;
    double minThumbLength = 56;
    bool interactive = true;  // draggable, the track clickable

    double thickness(bool active) const { return active ? activeThickness : idleThickness; }
    QColor thumbColor(bool active) const;
    QColor trackColor() const;
};

ScrollbarTheme deskScrollbars(bool onDark = false);

// Draws the scrollbars of `area` (a scroll area, or any widget whose
// scrollbars are below it) in the on-dark variant.
void useOnDarkScrollbars(QWidget* area, bool onDark = true);
// Whether w's scrollbars use the on-dark variant: the nearest widget from w
// up that says so.
bool usesOnDarkScrollbars(const QWidget* w);

} // namespace qb
