#include "quillbrook/ui/back_gestures.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qb {

namespace {

Qt::KeyboardModifiers pressedModifiers(const QKeyEvent& event) {
    return event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isPlainEscape(const QKeyEvent& event) {
    return event.key() == Qt::Key_Escape && pressedModifiers(event) == Qt::NoModifier;
}

} // namespace

bool leavePage(QWidget* inside) {
    PageStack* stack = inside ? PageStack::of(inside) : nullptr;
    if (!stack || stack->depth() < 2) return false;
    QWidget* top = stack->top();
    if (!top || (top != inside && !top->isAncestorOf(inside))) return false;
    stack->pop();
    return true;
}

bool isBackKey(const QKeyEvent& event, bool escape) {
    const Qt::KeyboardModifiers mods = pressedModifiers(event);
    if (event.key() == Qt::Key_Left && mods == Qt::AltModifier) return true;
    if (event.key() == Qt::Key_Back && mods == Qt::NoModifier) return true;
    return escape && isPlainEscape(event);
}

bool isEditableText(const QWidget* w) {
    if (!w) return false;
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w)) return !text->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (auto* box = qobject_cast<const QComboBox*>(w)) return box->isEditable();
    return false;
}

bool releaseTypedText(QWidget* within, QWidget* taker) {
    if (!within || !taker) return false;
    QWidget* focus = within->window()->focusWidget();
    if (!focus || !within->isAncestorOf(focus)) return false;
    // A spin box's or a list box's own line edit counts as its owner.
    QWidget* text = focus;
    for (QWidget* w = focus; w && w != within; w = w->parentWidget())
        if (isEditableText(w)) {
            text = w;
            break;
        }
    if (!isEditableText(text)) return false;
    text->clearFocus();
    taker->setFocus(Qt::OtherFocusReason);
    return true;
}

BackGestures::BackGestures(QWidget* page, std::function<void()> back)
    : QObject(page), page_(page), back_(std::move(back)) {
    page_->installEventFilter(this);
    if (page_->isVisible()) watchApp(true);
}

BackGestures::~BackGestures() { watchApp(false); }

void BackGestures::watchApp(bool on) {
    if (on == watching_ || !qApp) return;
    watching_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool BackGestures::onTop() const {
    PageStack* stack = PageStack::of(page_);
    if (!stack) return page_->isVisible();
    QWidget* top = stack->top();
    return top && (top == page_ || top->isAncestorOf(page_));
}

bool BackGestures::inPage(const QObject* watched) const {
    if (!watched || !watched->isWidgetType()) return false;
    auto* w = static_cast<const QWidget*>(watched);
    return w == page_ || page_->isAncestorOf(w);
}

bool BackGestures::goBack() {
    if (back_) {
        guarded(back_, "go back");
        return true;
    }
    return leavePage(page_);
}

bool BackGestures::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == page_ && (type == QEvent::Show || type == QEvent::Hide)) {
        watchApp(type == QEvent::Show);
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        // The press may land on any widget of the page, most of which would
        // swallow it.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::BackButton || !inPage(watched) || !onTop()) return false;
        return goBack();
    }
    if (type != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Nothing has the focus: the window itself gets the key.
    const bool atWindow = watched == page_->window() && page_->window()->focusWidget() == nullptr;
    if (isBackKey(*key, false)) {
        // From any control: a slider or a segmented control would take Left
        // whatever the modifiers.
        if ((!inPage(watched) && !atWindow) || !onTop() || !goBack()) return false;
        key->accept();
        return true;
    }
    // Esc once every control of the page passed it on, when it reaches the
    // page itself.
    if (!escape_ || !isPlainEscape(*key) || (watched != page_ && !atWindow) || !onTop()) return false;
    if (!releaseTypedText(page_, page_) && !goBack()) return false;
    key->accept();
    return true;
}

} // namespace qb
