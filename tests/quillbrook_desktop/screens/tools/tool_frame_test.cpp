#include "tool_host_fixture.h"

#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/lab_sample_tool.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::Assistant;
using test::HostScene;
using test::SpotTool;
using Reply = test::FakeHttpServer::Reply;

// A host whose tool is the spot tool inside a ToolFrame.
struct FramedScene {
    explicit FramedScene(int width = 1280) {
        window.resize(width, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        tool = new SpotTool;
        frame = new ToolFrame(QStringLiteral("Spot lab"), QStringLiteral("Points at things"), QColor(0xFF0E1438),
                              QStringLiteral("science"), tool);
        host = new ToolHost(QStringLiteral("spot"), QStringLiteral("Spot lab"), frame);
        layout->addWidget(host);
        host->controller()->setSleeper(time.sleeper());
        window.show();
        HostScene::settle();
    }
    void rebuild() {
        frame->markNeedsRebuild();
        HostScene::settle();
    }

    test::FakeClock clock;
    test::LabTime time{clock};
    QWidget window;
    ToolHost* host;
    ToolFrame* frame;
    SpotTool* tool;
};

TEST(ToolFrame, ShowsTheAskButtonUntilALoadSaysTheAssistantIsUnavailable) {
    Assistant a;
    FramedScene s;
    ToolAskButton* ask = s.frame->askButton();
    EXPECT_FALSE(a.ui->tessel().loaded());
    EXPECT_TRUE(ask->isVisible()) << "before the state has loaded";
    EXPECT_EQ(ask->labelText(), "Ask Tessel");
    EXPECT_EQ(ask->toolTip(), "Ask Tessel about this tool, or to show you (Ctrl J)");

    a.service.route("GET", "/tessel/state", Reply{.dropConnection = true});
    test::runTask(a.ui->tessel().load());
    ASSERT_TRUE(a.ui->tessel().offline());
    s.rebuild();
    EXPECT_TRUE(ask->isVisible()) << "while offline";

    a.routes.setState(test::FakeTesselRoutes::availableState({{"available", false}, {"name", "Zara"}}));
    test::runTask(a.ui->tessel().load());
    EXPECT_TRUE(ask->isVisible()) << "the frame does not listen to the assistant";
    s.rebuild();
    EXPECT_FALSE(ask->isVisible()) << "hidden at the next rebuild";
    s.host->open(true);
    EXPECT_TRUE(s.host->panelOpen()) << "the panel is still there for Ctrl+J";

    a.routes.setState(test::FakeTesselRoutes::availableState({{"name", "Zara"}}));
    test::runTask(a.ui->tessel().load());
    s.rebuild();
    EXPECT_EQ(ask->labelText(), "Ask Zara");
}

TEST(ToolFrame, TwoTapsOpenAndCloseThePanelAndTheButtonFollowsIt) {
    Assistant a;
    FramedScene s;
    ToolAskButton* ask = s.frame->askButton();
    const QImage closedLook = ask->grab().toImage();
    QTest::mouseClick(ask, Qt::LeftButton);
    HostScene::settle();
    EXPECT_TRUE(s.host->panelOpen());
    EXPECT_TRUE(ask->isOpen());
    EXPECT_NE(ask->grab().toImage(), closedLook) << "light with an accent border";
    QTest::mouseClick(ask, Qt::LeftButton);
    HostScene::settle();
    EXPECT_FALSE(s.host->panelOpen());
    EXPECT_FALSE(ask->isOpen());
    EXPECT_EQ(ask->grab().toImage(), closedLook);

    // Closed another way, the button still turns back.
    QTest::mouseClick(ask, Qt::LeftButton);
    HostScene::settle();
    QToolButton* close = nullptr;
    for (auto* b : s.host->panel()->findChildren<QToolButton*>())
        if (b->toolTip() == "Close") close = b;
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    HostScene::settle();
    EXPECT_FALSE(s.host->panelOpen());
    EXPECT_FALSE(ask->isOpen());
}

TEST(ToolFrame, WithoutAHostOrForATeacherItOffersLess) {
    {
        auto* tool = new SpotTool;
        ToolFrame alone(QStringLiteral("A title far too long to fit in the narrow window of this test at all"),
                        QStringLiteral("Sub"), QColor(0xFF0E1438), QStringLiteral("science"), tool);
        alone.resize(300, 400);
        alone.show();
        HostScene::settle();
        EXPECT_FALSE(alone.demosButton()->isVisible());
        EXPECT_FALSE(alone.askButton()->isVisible());
        EXPECT_EQ(alone.titleLabel()->elideMode(), Qt::ElideRight);
        EXPECT_TRUE(alone.titleLabel()->shownText().endsWith(QChar(0x2026))) << "one line, cut";
        EXPECT_EQ(alone.subtitleLabel()->elideMode(), Qt::ElideRight);
    }
    Assistant teacher(/*teacher=*/true);
    FramedScene s;
    EXPECT_TRUE(s.frame->demosButton()->isVisible());
    EXPECT_FALSE(s.frame->askButton()->isVisible());
    ASSERT_EQ(s.frame->demosMenu()->actions().size(), 1);
    EXPECT_EQ(s.frame->demosMenu()->actions()[0]->text(), "Show the top");
}

TEST(ToolFrame, ADemoReplacesAnAssistantScriptAndHushesItButLeavesAReplyBeingRead) {
    Assistant a;
    FramedScene s;
    LabController* c = s.host->controller();
    int hushes = 0;
    [](QCoro::Task<void> t) -> QCoro::Task<void> { co_await std::move(t); }(
        c->play({SpotTool::say("Assistant speaking.", "top")}, QStringLiteral("Squeeze"), [&] { ++hushes; }));
    HostScene::settle();
    ASSERT_TRUE(c->playing());

    s.frame->demosMenu()->actions()[0]->trigger();
    HostScene::settle();
    EXPECT_EQ(hushes, 1) << "the replaced script's voice is silenced";
    EXPECT_EQ(c->title(), "Show the top");
    EXPECT_EQ(s.host->narration()->titleText(), "Show the top");
    const int asked = int(s.time.asked().size());
    s.time.advance(LabController::kSlice);
    EXPECT_GT(int(s.time.asked().size()), asked) << "the demo waits reading time, with no voice";
    c->stop();
    HostScene::settle();

    // A reply read aloud, no script: choosing a demo leaves the voice alone.
    const QString voice = a.routes.serveVoice(7);
    [](QCoro::Task<void> t) -> QCoro::Task<void> { co_await std::move(t); }(a.ui->say(voice));
    ASSERT_TRUE(test::waitUntil([&] { return a.ui->playing(); }));
    const int stops = a.player->stops;
    s.frame->playDemo(0);
    HostScene::settle();
    EXPECT_TRUE(c->playing());
    EXPECT_TRUE(a.ui->playing());
    EXPECT_EQ(a.player->stops, stops);
    c->stop();
    a.player->finish();
    HostScene::settle();
}

// The sample tool mid-demo with the panel open beside it: ring, bubble and
// panel in one picture (written to $QB_SHOTS when set).
TEST(ToolFrame, TheSampleToolMidDemoShowsTheRingTheBubbleAndThePanel) {
    Assistant a;
    test::MotionPrefs still(false);  // no fade caught half-way
    QWidget window;
    window.resize(1280, 800);
    PrefsScope::provide(&window, still.get());
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new ToolFrame(QStringLiteral("Gas lab"), QStringLiteral("Squeeze it and watch the pressure"),
                                QColor(0xFF0F766E), QStringLiteral("science"), new test::LabSampleTool);
    auto* host = new ToolHost(QStringLiteral("gas"), QStringLiteral("Gas lab"), frame);
    layout->addWidget(host);
    test::FakeClock clock;
    test::LabTime time(clock);
    host->controller()->setSleeper(time.sleeper());
    window.show();
    HostScene::settle();
    host->open(true);
    frame->playDemo(0);
    ASSERT_TRUE(test::waitUntil([&] { return host->ring().has_value(); }));
    HostScene::settle();
    host->pulseFrame();

    EXPECT_TRUE(host->narration()->isVisible());
    EXPECT_TRUE(host->panelBox()->isVisible());
    const QImage shot = window.grab().toImage();
    if (const QByteArray dir = qgetenv("QB_SHOTS"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("tool_host_mid_demo.png"));
    // The ring's blue on the left edge of the pointed reading.
    const QRectF ring = *host->ring();
    const QPoint edge = host->stack()->mapTo(&window, QPointF(ring.left(), ring.center().y()).toPoint());
    const QColor at = shot.pixelColor(edge * shot.devicePixelRatio());
    EXPECT_GT(at.blue(), at.red() + 60) << at.name().toStdString();
    host->controller()->stop();
}

} // namespace
} // namespace qb
