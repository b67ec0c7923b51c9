#include "quillbrook/ui/message_toast.h"

#include "quillbrook/core/guard.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <optional>

#include <algorithm>
#include <climits>

namespace qb {

namespace {
ToastLook& lookNow() {
    static ToastLook look;
    return look;
}
} // namespace

void setMessageToastLook(const ToastLook& look) { lookNow() = look; }
const ToastLook& messageToastLook() { return lookNow(); }

void showMessageToast(const QString& message) { showMessageToast(message, nullptr); }

void showMessageToast(const QString& message, const QWidget* keepClear) {
    showMessageToast(message, keepClear, kMessageToastMs);
}

namespace {

QWidget* toastWindow(const QWidget*& keepClear) {
    if (keepClear && !keepClear->isVisible()) keepClear = nullptr;
    QWidget* window = keepClear ? keepClear->window() : QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops) {
            if (w->isVisible()) {
                window = w;
                break;
            }
        }
    }
    return window;
}

// Where a toast of `size` goes in `window`: at the foot, in the middle,
// unless that covers the view the message is about or a button that stays
// put (a bar's actions); then above them, but never up over the bars at the
// top that hold the page's title. When no such place is free it goes below
// the view, or at the foot.
QRect toastPlace(QWidget* window, QSize size, const QWidget* keepClear) {
    const QRect start(QPoint((window->width() - size.width()) / 2, window->height() - size.height() - 32), size);
    const auto inWindow = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    const auto scrolled = [window](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
        return false;
    };
    // A scrolled button of a page that keeps clear counts where it shows:
    // inside every scroll area's viewport it sits in.
    const auto shownOfKept = [&](const QWidget* w) -> std::optional<QRect> {
        bool kept = false;
        for (const QWidget* p = w; p && p != window; p = p->parentWidget())
            if (p->property(kToastKeepsClear).toBool()) kept = true;
        if (!kept) return std::nullopt;
        QRect shown = inWindow(w);
        for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p))
                shown &= inWindow(area->viewport());
        return shown;
    };
    int highest = 8;
    QList<QRect> obstacles;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->objectName() == QLatin1String("qbMessageToast")) continue;
        const QString name = w->objectName();
        if (name.endsWith(QLatin1String("TopBar")) || name == QLatin1String("topBar") ||
            name == QLatin1String("titleBar"))
            highest = std::max(highest, inWindow(w).bottom() + 9);
        else if (qobject_cast<const QAbstractButton*>(w)) {
            if (!scrolled(w)) obstacles << inWindow(w);
            else if (const std::optional<QRect> shown = shownOfKept(w); shown && !shown->isEmpty())
                obstacles << *shown;
        }
    }
    // A view that fills most of the window cannot be kept clear of; its
    // fixed buttons are.
    const bool clearOfView = keepClear && keepClear->height() <= window->height() / 2;
    if (clearOfView) obstacles << inWindow(keepClear);
    QRect place = start;
    for (int tries = 0; tries < 16; ++tries) {
        int top = INT_MAX;
        for (const QRect& r : obstacles)
            if (r.intersects(place)) top = std::min(top, r.top());
        if (top == INT_MAX) return place;
        place.moveBottom(top - 13);
        if (place.top() < highest) break;
    }
    if (clearOfView) {
        const QRect view = inWindow(keepClear);
        QRect below = start;
        below.moveTop(view.bottom() + 13);
        if (below.bottom() <= window->height() - 8) return below;
    }
    return start;
}

// Keeps a toast in its place while it shows: the window may change size,
// and the view it keeps clear of may go (its page closed under the toast),
// leaving other buttons where the toast sits.
class ToastKeeper : public QObject {
public:
    ToastKeeper(QLabel* toast, QWidget* window, const QWidget* keepClear)
        : QObject(toast), toast_(toast), window_(window), keepClear_(keepClear) {
        window->installEventFilter(this);
        if (keepClear) {
            const_cast<QWidget*>(keepClear)->installEventFilter(this);
            connect(keepClear, &QObject::destroyed, this, [this] { placeSoon(); });
        }
        place();
    }
    ~ToastKeeper() override {
        if (window_) window_->removeEventFilter(this);
        if (keepClear_) const_cast<QWidget*>(keepClear_.data())->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Resize) placeSoon();
        else if (watched == keepClear_ && event->type() == QEvent::Hide) placeSoon();
        return false;
    }

private:
    void place() {
        if (!window_) return;
        const QWidget* clear = keepClear_ && keepClear_->isVisible() ? keepClear_.data() : nullptr;
        toast_->move(toastPlace(window_, toast_->size(), clear).topLeft());
    }
    // Once the page that comes in its stead is laid out.
    void placeSoon() {
        QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
    }

    QLabel* toast_;
    QPointer<QWidget> window_;
    QPointer<const QWidget> keepClear_;
};

void showToast(const QString& message, const QWidget* keepClear, int ms, bool error, bool replace) {
    QWidget* window = toastWindow(keepClear);
    qInfo().noquote() << "message:" << message;
    if (!window) return;
    // The same words again (a second save) show once, where the new one goes.
    const auto showing = window->findChildren<QLabel*>(QStringLiteral("qbMessageToast"), Qt::FindDirectChildrenOnly);
    for (QLabel* old : showing)
        if (replace || old->text() == message) {
            old->hide();
            old->deleteLater();
        }

    auto* toast = new QLabel(window);
    toast->setObjectName(QStringLiteral("qbMessageToast"));
    // Messages come from servers too: they show as the words they hold.
    toast->setTextFormat(Qt::PlainText);
    toast->setText(message);
    toast->setProperty("error", error);
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    const ToastLook& look = lookNow();
    toast->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; padding: 12px 18px; }")
                             .arg(QColor::fromRgba(error ? look.errorBackground : look.background).name(QColor::HexArgb))
                             .arg(look.radius));
    const int width = qMin(look.width, window->width() - 40);
    toast->setFixedWidth(qMax(200, width));
    toast->adjustSize();
    new ToastKeeper(toast, window, keepClear);
    toast->show();
    toast->raise();
    // The toast's own timer, so that it goes with the toast (and a test can
    // find it rather than wait out the seconds).
    auto* life = new QTimer(toast);
    life->setObjectName(QStringLiteral("qbMessageToastLife"));
    life->setSingleShot(true);
    QObject::connect(life, &QTimer::timeout, toast, &QObject::deleteLater);
    life->start(ms);
}

} // namespace

void showMessageToast(const QString& message, const QWidget* keepClear, int ms) {
    showToast(message, keepClear, ms, false, false);
}

void replaceMessageToast(const QString& message, const QWidget* keepClear, bool error) {
    showToast(message, keepClear, kMessageToastMs, error, true);
}

void installToastMessageSink() {
    setMessageSink([](const QString& message) { showMessageToast(message); });
}

} // namespace qb
