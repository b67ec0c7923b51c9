#include "quillbrook_desktop/theme/equal_figures.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/theme/text_style.h"

#include "quillbrook/ui/fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(loadFonts(fontsDirBesideProgram())); }
};

struct StyleCase {
    const char* name;
    TextStyle style;
    double size;
    int weight;
    std::optional<double> height;
    std::optional<double> letterSpacing;
    const char* family;
    QRgb color;
};

class QbStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(QbStyles, matchTheTypeScale) {
    const StyleCase& c = GetParam();
    EXPECT_DOUBLE_EQ(c.style.size, c.size);
    EXPECT_EQ(c.style.weight, c.weight);
    EXPECT_EQ(c.style.height, c.height);
    EXPECT_EQ(c.style.letterSpacing, c.letterSpacing);
    EXPECT_EQ(c.style.effectiveFamily(), QString::fromUtf8(c.family));
    EXPECT_EQ(c.style.color.rgba(), c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QbStyles,
    ::testing::Values(
        StyleCase{"small", Qb::small(), 12.5, 400, 1.4, std::nullopt, "Lexend", 0xFF5F6690},
        StyleCase{"text", Qb::text(), 14, 400, 1.45, std::nullopt, "Lexend", 0xFF3B4170},
        StyleCase{"label", Qb::label(), 12, 600, std::nullopt, 0.8, "Lexend", 0xFF5F6690},
        StyleCase{"title", Qb::title(), 16, 600, std::nullopt, std::nullopt, "Lexend", 0xFF0E1233},
        StyleCase{"h2", Qb::h2(), 22, 800, 1.2, -0.2, "Bricolage Grotesque", 0xFF0E1233},
        StyleCase{"h1", Qb::h1(), 26, 800, 1.15, -0.4, "Bricolage Grotesque", 0xFF0E1233},
        StyleCase{"big30", Qb::big(30), 30, 800, 1.05, -0.5, "Bricolage Grotesque", 0xFF0E1233},
        // Recoloured by argument.
        StyleCase{"smallWhite", Qb::small(Qt::white), 12.5, 400, 1.4, std::nullopt, "Lexend", 0xFFFFFFFF},
        StyleCase{"titleBlue", Qb::title(QColor::fromRgba(0xFF1668FF)), 16, 600, std::nullopt, std::nullopt, "Lexend",
                  0xFF1668FF},
        StyleCase{"h1White", Qb::h1(Qt::white), 26, 800, 1.15, -0.4, "Bricolage Grotesque", 0xFFFFFFFF},
        StyleCase{"big48Red", Qb::big(48, QColor::fromRgba(0xFFD92D20)), 48, 800, 1.05, -0.5, "Bricolage Grotesque",
                  0xFFD92D20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QbCard, isWhiteWithAThinBorderAndRadius20) {
    const BoxDecoration card = Qb::card();
    EXPECT_EQ(card.fill.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(card.border.rgba(), 0xFFE3E7F7u);
    EXPECT_DOUBLE_EQ(card.borderWidth, 1.0);
    EXPECT_DOUBLE_EQ(card.radius, 20.0);
}

TEST_F(Fonts, fontsCarryTheFallbacksAndTheExactSize) {
    const QFont h2 = Qb::h2().font();
    EXPECT_EQ(h2.families(), (QStringList{"Bricolage Grotesque", "Segoe UI", "Arial", "Segoe UI Symbol"}));
    EXPECT_EQ(h2.weight(), QFont::ExtraBold);
    EXPECT_NEAR(h2.letterSpacing(), -0.2, 1.0 / 64);  // kept in 64ths of a pixel
    EXPECT_EQ(h2.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(QFontInfo(h2).family(), "Bricolage Grotesque");

    const QFont small = Qb::small().font();
    EXPECT_EQ(small.families().first(), "Lexend");
    EXPECT_EQ(QFontInfo(small).family(), "Lexend");
    // 12.5 logical pixels, fractions kept.
    EXPECT_NEAR(QFontInfo(small).pixelSize(), 12.5, 0.51);
    EXPECT_NEAR(QFontInfo(Qb::big(30).font()).pixelSize(), 30, 0.51);
}

TEST_F(Fonts, theTextScaleScalesEveryStyle) {
    TextScale& scale = TextScale::instance();
    ASSERT_DOUBLE_EQ(scale.value(), 1.0);
    const double before = Qb::text().lineHeight();
    scale.set(1.15);
    EXPECT_DOUBLE_EQ(Qb::text().scaledSize(), 14 * 1.15);
    EXPECT_DOUBLE_EQ(Qb::text().lineHeight(), 14 * 1.15 * 1.45);
    EXPECT_NEAR(Qb::text().lineHeight(), before * 1.15, 1e-9);
    scale.set(0);  // refused
    EXPECT_DOUBLE_EQ(scale.value(), 1.15);
    scale.set(1.0);
}

TEST_F(Fonts, styledLabelsUseTheLineHeightAndFollowTheTextScale) {
    StyledLabel label(QStringLiteral("One line\nand another"), Qb::text());
    EXPECT_EQ(label.text(), "One line\nand another");
    EXPECT_EQ(label.font().families().first(), "Lexend");
    EXPECT_EQ(label.sizeHint().height(), int(std::ceil(2 * 14 * 1.45)));
    EXPECT_EQ(label.palette().color(QPalette::WindowText).rgba(), 0xFF3B4170u);

    label.setWordWrap(true);
    label.setText(QStringLiteral("word ").repeated(40).trimmed());
    const double line = 14 * 1.45;
    const int narrow = label.heightForWidth(120);
    const int wide = label.heightForWidth(5000);
    EXPECT_EQ(wide, int(std::ceil(line)));
    // Wrapped into whole lines, each exactly one line height.
    const long lines = std::lround(narrow / line);
    EXPECT_GT(lines, 4);
    EXPECT_EQ(narrow, int(std::ceil(lines * line)));

    TextScale::instance().set(1.5);
    EXPECT_EQ(label.heightForWidth(5000), int(std::ceil(14 * 1.5 * 1.45)));
    TextScale::instance().set(1.0);
}

TEST_F(Fonts, aWrappingLabelIsAsTallAsItsLinesAtEveryWidth) {
    // Widths about the unwrapped width, where a measure could take the
    // unwrapped lines for a text that wraps: the height is always that of
    // the lines the text breaks into at that width.
    const double line = 14 * 1.45;
    for (const char* text : {"Σfx ÷ Σf = 19,734.5 ÷ 2,000", "variance 3,312.27\nand a second paragraph", "Wrapping words"}) {
        StyledLabel label(QString::fromUtf8(text), Qb::text());
        label.setWordWrap(true);
        const int natural = label.sizeHint().width();
        for (int width = natural - 30; width <= natural + 40; ++width) {
            int lines = 0;
            for (const QString& paragraph : label.text().split(QLatin1Char('\n'))) {
                QTextLayout layout(paragraph, label.font());
                QTextOption option;
                option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
                layout.setTextOption(option);
                layout.beginLayout();
                for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                    l.setLineWidth(width);
                    ++lines;
                }
                layout.endLayout();
            }
            EXPECT_EQ(label.heightForWidth(width), int(std::ceil(lines * line))) << text << " at " << width;
        }
    }
}

TEST_F(Fonts, elidingLabelsEndEachLineInAnEllipsisAndPaintIt) {
    const QString longLine = QStringLiteral("Algebra · Quadratic equations · Completing the square");
    StyledLabel label(longLine + QStringLiteral("\nShort"), Qb::small());
    const QSize full = label.sizeHint();
    EXPECT_EQ(label.minimumSizeHint(), full);  // cut at the edge: asks for all of it
    label.setElide(Qt::ElideRight);
    EXPECT_EQ(label.sizeHint(), full);  // still prefers the whole text
    EXPECT_LT(label.minimumSizeHint().width(), 20);
    EXPECT_EQ(label.minimumSizeHint().height(), full.height());

    label.resize(full);
    EXPECT_EQ(label.shownText(), label.text());  // fits: nothing elided
    label.resize(120, full.height());
    const QStringList shown = label.shownText().split(QLatin1Char('\n'));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].endsWith(QChar(0x2026))) << shown[0].toStdString();
    EXPECT_TRUE(longLine.startsWith(shown[0].chopped(1)));
    EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(shown[0]), 120);
    EXPECT_EQ(shown[1], "Short");  // a line that fits is left whole
    EXPECT_EQ(label.text(), longLine + "\nShort");

    // What is painted is the elided text, not the cut one.
    StyledLabel same(label.shownText(), Qb::small());
    same.resize(label.size());
    const QImage elided = label.grab().toImage();
    EXPECT_EQ(elided, same.grab().toImage());
    label.setElide(Qt::ElideNone);
    EXPECT_NE(label.grab().toImage(), elided);

    // A wrapping label wraps instead.
    label.setElide(Qt::ElideRight);
    label.setWordWrap(true);
    EXPECT_EQ(label.shownText(), label.text());
}

struct LookCase {
    const char* id;
    QRgb color;
    const char* icon;
};

class SubjectLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(SubjectLooks, matchTheTable) {
    const SubjectLook look = SubjectLook::of(QString::fromUtf8(GetParam().id));
    EXPECT_EQ(look.color, GetParam().color);
    EXPECT_EQ(look.icon, QString::fromUtf8(GetParam().icon));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubjectLooks,
    ::testing::Values(LookCase{"english", 0xFF7A5AF8, "menu_book"}, LookCase{"mathematics", 0xFF1668FF, "calculate"},
                      LookCase{"further_maths", 0xFF3E4BD6, "functions"}, LookCase{"physics", 0xFFE8590C, "bolt"},
                      LookCase{"chemistry", 0xFF0891B2, "science"}, LookCase{"biology", 0xFF079455, "biotech"},
                      LookCase{"agric", 0xFF4D7C0F, "agriculture"}, LookCase{"animal_husbandry", 0xFFA15C07, "pets"},
                      LookCase{"livestock_farming", 0xFF7F56D9, "pets"}, LookCase{"fisheries", 0xFF0E7090, "set_meal"},
                      LookCase{"civic", 0xFFE0457B, "balance"}, LookCase{"computer", 0xFF0E9384, "memory"},
                      LookCase{"data_processing", 0xFF0E9384, "storage"},
                      LookCase{"economics", 0xFFB45309, "trending_up"}, LookCase{"commerce", 0xFFC4320A, "storefront"},
                      LookCase{"accounting", 0xFF175CD3, "receipt_long"}, LookCase{"marketing", 0xFFDD2590, "campaign"},
                      LookCase{"government", 0xFFD92D20, "account_balance"},
                      LookCase{"geography", 0xFF0086C9, "public"}, LookCase{"literature", 0xFFA21CAF, "history_edu"},
                      LookCase{"history", 0xFF93370D, "history_edu"}, LookCase{"crs", 0xFFB54708, "auto_stories"},
                      LookCase{"irs", 0xFF087443, "auto_stories"},
                      // Ids match exactly; anything else is the default.
                      LookCase{"physics ", 0xFF475467, "school"}, LookCase{"Physics", 0xFF475467, "school"},
                      LookCase{"", 0xFF475467, "school"}, LookCase{"further maths", 0xFF475467, "school"}),
    [](const auto& info) {
        std::string name = info.param.id;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return "row" + std::to_string(info.index) + "_" + name;
    });

TEST_F(Fonts, equalFiguresKeepAChangingClockFromMovingItsNeighbours) {
    const TextStyle style = Qb::big(22);
    const QFontMetricsF metrics(style.font());
    // The clock's font has proportional figures: without equal cells a 1
    // takes less room than an 8.
    ASSERT_LT(metrics.horizontalAdvance(QStringLiteral("11:11")), metrics.horizontalAdvance(QStringLiteral("88:88")));

    StyledLabel narrow(QStringLiteral("11:11"), style);
    StyledLabel wide(QStringLiteral("88:88"), style);
    narrow.setEqualFigures(true);
    wide.setEqualFigures(true);
    EXPECT_EQ(narrow.sizeHint(), wide.sizeHint());
    EXPECT_DOUBLE_EQ(equalFiguresWidth(style.font(), QStringLiteral("10:00")),
                     equalFiguresWidth(style.font(), QStringLiteral("18:88")));

    // Only the first two figures differ: from the colon on, the painted
    // pixels are the same.
    StyledLabel a(QStringLiteral("10:59"), style);
    StyledLabel b(QStringLiteral("18:59"), style);
    for (StyledLabel* label : {&a, &b}) {
        label->setEqualFigures(true);
        label->resize(label->sizeHint());
    }
    const QImage ia = a.grab().toImage();
    const QImage ib = b.grab().toImage();
    ASSERT_EQ(ia.size(), ib.size());
    const int colon = int(std::floor(equalFiguresWidth(style.font(), QStringLiteral("10")) * ia.devicePixelRatio()));
    EXPECT_NE(ia.copy(0, 0, colon, ia.height()), ib.copy(0, 0, colon, ib.height()));
    EXPECT_EQ(ia.copy(colon, 0, ia.width() - colon, ia.height()), ib.copy(colon, 0, ib.width() - colon, ib.height()));

    // Other text keeps its own widths.
    EXPECT_DOUBLE_EQ(equalFiguresWidth(style.font(), QStringLiteral("::")), 2 * metrics.horizontalAdvance(QLatin1Char(':')));
}

} // namespace
} // namespace qb
