#include "pattern_fixture.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::PatternScene;

TEST(PatternTool, LabStateOfEachModeMatchesTheGoldenFile) {
    PatternScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_PATTERN_GOLDEN_DIR "/pattern_sample.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(PatternTool, EveryDemoReplaysInItsHost) {
    PatternScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(PatternTool, ClosingTheToolMidDemoEndsTheDemoQuietly) {
    PatternScene s;
    const auto demo = s.harness.tool()->labDemos().at(0);
    const auto run = s.harness.start(demo.steps, demo.title);
    s.harness.time().advance(10);
    ASSERT_FALSE(run->finished);
    ASSERT_TRUE(s.harness.controller().playing());
    s.harness.closeTool();
    s.harness.time().run([&] { return run->finished; });
    EXPECT_TRUE(run->finished);
    EXPECT_FALSE(run->error) << "the demo ended with an error";
}

TEST(ToolScreen, ColumnAndPanelStandWhereThePatternPutsThem) {
    PatternScene s;
    ToolScreen* screen = s.tool().screen();
    QWidget* body = screen->frame()->body();
    QWidget* column = screen->modeSwitch()->parentWidget();
    EXPECT_EQ(column->width(), 380);
    EXPECT_EQ(column->mapTo(body, QPoint(0, 0)), QPoint(28, 22));
    const QRect panel = screen->panel()->geometry();
    EXPECT_EQ(panel.left(), 28 + 380 + 18);
    EXPECT_EQ(body->width() - panel.right() - 1, 28);
    EXPECT_EQ(body->height() - panel.bottom() - 1, 22);
    EXPECT_EQ(screen->panel()->padding(), QMargins(14, 14, 14, 14));
    EXPECT_EQ(screen->panel()->border(), QColor(0xFFE3E7F7));
    EXPECT_EQ(screen->panel()->radius(), 20);
    EXPECT_EQ(screen->list()->y() - screen->modeSwitch()->geometry().bottom() - 1, 12);
    // The drawing fills the panel inside its 1-px border and padding.
    EXPECT_EQ(screen->canvas()->size(), screen->panel()->size() - QSize(30, 30));
}

TEST(ToolScreen, AModeChangeMakesANewListAndTouchesNothingElse) {
    PatternScene s;
    ToolScreen* screen = s.tool().screen();
    s.set("load", 60);
    const int question = s.practice().serial();
    QScrollArea* momentsList = screen->list();

    s.set("mode", "practise");
    EXPECT_EQ(screen->mode(), "practise");
    EXPECT_EQ(screen->modeSwitch()->selected(), "practise");
    EXPECT_NE(screen->list(), momentsList);
    EXPECT_EQ(screen->canvas(), nullptr);
    EXPECT_NE(qobject_cast<QScrollArea*>(screen->right()), nullptr) << "the right column scrolls";

    // Picked from the switch itself, as a learner does.
    QAbstractButton* moments = screen->modeSwitch()->buttons().at(0);
    moments->click();
    s.settle();
    EXPECT_EQ(screen->mode(), "moments");
    EXPECT_EQ(s.tool().load, 60);
    EXPECT_EQ(s.practice().serial(), question);
    EXPECT_EQ(screen->list()->verticalScrollBar()->value(), 0);
    ASSERT_NE(screen->canvas(), nullptr);
}

TEST(ToolScreen, TheDrawingIsPaintedAfreshFromTheStateOnEachRebuild) {
    PatternScene s;
    s.tool().screen()->canvas()->repaint();
    const int before = s.tool().beamPaints;
    s.set("load", 80);
    s.tool().screen()->canvas()->repaint();
    EXPECT_GT(s.tool().beamPaints, before);
    EXPECT_EQ(s.reading("moment"), "160 N m");
}

// A tool whose Part puts the switch in the scrolling list and keeps the
// right side its own (no panel), as the BASIC runner does.
TEST(ToolScreen, TheSwitchCanHeadTheListAndARightSideCanBeTheToolsOwn) {
    QPointer<QLabel> own;
    int changes = 0;
    ToolScreen screen({.title = QStringLiteral("Runner"),
                       .modes = {{.name = QStringLiteral("run"),
                                  .label = QStringLiteral("Run a program"),
                                  .left = [] { return QList<QWidget*>{new QLabel(QStringLiteral("10 PRINT 1"))}; },
                                  .right = [&] { return own = new QLabel(QStringLiteral("console")); },
                                  .ownRight = true},
                                 {.name = QStringLiteral("output"),
                                  .label = QStringLiteral("What is the output?"),
                                  .paint = [](QPainter&, const QRectF&) {}}},
                       .onModeChanged = [&](const QString&) { ++changes; },
                       .switchInList = true});
    screen.resize(1280, 800);
    screen.show();
    test::LabHarness::settle();
    EXPECT_TRUE(screen.list()->widget()->isAncestorOf(screen.modeSwitch()));
    EXPECT_TRUE(screen.panel()->isHidden());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->x(), 28 + 380 + 18);

    screen.setMode(QStringLiteral("output"));
    screen.setMode(QStringLiteral("output"));   // the mode shown: nothing
    screen.setMode(QStringLiteral("unknown"));  // no such mode: nothing
    test::LabHarness::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(own) << "the old right side is gone";
    EXPECT_TRUE(screen.list()->widget()->isAncestorOf(screen.modeSwitch())) << "the switch moved to the new list";
    EXPECT_TRUE(screen.modeSwitch()->isVisible());
    EXPECT_TRUE(screen.panel()->isVisible());
    EXPECT_NE(screen.canvas(), nullptr);
}

} // namespace
} // namespace qb
