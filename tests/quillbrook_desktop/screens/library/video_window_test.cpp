#include "quillbrook/core/clock.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/main/program_wiring.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "testkit/study_session.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/recording_host.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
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
        setVideoPlayer({});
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

TEST(VideoWindowSite, ThePlayerStaysOnItsSiteAndLinksElsewhereGoToTheBrowser) {
    using N = VideoWindow::Navigation;
    const QUrl player(QStringLiteral("https://media.quillbrook.example/play/7"));
    struct Case {
        const char* to;
        bool link, mainFrame;
        N want;
    };
    const Case cases[] = {
        {"https://media.quillbrook.example/play/7?t=30", false, true, N::stay},
        {"https://MEDIA.quillbrook.example/other", true, true, N::stay},
        {"https://accounts.example.com/signin", true, true, N::browser},
        {"https://accounts.example.com/signin", false, true, N::refuse},  // a redirect or a script
        {"http://media.quillbrook.example/play/7", true, true, N::browser}, // another scheme is another site
        {"https://media.quillbrook.example:8443/play", false, true, N::refuse},
        {"file:///etc/passwd", true, true, N::refuse},
        {"javascript:alert(1)", true, true, N::refuse},
        {"https://www.youtube-nocookie.com/embed/abc", false, false, N::stay}, // the embedded player's frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(VideoWindow::navigation(player, QUrl(QString::fromLatin1(c.to)), c.link, c.mainFrame), c.want);
    }
}

// The program's frame around a card: the window holds the root view, which
// hands the student's session down; the video window stands over the whole
// window, above it.
class VideoFromACardTest : public VideoWindowTest {
protected:
    void SetUp() override {
        VideoWindowTest::SetUp();
        study = &session.signedIn();
        session.service.route("POST", "/knowledge/videos/7/save", [this](const FakeService::Request& r) {
            saves.append(parseJson(r.body));
            return FakeService::Reply::json(Json{{"saved", true}});
        });
        session.service.route("POST", "/knowledge/videos/7/rate", [](const FakeService::Request&) {
            return FakeService::Reply::json(Json{{"helpful", "3 found it helpful"}, {"my_vote", true}});
        });
        // As the program wires its screens.
        wireScreens(Clock::system());
        VideoWindow::install();
        auto* layout = new QVBoxLayout(&window);
        root = new QWidget;
        AppScope::provide(root, study);
        layout->addWidget(root);
        auto* column = new QVBoxLayout(root);
        KbVideo target = unplayable();
        const Json card = {{"type", "link"}, {"kind", "play_video"}, {"label", "Balancing equations"},
                           {"url", target.playUrl}, {"params", {{"video_id", 7}, {"title", "Balancing equations"}}}};
        cards = new TesselCards({TesselCard::fromJson(card)}, true, std::nullopt);
        column->addWidget(cards);
        QCoreApplication::processEvents();
    }

    VideoWindow* openFromTheCard() {
        TesselActionTile* tile = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (tile = cards->findChild<TesselActionTile*>()) != nullptr; }));
        if (!tile) return nullptr;
        QTest::mouseClick(tile, Qt::LeftButton);
        VideoWindow* shown = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (shown = window.findChild<VideoWindow*>()) != nullptr; }, 60000));
        return shown;
    }

    StudySession session;
    StudyApp* study = nullptr;
    QWidget* root = nullptr;
    TesselCards* cards = nullptr;
    QList<Json> saves;
};

TEST_F(VideoFromACardTest, SaveAndThumbsReachTheSessionTheWindowWasOpenedFrom) {
    ASSERT_TRUE(runTask(VideoWindow::available(), 60000)) << "the web view does not start here";
    VideoWindow* video = openFromTheCard();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->parentWidget(), &window) << "over the whole window, above the root's scopes";

    auto* save = video->findChild<VideoSaveButton*>();
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !save->busy(); }, 30000));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].value("saved", false), true);
    EXPECT_TRUE(save->saved());
    EXPECT_EQ(save->text(), QStringLiteral("Saved"));

    auto* vote = video->findChild<VideoVote*>();
    ASSERT_NE(vote, nullptr);
    vote->helpedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !vote->busy(); }, 30000));
    EXPECT_EQ(vote->mine(), true);
    EXPECT_EQ(vote->labelText(), QStringLiteral("Thank you: it helped"));

    // Its cookies are the account's own.
    ASSERT_TRUE(waitUntil([&] { return video->webView() != nullptr; }, 30000));
    QWebEngineProfile* profile = video->webView()->page()->profile();
    EXPECT_EQ(profile, VideoWindow::profileFor(study->accountFolder()));
    EXPECT_TRUE(profile->persistentStoragePath().startsWith(study->accountFolder()));
    EXPECT_NE(profile, VideoWindow::profileFor(session.path(QStringLiteral("another-account"))));
    EXPECT_NE(profile, VideoWindow::profile());

    // Signing out closes it.
    session.close(*study);
    study = nullptr;
    EXPECT_TRUE(waitUntil([&] { return !window.findChild<VideoWindow*>(); }, 30000));
}

TEST_F(VideoWindowTest, WithoutASessionSavingRollsBackAndSaysSo) {
    VideoWindow::setAvailableAnswer(false); // the buttons need no page
    auto* video = new VideoWindow(unplayable(), &window);
    video->show();
    auto* save = video->findChild<VideoSaveButton*>();
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !save->busy(); }));
    EXPECT_FALSE(save->saved());
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    auto* toast = window.findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->text(), QStringLiteral("Could not save it. Check your internet and try again."));
    auto* vote = video->findChild<VideoVote*>();
    vote->helpedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !vote->busy(); }));
    EXPECT_EQ(vote->mine(), std::nullopt);
}

} // namespace
} // namespace qb::test
