#include "quillbrook_desktop/theme/scrollbars.h"

#include "quillbrook_desktop/theme/palette.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

namespace qb {

namespace {
constexpr const char* kOnDark = "qbScrollbarsOnDark";

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

ScrollbarTheme deskScrollbars(bool onDark) {
    ScrollbarTheme t;
    t.onDark = onDark;
    t.base = onDark ? QColor(Qt::white) : QColor::fromRgba(palette::ink);
    return t;
}

QColor ScrollbarTheme::thumbColor(bool active) const {
    if (active) return withAlpha(base, onDark ? 0.55 : 0.5);
    return withAlpha(base, onDark ? 0.32 : 0.28);
}

QColor ScrollbarTheme::trackColor() const { return withAlpha(base, onDark ? 0.08 : 0.06); }

void useOnDarkScrollbars(QWidget* area, bool onDark) {
    if (!area) return;
    area->setProperty(kOnDark, onDark);
    // Scrollbars already made repaint in their new colours.
    for (QScrollBar* bar : area->findChildren<QScrollBar*>()) bar->update();
}

bool usesOnDarkScrollbars(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kOnDark);
        if (v.isValid()) return v.toBool();
    }
    return false;
}

} // namespace qb
