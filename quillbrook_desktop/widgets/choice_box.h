#pragma once

#include "quillbrook_desktop/lab/lab_labelled.h"

#include <QAbstractButton>
#include <QColor>
#include <QMargins>
#include <QPointF>

#include <functional>

class QVariantAnimation;

namespace qb {

// A tappable box with a child at its left: blue-edged when selected, a pale
// fill otherwise. Colour changes animate over 200 ms; a tap ripples within
// the rounded shape and runs the tap action. Space and Enter tap it too.
// The lab player finds a choice through it by the text of its label child.
class ChoiceBox : public QAbstractButton, public LabLabelled {
    Q_OBJECT
public:
    ChoiceBox(bool selected, std::function<void()> onTap, QWidget* child,
              QMargins padding = QMargins(14, 10, 14, 10), int minHeight = 42, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    QWidget* child() const { return child_; }

    // The colours of a state, and those shown now (mid-animation they lie
    // between).
    static QColor fillFor(bool selected);
    static QColor borderFor(bool selected);
    QColor fill() const { return fill_; }
    QColor border() const { return border_; }

    static constexpr double kRadius = 13;
    static constexpr double kBorder = 2;

    // A choice's label: the plain text of its child when that is a QLabel;
    // other children offer nothing.
    unsigned labKinds() const override;
    QString labLabel() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ripple(const QPointF& from);

    bool selected_;
    std::function<void()> onTap_;
    QWidget* child_;
    int minHeight_;
    QColor fill_;
    QColor border_;
    QVariantAnimation* colors_ = nullptr;
    QVariantAnimation* ripple_ = nullptr;
    QPointF rippleFrom_;
};

} // namespace qb
