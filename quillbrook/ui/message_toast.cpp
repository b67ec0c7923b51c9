#include "quillbrook/ui/message_toast.h"

#include "quillbrook/core/guard.h"

#include <QApplication>
#include <QColor>
#include <QDebug>
#include <QLabel>
#include <QTimer>

#include <algorithm>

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

void showToast(const QString& message, const QWidget* keepClear, int ms, bool error, bool replace) {
    QWidget* window = toastWindow(keepClear);
    qInfo().noquote() << "message:" << message;
    if (!window) return;
    if (replace) {
        const auto showing = window->findChildren<QLabel*>(QStringLiteral("qbMessageToast"), Qt::FindDirectChildrenOnly);
        for (QLabel* old : showing) {
            old->hide();
            old->deleteLater();
        }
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
    QRect place(QPoint((window->width() - toast->width()) / 2, window->height() - toast->height() - 32), toast->size());
    if (keepClear) {
        const QRect clear(keepClear->mapTo(window, QPoint(0, 0)), keepClear->size());
        if (place.intersects(clear)) {
            // Above the widget when there is room, else below it.
            const int above = clear.top() - 12 - place.height();
            place.moveTop(above >= 8 ? above : std::min(clear.bottom() + 13, window->height() - place.height() - 8));
        }
    }
    toast->move(place.topLeft());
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
