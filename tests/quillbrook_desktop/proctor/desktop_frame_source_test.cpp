// DesktopFrameSource: the host's picture while another program is in front,
// otherwise a PNG of the application's own view no wider than 1024 pixels.
#include "quillbrook_desktop/proctor/desktop_frame_source.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/method_channel.h"
#include "testkit/async.h"

#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

class FakeCamera : public CameraSource {
public:
    explicit FakeCamera(int* releases) : releases_(releases) {}
    QCoro::Task<std::optional<QByteArray>> frame() override { co_return QByteArray("camera jpeg"); }
    QCoro::Task<void> release() override {
        ++*releases_;
        co_return;
    }

private:
    int* releases_;
};

// The host end of the window channel: answers "isForeground" and
// "captureScreen" as told and counts the captures.
class FakeHost {
public:
    FakeHost() {
        registry.setHandler(QString::fromLatin1(AppWindow::kChannelName), [this](const MethodCall& call) {
            if (call.method == "isForeground") return MethodResult::success(inFront);
            if (call.method == "captureScreen") {
                ++captures;
                return capture;
            }
            return MethodResult::notImplemented();
        });
        ChannelRegistry::setCurrent(&registry);
    }
    ~FakeHost() { ChannelRegistry::setCurrent(nullptr); }

    ChannelRegistry registry;
    bool inFront = true;
    MethodResult capture = MethodResult::success(QByteArray("\xFF\xD8 host jpeg"));
    int captures = 0;
};

class DesktopFrameSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setAutoFillBackground(true);
        view.setStyleSheet(QStringLiteral("background: #2050a0;"));
        auto* layout = new QVBoxLayout(&view);
        layout->addWidget(new QLabel(QStringLiteral("Question 3 of 40")));
        view.resize(1600, 900);
        view.show();
        ASSERT_TRUE(test::waitUntil([&] { return view.isVisible(); }));
        ASSERT_EQ(view.width(), 1600);
        DesktopFrameSource::screenKey().attach(&view);
    }
    void TearDown() override { DesktopFrameSource::screenKey().attach(nullptr); }

    QImage screenPicture(const std::optional<QByteArray>& bytes) {
        return bytes ? QImage::fromData(*bytes, "PNG") : QImage();
    }

    QWidget view;
    int releases = 0;
    DesktopFrameSource source{std::make_unique<FakeCamera>(&releases)};
};

TEST(DesktopFrameSourceRatio, KeepsPicturesAtMost1024Wide) {
    EXPECT_DOUBLE_EQ(DesktopFrameSource::pixelRatioFor(1600), 0.64);
    EXPECT_DOUBLE_EQ(DesktopFrameSource::pixelRatioFor(2048), 0.5);
    EXPECT_DOUBLE_EQ(DesktopFrameSource::pixelRatioFor(1024), 1.0);
    EXPECT_DOUBLE_EQ(DesktopFrameSource::pixelRatioFor(800), 1.0);
}

TEST_F(DesktopFrameSourceTest, InFrontRendersTheOwnViewWithoutAskingTheHost) {
    FakeHost host;
    const std::optional<QByteArray> bytes = test::runTask(source.screen());
    EXPECT_EQ(host.captures, 0);
    const QImage picture = screenPicture(bytes);
    ASSERT_FALSE(picture.isNull()) << "a PNG of the view";
    EXPECT_EQ(picture.size(), QSize(1024, 576)) << "1600 x 900 rendered at 0.64";
    EXPECT_EQ(QColor(picture.pixel(picture.width() - 5, picture.height() - 5)), QColor(0x20, 0x50, 0xa0))
        << "the view itself was drawn";
    EXPECT_EQ(DesktopFrameSource::screenKey().debugLabel(), QStringLiteral("watched screen"));
}

TEST_F(DesktopFrameSourceTest, BehindAnotherWindowSendsTheHostsPicture) {
    FakeHost host;
    host.inFront = false;
    EXPECT_EQ(test::runTask(source.screen()), std::optional<QByteArray>(QByteArray("\xFF\xD8 host jpeg")));
    EXPECT_EQ(host.captures, 1);
}

TEST_F(DesktopFrameSourceTest, FallsBackToTheOwnViewWhenTheHostHasNoPicture) {
    const MethodResult noPicture[] = {
        MethodResult::error("capture", "The screen could not be captured."),
        MethodResult::success(QByteArray()),
        MethodResult::success(),
    };
    for (const MethodResult& reply : noPicture) {
        FakeHost host;
        host.inFront = false;
        host.capture = reply;
        const QImage picture = screenPicture(test::runTask(source.screen()));
        EXPECT_EQ(host.captures, 1);
        EXPECT_EQ(picture.width(), 1024);
    }
}

TEST_F(DesktopFrameSourceTest, WithoutAHostRendersTheOwnView) {
    EXPECT_EQ(screenPicture(test::runTask(source.screen())).width(), 1024);
}

TEST_F(DesktopFrameSourceTest, NothingToRenderGivesNone) {
    FakeHost host;
    view.hide();
    EXPECT_EQ(test::runTask(source.screen()), std::nullopt) << "a hidden view has no frame";
    DesktopFrameSource::screenKey().attach(nullptr);
    EXPECT_EQ(test::runTask(source.screen()), std::nullopt) << "no view under the key";
}

TEST_F(DesktopFrameSourceTest, SmallViewIsRenderedAtFullSize) {
    view.resize(900, 700);
    EXPECT_EQ(screenPicture(test::runTask(source.screen())).size(), QSize(900, 700));
}

TEST_F(DesktopFrameSourceTest, CameraAndReleaseGoToTheCamera) {
    EXPECT_EQ(test::runTask(source.camera()), std::optional<QByteArray>(QByteArray("camera jpeg")));
    test::runTask(source.release());
    EXPECT_EQ(releases, 1);
}

} // namespace
} // namespace qb
