#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/plot_paint.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_paint.h"
#include "quillbrook_desktop/screens/tools/quadratic/quadratic_tool.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <functional>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::quadratic {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

struct QuadraticScene : test::HostedToolScene<QuadraticTool> {
    QuadraticScene()
        : HostedToolScene(QStringLiteral("quadratic"), QStringLiteral("Quadratic explorer"), [] { return new QuadraticTool; }) {}
    QString tileValue(const char* label) const { return tool().tile(u(label))->value(); }
};

TEST(QuadraticTool, LabStateMatchesTheGoldenFile) {
    QuadraticScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_QUADRATIC_GOLDEN_DIR "/quadratic_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(QuadraticTool, OpensOnTheFirstEquation) {
    QuadraticScene s;
    EXPECT_EQ(s.tool().equationShown(), u("y = x² − 2x − 3"));
    EXPECT_EQ(s.tileValue("Roots (y = 0)"), u("x = −1 or 3"));
    EXPECT_EQ(s.tileValue("Vertex"), u("(1, −4)"));
    EXPECT_EQ(s.tool().tile(u("Vertex"))->note(), u("a minimum"));
    EXPECT_EQ(s.tileValue("Axis of symmetry"), u("x = 1"));
    EXPECT_EQ(s.tileValue("y-intercept"), u("(0, −3)"));
    EXPECT_EQ(s.tileValue("Sum and product of roots"), u("2 and −3"));
    EXPECT_EQ(s.text("discriminant"), u("16"));
    EXPECT_EQ(s.tool().equationSize(), 30) << "never enlarged";
    ASSERT_GE(s.tool().workingLines().size(), 5u);
    EXPECT_TRUE(s.tool().workingLines()[4]->isVisible()) << "the factorised line";
}

TEST(QuadraticTool, StraightLineMaximumAndNoRealRoots) {
    QuadraticScene s;
    s.set("a", 0);
    EXPECT_EQ(s.tileValue("Vertex"), u("—"));
    EXPECT_EQ(s.tool().tile(u("Vertex"))->note(), std::nullopt);
    EXPECT_EQ(s.tileValue("Axis of symmetry"), u("—"));
    EXPECT_FALSE(s.tool().tile(u("Sum and product of roots"))->isVisible());
    EXPECT_EQ(s.text("sum_product"), u("—"));
    EXPECT_EQ(s.tileValue("Roots (y = 0)"), u("x = −1.5"));
    EXPECT_TRUE(s.tool().workingLines()[0]->isVisible());
    EXPECT_FALSE(s.tool().workingLines()[1]->isVisible()) << "the one straight-line line";

    s.set("a", -1);
    EXPECT_EQ(s.tool().tile(u("Vertex"))->note(), u("a maximum"));
    EXPECT_TRUE(s.text("vertex").endsWith(u(", a maximum")));

    // The preset (1, 2, 5), from its chip.
    s.button(u("x² + 2x + 5 = 0"))->click();
    s.settle();
    EXPECT_EQ(s.tileValue("Roots (y = 0)"), u("no real roots"));
    EXPECT_EQ(s.tileValue("Sum and product of roots"), u("−2 and 5"));

    s.set("a", 0.3);
    EXPECT_EQ(s.tool().quadratic().a, 0.5);
    s.set("b", 12);
    EXPECT_EQ(s.tool().quadratic().b, 10);
}

TEST(QuadraticTool, RepaintsOnlyForNewCoefficients) {
    QuadraticScene s;
    s.tool().canvas()->grab();
    const int renders = s.tool().graphLayer().renders();
    ASSERT_GE(renders, 1);
    s.set("a", 1);
    s.tool().canvas()->grab();
    EXPECT_EQ(s.tool().graphLayer().renders(), renders) << "the same coefficients are not painted again";
    s.set("c", 4);
    s.tool().canvas()->grab();
    const int after = s.tool().graphLayer().renders();
    EXPECT_GT(after, renders) << "a new c paints the graph again";
    s.tool().canvas()->grab();
    EXPECT_EQ(s.tool().graphLayer().renders(), after);
}

TEST(QuadraticTool, DemosReplayAndLeaveTheirReadings) {
    QuadraticScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    struct Expect { std::size_t demo, step; const char* reading; const char* value; };
    const std::vector<Expect> expected{
        {0, 0, "roots", "x = −1 or 3"},      {0, 2, "vertex", "(1, −4), a minimum"}, {0, 3, "roots", "x = 1 (twice)"},
        {0, 4, "roots", "no real roots"},    {0, 4, "vertex", "(1, 3), a minimum"},  {0, 5, "vertex", "(−1, 5), a maximum"},
        {1, 0, "roots", "x = −2 or 0.5"},    {1, 1, "sum_product", "−1.5 and −1"},   {1, 2, "equation", "y = 2x² + 3x − 2"},
    };
    QuadraticScene t;
    std::size_t played = 0, demo = 0;
    for (const Expect& e : expected) {
        if (e.demo != demo) demo = e.demo, played = 0;
        while (played <= e.step) t.play(demos[demo].steps[played++]);
        EXPECT_EQ(t.text(e.reading), u(e.value)) << e.demo << "/" << e.step;
    }
}

TEST(QuadraticPainters, EdgeSizesStayFinite) {
    for (const Quadratic q : {Quadratic{1, -2, -3}, Quadratic{0, 0, 0}, Quadratic{-5, 10, -10}, Quadratic{0, 2, -4}})
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintQuadratic(p, size, q);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height();
        }
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintQuadratic(p, QSizeF(0, 0), Quadratic{1, -2, -3});
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
}

// The numbers on the x axis read whole where a root's dot sits on them:
// every pixel of a label's ink, as the grid alone draws it, is still ink.
TEST(QuadraticPainters, RootDotsLeaveTheAxisNumbersReadable) {
    const QSize size(480, 360);
    int checked = 0;
    for (const Quadratic q : {Quadratic{1, 0, -4}, Quadratic{1, -2, -3}, Quadratic{-1, 0, 9}}) {
        const auto painted = [&](const std::function<void(QPainter&)>& paint) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            paint(p);
            return image;
        };
        const QImage grid = painted([&](QPainter& p) { paintGrid(p, size, quadraticWindow(q)); });
        const QImage whole = painted([&](QPainter& p) { paintQuadratic(p, size, q); });
        const GridPicture picture = gridPicture(size, quadraticWindow(q));
        for (const double root : q.roots()) {
            const QPointF at = quadraticWindow(q).toScreen(size, root, 0);
            for (const GridPicture::Label& label : picture.labels) {
                if (!label.box.intersects(QRectF(at - QPointF(11, 11), QSizeF(22, 22)))) continue;
                ++checked;
                const QRect box = label.box.toAlignedRect() & QRect(QPoint(0, 0), size);
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x)
                        if (qGray(grid.pixel(x, y)) < 140)
                            ASSERT_LT(qGray(whole.pixel(x, y)), 170)
                                << "the label " << label.text.toStdString() << " at the root " << root
                                << " is covered at (" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(checked, 0) << "a root sits on a labelled grid value";
}

TEST(QuadraticTile, IsRegisteredAndDrawsTheVertex) {
    const auto* make = toolViewFor(QStringLiteral("quadratic"));
    ASSERT_NE(make, nullptr);
    std::unique_ptr<QWidget> view((*make)());
    EXPECT_NE(dynamic_cast<QuadraticTool*>(view.get()), nullptr);
    QImage image(400, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        ToolArt(QStringLiteral("quadratic")).paint(p, QSizeF(image.size()));
    }
    EXPECT_EQ(image.pixelColor(200, int(0.72 * 128)).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(image.pixelColor(200 - 33, int(0.55 * 128)).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::quadratic
