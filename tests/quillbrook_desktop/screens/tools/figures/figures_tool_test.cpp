#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/figures/figures_tool.h"
#include "quillbrook_desktop/screens/tools/oral/marked_text.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/paint_counts.h"

#include <QAbstractButton>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace qb::figures {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct FiguresScene : test::HostedToolScene<FiguresTool> {
    explicit FiguresScene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("figures"), QStringLiteral("Figures of speech"),
                          [seed] { return new FiguresTool(seed); }) {}
    PracticePanel* panel() const { return tool().findChild<PracticePanel*>(); }
    template <typename W>
    QList<W*> shown() const {
        QList<W*> out;
        for (W* w : tool().findChildren<W*>())
            if (w->isVisibleTo(&tool())) out << w;
        return out;
    }
    QStringList labels() const {
        QStringList out;
        for (auto* l : shown<StyledLabel>()) out << l->text();
        return out;
    }
    QAbstractButton* shownButton(const QString& text) const {
        for (auto* b : shown<QAbstractButton>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

TEST(FiguresTool, LabStateOfEachModeMatchesTheGoldenFile) {
    FiguresScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_FIGURES_GOLDEN_DIR "/figures_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(FiguresTool, ReadingsOfTheDefaultsAndTheBallad) {
    FiguresScene s;
    const struct {
        const char* set;
        const char* value;
        const char* reading;
        const char* want;
    } rows[] = {
        {nullptr, nullptr, "definition", "Simile: A comparison of two unlike things using \"like\" or \"as\"."},
        {nullptr, nullptr, "examples", "Her voice was as sweet as honey. / He ran like the wind to catch the bus."},
        {nullptr, nullptr, "scansion", "the FAR-mer WALKS a-CROSS the FIELD at DAWN: 5 iambs (da-DUM)"},
        {nullptr, nullptr, "metre", "iambic pentameter"},
        {nullptr, nullptr, "scheme", "ABAB: Lines 1 and 3 rhyme, and 2 and 4: alternate (cross) rhyme."},
        {"stanza", "ballad", "stanza_lines",
         "My mother sang beside the fire (A) / A song of long ago, (B) / Of rivers wide and mountains tall (C) / And lands "
         "of rain and snow. (B)"},
        {"line", "anapaestic", "scansion", "and the CHIL-dren came RUN-ning a-CROSS the green FIELD: 4 anapaests (da-da-DUM)"},
    };
    for (const auto& r : rows) {
        if (r.set) ASSERT_TRUE(s.set(r.set, r.value));
        EXPECT_EQ(s.text(r.reading), u8(r.want)) << r.reading;
    }
    EXPECT_EQ(s.text("their_answer"), "none yet");
}

TEST(FiguresTool, DevicesShowTheMarkedExamples) {
    FiguresScene s;
    EXPECT_TRUE(s.labels().contains("SIMILE"));
    auto examples = s.shown<oral::MarkedText>();
    ASSERT_EQ(examples.size(), 2);
    EXPECT_EQ(examples[0]->runs(),
              (QList<oral::MarkedRun>{{"Her voice was ", false}, {"as sweet as honey", true}, {".", false}}));
    EXPECT_FALSE(examples[0]->text().contains(u'['));
    ASSERT_TRUE(s.set("device", "Simile")) << "a label is taken for its key";
    EXPECT_FALSE(s.set("device", "sarcasm"));
    EXPECT_EQ(s.tool().figure().key, "simile");
    // A chip in ORDER AND REPETITION; choosing it twice keeps it.
    QAbstractButton* anaphora = s.shownButton("Anaphora (repetition)");
    ASSERT_NE(anaphora, nullptr);
    anaphora->click();
    s.settle();
    ASSERT_NE(s.shownButton("Anaphora (repetition)"), nullptr);
    s.shownButton("Anaphora (repetition)")->click();
    s.settle();
    EXPECT_EQ(s.tool().figure().key, "anaphora");
    EXPECT_TRUE(s.shownButton("Anaphora (repetition)")->isChecked());
    EXPECT_TRUE(s.labels().contains("ORDER AND REPETITION"));
    // Setting the device from another mode does not switch the mode.
    ASSERT_TRUE(s.set("mode", "rhyme"));
    ASSERT_TRUE(s.set("device", "pun"));
    EXPECT_EQ(s.tool().screen()->mode(), "rhyme");
    EXPECT_EQ(s.tool().figure().key, "pun");
}

// A chip low in the devices column leaves the new column where the old one
// was scrolled.
TEST(FiguresTool, ChoosingADeviceKeepsTheColumnScrolled) {
    FiguresScene s;
    QScrollBar* bar = s.tool().screen()->list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    ASSERT_NE(s.shownButton("Enjambment"), nullptr);
    s.shownButton("Enjambment")->click();
    s.settle();
    EXPECT_EQ(s.tool().figure().key, "enjambment");
    EXPECT_EQ(s.tool().screen()->list()->verticalScrollBar()->value(), scrolled);
}

TEST(FiguresTool, MetreBoxesAndRhymeColours) {
    FiguresScene s;
    ASSERT_TRUE(s.set("mode", "metre"));
    ASSERT_TRUE(s.set("line", "dactylic"));
    const auto boxes = footBoxes(s.tool().line());
    ASSERT_EQ(boxes.size(), 3u);
    QStringList shown;
    for (const auto& box : boxes) {
        QStringList texts;
        for (const Syllable& x : box) texts << x.text;
        shown << texts.join(' ');
        EXPECT_TRUE(box[0].stressed && !box[1].stressed && !box[2].stressed);
    }
    EXPECT_EQ(shown, QStringList({"HUR ry ing", "DOWN to the", "RIV er side"}));
    const auto drawn = s.shown<FootBox>();
    ASSERT_EQ(drawn.size(), 3);
    for (FootBox* box : drawn) {
        EXPECT_EQ(box->decoration().border, QColor::fromRgba(0xFFE9D5FF));
        EXPECT_DOUBLE_EQ(box->decoration().borderWidth, 1.4);
        EXPECT_DOUBLE_EQ(box->decoration().radius, 10);
        EXPECT_EQ(box->layout()->contentsMargins(), QMargins(10, 6, 10, 10));
    }
    EXPECT_TRUE(s.labels().contains("9 syllables, 3 dactyls: dactylic trimeter."));
    EXPECT_EQ(s.text("metre"), "dactylic trimeter");
    ResultTile* metre = nullptr;
    for (auto* t : s.shown<ResultTile>())
        if (t->label() == "Its metre") metre = t;
    ASSERT_NE(metre, nullptr);
    EXPECT_EQ(metre->note(), "3 dactyls, each DUM-da-da");
    const auto odd = footBoxes(MetreLine{"x", u8("A·b c d E"), Foot::trochee});
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd.back().size(), 1u) << "a shorter last box holds what is left";

    EXPECT_EQ(rhymeColour('A'), QColor::fromRgba(0xFF7E22CE));
    EXPECT_EQ(rhymeColour('B'), QColor::fromRgba(0xFF0E7490));
    EXPECT_EQ(rhymeColour('C'), QColor::fromRgba(0xFFC2410C));
    EXPECT_EQ(rhymeColour('D'), QColor::fromRgba(0xFF15803D));
    EXPECT_EQ(rhymeColour('E'), QColor::fromRgba(0xFF7E22CE));
    EXPECT_EQ(splitLastWord("A song of long ago,"), (std::pair<QString, QString>("A song of long ", "ago,")));
    EXPECT_EQ(splitLastWord("Alone"), (std::pair<QString, QString>("", "Alone")));
    ASSERT_TRUE(s.set("mode", "rhyme"));
    ASSERT_TRUE(s.set("stanza", "ballad"));
    EXPECT_TRUE(s.labels().contains("C"));
    // Each line's end word is its marked run, in its letter's colour.
    const auto css = [](QRgb c) {
        const QColor q = QColor::fromRgba(c);
        return QStringLiteral("color:rgba(%1,%2,%3,").arg(q.red()).arg(q.green()).arg(q.blue());
    };
    const std::pair<const char*, QRgb> want[] = {
        {"fire", 0xFF7E22CE}, {"ago,", 0xFF0E7490}, {"tall", 0xFFC2410C}, {"snow.", 0xFF0E7490}};
    int ends = 0;
    for (auto* l : s.shown<oral::MarkedText>()) {
        ASSERT_FALSE(l->runs().isEmpty());
        const oral::MarkedRun last = l->runs().back();
        EXPECT_TRUE(last.marked);
        for (const auto& [word, colour] : want)
            if (last.text == word) {
                EXPECT_TRUE(l->text().contains(css(colour))) << l->text().toStdString();
                ++ends;
            }
    }
    EXPECT_EQ(ends, 4);
}

// A set made in the same turn as a change of mode shows in the new mode.
TEST(FiguresTool, ASetRightAfterAChangeOfModeShows) {
    FiguresScene s;
    ASSERT_TRUE(s.tool().labSet(QStringLiteral("mode"), "metre"));
    ASSERT_TRUE(s.tool().labSet(QStringLiteral("line"), "dactylic"));
    s.settle();
    EXPECT_TRUE(s.labels().contains("9 syllables, 3 dactyls: dactylic trimeter."));
}

TEST(FiguresTool, AWrongPickLocksAndAnotherQuestionChangesKind) {
    FiguresScene s;
    ASSERT_TRUE(s.set("mode", "practise"));
    const PracticeQuestion& q = s.tool().question();
    test::expectWrongPickLocksTheOptions(s, q);
    // The wrong pick and the others keep their ink labels; only the right
    // one turns green.
    for (auto* o : s.panel()->options())
        if (o->text() != q.correct) EXPECT_EQ(o->textColour(), QColor::fromRgba(0xFF0E1233)) << o->text().toStdString();
    EXPECT_EQ(s.text("question_answer"), q.correct);
    const int kind = q.kind;
    s.press("new_question");
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(s.text("their_answer"), "none yet");
    for (auto* o : s.panel()->options()) EXPECT_TRUE(o->isEnabled());
}

TEST(FiguresTool, EveryDemoReplaysToItsEnd) {
    FiguresScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {
        {{"examples", "Her voice"}, {"confuse", "With like or as"}, {"examples", "The palm trees danced"}},
        {{"examples", "Peter's pet"}, {"examples", "Go slow"}, {"definition", "Onomatopoeia: "}},
        {{"scansion", "the FAR-mer"}, {"metre", "iambic pentameter"}, {"metre", "trochaic tetrameter"}},
        {{"scheme", "ABAB"}, {"scheme", "ABCB"}},
    });
}

// "Scanning a line" played from the devices mode: its first step opens the
// metre mode, its second sets nothing, its last shows the trochaic line.
TEST(FiguresTool, ScanningALineFromTheDevicesMode) {
    FiguresScene s;
    ASSERT_EQ(s.tool().screen()->mode(), "devices");
    const LabDemo demo = s.tool().labDemos()[2];
    ASSERT_EQ(demo.steps.size(), 3u);
    EXPECT_TRUE(demo.steps[1].set.empty());
    QStringList modes, lines;
    s.playDemos({demo}, [&](int, int) {
        modes << s.tool().screen()->mode();
        lines << s.tool().line().key;
    });
    EXPECT_EQ(modes, QStringList({"metre", "metre", "metre"}));
    EXPECT_EQ(lines, QStringList({"pentameter", "pentameter", "trochaic"}));
    EXPECT_EQ(s.text("metre"), "trochaic tetrameter");
    EXPECT_TRUE(s.labels().contains("8 syllables, 4 trochees: trochaic tetrameter."));
}

TEST(FiguresTile, IsRegisteredAndDrawsFinite) {
    const QImage banner = test::expectToolAndTile<FiguresTool>(QStringLiteral("figures"), &drawFiguresTile);
    const double y = 22 + (140 - 40) / 3.4;
    EXPECT_EQ(banner.pixelColor(160, int(y + 5)).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        const test::PaintCounts c = test::paintCounts(size, [](QPainter& p, const QSizeF& sz) {
            ToolArtCanvas canvas(p, sz);
            drawFiguresTile(canvas);
        });
        EXPECT_EQ(c.notFinite, 0);
    }
}

} // namespace
} // namespace qb::figures
