#include "host/window_channel.h"

#include "host/host_window.h"

namespace qb::host {

bool boolArgument(const QVariant& argument) {
    return argument.typeId() == QMetaType::Bool && argument.toBool();
}

MethodResult handleWindowCall(HostWindow* window, const MethodCall& call) {
    const QString& method = call.method;
    if (method == QLatin1String("setFullScreen")) {
        if (window) window->setFullScreen(boolArgument(call.arguments));
        return MethodResult::success();
    }
    if (method == QLatin1String("setExamLock")) {
        if (window) window->applyExamLock(boolArgument(call.arguments));
        return MethodResult::success();
    }
    if (method == QLatin1String("setProtected")) {
        if (window && !window->setProtected(boolArgument(call.arguments))) {
            return MethodResult::error(QStringLiteral("unsupported"),
                                       QStringLiteral("This computer cannot keep the window out of screen captures."));
        }
        return MethodResult::success();
    }
    if (method == QLatin1String("isForeground")) {
        return MethodResult::success(window ? window->isForeground() : false);
    }
    if (method == QLatin1String("captureScreen")) {
        const QByteArray jpeg = window ? window->captureScreenJpeg() : QByteArray();
        if (jpeg.isEmpty()) {
            return MethodResult::error(QStringLiteral("capture"), QStringLiteral("The screen could not be captured."));
        }
        return MethodResult::success(jpeg);
    }
    return MethodResult::notImplemented();
}

void installWindowChannel(ChannelRegistry& registry, HostWindow* window) {
    registry.setHandler(QString::fromLatin1(kWindowChannel),
                        [target = QPointer<HostWindow>(window)](const MethodCall& call) {
                            return handleWindowCall(target.data(), call);
                        });
}

} // namespace qb::host
