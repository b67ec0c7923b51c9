#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/oral/marked_text.h"
#include "quillbrook_desktop/screens/tools/oral/oral_paint.h"
#include "quillbrook_desktop/screens/tools/oral/oral_question.h"
#include "quillbrook_desktop/screens/tools/oral/oral_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/paint_counts.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLineEdit>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::oral {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct OralScene : test::HostedToolScene<OralTool> {
    explicit OralScene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("oral"), QStringLiteral("Oral English"), [seed] { return new OralTool(seed); }) {}

    QStringList checkedChips() const {
        QStringList out;
        for (auto* b : tool().findChildren<QAbstractButton*>())
            if (b->isCheckable() && b->isChecked() && b->isVisibleTo(&tool())) out << b->text();
        return out;
    }
    template <typename W>
    QList<W*> shown() const {
        QList<W*> out;
        for (W* w : tool().findChildren<W*>())
            if (w->isVisibleTo(&tool())) out << w;
        return out;
    }
    PracticePanel* panel() const { return tool().findChild<PracticePanel*>(); }
    ResultTile* tile(const QString& label) const {
        for (ResultTile* t : shown<ResultTile>())
            if (t->label() == label) return t;
        return nullptr;
    }
    void submit(const QString& text) {
        QLineEdit* field = tool().wordField();
        ASSERT_NE(field, nullptr);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        settle();
    }
};

TEST(OralTool, LabStateOfEachModeMatchesTheGoldenFile) {
    OralScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_ORAL_GOLDEN_DIR "/oral_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(OralTool, OpensOnTheVowelsWithTheLongEeCard) {
    OralScene s;
    EXPECT_EQ(s.tool().screen()->mode(), "vowels");
    EXPECT_EQ(s.text("vowel_sound"), u8("/iː/: Long, front and close: the tongue high at the front, the lips spread."));
    EXPECT_EQ(s.text("vowel_examples"), "seat (ea), key (ey), people (eo), receive (ei), field (ie), machine (i), see (ee)");
    EXPECT_EQ(s.text("chart"), u8("/iː/ marked where the tongue is"));
    EXPECT_TRUE(s.checkedChips().contains(u8("/iː/")));
    QStringList heads;
    for (auto* l : s.shown<StyledLabel>()) heads << l->text();
    EXPECT_TRUE(heads.contains("AS IN"));
    EXPECT_FALSE(heads.contains("SPELT AS IN"));
    // The examples draw the marked letters red and underlined.
    const auto examples = s.shown<MarkedText>();
    ASSERT_EQ(examples.size(), 7);
    EXPECT_EQ(examples[0]->runs(), (QList<MarkedRun>{{"s", false}, {"ea", true}, {"t", false}}));
    EXPECT_TRUE(examples[0]->text().contains("text-decoration:underline"));
    ASSERT_TRUE(s.set("vowel", "ua"));
    EXPECT_TRUE(s.text("vowel_sound").endsWith(u8("tour, cure, pure and jury keep /ʊə/.")));
    EXPECT_EQ(s.text("chart"), u8("the glide of /ʊə/ drawn as an arrow"));
    EXPECT_FALSE(s.set("vowel", "p")) << "a consonant is no vowel option";
}

TEST(OralTool, TheConsonantTableTapsAndReads) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "consonants"));
    EXPECT_EQ(s.text("table"), "/p/ is voiceless, bilabial, plosive");
    QAbstractButton* ng = nullptr;
    for (auto* b : s.shown<QAbstractButton>())
        if (b->text() == u8("ŋ") && !b->isCheckable()) ng = b;
    ASSERT_NE(ng, nullptr);
    QTest::mouseClick(ng, Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.tool().consonant().key, "ng");
    EXPECT_EQ(s.text("table"), u8("/ŋ/ is voiced, velar, nasal"));
    EXPECT_TRUE(s.checkedChips().contains(u8("/ŋ/")));
    EXPECT_TRUE(s.text("consonant_sound").endsWith(u8("Never at the start of an English word. Finger has /ŋɡ/; singer has "
                                                      "/ŋ/ alone.")));
    QStringList heads;
    for (auto* l : s.shown<StyledLabel>()) heads << l->text();
    EXPECT_TRUE(heads.contains("SPELT AS IN"));
}

// The manner column takes a share and a quarter of the width and each place
// a share, and the drawn rules stand on the cells' edges.
TEST(OralTool, TheConsonantTableRulesStandBetweenItsSharedColumns) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "consonants"));
    QGridLayout* grid = nullptr;
    for (auto* g : s.tool().findChildren<QGridLayout*>())
        if (g->columnCount() == 9 && g->parentWidget()->isVisibleTo(&s.tool())) grid = g;
    ASSERT_NE(grid, nullptr);
    QWidget* table = grid->parentWidget();
    const double share = table->width() / 9.25;
    ASSERT_GT(share, 40);
    const QImage picture = table->grab().toImage();
    const int y = grid->itemAtPosition(5, 1)->geometry().center().y();  // the lateral row
    for (int c = 0; c < 9; ++c) {
        const QRect cell = grid->itemAtPosition(1, c)->geometry();
        EXPECT_NEAR(cell.width(), c == 0 ? 1.25 * share : share, 2) << "column " << c;
        if (c == 0) continue;
        const int edge = int(std::lround(cell.left() * picture.devicePixelRatio()));
        EXPECT_LT(qGray(picture.pixel(edge, y)), qGray(picture.pixel(edge + 4, y))) << "no rule at column " << c;
    }
    EXPECT_EQ(grid->itemAtPosition(1, 8)->geometry().right(), table->width() - 1);
}

// A set made in the same turn as a change of mode shows in the new mode.
TEST(OralTool, ASetRightAfterAChangeOfModeShows) {
    OralScene s;
    ASSERT_TRUE(s.tool().labSet(QStringLiteral("mode"), "consonants"));
    ASSERT_TRUE(s.tool().labSet(QStringLiteral("consonant"), "ng"));
    s.settle();
    EXPECT_TRUE(s.checkedChips().contains(u8("/ŋ/")));
    EXPECT_FALSE(s.checkedChips().contains("/p/"));
}

TEST(OralTool, SpellingsKeepTheirChoiceAcrossModes) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "spellings"));
    ASSERT_TRUE(s.set("spelling", "-ed")) << "the label is taken for the key";
    EXPECT_EQ(s.text("spelling_sounds"), u8("walked /t/, played /d/, wanted /ɪd/"));
    QStringList titles;
    for (auto* l : s.shown<StyledLabel>()) titles << l->text();
    EXPECT_TRUE(titles.contains("\"-ed\" spells 3 sounds"));
    ASSERT_TRUE(s.set("spelling", "ch"));
    ASSERT_TRUE(s.set("mode", "vowels"));
    ASSERT_TRUE(s.set("mode", "spellings"));
    EXPECT_EQ(s.tool().spelling().key, "ch");
    EXPECT_EQ(s.tool().screen()->list()->verticalScrollBar()->value(), 0);
    int cards = 0;
    for (auto* p : s.shown<Panel>())
        if (p->width() == 170) ++cards;
    EXPECT_EQ(cards, 3);
}

TEST(OralTool, StressLookUpAndPairs) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "stress"));
    EXPECT_EQ(s.text("stress"), u8("ta·ble: TAble, on the first syllable"));
    ASSERT_NE(s.tile("Stress"), nullptr);
    EXPECT_EQ(s.tile("Stress")->note(), u8("ta·ble: on the first syllable"));
    s.submit("  Record ");
    EXPECT_EQ(s.tool().wordField()->text(), "");
    // rec|ord stressed on its first syllable: RECord.
    EXPECT_EQ(s.tile("Stress")->value(), "RECord / reCORD");
    EXPECT_EQ(s.tile("Stress")->note(), "noun first, verb second");
    EXPECT_EQ(s.text("stress"), "noun RECord (\"She broke the world record.\"), verb reCORD (\"They will record the song.\")");
    EXPECT_EQ(s.text("rule"), kPairsRule);
    QStringList big;
    for (auto* l : s.shown<StyledLabel>()) big << l->text();
    EXPECT_TRUE(big.contains("RECORD: NOUN") && big.contains("RECORD: VERB"));
    EXPECT_TRUE(big.contains("REC") && big.contains("ord") && big.contains("re") && big.contains("CORD"));
    s.submit("japanese");
    EXPECT_EQ(s.tool().group().key, "three");
    EXPECT_EQ(s.tile("Stress")->value(), "japaNESE");
    EXPECT_EQ(s.tile("Stress")->note(), u8("Jap·a·nese: on the third syllable"));
    ASSERT_TRUE(s.set("word", "personality"));
    EXPECT_EQ(s.tile("Stress")->value(), "personALity");
    EXPECT_EQ(s.tile("Stress")->note(), u8("per·son·al·i·ty: on the third syllable"));
    const QString before = s.text("stress");
    s.submit("zebra");
    s.submit("");
    EXPECT_EQ(s.text("stress"), before) << "an unknown word changes nothing";
    EXPECT_EQ(s.tool().wordField()->text(), "");
    ASSERT_TRUE(s.set("word", "produce"));
    EXPECT_EQ(s.controlValue("group"), "pairs");
    ASSERT_TRUE(s.set("group", "pairs"));
    EXPECT_EQ(s.controlValue("word"), "record") << "Noun or verb starts from record";
    ASSERT_TRUE(s.set("group", "long"));
    EXPECT_EQ(s.tool().word().word(), "photography");
    EXPECT_EQ(s.tool().pair(), nullptr);
}

TEST(OralTool, EmphasisAndTheStressedControl) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "emphasis"));
    EXPECT_EQ(s.text("answers"), "Who bought a new car yesterday?");
    EXPECT_EQ(s.tile("It means")->value(), "Ade, and not someone else, bought it.");
    ASSERT_TRUE(s.set("stressed", "yesterday"));
    QStringList tokens;
    for (auto* l : s.shown<StyledLabel>()) tokens << l->text();
    EXPECT_TRUE(tokens.contains("YESTERDAY."));
    EXPECT_EQ(s.tile("It answers")->valueView()->textStyle().color, QColor::fromRgba(0xFFBE123C));
    ASSERT_TRUE(s.set("stressed", "English"));
    EXPECT_EQ(s.tool().sentence().key, "sister");
    EXPECT_EQ(s.text("means"), "My sister teaches ENGLISH in Kano.: English, not another subject.");
    ASSERT_TRUE(s.set("sentence", "My sister teaches English in Kano."));
    EXPECT_EQ(s.tool().stressed(), "My");
    EXPECT_FALSE(s.set("stressed", "Lagos"));
    EXPECT_EQ(s.tool().stressed(), "My");
    ASSERT_TRUE(s.set("stressed", "rain"));
    EXPECT_EQ(s.tool().sentence().key, "boys");
}

// The spoken sentence wraps in a narrow window, each row's words standing on
// one bottom line; so do a long word's syllable boxes.
TEST(OralTool, TheSpokenSentenceWrapsOnItsBottomLine) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "emphasis"));
    ASSERT_TRUE(s.set("stressed", "football"));
    s.harness.window().resize(900, 800);
    s.settle();
    QWidget* panel = s.tool().screen()->panel();
    const QStringList words = s.tool().sentence().sentence.split(u' ');
    QMap<int, QList<QRect>> rows;  // by top of the row's tallest word
    QList<QRect> tokens;
    for (auto* l : s.shown<StyledLabel>()) {
        if (!words.contains(l->text()) && l->text() != "FOOTBALL") continue;
        tokens << QRect(l->mapTo(panel, QPoint(0, 0)), l->size());
    }
    ASSERT_EQ(tokens.size(), words.size());
    for (const QRect& r : tokens) {
        EXPECT_LE(r.right(), panel->width()) << "no word runs past the panel";
        rows[r.bottom()] << r;
    }
    EXPECT_GE(rows.size(), 2) << "the sentence wraps";
    // Words of one row share the bottom line: no two rows overlap.
    QList<int> bottoms = rows.keys();
    for (qsizetype i = 1; i < bottoms.size(); ++i) {
        int top = INT_MAX;
        for (const QRect& r : rows[bottoms[i]]) top = std::min(top, r.top());
        EXPECT_GT(top, bottoms[i - 1]);
    }
}

TEST(OralTool, PracticeInTheIpaTypeAndNeverTheSameKindTwice) {
    OralScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    auto* panel = s.tool().findChild<PracticePanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<StyledLabel*>(panel->questionView())->textStyle().family, "Segoe UI");
    EXPECT_EQ(s.text("their_answer"), "none yet");
    const auto& q = s.tool().question();
    test::expectWrongPickLocksTheOptions(s, q);
    // The wrong pick and the others keep their ink labels; only the right
    // one turns green.
    for (auto* o : s.panel()->options())
        if (o->text() != q.correct) EXPECT_EQ(o->textColour(), QColor::fromRgba(0xFF0E1233)) << o->text().toStdString();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    const QStringList why = working->shownTexts();
    EXPECT_EQ(why.front(), "WHY");
    EXPECT_EQ(why.back(), "Answer: " + q.correct);
    for (auto* l : working->findChildren<StyledLabel*>())
        if (q.working.contains(l->text())) EXPECT_EQ(l->textStyle().family, "Segoe UI");
    ASSERT_TRUE(s.set("mode", "vowels"));
    ASSERT_TRUE(s.set("mode", "practise"));
    EXPECT_TRUE(s.text("their_answer").endsWith(", not right")) << "the pick survives a change of mode";
    int kind = s.tool().question().kind;
    for (int i = 0; i < 30; ++i) {
        s.press("new_question");
        EXPECT_NE(s.tool().question().kind, kind);
        kind = s.tool().question().kind;
        EXPECT_EQ(s.text("their_answer"), "none yet");
    }
}

TEST(OralTool, EveryDemoReplaysToItsEnd) {
    OralScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {
        {{"vowel_examples", "seat (ea), key (ey)"}, {"chart", u8("/ɪ/ marked")}, {"chart", u8("the glide of /aɪ/")}},
        {{"spelling_sounds", u8("seat /iː/, head /e/")}, {"spelling_sounds", u8("though /əʊ/")}, {"spelling_sounds", "walked /t/"}},
        {{"stress", "noun RECord"}, {"stress", u8("pho·tog·ra·phy: phoTOGraphy")}, {"rule", "Words ending -tion"}},
        {{"answers", "Who bought"}, {"answers", "Did Ade buy a new bus yesterday?"}, {"means", "Ade BOUGHT a new car"}},
    });
    EXPECT_EQ(s.tool().screen()->mode(), "emphasis");
    // "Word stress" leaves the longer words with photographic chosen.
    OralScene again;
    const auto demos = again.harness.tool()->labDemos();
    again.playDemos({demos[2]}, nullptr);
    EXPECT_EQ(again.tool().group().key, "long");
    EXPECT_EQ(again.tool().word().word(), "photographic");
}

TEST(OralIpa, EverySymbolIsInAFamilyOfTheIpaList) {
    QString needed = u8("ː˘");
    for (const Phoneme& p : sounds()) needed += p.symbol;
    QList<QRawFont> fonts;
    for (const QString& family : ipaFamilies()) {
        QFont font(family);
        font.setPixelSize(20);
        const QRawFont raw = QRawFont::fromFont(font);
        if (raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0) fonts << raw;
    }
    ASSERT_FALSE(fonts.isEmpty()) << "none of the IPA families is installed";
    for (const QChar c : needed) {
        if (c.isSpace()) continue;
        const bool found = std::any_of(fonts.begin(), fonts.end(), [c](const QRawFont& f) { return f.supportsCharacter(c); });
        EXPECT_TRUE(found) << QString(c).toStdString();
    }
}

TEST(OralPainters, TinyAreasDrawNothingAndLargeOnesDraw) {
    for (const char* key : {"ee", "ai", "schwa"}) {
        const Phoneme& v = sound(QString::fromLatin1(key));
        const auto paint = [&v](QPainter& p, const QSizeF& size) { paintVowelChart(p, size, v); };
        for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(120, 126)}) {
            const test::PaintCounts c = test::paintCounts(size, paint);
            EXPECT_EQ(c.shapes + c.texts, 0) << key;
        }
        const test::PaintCounts big = test::paintCounts(QSizeF(1280, 800), paint);
        EXPECT_EQ(big.notFinite, 0);
        EXPECT_GT(big.texts, 12);
    }
    // The chart's trapezoid: the bottom left corner 0.4 W in.
    const VowelChart chart{QSizeF(1000, 600)};
    EXPECT_DOUBLE_EQ(chart.point({0, 1}).x(), 70 + 0.4 * 880);
    EXPECT_DOUBLE_EQ(chart.point({1, 1}).x(), 950);
    EXPECT_DOUBLE_EQ(chart.point({0.5, 0.5}).y(), 56 + 0.5 * 474);
    EXPECT_EQ(chartCaption(sound("ai")), u8("The diphthong /aɪ/ glides along the arrow"));
    EXPECT_EQ(chartCaption(sound("ee")), u8("The pure vowel /iː/"));
    EXPECT_FALSE(chartPlace("p"));
    for (const Phoneme& v : vowels()) EXPECT_TRUE(chartPlace(v.key)) << v.key.toStdString();
    // A selected pure vowel's dot is red; a diphthong marks no dot red but
    // draws its arrow in red.
    const auto redPixels = [](const Phoneme& v) {
        QImage image(900, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintVowelChart(p, QSizeF(image.size()), v);
        }
        const VowelChart c{QSizeF(image.size())};
        const auto place = *chartPlace("ee");
        return image.pixelColor(c.point(place.at).toPoint()).rgb();
    };
    EXPECT_EQ(redPixels(sound("ee")), QColor::fromRgba(0xFFBE123C).rgb());
    EXPECT_EQ(redPixels(sound("ai")), QColor::fromRgba(0xFF475569).rgb());
}

// No outline of the chart runs through a vowel's symbol, the selected one's
// larger symbol included: "iː" at the top and "uː" at the back corner too.
TEST(OralPainters, EverySymbolStandsInsideTheChart) {
    for (const QSizeF canvas : {QSizeF(824, 680), QSizeF(568, 580)}) {
        const VowelChart chart{canvas};
        for (const Phoneme& v : vowels()) {
            const auto place = chartPlace(v.key);
            ASSERT_TRUE(place);
            if (place->glideTo) continue;
            for (const bool chosen : {false, true}) {
                const QRectF box = chart.symbolBox(place->at, v.symbol, chosen);
                const QPointF dot = chart.point(place->at);
                const double r = chosen ? 9 : 5;
                const std::string what = v.key.toStdString() + (chosen ? " chosen" : "") + " at " +
                                         std::to_string(int(canvas.width()));
                EXPECT_GE(box.top(), 56 + kSymbolGap) << what;
                EXPECT_LE(box.bottom(), 56 + chart.height() - kSymbolGap) << what;
                EXPECT_LE(box.right(), chart.right() - kSymbolGap) << what;
                const double yTop = (box.top() - 56) / chart.height(), yBottom = (box.bottom() - 56) / chart.height();
                EXPECT_GE(box.left(), std::max(chart.left(yTop), chart.left(yBottom)) + kSymbolGap) << what;
                EXPECT_FALSE(box.intersects(QRectF(dot - QPointF(r, r), QSizeF(2 * r, 2 * r)))) << what;
            }
        }
    }
}

TEST(OralTile, IsRegisteredWithTheCatalogue) {
    const QImage banner = test::expectToolAndTile<OralTool>(QStringLiteral("oral"), &drawOralTile);
    // The middle (stressed) bar is gold.
    EXPECT_EQ(banner.pixelColor(160 - 80 + 46 + 19, 140 - 30).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        const test::PaintCounts c = test::paintCounts(size, [](QPainter& p, const QSizeF& s) {
            ToolArtCanvas canvas(p, s);
            drawOralTile(canvas);
        });
        EXPECT_EQ(c.notFinite, 0);
    }
}

} // namespace
} // namespace qb::oral
