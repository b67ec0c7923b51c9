#include "quillbrook_desktop/screens/tools/script_paint.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/ui/fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

class ScriptPainting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }
};

// Each piece starts where the one before it ends, and together they make
// the layout's width.
void expectContiguous(const ScriptLayout& layout) {
    double width = 0;
    for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
        if (i > 0) {
            EXPECT_NEAR(layout.pieces[i].x, layout.pieces[i - 1].x + layout.pieces[i - 1].width, 1e-9);
        }
        width += layout.pieces[i].width;
    }
    EXPECT_NEAR(width, layout.width, 1e-9);
}

TEST_F(ScriptPainting, groupsAreSmallerAndShiftedOnOneBaseline) {
    const TextStyle style = Qb::text().withSize(11.5);
    const ScriptLayout layout = layoutScript(QStringLiteral("volume of CO₂ / cm³"), QPointF(100, 40), style);
    const struct {
        const char* text;
        double size;
        double shift;
    } expected[] = {{"volume of CO", 11.5, 0}, {"2", 7.36, 2.76}, {" / cm", 11.5, 0}, {"3", 7.36, -4.83}};
    ASSERT_EQ(layout.pieces.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout.pieces[i].text, QString::fromUtf8(expected[i].text));
        EXPECT_NEAR(layout.pieces[i].size, expected[i].size, 1e-9);
        EXPECT_NEAR(layout.pieces[i].shift, expected[i].shift, 1e-9);
    }
    expectContiguous(layout);
    // Centred on the point both ways: the glyph box of the style's line is
    // centred vertically on it, whatever its line height.
    EXPECT_NEAR(layout.pieces.front().x + layout.width / 2, 100, 1e-9);
    QFont font = style.font();
    setPixelSizeF(font, 11.5);
    const QFontMetricsF metrics(font);
    EXPECT_NEAR(layout.baseline, 40 + (metrics.ascent() - metrics.descent()) / 2, 1e-9);
}

TEST_F(ScriptPainting, alignPutsTheEndOrTheStartAtThePoint) {
    const QString text = QStringLiteral("Ca^{2+}");
    const ScriptLayout end = layoutScript(text, QPointF(80, 0), Qb::text(), -1);
    EXPECT_NEAR(end.pieces.back().x + end.pieces.back().width, 80, 1e-9);
    const ScriptLayout start = layoutScript(text, QPointF(80, 0), Qb::text(), 1);
    EXPECT_EQ(start.pieces.front().x, 80);
}

TEST_F(ScriptPainting, piecesOfUnusualTexts) {
    const struct {
        const char* text;
        std::vector<const char*> pieces;
    } cases[] = {
        {"^{2}", {"2"}},              // one group alone: one small piece
        {"", {""}},                   // one empty piece
        {"H_{2}", {"H", "2"}},        // no empty piece after a final group
        {"a_b x^{2", {"a_b x^{2"}},   // markers without complete groups stay text
        {"x_{}y", {"x", "", "y"}},    // an empty group is an empty small piece
    };
    for (const auto& c : cases) {
        const ScriptLayout layout = layoutScript(QString::fromUtf8(c.text), QPointF(0, 0), Qb::text());
        QStringList texts;
        for (const auto& p : layout.pieces) texts << p.text;
        QStringList wanted;
        for (const char* p : c.pieces) wanted << QString::fromUtf8(p);
        EXPECT_EQ(texts, wanted) << c.text;
    }
    const ScriptLayout alone = layoutScript(QStringLiteral("^{2}"), QPointF(0, 0), Qb::text());
    EXPECT_NEAR(alone.pieces[0].shift, -0.42 * 14, 1e-9);
}

TEST_F(ScriptPainting, aStyleWithoutASizeIsFourteenAndIgnoresTheTextScale) {
    const ScriptLayout plain = layoutScript(QStringLiteral("x₂"), QPointF(10, 10), TextStyle{});
    ASSERT_EQ(plain.pieces.size(), 2u);
    EXPECT_EQ(plain.pieces[0].size, 14);
    EXPECT_NEAR(plain.pieces[1].size, 8.96, 1e-9);

    const QString text = QStringLiteral("volume of CO₂ / cm³");
    const ScriptLayout before = layoutScript(text, QPointF(50, 50), Qb::small());
    TextScale::instance().set(1.5);
    const ScriptLayout scaled = layoutScript(text, QPointF(50, 50), Qb::small());
    TextScale::instance().set(1.0);
    EXPECT_EQ(scaled.width, before.width);
    EXPECT_EQ(scaled.baseline, before.baseline);
}

TEST_F(ScriptPainting, unicodeScriptsPaintLikeTheirMarkup) {
    auto picture = [](const QString& text) {
        QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintScript(painter, text, QPointF(60, 20), Qb::text(QColor(Qt::black)));
        return image;
    };
    const QImage unicode = picture(QStringLiteral("SO₄²⁻"));
    EXPECT_EQ(unicode, picture(QStringLiteral("SO_{4}^{2\u2212}")));
    EXPECT_NE(unicode, picture(QStringLiteral("SO42\u2212")));
}

// Random marked-up texts each lay out into contiguous pieces of the two
// sizes and three shifts, and paint.
TEST_F(ScriptPainting, randomMarkedUpTextsLayOut) {
    const QStringList alphabet = {QStringLiteral("H"), QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("_"),
                                  QStringLiteral("^"), QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("2"),
                                  QStringLiteral("₂"), QStringLiteral("³"), QStringLiteral("⁻"), QStringLiteral("⁺"),
                                  QStringLiteral("("), QStringLiteral("→"), QStringLiteral("_{"), QStringLiteral("^{")};
    const TextStyle style = Qb::small();
    const double base = style.size;
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    SeededRandom random(17122026);
    for (int i = 0; i < 2'000; ++i) {
        QString text;
        const std::uint32_t length = random.nextInt(30);
        for (std::uint32_t k = 0; k < length; ++k) text += alphabet[qsizetype(random.nextInt(std::uint32_t(alphabet.size())))];
        const ScriptLayout layout = layoutScript(text, QPointF(100, 20), style, int(random.nextInt(3)) - 1);
        ASSERT_FALSE(layout.pieces.empty()) << text.toStdString();
        expectContiguous(layout);
        for (const auto& p : layout.pieces) {
            const bool plain = p.size == base && p.shift == 0;
            const bool group = std::abs(p.size - 0.64 * base) < 1e-9 &&
                               (std::abs(p.shift - 0.24 * base) < 1e-9 || std::abs(p.shift + 0.42 * base) < 1e-9);
            EXPECT_TRUE(plain || group) << text.toStdString();
        }
        paintScript(painter, text, QPointF(100, 20), style);
    }
}

} // namespace
} // namespace qb
