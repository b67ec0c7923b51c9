#include "quillbrook/core/method_channel.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

const QString kWindow = QStringLiteral("quillbrook/window");

TEST(MethodChannel, HandlerRepliesWithValue) {
    ChannelRegistry registry;
    registry.setHandler(kWindow, [](const MethodCall& call) {
        if (call.method == QLatin1String("isForeground")) return MethodResult::success(true);
        if (call.method == QLatin1String("setFullScreen")) return MethodResult::success(call.arguments.toBool());
        return MethodResult::notImplemented();
    });
    MethodChannel channel(kWindow, &registry);
    EXPECT_EQ(channel.invokeMethod(QStringLiteral("isForeground")), QVariant(true));
    EXPECT_EQ(channel.invokeMethod(QStringLiteral("setFullScreen"), false), QVariant(false));
}

TEST(MethodChannel, UnknownMethodAndMissingHandlerAreNotImplemented) {
    ChannelRegistry registry;
    MethodChannel channel(kWindow, &registry);
    EXPECT_THROW(channel.invokeMethod(QStringLiteral("setExamLock"), true), MissingPluginException);

    registry.setHandler(kWindow, [](const MethodCall&) { return MethodResult::notImplemented(); });
    EXPECT_THROW(channel.invokeMethod(QStringLiteral("fly")), MissingPluginException);

    registry.removeHandler(kWindow);
    EXPECT_THROW(channel.invokeMethod(QStringLiteral("fly")), MissingPluginException);
}

TEST(MethodChannel, ErrorsAndThrowingHandlersBecomePlatformExceptions) {
    ChannelRegistry registry;
    registry.setHandler(kWindow, [](const MethodCall& call) -> MethodResult {
        if (call.method == QLatin1String("captureScreen")) {
            return MethodResult::error(QStringLiteral("capture_failed"), QStringLiteral("no screen"), 7);
        }
        throw std::runtime_error("boom");
    });
    MethodChannel channel(kWindow, &registry);
    try {
        channel.invokeMethod(QStringLiteral("captureScreen"));
        FAIL() << "expected an error";
    } catch (const PlatformException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("capture_failed"));
        EXPECT_EQ(e.message(), QStringLiteral("no screen"));
        EXPECT_EQ(e.details(), QVariant(7));
    }
    try {
        channel.invokeMethod(QStringLiteral("setProtected"), true);
        FAIL() << "expected an error";
    } catch (const PlatformException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("exception"));
        EXPECT_EQ(e.message(), QStringLiteral("boom"));
    }
}

TEST(MethodChannel, DefaultRegistryIsTheCurrentOne) {
    ChannelRegistry registry;
    registry.setHandler(kWindow, [](const MethodCall&) { return MethodResult::success(QStringLiteral("hi")); });
    MethodChannel channel(kWindow);
    ChannelRegistry::setCurrent(nullptr);
    EXPECT_THROW(channel.invokeMethod(QStringLiteral("x")), MissingPluginException);
    ChannelRegistry::setCurrent(&registry);
    EXPECT_EQ(channel.invokeMethod(QStringLiteral("x")).toString(), QStringLiteral("hi"));
    ChannelRegistry::setCurrent(nullptr);
}

} // namespace
} // namespace qb
