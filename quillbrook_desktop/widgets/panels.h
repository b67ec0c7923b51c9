#pragma once

#include "quillbrook_desktop/theme/palette.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qb {

// The white card: the child inside a box of the fill colour with a 1 px
// border and rounded corners. The child may be null (an empty card).
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* child, QMargins padding = QMargins(14, 14, 14, 14),
                   QColor fill = QColor::fromRgba(palette::white),
                   QColor border = QColor::fromRgba(palette::cardBorder), double radius = 20,
                   QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QMargins padding() const { return padding_; }
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }
    double radius() const { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    QMargins padding_;
    QColor fill_;
    QColor border_;
    double radius_;
};

// The frame of a page: its children in a vertically scrolling list, `gap`
// apart, spaced 32 left, 24 top, 32 right and 36 bottom from the edges.
class PageBody : public QScrollArea {
    Q_OBJECT
public:
    explicit PageBody(const QList<QWidget*>& children = {}, int gap = 18, QWidget* parent = nullptr);

    void addChild(QWidget* child);
    QVBoxLayout* list() const { return list_; }

private:
    QVBoxLayout* list_;
};

// The dark hero panel: night, radius 24, an optional glow circle past its
// top-right corner, and the child on top with white as its text colour.
class NightPanel : public QWidget {
    Q_OBJECT
public:
    explicit NightPanel(QWidget* child, QMargins padding, std::optional<QColor> glow = std::nullopt,
                        QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    std::optional<QColor> glow() const { return glow_; }
    // The glow circle for a panel of `size`, before clipping.
    static QRectF glowRect(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    std::optional<QColor> glow_;
};

// The empty state of a page whose feature comes later: a coloured icon tile
// beside the "Coming in the next update" chip, a title, a text and a list
// of points with check marks.
class ComingPanel : public QWidget {
    Q_OBJECT
public:
    ComingPanel(QString icon, QColor color, QString title, QString body, QStringList points = {},
                QWidget* parent = nullptr);

    const QStringList& points() const { return points_; }

private:
    QStringList points_;
};

} // namespace qb
