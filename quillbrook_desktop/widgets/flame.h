#pragma once

#include "quillbrook/ui/view.h"

#include <QColor>

class QVariantAnimation;

namespace qb {

// The streak flame: the local_fire_department icon swaying and swelling
// gently, forward and back every 1600 ms, while motion is on; standing still
// where it is otherwise. Needs a PrefsScope above it.
class Flame : public View {
    Q_OBJECT
public:
    Flame(double size, QColor color, QWidget* parent = nullptr);

    // The controller's value, 0..1.
    double t() const { return t_; }
    bool running() const;
    // The tilt (radians) and scale drawn at t.
    static double rotationAt(double t) { return (t - 0.5) * 0.1; }
    static double scaleAt(double t) { return 1 + 0.08 * t; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void rebuild() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    QColor color_;
    double t_ = 0;
    QVariantAnimation* controller_;
};

} // namespace qb
