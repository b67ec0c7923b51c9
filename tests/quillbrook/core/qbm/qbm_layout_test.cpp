#include "quillbrook/core/qbm/font_cache.h"
#include "quillbrook/core/qbm/math_layout.h"
#include "quillbrook/core/qbm/qbm_layout.h"
#include "quillbrook/core/qbm/qbm_parser.h"
#include "quillbrook/core/qbm/tex_parser.h"

#include "qbm_fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace qb {
namespace {

std::shared_ptr<const MathBox> math(const char* tex, bool display = false, qreal size = 20) {
    MathOptions o;
    o.size = size;
    o.display = display;
    o.textFont = test::bodyFont(size);
    return layoutMath(parseTex(QString::fromUtf8(tex)), o);
}

// A box of a role, in formula coordinates: its extent around its origin.
QRectF extent(const MathBox& root, MathRole role, size_t index = 0) {
    const auto found = mathBoxesWithRole(root, role);
    if (found.size() <= index) {
        ADD_FAILURE() << "no box of role " << int(role);
        return {};
    }
    return found[index].second->rect().translated(found[index].first);
}

QPointF originOf(const MathBox& root, MathRole role) {
    const auto found = mathBoxesWithRole(root, role);
    return found.empty() ? QPointF(0, 1e9) : found.front().first;
}

TEST(MathLayout, TheMathFontIsLatinModernMath) {
    EXPECT_EQ(mathFontFamily(), "Latin Modern Math");
}

TEST(MathLayout, FractionPutsTheNumeratorAboveTheBarAboveTheDenominator) {
    for (bool display : {true, false}) {
        const auto box = math("\\frac{a+1}{b}", display);
        const QRectF num = extent(*box, MathRole::Numerator);
        const QRectF bar = extent(*box, MathRole::FractionBar);
        const QRectF den = extent(*box, MathRole::Denominator);
        EXPECT_LT(num.bottom(), bar.top()) << display;
        EXPECT_LT(bar.bottom(), den.top()) << display;
        EXPECT_GT(bar.width(), num.width() - 0.01);
        // The bar sits on the maths axis, above the baseline.
        EXPECT_LT(bar.center().y(), 0);
        // Centred over each other.
        EXPECT_NEAR(num.center().x(), den.center().x(), 0.5);
    }
}

TEST(MathLayout, DisplayFractionsAreLargerThanInlineOnes) {
    EXPECT_GT(math("\\frac{a}{b}", true)->height(), math("\\frac{a}{b}", false)->height());
}

TEST(MathLayout, ScriptsSitAboveAndBelowTheBaseline) {
    const auto sup = math("x^2");
    EXPECT_LT(originOf(*sup, MathRole::Superscript).y(), originOf(*sup, MathRole::Base).y());
    EXPECT_GT(originOf(*sup, MathRole::Superscript).x(), 0);
    const auto sub = math("x_2");
    EXPECT_GT(originOf(*sub, MathRole::Subscript).y(), 0);
    const auto both = math("2_1^2");
    const QRectF s = extent(*both, MathRole::Superscript);
    const QRectF b = extent(*both, MathRole::Subscript);
    EXPECT_LT(s.bottom(), b.top());
    // Scripts are smaller than the same glyph as the base.
    EXPECT_LT(s.height(), extent(*both, MathRole::Base).height());
}

TEST(MathLayout, WidthsGrowWithContent) {
    EXPECT_LT(math("x")->width, math("x+y")->width);
    EXPECT_LT(math("x+y")->width, math("x+y+z")->width);
    EXPECT_LT(math("\\frac{1}{2}")->width, math("\\frac{123}{2}")->width);
    EXPECT_LT(math("\\sqrt{x}")->width, math("\\sqrt{xyz}")->width);
    EXPECT_LT(math("\\begin{pmatrix}1&2\\end{pmatrix}")->width, math("\\begin{pmatrix}1&2&3\\end{pmatrix}")->width);
}

TEST(MathLayout, RadicalCoversItsRadicandAndIndex) {
    const auto box = math("\\sqrt[3]{\\frac{a}{b}}", true);
    const QRectF body = extent(*box, MathRole::Radicand);
    const auto bars = mathBoxesWithRole(*box, MathRole::Radical);
    ASSERT_FALSE(bars.empty());
    QRectF sign;
    for (const auto& [at, b] : bars) sign |= b->rect().translated(at);
    EXPECT_LT(sign.top(), body.top());
    EXPECT_GE(sign.right(), body.right() - 0.5);
    const QRectF index = extent(*box, MathRole::RootIndex);
    EXPECT_LT(index.left(), body.left());
    EXPECT_LT(index.bottom(), 0);
}

TEST(MathLayout, LeftRightDelimitersStretchToTheirContent) {
    const auto plain = math("(x)");
    const auto tall = math("\\left( \\frac{\\frac{a}{b}}{\\frac{c}{d}} \\right)", true);
    const QRectF inner = extent(*tall, MathRole::Numerator);
    const auto delims = mathBoxesWithRole(*tall, MathRole::Delimiter);
    ASSERT_EQ(delims.size(), 2u);
    const QRectF left = delims[0].second->rect().translated(delims[0].first);
    EXPECT_GT(left.height(), plain->height() * 1.5);
    // TeX lets a delimiter fall a little short of its content (by a tenth).
    const QRectF content = extent(*tall, MathRole::Numerator) | extent(*tall, MathRole::Denominator, 1);
    EXPECT_GE(left.height(), 0.9 * content.height());
    EXPECT_LE(left.top(), inner.top() + 0.1 * content.height());
    EXPECT_LT(left.right(), delims[1].first.x());
}

TEST(MathLayout, MatrixCellsRunInRowsAndColumns) {
    const auto box = math("\\begin{bmatrix} a & b \\\\ c & d \\end{bmatrix}", true);
    const auto cells = mathBoxesWithRole(*box, MathRole::Cell);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_NEAR(cells[0].first.y(), cells[1].first.y(), 0.01);
    EXPECT_GT(cells[2].first.y(), cells[0].first.y());
    EXPECT_GT(cells[1].first.x(), cells[0].first.x());
    EXPECT_EQ(mathBoxesWithRole(*box, MathRole::Delimiter).size(), 2u);
}

TEST(MathLayout, UnknownCommandsShowTheirSourceInAMonospaceBox) {
    const auto box = math("a + \\unknowncommand");
    const auto sources = mathBoxesWithRole(*box, MathRole::Source);
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].second->text, "\\unknowncommand");
    EXPECT_TRUE(QFontInfo(sources[0].second->font).fixedPitch());
    EXPECT_GT(sources[0].second->width, 0);
}

TEST(MathLayout, BinaryOperatorsGetSpaceButSignsDoNot) {
    // "a-b" has space around the minus; "-b" is a sign, set tight.
    const auto binary = math("a-b");
    const auto sign = math("-b");
    const auto a = math("a");
    const auto b = math("b");
    const auto minus = math("-");
    EXPECT_GT(binary->width, a->width + minus->width + b->width + 2);
    EXPECT_NEAR(sign->width, minus->width + b->width, 0.5);
}

TEST(MathLayout, AScriptAfterASpaceSitsOnAnEmptyBaseAfterTheSpace) {
    const auto plain = math("a^2");
    const auto spaced = math("a~^2");
    const qreal gap = extent(*spaced, MathRole::Superscript).left() - extent(*plain, MathRole::Superscript).left();
    EXPECT_NEAR(gap, 20.0 / 3, 1.5);  // the tie's third of an em
    EXPECT_GT(extent(*math("25\\,^{o}C"), MathRole::Superscript).top(), -20);
}

// Chains of commands whose argument is itself a command nest without a brace
// group; past the cap the rest of the source shows as typed.
TEST(MathLayout, NestingPastTheCapShowsTheRestAsSource) {
    const QString cases[] = {
        QString("\\vec").repeated(5000) + "x",
        QString("\\frac\\sqrt").repeated(2000) + "12",
        QString("\\frac{\\sqrt{").repeated(2000) + "x",
        QString("\\overline\\mathrm").repeated(2000) + "x",
        QString("\\sqrt[\\sqrt[").repeated(2000) + "x",
        "x" + QString("^2").repeated(5000),
        "x" + QString("_2'").repeated(5000),
    };
    for (const QString& tex : cases) {
        const MathList parsed = parseTex(tex);
        EXPECT_TRUE(dumpMath(parsed).contains("raw:")) << tex.left(24).toStdString();
        MathOptions o;
        o.size = 16;
        o.textFont = test::bodyFont(16);
        const auto box = layoutMath(parsed, o);
        EXPECT_GT(box->width, 0) << tex.left(24).toStdString();
        EXPECT_FALSE(mathBoxesWithRole(*box, MathRole::Source).empty()) << tex.left(24).toStdString();
    }
    const auto chem = layoutMath(parseChem("A" + QString("^2").repeated(5000)), MathOptions{});
    EXPECT_GT(chem->width, 0);
}

struct DocFixture : ::testing::Test {
    QbmLayoutOptions options() {
        QbmLayoutOptions o;
        o.font = test::bodyFont(16);
        return o;
    }
    QbmLayout layout(const char* markup, qreal width, QbmLayoutOptions o) {
        return layoutQbm(*parseQbm(QString::fromUtf8(markup)), o, width);
    }
    QbmLayout layout(const char* markup, qreal width) { return layout(markup, width, options()); }
    static std::vector<const QbmFragment*> ofKind(const QbmLayout& l, QbmFragment::Kind kind) {
        std::vector<const QbmFragment*> out;
        for (const auto& f : l.fragments) {
            if (f.kind == kind) out.push_back(&f);
        }
        return out;
    }
};

TEST_F(DocFixture, EmptyDocumentHasNoHeight) {
    EXPECT_EQ(layout("", 300).height, 0);
    EXPECT_TRUE(layout("", 300).isEmpty());
}

TEST_F(DocFixture, DisplayEquationIsCentred) {
    for (auto align : {Qt::AlignLeft, Qt::AlignRight}) {
        QbmLayoutOptions o = options();
        o.alignment = align;
        const QbmLayout l = layout("Given\n\n$$\\frac{a}{b}$$", 400, o);
        const auto maths = ofKind(l, QbmFragment::Kind::Math);
        ASSERT_EQ(maths.size(), 1u);
        EXPECT_TRUE(maths[0]->display);
        EXPECT_NEAR(maths[0]->rect.center().x(), 200, 1);
    }
}

TEST_F(DocFixture, DisplayEquationInsideAParagraphTakesItsOwnLine) {
    const QbmLayout l = layout("before $$\\frac{a+b}{c}$$ after", 400);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    const auto maths = ofKind(l, QbmFragment::Kind::Math);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(maths.size(), 1u);
    EXPECT_LT(texts[0]->baseline, maths[0]->baseline);
    EXPECT_LT(maths[0]->baseline, texts[1]->baseline);
    // With room above and below: it never touches the lines around it.
    EXPECT_GE(maths[0]->rect.top() - texts[0]->rect.bottom(), 16 * 0.4);
    EXPECT_GE(texts[1]->rect.top() - maths[0]->rect.bottom(), 16 * 0.4);
}

// The drawn height of the digits in a formula's boxes of a role.
qreal digitInkHeight(const MathBox& root, MathRole role) {
    qreal tallest = 0;
    for (const auto& [at, box] : mathBoxesWithRole(root, role)) {
        std::vector<const MathBox*> todo{box};
        while (!todo.empty()) {
            const MathBox* b = todo.back();
            todo.pop_back();
            if (b->kind == MathBox::Kind::Glyph && !b->text.isEmpty() && b->text.at(0).isDigit())
                tallest = std::max(tallest, QFontMetricsF(b->font).tightBoundingRect(b->text).height());
            for (const MathBox& c : b->children) todo.push_back(&c);
        }
    }
    return tallest;
}

TEST_F(DocFixture, InlineFractionDigitsStayReadableBesideTheText) {
    for (const qreal px : {14.0, 17.0, 20.0}) {
        SCOPED_TRACE(px);
        QbmLayoutOptions o = options();
        o.font = test::bodyFont(px);
        const QbmLayout l = layout("Take $\\frac{3}{4}$ of it.", 400, o);
        const auto maths = ofKind(l, QbmFragment::Kind::Math);
        ASSERT_EQ(maths.size(), 1u);
        const MathBox& box = *maths[0]->math;
        EXPECT_GE(digitInkHeight(box, MathRole::Numerator), 10 - 0.05);
        EXPECT_GE(digitInkHeight(box, MathRole::Denominator), 10 - 0.05);
        // Still smaller than the text's own digits.
        EXPECT_LT(digitInkHeight(box, MathRole::Numerator), QFontMetricsF(o.font).tightBoundingRect("3").height() * 1.25);
    }
}

TEST_F(DocFixture, InlineMathSharesTheTextBaseline) {
    const QbmLayout l = layout("If $x^2 = 4$ then", 400);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    const auto maths = ofKind(l, QbmFragment::Kind::Math);
    ASSERT_EQ(maths.size(), 1u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(maths[0]->baseline, texts[0]->baseline);
    EXPECT_GT(maths[0]->rect.left(), texts[0]->rect.right() - 0.01);
    EXPECT_GT(texts[1]->rect.left(), maths[0]->rect.right() - 0.01);
}

TEST_F(DocFixture, TextWrapsWithinTheWidthAndGrowsTaller) {
    const char* text = "The quick brown fox jumps over the lazy dog while the cat watches from the warm window sill.";
    const QbmLayout wide = layout(text, 2000);
    const QbmLayout narrow = layout(text, 150);
    EXPECT_GT(narrow.height, wide.height * 3);
    for (const auto& f : narrow.fragments) EXPECT_LE(f.rect.right(), 150.5) << f.text.toStdString();
    // A word longer than the line is broken rather than overflowing.
    const QbmLayout word = layout("Pneumonoultramicroscopicsilicovolcanoconiosis", 80);
    for (const auto& f : word.fragments) EXPECT_LE(f.rect.right(), 80.5) << f.text.toStdString();
    EXPECT_GT(word.fragments.size(), 2u);
}

TEST_F(DocFixture, LineHeightSetsTheLineSpacing) {
    QbmLayoutOptions o = options();
    o.lineHeight = 2.0;
    const QbmLayout l = layout("one  \ntwo", 400, o);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[1]->baseline - texts[0]->baseline, 32, 1);
}

TEST_F(DocFixture, CentredAndEndAlignment) {
    QbmLayoutOptions o = options();
    o.alignment = Qt::AlignHCenter;
    const QbmLayout centred = layout("word", 400, o);
    EXPECT_NEAR(ofKind(centred, QbmFragment::Kind::Text)[0]->rect.center().x(), 200, 1);
    o.alignment = Qt::AlignRight;
    const QbmLayout right = layout("word", 400, o);
    EXPECT_NEAR(ofKind(right, QbmFragment::Kind::Text)[0]->rect.right(), 400, 1);
}

TEST_F(DocFixture, ChemistrySubscriptsSitBelowTheBaseline) {
    const QbmLayout l = layout("Water is \\ce{H2O}.", 400);
    const auto maths = ofKind(l, QbmFragment::Kind::Math);
    ASSERT_EQ(maths.size(), 1u);
    const auto sub = mathBoxesWithRole(*maths[0]->math, MathRole::Subscript);
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_GT(sub[0].first.y(), 0);
    EXPECT_EQ(l.plainText, "Water is \\ce{H2O}.");
}

TEST_F(DocFixture, ListMarkersStandBeforeTheirItems) {
    const QbmLayout l = layout("1. first\n2. second", 400);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    std::vector<const QbmFragment*> markers, items;
    for (auto* t : texts) (t->text.endsWith('.') ? markers : items).push_back(t);
    ASSERT_EQ(markers.size(), 2u);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(markers[0]->text, "1.");
    EXPECT_EQ(markers[1]->text, "2.");
    EXPECT_LT(markers[0]->rect.right(), items[0]->rect.left());
    EXPECT_EQ(markers[0]->baseline, items[0]->baseline);
    EXPECT_LT(items[0]->baseline, items[1]->baseline);
}

TEST_F(DocFixture, TableCellsFormColumnsWithABoldHeader) {
    const QbmLayout l = layout("| Metal | Symbol |\n|---|---|\n| Iron | Fe |\n| Copper | Cu |", 400);
    std::map<QString, const QbmFragment*> cells;
    for (auto* t : ofKind(l, QbmFragment::Kind::Text)) cells[t->text] = t;
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_LT(cells["Metal"]->rect.right(), cells["Symbol"]->rect.left());
    EXPECT_NEAR(cells["Iron"]->rect.left(), cells["Metal"]->rect.left(), 0.01);
    EXPECT_NEAR(cells["Fe"]->rect.left(), cells["Symbol"]->rect.left(), 0.01);
    EXPECT_LT(cells["Iron"]->baseline, cells["Copper"]->baseline);
    EXPECT_GT(l.fonts[cells["Metal"]->font].weight(), l.fonts[cells["Iron"]->font].weight());
    EXPECT_EQ(l.plainText, "Metal\tSymbol\nIron\tFe\nCopper\tCu");
}

TEST_F(DocFixture, BlankIsAGapLineInTheText) {
    const QbmLayout l = layout("x = {{blank}} cm", 400);
    const auto fills = ofKind(l, QbmFragment::Kind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    EXPECT_GT(fills[0]->rect.width(), 30);
    EXPECT_GT(fills[0]->rect.top(), texts[0]->baseline);
    EXPECT_GT(texts[1]->rect.left(), fills[0]->rect.right());
}

TEST_F(DocFixture, QuoteIsIndentedBesideABar) {
    const QbmLayout l = layout("> quoted", 400);
    const auto fills = ofKind(l, QbmFragment::Kind::Fill);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_LT(fills[0]->rect.right(), texts[0]->rect.left());
    EXPECT_GE(fills[0]->rect.height(), texts[0]->rect.height() - 1);
}

TEST_F(DocFixture, UnderlineIsPaintedJustBelowTheWordsWithinTheLine) {
    const QbmLayout l = layout("++underlined words++", 400);
    const auto texts = ofKind(l, QbmFragment::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    const QbmFragment& f = *texts[0];
    QImage image(400, int(l.height) + 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    paint(p, QRectF(0, 0, 400, l.height), l);
    p.end();
    // A row below the baseline inked across (nearly) the whole run...
    auto fullRow = [&](int y) {
        int inked = 0;
        for (int x = int(f.rect.left()); x < int(f.rect.right()); ++x) inked += qAlpha(image.pixel(x, y)) > 100;
        return inked > 0.9 * f.rect.width();
    };
    int found = -1;
    for (int y = int(f.baseline) + 1; y < image.height(); ++y) {
        if (fullRow(y)) {
            found = y;
            break;
        }
    }
    ASSERT_GE(found, 0);
    EXPECT_LE(found, f.rect.bottom());
    // ...and nothing below the line box.
    for (int y = int(std::ceil(f.rect.bottom())) + 1; y < image.height(); ++y) EXPECT_FALSE(fullRow(y)) << y;
}

TEST_F(DocFixture, TinyWidthsStillLayOutEverything) {
    const char* markup = "Words $x^2$ \\ce{H2O} {{blank}}\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n> - deep\n>   - deeper";
    for (qreal width : {0.0, 1.0, 7.0}) {
        const QbmLayout l = layout(markup, width);
        EXPECT_GT(l.height, 0) << width;
        EXPECT_EQ(ofKind(l, QbmFragment::Kind::Math).size(), 2u) << width;
    }
}

TEST_F(DocFixture, ScriptsOnSpacesShowAtEveryWidth) {
    for (const char* markup : {"It boils at $25\\,^{o}C$.", "$a~^2$", "\\ce{A ^2}"}) {
        for (qreal width : {0.0, 40.0, 300.0}) {
            const QbmLayout l = layout(markup, width);
            const auto maths = ofKind(l, QbmFragment::Kind::Math);
            ASSERT_EQ(maths.size(), 1u) << markup;
            EXPECT_EQ(mathBoxesWithRole(*maths[0]->math, MathRole::Superscript).size(), 1u) << markup;
            EXPECT_GT(l.height, 0) << markup;
        }
    }
}

TEST_F(DocFixture, WideFormulaShrinksToTheWidth) {
    const QbmLayout l = layout("$$a+b+c+d+e+f+g+h$$", 120);
    const auto maths = ofKind(l, QbmFragment::Kind::Math);
    ASSERT_EQ(maths.size(), 1u);
    EXPECT_LT(maths[0]->scale, 1);
    EXPECT_LE(maths[0]->rect.right(), 120.5);
}

// A string's ink is measured from its glyphs' outlines, each measured once:
// it must be exactly the extent of the whole string's outline, fallback
// faces, marks and blanks included.
TEST(MeasuredFontInk, IsTheExtentOfTheStringsOutline) {
    clearFontCache();
    const QStringList texts = {"x", "2x^2", "Hg", "gyp", "αβγ", "∑∫√", "→⇌", "中文", "x\u0301 ÿ", " ", "a b", "()[]{}"};
    for (qreal px : {9.0, 17.0, 31.5}) {
        for (bool italic : {false, true}) {
            QFont font = test::bodyFont(px);
            font.setItalic(italic);
            MeasuredFont& measured = measuredFont(font);
            for (const QString& t : texts) {
                QPainterPath path;
                path.addText(0, 0, font, t);
                const QRectF r = path.boundingRect();
                const InkMetrics ink = measured.ink(t);
                EXPECT_EQ(ink.ascent, r.isNull() ? 0 : -r.top()) << t.toStdString() << " " << px;
                EXPECT_EQ(ink.descent, r.isNull() ? 0 : r.bottom()) << t.toStdString() << " " << px;
            }
        }
    }
    clearFontCache();
}

}  // namespace
}  // namespace qb
