#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/icon.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("QB_FONTS_DIR")) << "the test runs with the fonts folder of the build";
        ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
    }
};

// The painted pixels' bounding box, or an empty rect for a blank image.
QRect inkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 64) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage drawn(const QString& name, int size, QColor color = Qt::black) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintIcon(painter, QRectF(0, 0, size, size), name, color);
    return image;
}

TEST_F(Fonts, TheShippedFamiliesAreLoadedWithTheirFallbacks) {
    const QStringList families = QFontDatabase::families();
    for (const char* family : {kBodyFamily, kHeadingFamily, kIconFamily}) {
        EXPECT_TRUE(families.contains(QString::fromUtf8(family))) << family;
    }
    // Qt keeps substitutes in lower case.
    const QStringList fallbacks = QFont::substitutes(QString::fromUtf8(kBodyFamily));
    EXPECT_EQ(fallbacks.mid(0, 3), (QStringList{"segoe ui", "arial", "segoe ui symbol"}));
    EXPECT_EQ(QFont::substitutes(QString::fromUtf8(kHeadingFamily)), fallbacks);

    // Loading again adds no second copy of the fallbacks.
    ASSERT_TRUE(loadFonts(fontsDirBesideProgram()));
    EXPECT_EQ(QFont::substitutes(QString::fromUtf8(kBodyFamily)), fallbacks);
}

TEST(LoadFonts, AFolderWithoutFontsFails) {
    QTemporaryDir empty;
    EXPECT_FALSE(loadFonts(empty.path()));
    EXPECT_FALSE(loadFonts(empty.path() + QStringLiteral("/missing")));
}

TEST_F(Fonts, AnIconNameIsOneGlyphThroughTheLigatures) {
    QFont font(QString::fromUtf8(kIconFamily));
    font.setPixelSize(48);
    for (const QString& name : {QStringLiteral("home"), QStringLiteral("school"), QStringLiteral("timer")}) {
        SCOPED_TRACE(name.toStdString());
        QTextLayout layout(name, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) glyphs += run.glyphIndexes().size();
        EXPECT_EQ(glyphs, 1);
    }
}

TEST_F(Fonts, PaintIconDrawsADistinctCentredGlyph) {
    const QImage home = drawn(QStringLiteral("home"), 48);
    const QRect box = inkBox(home);
    ASSERT_FALSE(box.isEmpty()) << "blank icon";
    // One glyph about the size of the box, not a word spelled out.
    EXPECT_GT(box.width(), 24);
    EXPECT_LE(box.width(), 48);
    EXPECT_NEAR(box.center().x(), 24, 3);
    EXPECT_NEAR(box.center().y(), 24, 3);
    EXPECT_NE(home, drawn(QStringLiteral("school"), 48));

    // Drawn in the colour asked for.
    const QImage red = drawn(QStringLiteral("home"), 48, Qt::red);
    int solid = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QRgb p = red.pixel(x, y);
            if (qAlpha(p) < 250) continue;
            ++solid;
            EXPECT_EQ(qRed(p), 255);
            EXPECT_EQ(qGreen(p), 0);
        }
    }
    EXPECT_GT(solid, 20);
}

TEST_F(Fonts, IconViewPaintsAtItsSize) {
    Icon icon(QStringLiteral("timer"), 32, Qt::blue);
    EXPECT_EQ(icon.sizeHint(), QSize(32, 32));
    icon.resize(icon.sizeHint());
    QImage image(icon.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_FALSE(inkBox(image).isEmpty());

    icon.setIconSize(40);
    EXPECT_EQ(icon.sizeHint(), QSize(40, 40));
}

} // namespace
} // namespace qb
