#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/tools/qualitative/qa_paint.h"
#include "quillbrook_desktop/screens/tools/qualitative/qualitative_tool.h"
#include "quillbrook_desktop/screens/tools/qualitative/script_combo.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>

#include <gtest/gtest.h>

namespace qb::qa {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

int indexOf(const char* formula) {
    for (int i = 0; i < salts().size(); ++i)
        if (salts()[i].formula == u8(formula)) return i;
    return -1;
}

struct Scene : test::FramedToolScene<QualitativeTool> {
    explicit Scene(std::uint64_t seed = 7)
        : FramedToolScene(QStringLiteral("qualitative"), QStringLiteral("Qualitative analysis"),
                          [seed] { return new QualitativeTool(seed); }) {}
};

TEST(QualitativeTool, LabStateMatchesTheGoldenFile) {
    Scene s;
    s.set("salt", "ZnSO4.7H2O");
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_QUALITATIVE_GOLDEN_DIR "/qualitative_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
    EXPECT_EQ(s.harness.tool()->labControls().size(), 16u);
    EXPECT_EQ(s.harness.tool()->labReadings().size(), 7u);
}

TEST(QualitativeTool, ARepeatAddsNoRowAndNewSaltStartsAfresh) {
    Scene s;
    QualitativeTool& t = s.tool();
    ASSERT_TRUE(s.set("salt", "CuSO4.5H2O"));
    EXPECT_EQ(s.text("named"), u8("no cation, no anion"));
    s.press("do_naoh");
    s.press("do_nh3");
    const QStringList firstChoices = t.rows()[0].choices;
    s.press("do_naoh");
    EXPECT_EQ(t.rows().size(), 2);
    EXPECT_EQ(t.current(), 0);
    EXPECT_EQ(t.rows()[0].choices, firstChoices);
    EXPECT_TRUE(s.text("current").startsWith(labelOf(QaTest::naoh)));

    // A wrong chip: the row says so, and the lab's pick no longer changes it.
    QString wrong;
    for (const QString& c : t.rows()[0].choices)
        if (c != t.rows()[0].outcome.inference) wrong = c;
    t.pick(0, wrong);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("table"), u8("naoh: wrong; nh3: no inference yet"));
    EXPECT_EQ(s.text("inference"), u8("Cu²⁺ present; they picked \"") + wrong + u'"');
    s.press("pick_inference");
    EXPECT_EQ(t.rows()[0].picked, wrong);
    EXPECT_TRUE(t.hint().startsWith(u8("Do a few tests")));
    s.press("do_flame");
    EXPECT_TRUE(t.hint().startsWith(u8("From your observations")));

    s.set("cation", "cu");
    for (int i = 0; i < 30; ++i) {
        const int before = t.saltIndex();
        s.press("new_salt");
        EXPECT_NE(t.saltIndex(), before);
    }
    EXPECT_TRUE(t.rows().isEmpty());
    EXPECT_EQ(t.current(), std::nullopt);
    EXPECT_EQ(t.cation(), std::nullopt);
    EXPECT_EQ(s.text("current"), u8("none yet"));
    // The same salt set again still clears the table.
    s.press("do_naoh");
    s.set("salt", asciiFormula(t.salt().formula).toStdString());
    EXPECT_TRUE(t.rows().isEmpty());
}

TEST(QualitativeTool, ChloridesOfferNoHeating) {
    Scene s;
    for (const char* key : {"ZnCl2", "CuCl2", "FeCl3", "CaCl2"}) {
        ASSERT_TRUE(s.set("salt", key));
        EXPECT_EQ(s.tool().testTile(QaTest::heat), nullptr);
        s.press("do_heat");
        EXPECT_TRUE(s.tool().rows().isEmpty()) << key;
        EXPECT_FALSE(s.text("tests_left").contains(u8("heat")));
    }
}

TEST(QualitativeTool, VerdictsAndTheReveal) {
    Scene s;
    QualitativeTool& t = s.tool();
    s.set("salt", "ZnSO4.7H2O");
    EXPECT_FALSE(t.checkButton()->isEnabled());
    s.set("cation", "zn");
    EXPECT_FALSE(t.checkButton()->isEnabled());
    s.set("anion", "cl");
    EXPECT_TRUE(t.checkButton()->isEnabled());
    s.press("check");
    EXPECT_EQ(t.verdictLine(), u8("Not quite. The cation is right; look again at the tests."));
    EXPECT_EQ(s.text("named"), u8("Zn²⁺, Cl⁻: not right"));
    s.set("anion", "co3");
    EXPECT_EQ(t.verdictLine(), QString()) << "a change of either drop-down removes the verdict";
    s.set("cation", "na");
    s.press("check");
    EXPECT_EQ(t.verdictLine(), u8("Not quite. look again at the tests."));
    ASSERT_NE(t.revealButton(), nullptr);
    t.revealButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(t.verdictLine(), u8("X is ZnSO₄·7H₂O."));
    EXPECT_EQ(t.revealButton(), nullptr);
    EXPECT_EQ(s.text("named"), u8("Na⁺, CO₃²⁻: not right, then shown")) << "a reveal never makes the pair right";
    EXPECT_EQ(t.cationBox()->currentText(), u8("Na⁺"));
    s.set("cation", "zn");
    s.set("anion", "so4");
    s.press("check");
    EXPECT_EQ(t.verdictLine(), u8("Right: X is ZnSO₄·7H₂O."));
    EXPECT_EQ(s.text("named"), u8("Zn²⁺, SO₄²⁻: right"));
}

TEST(QualitativeTool, ANewRowScrollsIntoViewOnTheFrameClock) {
    Scene s;
    QualitativeTool& t = s.tool();
    s.set("salt", "(NH4)2CO3");
    const QList<QaTest> tests = testsFor(t.salt());
    ASSERT_EQ(tests.size(), 10);
    for (int i = 0; i + 1 < tests.size(); ++i) {
        s.press(actionId(tests[i]).toUtf8().constData());
        s.frame(QualitativeTool::kScrollMs);
    }
    QScrollBar* bar = t.tableScroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the table must overflow for this test";
    const auto visible = [&](int row) {
        const QWidget* w = t.rowWidget(row);
        const QRect r(w->mapTo(t.tableScroll()->viewport(), QPoint(0, 0)), w->size());
        return r.top() >= 0 && r.bottom() < t.tableScroll()->viewport()->height();
    };

    // The last test's new row, from the top of the table: animated, not a jump.
    bar->setValue(0);
    s.press(actionId(tests.last()).toUtf8().constData());
    ASSERT_EQ(t.rows().size(), 10);
    EXPECT_EQ(bar->value(), 0) << "nothing moves before the first frame";
    EXPECT_FALSE(visible(9));
    s.frame(QualitativeTool::kScrollMs / 2);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bar->maximum());
    s.frame(QualitativeTool::kScrollMs / 2);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the last row's top cannot reach a tenth of the viewport";
    EXPECT_TRUE(visible(9));
    EXPECT_FALSE(s.tickers.active(FrameClock::kFrameMs)) << "the frames stop when the scroll ends";

    // A repeat brings its row back: its top a tenth of the way down, where the range allows.
    s.press(actionId(tests[3]).toUtf8().constData());
    s.frame(QualitativeTool::kScrollMs);
    EXPECT_TRUE(visible(3));
    const int wanted = t.rowWidget(3)->y() - t.tableScroll()->viewport()->height() / 10;
    EXPECT_EQ(bar->value(), std::clamp(wanted, 0, bar->maximum()));
}

TEST(QualitativeTool, TilesMarkTheTestsDoneAndTheDropDownsPaintScripts) {
    Scene s;
    QualitativeTool& t = s.tool();
    s.set("salt", "ZnSO4.7H2O");
    s.press("do_nh3");
    const auto mark = [&](QaTest test) { return t.testTile(test)->findChild<Icon*>(); };
    EXPECT_EQ(mark(QaTest::nh3)->name(), QStringLiteral("check_circle"));
    EXPECT_EQ(mark(QaTest::nh3)->color(), QColor::fromRgba(0xFF12B76A));
    EXPECT_EQ(mark(QaTest::naoh)->name(), QStringLiteral("science"));
    EXPECT_EQ(mark(QaTest::naoh)->color(), QColor::fromRgba(0xFF5F6690));
    EXPECT_EQ(t.testTile(QaTest::nh3)->findChild<ScriptText*>()->text(), labelOf(QaTest::nh3));

    // The ion labels are painted as script pieces, in the list and in the closed box.
    struct Recorder : test::CheckingPaintDevice {
        struct Engine : test::CheckingPaintEngine {
            QStringList seen;
            void drawTextItem(const QPointF& at, const QTextItem& item) override {
                seen << item.text();
                CheckingPaintEngine::drawTextItem(at, item);
            }
        };
        mutable Engine texts;
        QPaintEngine* paintEngine() const override { return &texts; }
    };
    // "SO", "4" and "2−" as pieces of their own (a font fallback may split
    // a piece further), never the Unicode script glyphs.
    const auto asPieces = [](const QStringList& seen) { return seen.size() >= 3 && seen[0] == u8("SO") && seen[1] == u8("4"); };
    s.set("anion", "so4");
    QComboBox* box = t.anionBox();
    ASSERT_EQ(box->currentText(), u8("SO₄²⁻"));
    Recorder closed;
    box->render(&closed);
    EXPECT_TRUE(asPieces(closed.texts.seen)) << closed.texts.seen.join(u'|').toStdString();
    EXPECT_EQ(closed.texts.seen.join(QString()), u8("SO42−"));
    Recorder item;
    {
        QPainter p(&item);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 200, 36);
        box->itemDelegate()->paint(&p, option, box->model()->index(box->currentIndex(), 0));
    }
    EXPECT_TRUE(asPieces(item.texts.seen)) << item.texts.seen.join(u'|').toStdString();
    EXPECT_EQ(item.texts.seen.join(QString()), u8("SO42−"));
}

TEST(QualitativeTool, EveryDemoReplaysAndLeavesItsReadings) {
    Scene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    for (const LabStep& step : demos[0].steps) s.play(step);
    EXPECT_EQ(s.text("table"), u8("naoh: no inference yet; nh3: no inference yet; bacl2: right"));
    EXPECT_TRUE(s.text("inference").startsWith(u8("SO₄²⁻ present; they picked it")));
    for (const LabStep& step : demos[1].steps) s.play(step);
    EXPECT_EQ(s.tool().rows()[1].outcome.inference, u8("Zn²⁺ present"));
    EXPECT_EQ(s.text("current"), labelOf(QaTest::brownRing) + u8(": A brown ring forms where the two liquids meet."));
    for (const LabStep& step : demos[2].steps) s.play(step);
    EXPECT_TRUE(s.text("current").contains(u8("The solid disappears completely")));
    EXPECT_EQ(s.tool().rows().size(), 3);
}

TEST(QualitativeBench, PlacesNotesAndSwatches) {
    const QSizeF size(800, 220);
    const auto places = [&](const char* formula, QaTest test) { return benchPlaces(size, run(salts()[indexOf(formula)], test)); };
    const BenchPlaces ammonium = places("NH₄Cl", QaTest::naoh);
    ASSERT_EQ(ammonium.tubeX.size(), 1);
    EXPECT_DOUBLE_EQ(ammonium.tubeX[0], 0.3 * 800);
    EXPECT_DOUBLE_EQ(*ammonium.litmusX, 0.72 * 800);
    EXPECT_FALSE(ammonium.limeWaterX);
    EXPECT_DOUBLE_EQ(*places("Na₂CO₃", QaTest::hcl).limeWaterX, 0.78 * 800);
    const BenchPlaces both = places("(NH₄)₂CO₃", QaTest::heat);
    EXPECT_DOUBLE_EQ(*both.limeWaterX, 0.9 * 800);
    const BenchPlaces two = places("ZnSO₄·7H₂O", QaTest::naoh);
    EXPECT_EQ(two.tubeX, (QList<double>{800.0 / 3, 1600.0 / 3}));
    EXPECT_DOUBLE_EQ(two.tubeHeight, 220 - 52);

    const auto notes = [](const char* formula) { return heatingNotes(*salts()[indexOf(formula)].heating); };
    EXPECT_EQ(notes("Pb(NO₃)₂"), (QStringList{u8("Residue: changes colour as it cools"), u8("A glowing splint is rekindled")}));
    EXPECT_EQ(notes("Cu(NO₃)₂"), (QStringList{u8("A glowing splint is rekindled")})) << "equal residues: no note";
    EXPECT_EQ(notes("ZnSO₄·7H₂O"), (QStringList{u8("Droplets on the cooler part")}));
    EXPECT_TRUE(notes("Na₂CO₃").isEmpty());

    // Heating zinc sulfate: the colourless solid drawn grey, no swatches; a repaint is identical.
    const auto draw = [&](const Outcome& o, Argb solution) {
        QImage image(800, 220, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        paintBench(p, QSizeF(image.size()), o, solution);
        return image;
    };
    const Salt& zinc = salts()[indexOf("ZnSO₄·7H₂O")];
    const QImage heated = draw(run(zinc, QaTest::heat), zinc.solutionColour);
    EXPECT_EQ(heated, draw(run(zinc, QaTest::heat), zinc.solutionColour));
    const Outcome lead = run(salts()[indexOf("Pb(NO₃)₂")], QaTest::heat);
    const QImage leadImage = draw(lead, kColourless);
    // The hot swatch of lead oxide after two notes: at (0.55 W, 30 + 44 + 10).
    EXPECT_EQ(leadImage.pixelColor(int(0.55 * 800) + 13, 30 + 44 + 10 + 13).rgb(), QColor::fromRgba(0xFF9C3B1B).rgb());
    EXPECT_EQ(leadImage.pixelColor(int(0.55 * 800) + 90 + 13, 30 + 44 + 10 + 13).rgb(), QColor::fromRgba(0xFFF2D22E).rgb());
    EXPECT_NE(heated.pixelColor(int(0.55 * 800) + 13, 30 + 22 + 10 + 13).rgb(), QColor::fromRgba(0xFFF2F2EE).rgb());
}

TEST(QualitativeBench, OddSizesStayFinite) {
    const Salt& lead = salts()[indexOf("Pb(NO₃)₂")];
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800)}) {
        for (QaTest test : testsFor(lead)) {
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintBench(p, size, run(lead, test), lead.solutionColour);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << size.width();
            if (size.height() <= 40) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0) << size.width();
        }
    }
}

TEST(QualitativeTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<QualitativeTool>(QStringLiteral("qualitative"));
    QImage image = test::tileImage(QStringLiteral("qualitative"));
    // The middle tube's amber precipitate.
    EXPECT_EQ(image.pixelColor(200, int(0.8 * 128)).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::qa
