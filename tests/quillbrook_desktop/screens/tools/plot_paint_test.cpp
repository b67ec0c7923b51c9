#include "quillbrook_desktop/screens/tools/plot_paint.h"

#include "quillbrook/ui/fonts.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

class GridPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }

    // The labels of grid values, without the axis names "x" and "y".
    static std::vector<GridPicture::Label> valueLabels(const GridPicture& g) {
        return {g.labels.begin(), g.labels.end() - 2};
    }
};

TEST_F(GridPictures, linesEveryTwoUnitsAndLabelsClearOfZeroAndEdges) {
    const QSizeF size(900, 600);
    const GridPicture g = gridPicture(size, PlotView{-10, 10, -10, 10});
    EXPECT_EQ(g.stepX, 2);
    EXPECT_EQ(g.stepY, 2);
    ASSERT_EQ(g.xs.size(), 11u);
    for (std::size_t i = 0; i < g.xs.size(); ++i) EXPECT_NEAR(g.xs[i], 90.0 * double(i), 1e-9);
    ASSERT_EQ(g.ys.size(), 11u);
    EXPECT_EQ(g.axisX, 450);
    EXPECT_EQ(g.axisY, 300);

    QStringList xTexts;
    QStringList yTexts;
    for (const GridPicture::Label& label : valueLabels(g)) {
        if (near(label.box.top(), 303)) {
            // Under the x axis, centred on its line, clear of both sides.
            xTexts << label.text;
            const double centre = label.box.center().x();
            EXPECT_NEAR(std::remainder(centre, 90.0), 0, 1e-9) << label.text.toStdString();
            EXPECT_GT(centre, 14);
            EXPECT_LT(centre, 886);
        } else {
            // Left of the y axis, 4 px from it.
            yTexts << label.text;
            EXPECT_NEAR(label.box.right(), 446, 1e-9) << label.text.toStdString();
        }
    }
    const QString m = QStringLiteral("\u2212");
    EXPECT_EQ(xTexts, (QStringList{m + "8", m + "6", m + "4", m + "2", "2", "4", "6", "8"}));
    EXPECT_EQ(yTexts, (QStringList{m + "8", m + "6", m + "4", m + "2", "2", "4", "6", "8"}));

    // The axis names: "x" ends 16 px from the right edge just above the x
    // axis, "y" sits right of the y axis, 7 px from the top.
    const GridPicture::Label& x = g.labels[g.labels.size() - 2];
    const GridPicture::Label& y = g.labels.back();
    EXPECT_EQ(x.text, QStringLiteral("x"));
    EXPECT_NEAR(x.box.right(), 884, 1e-9);
    EXPECT_NEAR(x.box.bottom(), 298, 1e-9);
    EXPECT_EQ(y.text, QStringLiteral("y"));
    EXPECT_NEAR(y.box.center().x(), 464, 1e-9);
    EXPECT_EQ(y.box.top(), 7);
}

TEST_F(GridPictures, axesFollowTheEdgesWhenZeroIsOutside) {
    const QSizeF size(900, 600);
    const GridPicture above = gridPicture(size, PlotView{5, 15, 5, 15});
    EXPECT_EQ(above.axisX, 0);    // the y axis along the left edge
    EXPECT_EQ(above.axisY, 600);  // the x axis along the bottom
    for (const GridPicture::Label& label : valueLabels(above)) {
        EXPECT_TRUE(near(label.box.top(), 587) || near(label.box.right(), 26)) << label.text.toStdString();
        EXPECT_GE(label.box.left(), 0) << label.text.toStdString();
    }

    const GridPicture below = gridPicture(size, PlotView{-15, -5, -15, -5});
    EXPECT_EQ(below.axisX, 900);
    EXPECT_EQ(below.axisY, 0);
    for (const GridPicture::Label& label : valueLabels(below)) {
        EXPECT_TRUE(near(label.box.top(), 3) || near(label.box.right(), 896)) << label.text.toStdString();
    }
}

TEST_F(GridPictures, degenerateWindowsAndCanvasesStayBounded) {
    // A step that vanishes beside the values, windows without extent or
    // with infinities, and a canvas without size all come back.
    for (const PlotView view : {PlotView{1e17, 1e17 + 100, 0, 1}, PlotView{3, 3, 3, 3},
                                PlotView{-INFINITY, INFINITY, NAN, 1}}) {
        const GridPicture g = gridPicture(QSizeF(900, 600), view);
        EXPECT_LE(g.xs.size(), 4096u);
        EXPECT_LE(g.ys.size(), 4096u);
    }
    const GridPicture empty = gridPicture(QSizeF(0, 0), PlotView{});
    EXPECT_LE(empty.xs.size(), 4096u);
}

TEST_F(GridPictures, curvesAreClippedAndNeverBridgeAnAsymptote) {
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 150, 100));
    paintCurve(painter, image.size(), PlotView{-10, 10, -10, 10}, [](double x) { return 1 / x; },
               QPen(Qt::black, 3));
    // The painter's own clip is back.
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 150, 100));
    painter.end();
    // Near x = 0 the curve runs off the canvas; the middle stays blank.
    EXPECT_EQ(image.pixel(100, 50), qRgb(255, 255, 255));
    // A point on the curve far from the asymptote is drawn: y = 1/5 at x = 5.
    const QPointF p = PlotView{-10, 10, -10, 10}.toScreen(image.size(), -5, -0.2);
    EXPECT_NE(image.pixel(p.toPoint()), qRgb(255, 255, 255));
}

TEST_F(GridPictures, gridPaintsItsAxesInTheAxisColour) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintGrid(painter, image.size(), PlotView{-10, 10, -5, 5});
    painter.end();
    // The y axis runs down the middle, the x axis across it (each 1.6 px
    // wide, so their pixels are the axis colour partly over white).
    EXPECT_LT(qGray(image.pixel(200, 10)), 150);
    EXPECT_LT(qGray(image.pixel(10, 150)), 150);
    EXPECT_EQ(qGray(image.pixel(120, 120)), 255);  // between grid lines
}

} // namespace
} // namespace qb
