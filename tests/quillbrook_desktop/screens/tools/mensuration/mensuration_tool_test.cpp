#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"

#include "quillbrook_desktop/screens/tools/mensuration/mensuration_paint.h"
#include "quillbrook_desktop/screens/tools/mensuration/mensuration_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::mensuration {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct MensurationScene : test::HostedToolScene<MensurationTool> {
    MensurationScene()
        : HostedToolScene(QStringLiteral("mensuration"), QStringLiteral("Mensuration"), [] { return new MensurationTool(7); }) {}
    std::size_t readingCount() const { return harness.tool()->labReadings().size(); }
};

TEST(MensurationTool, LabStateOfEachModeMatchesTheGoldenFile) {
    MensurationScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_MENSURATION_GOLDEN_DIR "/mensuration_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(MensurationTool, OpensOnTheCylinderAndSharesPi) {
    MensurationScene s;
    EXPECT_EQ(s.text("volume"), u("1540 cm³: V = πr²h = 22/7 × 7² × 10"));
    EXPECT_EQ(s.text("surface"), u("748 cm²: A = 2πr² + 2πrh (closed) = 2 × 22/7 × 7² + 2 × 22/7 × 7 × 10"));
    s.set("mode", "circles");
    s.set("pi", "decimal");
    EXPECT_EQ(s.text("arc"), u("11.00 cm"));
    s.set("mode", "solids");
    EXPECT_TRUE(s.text("volume").startsWith(u("1539.58 cm³")));
    EXPECT_TRUE(s.text("surface").startsWith(u("747.80 cm²")));
    EXPECT_EQ(s.controlValue("pi"), "decimal");

    s.set("size1", 7.3);
    EXPECT_EQ(s.tool().lengths()[0], 7.5);
    s.tool().sizeRow(0)->setup().onChanged(7.2);
    s.settle();
    EXPECT_EQ(s.tool().lengths()[0], 7);
}

TEST(MensurationTool, SizeLabelsFollowTheSolidAndLengthsStay) {
    MensurationScene s;
    s.set("solid", "sphere");
    EXPECT_EQ(s.controlState("size1")["label"], "Radius r");
    EXPECT_EQ(s.controlState("size2")["label"], "Size 2 (not used by the sphere)");
    EXPECT_EQ(s.controlState("size3")["label"], "Size 3 (not used by the sphere)");
    EXPECT_EQ(s.tool().sizeRow(1), nullptr) << "one slider for the sphere";
    s.set("solid", "cuboid");
    EXPECT_EQ(s.tool().lengths(), (std::array<double, 3>{7, 10, 4}));
    EXPECT_TRUE(s.text("volume").startsWith(u("280 cm³")));
    ASSERT_NE(s.tool().sizeRow(2), nullptr);
}

TEST(MensurationTool, SectorReadingsAndTheChordUnder180) {
    MensurationScene s;
    s.set("mode", "circles");
    EXPECT_EQ(s.text("chord"), u("chord 9.90 cm, segment 14 cm²"));
    EXPECT_EQ(s.text("area"), u("38.50 cm²"));
    EXPECT_EQ(s.text("perimeter"), u("25 cm"));
    s.set("theta", 180);
    EXPECT_EQ(s.text("chord"), u("shown for angles under 180°"));
    EXPECT_EQ(s.text("perimeter"), u("36 cm"));
    s.set("theta", 92.4);
    EXPECT_EQ(s.tool().sector().theta, 90);
}

TEST(MensurationTool, TheirAnswerOnlyAfterACheckAndTheWorkingStaysShut) {
    MensurationScene s;
    EXPECT_EQ(s.readingCount(), 7u);
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    practice.setTyped({});
    practice.check();
    s.settle();
    EXPECT_EQ(s.readingCount(), 8u);
    EXPECT_EQ(s.text("their_answer"), u("not right yet"));
    EXPECT_FALSE(practice.workingShown()) << "a wrong answer alone does not open the working";
    const QString question = s.tool().question().text;
    s.set("mode", "solids");
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().question().text, question) << "a change of page keeps the question";
    EXPECT_TRUE(s.press("new_question"));
    EXPECT_EQ(s.readingCount(), 7u);
}

TEST(MensurationTool, DemosReplayAndLeaveTheirReadings) {
    MensurationScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    MensurationScene t;
    const std::vector<LabDemo> demos = t.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    EXPECT_TRUE(demos[0].steps[1].say->contains(u("$V = \\pi r^2 h")));
    struct Expect { std::size_t demo, step; const char* reading; const char* start; };
    const std::vector<Expect> expected{
        {0, 1, "volume", "1540 cm³"}, {0, 2, "surface", "748 cm²"}, {0, 3, "volume", "513.33 cm³"},
        {0, 4, "volume", "1437.33 cm³"}, {1, 1, "arc", "11 cm"}, {1, 2, "perimeter", "25 cm"}, {1, 3, "area", "77 cm²"},
    };
    std::size_t played = 0, demo = 0;
    for (const Expect& e : expected) {
        if (e.demo != demo) demo = e.demo, played = 0;
        while (played <= e.step) t.play(demos[demo].steps[played++]);
        EXPECT_TRUE(t.text(e.reading).startsWith(u(e.start))) << e.demo << "/" << e.step << " " << t.text(e.reading).toStdString();
    }
}

TEST(MensurationPainters, EdgeSizesStayFiniteAndEmptyDrawsNothing) {
    for (int solid = 0; solid < kSolidCount; ++solid)
        for (bool net : {false, true})
            for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
                test::CheckingPaintDevice device;
                {
                    QPainter p(&device);
                    paintSolid(p, size, Measure{Solid(solid), {21, 1, 21}, Pi::Sevenths}, net);
                    paintSector(p, size, Sector{21, double(solid * 50 + 5)});
                }
                EXPECT_EQ(device.engine.notFinite, 0) << solid << " " << size.width() << "x" << size.height();
            }
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintSolid(p, QSizeF(0, 0), Measure{}, false);
        paintSector(p, QSizeF(0, 0), Sector{});
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

TEST(MensurationTile, IsRegisteredAndDrawsTheAmberTop) {
    const auto* make = toolViewFor(QStringLiteral("mensuration"));
    ASSERT_NE(make, nullptr);
    std::unique_ptr<QWidget> view((*make)());
    EXPECT_NE(dynamic_cast<MensurationTool*>(view.get()), nullptr);
    QImage image(400, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        ToolArt(QStringLiteral("mensuration")).paint(p, QSizeF(image.size()));
    }
    EXPECT_EQ(image.pixelColor(200, 34).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::mensuration
