#include "circuit_fixture.h"

#include "quillbrook_desktop/screens/tools/circuit/circuit_paint.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

using test::CircuitScene;

QString text(const Json& value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

std::vector<QStringList> cellsOf(const CircuitTable* table) {
    std::vector<QStringList> out;
    for (const auto& row : table->rows()) out.push_back(row.cells);
    return out;
}

TEST(CircuitTool, LabStateOfEachModeMatchesTheGoldenFile) {
    CircuitScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_CIRCUIT_GOLDEN_DIR "/circuit_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(CircuitTool, OpensOnTheSeriesCircuitWithItsReadingsInEveryMode) {
    CircuitScene s;
    EXPECT_EQ(s.tool().mode(), "circuit");
    const std::pair<const char*, const char*> rows[] = {
        {"external", "11 Ω"}, {"current", "1 A"}, {"terminal", "11 V"}, {"lost", "1 V"},
        {"each", "R1: 1 A, 2 V; R2: 1 A, 3 V; R3: 1 A, 6 V"},
    };
    for (const char* mode : {"circuit", "bridge", "practise"}) {
        ASSERT_TRUE(s.set("mode", mode));
        for (const auto& [id, value] : rows) EXPECT_EQ(text(s.reading(id)), QString::fromUtf8(value)) << mode << " " << id;
        // With QB_SHOTS set, each mode is kept as a picture for a look.
        if (const QString shots = qEnvironmentVariable("QB_SHOTS"); !shots.isEmpty())
            s.harness.placed()->grab().save(shots + QStringLiteral("/circuit-%1.png").arg(QString::fromUtf8(mode)));
    }
    EXPECT_EQ(text(s.reading("readings")), "none yet");
}

TEST(CircuitTool, LabControlsSnapClampAndTakeLabels) {
    CircuitScene s;
    EXPECT_TRUE(s.set("layout", "Series and parallel"));
    EXPECT_EQ(s.tool().layout, Layout::Mixed);
    EXPECT_EQ(text(s.control("layout")), "mixed");
    EXPECT_TRUE(s.set("r2", 7.4));
    EXPECT_EQ(s.tool().resistors[1], 7);
    EXPECT_TRUE(s.set("emf", 20));
    EXPECT_EQ(s.tool().emf, 12);
    EXPECT_TRUE(s.set("jockey", 47.26));
    EXPECT_EQ(s.tool().bridge().jockey, 47.3);
    EXPECT_FALSE(s.set("layout", "triangle"));
    EXPECT_FALSE(s.press("emf"));
    // The working and tiles follow at once.
    EXPECT_EQ(text(s.reading("external")), "5.23 Ω");
}

TEST(CircuitTool, NoInternalResistanceDropsItsBoxRowAndLosses) {
    CircuitScene s;
    s.set("layout", "parallel");
    EXPECT_EQ(cellsOf(s.tool().circuitTable()),
              (std::vector<QStringList>{{"", "R (Ω)", "I (A)", "p.d. (V)", "Power (W)"},
                                        {"R1", "2", "3", "6", "18"},
                                        {"R2", "3", "2", "6", "12"},
                                        {"R3", "6", "1", "6", "6"},
                                        {"r, inside the cell", "1", "6", "6", "36"},
                                        {"Given out by the cell, EI", "", "6", "E = 12", "72"}}));
    EXPECT_TRUE(s.tool().internalText().has_value());
    s.set("internal", 0);
    EXPECT_FALSE(s.tool().internalText().has_value());
    EXPECT_EQ(text(s.reading("lost")), "0 V");
    const auto rows = cellsOf(s.tool().circuitTable());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.back(), (QStringList{"Given out by the cell, EI", "", "12", "E = 12", "144"}));
}

TEST(CircuitTool, TheBridgeHidesXUntilRevealAndAgainForAnotherResistor) {
    CircuitScene s;
    s.set("mode", "bridge");
    EXPECT_EQ(text(s.reading("x_true")), "hidden until they reveal it");
    EXPECT_FALSE(s.tool().readingsBox()->isVisible());
    EXPECT_TRUE(s.press("reveal"));
    const QString x = sig3(s.tool().bridge().x()) + QStringLiteral(" Ω");
    EXPECT_EQ(text(s.reading("x_true")), x);
    EXPECT_FALSE(s.tool().readingsBox()->isVisible());  // shown only in the drawing
    EXPECT_TRUE(s.press("another_resistor"));
    EXPECT_EQ(text(s.reading("x_true")), "hidden until they reveal it");
}

TEST(CircuitTool, BridgeColumnFollowsTheJockey) {
    CircuitScene s;
    s.set("mode", "bridge");
    CircuitTool& t = s.tool();
    s.set("jockey", std::round(t.bridge().balance()) > 60 ? 20 : 80);
    EXPECT_FALSE(t.recordButton()->isEnabled());
    EXPECT_TRUE(t.balanceLine()->text().startsWith("Not balanced"));
    s.press("to_balance");
    EXPECT_EQ(t.balanceLine()->text(), "Balanced: the galvanometer reads zero.");
    EXPECT_TRUE(t.recordButton()->isEnabled());
    QTest::mouseClick(t.recordButton(), Qt::LeftButton);
    s.settle();
    EXPECT_FALSE(t.recordButton()->isEnabled());
    EXPECT_TRUE(t.recordedNote()->isVisible());
    EXPECT_TRUE(t.readingsBox()->isVisible());
    EXPECT_EQ(t.bridgeTable()->rows().size(), 2u);
    EXPECT_TRUE(t.meanLine()->text().endsWith(". Take three or more readings with different R."));

    s.set("jockey", 0);
    EXPECT_FALSE(t.towardsR()->isEnabled());
    EXPECT_TRUE(t.towardsX()->isEnabled());
    QTest::mouseClick(t.towardsX(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(t.bridge().jockey, 0.1);
    s.set("jockey", 100);
    EXPECT_FALSE(t.towardsX()->isEnabled());

    s.set("box", 1);
    while (t.bridge().x() < 10) s.press("another_resistor");
    EXPECT_TRUE(t.farNote()->isVisible());
    s.set("box", 10);
    EXPECT_FALSE(t.farNote()->isVisible());
}

TEST(CircuitTool, EveryDemoReplaysInItsHost) {
    CircuitScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(CircuitTool, DemosLeaveTheNumbersTheirStepsSpeakOf) {
    CircuitScene s;
    const auto demos = s.tool().labDemos();
    ASSERT_EQ(demos.size(), 2u);
    const auto& lostVolts = demos[0].steps;
    s.harness.play({lostVolts.begin(), lostVolts.begin() + 3});
    EXPECT_EQ(text(s.reading("current")), "1 A");
    EXPECT_EQ(text(s.reading("terminal")), "11 V");
    s.harness.play({lostVolts.begin() + 3, lostVolts.end()});
    EXPECT_EQ(text(s.reading("current")), "6 A");
    EXPECT_EQ(text(s.reading("lost")), "6 V");

    const auto& bridge = demos[1].steps;
    s.harness.play({bridge.begin(), bridge.begin() + 3});
    s.settle();
    EXPECT_EQ(s.tool().mode(), "bridge");
    EXPECT_EQ(text(s.reading("galvanometer")), "reads zero: balanced");
    EXPECT_EQ(s.tool().bridge().readings().size(), 1u);
    EXPECT_TRUE(text(s.reading("readings")).startsWith("R 5 Ω, l ")) << text(s.reading("readings")).toStdString();
    s.harness.play({bridge.begin() + 3, bridge.end()});
    s.settle();
    EXPECT_EQ(s.tool().bridge().box, 8);
    EXPECT_EQ(text(s.reading("galvanometer")), "reads zero: balanced");
}

TEST(CircuitTool, TheDotsMoveOnlyInCircuitModeAndNotAcrossAStall) {
    CircuitScene s;
    ASSERT_TRUE(s.tool().ticking());
    EXPECT_EQ(s.frame(100), 1);
    EXPECT_NEAR(s.tool().phases().value("main"), 4, 1e-9);  // 40 px/s at 1 A
    const int frames = s.tool().frames();
    EXPECT_EQ(s.frame(600), 1);  // a stalled frame moves nothing
    EXPECT_NEAR(s.tool().phases().value("main"), 4, 1e-9);
    EXPECT_EQ(s.tool().frames(), frames);
    EXPECT_EQ(s.frame(50), 1);
    EXPECT_NEAR(s.tool().phases().value("main"), 6, 1e-9);

    s.set("mode", "bridge");
    EXPECT_FALSE(s.tool().ticking());
    EXPECT_EQ(s.frame(100), 0);
    EXPECT_NEAR(s.tool().phases().value("main"), 6, 1e-9);
    s.clock.advance(5000);
    s.set("mode", "circuit");
    EXPECT_EQ(s.frame(100), 1);  // no jump for the time away
    EXPECT_NEAR(s.tool().phases().value("main"), 10, 1e-9);

    s.set("layout", "parallel");
    s.frame(100);
    EXPECT_NEAR(s.tool().phases().value("main"), 10 + 22 - 22, 1e-9);  // 220 px/s: 22 px, one whole gap
    EXPECT_NEAR(s.tool().phases().value("b0"), 11, 1e-9);
    EXPECT_NEAR(s.tool().phases().value("span1"), 11, 1e-9);
}

TEST(CircuitPractice, TheirAnswerAndTheVerdictLines) {
    CircuitScene s;
    s.set("mode", "practise");
    s.questionOfKind(3);
    PracticePanel* panel = s.tool().practicePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(s.reading("their_answer")), "not given yet");
    const double answer = *s.tool().question().answer;
    QTest::keyClicks(panel->field(), QString::number(answer * 1.03, 'f', 4));
    EXPECT_TRUE(text(s.reading("their_answer")).endsWith(", not checked yet"));
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Nearly. Keep three significant figures until the end."));
    EXPECT_TRUE(text(s.reading("their_answer")).endsWith(": close"));
    EXPECT_TRUE(s.tool().workingShown().isEmpty());

    panel->field()->clear();
    QTest::keyClicks(panel->field(), "volts");
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_FALSE(panel->verdictText().has_value());  // no digits: the old verdict goes
    EXPECT_EQ(text(s.reading("their_answer")), "volts, not checked yet");

    panel->field()->clear();
    QTest::keyClicks(panel->field(), "1");
    QTest::keyClick(panel->field(), Qt::Key_Return);
    s.settle();
    if (s.tool().verdict() == Verdict::Wrong) {
        EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
        EXPECT_EQ(text(s.reading("their_answer")), "1: wrong");
    }
    panel->field()->clear();
    QTest::keyClicks(panel->field(), s.tool().question().answerText());
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + s.tool().question().answerText() + ".");
    EXPECT_EQ(s.tool().workingShown().last(), QStringLiteral("Answer: ") + s.tool().question().answerText());
    EXPECT_TRUE(text(s.reading("question_answer")).startsWith(s.tool().question().answerText() + "; working: I = E / (R + r): "));
}

TEST(CircuitPractice, ShowMeKeepsTheWorkingUntilAnotherQuestion) {
    CircuitScene s;
    s.set("mode", "practise");
    s.questionOfKind(0);
    PracticePanel* panel = s.tool().practicePanel();
    QTest::mouseClick(panel->showMeButton(), Qt::LeftButton);
    s.settle();
    const QStringList shown = s.tool().workingShown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), "THE WORKING");
    EXPECT_TRUE(shown.contains("R = R1 + R2 + R3 | " + s.tool().question().steps.front().second));
    QTest::keyClicks(panel->field(), "12345");
    QTest::mouseClick(panel->checkButton(), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.tool().workingShown(), shown);
    const int kind = s.tool().question().kind;
    EXPECT_TRUE(s.press("new_question"));
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_TRUE(s.tool().workingShown().isEmpty());
    EXPECT_FALSE(panel->verdictText().has_value());
    EXPECT_TRUE(panel->field()->text().isEmpty());
}

TEST(CircuitPractice, FieldAffixesAndEachKindsFigure) {
    CircuitScene s;
    s.set("mode", "practise");
    PracticePanel* panel = s.tool().practicePanel();
    s.questionOfKind(7);
    EXPECT_EQ(panel->field()->prefix(), "₦ ");
    EXPECT_EQ(panel->field()->suffix(), "");
    EXPECT_FALSE(s.tool().figureCircuit() || s.tool().figureBridge());
    s.questionOfKind(4);
    EXPECT_EQ(panel->field()->prefix(), "");
    EXPECT_EQ(panel->field()->suffix(), "Ω");
    auto circuit = s.tool().figureCircuit();
    ASSERT_TRUE(circuit);
    EXPECT_EQ(circuit->internal, QStringLiteral("r = ?"));
    EXPECT_TRUE(circuit->voltmeter && circuit->voltmeter->endsWith(" V"));
    EXPECT_FALSE(circuit->phase.has_value());
    s.questionOfKind(9);
    circuit = s.tool().figureCircuit();
    ASSERT_TRUE(circuit);
    EXPECT_EQ(circuit->cell, "E = ?");
    s.questionOfKind(6);
    EXPECT_FALSE(s.tool().figureCircuit() || s.tool().figureBridge());
    EXPECT_EQ(s.tool().question().formulas.size(), 3);
    s.questionOfKind(8);
    const auto bridge = s.tool().figureBridge();
    ASSERT_TRUE(bridge);
    EXPECT_TRUE(bridge->balanced);
    EXPECT_EQ(bridge->xLabel, "X");
    EXPECT_EQ(bridge->offBalance, 0);
    EXPECT_EQ(bridge->jockey, *s.tool().question().figure->balanceAt);
    for (int kind : {0, 1, 2, 3, 5}) {
        s.questionOfKind(kind);
        circuit = s.tool().figureCircuit();
        ASSERT_TRUE(circuit) << kind;
        EXPECT_EQ(circuit->labels, s.tool().question().figure->labels);
    }
    s.tool().figureCanvas()->grab();  // every figure paints
}

// ---- the drawings ----

int amberPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == 0xFFF59E0B) ++count;
    return count;
}

QImage drawn(const CircuitDrawing& drawing, QSize size = {800, 600}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintCircuit(p, size, drawing);
    return image;
}

TEST(CircuitDrawingTest, SeriesPlacesAndDotsOnlyWithPhases) {
    const QSizeF size(800, 600);
    const double x = 800 - 40;
    const auto one = circuitGeometry(Network(Layout::Series, 12, 1, {4}), size);
    ASSERT_EQ(one.resistors.size(), 1u);
    EXPECT_EQ(one.resistors[0].at, QPointF(190 + (x - 230) / 2, 40));
    const auto two = circuitGeometry(Network(Layout::Series, 12, 1, {4, 5}), size);
    ASSERT_EQ(two.resistors.size(), 2u);
    EXPECT_EQ(two.resistors[0].at, QPointF(190 + (x - 230) / 2, 40));
    EXPECT_EQ(two.resistors[1].at, QPointF(x, 300));
    EXPECT_TRUE(two.resistors[1].upright);
    const auto parallel = circuitGeometry(Network(Layout::Parallel, 12, 1, {2, 3, 6}), size);
    EXPECT_EQ(parallel.junctions.size(), 4u);
    EXPECT_EQ(parallel.resistors.back().at.x(), x);

    const Network net(Layout::Series, 12, 1, {2, 3, 6});
    EXPECT_EQ(amberPixels(drawn({.network = net, .cell = "E = 12 V"})), 0);
    EXPECT_GT(amberPixels(drawn({.network = net, .cell = "E = 12 V", .phase = QHash<QString, double>{}})), 50);
    // 22 px apart along the run, corners included.
    const auto dotsOf = dotsAlong({{0, 0}, {30, 0}, {30, 30}}, 5);
    ASSERT_EQ(dotsOf.size(), 3u);
    EXPECT_EQ(dotsOf[0], QPointF(5, 0));
    EXPECT_EQ(dotsOf[1], QPointF(27, 0));
    EXPECT_EQ(dotsOf[2], QPointF(30, 19));
    EXPECT_TRUE(dotsAlong({{1, 1}, {1, 1}}, 0).size() <= 1);
}

TEST(CircuitDrawingTest, TinyAndExtremeCanvasesPaintFiniteGeometry) {
    const QSize sizes[] = {{1, 1}, {20, 10}, {150, 80}, {1280, 800}, {3000, 120}};
    for (QSize size : sizes)
        for (Layout layout : kLayouts)
            for (double emf : {1.5, 12.0})
                for (double r : {0.0, 3.0}) {
                    const Network net(layout, emf, r, {1, 12, 12});
                    CircuitDrawing d{.network = net,
                                     .labels = {"R1 1 Ω", "R2 12 Ω", "R3 12 Ω"},
                                     .cell = "E = ?",
                                     .internal = r > 0 ? std::optional<QString>("r = 3 Ω") : std::nullopt,
                                     .ammeter = "?",
                                     .voltmeter = "12.5 V",
                                     .phase = QHash<QString, double>{{"main", 21.9}}};
                    drawn(d, size);
                    for (const auto& run : circuitGeometry(net, size).runs)
                        for (const QPointF& point : run.points)
                            EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()));
                }
    for (QSize size : sizes)
        for (double jockey : {0.0, 100.0})
            for (double box : {1.0, 15.0}) {
                QImage image(size, QImage::Format_ARGB32);
                QPainter p(&image);
                paintBridge(p, size, {.box = box, .jockey = jockey, .xLabel = "12 Ω", .offBalance = jockey - 50});
            }
}

} // namespace
} // namespace qb
