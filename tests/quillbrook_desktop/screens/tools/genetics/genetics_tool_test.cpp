#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/genetics/genetics_tool.h"
#include "quillbrook_desktop/screens/tools/genetics/punnett_view.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/paint_counts.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qb::genetics {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct GeneticsScene : test::HostedToolScene<GeneticsTool> {
    explicit GeneticsScene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("genetics"), QStringLiteral("Genetics cross lab"),
                          [seed] { return new GeneticsTool(seed); }) {}
    QString ratios() const { return text("ratios"); }
    QList<ChoiceChip*> parentChips() const {
        QWidget* panel = tool().parentsPanel();
        return panel ? panel->findChildren<ChoiceChip*>() : QList<ChoiceChip*>{};
    }
    // Every label's text in the tool's left column.
    QStringList columnTexts() const {
        QStringList texts;
        for (auto* l : tool().screen()->list()->findChildren<StyledLabel*>())
            if (l->isVisibleTo(tool().screen())) texts.append(l->text());
        return texts;
    }
};

TEST(GeneticsTool, LabStateOfEachModeMatchesTheGoldenFile) {
    GeneticsScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_GENETICS_GOLDEN_DIR "/genetics_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(GeneticsTool, OpensOnTtByTtWithoutTheF2) {
    GeneticsScene s;
    EXPECT_EQ(s.text("parents"), QStringLiteral("Tt (tall) × Tt (tall)"));
    EXPECT_EQ(s.ratios(), QStringLiteral("genotypes 1 TT, 2 Tt, 1 tt (1 : 2 : 1); phenotypes 3 tall, 1 short (3 : 1)"));
    EXPECT_EQ(s.text("gametes"), QStringLiteral("T or t × T or t"));
    EXPECT_EQ(s.text("choices"), QStringLiteral("parent 1: TT, Tt, tt; parent 2: TT, Tt, tt"));
    EXPECT_FALSE(s.tool().f2Offered());
    EXPECT_EQ(s.button(QStringLiteral("Cross two F1 offspring: the F2")), nullptr);
    EXPECT_TRUE(s.columnTexts().contains(QStringLiteral("tall: 3/4 (75%) of the offspring")));
    EXPECT_EQ(s.parentChips().size(), 6);
}

TEST(GeneticsTool, TheF2OfAUniformF1AndBack) {
    GeneticsScene s;
    GeneticsTool& t = s.tool();
    s.set("parent1", "TT");
    s.set("parent2", "tt");
    EXPECT_EQ(s.text("square"), QStringLiteral("Tt, Tt, Tt, Tt"));
    QPushButton* f2 = s.button(QStringLiteral("Cross two F1 offspring: the F2"));
    ASSERT_NE(f2, nullptr);
    f2->click();
    s.settle();
    EXPECT_EQ(t.generation(), 2);
    EXPECT_EQ(s.text("parents"), QStringLiteral("F2: two F1 offspring crossed, Tt (tall) × Tt (tall)"));
    EXPECT_TRUE(s.columnTexts().contains(QStringLiteral("F2: two F1 offspring (Tt) crossed together.")));
    EXPECT_EQ(s.text("square"), QStringLiteral("TT, Tt, Tt, tt"));
    EXPECT_EQ(s.button(QStringLiteral("Cross two F1 offspring: the F2")), nullptr) << "not offered again";
    for (ChoiceChip* chip : s.parentChips()) {
        EXPECT_FALSE(chip->isChecked());
        EXPECT_FALSE(chip->isEnabled());
    }
    EXPECT_EQ(s.controlValue("parent1"), "TT") << "the picked parents stay";
    ASSERT_NE(s.button(QStringLiteral("Back to the parents")), nullptr);
    s.button(QStringLiteral("Back to the parents"))->click();
    s.settle();
    EXPECT_EQ(s.text("parents"), QStringLiteral("TT (tall) × tt (short)"));

    // TT × TT offers it too (and it is TT × TT again); sickle AA × AA never does.
    s.set("parent2", "TT");
    EXPECT_TRUE(t.f2Offered());
    EXPECT_TRUE(s.press("f2"));
    EXPECT_EQ(s.text("square"), QStringLiteral("TT, TT, TT, TT"));
    s.set("kind", "sickle");
    s.set("parent1", "AA");
    s.set("parent2", "AA");
    EXPECT_EQ(s.text("square"), QStringLiteral("AA, AA, AA, AA"));
    EXPECT_FALSE(t.f2Offered());
    s.press("f2");
    EXPECT_EQ(t.generation(), 1) << "f2 does nothing when not offered";
}

TEST(GeneticsTool, KindsOpenOnTheirTellingCrosses) {
    GeneticsScene s;
    s.set("kind", "sexLinked");
    EXPECT_EQ(s.text("parents"), u8("XᴺXⁿ (carrier female (normal vision)) × XᴺY (normal male)"));
    EXPECT_TRUE(s.ratios().endsWith(u8("Of the sons, 1/2 colour blind. Of the daughters, 0 colour blind and 1/2 carriers.")));
    EXPECT_EQ(s.controlState("parent1")["label"], "Mother (a genotype)");
    EXPECT_EQ(s.controlState("parent2")["label"], "Father (a genotype)");
    EXPECT_TRUE(s.columnTexts().contains(QStringLiteral("Mother")));
    // The chips write the alleles with raised letters and name the phenotype.
    const auto chips = s.parentChips();
    ASSERT_EQ(chips.size(), 5);
    auto* carrier = qobject_cast<AlleleChip*>(chips[1]);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->alleles(), (QStringList{"XN", "Xn"}));
    EXPECT_TRUE(carrier->isChecked());
    EXPECT_EQ(carrier->toolTip(), QStringLiteral("carrier female (normal vision)"));
    EXPECT_EQ(chips[4]->toolTip(), QStringLiteral("colour-blind male"));
    EXPECT_EQ(s.tool().punnettView()->table()->cellFill(0, 0), phenotypeFill(0));

    s.set("kind", "blood");
    EXPECT_EQ(s.text("parents"), QStringLiteral("AO (group A) × BO (group B)"));
    s.set("parent1", "AB");
    s.set("parent2", "OO");
    s.set("kind", "blood");
    EXPECT_EQ(s.text("parents"), QStringLiteral("AO (group A) × BO (group B)")) << "chosen again, it resets";
    EXPECT_FALSE(s.tool().traitBox()->isVisibleTo(s.tool().screen()));

    s.set("trait", "t3");
    EXPECT_EQ(s.controlValue("kind"), "monohybrid");
    EXPECT_EQ(s.text("parents"), QStringLiteral("Aa (normal skin colour) × Aa (normal skin colour)"));
    EXPECT_TRUE(s.tool().traitBox()->isVisibleTo(s.tool().screen()));
    EXPECT_EQ(s.tool().traitBox()->currentIndex(), 3);
    EXPECT_EQ(PunnettTable::cornerText(s.tool().cross()), QStringLiteral("mother \\ father"));
}

TEST(GeneticsTool, TypedParents) {
    GeneticsScene s;
    struct Typed {
        const char* kind;
        const char* id;
        const char* typed;
        const char* value;
    };
    for (const Typed& t : std::vector<Typed>{{"monohybrid", "parent2", "tT", "Tt"},
                                             {"monohybrid", "parent1", "t t", "tt"},
                                             {"monohybrid", "parent2", "Q", "Tt"},
                                             {"monohybrid", "parent2", "TT", "TT"},
                                             {"monohybrid", "parent2", "tt", "tt"},
                                             {"monohybrid", "parent1", "TTT", "tt"},
                                             {"sexLinked", "parent2", "XᴺY", "XNY"},
                                             {"sexLinked", "parent2", "Y Xn", "XnY"},
                                             {"sexLinked", "parent2", "XNXN", "XnY"},
                                             {"sexLinked", "parent1", "xnxn", "XNXn"}}) {
        if (s.controlValue("kind") != t.kind) s.set("kind", t.kind);
        s.tool().setParent(QString::fromUtf8(t.typed), QString::fromLatin1(t.id) == QLatin1String("parent1"));
        s.settle();
        EXPECT_EQ(s.controlValue(t.id), std::string(t.value)) << t.kind << ' ' << t.id << ' ' << t.typed;
    }
}

TEST(GeneticsTool, PractiseShowsTheCrossOnlyOnceAnswered) {
    GeneticsScene s;
    s.set("mode", "practise");
    for (const char* id : {"gametes", "square", "ratios"}) EXPECT_EQ(s.text(id), QStringLiteral("not shown until they answer"));
    EXPECT_EQ(s.text("their_pick"), QStringLiteral("not yet"));
    EXPECT_EQ(s.tool().punnettView(), nullptr);
    GeneticsTool& t = s.tool();
    // A fraction question whose answer is not "1/2", so "1/2" is a wrong pick.
    int guard = 0;
    while ((t.question().kind > 3 || t.question().answer == QLatin1String("1/2")) && guard++ < 100) s.press("another_question");
    ASSERT_LE(t.question().kind, 3);
    const QString answer = t.question().answer;
    auto options = t.options();
    ASSERT_EQ(options.size(), 5);
    options[2]->click();  // "1/2"
    s.settle();
    EXPECT_EQ(t.verdict(), QStringLiteral("Not quite: it is ") + answer + QStringLiteral(". The Punnett square shows why."));
    EXPECT_EQ(s.text("their_pick"), QStringLiteral("1/2, not right"));
    EXPECT_NE(s.text("square"), QStringLiteral("not shown until they answer"));
    ASSERT_NE(t.punnettView(), nullptr);
    options = t.options();
    for (auto* o : options) EXPECT_FALSE(o->isEnabled());
    EXPECT_EQ(options[2]->fill(), QColor::fromRgba(0xFFFFF1F3));
    EXPECT_EQ(options[int(t.question().choices.indexOf(answer))]->fill(), QColor::fromRgba(0xFFECFDF3));
    auto* verdict = t.screen()->list()->findChild<StyledLabel*>(QStringLiteral("verdict"));
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->textStyle().color, QColor::fromRgba(0xFFC01048));

    // A mode switch keeps the question and the pick.
    const QString question = s.text("question");
    s.set("mode", "cross");
    s.set("mode", "practise");
    EXPECT_EQ(s.text("question"), question);
    EXPECT_EQ(s.text("their_pick"), QStringLiteral("1/2, not right"));
    s.press("another_question");
    EXPECT_EQ(s.text("their_pick"), QStringLiteral("not yet"));
}

TEST(GeneticsTool, EveryDemoReplaysAndLeavesItsReadings) {
    GeneticsScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    const std::vector<std::vector<std::pair<const char*, const char*>>> expected{
        {{"parents", "TT (tall) × tt (short)"},
         {"square", "Tt, Tt, Tt, Tt"},
         {"square", "TT, Tt, Tt, tt"},
         {"ratios", "genotypes 1 TT, 2 Tt, 1 tt (1 : 2 : 1); phenotypes 3 tall, 1 short (3 : 1)"}},
        {{"parents", "AS (carrier (sickle-cell trait)) × AS (carrier (sickle-cell trait))"},
         {"ratios", "genotypes 1 AA, 2 AS, 1 SS (1 : 2 : 1); phenotypes 1 normal, 2 carrier (sickle-cell trait), 1 sickle-cell "
                    "anaemia (1 : 2 : 1)"},
         {"square", "AA, AS, AS, SS"}},
        {{"parents", "AO (group A) × BO (group B)"},
         {"ratios", "genotypes 1 AB, 1 AO, 1 BO, 1 OO (1 : 1 : 1 : 1); phenotypes 1 group AB, 1 group A, 1 group B, 1 group O "
                    "(1 : 1 : 1 : 1)"}},
        {{"parents", "XᴺXⁿ (carrier female (normal vision)) × XᴺY (normal male)"},
         {"ratios", "genotypes 1 XᴺXᴺ, 1 XᴺY, 1 XᴺXⁿ, 1 XⁿY (1 : 1 : 1 : 1); phenotypes 1 normal female, 1 normal male, 1 "
                    "carrier female (normal vision), 1 colour-blind male (1 : 1 : 1 : 1). Of the sons, 1/2 colour blind. Of the "
                    "daughters, 0 colour blind and 1/2 carriers."}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            s.play(demos[d].steps[i]);
            EXPECT_EQ(s.text(expected[d][i].first), u8(expected[d][i].second)) << d << ' ' << i;
        }
}

TEST(PunnettView, CornersColoursAndKeys) {
    const auto cross = [](CrossKind kind, int trait, Genotype a, Genotype b) {
        return Cross{kind, &traits()[std::size_t(trait)], std::move(a), std::move(b)};
    };
    const Genotype Tt{"T", "t"}, TT{"T", "T"}, tt{"t", "t"}, Aa{"A", "a"}, RW{"R", "W"};
    EXPECT_EQ(PunnettTable::cornerText(cross(CrossKind::monohybrid, 0, Tt, Tt)), QStringLiteral("gametes"));
    EXPECT_EQ(PunnettTable::cornerText(cross(CrossKind::monohybrid, 3, Aa, Aa)), QStringLiteral("mother \\ father"));
    EXPECT_EQ(PunnettTable::cornerText(cross(CrossKind::incomplete, 3, RW, RW)), QStringLiteral("gametes"));
    EXPECT_EQ(PunnettTable::cornerText(cross(CrossKind::sickle, 0, {"A", "S"}, {"A", "S"})), QStringLiteral("mother \\ father"));

    struct Case {
        Cross cross;
        std::array<int, 4> fills;  // positions in the phenotype colours, row by row
        QStringList key;
    };
    const std::vector<Case> cases{
        {cross(CrossKind::monohybrid, 0, Tt, Tt), {0, 0, 0, 1}, {"tall", "short"}},
        {cross(CrossKind::incomplete, 0, RW, RW), {0, 1, 1, 2}, {"red", "pink", "white"}},
        {cross(CrossKind::sexLinked, 0, {"XN", "Xn"}, {"XN", "Y"}),
         {0, 1, 2, 3},
         {"normal female", "normal male", "carrier female (normal vision)", "colour-blind male"}},
        {cross(CrossKind::blood, 0, {"A", "O"}, {"B", "O"}), {0, 1, 2, 3}, {"group AB", "group A", "group B", "group O"}},
        {cross(CrossKind::monohybrid, 0, TT, tt), {0, 0, 0, 0}, {"tall"}},
    };
    for (const Case& c : cases) {
        PunnettView view(c.cross);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(view.table()->cellFill(i / 2, i % 2), phenotypeFill(c.fills[std::size_t(i)])) << i;
        QStringList key;
        for (const auto& [name, fill] : view.keyEntries()) key.append(name);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(view.table()->size(), QSize(354, 46 + 2 * 78));
    }
    EXPECT_EQ(phenotypeFill(0), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(phenotypeFill(7), QColor::fromRgba(0xFFFEF3C7)) << "by position mod 6";
}

TEST(AlleleText, RaisesTheLetterOfAnXAllele) {
    const auto runs = alleleRuns({QStringLiteral("XN"), QStringLiteral("Y")});
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, QStringLiteral("X"));
    EXPECT_FALSE(runs[0].raised);
    EXPECT_EQ(runs[1].text, QStringLiteral("N"));
    EXPECT_TRUE(runs[1].raised);
    EXPECT_EQ(runs[2].text, QStringLiteral("Y"));
    EXPECT_EQ(alleleRuns({QStringLiteral("T"), QStringLiteral("t")}).size(), 2u);
    // The raised letter is smaller than the plain one, and painted higher.
    const double plain = allelesWidth({QStringLiteral("XN")}, 26, 700);
    EXPECT_LT(plain, allelesWidth({QStringLiteral("X"), QStringLiteral("N")}, 26, 700));
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintAlleles(p, QPointF(0, 0), {QStringLiteral("Xn")}, 26, 700);
    }
    // The ink of the raised n starts above the X's mid-height.
    const double xWidth = allelesWidth({QStringLiteral("X")}, 26, 700);
    int top = 40;
    for (int y = 0; y < 40 && top == 40; ++y)
        for (int x = int(xWidth) + 1; x < 80; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                top = y;
                break;
            }
    int xTop = 40;
    for (int y = 0; y < 40 && xTop == 40; ++y)
        for (int x = 0; x < int(xWidth); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                xTop = y;
                break;
            }
    EXPECT_LT(top, xTop + 4) << "the n stands at the X's top, not on its baseline";
}

TEST(GeneticsPainters, StayFiniteAtEverySizeAndDrawAtFullSize) {
    const std::vector<std::function<void(QPainter&, const QSizeF&)>> painters{
        [](QPainter& p, const QSizeF& size) {
            paintAllelesCentred(p, QRectF(QPointF(0, 0), size), {QStringLiteral("XN"), QStringLiteral("Y")}, 26, 700);
        },
        [](QPainter& p, const QSizeF& size) { ToolArt(QStringLiteral("genetics")).paint(p, size); },
    };
    for (std::size_t i = 0; i < painters.size(); ++i) {
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40)})
            EXPECT_EQ(test::paintCounts(size, painters[i]).notFinite, 0) << i;
        const test::PaintCounts big = test::paintCounts(QSizeF(1280, 800), painters[i]);
        EXPECT_EQ(big.notFinite, 0) << i;
        EXPECT_GT(big.shapes + big.texts, 0) << i;
    }
    // The table paints its cells at full size.
    PunnettTable table(Cross{CrossKind::blood, &traits()[0], {"A", "O"}, {"B", "O"}});
    const QImage image = table.grab().toImage();
    EXPECT_EQ(image.pixelColor(118 + 10, 46 + 10).rgb(), phenotypeFill(0).rgb());
    EXPECT_EQ(image.pixelColor(2 * 118 + 10, 46 + 78 + 10).rgb(), phenotypeFill(3).rgb());
}

TEST(GeneticsTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<GeneticsTool>(QStringLiteral("genetics"));
    const QImage image = test::tileImage(QStringLiteral("genetics"), Qt::black);
    // The top-left square is white at 70 %, the bottom-right at 22 %, over the banner.
    const QColor topLeft = image.pixelColor(200 - 32 + 15, 64 - 26 + 15);
    const QColor bottomRight = image.pixelColor(200 + 2 + 15, 64 + 8 + 15);
    EXPECT_GT(topLeft.lightness(), bottomRight.lightness());
}

} // namespace
} // namespace qb::genetics
