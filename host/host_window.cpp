#include "host/host_window.h"

#include "host/platform/window_platform.h"
#include "host/screen_picture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace qb::host {

namespace {

constexpr QSize kWanted(1280, 800);
constexpr QSize kMinimum(1000, 620);

} // namespace

HostWindow::HostWindow(WindowPlatform& platform, QWidget* parent) : QWidget(parent), platform_(platform) {
    setWindowTitle(QStringLiteral("Quillbrook"));
    setMinimumSize(kMinimum);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? initialPlacement(screen->availableGeometry()) : QRect(QPoint(10, 10), kWanted));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QRect HostWindow::initialPlacement(const QRect& available) {
    const QSize size = kWanted.boundedTo(available.size()).expandedTo(kMinimum);
    const auto fit = [](int wanted, int low, int high) { return std::max(low, std::min(wanted, high)); };
    const QPoint at(fit(available.left() + 10, available.left(), available.left() + available.width() - size.width()),
                    fit(available.top() + 10, available.top(), available.top() + available.height() - size.height()));
    return QRect(at, size);
}

HostWindow::~HostWindow() { releaseExamLock(); }

void HostWindow::setContent(QWidget* content) {
    if (content_) {
        layout()->removeWidget(content_);
        delete content_;
    }
    content_ = content;
    if (content) {
        layout()->addWidget(content);
        content->setFocus();
    }
}

void HostWindow::showWhenReady() {
    // The content was made in this turn of the event loop; its layouts and
    // polish run from posted events. Showing on the next turn puts a
    // finished first frame on screen.
    QTimer::singleShot(0, this, [this] { showMaximized(); });
}

void HostWindow::setFullScreen(bool on) {
    if (on == fullScreen_ || !windowHandle()) return;
    if (on) {
        savedState_ = windowState();
        savedGeometry_ = saveGeometry();
        // The window manager covers the whole monitor the window is on,
        // panels and taskbar included.
        showFullScreen();
    } else {
        setWindowState(savedState_ & ~Qt::WindowFullScreen);
        restoreGeometry(savedGeometry_);
        if (!isVisible()) show();
    }
    fullScreen_ = on;
}

void HostWindow::applyExamLock(bool on) {
    if (on == examLocked_) return;
    if (on) {
        keyboardHeld_ = platform_.lockKeyboard(*this);
        if (!keyboardHeld_) {
            // Windows has no such signal; here another program may hold a
            // grab. The switching keys that reach us are still swallowed.
            qWarning().noquote() << "exam lock: the keyboard could not be locked for the window";
        }
        QCoreApplication::instance()->installEventFilter(&keyFilter_);
    } else {
        platform_.unlockKeyboard(*this);
        keyboardHeld_ = false;
        QCoreApplication::instance()->removeEventFilter(&keyFilter_);
    }
    if (windowHandle()) platform_.setTopmost(*this, on);
    examLocked_ = on;
}

void HostWindow::releaseExamLock() {
    if (!examLocked_) return;
    platform_.unlockKeyboard(*this);
    keyboardHeld_ = false;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&keyFilter_);
    if (windowHandle()) platform_.setTopmost(*this, false);
    examLocked_ = false;
}

bool HostWindow::setProtected(bool on) {
    // Turning protection off is always in effect; turning it on only where
    // the platform can exclude windows from captures.
    if (on && !platform_.canProtectFromCapture()) return false;
    if (windowHandle() && platform_.canProtectFromCapture()) platform_.setCaptureProtected(*this, on);
    return true;
}

bool HostWindow::isForeground() const { return platform_.isForeground(); }

QByteArray HostWindow::captureScreenJpeg() { return encodeScreenJpeg(platform_.captureVirtualScreen()); }

void HostWindow::closeEvent(QCloseEvent* event) {
    // The caption's close button, the window manager's close and Alt+F4 all
    // arrive here.
    if (examLocked_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool HostWindow::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange || (event->type() == QEvent::Show && !platformToldCreated_)) {
        if (windowHandle()) {
            platformToldCreated_ = true;
            platform_.windowCreated(*this);
        }
    }
    return QWidget::event(event);
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (platform_.nativeEvent(*this, eventType, message, result)) return true;
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace qb::host
