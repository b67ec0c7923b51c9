#include "quillbrook/core/qbm/qbm_view.h"

#include "qbm_fonts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

QByteArray pngOf(int w, int h, QColor color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Renders the view at a width, its height following the width.
QImage render(QbmView& view, int width) {
    const int h = view.heightForWidth(width);
    view.resize(width, std::max(h, 1));
    QImage image(width, std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
    return image;
}

int inkedPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 40 ? 1 : 0;
    }
    return n;
}

struct ViewFixture : ::testing::Test {
    ViewFixture() { view.setFont(test::bodyFont(16)); }
    QbmView view;
};

TEST_F(ViewFixture, EmptyMarkupTakesNoSpace) {
    for (const char* markup : {"", "  \n\n ", "---", "![figure](asset:missing.png)"}) {
        view.setMarkup(markup);
        EXPECT_EQ(view.heightForWidth(300), 0) << markup;
        EXPECT_EQ(view.sizeHint(), QSize(0, 0)) << markup;
    }
}

TEST_F(ViewFixture, MathematicsPaintsAnImageOfPlausibleSize) {
    view.setMarkup("Solve $\\frac{x^2 - 1}{x + 1} = \\sqrt{y}$ for $x$.");
    const int h = view.heightForWidth(400);
    EXPECT_GT(h, 20);
    EXPECT_LT(h, 120);
    const QImage image = render(view, 400);
    EXPECT_GT(inkedPixels(image), 300);
    EXPECT_GT(view.sizeHint().width(), 150);
    EXPECT_EQ(view.sizeHint().height(), view.heightForWidth(view.sizeHint().width()));
}

TEST_F(ViewFixture, HeightFollowsWidth) {
    view.setMarkup("A long question about the rate of a reaction that goes on for a while, with $k = Ae^{-E/RT}$.");
    EXPECT_GT(view.heightForWidth(150), view.heightForWidth(800));
}

TEST_F(ViewFixture, PictureIsDrawnOnlyForAPlainKeyInTheMap) {
    const Diagram red{"Figure", pngOf(120, 60, Qt::red)};
    // A key with a slash is never looked up, even when the map holds it.
    view.setAssets({{"dir/q1.png", red}});
    view.setMarkup("![fig](asset:dir/q1.png)");
    EXPECT_EQ(view.heightForWidth(300), 0);

    view.setAssets({{"q1.png", red}});
    view.setMarkup("![fig](asset:q1.png)");
    EXPECT_EQ(view.heightForWidth(300), 60);
    const QImage image = render(view, 300);
    EXPECT_EQ(QColor(image.pixel(10, 30)), QColor(Qt::red));

    // Narrower than the picture: scaled down to the width.
    EXPECT_EQ(view.heightForWidth(60), 30);

    // An empty map shows no pictures.
    view.setAssets({});
    EXPECT_EQ(view.heightForWidth(300), 0);
}

TEST_F(ViewFixture, BaseStyleIsMergedOverTheWidgetsFont) {
    view.setMarkup("Some words");
    const int plain = view.heightForWidth(400);
    QbmTextStyle big;
    big.size = 32;
    view.setBaseStyle(big);
    EXPECT_GT(view.heightForWidth(400), plain * 3 / 2);
    QbmTextStyle spaced;
    spaced.height = 3.0;
    view.setBaseStyle(spaced);
    EXPECT_NEAR(view.heightForWidth(400), 48, 1);
}

TEST_F(ViewFixture, StyleColourPaintsTheText) {
    QbmTextStyle blue;
    blue.color = QColor(0, 0, 255);
    view.setBaseStyle(blue);
    view.setMarkup("**Bold words** and $x$");
    const QImage image = render(view, 300);
    int bluish = 0, other = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 200) continue;
            (qBlue(p) > 200 && qRed(p) < 60 ? bluish : other)++;
        }
    }
    EXPECT_GT(bluish, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(ViewFixture, FollowsFontChangesOfItsParent) {
    QWidget parent;
    parent.setFont(test::bodyFont(12));
    auto* child = new QbmView("words here", &parent);
    const int small = child->heightForWidth(300);
    parent.setFont(test::bodyFont(24));
    EXPECT_GT(child->heightForWidth(300), small);
}

TEST_F(ViewFixture, SelectingWithTheMouseCopiesTheText) {
    view.setMarkup("alpha beta gamma");
    view.setSelectable(true);
    view.resize(400, view.heightForWidth(400));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int y = view.height() / 2;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(1, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(399, y), view.mapToGlobal(QPointF(399, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(399, y));
    EXPECT_EQ(view.selectedText(), "alpha beta gamma");
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "alpha beta gamma");
}

struct PressCounter : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(ViewFixture, UnselectableViewLeavesClicksToItsParent) {
    PressCounter tile;
    auto* layout = new QVBoxLayout(&tile);
    auto* inner = new QbmView("Option text");
    inner->setFont(test::bodyFont(16));
    layout->addWidget(inner);
    tile.resize(300, 80);
    tile.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(tile.presses, 1);
}

TEST_F(ViewFixture, PlainTextKeepsFormulasAsTheirSource) {
    view.setMarkup("Find $x^2$ if\n\n- one\n- two");
    view.resize(400, 100);
    EXPECT_EQ(view.plainText(), "Find $x^2$ if\n• one\n• two");
}

}  // namespace
}  // namespace qb
