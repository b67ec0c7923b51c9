#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/manual_animations.h"
#include "tessel_fixture.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeHttpServer;
using test::FakeTesselRoutes;
using test::LabHarness;
using test::runTask;
using test::waitUntil;

class TesselPanelTest : public ::testing::Test, public test::TesselFixture {
protected:
    void SetUp() override { TesselUi::setActive(ui.get()); }
    void TearDown() override { TesselUi::setActive(nullptr); }

    TesselPanel& open(std::optional<TesselTool> tool = std::nullopt, std::function<void()> onClose = {}) {
        window = std::make_unique<QWidget>();
        window->resize(440, 800);
        auto* layout = new QVBoxLayout(window.get());
        panel = new TesselPanel(*ui, std::move(tool), std::move(onClose));
        layout->addWidget(panel);
        window->show();
        LabHarness::settle();
        return *panel;
    }

    void load() {
        runTask(ui->tessel().load());
        LabHarness::settle();
    }

    QPushButton* button(const QString& text) const {
        for (auto* b : window->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible()) return b;
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
    TesselPanel* panel = nullptr;
};

TEST_F(TesselPanelTest, TheBodyHasThreeForms) {
    open();
    EXPECT_EQ(panel->body()->currentIndex(), 0);
    EXPECT_TRUE(window->findChild<StyledLabel*>() != nullptr);
    EXPECT_FALSE(button("Try again")) << "waking up: no button yet";

    service.route("GET", "/tessel/state", FakeHttpServer::Reply{.dropConnection = true});
    load();
    EXPECT_EQ(panel->body()->currentIndex(), 0);
    ASSERT_TRUE(button("Try again"));

    routes.setState(FakeTesselRoutes::availableState({{"available", false}, {"message", nullptr}}));
    QTest::mouseClick(button("Try again"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !ui->tessel().offline() && !ui->tessel().loading(); }));
    LabHarness::settle();
    EXPECT_EQ(panel->body()->currentIndex(), 1);
    bool resting = false;
    for (auto* l : window->findChildren<StyledLabel*>()) resting |= l->isVisible() && l->text() == "Tessel is resting just now.";
    EXPECT_TRUE(resting);

    routes.setState(FakeTesselRoutes::availableState());
    load();
    EXPECT_EQ(panel->body()->currentIndex(), 2);
    EXPECT_TRUE(button("What is a mole?")) << "the greeting's suggestions";
}

TEST_F(TesselPanelTest, TheChatScrollsToEachNewMessageOnceItIsLaidOut) {
    open();
    load();
    QScrollBar* bar = panel->scrollArea()->verticalScrollBar();
    const std::string answer = QStringLiteral("A mole is a counting word, like a dozen. ").repeated(12).toStdString();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        routes.answer(FakeTesselRoutes::answerOf(Json{{"id", 10 + i}, {"role", "tessel"}, {"text", answer}}));
        QTest::keyClicks(panel->input(), QStringLiteral("What is a mole, again and again? ").repeated(3));
        QTest::keyClick(panel->input(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return int(routes.asks().size()) == i + 1 && !ui->tessel().thinking(); }));
        // The newest message ends in sight: the list is at its end.
        EXPECT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }, 5000))
            << bar->value() << " of " << bar->maximum();
    }
    ASSERT_GT(bar->maximum(), 0) << "the chat is longer than the panel";
    // The student scrolls back up to read: a message laid out again below
    // does not pull the list away.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    LabHarness::settle();
    panel->resize(panel->width() - 20, panel->height());
    LabHarness::settle();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(TesselPanelTest, SendRules) {
    open();
    load();
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    QTest::keyClicks(panel->input(), "   ");
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    QTest::keyClick(panel->input(), Qt::Key_Return);
    EXPECT_EQ(routes.asks().size(), 0);

    // A photo alone asks "Explain this question."; typed text goes with the
    // photo in place of a chip's fixed text.
    panel->input()->clear();
    panel->setPhoto(QByteArray("PNG"));
    LabHarness::settle();
    EXPECT_TRUE(panel->sendButton()->isEnabled());
    QTest::mouseClick(panel->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1 && !ui->tessel().thinking(); }));
    auto parts = test::parseMultipart(routes.asks()[0]);
    ASSERT_TRUE(parts);
    EXPECT_EQ((*parts)[0].body, "Explain this question.");
    EXPECT_FALSE(panel->photo());

    panel->setPhoto(QByteArray("JPG"));
    QTest::keyClicks(panel->input(), "is 4 right?");
    LabHarness::settle();
    QTest::mouseClick(button("Mark my answer"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 2 && !ui->tessel().thinking(); }));
    parts = test::parseMultipart(routes.asks()[1]);
    ASSERT_TRUE(parts);
    EXPECT_EQ((*parts)[0].body, "is 4 right?");
    EXPECT_EQ(parts->last().body, "JPG");
    EXPECT_TRUE(panel->input()->toPlainText().isEmpty());

    panel->setPhoto(QByteArray("JPG"));
    LabHarness::settle();
    QTest::mouseClick(button("Mark my answer"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 3 && !ui->tessel().thinking(); }));
    EXPECT_EQ((*test::parseMultipart(routes.asks()[2]))[0].body, "Mark my answer like a WAEC examiner.");

    // Enter alone sends; Shift+Enter breaks the line.
    QTest::keyClicks(panel->input(), "one");
    QTest::keyClick(panel->input(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(panel->input(), "two");
    QTest::keyClick(panel->input(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 4; }));
    EXPECT_EQ(parseJson(routes.asks()[3].body)["question"], "one\ntwo");
}

TEST_F(TesselPanelTest, EverythingWaitsWhileThinking) {
    open();
    load();
    service.routeOnce("POST", "/tessel/ask",
                      FakeHttpServer::Reply{.body = FakeTesselRoutes::answerOf({{"id", 2}, {"text", "Done"}}).dump().c_str(),
                                            .headers = {{"Content-Type", "application/json"}},
                                            .delayMs = 400});
    QTest::keyClicks(panel->input(), "slow one");
    QTest::keyClick(panel->input(), Qt::Key_Return);
    LabHarness::settle();
    ASSERT_TRUE(ui->tessel().thinking());
    QTest::keyClicks(panel->input(), "second");
    LabHarness::settle();
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    EXPECT_FALSE(panel->photoButton()->isEnabled());
    EXPECT_EQ(panel->moodText(), "Thinking…");
    QTest::keyClick(panel->input(), Qt::Key_Return);
    EXPECT_EQ(panel->input()->toPlainText(), "second") << "Enter sends nothing while thinking";
    EXPECT_EQ(panel->shownCount(), 2) << "the question and the typing dots";
    ASSERT_TRUE(waitUntil([&] { return !ui->tessel().thinking(); }));
    LabHarness::settle();
    EXPECT_EQ(routes.asks().size(), 1);
    EXPECT_TRUE(panel->sendButton()->isEnabled());
}

TEST_F(TesselPanelTest, ASignedOutReplyIsLoggedNotShown) {
    QStringList shown;
    setMessageSink([&](const QString& message) { shown << message; });
    open();
    load();
    routes.refuse(401, {{"error", "signed_out"}, {"message", "Sign in again."}});
    QTest::keyClicks(panel->input(), "hi");
    QTest::keyClick(panel->input(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1 && !ui->tessel().thinking(); }));
    LabHarness::settle();
    setMessageSink({});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(panel->input()->isEnabled());
}

TEST_F(TesselPanelTest, ANewMessageLeavesTheRowsShownInPlace) {
    routes.setState(FakeTesselRoutes::availableState(
        {{"conversation",
          {{"id", "c1"}, {"messages", Json::array({{{"id", 1}, {"text", "One"}}, {{"id", 2}, {"text", "Two"}}})}}}}));
    open();
    load();
    auto rows = [&] {
        QList<QPointer<QWidget>> out;
        for (auto* w : panel->scrollArea()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            out.append(w);
        return out;
    };
    const auto before = rows();
    ASSERT_EQ(before.size(), 2);
    runTask(ui->send("Three?"));
    LabHarness::settle();
    const auto after = rows();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_TRUE(before[0] && before[1]);
}

TEST_F(TesselPanelTest, MoodLines) {
    const std::vector<std::pair<const char*, const char*>> lines = {
        {"warm", "Here for you"},      {"cheer", "So happy for you"}, {"proud", "Proud of you"},
        {"calm", "Take a breath"},     {"think", "Thinking…"},        {"encourage", "You can do this"},
        {"grumpy", "Here for you"}};
    for (const auto& [mood, line] : lines) EXPECT_EQ(TesselPanel::moodLine(mood), line) << mood;
}

TEST_F(TesselPanelTest, GreetingToolPromptsAndNewConversation) {
    openTool();
    open(ui->tool);
    load();
    EXPECT_TRUE(button("Show me how this tool works.")) << "the greeting carries the tool's prompts";
    EXPECT_FALSE(button("Show me")) << "no chips with an empty conversation";
    runTask(ui->send("hello"));
    LabHarness::settle();
    EXPECT_FALSE(button("Show me how this tool works."));
    ASSERT_TRUE(button("Show me"));
    QTest::mouseClick(button("What am I seeing?"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 2 && !ui->tessel().thinking(); }));
    EXPECT_EQ(parseJson(routes.asks()[1].body)["question"], "Explain what I am seeing now.");
    LabHarness::settle();
    ui->startConversation();
    LabHarness::settle();
    EXPECT_FALSE(button("Show me")) << "hands-free hides them";
    EXPECT_TRUE(button("End"));
    ui->endConversation();

    auto* restart = window->findChildren<QToolButton*>()[1];
    ASSERT_EQ(restart->toolTip(), "New conversation");
    QTest::mouseClick(restart, Qt::LeftButton);
    LabHarness::settle();
    EXPECT_TRUE(button("Show me how this tool works.")) << "the greeting is back at once";
}

TEST_F(TesselPanelTest, FreshMessagesRiseAndLoadedOnesDoNot) {
    routes.setState(FakeTesselRoutes::availableState(
        {{"conversation", {{"id", "c1"}, {"messages", Json::array({{{"id", 1}, {"text", "Earlier"}}})}}}}));
    test::ManualAnimations animations;
    PlatformMotion::instance().setDisableAnimations(false);
    open();
    // With motion on, only the fresh rows fade in.
    auto prefsDir = std::make_unique<QTemporaryDir>();
    auto prefs = DeskPrefs::load(prefsDir->path());
    PrefsScope::provide(window.get(), prefs.get());
    load();
    runTask(ui->send("now"));
    LabHarness::settle();
    int rising = 0, still = 0;
    for (auto* w : panel->scrollArea()->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->graphicsEffect()) ++rising;
        else ++still;
    }
    EXPECT_EQ(rising, 2) << "the question and its reply";
    EXPECT_GE(still, 1) << "the loaded message";
}

TEST_F(TesselPanelTest, CloseVoiceAndCopy) {
    routes.setState(FakeTesselRoutes::availableState({{"voice", {{"available", true}, {"on", true}}}}));
    open();
    load();
    ui->show();
    auto buttons = window->findChildren<QToolButton*>();
    QToolButton* voice = buttons[0];
    QToolButton* close = buttons[2];
    EXPECT_EQ(voice->toolTip(), "Reading replies aloud");

    const QString url = routes.serveFile("r.wav", test::toneWav(50));
    auto saying = start(ui->say(url));
    ASSERT_TRUE(waitUntil([&] { return ui->playing(); }));
    QTest::mouseClick(voice, Qt::LeftButton);
    EXPECT_FALSE(ui->playing()) << "voice off stops the playback at once";
    ASSERT_TRUE(waitUntil([&] { return *saying; }));
    LabHarness::settle();
    EXPECT_EQ(voice->toolTip(), "Read replies aloud");

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(ui->open()) << "no onClose: the panel hides";

    runTask(ui->send("copy me"));
    LabHarness::settle();
    QPushButton* copy = nullptr;
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == "Copy" && !copy) copy = b; // the question's
    ASSERT_TRUE(copy);
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "copy me");

    int closed = 0;
    open(std::nullopt, [&] { ++closed; });
    QTest::mouseClick(window->findChildren<QToolButton*>()[2], Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

TEST_F(TesselPanelTest, PhotosFromTheServiceGoWithTheTokenOnlyToItsOrigin) {
    FakeHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    picture.save(&out, "PNG");
    elsewhere.route("GET", "/p.png", FakeHttpServer::Reply::raw(png).withHeader("Content-Type", "image/png"));
    const QString own = routes.serveFile("q.png", png, "image/png");
    const QString other = elsewhere.baseUrl().toString() + "/p.png";
    routes.setState(FakeTesselRoutes::availableState(
        {{"conversation",
          {{"id", "c1"},
           {"messages", Json::array({{{"role", "user"}, {"text", "a"}, {"photo", own.toStdString()}},
                                     {{"role", "user"}, {"text", "b"}, {"photo", other.toStdString()}},
                                     {{"role", "user"}, {"text", "c"}, {"photo", "file:///etc/hosts"}}})}}}}));
    open();
    load();
    ASSERT_TRUE(waitUntil([&] { return elsewhere.requests().size() == 1 && routes.count("GET", "/tessel-audio/q.png") == 1; }));
    EXPECT_TRUE(elsewhere.requests()[0].header("Authorization").isEmpty());
    EXPECT_EQ(service.lastRequest("GET", "/tessel-audio/q.png").header("Authorization"), "Bearer test-token");
    ASSERT_TRUE(waitUntil([&] {
        int shown = 0;
        for (auto* l : window->findChildren<QLabel*>("TesselPhoto")) shown += l->pixmap().isNull() ? 0 : 1;
        return shown == 3;
    }));
}

// ---- Attaching a picture ---------------------------------------------------------

QByteArray noisePng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, random->generate() | 0xFF000000u);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "PNG");
    return png;
}

TEST_F(TesselPanelTest, PicturesPast4MiBAreShrunkTo1568PixelsWide) {
    // A noisy picture padded past its end to the exact sizes.
    QByteArray base = noisePng(2000, 600);
    ASSERT_LT(base.size(), TesselPanel::kShrinkAbove);
    QByteArray exact = base + QByteArray(int(TesselPanel::kShrinkAbove - base.size()), '\0');
    QByteArray over = exact + QByteArray(1, '\0');
    EXPECT_EQ(photoForUpload(exact), exact);
    const QByteArray shrunk = photoForUpload(over);
    ASSERT_TRUE(shrunk.startsWith("\x89PNG"));
    QImage read = QImage::fromData(shrunk);
    EXPECT_EQ(read.width(), 1568);
    EXPECT_EQ(read.height(), 470);
    // A narrow picture is never enlarged; one that cannot be read stays as it is.
    const QByteArray narrow = noisePng(1200, 800) + QByteArray(int(TesselPanel::kShrinkAbove), '\0');
    EXPECT_EQ(QImage::fromData(photoForUpload(narrow)).width(), 1200);
    const QByteArray junk(int(TesselPanel::kShrinkAbove) + 1, 'x');
    EXPECT_EQ(photoForUpload(junk), junk);

    QTemporaryDir dir;
    const QString path = dir.filePath("big.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(over);
    file.close();
    open();
    load();
    panel->setPicker([path](QWidget*, std::function<void(QString)> chosen) { chosen(path); });
    QTest::mouseClick(panel->photoButton(), Qt::LeftButton);
    ASSERT_TRUE(panel->photo());
    EXPECT_EQ(*panel->photo(), shrunk);
    EXPECT_TRUE(panel->input()->hasFocus());
}

} // namespace
} // namespace qb
