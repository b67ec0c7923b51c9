#include "quillbrook_desktop/screens/tools/flowchart/flowchart_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::flowchart {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const FlowChart& sum() { return FlowChart::byKey(u8("sum")); }

ChartMarks marksOf(const FlowRun& run) { return {run.last(), run.next(), run.steps()}; }

TEST(ChartLayout, BoxesScaleWithTheCanvasWithinTheirCaps) {
    const ChartLayout layout = chartLayout(sum(), QSizeF(620, 520));
    EXPECT_DOUBLE_EQ(layout.cw, 300);
    EXPECT_NEAR(layout.ch, 83.333, 0.001);
    EXPECT_DOUBLE_EQ(layout.bw, 210) << "0.72 × 300 is capped at 210";
    EXPECT_NEAR(layout.bh, 43.333, 0.001);
    EXPECT_NEAR(layout.boxSize(NodeShape::decision).width(), 220.5, 1e-9);
    EXPECT_NEAR(layout.boxSize(NodeShape::decision).height(), 56.333, 0.001);
    EXPECT_DOUBLE_EQ(layout.f, 14) << "0.36 × 43.33 = 15.6, capped";
    EXPECT_DOUBLE_EQ(chartLayout(sum(), QSizeF(620, 200)).f, 10) << "a short canvas keeps the least size";

    // An io box's sides meet the middle of its slanted edges.
    const FlowNode& in = sum().node(u8("in"));
    EXPECT_DOUBLE_EQ(layout.side(in, u'l').x(), layout.centre(0, 1).x() - 105 + 0.2 * layout.bh);
    // The loop back runs out to the left lane.
    const std::vector<QPointF> back = edgePoints(sum(), sum().edges[5], layout);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_DOUBLE_EQ(back[1].x(), 160 - (105 + 22));
    EXPECT_FALSE(chartLayout(sum(), QSizeF(10, 10)).roomy());
}

TEST(FlowText, WrapsToTwoLinesThenEndsInAnEllipsis) {
    const FlowText one(u8("OUTPUT SUM"), Qt::black, 14);
    EXPECT_EQ(one.lines(), QStringList{u8("OUTPUT SUM")});
    const FlowText cut(u8("A VERY LONG BOX TEXT THAT NEEDS MANY LINES TO FIT"), Qt::black, 12, 700, 70);
    ASSERT_EQ(cut.lines().size(), 2);
    EXPECT_TRUE(cut.lines()[1].endsWith(u8("…")));
    EXPECT_LE(cut.width(), 70);
    EXPECT_DOUBLE_EQ(cut.height(), 2 * 1.15 * 12);
}

TEST(ChartMarks, NothingLitBeforeTheFirstStepThenTheLineJustTravelled) {
    FlowRun run(sum(), {{u8("n"), 4}});
    ChartMarks marks = marksOf(run);
    for (const FlowNode& node : sum().nodes) {
        EXPECT_FALSE(marks.isLast(node));
        EXPECT_FALSE(marks.isNext(node)) << "not even START";
    }
    for (const FlowEdge& edge : sum().edges) EXPECT_FALSE(marks.lineIsCurrent(edge));
    EXPECT_FALSE(marks.stoppedText());

    run.step();
    marks = marksOf(run);
    EXPECT_TRUE(marks.isLast(sum().node(u8("start"))));
    EXPECT_TRUE(marks.isNext(sum().node(u8("in"))));
    EXPECT_TRUE(marks.lineIsCurrent(sum().edges[0]));

    run.runAll();
    EXPECT_EQ(marksOf(run).stoppedText(), u8("Stopped after 18 steps"));
    EXPECT_FALSE((ChartMarks{}.stoppedText())) << "the plain chart beside a question";
}

TEST(ChartPainter, TheNoLineIsLitInTheHighlight) {
    FlowRun run(sum(), {{u8("n"), 1}});
    while (!(run.last() == u8("test") && run.next() == u8("out"))) run.step();
    const FlowEdge& no = sum().edges[6];
    ASSERT_EQ(no.label, u8("No"));
    EXPECT_TRUE(marksOf(run).lineIsCurrent(no));

    QImage image(620, 520, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ChartPainter(sum(), marksOf(run)).paint(p, QSizeF(image.size()));
    }
    const ChartLayout layout = chartLayout(sum(), QSizeF(620, 520));
    const std::vector<QPointF> points = edgePoints(sum(), no, layout);
    const QPointF mid = (points.front() + points.back()) / 2;
    EXPECT_EQ(image.pixelColor(int(mid.x()), int(mid.y())).rgb(), QColor::fromRgba(flow_colours::highlight).rgb());
    // The decision just carried out is filled, the output box outlined only.
    const QPointF test = layout.centre(0, 3);
    EXPECT_EQ(image.pixelColor(int(test.x() - 80), int(test.y())).rgb(), QColor::fromRgba(flow_colours::litFill).rgb());
    const QPointF out = layout.centre(1, 3);
    EXPECT_EQ(image.pixelColor(int(out.x() - 80), int(out.y())).rgb(), QColor(Qt::white).rgb());
}

TEST(ChartPainter, NoArrowheadOnALineOfNoLength) {
    EXPECT_FALSE(arrowhead({QPointF(5, 5), QPointF(5, 5)}));
    EXPECT_FALSE(arrowhead({QPointF(5, 5)}));
    const auto head = arrowhead({QPointF(0, 0), QPointF(0, 20)});
    ASSERT_TRUE(head);
    EXPECT_EQ(head->at(0), QPointF(0, 20));
    EXPECT_EQ(head->at(1), QPointF(-4.5, 11));
}

TEST(SymbolsPainter, ThePickedSymbolIsFilledAndTheOthersPlain) {
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        SymbolsPainter(FlowSymbol::decision).paint(p, QSizeF(image.size()));
    }
    const double rh = 800.0 / 3;
    // The diamond (second column, second row) and the process box beside it.
    EXPECT_EQ(image.pixelColor(960 - 75, int(1.42 * rh)).rgb(), QColor::fromRgba(flow_colours::litFill).rgb());
    EXPECT_EQ(image.pixelColor(320 - 75, int(1.42 * rh)).rgb(), QColor(Qt::white).rgb());
    EXPECT_TRUE(SymbolsPainter(FlowSymbol::io).shouldRepaint(SymbolsPainter(FlowSymbol::decision)));
    EXPECT_FALSE(ChartPainter(sum()).shouldRepaint(ChartPainter(sum())));
    EXPECT_TRUE(ChartPainter(sum(), {.steps = 1}).shouldRepaint(ChartPainter(sum())));
}

TEST(FlowchartPainters, EveryCanvasSizeStaysFinite) {
    FlowRun run(FlowChart::byKey(u8("grade")), {{u8("s"), 64}});
    run.step();
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        for (const FlowChart& chart : FlowChart::all())
            EXPECT_EQ(test::paintCounts(size, [&](QPainter& p, const QSizeF& s) { ChartPainter(chart, marksOf(run)).paint(p, s); }).notFinite, 0);
        const test::PaintCounts symbols =
            test::paintCounts(size, [](QPainter& p, const QSizeF& s) { SymbolsPainter(FlowSymbol::io).paint(p, s); });
        EXPECT_EQ(symbols.notFinite, 0);
        const test::PaintCounts tile = test::paintCounts(size, [](QPainter& p, const QSizeF& s) {
            ToolArtCanvas canvas(p, s);
            drawFlowchartTile(canvas);
        });
        EXPECT_EQ(tile.notFinite, 0);
    }
    const test::PaintCounts none =
        test::paintCounts(QSizeF(1, 1), [](QPainter& p, const QSizeF& s) { ChartPainter(sum()).paint(p, s); });
    EXPECT_EQ(none.shapes + none.texts, 0) << "no room for a grid";
}

} // namespace
} // namespace qb::flowchart
