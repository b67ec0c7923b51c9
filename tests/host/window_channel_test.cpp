// The window channel's method table, answered by a real HostWindow (offscreen)
// over a recording platform.
#include "fake_window_platform.h"
#include "host/host_window.h"
#include "host/window_channel.h"
#include "testkit/async.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

using test::FakeWindowPlatform;

class WindowChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setContent(new QLineEdit);
        window.showMaximized();
        ASSERT_TRUE(qb::test::waitUntil([&] { return window.isVisible() && window.windowHandle(); }));
    }

    MethodResult call(const char* method, QVariant argument = {}) {
        return handleWindowCall(&window, MethodCall{QString::fromLatin1(method), std::move(argument)});
    }

    FakeWindowPlatform platform;
    HostWindow window{platform};
};

TEST(WindowChannelArguments, OnlyABoolTrueReadsAsTrue) {
    EXPECT_TRUE(boolArgument(true));
    const QVariant notBools[] = {QVariant(false), QVariant(), QVariant::fromValue(nullptr), QVariant(1),
                                 QVariant(1.0), QVariant(QStringLiteral("true")), QVariant(QVariantList{true})};
    for (const QVariant& v : notBools) EXPECT_FALSE(boolArgument(v)) << v.typeName();
}

TEST_F(WindowChannelTest, UnknownOrMiscasedMethodsAreNotImplemented) {
    for (const char* name : {"setfullscreen", "SETEXAMLOCK", "setProtected ", "IsForeground", "capturescreen",
                             "setFullscreen", "capture", ""}) {
        EXPECT_EQ(call(name, true).kind(), MethodResult::Kind::NotImplemented) << name;
    }
    EXPECT_TRUE(platform.log.isEmpty());
    EXPECT_FALSE(window.fullScreenOn());
    EXPECT_FALSE(window.examLocked());
}

TEST_F(WindowChannelTest, FullScreenIsEnteredOnceAndLeftForAnyNonBool) {
    ASSERT_TRUE(qb::test::waitUntil([&] { return window.windowState() == Qt::WindowMaximized; }));
    EXPECT_TRUE(call("setFullScreen", true).isSuccess());
    EXPECT_TRUE(window.fullScreenOn());
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowFullScreen));

    // A second true keeps the state saved by the first.
    EXPECT_TRUE(call("setFullScreen", true).isSuccess());
    EXPECT_TRUE(window.fullScreenOn());

    // A text is not a bool: it reads as false and leaves full screen.
    const MethodResult left = call("setFullScreen", QStringLiteral("yes"));
    EXPECT_TRUE(left.isSuccess());
    EXPECT_FALSE(left.value().isValid()) << "no value in the reply";
    EXPECT_FALSE(window.fullScreenOn());
    EXPECT_TRUE(qb::test::waitUntil([&] { return window.windowState() == Qt::WindowMaximized; }))
        << "the maximised state comes back";

    EXPECT_TRUE(call("setFullScreen").isSuccess()) << "leaving when not in full screen changes nothing";
    EXPECT_FALSE(window.fullScreenOn());
}

TEST_F(WindowChannelTest, ExamLockHoldsTheKeyboardKeepsOnTopAndRefusesClose) {
    EXPECT_TRUE(call("setExamLock", 1).isSuccess());
    EXPECT_FALSE(window.examLocked()) << "a number is not a bool";
    EXPECT_TRUE(platform.log.isEmpty());

    EXPECT_TRUE(call("setExamLock", true).isSuccess());
    EXPECT_TRUE(window.examLocked());
    EXPECT_TRUE(window.keyboardHeld());
    EXPECT_EQ(platform.log, (QStringList{"lockKeyboard", "topmost on"}));

    EXPECT_TRUE(call("setExamLock", true).isSuccess());
    EXPECT_EQ(platform.log.size(), 2) << "unchanged: nothing done";

    EXPECT_FALSE(window.close()) << "closing is refused under the lock";
    EXPECT_TRUE(window.isVisible());

    EXPECT_TRUE(call("setExamLock", false).isSuccess());
    EXPECT_EQ(platform.log, (QStringList{"lockKeyboard", "topmost on", "unlockKeyboard", "topmost off"}));
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WindowChannelTest, LockThatCannotHoldTheKeyboardStillRefusesClose) {
    platform.keyboardLockable = false;
    EXPECT_TRUE(call("setExamLock", true).isSuccess());
    EXPECT_TRUE(window.examLocked());
    EXPECT_FALSE(window.keyboardHeld());
    EXPECT_FALSE(window.close());
    call("setExamLock", false);
}

TEST_F(WindowChannelTest, DestroyingALockedWindowReleasesTheLock) {
    FakeWindowPlatform other;
    {
        HostWindow locked(other);
        locked.show();
        ASSERT_TRUE(qb::test::waitUntil([&] { return locked.windowHandle() != nullptr; }));
        handleWindowCall(&locked, MethodCall{"setExamLock", true});
    }
    EXPECT_EQ(other.log, (QStringList{"lockKeyboard", "topmost on", "unlockKeyboard", "topmost off"}));
}

TEST_F(WindowChannelTest, ProtectionIsRefusedWhereThePlatformHasNone) {
    const MethodResult refused = call("setProtected", true);
    ASSERT_EQ(refused.kind(), MethodResult::Kind::Error);
    EXPECT_EQ(refused.errorCode(), "unsupported");
    EXPECT_TRUE(call("setProtected", false).isSuccess()) << "captures are allowed anyway";
    EXPECT_TRUE(platform.log.isEmpty());

    platform.canProtect = true;
    EXPECT_TRUE(call("setProtected", true).isSuccess());
    EXPECT_TRUE(call("setProtected", QStringLiteral("on")).isSuccess());
    EXPECT_EQ(platform.log, (QStringList{"protected on", "protected off"}));
}

TEST_F(WindowChannelTest, ForegroundIsABool) {
    platform.foreground = false;
    MethodResult reply = call("isForeground");
    ASSERT_TRUE(reply.isSuccess());
    EXPECT_EQ(reply.value(), QVariant(false));
    platform.foreground = true;
    EXPECT_EQ(call("isForeground").value(), QVariant(true));
}

TEST_F(WindowChannelTest, CaptureSendsAJpegAtMost1280Wide) {
    platform.screen = QImage(3840, 1080, QImage::Format_RGB32);
    platform.screen.fill(Qt::darkGreen);
    const MethodResult reply = call("captureScreen");
    ASSERT_TRUE(reply.isSuccess());
    ASSERT_EQ(reply.value().typeId(), QMetaType::QByteArray);
    const QByteArray jpeg = reply.value().toByteArray();
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8")) << "JPEG start-of-image marker";
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(1280, 360));
}

TEST_F(WindowChannelTest, CaptureWithoutAPictureIsTheCaptureError) {
    const MethodResult reply = call("captureScreen");
    ASSERT_EQ(reply.kind(), MethodResult::Kind::Error);
    EXPECT_EQ(reply.errorCode(), "capture");
    EXPECT_EQ(reply.errorMessage(), "The screen could not be captured.");
    EXPECT_FALSE(reply.errorDetails().isValid()) << "no details";
}

TEST(WindowChannelWithoutWindow, ChangesNothingAndHasNoPicture) {
    EXPECT_TRUE(handleWindowCall(nullptr, {"setFullScreen", true}).isSuccess());
    EXPECT_TRUE(handleWindowCall(nullptr, {"setExamLock", true}).isSuccess());
    EXPECT_TRUE(handleWindowCall(nullptr, {"setProtected", true}).isSuccess());
    EXPECT_EQ(handleWindowCall(nullptr, {"isForeground", {}}).value(), QVariant(false));
    EXPECT_EQ(handleWindowCall(nullptr, {"captureScreen", {}}).errorCode(), "capture");
}

TEST(WindowChannelRegistration, AnswersOnTheWindowChannelUntilTheWindowGoes) {
    FakeWindowPlatform platform;
    ChannelRegistry registry;
    auto window = std::make_unique<HostWindow>(platform);
    installWindowChannel(registry, window.get());
    const MethodChannel channel(QStringLiteral("quillbrook/window"), &registry);
    EXPECT_EQ(channel.invokeMethod(QStringLiteral("isForeground")), QVariant(true));
    EXPECT_THROW(channel.invokeMethod(QStringLiteral("minimise")), MissingPluginException);
    window.reset();
    EXPECT_EQ(channel.invokeMethod(QStringLiteral("isForeground")), QVariant(false));
}

} // namespace
} // namespace qb::host
