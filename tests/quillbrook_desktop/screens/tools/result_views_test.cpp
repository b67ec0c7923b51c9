#include "quillbrook_desktop/screens/tools/result_views.h"

#include "quillbrook_desktop/lab/lab_find.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace qb {
namespace {

// A piece as text for comparisons: "2 group 9.6 +3.6 @x".
QString describe(const ScriptText::Piece& p) {
    return QStringLiteral("%1 %2 %3 %4 @%5")
        .arg(p.text, p.group ? "group" : "run")
        .arg(p.size, 0, 'f', 2)
        .arg(p.shift, 0, 'f', 2)
        .arg(p.origin.x(), 0, 'f', 1);
}

QStringList piecesOf(const ScriptText& view, int width = 400) {
    QStringList out;
    for (const auto& p : view.pieces(width)) out.append(describe(p));
    return out;
}

QImage grab(const QString& text) {
    ScriptText view(text);
    view.resize(200, 40);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

TEST(ScriptTextView, GroupsAreSmallerAndShiftedOnlyWhenDrawn) {
    const struct {
        const char* name;
        const char* text;
        QStringList pieces;
    } rows[] = {
        {"lowered markup", "H_{2}O", {"H run 15.00 0.00 @0.0", "2 group 9.60 3.60", "O run 15.00 0.00"}},
        {"raised markup", "x^{2}", {"x run 15.00 0.00 @0.0", "2 group 9.60 -6.30"}},
        {"one raised group with a minus", "10⁻³", {"10 run 15.00 0.00 @0.0", "\u22123 group 9.60 -6.30"}},
        {"an empty group shows nothing", "a_{}b", {"a run 15.00 0.00 @0.0", "b run 15.00 0.00"}},
        {"an unclosed group stays literal", "H_{2O", {"H_{2O run 15.00 0.00 @0.0"}},
        {"no markup is one run", "mass of salt", {"mass of salt run 15.00 0.00 @0.0"}},
    };
    for (const auto& row : rows) {
        ScriptText view(QString::fromUtf8(row.text));
        QStringList got = piecesOf(view);
        ASSERT_EQ(got.size(), row.pieces.size()) << row.name << ": " << got.join(" | ").toStdString();
        for (int i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].startsWith(row.pieces[i])) << row.name << ": " << got[i].toStdString();
    }
    // Groups sit on the line's baseline and follow what comes before them.
    const auto pieces = ScriptText(QStringLiteral("H_{2}O")).pieces(400);
    EXPECT_EQ(pieces[1].origin.y(), pieces[0].origin.y());
    EXPECT_GT(pieces[1].origin.x(), 0);
    EXPECT_GT(pieces[2].origin.x(), pieces[1].origin.x());
}

TEST(ScriptTextView, UnicodeScriptsLookLikeTheirMarkup) {
    EXPECT_EQ(grab(QStringLiteral("H₂O")), grab(QStringLiteral("H_{2}O")));
    EXPECT_EQ(grab(QStringLiteral("x²")), grab(QStringLiteral("x^{2}")));
    EXPECT_EQ(grab(QStringLiteral("a_{}b")), grab(QStringLiteral("ab")));
    // The shift is drawn: a lowered 2 is not a raised one.
    EXPECT_NE(grab(QStringLiteral("H_{2}O")), grab(QStringLiteral("H^{2}O")));
}

TEST(ScriptTextView, SizesFollowTheStyleWhenGivenElseTheSize) {
    ScriptText view(QStringLiteral("x^{2}"));
    view.setSize(20);
    EXPECT_TRUE(piecesOf(view)[1].startsWith("2 group 12.80 -8.40"));
    TextStyle style = Qb::small();  // 12.5 px
    view.setStyle(style);
    EXPECT_TRUE(piecesOf(view)[1].startsWith("2 group 8.00 -5.25"));
    EXPECT_EQ(view.baseStyle(), style);
}

TEST(ScriptTextView, ScreenReadersHearTheGroupsSpelledOut) {
    const struct {
        const char* text;
        const char* spoken;
    } rows[] = {
        {"H_{2}O", "H base 2O"},
        {"x^{2} + y_{1}", "x to the power 2 + y base 1"},
        {"H₂O", "H₂O"},  // no markup given: the text as it is
        {"mass of salt", "mass of salt"},
    };
    for (const auto& row : rows) {
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(ScriptText::spokenText(text), QString::fromUtf8(row.spoken)) << row.text;
        ScriptText view(text);
        EXPECT_EQ(view.accessibleName(), QString::fromUtf8(row.spoken)) << row.text;
        EXPECT_EQ(view.labRawText(), text);
    }
    // The lab player finds a label shown through it by its raw text.
    QWidget root;
    new ScriptText(QStringLiteral("CO_{2}"), &root);
    EXPECT_TRUE(labShowsText(&root, QStringLiteral("CO_{2}")));
}

TEST(ScriptTextView, LongTextWrapsAtSpaces) {
    ScriptText view(QStringLiteral("the mass of a mole of H_{2}O molecules"));
    const int one = view.heightForWidth(1000);
    EXPECT_NEAR(one, 24, 1);  // one line of 1.6 × 15 px
    EXPECT_GT(view.heightForWidth(80), 2 * one);
}

TEST(ScriptTextView, HeightAtEveryWidthIsThatOfTheLinesLaidOut) {
    // Widths about the unwrapped width, where a measure could take the
    // unwrapped lines for a text that wraps: the height is always that of
    // the lines the text is laid out in at that width.
    for (const char* text : {"x = 1 + 2 + 3 + 4", "σ = √(Σf(x − x\u0304)² ÷ Σf) = √(12.5 ÷ 4) = 1.768", "CO_{2} and H_{2}O"}) {
        ScriptText view(QString::fromUtf8(text));
        const int natural = view.sizeHint().width();
        for (int width = natural - 30; width <= natural + 40; ++width) {
            std::set<double> baselines;
            for (const ScriptText::Piece& piece : view.pieces(width)) baselines.insert(piece.origin.y());
            EXPECT_EQ(view.heightForWidth(width), int(std::ceil(24.0 * double(baselines.size()))))
                << text << " at " << width << " (unwrapped " << natural << ")";
        }
    }
}

TEST(ScriptTextView, SizesMeasuredBeforeFollowANewTextOrLook) {
    // Sizes are kept per width: every change that moves the text measures
    // it again.
    ScriptText view(QStringLiteral("x = 1"));
    const int one = view.heightForWidth(120);
    const QSize hint = view.sizeHint();
    view.setText(QStringLiteral("x = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10"));
    EXPECT_GT(view.heightForWidth(120), one);
    EXPECT_GT(view.sizeHint().width(), hint.width());
    const int twoLines = view.heightForWidth(120);
    view.setSize(30);
    EXPECT_GT(view.heightForWidth(120), twoLines);
    view.setStyle(Qb::small());
    EXPECT_LT(view.heightForWidth(120), twoLines);
    view.setText(QStringLiteral("x = 1"));
    view.setStyle(std::nullopt);
    view.setSize(15);
    EXPECT_EQ(view.heightForWidth(120), one);
    EXPECT_EQ(view.sizeHint(), hint);
}

TEST(WorkingLine, StacksBelow420PixelsAndSitsBesideFromThere) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new WorkingLine(QStringLiteral("Moles of H_{2}O"), QStringLiteral("n = m ÷ M = 2 mol"), true);
    column->addWidget(line);
    column->addStretch(1);
    window.show();

    window.resize(419, 200);
    QApplication::processEvents();
    ASSERT_EQ(line->width(), 419);
    EXPECT_EQ(line->labelView()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(line->textView()->x(), 0);
    EXPECT_GE(line->textView()->y(), line->labelView()->geometry().bottom());

    window.resize(420, 200);
    QApplication::processEvents();
    EXPECT_EQ(line->labelView()->pos(), QPoint(0, 0));
    EXPECT_EQ(line->textView()->pos(), QPoint(150, 0));
    EXPECT_EQ(line->textView()->width(), 270);
    EXPECT_LE(line->labelView()->width(), 150);
    EXPECT_EQ(line->height(), line->heightForWidth(420));

    // The result's line is bold; the label is small.
    EXPECT_EQ(line->textView()->baseStyle().weight, 700);
    EXPECT_EQ(line->textView()->baseStyle().size, Qb::text().size);
    EXPECT_EQ(line->labelView()->baseStyle(), Qb::small());
    line->setEmphasis(false);
    EXPECT_EQ(line->textView()->baseStyle().weight, 500);
}

TEST(ResultTile, TheNoteFollowsTheValueOnlyWhenGiven) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* bare = new ResultTile(QStringLiteral("Pressure"), QStringLiteral("60 kPa"));
    auto* noted = new ResultTile(QStringLiteral("Speed"), QStringLiteral("12 m/s"), QStringLiteral("about 43 km/h"),
                                 QColor(0xFF2E7D32));
    column->addWidget(bare);
    column->addWidget(noted);
    window.resize(300, 400);
    window.show();
    QApplication::processEvents();

    EXPECT_FALSE(bare->noteView()->isVisible());
    EXPECT_FALSE(bare->note());
    EXPECT_EQ(bare->value(), "60 kPa");
    EXPECT_EQ(bare->valueView()->textStyle().color, QColor::fromRgba(palette::ink));
    EXPECT_TRUE(noted->noteView()->isVisible());
    EXPECT_GT(noted->noteView()->y(), noted->valueView()->y());
    EXPECT_GT(noted->valueView()->y(), noted->labelView()->y());
    EXPECT_EQ(noted->valueView()->textStyle().color, QColor(0xFF2E7D32));
    noted->setNote(std::nullopt);
    EXPECT_FALSE(noted->note());

    // The lab player finds a reading's tile by its label.
    EXPECT_EQ(findLabWidget(&window, LabLabelled::Reading, "Speed"), noted);
    EXPECT_EQ(findLabWidget(&window, LabLabelled::Reading, "12 m/s"), nullptr);
}

} // namespace
} // namespace qb
