#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/theme/box_shadow.h"

#include <QString>

#include <functional>

class QVariantAnimation;

namespace qb {

class LiftEffect;

// The shadow under a card lifted by `progress` (0 at rest to 1): night at
// 0.12, 10 down, blur 24, grown in with the lift. Painted cards that stand
// for lifted ones use it too.
BoxShadow hoverLiftShadow(double progress);

// Wraps a card so that, when it has a tap action, it rises a little with a
// soft shadow while the pointer is over it, and a tap anywhere on it runs
// the action. The rise animates (160 ms, ease-out) only while motion is on.
// Without a tap action it never lifts and keeps the cursor of what lies
// below. The card rests `lift` pixels below the view's top, the room it
// rises into; its shadow shows as far as the parent widget leaves room.
// Needs a PrefsScope above it.
class HoverLift : public View {
    Q_OBJECT
public:
    explicit HoverLift(QWidget* child, std::function<void()> onTap = {}, double lift = 3, double radius = 20,
                       const QString& tooltip = {}, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool hovering() const { return hovering_; }
    // Hovered and tappable.
    bool lifted() const { return hovering_ && bool(onTap_); }
    // 0 at rest, 1 fully lifted; between while animating.
    double liftProgress() const;
    double lift() const { return lift_; }

protected:
    void rebuild() override;
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setHovering(bool hovering);

    QWidget* child_;
    std::function<void()> onTap_;
    double lift_;
    bool hovering_ = false;
    bool pressed_ = false;
    bool motion_ = false;
    LiftEffect* effect_;
    QVariantAnimation* animation_;
};

} // namespace qb
