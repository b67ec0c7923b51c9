#include "quillbrook_desktop/screens/tools/map/map_tool.h"

#include "../everyday_fixture.h"
#include "quillbrook_desktop/screens/tools/map/map_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::HostedTool;
using test::LabHarness;

class MapToolTest : public ::testing::Test {
protected:
    HostedTool<MapTool> hosted;
    MapTool& tool = *hosted.tool;

    QString reading(const char* id) const { return hosted.reading(id); }
    bool set(const char* id, Json value) {
        const bool ok = tool.labSet(QString::fromUtf8(id), std::move(value));
        LabHarness::settle();
        return ok;
    }
    QStringList checkedChips() const {
        QStringList out;
        for (auto* b : tool.findChildren<QAbstractButton*>())
            if (b->isCheckable() && b->isChecked() && b->isVisibleTo(&tool)) out << b->text();
        return out;
    }
};

TEST_F(MapToolTest, OpensOnTheScaleWithItsReadings) {
    EXPECT_EQ(tool.screen()->mode(), "scale");
    EXPECT_EQ(reading("words"), "1:50 000 is 1 cm to 0.5 km, or 2 cm to 1 km");
    EXPECT_EQ(reading("ground"), QString::fromUtf8("7.4 cm × 50 000 = 370 000 cm = 3.7 km"));
    EXPECT_EQ(reading("bar"), "drawn with each main division 2 cm long, 1 km on the ground");
    EXPECT_EQ(reading("gr"), "232458. Eastings first: 23 and 2 tenths = 232. Then northings: 45 and 8 tenths = 458. "
                             "The square: 2345.");
    EXPECT_TRUE(checkedChips().contains("1:50 000"));
    // The label of an option is accepted as well as its key.
    ASSERT_TRUE(set("rf", Json(std::string("1:25 000"))));
    EXPECT_EQ(tool.scale(), 25000);
    EXPECT_EQ(reading("ground"), QString::fromUtf8("7.4 cm × 25 000 = 185 000 cm = 1.85 km"));
}

// Pictures of each mode for a look, when QB_SHOTS names a folder.
TEST_F(MapToolTest, PicturesOfEachModeWhenAsked) {
    const QByteArray shots = qgetenv("QB_SHOTS");
    if (shots.isEmpty()) GTEST_SKIP() << "QB_SHOTS not set";
    for (const char* mode : {"scale", "grid", "relief", "section", "practise"}) {
        ASSERT_TRUE(set("mode", Json(std::string(mode))));
        if (QByteArray(mode) == "relief") ASSERT_TRUE(set("landform", Json(std::string("valley"))));
        hosted.window->grab().save(QString::fromLocal8Bit(shots) + "/map-" + mode + ".png");
    }
}

TEST_F(MapToolTest, FindingThenMovingThePoint) {
    ASSERT_TRUE(set("mode", Json(std::string("grid"))));
    EXPECT_TRUE(checkedChips().contains("Trig. station"));
    ASSERT_TRUE(set("feature", Json(std::string("school"))));
    EXPECT_EQ(tool.east(), 24.0);
    EXPECT_EQ(tool.north(), 41.6);
    EXPECT_TRUE(checkedChips().contains("School"));
    ASSERT_TRUE(set("east", Json(23.26)));
    EXPECT_DOUBLE_EQ(tool.east(), 23.3);
    EXPECT_EQ(tool.feature().id, "school");
    EXPECT_FALSE(checkedChips().contains("School"));
    ASSERT_TRUE(set("east", Json(35)));
    EXPECT_DOUBLE_EQ(tool.east(), 29.9);
    ASSERT_TRUE(set("feature", Json(std::string("bridge"))));
    EXPECT_TRUE(reading("here").startsWith("The bridge. About "));
}

TEST_F(MapToolTest, ReliefAndSectionReadings) {
    ASSERT_TRUE(set("mode", Json(std::string("relief"))));
    ASSERT_TRUE(set("landform", Json(std::string("ridge"))));
    EXPECT_TRUE(reading("land").contains("seen from the east (north to the right)"));
    ASSERT_TRUE(set("mode", Json(std::string("section"))));
    EXPECT_EQ(reading("gradient"), QString::fromUtf8("1 in 64. A 180 m, B 111 m: a fall of 69 m over 4.4 km (4400 m). "
                                                     "4400 ÷ 69 = 64."));
    EXPECT_TRUE(reading("sight").startsWith("No. The land "));
    ASSERT_TRUE(set("section", Json(std::string("valley"))));
    EXPECT_TRUE(reading("sight").startsWith("Yes. "));
}

TEST_F(MapToolTest, AWrongPickIsJudgedOnce) {
    ASSERT_TRUE(set("mode", Json(std::string("practise"))));
    const PracticeQuestion& q = tool.practice().question();
    ASSERT_TRUE(q.isChoice());
    QString wrong;
    for (const QString& c : *q.choices)
        if (c != q.correct) wrong = c;
    EXPECT_EQ(reading("their_answer"), "none yet");
    ASSERT_TRUE(tool.practice().pick(wrong));
    LabHarness::settle();
    EXPECT_EQ(reading("their_answer"), wrong + ", not right");
    EXPECT_FALSE(tool.practice().pick(q.correct));
    const int kind = q.kind;
    ASSERT_TRUE(tool.labPress(QStringLiteral("new_question")));
    LabHarness::settle();
    EXPECT_NE(tool.practice().question().kind, kind);
    EXPECT_EQ(reading("their_answer"), "none yet");
}

TEST(MapToolLab, DemosPlayToTheirEndsAndTheGoldenStateHolds) {
    LabHarness harness([] { return new MapTool(7); });
    const auto demos = harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    for (const auto& demo : demos) harness.play(demo.steps);
    const auto readings = harness.tool()->labReadings();
    for (const auto& r : readings)
        if (r.id == "gradient") EXPECT_TRUE(r.value.get<QString>().startsWith("1 in 17.")) << r.value.dump();
    // The grid demo's first words point at the grid tile while another mode
    // is still shown; the harness checks that pointing after the step's sets.
    const QStringList problems = harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty())
        << problems.join(" | ").toStdString();
    const QString mismatch = harness.goldenMismatch(QStringLiteral(QB_TOOL_GOLDEN_DIR "/map_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(MapPainters, TinyAndOddCanvasesReturnAtOnce) {
    const QSizeF sizes[] = {{0, 0}, {1, 1}, {60, 40}, {120, 900}, {1280, 800}};
    QImage image(1280, 900, QImage::Format_ARGB32_Premultiplied);
    for (const QSizeF& size : sizes) {
        QPainter p(&image);
        const QRectF area(QPointF(0, 0), size);
        map::paintMap(p, area, QPointF(23.2, 45.8), nullptr);
        map::paintMap(p, area, std::nullopt, map::MapSection::find("hill"));
        map::paintRelief(p, area, *map::Landform::find("valley"));
        map::paintRelief(p, area, *map::Landform::find("ridge"));
        map::paintScale(p, area, 50000, 20);
        map::paintScale(p, area, 250000, 0.5);
    }
    SUCCEED();
}

TEST(MapTile, IsInTheCatalogue) {
    EXPECT_NE(toolViewFor(QStringLiteral("map")), nullptr);
    EXPECT_EQ(toolDrawingFor(QStringLiteral("map")), &drawMap);
}

} // namespace
} // namespace qb
