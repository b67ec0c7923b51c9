#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/rates/rates_paint.h"
#include "quillbrook_desktop/screens/tools/rates/rates_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb::rates {
namespace {

const QString kMinus = QString(QChar(0x2212));

// The rates tool in its host, its run on manual frames and a fake clock.
struct RatesScene : test::FramedToolScene<RatesTool> {
    explicit RatesScene(std::uint64_t seed = 5)
        : FramedToolScene(QStringLiteral("rates"), QStringLiteral("Rates and equilibrium"), [seed] { return new RatesTool(seed); }) {}
    QString controlLabel(const char* id) const {
        const Json state = harness.tool()->labState();
        for (const Json& c : state["controls"])
            if (c["id"] == id) return QString::fromStdString(c["label"].get<std::string>());
        return {};
    }
};

TEST(RatesTool, LabStateOfEachModeMatchesTheGoldenFile) {
    RatesScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_RATES_GOLDEN_DIR "/rates_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(RatesTool, TheRunPlaysThreeHundredSecondsInEightOnTheClock) {
    test::DesktopMotion desktop;
    RatesScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    EXPECT_EQ(s.text("running"), QStringLiteral("not started"));
    EXPECT_EQ(s.controlLabel("start"), QStringLiteral("Start the reaction"));
    QPushButton* button = s.tool().startButton();

    ASSERT_TRUE(s.press("start"));
    EXPECT_EQ(s.controlLabel("start"), QStringLiteral("Pause"));
    EXPECT_EQ(s.text("running"), QStringLiteral("running"));
    const int rebuilds = s.tool().rebuildCount();
    s.frame(4000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 150);
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a frame rebuilds nothing";
    EXPECT_EQ(s.tool().startButton(), button) << "nor makes the column anew";
    EXPECT_EQ(button->text(), QStringLiteral("Pause"));
    EXPECT_EQ(s.harness.tool()->labState()["readings"][0]["label"], "Gas after 150 s");

    s.press("start");
    EXPECT_EQ(s.text("running"), QStringLiteral("paused"));
    s.frame(2000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 150) << "paused where it was";
    s.press("start");
    s.frame(2000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 225) << "on from where it paused";
    s.frame(2000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 300);
    EXPECT_EQ(s.text("running"), QStringLiteral("finished (300 s)"));
    EXPECT_EQ(s.controlLabel("start"), QStringLiteral("Start the reaction"));
    EXPECT_EQ(s.text("gas"), QStringLiteral("60 cm³"));

    // A finished run starts again from 0; another page stops it where it is.
    s.press("start");
    s.frame(800);
    EXPECT_DOUBLE_EQ(s.tool().time(), 30);
    s.set("mode", "energy");
    EXPECT_FALSE(s.tool().running());
    EXPECT_DOUBLE_EQ(s.tool().time(), 30);
    s.set("dh", 40);
    EXPECT_DOUBLE_EQ(s.tool().time(), 30) << "the energy page leaves the run alone";
    s.set("mode", "rates");
    s.press("start");
    s.frame(800);
    s.set("temp", 35);
    EXPECT_FALSE(s.tool().running());
    EXPECT_DOUBLE_EQ(s.tool().time(), 0) << "new conditions rewind";

    s.press("start");
    s.frame(800);
    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tool().running());
    EXPECT_DOUBLE_EQ(s.tool().time(), 300) << "motion turned off ends a running reaction";
    s.set("temp", 40);
    s.press("start");
    EXPECT_FALSE(s.tool().running());
    EXPECT_DOUBLE_EQ(s.tool().time(), 300) << "without motion the run is over at once";
}

TEST(RatesTool, ReadingsOfTheStartAndOfASlowRun) {
    RatesScene s;
    EXPECT_EQ(s.text("gas"), QStringLiteral("0 cm³"));
    EXPECT_EQ(s.text("rate0"), QStringLiteral("1.5 cm³/s"));
    EXPECT_EQ(s.text("final"), QStringLiteral("60 cm³"));
    EXPECT_EQ(s.text("finished"), QStringLiteral("120 s"));
    EXPECT_EQ(s.text("kept"), QStringLiteral("none"));
    s.set("size", "Lumps");
    s.set("conc", 0.6);
    EXPECT_DOUBLE_EQ(s.tool().now().conc, 0.5) << "snapped by the control";
    EXPECT_EQ(s.text("finished"), QStringLiteral("599 s"));
    s.press("start");
    EXPECT_EQ(s.text("gas"), QStringLiteral("46.6 cm³")) << "about 78 % when the graph ends";
}

TEST(RatesTool, AtMostThreeCurvesAreKept) {
    RatesScene s;
    EXPECT_FALSE(s.tool().clearButton()->isVisible());
    s.press("keep");
    s.press("keep");
    ASSERT_EQ(s.tool().kept().size(), 2u);
    EXPECT_EQ(s.tool().kept()[0], s.tool().kept()[1]) << "the same curve twice is kept twice";
    EXPECT_TRUE(s.tool().clearButton()->isVisible());
    s.set("size", "powder");
    s.press("keep");
    EXPECT_FALSE(s.tool().keepButton()->isEnabled());
    EXPECT_TRUE(s.press("keep"));
    EXPECT_EQ(s.tool().kept().size(), 3u) << "a fourth is refused";
    EXPECT_EQ(s.text("kept"), QStringLiteral("1 mol/dm³, 20 °C, chips, 0.25 g; 1 mol/dm³, 20 °C, chips, 0.25 g; "
                                             "1 mol/dm³, 20 °C, powder, 0.25 g"));
    s.press("clear_kept");
    EXPECT_TRUE(s.tool().kept().empty());
    EXPECT_TRUE(s.tool().keepButton()->isEnabled());
    EXPECT_TRUE(s.press("clear_kept")) << "clearing nothing is fine";
}

TEST(RatesTool, TheEnergyControlsKeepTheHumpAboveBothLevels) {
    RatesScene s;
    s.set("mode", "energy");
    EXPECT_EQ(s.text("heat"), kMinus + QStringLiteral("90 kJ/mol"));
    EXPECT_EQ(s.text("reverse"), QStringLiteral("210 kJ/mol"));
    s.set("catalyst", true);
    EXPECT_EQ(s.text("hump"), QStringLiteral("66 kJ/mol"));
    EXPECT_EQ(s.harness.tool()->labState()["readings"][7]["label"], "Ea with the catalyst");
    EXPECT_EQ(s.text("reverse"), QStringLiteral("210 kJ/mol")) << "the reverse reading ignores the catalyst";
    s.set("dh", 300);
    EXPECT_DOUBLE_EQ(s.tool().energy().ea, 320);
    s.set("ea", 100);
    EXPECT_DOUBLE_EQ(s.tool().energy().ea, 320);
    s.set("dh", 0);
    s.set("ea", 50);
    EXPECT_EQ(s.harness.tool()->labState()["readings"][6]["label"], "Thermoneutral");
    EXPECT_EQ(s.text("reverse"), QStringLiteral("50 kJ/mol"));
}

TEST(RatesTool, EquilibriumChangesAreRecordedAndAReactionChoiceResets) {
    RatesScene s;
    s.set("mode", "equilibrium");
    EXPECT_EQ(s.text("last_change"), QStringLiteral("none yet"));
    EXPECT_EQ(s.text("equation"), QStringLiteral("N₂(g) + 3H₂(g) ⇌ 2NH₃(g), ΔH = ") + kMinus +
                                      QStringLiteral("92 kJ/mol; moles of gas: 4 left, 2 right"));
    EXPECT_EQ(s.controlLabel("add_reactant"), QStringLiteral("Add nitrogen"));
    s.press("cooler");
    EXPECT_EQ(s.text("last_change"), QStringLiteral("cooler: right. The forward reaction gives out heat, so it is favoured: "
                                                    "the equilibrium moves to the right to replace the heat lost."));
    EXPECT_EQ(s.text("position"), QStringLiteral("moved right: about 62% products"));
    s.set("equilibrium", "haber");
    EXPECT_EQ(s.text("position"), QStringLiteral("where it started (about half products)")) << "the same one resets too";
    EXPECT_EQ(s.text("last_change"), QStringLiteral("none yet"));

    s.set("equilibrium", "Hydrogen iodide");
    EXPECT_EQ(s.controlLabel("remove_product"), QStringLiteral("Remove hydrogen iodide"));
    s.press("more_pressure");
    s.press("less_pressure");
    EXPECT_EQ(s.text("position"), QStringLiteral("where it started (about half products)"));
    EXPECT_EQ(s.tool().history().changes.size(), 2u);
    EXPECT_EQ(s.text("last_change"), QStringLiteral("lessPressure: none. There are 2 moles of gas on each side: no change."));
}

TEST(RatesTool, PractiseLettersTheOptionsAndTakesAnotherPick) {
    RatesScene s;
    s.set("mode", "practise");
    s.questionOfKind(6);
    auto* panel = s.tool().findChild<PracticePanel*>();
    ASSERT_TRUE(panel);
    const RateQuestion& q = s.tool().question();
    const QStringList lines = s.text("question").split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("A. ") + q.choices->at(0));
    const auto options = panel->options();
    ASSERT_EQ(options.size(), 4);
    EXPECT_EQ(options[2]->text(), QStringLiteral("C.  ") + q.choices->at(2));
    const int wrong = (q.correctIndex + 1) % 4;
    options[wrong]->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_EQ(options[wrong]->fill(), QColor::fromRgba(0xFFFFE4E6));
    EXPECT_EQ(s.text("their_answer"), "not right yet");
    options[q.correctIndex]->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.correct + u'.');
    EXPECT_EQ(options[q.correctIndex]->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(options[wrong]->fill(), QColor(Qt::transparent)) << "only the pick is tinted";

    // A typed kind: wrong keeps the working hidden; "Another question" clears all.
    s.questionOfKind(2);
    panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    panel->field()->setText(QStringLiteral("1"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), "not right yet");
    EXPECT_FALSE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    panel->field()->setText(QString::number(*s.tool().question().answer));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + s.tool().question().answerText() + u'.');
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    panel->anotherButton()->click();
    s.settle();
    EXPECT_NE(s.tool().question().kind, 2);
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_TRUE(panel->field()->text().isEmpty());
    EXPECT_FALSE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
}

TEST(RatesTool, EveryDemoReplays) {
    RatesScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(RatesTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    RatesScene s;
    s.press("keep");
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    const auto& speed = demos[0].steps;
    for (std::size_t i = 0; i < 3; ++i) s.play(speed[i]);
    EXPECT_EQ(s.text("final"), QStringLiteral("60 cm³"));
    EXPECT_EQ(s.text("gas"), QStringLiteral("60 cm³"));
    s.play(speed[3]);
    s.play(speed[4]);
    s.play(speed[5]);
    EXPECT_EQ(s.text("rate0"), QStringLiteral("6 cm³/s"));
    s.play(speed[6]);
    EXPECT_EQ(s.text("rate0"), QStringLiteral("12 cm³/s"));
    EXPECT_EQ(s.text("gas"), QStringLiteral("0 cm³")) << "the warm powder run is shown from 0 s";
    ASSERT_EQ(s.tool().kept().size(), 2u) << "one more curve than before";
    EXPECT_EQ(s.tool().kept()[1].label(), QStringLiteral("1 mol/dm³, 20 °C, chips, 0.25 g"));

    const auto& energy = demos[1].steps;
    const std::vector<std::pair<const char*, QString>> said{
        {"heat", kMinus + QStringLiteral("90 kJ/mol")}, {"hump", QStringLiteral("120 kJ/mol")},
        {"hump", QStringLiteral("66 kJ/mol")},          {"heat", QStringLiteral("40 kJ/mol")},
        {"reverse", QStringLiteral("80 kJ/mol")}};
    for (std::size_t i = 0; i < energy.size(); ++i) {
        s.play(energy[i]);
        EXPECT_EQ(s.text(said[i].first), said[i].second) << i;
    }

    const auto& haber = demos[2].steps;
    const std::vector<QString> positions{
        QStringLiteral("where it started (about half products)"), QStringLiteral("moved right: about 62% products"),
        QStringLiteral("where it started (about half products)"), QStringLiteral("moved right: about 62% products"),
        QStringLiteral("moved right: about 62% products")};
    for (std::size_t i = 0; i < haber.size(); ++i) {
        s.play(haber[i]);
        EXPECT_EQ(s.text("position"), positions[i]) << i;
    }
    EXPECT_TRUE(s.text("last_change").startsWith(QStringLiteral("catalyst: none.")));
}

TEST(RatesTool, TheStillLayersArePaintedOncePerRunAndSize) {
    test::DesktopMotion desktop;
    RatesScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    s.tool().screen()->canvas()->repaint();
    const int paints = s.tool().layers().renders();
    s.press("start");
    for (int i = 0; i < 5; ++i) {
        s.frame(100);
        s.tool().screen()->canvas()->repaint();
    }
    EXPECT_EQ(s.tool().layers().renders(), paints) << "frames reuse the still layers";
    s.press("keep");
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().layers().renders(), paints + 1) << "a kept curve paints them anew";
}

TEST(RatesPainters, NothingWithoutRoomAndFiniteAlways) {
    const std::vector<RateRun> kept{RateRun{}, RateRun{2, 60, 0.4, ChipSize::powder}};
    const RateRun powder{1, 20, 0.25, ChipSize::powder};
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            CachedLayer layers;
            paintRates(p, size, powder, 120, kept, &layers);
            paintRates(p, size, powder, 120, kept);
            paintEnergy(p, size, EnergyProfile{.catalyst = true});
            for (const Equilibrium& e : equilibria()) paintEquilibrium(p, size, e, 0.9);
        }
        EXPECT_EQ(device.engine.shapes, 0) << size.width();
        EXPECT_EQ(device.engine.texts, 0) << size.width();
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
    // Full size: every painter draws, with finite coordinates, at its extremes.
    const auto draws = [](const std::function<void(QPainter&, const QSizeF&)>& paint) {
        const bool drawn = test::drawsOnWhite(paint);
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paint(p, QSizeF(1280, 800));
        }
        return drawn && device.engine.notFinite == 0;
    };
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintRates(p, z, powder, 300, kept); }));
    EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintRates(p, z, RateRun{}, 0, {}); }));
    for (const EnergyProfile& e : {EnergyProfile{}, EnergyProfile{0, 20, true}, EnergyProfile{300, 320, true},
                                   EnergyProfile{-300, 20, true}})
        EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintEnergy(p, z, e); })) << e.dh;
    for (const Equilibrium& eq : equilibria())
        for (double position : {0.1, 0.9})
            EXPECT_TRUE(draws([&](QPainter& p, const QSizeF& z) { paintEquilibrium(p, z, eq, position); })) << eq.key.toStdString();
}

TEST(RatesPainters, TheEnergyArrowsAndTheCatalysedHump) {
    const QSizeF size(800, 600);
    const EnergyLayout start = energyLayout(size, EnergyProfile{});
    ASSERT_TRUE(start.drawn && start.dh);
    EXPECT_GT(start.dh->to.y(), start.dh->from.y()) << "exothermic: the blue arrow points down";
    EXPECT_LT(start.ea.to.y(), start.ea.from.y());
    EXPECT_DOUBLE_EQ(start.y(-120), 550) << "lo at the axis";
    EXPECT_DOUBLE_EQ(start.y(160), 40) << "hi at the top";
    EXPECT_FALSE(start.catalysedPeak);

    const EnergyLayout up = energyLayout(size, EnergyProfile{200, 220, false});
    ASSERT_TRUE(up.dh);
    EXPECT_LT(up.dh->to.y(), up.dh->from.y()) << "endothermic: it points up";
    EXPECT_FALSE(energyLayout(size, EnergyProfile{0, 120, false}).dh) << "no blue arrow at ΔH 0";
    EXPECT_EQ(energyLayout(size, EnergyProfile{100, 120, true}).catalysedPeak, 108.0);
    EXPECT_FALSE(energyLayout(QSizeF(110, 600), EnergyProfile{}).drawn);
}

TEST(RatesPainters, TheBoxTintsFollowNitrogenDioxideAndIodine) {
    const Equilibrium& no2 = equilibria()[2];
    const Equilibrium& hi = equilibria()[3];
    const QColor pale = boxFill(no2, particleCounts(no2, 0.1));
    const QColor brown = boxFill(no2, particleCounts(no2, 0.9));
    EXPECT_GT(pale.lightness(), brown.lightness());
    EXPECT_EQ(boxFill(no2, {0, 24}), QColor::fromRgba(0xFFD97706));
    EXPECT_EQ(boxFill(no2, {0, 40}), QColor::fromRgba(0xFFD97706)) << "the fraction is clamped";
    EXPECT_EQ(boxFill(hi, {0, 10, 0}), QColor::fromRgba(0xFFC4B5FD));
    EXPECT_GT(boxFill(hi, particleCounts(hi, 0.9)).lightness(), boxFill(hi, particleCounts(hi, 0.1)).lightness());
    EXPECT_EQ(boxFill(equilibria()[0], {3, 9, 6}), QColor::fromRgba(0xFFF8FAFC));
}

TEST(RatesTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<RatesTool>(QStringLiteral("rates"));
    EXPECT_EQ(toolDrawingFor(QStringLiteral("rates")), &drawRatesTile);
    QImage image = test::tileImage(QStringLiteral("rates"));
    // The gentle gold curve's end, 80 × (1 − e^(−2)) above the corner.
    EXPECT_EQ(image.pixelColor(300, int(108 - 80 * (1 - std::exp(-2.0)))).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::rates
