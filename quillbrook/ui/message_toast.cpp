#include "quillbrook/ui/message_toast.h"

#include "quillbrook/core/guard.h"

#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace qb {

void showMessageToast(const QString& message) {
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget* w : tops) {
            if (w->isVisible()) {
                window = w;
                break;
            }
        }
    }
    qInfo().noquote() << "message:" << message;
    if (!window) return;

    auto* toast = new QLabel(message, window);
    toast->setObjectName(QStringLiteral("qbMessageToast"));
    toast->setWordWrap(true);
    toast->setAlignment(Qt::AlignCenter);
    toast->setStyleSheet(QStringLiteral(
        "QLabel { background: #E6101828; color: white; border-radius: 10px; padding: 12px 18px; }"));
    const int width = qMin(520, window->width() - 40);
    toast->setFixedWidth(qMax(200, width));
    toast->adjustSize();
    toast->move((window->width() - toast->width()) / 2, window->height() - toast->height() - 32);
    toast->show();
    toast->raise();
    QPointer<QLabel> guardPtr(toast);
    QTimer::singleShot(4000, toast, [guardPtr] {
        if (guardPtr) guardPtr->deleteLater();
    });
}

void installToastMessageSink() { setMessageSink(&showMessageToast); }

} // namespace qb
