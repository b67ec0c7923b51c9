#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/screens/tools/weather/weather_paint.h"
#include "quillbrook_desktop/screens/tools/weather/weather_tool.h"
#include "testkit/checking_paint_device.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qb::weather {
namespace {

constexpr double kPi = std::numbers::pi;

struct WeatherScene : test::HostedToolScene<WeatherTool> {
    explicit WeatherScene(std::uint64_t seed = 5)
        : HostedToolScene(QStringLiteral("weather"), QStringLiteral("Weather instruments"), [seed] { return new WeatherTool(seed); }) {}
    PracticePanel* panel() const { return harness.view()->findChild<PracticePanel*>(); }
    // Moves a slider as a drag would: its row hears the raw value.
    void drag(const QString& label, double v) {
        SliderRow* r = row(label);
        ASSERT_NE(r, nullptr) << label.toStdString();
        r->setup().onChanged(v);
        settle();
    }
    // Types a value into a slider's box, as a learner does, and presses Enter.
    void type(const QString& label, const QString& text) {
        SliderRow* r = row(label);
        ASSERT_NE(r, nullptr) << label.toStdString();
        QTest::mouseClick(r->valueView(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(r->typing());
        r->field()->setText(text);
        QTest::keyClick(r->field(), Qt::Key_Return);
        settle();
    }
    QStringList workingTexts() const {
        QStringList texts;
        for (auto* line : harness.view()->findChildren<WorkingLine*>())
            if (line->isVisibleTo(harness.view())) texts << line->textView()->text();
        return texts;
    }
    void tapChip(const QString& text) {
        for (auto* chip : harness.view()->findChildren<QAbstractButton*>())
            if (chip->text() == text && chip->isVisibleTo(harness.view())) {
                chip->click();
                settle();
                return;
            }
        ADD_FAILURE() << "no chip " << text.toStdString();
    }
};

TEST(WeatherTool, LabStateOfEachModeMatchesTheGoldenFile) {
    WeatherScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_WEATHER_GOLDEN_DIR "/weather_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(WeatherTool, TheThermometersKeepMinimumBelowMaximumAndWetBelowDry) {
    WeatherScene s;
    s.drag(QStringLiteral("Minimum"), 40);
    EXPECT_EQ(s.tool().reading().min, 40);
    EXPECT_EQ(s.tool().reading().max, 40) << "a minimum dragged above the maximum takes it along";
    s.type(QStringLiteral("Maximum"), QString(QChar(0x2212)) + QStringLiteral("5"));
    EXPECT_EQ(s.tool().reading().max, -5);
    EXPECT_EQ(s.tool().reading().min, -5) << "a maximum typed below the minimum takes it along";
    EXPECT_EQ(s.text("diurnal"), QStringLiteral("0 \u00B0C"));
    EXPECT_EQ(s.text("mean_temp"), QString(QChar(0x2212)) + QStringLiteral("5 \u00B0C"));
    s.drag(QStringLiteral("Maximum"), 22.26);
    EXPECT_EQ(s.tool().reading().max, 22.5);
    EXPECT_EQ(s.row(QStringLiteral("Maximum"))->valueText(), QStringLiteral("22.5 \u00B0C"));
    s.drag(QStringLiteral("Minimum"), -0.2);
    EXPECT_EQ(s.row(QStringLiteral("Minimum"))->valueText(), QStringLiteral("0 \u00B0C")) << "never \u22120";

    s.set("instrument", "hygrometer");
    s.drag(QStringLiteral("Dry bulb"), 20);
    EXPECT_EQ(s.tool().reading().wet, 20) << "the dry bulb pulls the wet one down with it";
    s.drag(QStringLiteral("Dry bulb"), 30);
    s.type(QStringLiteral("Wet bulb"), QStringLiteral("34"));
    EXPECT_EQ(s.tool().reading().wet, 30) << "a wet bulb typed above the dry one stores the dry's value";
    EXPECT_EQ(s.row(QStringLiteral("Wet bulb"))->valueText(), QStringLiteral("30 °C"));
    EXPECT_TRUE(s.set("wet", 35));
    EXPECT_EQ(s.tool().reading().wet, 30);
    EXPECT_EQ(s.text("humidity"), QStringLiteral("100%"));
    EXPECT_EQ(s.text("depression"), QStringLiteral("0 \u00B0C"));
    EXPECT_EQ(s.tool().setWet(38), 30) << "the stored value is the dry bulb's";
}

TEST(WeatherTool, EachInstrumentShowsItsWorking) {
    WeatherScene s;
    EXPECT_EQ(s.workingTexts(), (QStringList{QStringLiteral("(33 + 22) \u00F7 2 = 27.5 \u00B0C"),
                                             QStringLiteral("33 \u2212 22 = 11 \u00B0C")}));
    s.tapChip(QStringLiteral("Rain gauge"));
    EXPECT_EQ(s.controlValue("instrument"), "gauge");
    EXPECT_EQ(s.workingTexts(), (QStringList{QStringLiteral("area = \u03C0 \u00D7 6.35\u00B2 = 126.7 cm\u00B2"),
                                             QStringLiteral("100 \u00F7 126.7 = 0.79 cm = 7.9 mm")}));
    s.drag(QStringLiteral("Water collected"), 104);
    EXPECT_EQ(s.tool().reading().collected, 100);
    EXPECT_TRUE(s.set("collected", 600));
    EXPECT_EQ(s.text("rainfall"), QStringLiteral("47.4 mm"));

    s.tapChip(QStringLiteral("Barometer"));
    EXPECT_EQ(s.row(QStringLiteral("Pressure"))->valueText(), QStringLiteral("1,013 mb"));
    s.drag(QStringLiteral("Pressure"), 1013.4);
    EXPECT_EQ(s.tool().reading().pressure, 1013);
    EXPECT_EQ(s.text("weather_now"), QStringLiteral("near normal: settled or changeable"));
    EXPECT_TRUE(s.workingTexts().isEmpty());

    s.tapChip(QStringLiteral("Anemometer and wind vane"));
    EXPECT_EQ(s.text("beaufort"), QStringLiteral("force 4: Moderate breeze"));
    EXPECT_EQ(s.text("wind_named"), QStringLiteral("southerly: blowing from the south"));
    s.tapChip(QStringLiteral("north-east"));
    EXPECT_EQ(s.controlValue("wind_from"), "NE");
    EXPECT_EQ(s.text("wind_named"), QStringLiteral("north-easterly: blowing from the north-east"));
    ResultTile* force = nullptr;
    for (auto* t : s.harness.view()->findChildren<ResultTile*>())
        if (t->label() == QStringLiteral("Beaufort scale")) force = t;
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->value(), QStringLiteral("force 4"));
    EXPECT_EQ(force->note(), QStringLiteral("Moderate breeze"));
}

TEST(WeatherTool, EveryKindChipMakesANewYear) {
    WeatherScene s;
    s.set("mode", "station");
    const auto first = s.tool().station();
    s.tapChip(QStringLiteral("Savanna"));
    EXPECT_NE(s.tool().station(), first) << "the chosen chip tapped again still draws a new year";
    EXPECT_EQ(s.text("wettest"), QStringLiteral("Aug"));
    const QString table = s.text("station_table");
    static const QRegularExpression shape(
        QStringLiteral("^Station X \\(savanna\\): Jan \\d+\\.?\\d*\u00B0C 0mm, Feb \\d+\\.?\\d*\u00B0C 0mm, Mar .*Dec \\d+\\.?\\d*\u00B0C 0mm$"));
    EXPECT_TRUE(shape.match(table).hasMatch()) << table.toStdString();

    const auto before = s.tool().station();
    ASSERT_NE(s.button(QStringLiteral("Another year")), nullptr);
    s.button(QStringLiteral("Another year"))->click();
    s.settle();
    EXPECT_NE(s.tool().station(), before);
    EXPECT_TRUE(s.press("new_station"));

    EXPECT_TRUE(s.set("kind", "wet"));
    EXPECT_EQ(s.text("wettest"), QStringLiteral("Jun"));
    static const QRegularExpression grouped(QStringLiteral("^[12],\\d{3} mm$"));
    EXPECT_TRUE(grouped.match(s.text("total_rain")).hasMatch()) << s.text("total_rain").toStdString();
    EXPECT_EQ(s.text("annual_range"), groupedFixedText(s.tool().station()->range()) + QStringLiteral(" \u00B0C"));
}

TEST(WeatherTool, SwitchingModesKeepsEveryModesSettings) {
    WeatherScene s;
    s.set("instrument", "hygrometer");
    s.set("wet", 20);
    s.set("mode", "station");
    s.set("kind", "wet");
    const auto station = s.tool().station();
    s.set("mode", "practise");
    s.questionOfKind(0);
    const QString question = s.text("question");
    s.panel()->field()->setText(QStringLiteral("27"));
    s.panel()->checkButton()->click();
    s.settle();
    const auto verdict = s.panel()->verdictText();
    ASSERT_TRUE(verdict);

    for (const char* mode : {"instruments", "station", "practise"}) s.set("mode", mode);
    EXPECT_EQ(s.panel()->field()->text(), QStringLiteral("27")) << "the typed text stays";
    EXPECT_EQ(s.panel()->verdictText(), verdict);
    EXPECT_EQ(s.text("question"), question);
    EXPECT_EQ(s.tool().station(), station) << "no new year for a mode switch";
    EXPECT_EQ(s.controlValue("kind"), "wet");
    s.set("mode", "instruments");
    EXPECT_EQ(s.controlValue("instrument"), "hygrometer");
    EXPECT_EQ(s.row(QStringLiteral("Wet bulb"))->valueText(), QStringLiteral("20 \u00B0C"));
    EXPECT_EQ(s.text("humidity"), QStringLiteral("39%"));

    // The lab may change the instrument from another mode: the column follows.
    s.set("mode", "station");
    EXPECT_TRUE(s.set("instrument", "gauge"));
    s.set("mode", "instruments");
    EXPECT_NE(s.row(QStringLiteral("Water collected")), nullptr);
    EXPECT_EQ(s.row(QStringLiteral("Wet bulb")), nullptr);
}

TEST(WeatherTool, TheClimateGraphIsDrawnAgainOnlyForANewStation) {
    WeatherScene s;
    s.set("mode", "station");
    s.tool().screen()->canvas()->repaint();
    const int drawn = s.tool().climateLayer().renders();
    EXPECT_GE(drawn, 1);
    s.tool().screen()->canvas()->repaint();
    s.set("mode", "station");
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().climateLayer().renders(), drawn);
    s.press("new_station");
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().climateLayer().renders(), drawn + 1);
}

TEST(WeatherTool, TheStationAndTheQuestionsDrawFromTheToolsGenerator) {
    WeatherScene s(17);
    SeededRandom rng(17);
    const Station first = Station::make(QStringLiteral("savanna"), rng);
    EXPECT_EQ(s.tool().station()->temps, first.temps);
    EXPECT_EQ(s.tool().station()->rain, first.rain);
    const WeatherQuestion q = WeatherQuestion::random(rng, std::nullopt);
    EXPECT_EQ(s.tool().question().text, q.text);
}

TEST(WeatherTool, PractiseJudgesTypedAnswersAndShowsTheWorking) {
    WeatherScene s;
    s.set("mode", "practise");
    s.questionOfKind(0);
    PracticePanel* panel = s.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->field()->suffix(), QStringLiteral("\u00B0C"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    panel->field()->setText(QStringLiteral("twenty"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("twenty, not right"));
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("Answer: ") + s.tool().question().answerText()));
    panel->field()->setText(s.tool().question().answerText());
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + s.tool().question().answerText() + u'.');
    EXPECT_EQ(s.text("question_answer"), s.tool().question().answerText());
}

TEST(WeatherTool, ShowMeShowsTheWorkingWithoutAVerdict) {
    WeatherScene s;
    s.set("mode", "practise");
    s.questionOfKind(4);
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    const QStringList waiting{QStringLiteral("The working appears here once you answer, or ask to be shown.")};
    EXPECT_EQ(working->shownTexts(), waiting);
    s.panel()->showMeButton()->click();
    s.settle();
    const WeatherQuestion& q = s.tool().question();
    EXPECT_EQ(working->shownTexts(), (QStringList{QStringLiteral("THE WORKING"), q.working[0], q.working[1],
                                                  QStringLiteral("Answer: ") + q.answerText()}));
    EXPECT_FALSE(s.panel()->verdictText()) << "Show me judges nothing";
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("none yet"));
    s.press("new_question");
    EXPECT_EQ(s.harness.view()->findChild<PracticeWorking*>()->shownTexts(), waiting) << "a new question hides the working";
}

TEST(WeatherTool, AWrongPickLocksTheOptionsAndNamesTheAnswer) {
    WeatherScene s;
    s.set("mode", "practise");
    s.questionOfKind(5);
    auto hidden = [&](QWidget* w) { return !w || !w->isVisibleTo(s.harness.view()); };
    EXPECT_TRUE(hidden(s.panel()->checkButton())) << "a pick needs no Check";
    EXPECT_TRUE(hidden(s.panel()->showMeButton())) << "nor Show me";
    test::expectWrongPickLocksTheOptions(s, s.tool().question());
    auto* working = s.harness.view()->findChild<PracticeWorking*>();
    ASSERT_NE(working, nullptr);
    EXPECT_TRUE(working->shownTexts().contains(s.tool().question().working.front()));

    s.press("new_question");
    s.questionOfKind(5);
    const WeatherQuestion& q = s.tool().question();
    const auto options = s.panel()->options();
    ASSERT_EQ(options.size(), 4);
    options[int(q.choices->indexOf(q.correct))]->click();
    s.settle();
    EXPECT_EQ(s.panel()->verdictText(), QStringLiteral("Right: ") + q.correct + u'.');
    EXPECT_EQ(s.text("their_answer"), q.correct + QStringLiteral(", right"));
}

TEST(WeatherTool, EveryDemoReplays) {
    WeatherScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(WeatherTool, TheDemosLeaveTheReadingsOfTheirSteps) {
    WeatherScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    test::expectReadingsAt(s, demos,
                           {{0, 0, "mean_temp", "27.5 \u00B0C"},
                            {0, 2, "diurnal", "11 \u00B0C"},
                            {1, 0, "depression", "5 \u00B0C"},
                            {1, 1, "humidity", "67%"},
                            {1, 2, "humidity", "39%"},
                            {1, 3, "humidity", "100%"},
                            {2, 0, "rainfall", "7.9 mm"},
                            {2, 1, "weather_now", "low pressure: rising air, clouds and rain likely, perhaps storms"},
                            {2, 2, "weather_now", "high pressure: sinking air, dry, fair weather and clear skies"},
                            {2, 3, "beaufort", "force 4: Moderate breeze"},
                            {2, 3, "wind_named", "south-westerly: blowing from the south-west"},
                            {3, 0, "wettest", "Aug"},
                            {3, 3, "wettest", "Jun"}});
    EXPECT_TRUE(s.text("station_table").startsWith(QStringLiteral("Station Y (tropical wet): Jan ")));

    // The last demo shows the savanna's table, then the tropical wet range.
    s.playDemos(
        demos,
        [&](int, int k) {
            const auto station = s.tool().station();
            if (k == 0) {
                EXPECT_TRUE(s.text("station_table").startsWith(QStringLiteral("Station X (savanna): Jan ")));
                EXPECT_EQ(s.harness.view()->findChild<QWidget*>(QStringLiteral("table")), s.tool().tablePanel());
            }
            if (k == 3) {
                EXPECT_EQ(station->name, QStringLiteral("Station Y (tropical wet)"));
                EXPECT_EQ(s.text("annual_range"), groupedFixedText(station->range()) + QStringLiteral(" \u00B0C"));
            }
        },
        3);
}

TEST(WeatherDrawings, ThermometerScalesBothWays) {
    EXPECT_EQ(thermometerY(-5, 500, 300, -5), 500);
    EXPECT_EQ(thermometerY(45, 500, 300, -5), 200);
    EXPECT_EQ(thermometerY(-5, 500, 300, -5, true), 200);
    EXPECT_EQ(thermometerY(45, 500, 300, -5, true), 500);
    EXPECT_EQ(thermometerY(20, 500, 300, 0), 500 - 20.0 / 45 * 300);
    const QSizeF size(900, 700);
    for (double v : {-5.0, 0.0, 19.5, 20.0, 33.0, 45.0}) {
        const auto [maxY, minY] = sixIndexBottoms(size, v, v);
        if (v == 20) EXPECT_DOUBLE_EQ(maxY, minY) << "the indexes level only at 20 \u00B0C";
        else EXPECT_NE(maxY, minY) << v;
    }
    const double a = 0.6 * 700, b = 350 + a / 2;
    EXPECT_DOUBLE_EQ(sixIndexBottoms(size, 45, 0).first, b - a) << "the maximum at the top of the right scale";
    EXPECT_DOUBLE_EQ(sixIndexBottoms(size, 0, 45).second, b) << "the minimum at the foot of the left scale";
}

TEST(WeatherDrawings, TheBarometerDial) {
    EXPECT_DOUBLE_EQ(dialAngle(960), 0.75 * kPi);
    EXPECT_DOUBLE_EQ(dialAngle(1000), 1.5 * kPi) << "straight up";
    EXPECT_DOUBLE_EQ(dialAngle(1040), 2.25 * kPi) << "lower right, 45\u00B0";
    EXPECT_NEAR((dialAngle(1013) - dialAngle(1000)) * 180 / kPi, 44, 0.2);
}

TEST(WeatherDrawings, TheInstrumentsDrawTheirReadings) {
    const QSizeF size(900, 700);
    auto painted = [&](const InstrumentReading& r) {
        QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintInstrument(p, size, r);
        }
        return image;
    };
    auto at = [](const QImage& image, double x, double y) { return image.pixel(int(x), int(y)) | 0xFF000000u; };
    constexpr QRgb white = 0xFFFFFFFF, ink = 0xFF1B1F3B, needle = 0xFFB91C1C;
    const double cx = 450, cy = 350, a = 0.6 * 700, b = cy + a / 2;

    InstrumentReading r;  // 33 and 22 on the Six's thermometer
    const auto [maxY, minY] = sixIndexBottoms(size, r.max, r.min);
    const QImage six = painted(r);
    EXPECT_EQ(at(six, cx + 60, maxY - 7), ink) << "the maximum's index on the right tube, above its bottom";
    EXPECT_EQ(at(six, cx + 60, maxY + 4), white);
    EXPECT_EQ(at(six, cx - 60, minY - 7), ink) << "the minimum's index on the left tube";
    EXPECT_EQ(at(six, cx - 60, minY + 4), white);

    r.instrument = Instrument::hygrometer;  // dry 30, wet 25
    const QImage bulbs = painted(r);
    const double dryTop = thermometerY(30, b, a, 0), wetTop = thermometerY(25, b, a, 0);
    EXPECT_EQ(at(bulbs, cx - 70, dryTop + 6), 0xFFDC2626u) << "the dry bulb's red up to 30";
    EXPECT_EQ(at(bulbs, cx - 70, dryTop - 6), white);
    EXPECT_EQ(at(bulbs, cx + 50, wetTop + 6), 0xFF2563EBu) << "the wet bulb's blue up to 25";
    EXPECT_EQ(at(bulbs, cx + 50, wetTop - 6), white);

    r.instrument = Instrument::gauge;
    r.collected = 600;
    const GaugeCylinder cylinder = gaugeCylinder(size, r.collected);
    const QImage gauge = painted(r);
    EXPECT_EQ(at(gauge, cx + 53, cylinder.water.top() + 6), 0xFFBFDBFEu) << "47.4 of 50 mm of water";
    EXPECT_EQ(at(gauge, cx + 53, cylinder.water.top() - 6), white);

    // The needle, 150 px out from the hub: straight up at 1000 mb, lower right at 1040.
    r.instrument = Instrument::barometer;
    r.pressure = 1000;
    const QImage normal = painted(r);
    EXPECT_EQ(at(normal, cx, cy - 150), needle);
    EXPECT_EQ(at(normal, cx + 150 / std::sqrt(2.0), cy + 150 / std::sqrt(2.0)), white);
    r.pressure = 1040;
    const QImage high = painted(r);
    EXPECT_EQ(at(high, cx + 150 / std::sqrt(2.0), cy + 150 / std::sqrt(2.0)), needle);
    EXPECT_EQ(at(high, cx, cy - 150), white);
}

TEST(WeatherDrawings, TheGaugeCylinder) {
    const QSizeF size(1000, 700);
    const GaugeCylinder empty = gaugeCylinder(size, 0);
    EXPECT_EQ(empty.water.height(), 0);
    const GaugeCylinder full = gaugeCylinder(size, 600);
    EXPECT_NEAR(full.water.height() / full.walls.height() * 50, 47.4, 0.05);
    EXPECT_EQ(full.water.bottom(), full.walls.bottom());
    EXPECT_EQ(gaugeCylinder(size, 1e6).water.height(), full.walls.height()) << "over 50 mm fills it to the top";
    InstrumentReading r;
    r.instrument = Instrument::gauge;
    r.collected = 0;
    EXPECT_EQ(instrumentCaption(r), QStringLiteral("Rainfall: 0 mm"));
    r.collected = 600;
    EXPECT_EQ(instrumentCaption(r), QStringLiteral("Rainfall: 47.4 mm"));
    r.instrument = Instrument::wind;
    EXPECT_EQ(instrumentCaption(r), QStringLiteral("25 km/h: force 4, Moderate breeze"));
}

TEST(WeatherDrawings, AWindFromTheNorth) {
    const QSizeF size(800, 600);
    const WindVane v = windVane(size, 0);
    EXPECT_NEAR(v.tip.x(), 400, 1e-9);
    EXPECT_LT(v.tip.y(), 300) << "the arrowhead points up, to the north";
    EXPECT_GT(v.tail.y(), 300) << "the fin below the centre";
    EXPECT_LT(v.head.boundingRect().top(), v.tip.y());
    for (const QLineF& arrow : v.arrows) {
        EXPECT_LT(arrow.p1().y(), arrow.p2().y()) << "the grey arrows come down";
        EXPECT_LT(arrow.p2().y(), 300 - 0.3 * 600) << "from above the ring";
    }
}

TEST(WeatherDrawings, TheClimateGraphHoldsItsBarsAndLineToThePlot) {
    SeededRandom rng(2);
    const Station savanna = Station::make(QStringLiteral("savanna"), rng);
    const ClimateLayout l = climateLayout(QSizeF(1000, 700), savanna);
    for (int m : {0, 1, 10, 11}) EXPECT_EQ(l.bars[std::size_t(m)].height(), 0) << m;
    for (std::size_t m = 0; m < 12; ++m)
        if (m != 7) EXPECT_LT(l.bars[m].height(), l.bars[7].height()) << m;
    Station wet = Station::make(QStringLiteral("wet"), rng);
    wet.rain[5] = 517;
    wet.temps[0] = 40;
    wet.temps[1] = 10;
    const ClimateLayout w = climateLayout(QSizeF(1000, 700), wet);
    EXPECT_EQ(w.bars[5].top(), w.plot.top()) << "a 517-mm June stops at the top of the plot";
    EXPECT_EQ(w.points[0].y(), w.plot.top());
    EXPECT_EQ(w.points[1].y(), w.plot.bottom());
    EXPECT_TRUE(climateLayout(QSizeF(100, 80), wet).plot.isEmpty()) << "no room, no plot";
}

TEST(WeatherDrawings, EveryCanvasSizeReturnsAtOnceAndFinite) {
    SeededRandom rng(1);
    const Station station = Station::make(QStringLiteral("wet"), rng);
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        for (Instrument i : kInstruments) {
            InstrumentReading r;
            r.instrument = i;
            test::CheckingPaintDevice device;
            {
                QPainter p(&device);
                paintInstrument(p, size, r);
            }
            EXPECT_EQ(device.engine.notFinite, 0) << instrumentName(i).toStdString() << " " << size.width();
        }
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paintClimate(p, size, station);
            ToolArtCanvas canvas(p, size);
            drawWeatherTile(canvas);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
    for (Instrument i : kInstruments) {
        InstrumentReading r;
        r.instrument = i;
        EXPECT_TRUE(test::drawsOnWhite([&](QPainter& p, const QSizeF& size) { paintInstrument(p, size, r); }))
            << instrumentName(i).toStdString();
    }
    EXPECT_TRUE(test::drawsOnWhite([&](QPainter& p, const QSizeF& size) { paintClimate(p, size, station); }));
}

TEST(WeatherTile, IsRegisteredWithTheCatalogue) {
    const QImage image = test::expectToolAndTile<WeatherTool>(QStringLiteral("weather"), &drawWeatherTile);
    // The bulb of the thermometer, gold, at (c + 52, H − 22).
    EXPECT_EQ(image.pixelColor(160 + 52, 140 - 22).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::weather
