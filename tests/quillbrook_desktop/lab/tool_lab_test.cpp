#include "quillbrook_desktop/lab/tool_lab.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "testkit/lab_harness.h"
#include "testkit/lab_sample_tool.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

using test::LabHarness;
using test::LabSampleTool;

class ToolLabTest : public ::testing::Test {
protected:
    LabHarness harness{[] { return new LabSampleTool(); }};
    LabSampleTool& tool() { return *static_cast<LabSampleTool*>(harness.view()); }

    // The readings of the lab state by id.
    Json reading(const Json& state, const std::string& id) {
        for (const auto& r : state["readings"])
            if (r["id"] == id) return r;
        return nullptr;
    }
};

TEST_F(ToolLabTest, TheFirstOfTwoControlsWithOneIdIsUsed) {
    int extraRuns = 0;
    tool().extra = {LabControl::action({.id = "reset", .label = "Again", .run = [&] { ++extraRuns; }}),
                    LabControl::number({.id = "volume", .label = "Twice", .value = [] { return 0.0; }})};
    EXPECT_EQ(tool().labControl("volume")->label, "Volume");
    EXPECT_TRUE(tool().labPress("reset"));
    EXPECT_EQ(tool().resets, 1);
    EXPECT_EQ(extraRuns, 0);
    EXPECT_TRUE(tool().labSet("volume", 2));
    EXPECT_EQ(tool().volume, 2);
}

TEST_F(ToolLabTest, ModeIsSetByItsLabelInAnyCase) {
    EXPECT_TRUE(tool().labSet("mode", "PRACTISE"));
    EXPECT_EQ(tool().mode, "practise");
    EXPECT_TRUE(tool().labSet("mode", "Pressure"));
    EXPECT_EQ(tool().mode, "pressure");
}

TEST_F(ToolLabTest, RefusedCallsChangeAndRebuildNothing) {
    LabHarness::settle();
    const int rebuilds = tool().rebuildCount();
    struct Row {
        const char* name;
        std::function<bool()> call;
    };
    const Row rows[] = {
        {"set on an action", [&] { return tool().labSet("reset", true); }},
        {"unreadable number", [&] { return tool().labSet("volume", "a few"); }},
        {"unknown option", [&] { return tool().labSet("gas", "argon"); }},
        {"unknown id set", [&] { return tool().labSet("nope", 1); }},
        {"press a choice", [&] { return tool().labPress("gas"); }},
        {"unknown id press", [&] { return tool().labPress("nope"); }},
    };
    for (const auto& row : rows) EXPECT_FALSE(row.call()) << row.name;
    LabHarness::settle();
    EXPECT_EQ(tool().rebuildCount(), rebuilds);
    EXPECT_EQ(tool().resets, 0);
    EXPECT_EQ(tool().volume, 4);
    EXPECT_EQ(tool().gas, "he");

    EXPECT_TRUE(tool().labSet("volume", "7.3"));
    EXPECT_EQ(tool().volume, 7.5);  // snapped to the half-litre grid
    LabHarness::settle();
    EXPECT_GT(tool().rebuildCount(), rebuilds);
}

TEST_F(ToolLabTest, AToolOutOfItsWindowTakesNothing) {
    auto* view = harness.view();
    view->setParent(nullptr);
    EXPECT_FALSE(tool().labMounted());
    EXPECT_FALSE(tool().labSet("volume", 2));
    EXPECT_FALSE(tool().labPress("reset"));
    EXPECT_EQ(tool().resets, 0);
    harness.window().layout()->addWidget(view);
}

TEST_F(ToolLabTest, OnlyUnplacedReadingsOfTheCurrentPageAreMarked) {
    // Pressure page: the temperature has no widget; the log is laid out but
    // scrolled far below the fold, which still counts as shown; the
    // practice page's readings are never marked.
    Json state = tool().labState();
    EXPECT_EQ(reading(state, "temperature")["shown"], false);
    EXPECT_FALSE(reading(state, "pressure").contains("shown"));
    EXPECT_FALSE(reading(state, "log").contains("shown"));
    EXPECT_FALSE(reading(state, "question").contains("shown"));
    EXPECT_FALSE(reading(state, "their_answer").contains("shown"));
    for (const auto& c : state["controls"]) EXPECT_FALSE(c.contains("shown"));
    ASSERT_TRUE(tool().scroll()->verticalScrollBar()->maximum() > 0);
    EXPECT_EQ(tool().scroll()->verticalScrollBar()->value(), 0);

    // Practise page: the log (every page) now sits on a hidden page.
    ASSERT_TRUE(tool().labSet("mode", "practise"));
    LabHarness::settle();
    state = tool().labState();
    EXPECT_FALSE(reading(state, "question").contains("shown"));
    EXPECT_EQ(reading(state, "their_answer")["shown"], false);
    EXPECT_EQ(reading(state, "log")["shown"], false);
    EXPECT_FALSE(reading(state, "temperature").contains("shown"));
    EXPECT_EQ(dumpJson(reading(state, "their_answer")),
              R"({"id":"their_answer","label":"Their answer","value":"none yet","mode":"practise","shown":false})");
}

TEST(ToolLab, WithoutAControllerNoReadingIsMarked) {
    QWidget window;
    window.resize(800, 600);
    auto* tool = new LabSampleTool(&window);
    window.show();
    LabHarness::settle();
    EXPECT_EQ(tool->labController(), nullptr);
    const Json state = tool->labState();
    for (const auto& r : state["readings"]) EXPECT_FALSE(r.contains("shown")) << r.dump();
}

TEST_F(ToolLabTest, ASecondToolReplacesTheFirst) {
    auto* first = harness.view();
    ASSERT_EQ(harness.controller().tool(), dynamic_cast<ToolLab*>(first));
    auto* second = new LabSampleTool();
    harness.window().layout()->addWidget(second);
    EXPECT_EQ(harness.controller().tool(), static_cast<ToolLab*>(second));
    delete first;  // detaching the replaced tool leaves the second attached
    EXPECT_EQ(harness.controller().tool(), static_cast<ToolLab*>(second));
    EXPECT_EQ(second->labController(), &harness.controller());
    delete second;
    EXPECT_EQ(harness.controller().tool(), nullptr);
}

TEST_F(ToolLabTest, DisposingTheToolMidScriptHushesWithoutNotifying) {
    int hushes = 0;
    const auto run = harness.start({LabStep{.say = QString(200, QLatin1Char('x'))}}, QString("Long"), [&] { ++hushes; });
    harness.time().advance(1000);
    ASSERT_TRUE(harness.controller().playing());
    QSignalSpy notified(&harness.controller(), &LabController::changed);
    const qint64 generation = harness.controller().generation();
    delete harness.view();
    EXPECT_EQ(hushes, 1);
    EXPECT_FALSE(harness.controller().playing());
    EXPECT_FALSE(harness.controller().said());
    EXPECT_GT(harness.controller().generation(), generation);
    EXPECT_EQ(harness.controller().tool(), nullptr);
    harness.time().advance(40);
    EXPECT_TRUE(run->finished);
    EXPECT_EQ(notified.count(), 0);
}

TEST_F(ToolLabTest, DisposingTheControllerMidScriptStopsItSilently) {
    int hushes = 0;
    const auto run = harness.start({LabStep{.say = QString("A short line to read")}}, std::nullopt, [&] { ++hushes; });
    harness.time().advance(400);
    QSignalSpy notified(&harness.controller(), &LabController::changed);
    harness.controller().dispose();
    harness.controller().setTesselOpen(true);  // nobody is told any more
    harness.time().advance(40);
    EXPECT_TRUE(run->finished);
    EXPECT_EQ(notified.count(), 0);
    EXPECT_EQ(hushes, 0);  // dispose neither ends the script nor hushes it
    EXPECT_TRUE(harness.controller().disposed());
}

TEST_F(ToolLabTest, TheSampleToolsDemosReplay) { EXPECT_EQ(harness.replayDemos(), QStringList()); }

TEST_F(ToolLabTest, ABrokenDemoIsReported) {
    // A demo is checked, not only played: a set that no control takes, a
    // press of a choice and a point at nothing on screen each fail it.
    struct BrokenTool : LabSampleTool {
        std::vector<LabDemo> labDemos() const override {
            return {{"Broken",
                     {LabStep{.set = {{"volume", "lots"}}}, LabStep{.press = QString("gas")},
                      LabStep{.point = QString("temperature")}}}};
        }
    };
    LabHarness broken([] { return new BrokenTool(); });
    const QStringList problems = broken.replayDemos();
    ASSERT_EQ(problems.size(), 3) << problems.join("\n").toStdString();
    EXPECT_TRUE(problems[0].contains("volume"));
    EXPECT_TRUE(problems[1].contains("gas"));
    EXPECT_TRUE(problems[2].contains("temperature"));
}

TEST_F(ToolLabTest, GoldenLabStates) {
    const QString mismatch = harness.goldenMismatch(QStringLiteral(QB_LAB_GOLDEN_DIR "/lab_sample_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

} // namespace
} // namespace qb
