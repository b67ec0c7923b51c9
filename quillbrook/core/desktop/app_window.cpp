#include "quillbrook/core/desktop/app_window.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/method_channel.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

namespace qb {

void BoolNotifier::setValue(bool value) {
    if (value == value_) return;
    value_ = value;
    notifyListeners();
}

namespace {

int g_protectCount = 0;

const MethodChannel& channel() {
    static const MethodChannel c(QString::fromLatin1(AppWindow::kChannelName));
    return c;
}

// Calls a method; the two tolerated failures (no handler, an error reply)
// give none. Anything else propagates.
std::optional<QVariant> callTolerated(const char* method, const QVariant& argument = {}) {
    try {
        return channel().invokeMethod(QString::fromLatin1(method), argument);
    } catch (const MissingPluginException&) {
    } catch (const PlatformException&) {
    }
    return std::nullopt;
}

// Runs fn on a later turn of the event loop, after every earlier one. A
// failure that is not tolerated goes to the application's error reporting.
template <class F>
void later(F fn, const char* where) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        guarded(std::move(fn), where);
        return;
    }
    QMetaObject::invokeMethod(app, [fn = std::move(fn), where]() mutable { guarded(std::move(fn), where); },
                              Qt::QueuedConnection);
}

} // namespace

void AppWindow::protect(bool on) {
    const bool wasOn = g_protectCount > 0;
    if (on) {
        ++g_protectCount;
    } else if (g_protectCount > 0) {
        --g_protectCount;
    }
    const bool nowOn = g_protectCount > 0;
    if (nowOn == wasOn) return;
    later(
        [nowOn] {
            const bool answered = callTolerated("setProtected", nowOn).has_value();
            isProtected().setValue(nowOn && answered);
        },
        "AppWindow::protect");
}

void AppWindow::exam(bool on) {
    later(
        [on] {
            isFullScreen().setValue(on);
            isExamMode().setValue(on);
            if (on) {
                callTolerated("setFullScreen", true);
                isExamLocked().setValue(callTolerated("setExamLock", true).has_value());
            } else {
                callTolerated("setExamLock", false);
                isExamLocked().setValue(false);
                callTolerated("setFullScreen", false);
            }
        },
        "AppWindow::exam");
}

QCoro::Task<void> AppWindow::videoFullScreen(bool on) {
    isFullScreen().setValue(on);
    callTolerated("setFullScreen", on);
    co_return;
}

QCoro::Task<std::optional<QByteArray>> AppWindow::captureScreen() {
    const std::optional<QVariant> reply = callTolerated("captureScreen");
    if (!reply || reply->typeId() != QMetaType::QByteArray) co_return std::nullopt;
    co_return reply->toByteArray();
}

QCoro::Task<bool> AppWindow::isForeground() {
    const std::optional<QVariant> reply = callTolerated("isForeground");
    if (!reply || reply->typeId() != QMetaType::Bool) co_return true;
    co_return reply->toBool();
}

BoolNotifier& AppWindow::isFullScreen() {
    static BoolNotifier flag;
    return flag;
}

BoolNotifier& AppWindow::isProtected() {
    static BoolNotifier flag;
    return flag;
}

BoolNotifier& AppWindow::isExamLocked() {
    static BoolNotifier flag;
    return flag;
}

BoolNotifier& AppWindow::isExamMode() {
    static BoolNotifier flag;
    return flag;
}

int AppWindow::protectCount() { return g_protectCount; }

} // namespace qb
