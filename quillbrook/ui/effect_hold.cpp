#include "quillbrook/ui/effect_hold.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace qb {

namespace {

// Lives as a child of the outer effect, so it ends with it.
class EffectHold : public QObject {
public:
    EffectHold(QWidget* widget, QGraphicsEffect* outer) : QObject(outer), widget_(widget) {
        holdBelow(widget);
        // Widgets shown under the faded one while it fades (a view that
        // fills itself in on the next turn) are held as they appear.
        qApp->installEventFilter(this);
    }

    ~EffectHold() override {
        for (const QPointer<QGraphicsEffect>& effect : held_)
            if (effect) effect->setEnabled(true);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !widget_) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != widget_ && widget_->isAncestorOf(w)) {
            hold(w);
            holdBelow(w);
        }
        return false;
    }

private:
    void hold(QWidget* w) {
        QGraphicsEffect* effect = w->graphicsEffect();
        if (!effect || !effect->isEnabled()) return;
        effect->setEnabled(false);
        held_.append(effect);
    }

    void holdBelow(QWidget* w) {
        for (QWidget* child : w->findChildren<QWidget*>()) hold(child);
    }

    QPointer<QWidget> widget_;
    QList<QPointer<QGraphicsEffect>> held_;
};

} // namespace

void holdInnerEffects(QWidget* widget, QGraphicsEffect* outer) {
    if (!widget || !outer) return;
    new EffectHold(widget, outer);
}

} // namespace qb
