#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/recording_host.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// A video whose player address answers nothing: a loopback port just closed.
KbVideo unplayable() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    KbVideo video;
    video.id = 7;
    video.title = QStringLiteral("Balancing equations");
    video.url = QStringLiteral("https://www.youtube.com/watch?v=abc123");
    video.playUrl = QStringLiteral("http://127.0.0.1:%1/player").arg(port);
    return video;
}

class VideoWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        VideoWindow::setDataFolder(data.path());
        WebLinks::setLauncher([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        window.resize(1280, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override {
        WebLinks::setLauncher(nullptr);
        VideoWindow::setAvailableAnswer(std::nullopt);
    }

    QTemporaryDir data;
    QWidget window;
    QList<QUrl> opened;
};

TEST(VideoWindowSize, DialogAndPlayerFollowTheWindow) {
    EXPECT_EQ(VideoWindow::dialogWidth(500), 480);
    EXPECT_EQ(VideoWindow::dialogWidth(1000), 880);
    EXPECT_EQ(VideoWindow::dialogWidth(1400), 1100);
    // 16:9 within the card's padding, no taller than the window less 200.
    EXPECT_EQ(VideoWindow::playerSize(1100, 1000), QSize(1060, 596));
    EXPECT_EQ(VideoWindow::playerSize(1100, 600), QSize(711, 400));
}

TEST_F(VideoWindowTest, WithoutTheWebViewTheWatchPageOpensInTheBrowser) {
    VideoWindow::setAvailableAnswer(false);
    runTask(VideoWindow::play(&window, unplayable()));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.youtube.com/watch?v=abc123")));
    EXPECT_FALSE(window.findChild<VideoWindow*>());
}

TEST_F(VideoWindowTest, AFailedLoadOffersYouTube) {
    ASSERT_TRUE(runTask(VideoWindow::available(), 60000)) << "the web view does not start here";
    EXPECT_TRUE(QDir(data.filePath(QStringLiteral("webview"))).exists());
    auto* video = new VideoWindow(unplayable(), &window);
    video->show();
    EXPECT_EQ(video->cardRect().width(), 1100);
    EXPECT_EQ(video->findChild<StyledLabel*>(QStringLiteral("videoSource"))->text(),
              QStringLiteral("Video by a trusted teacher on YouTube"));
    ASSERT_TRUE(waitUntil([&] { return video->error().has_value(); }, 60000));
    auto* area = qobject_cast<QStackedWidget*>(video->playerArea());
    ASSERT_EQ(area->currentWidget()->objectName(), QStringLiteral("videoFailed"));
    area->currentWidget()->findChild<QPushButton*>(QStringLiteral("watchOnYouTube"))->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].host(), QStringLiteral("www.youtube.com"));
    video->findChild<QToolButton*>(QStringLiteral("closeVideo"))->click();
    EXPECT_TRUE(waitUntil([&] { return !window.findChild<VideoWindow*>(); }));
}

TEST_F(VideoWindowTest, FullScreenReachesTheHostAndClosingRestoresIt) {
    RecordingHost host;
    VideoWindow::setAvailableAnswer(false); // no page needed for the hand-over
    KbVideo plain = unplayable();
    plain.playUrl = QStringLiteral("about:blank"); // not a web address: the player shows its failure
    auto* video = new VideoWindow(plain, &window);
    video->show();
    ASSERT_TRUE(waitUntil([&] { return video->error().has_value(); }));
    video->setFullScreen(true);
    RecordingHost::drain();
    EXPECT_EQ(host.callsOf(QStringLiteral("setFullScreen")), (QList<ChannelCall>{{"setFullScreen", true}}));
    EXPECT_EQ(video->cardRect(), video->rect());
    EXPECT_FALSE(video->findChild<QWidget*>(QStringLiteral("videoInfo"))->isVisible());
    EXPECT_TRUE(AppWindow::isFullScreen().value());

    // Closed while full screen: the host window comes back.
    video->closeWindow();
    ASSERT_TRUE(waitUntil([&] { return !window.findChild<VideoWindow*>(); }));
    RecordingHost::drain();
    EXPECT_EQ(host.callsOf(QStringLiteral("setFullScreen")).size(), 2);
    EXPECT_EQ(host.callsOf(QStringLiteral("setFullScreen")).last().argument, QVariant(false));
    EXPECT_FALSE(AppWindow::isFullScreen().value());
}

} // namespace
} // namespace qb::test
