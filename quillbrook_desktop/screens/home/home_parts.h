#pragma once

#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"

#include <QBoxLayout>
#include <QList>
#include <QMargins>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace qb {

// A label in a text style with an object name (tests and the screens tool
// find the texts by name).
inline QWidget* namedText(const QString& value, const TextStyle& style, const QString& name = {}, bool wrap = false) {
    QWidget* label = styledText(value, style, wrap);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

// A column of widgets `gap` apart inside `margins`; null entries are left out.
inline QWidget* columnOf(const QList<QWidget*>& children, int gap, QMargins margins = {}) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(margins);
    layout->setSpacing(gap);
    for (QWidget* child : children)
        if (child) layout->addWidget(child);
    return box;
}

// A row of widgets `gap` apart; a null entry is a stretch.
inline QWidget* rowOf(const QList<QWidget*>& children, int gap) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children) {
        if (child) layout->addWidget(child);
        else layout->addStretch(1);
    }
    return box;
}

// The order of mastery states in sorted lists: aced, nearly, not yet, then none.
inline int aceRank(const std::optional<AceState>& state) {
    if (!state) return 3;
    return *state == AceState::aced ? 0 : *state == AceState::nearly ? 1 : 2;
}

// A rectangle with its top corners rounded and its bottom ones square.
inline QPainterPath topRounded(const QRectF& rect, double radius) {
    QPainterPath rounded;
    rounded.addRoundedRect(rect.adjusted(0, 0, 0, radius), radius, radius);
    QPainterPath box;
    box.addRect(rect);
    return rounded.intersected(box);
}

// A thin rounded bar of a fraction (0..1) in a colour on the neutral track.
// With a width it keeps it; else it takes the width it is given.
class FractionBar : public QWidget {
public:
    FractionBar(double fraction, QColor color, int height, int width = 0)
        : fraction_(std::clamp(fraction, 0.0, 1.0)), color_(color) {
        setFixedHeight(height);
        if (width > 0) setFixedWidth(width);
        else setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double radius = height() / 2.0;
        p.setBrush(QColor::fromRgba(0xFFE3E7F7));
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        if (fraction_ > 0) {
            p.setBrush(color_);
            p.drawRoundedRect(QRectF(0, 0, width() * fraction_, height()), radius, radius);
        }
    }

private:
    double fraction_;
    QColor color_;
};

} // namespace qb
