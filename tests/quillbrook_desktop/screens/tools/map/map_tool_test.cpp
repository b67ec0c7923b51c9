#include "quillbrook_desktop/screens/tools/map/map_tool.h"

#include "../everyday_fixture.h"
#include "testkit/checking_paint_device.h"
#include "quillbrook_desktop/screens/tools/map/map_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QAbstractButton>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTest>

#include <cmath>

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
    auto* panel = tool.findChild<PracticePanel*>();
    auto* working = tool.findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    EXPECT_EQ(working->shownTexts(), QStringList{"The explanation appears here once you answer."});
    const auto options = panel->options();
    ASSERT_EQ(options.size(), 4);
    PracticeOption* wrong = options[0]->text() == q.correct ? options[1] : options[0];
    EXPECT_EQ(reading("their_answer"), "none yet");
    QTest::mouseClick(wrong, Qt::LeftButton);
    LabHarness::settle();
    for (auto* option : panel->options()) {
        EXPECT_FALSE(option->isEnabled()) << option->text().toStdString();
        if (option->text() == q.correct)
            EXPECT_EQ(option->fill(), QColor(0xFFECFDF3));
        else if (option == wrong)
            EXPECT_EQ(option->fill(), QColor(0xFFFFF1F3));
        else
            EXPECT_EQ(option->fill().alpha(), 0);
    }
    EXPECT_EQ(panel->verdictText(), "Not quite: " + q.correct + ".");
    EXPECT_EQ(panel->verdictLabel()->textStyle().color, QColor(0xFFC01048));
    const QStringList why = working->shownTexts();
    ASSERT_FALSE(why.isEmpty());
    EXPECT_EQ(why.front(), "WHY");
    EXPECT_EQ(why.back(), "Answer: " + q.correct);
    EXPECT_EQ(reading("their_answer"), wrong->text() + ", not right");
    EXPECT_FALSE(tool.practice().pick(q.correct));
    const int kind = q.kind;
    ASSERT_TRUE(tool.labPress(QStringLiteral("new_question")));
    LabHarness::settle();
    EXPECT_NE(tool.practice().question().kind, kind);
    EXPECT_EQ(reading("their_answer"), "none yet");
    // The right pick: green verdict in the framework's words.
    const QString answer = tool.practice().question().correct;
    ASSERT_TRUE(tool.practice().pick(answer));
    LabHarness::settle();
    EXPECT_EQ(panel->verdictText(), "Right: " + answer + ".");
    EXPECT_EQ(panel->verdictLabel()->textStyle().color, QColor(0xFF05603A));
    EXPECT_EQ(reading("their_answer"), answer + ", right");
}

// A drawing repaints only when what it shows has changed: a slider step or
// a chip that leaves the value as it was asks for nothing.
TEST_F(MapToolTest, TheDrawingRepaintsOnlyWhenItsValuesChange) {
    const auto refreshesAfter = [this](const char* id, Json value) {
        const int before = tool.drawingRefreshes();
        EXPECT_TRUE(set(id, std::move(value))) << id;
        return tool.drawingRefreshes() - before;
    };
    EXPECT_EQ(refreshesAfter("map_cm", Json(7.4)), 0);
    EXPECT_EQ(refreshesAfter("map_cm", Json(7.5)), 1);
    EXPECT_EQ(refreshesAfter("rf", Json(std::string("50000"))), 0);
    EXPECT_EQ(refreshesAfter("rf", Json(std::string("10000"))), 1);
    ASSERT_TRUE(set("mode", Json(std::string("grid"))));
    EXPECT_EQ(refreshesAfter("feature", Json(std::string("trig"))), 0);
    EXPECT_EQ(refreshesAfter("east", Json(23.2)), 0);
    EXPECT_EQ(refreshesAfter("east", Json(23.3)), 1);
    // Moving back onto the station: the same point drawn before the move.
    EXPECT_EQ(refreshesAfter("feature", Json(std::string("trig"))), 1);
    ASSERT_TRUE(set("mode", Json(std::string("relief"))));
    EXPECT_EQ(refreshesAfter("landform", Json(std::string("cone"))), 0);
    EXPECT_EQ(refreshesAfter("landform", Json(std::string("spur"))), 1);
    ASSERT_TRUE(set("mode", Json(std::string("section"))));
    EXPECT_EQ(refreshesAfter("section", Json(std::string("hill"))), 0);
    EXPECT_EQ(refreshesAfter("section", Json(std::string("scarp"))), 1);
}

TEST(MapPictures, RepaintRules) {
    using namespace map;
    const MapSection* hill = MapSection::find("hill");
    const MapSection* scarp = MapSection::find("scarp");
    const Landform* cone = Landform::find("cone");
    const struct {
        MapDrawing now, old;
        bool repaints;
    } cases[] = {
        {MapPicture{.cross = QPointF(23.2, 45.8)}, MapPicture{.cross = QPointF(23.2, 45.8)}, false},
        {MapPicture{.cross = QPointF(23.3, 45.8)}, MapPicture{.cross = QPointF(23.2, 45.8)}, true},
        {MapPicture{.section = hill}, MapPicture{.section = hill}, false},
        {MapPicture{.section = scarp}, MapPicture{.section = hill}, true},
        {MapPicture{.section = hill}, MapPicture{.cross = QPointF(23.2, 45.8)}, true},
        {ReliefPicture{cone}, ReliefPicture{cone}, false},
        {ReliefPicture{Landform::find("spur")}, ReliefPicture{cone}, true},
        {ScalePicture{50000, 7.4}, ScalePicture{50000, 7.4}, false},
        {ScalePicture{50000, 7.5}, ScalePicture{50000, 7.4}, true},
        {ScalePicture{25000, 7.4}, ScalePicture{50000, 7.4}, true},
        {ScalePicture{50000, 7.4}, ReliefPicture{cone}, true},
        {std::monostate{}, std::monostate{}, false},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(shouldRepaint(cases[k].now, cases[k].old), cases[k].repaints) << "case " << k;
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

// Every painter at tiny and odd sizes returns, and whatever it draws there
// has finite coordinates; where there is room it draws.
TEST(MapPainters, TinyAndOddCanvasesDrawOnlyFiniteGeometry) {
    const QSizeF sizes[] = {{0, 0}, {1, 1}, {60, 40}, {120, 900}, {1280, 800}, {-5, 300}, {1e-9, 1e-9}};
    const auto* hill = map::MapSection::find("hill");
    const std::function<void(QPainter&, const QRectF&)> painters[] = {
        [](QPainter& p, const QRectF& a) { map::paintMap(p, a, QPointF(23.2, 45.8), nullptr); },
        [](QPainter& p, const QRectF& a) { map::paintMap(p, a, QPointF(29.9, 47.9), nullptr); },
        [hill](QPainter& p, const QRectF& a) { map::paintMap(p, a, std::nullopt, hill); },
        [](QPainter& p, const QRectF& a) { map::paintRelief(p, a, *map::Landform::find("valley")); },
        [](QPainter& p, const QRectF& a) { map::paintRelief(p, a, *map::Landform::find("ridge")); },
        [](QPainter& p, const QRectF& a) { map::paintScale(p, a, 50000, 20); },
        [](QPainter& p, const QRectF& a) { map::paintScale(p, a, 250000, 0.5); },
    };
    for (const QSizeF& size : sizes)
        for (std::size_t k = 0; k < std::size(painters); ++k) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                painters[k](p, QRectF(QPointF(7, 3), size));
            }
            const QString what = QStringLiteral("painter %1 at %2 x %3").arg(k).arg(size.width()).arg(size.height());
            EXPECT_EQ(device.engine.notFinite, 0) << what.toStdString();
            if (size.width() >= 1280) {
                EXPECT_GT(device.engine.shapes, 20) << what.toStdString();
                EXPECT_GT(device.engine.texts, 5) << what.toStdString();
            }
        }
}

// The map's fixed layers are kept as pictures per canvas size: after another
// size, and with the point moved, the map matches the same map drawn line by
// line (replayed from a recording, which draws without the kept pictures).
TEST(MapPainters, KeptLayersMatchTheMapDrawnInPlace) {
    const auto paintedAt = [](QSize size, QPointF cross, const map::MapSection* section) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        map::paintMap(p, QRectF(QPointF(0, 0), QSizeF(size)), section ? std::nullopt : std::optional(cross), section);
        return image;
    };
    const auto drawnInPlace = [](QSize size, QPointF cross, const map::MapSection* section) {
        QPicture picture;
        {
            QPainter p(&picture);
            map::paintMap(p, QRectF(QPointF(0, 0), QSizeF(size)), section ? std::nullopt : std::optional(cross),
                          section);
        }
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        picture.play(&p);
        return image;
    };
    // Pixels that differ by more than a rounding step, as a share of all. A
    // recording replays its texts a little apart, so labels differ by a
    // fraction of a per cent; a stale or missing layer moves every contour.
    const auto differing = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
                    || std::abs(qBlue(p) - qBlue(q)) > 24)
                    ++count;
            }
        return double(count) / (a.width() * a.height());
    };
    paintedAt(QSize(900, 700), QPointF(23.2, 45.8), nullptr);
    const QImage kept = paintedAt(QSize(700, 560), QPointF(27.5, 41.1), nullptr);
    EXPECT_LT(differing(kept, drawnInPlace(QSize(700, 560), QPointF(27.5, 41.1), nullptr)), 0.015);
    const auto* hill = map::MapSection::find("hill");
    const QImage withSection = paintedAt(QSize(700, 560), {}, hill);
    EXPECT_LT(differing(withSection, drawnInPlace(QSize(700, 560), {}, hill)), 0.015);
    EXPECT_GT(differing(kept, withSection), 0.05);
}

// A step of the grid mode's point repaints only where the two pictures
// differ: every pixel that changes lies in the region the step repaints,
// and that region is a small part of the map.
TEST(MapPainters, APointsStepChangesOnlyItsRegion) {
    const QSize size(796, 651);
    const auto paintedAt = [size](QPointF cross) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        map::paintMap(p, QRectF(QPointF(0, 0), QSizeF(size)), cross, nullptr);
        return image;
    };
    const std::pair<QPointF, QPointF> steps[] = {
        {{23.2, 45.8}, {23.3, 45.8}}, // within a square
        {{23.9, 45.8}, {24.0, 45.8}}, // onto the next square's edge
        {{20.0, 40.0}, {20.1, 40.0}}, // at the map's corner
        {{29.8, 47.9}, {29.9, 47.9}}, // at the opposite corner
        {{21.5, 41.5}, {28.5, 46.5}}, // a jump across the map
    };
    for (const auto& [from, to] : steps) {
        const QImage before = paintedAt(from), after = paintedAt(to);
        const QRegion changed = map::crossChange(QSizeF(size), from, to);
        int outside = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (before.pixel(x, y) != after.pixel(x, y) && !changed.contains(QPoint(x, y))) ++outside;
        EXPECT_EQ(outside, 0) << from.x() << "," << from.y() << " to " << to.x() << "," << to.y();
        long area = 0;
        for (const QRect& r : changed) area += long(r.width()) * r.height();
        EXPECT_LT(double(area), 0.2 * size.width() * size.height());
    }
}

// Through the tool: a slider step asks its canvas to repaint that region
// alone, and a change of mode the whole canvas.
TEST_F(MapToolTest, ASliderStepRepaintsThePointsPlacesOnly) {
    ASSERT_TRUE(set("mode", Json(std::string("grid"))));
    ToolCanvas* canvas = tool.screen()->canvas();
    ASSERT_NE(canvas, nullptr);
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } painted;
    canvas->installEventFilter(&painted);
    ASSERT_TRUE(set("east", Json(23.2)));
    painted.region = {};
    ASSERT_TRUE(set("east", Json(23.3)));
    const QRegion expected = map::crossChange(QSizeF(canvas->size()), {23.2, 45.8}, {23.3, 45.8});
    EXPECT_FALSE(painted.region.isEmpty());
    EXPECT_EQ(painted.region.subtracted(expected), QRegion());
    EXPECT_FALSE(QRegion(canvas->rect()).subtracted(painted.region).isEmpty());
    painted.region = {};
    ASSERT_TRUE(set("mode", Json(std::string("section"))));
    canvas = tool.screen()->canvas();
    canvas->installEventFilter(&painted);
    ASSERT_TRUE(set("section", Json(std::string("scarp"))));
    EXPECT_TRUE(QRegion(canvas->rect()).subtracted(painted.region).isEmpty());
}

TEST(MapTile, IsInTheCatalogue) {
    EXPECT_NE(toolViewFor(QStringLiteral("map")), nullptr);
    EXPECT_EQ(toolDrawingFor(QStringLiteral("map")), &drawMap);
}

} // namespace
} // namespace qb
