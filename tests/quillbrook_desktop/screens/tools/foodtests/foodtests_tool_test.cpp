#include "quillbrook_desktop/screens/tools/foodtests/foodtests_paint.h"
#include "quillbrook_desktop/screens/tools/foodtests/foodtests_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/checking_paint_device.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::foodtests {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct Scene : test::HostedToolScene<FoodTestsTool> {
    Scene()
        : HostedToolScene(QStringLiteral("foodtests"), QStringLiteral("Food tests and the microscope"),
                          [] { return new FoodTestsTool(7); }) {}
    ResultTile* tile(const QString& label) const {
        for (auto* t : harness.view()->findChildren<ResultTile*>())
            if (t->label() == label && t->isVisible()) return t;
        return nullptr;
    }
};

TEST(FoodTestsTool, LabStateOfEachModeMatchesTheGoldenFile) {
    Scene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_FOODTESTS_GOLDEN_DIR "/foodtests_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(FoodTestsTool, BenchResultCardFollowsTheVerdict) {
    Scene s;
    EXPECT_EQ(s.text("observation"), u8("The iodine stays yellowish-brown."));
    ASSERT_TRUE(s.set("food", "milk"));
    ASSERT_TRUE(s.set("test", "benedict"));
    EXPECT_EQ(s.text("observation"), u8("On heating, the blue solution turns to an orange precipitate."));
    EXPECT_EQ(s.text("inference"), u8("A reducing sugar is present."));
    EXPECT_EQ(s.text("contains"), u8("reducing sugar, protein, fat"));
    Panel* green = nullptr;
    for (auto* p : s.harness.view()->findChildren<Panel*>())
        if (p->border() == QColor::fromRgba(0xFFABEFC6)) green = p;
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->fill(), QColor::fromRgba(0xFFECFDF3));
    ASSERT_TRUE(s.set("food", "water"));
    for (auto* p : s.harness.view()->findChildren<Panel*>()) EXPECT_NE(p->border(), QColor::fromRgba(0xFFABEFC6));
    // "contains" has no place on screen.
    const Json state = s.harness.tool()->labState();
    for (const Json& r : state["readings"])
        if (r["id"] == "contains") EXPECT_EQ(r.value("shown", true), false);
}

TEST(FoodTestsTool, MagnificationTilesAndControls) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "microscope"));
    EXPECT_EQ(s.text("total"), u8("×40"));
    EXPECT_EQ(s.text("real"), u8("0.5 mm"));
    ASSERT_TRUE(s.set("eyepiece", u8("×15")));
    EXPECT_EQ(s.controlValue("eyepiece"), "15");
    ASSERT_TRUE(s.set("objective", "100"));
    ASSERT_TRUE(s.set("image", 2));
    EXPECT_EQ(s.text("total"), u8("×1500"));
    EXPECT_EQ(s.text("real"), u8("0.0013 mm"));
    const auto lines = s.harness.view()->findChildren<WorkingLine*>();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1]->textView()->text(), u8("2 ÷ 1500 = 0.0013 mm = 1.3 μm"));
    ASSERT_TRUE(s.set("eyepiece", "5"));
    ASSERT_TRUE(s.set("objective", "4"));
    ASSERT_TRUE(s.set("image", 60));
    EXPECT_EQ(s.text("real"), u8("3 mm"));
    EXPECT_EQ(lines[1]->textView()->text(), u8("60 ÷ 20 = 3 mm = 3000 μm"));
    ASSERT_TRUE(s.set("image", 20.4));
    EXPECT_EQ(s.controlValue("image"), 20.0);
    EXPECT_FALSE(s.set("eyepiece", "12"));
    // The slider gives whole millimetres, halves away from zero.
    s.tool().setImage(30.5);
    EXPECT_EQ(s.tool().image(), 31);
    s.tool().setImage(99);
    EXPECT_EQ(s.tool().image(), 60);
}

TEST(FoodTestsTool, PracticeFieldSuffixAndModesKeepEverything) {
    Scene s;
    ASSERT_TRUE(s.set("food", "honey"));
    ASSERT_TRUE(s.set("mode", "practise"));
    PracticeState& state = s.tool().practice();
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    ASSERT_NE(panel, nullptr);
    for (int kind : {0, 1, 2}) {
        while (state.question().kind != kind) state.nextQuestion();
        s.settle();
        ASSERT_NE(panel->field(), nullptr);
        EXPECT_EQ(panel->field()->suffix(), kind == 1 ? u8("mm") : QString()) << kind;
    }
    state.setTyped(QStringLiteral("12"));
    state.check();
    s.settle();
    const QString question = state.question().text;
    ASSERT_TRUE(s.set("mode", "microscope"));
    ASSERT_TRUE(s.set("mode", "practise"));
    EXPECT_EQ(state.question().text, question);
    EXPECT_TRUE(s.text("their_answer").startsWith(u8("12, ")));
    EXPECT_EQ(s.tool().food().id, u8("honey"));
}

TEST(FoodTestsTool, EveryDemoReplaysAndLeavesItsReadings) {
    Scene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    test::expectReadingsAt(s, demos, {
        {0, 0, "observation", "The yellowish-brown iodine turns blue-black."},
        {0, 2, "observation", "On heating, the blue solution turns to a brick-red precipitate."},
        {0, 3, "inference", "A non-reducing sugar (such as sucrose) is present: the acid broke it into reducing sugars."},
        {1, 1, "inference", "Protein is present."},
        {1, 2, "observation", "A translucent spot stays on the paper after it dries."},
        {1, 3, "observation", "The spot dries and disappears."},
        {2, 0, "total", "×40"},
        {2, 1, "real", "0.5 mm"},
        {2, 2, "total", "×400"},
        {2, 3, "part_does", "Fine adjustment knob: Moves it a little, to sharpen the focus at high power."},
    });
}

TEST(FoodTestsGeometry, ScaleFieldAndCells) {
    EXPECT_DOUBLE_EQ(microscopeScale({100, 800}), 0.55);
    EXPECT_DOUBLE_EQ(microscopeScale({3000, 3000}), 1.3);
    EXPECT_DOUBLE_EQ(microscopeScale({640, 460}), 1.0);
    EXPECT_DOUBLE_EQ(fieldRadius({2000, 800}), 110);
    EXPECT_DOUBLE_EQ(fieldRadius({0, 0}), 0);
    const struct {
        double mag, width;
    } cells[] = {{20, 21.2}, {40, 30.2}, {400, 73.0}, {1500, 101.3}};
    for (const auto& c : cells) EXPECT_NEAR(cellWidth(c.mag), c.width, 0.05) << c.mag;
    EXPECT_LT(cellWidth(20), 22) << "no nuclei at ×20";
    EXPECT_GT(cellWidth(40), 22);
    EXPECT_TRUE(labelledRight(Part::base));
    EXPECT_EQ(partAnchor(Part::base).y(), 183);
    EXPECT_FALSE(labelledRight(Part::mirror));
    EXPECT_EQ(partAnchor(Part::mirror).y(), 113);
    int right = 0;
    for (Part part : allParts()) right += labelledRight(part);
    EXPECT_EQ(right, 4);
}

TEST(FoodTestsPainters, OddSizesDrawNothingOrFiniteShapes) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            for (FoodTest t : allTests())
                for (const Food& f : foods()) paintBench(p, size, f, t);
            for (Part part : allParts()) paintMicroscope(p, size, part, 1500);
            paintMicroscope(p, size, Part::base, std::nan(""));
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        if (size.width() == 0) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
        if (size.width() == 1280) EXPECT_GT(device.engine.shapes, 100);
    }
}

TEST(FoodTestsPainters, BenchColoursOnThePicture) {
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    auto paint = [&](const char* id, FoodTest test) {
        image.fill(Qt::white);
        QPainter p(&image);
        paintBench(p, QSizeF(image.size()), foods()[*foodIndex(u8(id))], test);
    };
    // Glucose with Benedict's: the second tube brick red, with the darker band at its bottom.
    const int x2 = int(0.65 * 800);
    paint("glucose", FoodTest::benedict);
    EXPECT_EQ(image.pixelColor(x2, int(0.55 * 600)).rgb(), QColor::fromRgba(0xFFB91C1C).rgb());
    EXPECT_NE(image.pixelColor(x2, int(0.74 * 600)).rgb(), QColor::fromRgba(0xFFB91C1C).rgb());
    EXPECT_EQ(image.pixelColor(int(0.3 * 800), int(0.55 * 600)).rgb(), QColor::fromRgba(0xFF2563EB).rgb());
    // Groundnut oil with Sudan III: the red band near the top of the contents.
    paint("oil", FoodTest::sudan);
    EXPECT_EQ(image.pixelColor(x2, int(0.25 * 600 + 0.4 * 300)).rgb(), QColor::fromRgba(0xFFDC2626).rgb());
    paint("beans", FoodTest::sudan);
    EXPECT_NE(image.pixelColor(x2, int(0.25 * 600 + 0.4 * 300)).rgb(), QColor::fromRgba(0xFFDC2626).rgb());
    // The grease spot: the yellow oval at the sheet's centre only with fat.
    paint("water", FoodTest::greaseSpot);
    EXPECT_EQ(image.pixelColor(400, 300).rgb(), QColor::fromRgba(0xFFFFFBEB).rgb());
    paint("milk", FoodTest::greaseSpot);
    EXPECT_NE(image.pixelColor(400, 300).rgb(), QColor::fromRgba(0xFFFFFBEB).rgb());
}

TEST(FoodTestsTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<FoodTestsTool>(QStringLiteral("foodtests"));
    const QImage image = test::tileImage(QStringLiteral("foodtests"));
    // Inside the second tube's gold contents.
    EXPECT_EQ(image.pixelColor(200 - 30, 90).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::foodtests
