#include "quillbrook/core/clock.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/main/program_wiring.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "testkit/study_session.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/async.h"
#include "testkit/fake_http_server.h"
#include "testkit/recording_host.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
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

TEST(VideoWindowSite, ThePlayerStaysOnItsSiteAndLinksTheUserFollowsGoToTheBrowser) {
    using N = VideoWindow::Navigation;
    using C = VideoWindow::Cause;
    const QUrl player(QStringLiteral("https://media.quillbrook.example/play/7"));
    struct Case {
        const char* to;
        C cause;
        bool mainFrame;
        N want;
    };
    const Case cases[] = {
        {"https://media.quillbrook.example/play/7?t=30", C::page, true, N::stay},
        {"https://MEDIA.quillbrook.example/other", C::user, true, N::stay},
        {"https://accounts.example.com/signin", C::user, true, N::browser},
        {"https://accounts.example.com/signin", C::page, true, N::refuse},     // a script's own move
        {"https://accounts.example.com/signin", C::redirect, true, N::refuse}, // not the player's own
        {"http://media.quillbrook.example/play/7", C::user, true, N::browser}, // another scheme is another site
        {"http://media.quillbrook.example/play/7", C::redirect, true, N::refuse}, // never down to plain http
        {"https://media.quillbrook.example:8443/play", C::page, true, N::refuse},
        {"file:///etc/passwd", C::user, true, N::refuse},
        {"javascript:alert(1)", C::user, true, N::refuse},
        {"https://www.youtube-nocookie.com/embed/abc", C::page, false, N::stay}, // the embedded player's frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(VideoWindow::navigation(player, QUrl(QString::fromLatin1(c.to)), c.cause, c.mainFrame), c.want);
    }
}

TEST(VideoWindowSite, TheOrdinaryRedirectsOfThePlayersAddressPlayOn) {
    using N = VideoWindow::Navigation;
    using C = VideoWindow::Cause;
    struct Case {
        const char* player;
        const char* to;
        N want;
    };
    const Case cases[] = {
        {"http://www.youtube.com/embed/abc", "https://www.youtube.com/embed/abc", N::stay},
        {"https://youtu.be/abc", "https://www.youtube.com/watch?v=abc&feature=youtu.be", N::stay},
        {"https://youtube.com/watch?v=abc", "https://www.youtube.com/watch?v=abc", N::stay},
        {"https://m.youtube.com/watch?v=abc", "https://www.youtube.com/watch?v=abc", N::stay},
        {"https://www.youtube.com/watch?v=abc", "https://consent.youtube.com/m?continue=x", N::stay},
        {"https://consent.youtube.com/save", "https://www.youtube.com/watch?v=abc", N::stay},
        {"http://media.quillbrook.example/play/7", "https://www.media.quillbrook.example/play/7", N::stay},
        // Not the player's own: somewhere else, or down to plain http.
        {"https://www.youtube.com/watch?v=abc", "https://accounts.example.com/signin", N::refuse},
        {"https://youtu.be/abc", "http://www.youtube.com/watch?v=abc", N::refuse},
        {"https://media.quillbrook.example/play/7", "https://www.youtube.com/watch?v=abc", N::refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " to " + c.to);
        EXPECT_EQ(VideoWindow::navigation(QUrl(QString::fromLatin1(c.player)), QUrl(QString::fromLatin1(c.to)),
                                          C::redirect, true),
                  c.want);
    }
}

// A player page served on loopback; "localhost" is another site than
// "127.0.0.1", where it is served.
class VideoPageTest : public VideoWindowTest {
protected:
    void SetUp() override {
        VideoWindowTest::SetUp();
        ASSERT_TRUE(server.listen());
        elsewhere = QStringLiteral("http://localhost:%1/elsewhere").arg(server.port());
    }
    VideoWindow* showPage(const QString& html) {
        server.route("GET", "/player", FakeHttpServer::Reply::raw(html.toUtf8()).withHeader("Content-Type", "text/html"));
        KbVideo video = unplayable();
        video.playUrl = server.baseUrl().toString() + "/player";
        auto* shown = new VideoWindow(video, &window);
        shown->show();
        return shown;
    }
    bool asked(const QString& path) const {
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == path) return true;
        return false;
    }

    FakeHttpServer server;
    QString elsewhere;
};

TEST_F(VideoPageTest, AScriptsOwnMoveToAnotherSiteIsRefusedWithoutOpeningTheBrowser) {
    ASSERT_TRUE(runTask(VideoWindow::available(), 60000)) << "the web view does not start here";
    // No click: once loaded, the page moves by itself (as a link would
    // move it), then goes on within its own site.
    showPage("<html><body><script>window.onload = function () { setTimeout(function () { location.href = '" +
             elsewhere + "'; setTimeout(function () { location.href = '/done'; }, 1000); }, 100); };"
             "</script></body></html>");
    ASSERT_TRUE(waitUntil([&] { return asked("/done"); }, 60000));
    EXPECT_TRUE(opened.isEmpty()) << opened.first().toString().toStdString();
    EXPECT_FALSE(asked("/elsewhere"));
}

TEST_F(VideoPageTest, OnlyALinkTheUserActivatesOpensInTheBrowser) {
    ASSERT_TRUE(runTask(VideoWindow::available(), 60000)) << "the web view does not start here";
    // A link in the top-left corner; a click anywhere else makes the page
    // move itself a moment later, to another site. The title says what the
    // pointer is over, so the test knows the page takes its input.
    const QString other = QStringLiteral("http://localhost:%1/other").arg(server.port());
    const QString page =
        "<html><head><title>ready</title><style>body { margin: 0 } "
        "#out { position: absolute; left: 0; top: 0; width: 200px; height: 100px; display: block }</style></head>"
        "<body><a id=\"out\" href=\"" + elsewhere + "\">More</a><script>"
        "document.addEventListener('mousemove', function (e) {"
        " if (document.title !== 'moved') document.title = 'over:' + e.target.id; });"
        "document.addEventListener('click', function (e) { if (e.target.id === 'out') return;"
        " setTimeout(function () { location.href = '" + other + "';"
        " setTimeout(function () { document.title = 'moved'; }, 500); }, 100); });"
        "</script></body></html>";
    // A window of the page, with the link the pointer is over as the engine
    // names it; `click` points at `at` until the page says it is over `id`,
    // then clicks there.
    struct Shown {
        VideoWindow* video = nullptr;
        QString hovered;
    };
    const auto show = [&](Shown& shown) {
        shown.video = showPage(page);
        EXPECT_TRUE(waitUntil([&] { return shown.video->webView() && shown.video->webView()->title() == "ready"; },
                              60000));
        QObject::connect(shown.video->webView()->page(), &QWebEnginePage::linkHovered, shown.video,
                         [&shown](const QString& url) { shown.hovered = url; });
    };
    const auto click = [&](Shown& shown, QPoint at, const QString& id) {
        QWebEngineView* view = shown.video->webView();
        int turn = 0;
        const bool over = waitUntil([&] {
            if (turn++ % 25 == 0) QTest::mouseMove(view->focusProxy(), at + QPoint(turn / 25 % 2, 0));
            return view->title() == "over:" + id && (id.isEmpty() || !shown.hovered.isEmpty());
        }, 60000);
        EXPECT_TRUE(over) << view->title().toStdString();
        if (over) QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, at);
        return over;
    };

    // A click on a blank part of the page: the page's own move that follows
    // opens nothing.
    Shown blank;
    show(blank);
    ASSERT_TRUE(click(blank, blank.video->webView()->rect().center(), ""));
    ASSERT_TRUE(waitUntil([&] { return blank.video->webView()->title() == "moved"; }, 60000));
    EXPECT_TRUE(opened.isEmpty()) << opened.first().toString().toStdString();
    EXPECT_FALSE(asked("/other"));
    delete blank.video;

    // The link the user clicks opens in the browser, once, and not in the window.
    Shown link;
    show(link);
    ASSERT_TRUE(click(link, QPoint(50, 50), "out"));
    EXPECT_EQ(link.hovered, elsewhere);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }, 60000));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(elsewhere)});
    EXPECT_FALSE(asked("/elsewhere"));
}

// The player's web store is the student's: once another student signs in on
// the folder, their player finds no cookie or saved value of the first.
TEST_F(VideoPageTest, AnotherStudentsPlayerFindsNothingOfTheFirstOnes) {
    ASSERT_TRUE(runTask(VideoWindow::available(), 60000)) << "the web view does not start here";
    StudySession session;
    StudyApp& study = session.signedIn();
    VideoWindow::install(); // as the program wires it
    server.route("GET", "/player",
                 FakeHttpServer::Reply::raw("<html><body><script>"
                                            "document.title = 'seen:' + document.cookie + '|' +"
                                            " (localStorage.getItem('who') || '');"
                                            "document.cookie = 'who=ada; max-age=86400; path=/';"
                                            "localStorage.setItem('who', 'ada');"
                                            "</script></body></html>")
                     .withHeader("Content-Type", "text/html"));
    KbVideo video = unplayable();
    video.playUrl = server.baseUrl().toString() + "/player";
    const auto seen = [&] {
        auto* shown = new VideoWindow(video, &window, &study);
        shown->show();
        QString title;
        EXPECT_TRUE(waitUntil([&] {
            title = shown->webView() ? shown->webView()->title() : QString();
            return title.startsWith("seen:");
        }, 60000));
        delete shown;
        return title;
    };
    EXPECT_EQ(seen(), "seen:|");
    EXPECT_EQ(seen(), "seen:who=ada|ada") << "the player keeps what it was given";

    Json other = session.routes->loginReply();
    other["student"] = {{"id", 77}, {"name", "Bola"}, {"class_level", "SS3"}};
    runTask(study.acceptLogin(other));
    EXPECT_EQ(seen(), "seen:|");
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

// How many pixels of an icon are mostly opaque: an outline has few, the
// same shape filled many more.
int inked(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(QSize(size, size), 2.0).toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128) ++n;
    return n;
}

TEST_F(VideoFromACardTest, TheWindowHoldsTheKeyboardFillsWhatIsChosenAndTheCardShowsItAfter) {
    ASSERT_TRUE(loadFonts(fontsDirBesideProgram())) << "the icons are drawn with the icon font";
    VideoWindow::setAvailableAnswer(false);  // the buttons need no page
    // A page behind: a field and the video's card.
    auto* column = static_cast<QVBoxLayout*>(root->layout());
    auto* behind = new QLineEdit(root);
    column->addWidget(behind);
    KbVideo target = unplayable();
    target.helpful = QStringLiteral("2 found it helpful");
    // No player starts: the window's own controls are all there is to reach.
    target.playUrl = QStringLiteral("no address");
    auto* card = new VideoCard(target, {});
    column->addWidget(card);
    QCoreApplication::processEvents();
    behind->setFocus();

    auto* video = new VideoWindow(target, &window, study);
    video->show();
    video->raise();
    video->setFocus();
    QCoreApplication::processEvents();
    // Shift+Tab and Tab stay inside the window, round its own controls.
    QSet<QWidget*> reached;
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, i < 6 ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == video || video->isAncestorOf(focus)) << "Tab reached the page behind at press " << i;
        reached.insert(focus);
    }
    EXPECT_GE(reached.size(), 3) << "the close button, the thumbs and the save button";

    // Saved and chosen show the filled glyph, not only another colour.
    auto* save = video->findChild<VideoSaveButton*>();
    ASSERT_NE(save, nullptr);
    const int outline = inked(save->icon(), 20);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !save->busy(); }, 30000));
    ASSERT_TRUE(save->saved());
    EXPECT_GT(inked(save->icon(), 20), outline * 3 / 2) << "the saved bookmark is filled";
    auto* vote = video->findChild<VideoVote*>();
    const int thumb = inked(vote->helpedButton()->icon(), 18);
    vote->helpedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !vote->busy(); }, 30000));
    EXPECT_GT(inked(vote->helpedButton()->icon(), 18), thumb * 3 / 2) << "the chosen thumb is filled";

    // Closed, the card behind shows what the window set.
    video->closeWindow();
    ASSERT_TRUE(waitUntil([&] { return !window.findChild<VideoWindow*>(); }));
    auto* cardSave = card->findChild<VideoSaveButton*>();
    auto* cardVote = card->findChild<VideoVote*>();
    EXPECT_TRUE(cardSave->saved());
    EXPECT_EQ(cardVote->mine(), true);
    EXPECT_EQ(cardVote->labelText(), QStringLiteral("Thank you: it helped"));
    // Taking the vote back there shows the service's new count.
    session.service.route("POST", "/knowledge/videos/7/rate", [](const FakeService::Request&) {
        return FakeService::Reply::json(Json{{"helpful", "2 found it helpful"}, {"my_vote", nullptr}});
    });
    cardVote->helpedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !cardVote->busy(); }, 30000));
    EXPECT_EQ(cardVote->labelText(), QStringLiteral("2 found it helpful"));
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
