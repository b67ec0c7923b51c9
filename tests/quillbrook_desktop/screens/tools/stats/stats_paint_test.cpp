#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"

#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::stats {
namespace {

Stats openingClasses() {
    StatsInput in = openingInput();
    in.mode = InputMode::Grouped;
    return std::get<Stats>(readStats(in));
}

struct Counts {
    int shapes = 0;
    int texts = 0;
    int notFinite = 0;
};

template <typename Paint>
Counts check(Paint paint, QSizeF size, const Stats& stats) {
    test::CheckingPaintDevice device;
    {
        QPainter p(&device);
        paint(p, size, stats);
    }
    return {device.engine.shapes, device.engine.texts, device.engine.notFinite};
}

const auto bars = [](QPainter& p, QSizeF s, const Stats& d) { paintBars(p, s, d); };
const auto ogive = [](QPainter& p, QSizeF s, const Stats& d) { paintOgive(p, s, d); };

TEST(StatsCharts, OddSizesAndOddDataStayFinite) {
    const std::vector<Stats> data{
        std::get<Stats>(readStats(openingInput())),
        openingClasses(),
        Stats::grouped({{10, 10, 3}}),                       // a histogram without span
        Stats::table({{7, 7, 0.5}}),                         // a total below 1
        Stats::table({{1, 1, 1e308}, {2, 2, 1e308}}),        // Σf overflows
        Stats::grouped({{0, 9, 0}, {10, 19, 0}}),            // Σf 0
        Stats::grouped({{-1e308, 1e308, 2}}),                // a span that is not finite
    };
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800), QSizeF(640, 300)}) {
        for (const Stats& d : data) {
            for (const Counts c : {check(bars, size, d), check(ogive, size, d)}) {
                EXPECT_EQ(c.notFinite, 0) << size.width() << "x" << size.height();
                if (size.width() <= 42 || size.height() <= 30) EXPECT_EQ(c.shapes + c.texts, 0);
            }
        }
    }
    // A scale that is not finite draws the box only: the two axes.
    const Stats overflow = Stats::table({{1, 1, 1e308}, {2, 2, 1e308}});
    EXPECT_EQ(check(ogive, QSizeF(400, 300), overflow).texts, 0);
    EXPECT_EQ(check(ogive, QSizeF(400, 300), overflow).shapes, 2);
    // One row: a single dot with no line, and its labels.
    const Counts one = check(ogive, QSizeF(400, 300), Stats::list({5}));
    EXPECT_EQ(one.shapes, 2 + 2 + 1);  // the grid lines 0 and 1, the axes, the dot
}

TEST(StatsCharts, AxisStepsAndLabelsOfTheOpeningData) {
    const Stats list = std::get<Stats>(readStats(openingInput()));
    const Stats classes = openingClasses();
    const QSizeF size(400, 260);
    // Bar chart: grid 0 to 3 in 1s (4 labels) and the 8 values.
    EXPECT_EQ(check(bars, size, list).texts, 4 + 8);
    // Cumulative frequency: grid 0 to 10 in 2s (6) and every 2nd of the 8
    // values with the last (5).
    EXPECT_EQ(check(ogive, size, list).texts, 6 + 5);
    // Histogram: grid 0 to 16 in 2s (9), the 5 lower boundaries and 59.5.
    EXPECT_EQ(check(bars, size, classes).texts, 9 + 5 + 1);
    // Ogive: grid 0 to 40 in 10s (5), the 6 points' values, Q1, median, Q3.
    EXPECT_EQ(check(ogive, size, classes).texts, 5 + 6 + 3);
}

TEST(StatsCharts, HistogramHeightsAreFrequencies) {
    // Classes of widths 10 and 30 with equal frequencies stand equally tall.
    const Stats uneven = Stats::grouped({{0, 10, 6}, {10, 40, 6}});
    QImage image(440, 330, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintBars(p, image.size(), uneven);
    }
    // Box 398 × 300 from (34, 6); top = 6 (step 2): bars reach y = 6.
    const auto teal = [&](int x, int y) { return QColor(image.pixel(x, y)).green() > 120 && QColor(image.pixel(x, y)).red() < 60; };
    const int narrow = 34 + 398 * 5 / 40;
    const int wide = 34 + 398 * 25 / 40;
    EXPECT_TRUE(teal(narrow, 20));
    EXPECT_TRUE(teal(wide, 20));
    EXPECT_TRUE(teal(wide, 290));
}

TEST(StatsCharts, ValuesUnderTheBaseLineStayOnTheCanvas) {
    // The last boundary is written at the box's right end, 8 px from the
    // canvas's edge: it is moved in, not cut off. Painted on a wider image,
    // nothing may land right of the canvas.
    const QSizeF size(300, 220);
    using Paint = void (*)(QPainter&, QSizeF, const Stats&);
    const Stats list = std::get<Stats>(readStats(openingInput()));
    const std::vector<std::pair<Paint, const Stats*>> charts{
        {&paintBars, &list}, {&paintBars, nullptr}, {&paintOgive, nullptr}, {&paintOgive, &list}};
    const Stats classes = openingClasses();
    for (const auto& [paint, data] : charts) {
        const Stats& d = data ? *data : classes;
        {
            QImage image(360, 220, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                paint(p, size, d);
            }
            int outside = 0, under = 0;
            for (int y = int(size.height()) - 24; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool inked = QColor(image.pixel(x, y)).lightness() < 200;
                    if (x >= int(size.width())) outside += inked ? 1 : 0;
                    else if (x >= int(size.width()) - 12) under += inked ? 1 : 0;
                }
            EXPECT_EQ(outside, 0);
            // The last value is written at the right end, but for the bar
            // chart, whose values stand under the middles of the bars.
            if (paint != &paintBars || data != &list) EXPECT_GT(under, 0);
        }
    }
}

// The bench's 2,000 numbers with one place, from 0 to 199.9.
std::vector<double> twoThousand() {
    quint32 state = 12345;
    std::vector<double> v;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1664525u + 1013904223u;
        v.push_back(double((state >> 8) % 2000) / 10);
    }
    return v;
}

QImage drawn(const ChartMarks& marks, const QImage* over = nullptr, const QRegion& only = {}) {
    QImage image = over ? *over : QImage(marks.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    if (!over) image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (!only.isEmpty()) {
        // As a widget's partial repaint: the area cleared, then drawn.
        p.setClipRegion(only);
        p.fillRect(image.rect(), Qt::white);
    }
    marks.paint(p, only);
    return image;
}

TEST(StatsCharts, ANewDataSetRepaintsOnlyWhereTheChartChanged) {
    const std::vector<double> many = twoThousand();
    std::vector<double> edited = many;
    edited.back() = 63.67;  // the last number, 63.6 and the only one, typed on: its row changes in place
    ASSERT_EQ(many.back(), 63.6);
    const Stats classes = openingClasses();
    const auto grouped = [](double f2, double f4) {
        return Stats::grouped({{10, 19, 4}, {20, 29, f2}, {30, 39, 15}, {40, 49, f4}, {50, 59, 4}});
    };
    struct Case {
        const char* what;
        Stats before, after;
        bool small;  // whether the change is a small part of each chart
    };
    const std::vector<Case> cases{
        {"a value typed on in place", Stats::list(many), Stats::list(edited), true},
        {"a value counted once more", Stats::list({1, 2, 2, 3, 5, 5, 5, 9}), Stats::list({1, 2, 2, 3, 3, 5, 5, 5, 9}), false},
        {"the first value moves the scale", Stats::list({1, 2, 2, 3, 9}), Stats::list({0.5, 2, 2, 3, 9}), false},
        {"a value added", Stats::list({1, 2, 3}), Stats::list({1, 2, 3, 4}), false},
        {"two classes swap counts", grouped(9, 8), grouped(8, 9), false},
        {"the same data", classes, openingClasses(), true},
    };
    const QSizeF size(433.5, 260);
    using Marks = ChartMarks (*)(QSizeF, const Stats&, ValueLabels*);
    for (const Case& c : cases) {
        for (const Marks marks : {Marks(&barsMarks), Marks(&ogiveMarks)}) {
            SCOPED_TRACE(std::string(c.what) + (marks == Marks(&barsMarks) ? " (bars)" : " (ogive)"));
            ValueLabels labels;
            const ChartMarks before = marks(size, c.before, &labels);
            const ChartMarks after = marks(size, c.after, &labels);
            const QRegion changed = ChartMarks::changed(before, after);
            const QImage old = drawn(before);
            const QImage now = drawn(after);
            // Every pixel that differs is in the area to repaint…
            int outside = 0;
            for (int y = 0; y < old.height(); ++y)
                for (int x = 0; x < old.width(); ++x)
                    if (old.pixel(x, y) != now.pixel(x, y) && !changed.contains(QPoint(x, y))) ++outside;
            EXPECT_EQ(outside, 0);
            // …and repainting just that area over the old picture gives the new one.
            if (!changed.isEmpty()) EXPECT_TRUE(drawn(after, &old, changed) == now);
            else EXPECT_TRUE(old == now);
            qint64 area = 0;
            for (const QRect& r : changed) area += qint64(r.width()) * r.height();
            if (c.small) EXPECT_LT(double(area), 0.15 * size.width() * size.height());
        }
    }
}

TEST(StatsCharts, AnExposedAreaPaintsAsTheWholeChartDoes) {
    // A repaint of part of the chart draws only the marks (and the part of
    // the line) that reach it: the pixels there are the whole chart's.
    const QSizeF size(433.5, 260);
    const Stats many = Stats::list(twoThousand());
    const Stats classes = openingClasses();
    using Marks = ChartMarks (*)(QSizeF, const Stats&, ValueLabels*);
    for (const Stats* data : {&many, &classes}) {
        for (const Marks marks : {Marks(&barsMarks), Marks(&ogiveMarks)}) {
            const ChartMarks m = marks(size, *data, nullptr);
            const QImage whole = drawn(m);
            QImage blank(whole.size(), whole.format());
            blank.fill(Qt::white);
            for (const QRect r : {QRect(0, 0, 40, 40), QRect(200, 100, 30, 30), QRect(100, 228, 120, 32),
                                  QRect(380, 0, 54, 260), QRect(34, 120, 3, 3)}) {
                const QImage part = drawn(m, &blank, QRegion(r));
                EXPECT_TRUE(part.copy(r) == whole.copy(r)) << r.x() << "," << r.y();
            }
        }
    }
}

TEST(StatsTile, DrawsOnTheBanner) {
    QImage image(320, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        ToolArtCanvas canvas(p, QSizeF(image.size()));
        drawStatsTile(canvas);
    }
    // The drawing stays on the banner's centre band and leaves its edges dark.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) lit += QColor(image.pixel(x, y)).lightness() > 40 ? 1 : 0;
    EXPECT_GT(lit, 500);
    EXPECT_EQ(QColor(image.pixel(2, 2)).lightness(), 0);
    EXPECT_EQ(QColor(image.pixel(317, 125)).lightness(), 0);
}

} // namespace
} // namespace qb::stats

