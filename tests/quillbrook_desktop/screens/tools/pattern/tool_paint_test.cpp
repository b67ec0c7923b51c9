#include "quillbrook_desktop/screens/tools/pattern/choice_section.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"
#include "testkit/checking_paint_device.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qb {
namespace {

TEST(StrokePaint, RoundCapsAndAnExplicitMitreJoin) {
    const QPen pen = strokePaint(QColor(0xFF1B1F3B), 2.5);
    EXPECT_EQ(pen.color(), QColor(0xFF1B1F3B));
    EXPECT_EQ(pen.widthF(), 2.5);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.joinStyle(), Qt::MiterJoin);  // Qt's own default is bevel
    EXPECT_EQ(pen.miterLimit(), 4);              // and a limit of 2
    EXPECT_EQ(strokePaint(Qt::red, 1, true).joinStyle(), Qt::RoundJoin);
}

// The extent of the pixels not white in an image.
QRect inked(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

struct ScaleGuard {
    ~ScaleGuard() { TextScale::instance().set(1.0); }
};

TEST(LabelPainter, MeasuresItsLinesAtLineHeightOnePointTwo) {
    const LabelPainter one = labelPainter(QStringLiteral("Load 40 N"), Qt::black, 20);
    QFont font;
    font.setFamilies(fontFamiliesFor(QStringLiteral("Lexend")));
    setPixelSizeF(font, 20);
    font.setWeight(QFont::Bold);
    EXPECT_NEAR(one.width(), QFontMetricsF(font).horizontalAdvance(QStringLiteral("Load 40 N")), 1.0);
    EXPECT_DOUBLE_EQ(one.height(), 24);
    EXPECT_EQ(one.lineCount(), 1);

    const LabelPainter two = labelPainter(QStringLiteral("Load\n40 N"), Qt::black, 20);
    EXPECT_EQ(two.lineCount(), 2);
    EXPECT_DOUBLE_EQ(two.height(), 48);
    EXPECT_LT(two.width(), one.width());

    // A width limit wraps at words and never lets the label grow past it.
    const LabelPainter narrow = labelPainter(QStringLiteral("the moment of a force about a pivot"), Qt::black, 20,
                                             600, 120.0);
    EXPECT_GT(narrow.lineCount(), 2);
    EXPECT_LE(narrow.width(), 120);
    EXPECT_DOUBLE_EQ(narrow.height(), narrow.lineCount() * 24);
    const LabelPainter wide = labelPainter(QStringLiteral("short"), Qt::black, 20, 700, 500.0);
    EXPECT_LT(wide.width(), 100) << "the widest line, not the limit";
}

TEST(LabelPainter, IgnoresTheTextScale) {
    ScaleGuard guard;
    const LabelPainter before = labelPainter(QStringLiteral("T = 2.01 s"), Qt::black, 14, 700, 60.0);
    TextScale::instance().set(1.5);
    const LabelPainter after = labelPainter(QStringLiteral("T = 2.01 s"), Qt::black, 14, 700, 60.0);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.lineCount(), before.lineCount());
}

TEST(LabelPainter, PaintsItsLinesCentredInsideItsBox) {
    const LabelPainter label = labelPainter(QStringLiteral("wide line here\nmid"), QColor(0xFFB91C1C), 16);
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        label.paint(painter, QPointF(40, 30));
    }
    const QRect ink = inked(image);
    ASSERT_FALSE(ink.isEmpty());
    const QRectF box(40, 30, label.width(), label.height());
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(ink))) << "ink outside the measured box";
    // The short second line sits in the middle of the box.
    QImage lower = image.copy(0, 30 + int(label.height() / 2) + 2, 300, int(label.height() / 2) - 2);
    const QRect second = inked(lower);
    EXPECT_NEAR(second.center().x(), box.center().x(), 2);
    EXPECT_LT(second.width(), ink.width() / 2);
}

TEST(ChoiceSection, TitleThenAWrapOfChipsWithRoomBelow) {
    int picks = 0;
    QList<QWidget*> chips{sectionChip(QStringLiteral("Steel"), true, [&] { ++picks; }),
                          sectionChip(QStringLiteral("Wood"), false, [&] { ++picks; })};
    std::unique_ptr<QWidget> section(choiceSection(QStringLiteral("THE BOB"), chips));
    section->resize(380, 200);
    section->show();
    auto* title = section->findChild<StyledLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "THE BOB");
    EXPECT_EQ(title->textStyle(), Qb::label());
    EXPECT_EQ(section->layout()->contentsMargins().bottom(), 10);
    auto* wrap = dynamic_cast<WrapLayout*>(chips[0]->parentWidget()->layout());
    ASSERT_NE(wrap, nullptr);
    EXPECT_EQ(chips[1]->x() - chips[0]->geometry().right() - 1, 6);
    EXPECT_EQ(chips[0]->parentWidget()->y() - title->geometry().bottom() - 1, 6);

    // A chip calls the tool, also when already picked, and leaves the
    // selection to the tool's rebuild.
    auto* wood = static_cast<QAbstractButton*>(chips[1]);
    QTest::mouseClick(wood, Qt::LeftButton);
    QTest::mouseClick(static_cast<QAbstractButton*>(chips[0]), Qt::LeftButton);
    EXPECT_EQ(picks, 2);
    EXPECT_FALSE(wood->isChecked());
    EXPECT_TRUE(static_cast<QAbstractButton*>(chips[0])->isChecked());
    EXPECT_FALSE(static_cast<ChoiceChip*>(chips[0])->showsCheck());
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST(CachedLayer, PaintsAgainOnlyForANewKeyOrSize) {
    CachedLayer layer;
    int drawn = 0;
    const auto draw = [&](QPainter& p) {
        ++drawn;
        p.fillRect(QRectF(0, 0, 10, 10), Qt::red);
    };
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 3; ++i) {
        image.fill(Qt::white);
        QPainter p(&image);
        layer.paint(p, QRectF(0, 0, 40, 30), QStringLiteral("a"), draw);
    }
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)) << "the kept picture is painted each time";
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::white));
    {
        QPainter p(&image);
        layer.paint(p, QRectF(0, 0, 40, 30), QStringLiteral("b"), draw);
        layer.paint(p, QRectF(0, 0, 30, 30), QStringLiteral("b"), draw);
    }
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(layer.renders(), 3);

    // A device that is not raster gets every line, and nothing is kept.
    test::CheckingPaintDevice device;
    {
        QPainter p(&device);
        layer.paint(p, QRectF(0, 0, 30, 30), QStringLiteral("b"), draw);
    }
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(layer.renders(), 3);
    EXPECT_GT(device.engine.shapes, 0);
}

} // namespace
} // namespace qb
