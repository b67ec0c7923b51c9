#include "quillbrook/core/method_channel.h"

namespace qb {

namespace {
ChannelRegistry* g_current = nullptr;
}

MethodResult MethodResult::error(QString code, QString message, QVariant details) {
    MethodResult r(Kind::Error, std::move(details));
    r.errorCode_ = std::move(code);
    r.errorMessage_ = std::move(message);
    return r;
}

PlatformException::PlatformException(QString code, QString message, QVariant details)
    : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)) {}

void ChannelRegistry::setHandler(const QString& channel, MethodHandler handler) {
    if (handler) {
        handlers_.insert(channel, std::move(handler));
    } else {
        handlers_.remove(channel);
    }
}

void ChannelRegistry::removeHandler(const QString& channel) { handlers_.remove(channel); }

MethodResult ChannelRegistry::send(const QString& channel, const MethodCall& call) const {
    const auto it = handlers_.constFind(channel);
    if (it == handlers_.constEnd()) return MethodResult::notImplemented();
    try {
        return (*it)(call);
    } catch (const std::exception& e) {
        return MethodResult::error(QStringLiteral("exception"), QString::fromUtf8(e.what()));
    } catch (...) {
        return MethodResult::error(QStringLiteral("exception"), QStringLiteral("unknown error"));
    }
}

ChannelRegistry* ChannelRegistry::current() { return g_current; }
void ChannelRegistry::setCurrent(ChannelRegistry* registry) { g_current = registry; }

QVariant MethodChannel::invokeMethod(const QString& method, const QVariant& arguments) const {
    ChannelRegistry* registry = registry_ ? registry_ : ChannelRegistry::current();
    if (!registry || !registry->hasHandler(name_)) {
        throw MissingPluginException(QStringLiteral("No handler for method %1 on channel %2").arg(method, name_));
    }
    const MethodResult result = registry->send(name_, MethodCall{method, arguments});
    switch (result.kind()) {
    case MethodResult::Kind::Success:
        return result.value();
    case MethodResult::Kind::Error:
        throw PlatformException(result.errorCode(), result.errorMessage(), result.errorDetails());
    case MethodResult::Kind::NotImplemented:
        break;
    }
    throw MissingPluginException(QStringLiteral("Method %1 is not implemented on channel %2").arg(method, name_));
}

} // namespace qb
