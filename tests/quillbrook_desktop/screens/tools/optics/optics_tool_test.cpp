#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/optics/optics_paint.h"
#include "quillbrook_desktop/screens/tools/optics/optics_tool.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/script_text.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "testkit/checking_paint_device.h"
#include "testkit/lab_harness.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::optics {
namespace {

struct OpticsScene : test::HostedToolScene<OpticsTool> {
    OpticsScene()
        : HostedToolScene(QStringLiteral("optics"), QStringLiteral("Optics: rays and lenses"), [] { return new OpticsTool; }) {}
    QStringList lines() const {
        QStringList texts;
        for (WorkingLine* line : harness.view()->findChildren<WorkingLine*>())
            if (line->isVisible()) texts << line->labelView()->labRawText() + QStringLiteral(": ") + line->textView()->labRawText();
        return texts;
    }
};

TEST(OpticsTool, LabStateMatchesTheGoldenFile) {
    OpticsScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_OPTICS_GOLDEN_DIR "/optics_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(OpticsTool, OpeningReadingsAndWorking) {
    OpticsScene s;
    EXPECT_EQ(s.text("nature"), QStringLiteral("Real, upside down, diminished"));
    EXPECT_EQ(s.text("where"), QStringLiteral("between F and 2F, on the far side of the lens"));
    EXPECT_EQ(s.text("v"), QStringLiteral("15 cm"));
    EXPECT_EQ(s.text("magnification"), QStringLiteral("0.5"));
    EXPECT_EQ(s.text("f_signed"), QStringLiteral("10 cm"));
    EXPECT_EQ(s.text("use"), QStringLiteral("A camera and the eye work like this."));
    EXPECT_EQ(s.lines(), QStringList({QStringLiteral("Formula: 1/f = 1/u + 1/v, so 1/v = 1/f \u2212 1/u"),
                                      QStringLiteral("Numbers: 1/v = 1/10 \u2212 1/30 = 0.0667"),
                                      QStringLiteral("Image distance: v = 15 cm"),
                                      QStringLiteral("Magnification: m = v \u00F7 u = 15 \u00F7 30 = 0.5")}));

    s.set("u", 20);
    EXPECT_EQ(s.text("use"), QStringLiteral("nothing in particular"));
    EXPECT_EQ(s.text("nature"), QStringLiteral("Real, upside down, the same size"));

    s.set("u", 10);
    EXPECT_EQ(s.text("v"), QStringLiteral("\u221E"));
    EXPECT_EQ(s.text("magnification"), QStringLiteral("\u2014"));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("Image distance: 1/v = 0: v is infinite")));
    for (const QString& line : s.lines()) EXPECT_FALSE(line.startsWith(QStringLiteral("Magnification")));

    s.set("kind", "diverging");
    EXPECT_EQ(s.tool().optic().u, 10) << "another kind keeps the distances";
    EXPECT_EQ(s.text("v"), QStringLiteral("\u22125 cm"));
    EXPECT_EQ(s.text("magnification"), QStringLiteral("0.5"));
    EXPECT_EQ(s.text("f_signed"), QStringLiteral("\u221210 cm"));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("Note: f is negative (\u221210 cm) for a diverging lens.")));
    s.set("kind", "convex");
    EXPECT_TRUE(s.lines().contains(QStringLiteral("Note: f is negative (\u221210 cm) for a convex mirror.")));
    s.set("kind", "concave");
    for (const QString& line : s.lines()) EXPECT_FALSE(line.startsWith(QStringLiteral("Note")));
    EXPECT_EQ(s.text("nature"), QStringLiteral("No image: the rays come out parallel"));

    // Snapped and clamped as the controls say.
    s.set("u", 12.3);
    EXPECT_EQ(s.tool().optic().u, 12.5);
    s.set("focal", 40);
    EXPECT_EQ(s.tool().optic().focal, 25);
}

TEST(OpticsTool, DraggingOnTheDiagramMovesTheObject) {
    OpticsScene s;
    RayDiagram* diagram = s.tool().diagram();
    ASSERT_GT(diagram->width(), 100);
    const RayLayout before = diagram->layout();
    // The pointer at world x = −12.3 cm puts the object at 12.5 cm.
    const double x = (-12.3 - before.xMin) / (before.xMax - before.xMin) * diagram->width();
    QTest::mousePress(diagram, Qt::LeftButton, {}, QPoint(int(std::round(x)), diagram->height() / 2));
    test::LabHarness::settle();
    EXPECT_NEAR(s.tool().optic().u, 12.5, 0.5);
    EXPECT_EQ(std::fmod(s.tool().optic().u * 2, 1.0), 0) << "in steps of 0.5";
    QTest::mouseMove(diagram, QPoint(diagram->width() - 2, diagram->height() / 2));
    QTest::mouseRelease(diagram, Qt::LeftButton, {}, QPoint(diagram->width() - 2, diagram->height() / 2));
    test::LabHarness::settle();
    EXPECT_EQ(s.tool().optic().u, 2) << "beyond the lens: 2 cm";
    s.tool().dragTo(RayLayout(s.tool().optic(), QSizeF(600, 400)), -1e6);
    EXPECT_EQ(s.tool().optic().u, 60);
    s.tool().dragTo(RayLayout(s.tool().optic(), QSizeF(0, 400)), 10);
    EXPECT_EQ(s.tool().optic().u, 60) << "a diagram of no width changes nothing";
}

TEST(OpticsTool, EveryDemoReplaysAndLeavesItsNumbers) {
    OpticsScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    OpticsScene t;
    test::expectDemoReadings(t, {
        {{"v", "15 cm"}, {"v", "15 cm"}, {"magnification", "1"}, {"v", "30 cm"}, {"v", "\u221E"}, {"v", "\u221210 cm"}},
        {{"v", "\u22127.5 cm"}, {"v", "\u22127.5 cm"}, {"v", "\u22125 cm"}, {"v", "\u22127.5 cm"}},
        {{"v", "15 cm"}, {"v", "15 cm"}, {"v", "\u221210 cm"}, {"v", "\u221E"}},
    }, test::ReadingMatch::equals);
    EXPECT_EQ(t.text("use"), QStringLiteral("Torches and car headlamps put the bulb at F for a parallel beam."));
}

TEST(OpticsPainter, TinyCanvasesStayFiniteAndFullOnesDraw) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60), QSizeF(100, 40)}) {
        for (OpticKind kind : kKinds) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintRays(p, RayLayout(Optic{kind, 10, 5}, size));
                paintRays(p, RayLayout(Optic{kind, 10, 10}, size));
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height();
            if (size.height() < 48) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
        }
    }
    QImage blank(1280, 800, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    for (OpticKind kind : kKinds) {
        QImage image = blank;
        {
            QPainter p(&image);
            paintRays(p, RayLayout(Optic{kind, 10, 30}, QSizeF(image.size())));
        }
        EXPECT_NE(image, blank);
    }
    EXPECT_EQ(offDiagramText(RayLayout(Optic{OpticKind::converging, 10, 10.5}, QSizeF(800, 500))),
              QStringLiteral("The image is off this diagram: v = 210 cm"));
    EXPECT_FALSE(offDiagramText(RayLayout(Optic{OpticKind::converging, 10, 10}, QSizeF(800, 500))));
    EXPECT_FALSE(offDiagramText(RayLayout(Optic{OpticKind::converging, 10, 30}, QSizeF(800, 500))));
}

TEST(OpticsTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<OpticsTool>(QStringLiteral("optics"));
    QImage image = test::tileImage(QStringLiteral("optics"));
    // The white focus where the rays cross, at (cx + 50, h/2).
    EXPECT_EQ(image.pixelColor(250, 64).rgb(), QColor(Qt::white).rgb());
}

} // namespace
} // namespace qb::optics
