#include "quillbrook_desktop/screens/tools/networks/networks_paint.h"
#include "quillbrook_desktop/screens/tools/networks/networks_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include "../framed_tool_scene.h"
#include "../tool_checks.h"

#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace qb::networks {
namespace {

QString t8(const char* s) { return QString::fromUtf8(s); }

struct NetworksScene : test::FramedToolScene<NetworksTool> {
    explicit NetworksScene(std::uint64_t seed = 9)
        : FramedToolScene(QStringLiteral("networks"), QStringLiteral("Networks and files"), [seed] { return new NetworksTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    PracticeWorking* working() const { return harness.view()->findChild<PracticeWorking*>(); }
    ResultTile* tile(const QString& label) const {
        for (auto* t : harness.view()->findChildren<ResultTile*>())
            if (t->label() == label) return t;
        return nullptr;
    }
};

TEST(NetworksTool, LabStateOfEachModeMatchesTheGoldenFile) {
    NetworksScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_NETWORKS_GOLDEN_DIR "/networks_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(NetworksTool, OpensOnAStarSendingToD) {
    NetworksScene s;
    EXPECT_EQ(s.text("route"), t8("A → D: A → Hub → D."));
    EXPECT_EQ(s.tile(t8("The message"))->value(), t8("Delivered"));
    EXPECT_EQ(s.tile(t8("A can reach"))->value(), t8("5 of 5"));
    EXPECT_EQ(s.tile(t8("A can reach"))->note(), t8("B, C, D, E, F"));
    EXPECT_EQ(s.tile(t8("Cables"))->value(), t8("6"));
    EXPECT_EQ(s.text("network"), t8("Every computer has its own cable to a central hub or switch."));
}

struct FaultCase {
    const char* topology;
    const char* fault;
    const char* to;
    const char* route;
    const char* reach;
};

TEST(NetworksTool, EachTopologyAndFaultGivesItsRouteAndReach) {
    NetworksScene s;
    const std::vector<FaultCase> cases{
        {"star", "device", "D", "A cannot reach D: the whole network is down.", "no computer"},
        {"star", "cable", "D", "A → D: A → Hub → D.", "4 of 5 computers: B, D, E, F"},
        {"bus", "none", "D", "A → D: A → J1 → J2 → J3 → J4 → D.", "5 of 5 computers: B, C, D, E, F"},
        {"bus", "cable", "D", "A cannot reach D: the whole network is down.", "no computer"},
        {"bus", "device", "C", "A cannot reach C: there is no working path.", "4 of 5 computers: B, D, E, F"},
        {"ring", "none", "F", "A → F: A → B → C → D → E → F, round the ring one way.", "5 of 5 computers: B, C, D, E, F"},
        {"ring", "device", "B", "A cannot reach B: the whole network is down.", "no computer"},
        {"mesh", "cable", "D", "A → D: A → B → D.", "5 of 5 computers: B, C, D, E, F"},
        {"tree", "none", "D", "A → D: A → Hub 1 → Root → Hub 2 → D.", "5 of 5 computers: B, C, D, E, F"},
        {"tree", "device", "D", "A cannot reach D: there is no working path.", "2 of 5 computers: B, C"},
        {"tree", "cable", "D", "A cannot reach D: there is no working path.", "2 of 5 computers: B, C"},
    };
    for (const FaultCase& c : cases) {
        ASSERT_TRUE(s.set("topology", c.topology));
        ASSERT_TRUE(s.set("fault", c.fault));
        ASSERT_TRUE(s.set("to", c.to));
        EXPECT_EQ(s.text("route"), t8(c.route)) << c.topology << ' ' << c.fault;
        EXPECT_EQ(s.text("reach"), t8(c.reach)) << c.topology << ' ' << c.fault;
    }
    s.set("topology", "star");
    s.set("fault", "device");
    EXPECT_EQ(s.tile(t8("The message"))->value(), t8("Cannot get through"));
    EXPECT_EQ(s.tile(t8("A can reach"))->value(), t8("0 of 5"));
    EXPECT_EQ(s.tile(t8("A can reach"))->note(), t8("No computer."));
    EXPECT_TRUE(s.text("network").endsWith(t8(" A device fails (Hub).")));
    s.set("topology", "mesh");
    s.set("fault", "cable");
    EXPECT_TRUE(s.text("network").endsWith(t8(" A cable breaks (A–D).")));
    EXPECT_TRUE(s.text("cables").startsWith(t8("15 cables for 6 computers in a mesh. Very reliable")));
    EXPECT_FALSE(s.set("to", "A")) << "A sends; it is no destination";
    EXPECT_FALSE(s.set("topology", "hexagon"));
}

// The assistant's values come from outside: a key that names nothing, or a
// value that is no number, is refused and changes nothing.
TEST(NetworksTool, OutsideValuesAreRefusedAndChangeNothing) {
    NetworksScene s;
    const Json before = s.harness.tool()->labState();
    const std::vector<std::pair<const char*, Json>> refused{
        {"topology", "hexagon"}, {"fault", "fire"},  {"to", "A"},          {"to", "G"},         {"to", nullptr},
        {"size", "big"},         {"size", "NaN"},    {"target", "Infinity"}, {"unit", "TB"},    {"speed", "5g"},
        {"medium", "tape"},      {"organisation", 2}, {"mode", "draw"},     {"route", "A"},      {"bytes", 3},
    };
    for (const auto& [id, value] : refused) {
        bool taken = true;
        EXPECT_NO_THROW(taken = s.set(id, value)) << id;
        EXPECT_FALSE(taken) << id << ' ' << value.dump();
    }
    EXPECT_FALSE(s.press("route"));
    EXPECT_EQ(s.harness.tool()->labState(), before);

    // The tool's own setters refuse the same, whoever calls them.
    s.tool().setDestination(t8("A"));
    s.tool().setUnit(t8("TB"));
    s.tool().setSpeed(7);
    s.tool().setMedium(-1);
    s.tool().setSize(std::nan(""));
    s.tool().setTarget(std::nan(""));
    s.settle();
    EXPECT_EQ(s.tool().destination(), t8("D"));
    EXPECT_EQ(s.tool().unit(), t8("MB"));
    EXPECT_EQ(s.tool().speed().id, t8("g4"));
    EXPECT_EQ(s.tool().medium().id, t8("cd"));
    EXPECT_EQ(s.tool().size(), 20);
    EXPECT_EQ(s.tool().target(), 2017);
}

TEST(NetworksTool, SizesTimesAndWhatFits) {
    NetworksScene s;
    s.set("mode", "sizes");
    EXPECT_EQ(s.text("transfer"),
              t8("20 MB = 20,971,520 bytes × 8 = 167,772,160 bits; ÷ 20,000,000 bits a second = 8.39 s over 4G (20 Mbps)"));
    EXPECT_EQ(s.text("ladder"), t8("167,772,160 bits = 20,971,520 bytes = 20,480 KB = 20 MB = 0.019531 GB"));
    EXPECT_EQ(s.text("fits"), t8("35 whole files on a CD (700 MB)"));
    EXPECT_EQ(s.tile(t8("Files that fit"))->note(), t8("Whole files of 20 MB on a CD (700 MB)."));
    EXPECT_EQ(s.tool().sizesMs(), 738);
    s.set("speed", "g3");
    EXPECT_EQ(s.tile(t8("Time to send it"))->value(), t8("1 min 24 s"));
    EXPECT_EQ(s.tool().sizesMs(), 1168);
    s.set("speed", "dialup");
    EXPECT_EQ(s.tile(t8("Time to send it"))->value(), t8("49 min 56 s"));
    s.set("size", 999);
    s.set("unit", "GB");
    s.set("medium", "floppy");
    EXPECT_EQ(s.tile(t8("Files that fit"))->value(), t8("0"));
    EXPECT_EQ(s.tool().sizesMs(), 3000);
    EXPECT_TRUE(s.set("size", 0));
    EXPECT_EQ(s.tool().size(), 1) << "clamped";
    EXPECT_EQ(s.row(t8("File size"))->valueText(), t8("1 GB"));
}

TEST(NetworksTool, FindingARecordInEachFile) {
    NetworksScene s;
    s.set("mode", "files");
    const std::vector<std::tuple<const char*, const char*, int>> cases{
        {"sequential", "17", 2240}, {"indexed", "6", 920}, {"direct", "1", 320}};
    for (const auto& [org, reads, ms] : cases) {
        s.set("organisation", org);
        EXPECT_EQ(s.tile(t8("Records read"))->value(), t8(reads)) << org;
        EXPECT_EQ(s.tool().filesMs(), ms) << org;
    }
    EXPECT_TRUE(s.text("found").startsWith(t8("1 to find 2017 in a random (direct) file. Each record's")));
    s.set("organisation", "indexed");
    EXPECT_TRUE(s.tile(t8("Records read"))->note()->endsWith(t8(". One read for the index, then along the block.")));
    EXPECT_TRUE(s.set("target", 2030));
    EXPECT_EQ(s.tool().target(), 2024) << "clamped";
}

TEST(NetworksTool, EveryDemoReplaysToItsEndWithItsResults) {
    NetworksScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    NetworksScene fresh;
    test::expectReadingsAt(
        fresh, fresh.harness.tool()->labDemos(),
        {{0, 0, "route", "A → D: A → Hub → D."},
         {0, 1, "reach", "no computer"},
         {0, 2, "route", "A → D: A → B → D."},
         {1, 1, "transfer", "20 MB = 20,971,520 bytes × 8 = 167,772,160 bits; ÷ 20,000,000 bits a second = 8.39 s over 4G (20 Mbps)"},
         {1, 2, "transfer", "20 MB = 20,971,520 bytes × 8 = 167,772,160 bits; ÷ 2,000,000 bits a second = 1 min 24 s over 3G (2 Mbps)"}});
    EXPECT_TRUE(fresh.text("found").startsWith(t8("1 to find 2017 in a random (direct) file.")));
    fresh.set("mode", "networks");
    EXPECT_TRUE(fresh.text("cables").startsWith(t8("15 cables")));
}

TEST(NetworksTool, ASendReplaysTheRouteOnTheClockAndAModeChangeDoesNot) {
    test::DesktopMotion desktop;
    NetworksScene s;
    EXPECT_EQ(s.tool().networkProgress(), 1) << "with motion off the drawing opens complete";
    EXPECT_FALSE(s.tool().animating());
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    EXPECT_EQ(s.tool().networkProgress(), 1) << "turning motion on replays nothing";

    s.press("send");
    EXPECT_EQ(s.tool().sends(), 1);
    EXPECT_EQ(s.tool().networkProgress(), 0);
    EXPECT_TRUE(s.tool().animating());
    const int rebuilds = s.tool().rebuildCount();
    const int paints = s.tool().paints();
    s.frame(800);
    EXPECT_NEAR(s.tool().networkProgress(), 0.5, 1e-6) << "halfway, eased in and out";
    s.tool().screen()->canvas()->repaint();
    EXPECT_GT(s.tool().paints(), paints);
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a frame rebuilds nothing";
    s.frame(300);
    EXPECT_LT(s.tool().networkProgress(), 1);
    s.frame(600);
    EXPECT_EQ(s.tool().networkProgress(), 1);
    EXPECT_FALSE(s.tool().animating()) << "frames stop once every drawing is complete";

    s.set("mode", "sizes");
    s.set("mode", "networks");
    EXPECT_EQ(s.tool().networkProgress(), 1) << "a mode change replays nothing";
    s.set("mode", "files");
    s.set("organisation", "sequential");
    EXPECT_EQ(s.tool().filesProgress(), 0);
    s.frame(1120);
    EXPECT_NEAR(s.tool().filesProgress(), 0.5, 1e-9) << "linear over 2240 ms";
    EXPECT_EQ(s.tool().networkProgress(), 1);
}

// Each drawing plays again only when a value it shows changes: the medium
// is drawn but changes no progress, and no change touches another mode's.
TEST(NetworksTool, EachDrawingRestartsOnlyOnItsOwnChanges) {
    test::DesktopMotion desktop;
    NetworksScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    enum Restarts { network, sizes, files, none };
    const std::vector<std::tuple<const char*, const char*, Json, Restarts>> cases{
        {"networks", "topology", Json("ring"), network}, {"networks", "fault", Json("cable"), network},
        {"networks", "to", Json("F"), network},          {"networks", "send", Json(), network},
        {"sizes", "size", Json(21), sizes},              {"sizes", "unit", Json("KB"), sizes},
        {"sizes", "speed", Json("g3"), sizes},           {"sizes", "medium", Json("floppy"), none},
        {"files", "organisation", Json("direct"), files}, {"files", "target", Json(2010), files},
        {"practise", "new_question", Json(), none},
    };
    for (const auto& [mode, id, value, restarts] : cases) {
        ASSERT_TRUE(s.set("mode", mode));
        s.frame(3000);
        ASSERT_EQ(s.tool().networkProgress() + s.tool().sizesProgress() + s.tool().filesProgress(), 3) << id;
        if (value.is_null()) ASSERT_TRUE(s.press(id)) << id;
        else ASSERT_TRUE(s.set(id, value)) << id;
        EXPECT_EQ(s.tool().networkProgress(), restarts == network ? 0 : 1) << id;
        EXPECT_EQ(s.tool().sizesProgress(), restarts == sizes ? 0 : 1) << id;
        EXPECT_EQ(s.tool().filesProgress(), restarts == files ? 0 : 1) << id;
        EXPECT_EQ(s.tool().animating(), restarts != none) << id;
    }
}

TEST(NetworksTool, TheChipsAndTheSendButtonDriveTheNetwork) {
    NetworksScene s;
    for (const char* label : {"Ring", "A cable breaks", "F"})
        for (auto* chip : s.harness.view()->findChildren<ChoicesChip*>())
            if (chip->text() == t8(label)) {
                QTest::mouseClick(chip, Qt::LeftButton);
                s.settle();
                break;
            }
    EXPECT_EQ(s.controlValue("topology"), "ring");
    EXPECT_EQ(s.controlValue("fault"), "cable");
    EXPECT_EQ(s.controlValue("to"), "F");
    EXPECT_EQ(s.tile(t8("The message"))->value(), t8("Cannot get through"));
    EXPECT_EQ(s.tile(t8("The message"))->note(), t8("A cannot reach F: the whole network is down."));
    QTest::mouseClick(s.button(t8("Send a message")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.tool().sends(), 1);
}

TEST(NetworksTool, OnePickDecidesAndTheWorkingExplainsIt) {
    NetworksScene s;
    s.set("mode", "practise");
    EXPECT_EQ(s.text("their_answer"), t8("none yet"));
    EXPECT_EQ(s.working()->shownTexts(), QStringList{t8("The explanation appears here once you answer.")});
    const NetworkQuestion q = s.tool().question();
    test::expectWrongPickLocksTheOptions(s, q);
    const QStringList shown = s.working()->shownTexts();
    EXPECT_EQ(shown.first(), t8("WHY"));
    EXPECT_TRUE(shown.contains(q.working.first()));
    EXPECT_EQ(shown.last(), t8("Answer: ") + q.correct);
    EXPECT_FALSE(s.tool().practice().pick(q.correct)) << "no second try";
    s.press("new_question");
    EXPECT_NE(s.tool().question().kind, q.kind);
    EXPECT_EQ(s.text("their_answer"), t8("none yet"));
}

TEST(NetworksTile, IsRegisteredWithTheCatalogue) {
    const QImage image = test::expectToolAndTile<NetworksTool>(QStringLiteral("networks"), &drawNetworksTile);
    // The amber hub at the centre.
    EXPECT_EQ(image.pixelColor(160, 70).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::networks
