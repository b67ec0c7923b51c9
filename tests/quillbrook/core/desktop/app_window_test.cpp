// AppWindow against a recording fake host on the window channel: the order of
// the exam calls, the counting of protection holds, and the fallbacks when
// the host is missing or answers with an error.
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/method_channel.h"
#include "testkit/async.h"
#include "testkit/recording_host.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace qb {
namespace {

using Call = test::ChannelCall;
using test::RecordingHost;

void drain() { RecordingHost::drain(); }

class AppWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Every test leaves the process-wide state as it found it.
        drain();
        EXPECT_EQ(AppWindow::protectCount(), 0);
        ChannelRegistry::setCurrent(nullptr);
    }
};

TEST_F(AppWindowTest, ExamEntersFullScreenBeforeLockingAndUnlocksBeforeLeaving) {
    RecordingHost host;
    AppWindow::exam(true);
    EXPECT_TRUE(host.calls.isEmpty()) << "the calls run on a later turn of the event loop";
    drain();
    EXPECT_EQ(host.calls, (QList<Call>{{"setFullScreen", true}, {"setExamLock", true}}));
    EXPECT_TRUE(AppWindow::isFullScreen().value());
    EXPECT_TRUE(AppWindow::isExamLocked().value());
    EXPECT_TRUE(AppWindow::isExamMode().value());

    host.calls.clear();
    AppWindow::exam(false);
    drain();
    EXPECT_EQ(host.calls, (QList<Call>{{"setExamLock", false}, {"setFullScreen", false}}));
    EXPECT_FALSE(AppWindow::isFullScreen().value());
    EXPECT_FALSE(AppWindow::isExamLocked().value());
    EXPECT_FALSE(AppWindow::isExamMode().value());
}

TEST_F(AppWindowTest, NestedProtectionHoldsReachTheHostOnlyAtTheEnds) {
    RecordingHost host;
    AppWindow::protect(true);
    AppWindow::protect(true);
    EXPECT_EQ(AppWindow::protectCount(), 2);
    drain();
    EXPECT_EQ(host.calls, (QList<Call>{{"setProtected", true}}));
    EXPECT_TRUE(AppWindow::isProtected().value());

    AppWindow::protect(false);
    drain();
    EXPECT_EQ(host.calls.size(), 1) << "one hold is still open";
    EXPECT_TRUE(AppWindow::isProtected().value());

    AppWindow::protect(false);
    drain();
    EXPECT_EQ(host.calls, (QList<Call>{{"setProtected", true}, {"setProtected", false}}));
    EXPECT_FALSE(AppWindow::isProtected().value());
}

TEST_F(AppWindowTest, ReleasingWithoutAHoldChangesNothing) {
    RecordingHost host;
    AppWindow::protect(false);
    drain();
    EXPECT_EQ(AppWindow::protectCount(), 0);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(AppWindowTest, HoldsTakenAndDroppedInOneTurnStillReachTheHostInOrder) {
    RecordingHost host;
    AppWindow::protect(true);
    AppWindow::protect(false);
    drain();
    EXPECT_EQ(host.calls, (QList<Call>{{"setProtected", true}, {"setProtected", false}}));
    EXPECT_FALSE(AppWindow::isProtected().value());
}

TEST_F(AppWindowTest, VideoFullScreenLeavesTheLockAlone) {
    RecordingHost host;
    test::runTask(AppWindow::videoFullScreen(true));
    EXPECT_EQ(host.calls, (QList<Call>{{"setFullScreen", true}}));
    EXPECT_TRUE(AppWindow::isFullScreen().value());
    EXPECT_FALSE(AppWindow::isExamMode().value()) << "a video is no exam";
    test::runTask(AppWindow::videoFullScreen(false));
    EXPECT_FALSE(AppWindow::isFullScreen().value());
}

TEST_F(AppWindowTest, PassesTheHostsAnswersOn) {
    RecordingHost host;
    const QByteArray jpeg("\xFF\xD8\xFF\xE0 picture", 13);
    host.answer = [&](const MethodCall& call) {
        if (call.method == "isForeground") return MethodResult::success(false);
        if (call.method == "captureScreen") return MethodResult::success(jpeg);
        return MethodResult::success();
    };
    EXPECT_FALSE(test::runTask(AppWindow::isForeground()));
    EXPECT_EQ(test::runTask(AppWindow::captureScreen()), std::optional<QByteArray>(jpeg));
}

TEST_F(AppWindowTest, ForegroundWithoutAValueCountsAsInFront) {
    RecordingHost host;
    EXPECT_TRUE(test::runTask(AppWindow::isForeground()));
}

// The two tolerated failures: no host serving the channel, and an error reply.
struct Failure {
    const char* name;
    bool withHost;  // false: no registry at all
    std::function<MethodResult(const MethodCall&)> answer;
};

class AppWindowFallbackTest : public AppWindowTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(AppWindowFallbackTest, BehavesAsUnlockedUnprotectedAndInFront) {
    std::optional<RecordingHost> host;
    if (GetParam().withHost) {
        host.emplace();
        host->answer = GetParam().answer;
    }

    AppWindow::exam(true);
    drain();
    EXPECT_TRUE(AppWindow::isFullScreen().value()) << "the state asked for is kept";
    EXPECT_FALSE(AppWindow::isExamLocked().value());
    if (host) {
        EXPECT_EQ(host->calls, (QList<Call>{{"setFullScreen", true}, {"setExamLock", true}}))
            << "a failed call does not stop the next";
    }

    AppWindow::protect(true);
    drain();
    EXPECT_FALSE(AppWindow::isProtected().value());
    AppWindow::protect(false);

    EXPECT_TRUE(test::runTask(AppWindow::isForeground()));
    EXPECT_EQ(test::runTask(AppWindow::captureScreen()), std::nullopt);

    AppWindow::exam(false);
    drain();
    EXPECT_FALSE(AppWindow::isFullScreen().value());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AppWindowFallbackTest,
    ::testing::Values(
        Failure{"NoRegistry", false, {}},
        Failure{"NoHandler", true,
                [](const MethodCall&) { return MethodResult::notImplemented(); }},
        Failure{"ErrorReply", true,
                [](const MethodCall&) {
                    return MethodResult::error("capture", "The screen could not be captured.");
                }},
        Failure{"HandlerThrows", true,
                [](const MethodCall&) -> MethodResult { throw std::runtime_error("window gone"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppWindowTest, CaptureWithAReplyThatIsNotBytesGivesNone) {
    RecordingHost host;
    host.answer = [](const MethodCall&) { return MethodResult::success(QStringLiteral("not a picture")); };
    EXPECT_EQ(test::runTask(AppWindow::captureScreen()), std::nullopt);
}

} // namespace
} // namespace qb
