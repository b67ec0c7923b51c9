#include "quillbrook_desktop/screens/tools/weather/weather_model.h"
#include "quillbrook_desktop/screens/tools/weather/weather_question.h"
#include "tests/quillbrook_desktop/screens/tools/question_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace qb::weather {
namespace {

const QString kMinus = QString(QChar(0x2212));

TEST(WeatherReadings, RelativeHumidity) {
    struct Case {
        double dry, wet, rh;
    };
    const std::vector<Case> cases{{30, 25, 66.5}, {30, 20, 38.9}, {28, 26, 85.3}, {30, 30, 100}, {40, 5, 0}, {30, 35, 100}};
    for (const Case& c : cases) EXPECT_NEAR(relativeHumidity(c.dry, c.wet), c.rh, 0.05) << c.dry << " " << c.wet;
    EXPECT_EQ(relativeHumidity(30, 30), 100) << "equal readings are exactly saturated";
    EXPECT_EQ(relativeHumidity(30, 35), 100) << "a wet bulb above the dry counts as equal to it";
    EXPECT_EQ(relativeHumidity(40, 5), 0) << "a huge depression is held at 0";
    EXPECT_EQ(relativeHumidity(std::nan(""), 20), 0) << "a figure that is no number gives 0";
    EXPECT_EQ(groupedFixedText(relativeHumidity(30, 25), 0), QStringLiteral("67"));
    EXPECT_EQ(groupedFixedText(relativeHumidity(30, 20), 0), QStringLiteral("39"));
}

TEST(WeatherReadings, BeaufortBoundsAreExclusive) {
    const std::vector<std::tuple<double, int, const char*>> cases{
        {0, 0, "Calm"},           {0.5, 0, "Calm"},          {1, 1, "Light air"},        {25, 4, "Moderate breeze"},
        {117, 11, "Violent storm"}, {117.9, 11, "Violent storm"}, {118, 12, "Hurricane"}, {130, 12, "Hurricane"},
    };
    for (const auto& [kmh, force, name] : cases) {
        const Beaufort b = beaufort(kmh);
        EXPECT_EQ(b.force, force) << kmh;
        EXPECT_EQ(b.name, QString::fromUtf8(name)) << kmh;
    }
}

TEST(WeatherReadings, PressureRainAndWind) {
    EXPECT_EQ(pressureVerdict(999).word, QStringLiteral("low"));
    EXPECT_EQ(pressureVerdict(1000).word, QStringLiteral("normal"));
    EXPECT_EQ(pressureVerdict(1020).word, QStringLiteral("normal"));
    EXPECT_EQ(pressureVerdict(1021).word, QStringLiteral("high"));
    EXPECT_EQ(pressureVerdict(1013).meaning, QStringLiteral("near normal: settled or changeable"));

    EXPECT_EQ(groupedFixedText(rainfallMm(100)), QStringLiteral("7.9"));
    EXPECT_EQ(rainfallMm(0), 0);
    EXPECT_EQ(groupedFixedText(rainfallMm(600)), QStringLiteral("47.4"));
    EXPECT_NEAR(funnelArea, M_PI * 6.35 * 6.35, 1e-12);

    EXPECT_EQ(windNamed(1), QStringLiteral("north-easterly"));
    EXPECT_EQ(windNamed(5), QStringLiteral("south-westerly"));
    EXPECT_EQ(windPointOfKey(QStringLiteral("SW")), 5);
    EXPECT_FALSE(windPointOfKey(QStringLiteral("south")));
    EXPECT_EQ(instrumentText(Instrument::gauge), QStringLiteral("Instrument.gauge"));
    EXPECT_EQ(instrumentOfName(QStringLiteral("wind")), Instrument::wind);
}

TEST(WeatherNumbers, GroupedFixedText) {
    const std::vector<std::tuple<double, int, QString>> cases{
        {1234567.891, 2, QStringLiteral("1,234,567.89")}, {0.04, 1, QStringLiteral("0")},
        {999.96, 1, QStringLiteral("1,000")},            {1825, 0, QStringLiteral("1,825")},
        {-2.5, 1, kMinus + QStringLiteral("2.5")},        {1013, 0, QStringLiteral("1,013")},
        {126.67686977437442, 1, QStringLiteral("126.7")}, {1000, 0, QStringLiteral("1,000")},
        {-0.0, 1, QStringLiteral("0")},                   {std::round(-0.2 / 0.5) * 0.5, 1, QStringLiteral("0")},
        {27.5, 1, QStringLiteral("27.5")},                {7.9, 2, QStringLiteral("7.9")},
    };
    for (const auto& [x, places, text] : cases) EXPECT_EQ(groupedFixedText(x, places), text) << x << " " << places;
}

TEST(WeatherStation, YearsKeepTheirShapeOverManySeeds) {
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        SeededRandom rng(seed);
        const Station savanna = Station::make(QStringLiteral("savanna"), rng);
        const Station wet = Station::make(QStringLiteral("wet"), rng);
        EXPECT_EQ(savanna.name, QStringLiteral("Station X (savanna)"));
        EXPECT_EQ(wet.name, QStringLiteral("Station Y (tropical wet)"));
        for (int m : {0, 1, 10, 11}) EXPECT_EQ(savanna.rain[std::size_t(m)], 0) << seed << " " << m;
        EXPECT_EQ(savanna.wettest(), 7) << seed;
        EXPECT_EQ(wet.wettest(), 5) << seed;
        EXPECT_GE(savanna.totalRain(), 688);
        EXPECT_LE(savanna.totalRain(), 926);
        EXPECT_GE(wet.totalRain(), 1554);
        EXPECT_LE(wet.totalRain(), 2096);
        const std::array<double, 12> savannaBase{22.0, 25.0, 29.0, 31.5, 31.0, 28.5, 26.5, 25.5, 26.5, 27.0, 25.0, 22.5};
        const std::array<double, 12> wetBase{27.0, 28.0, 28.5, 28.0, 27.5, 26.0, 25.0, 25.0, 25.5, 26.5, 27.5, 27.5};
        for (std::size_t m = 0; m < 12; ++m) {
            EXPECT_LE(std::abs(savanna.temps[m] - savannaBase[m]), 0.6 + 1e-9) << seed << " " << m;
            EXPECT_LE(std::abs(wet.temps[m] - wetBase[m]), 0.4 + 1e-9) << seed << " " << m;
            EXPECT_NEAR(savanna.temps[m] * 10, std::round(savanna.temps[m] * 10), 1e-9) << "one decimal place";
            EXPECT_EQ(wet.rain[m], std::round(wet.rain[m])) << "whole millimetres";
        }
    }
}

TEST(WeatherStation, DrawsTemperaturesFirstAndNothingForADryBase) {
    SeededRandom rng(11), replay(11);
    const Station s = Station::make(QStringLiteral("savanna"), rng);
    std::array<double, 12> u{};
    for (double& x : u) x = replay.nextDouble();
    EXPECT_EQ(s.temps[0], std::round((22.0 + (u[0] - 0.5) * 1.2) * 10) / 10);
    // Jan, Feb draw nothing: Mar's rain takes the 13th fraction.
    EXPECT_EQ(s.rain[2], std::round(2 * (0.85 + 0.3 * replay.nextDouble())));
    // 8 draws of rain in all (Mar to Oct): both generators stand at the same place now.
    for (int i = 0; i < 7; ++i) replay.nextDouble();
    EXPECT_EQ(rng.nextU64(), replay.nextU64());
}

TEST(WeatherStation, FiguresAndTheFirstOfEqualWettest) {
    Station s;
    s.temps = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    s.rain = {0, 50, 90, 10, 90, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(s.wettest(), 2);
    EXPECT_EQ(s.totalRain(), 240);
    EXPECT_DOUBLE_EQ(s.meanTemp(), 25.5);
    EXPECT_EQ(s.range(), 11);
}

TEST(WeatherQuestion, NeverThePreviousKindAndEveryKindFollowsAny) {
    SeededRandom rng(3);
    std::set<std::pair<int, int>> seen;
    std::optional<int> previous;
    for (int i = 0; i < 2000; ++i) {
        const WeatherQuestion q = WeatherQuestion::random(rng, previous);
        ASSERT_GE(q.kind, 0);
        ASSERT_LT(q.kind, 6);
        if (previous) {
            EXPECT_NE(q.kind, *previous);
            seen.insert({*previous, q.kind});
        }
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), 30u);
}

TEST(WeatherQuestion, KindsHoldTheirFigures) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        for (int kind = 0; kind < 6; ++kind) {
            SeededRandom rng(seed);
            const WeatherQuestion q = WeatherQuestion::make(kind, rng);
            EXPECT_EQ(q.kind, kind);
            EXPECT_FALSE(q.working.isEmpty());
            if (kind == 5) {
                ASSERT_TRUE(q.choices);
                EXPECT_EQ(q.choices->size(), 4);
                EXPECT_TRUE(q.choices->contains(q.correct));
                EXPECT_TRUE(q.unit.isEmpty());
                EXPECT_FALSE(q.answer);
                continue;
            }
            ASSERT_TRUE(q.answer);
            EXPECT_TRUE(q.check(q.answerText())) << q.answerText().toStdString();
            if (kind == 3) {
                EXPECT_EQ(q.unit, QStringLiteral("mm"));
                const bool savanna = q.text.startsWith(QStringLiteral("Station X"));
                EXPECT_GE(*q.answer, savanna ? 688 : 1554);
                EXPECT_LE(*q.answer, savanna ? 926 : 2096);
            }
            if (kind == 4) {
                const double depression = *q.answer;
                EXPECT_TRUE(depression == 2 || depression == 3 || depression == 5) << depression;
                EXPECT_TRUE(q.working[1].contains(QStringLiteral("relative humidity about")));
            }
        }
    }
}

TEST(WeatherQuestion, TheWetBulbOfKindFourLiesBetween23And30) {
    std::set<double> wets;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        SeededRandom rng(seed);
        const WeatherQuestion q = WeatherQuestion::make(4, rng);
        static const QRegularExpression wet(QStringLiteral("wet bulb (\\d+) "));
        const auto m = wet.match(q.text);
        ASSERT_TRUE(m.hasMatch()) << q.text.toStdString();
        const double w = m.captured(1).toDouble();
        EXPECT_GE(w, 23);
        EXPECT_LE(w, 30);
        wets.insert(w);
    }
    EXPECT_GT(wets.size(), 5u);
}

TEST(WeatherQuestion, TypedAnswersAreReadAsTheLearnerMeantThem) {
    const WeatherQuestion q = test::questionWith<WeatherQuestion>(0, {QStringLiteral("maximum of 33 "), QStringLiteral("minimum of 22 ")});
    EXPECT_EQ(*q.answer, 27.5);
    EXPECT_EQ(q.answerText(), QStringLiteral("27.5 \u00B0C"));
    EXPECT_EQ(q.working[1], QStringLiteral("= (33 + 22) \u00F7 2 = 27.5 \u00B0C"));
    for (const char* right : {"27.5", "27.5 \u00B0C", "about 27.5", "27.32", "27.68"})
        EXPECT_TRUE(q.check(QString::fromUtf8(right))) << right;
    // 400 nines read as infinity: not right, and no exception.
    for (const QString& wrong : {QStringLiteral("27,5"), QStringLiteral("twenty"), QString(), QStringLiteral("27.7"),
                                 QStringLiteral("27.3"), QString(400, u'9')})
        EXPECT_FALSE(q.check(wrong)) << wrong.left(20).toStdString();

    WeatherQuestion minus = q;
    minus.answer = -5;
    EXPECT_TRUE(minus.check(kMinus + QStringLiteral("5")));
    EXPECT_TRUE(minus.check(QStringLiteral("-5")));
    EXPECT_FALSE(minus.check(QStringLiteral("5")));

    WeatherQuestion rain = q;
    rain.answer = 1841;
    rain.unit = QStringLiteral("mm");
    EXPECT_EQ(rain.answerText(), QStringLiteral("1,841 mm"));
    for (const char* right : {"1,841", "1841", "1831.8", "1850.2"}) EXPECT_TRUE(rain.check(QString::fromUtf8(right))) << right;
    EXPECT_FALSE(rain.check(QStringLiteral("1831.7")));
    EXPECT_FALSE(rain.check(QStringLiteral("1850.3")));
}

TEST(WeatherQuestion, TheInstrumentsItemTakesOnlyItsRightOption) {
    const WeatherQuestion q = test::questionWith<WeatherQuestion>(5, {QStringLiteral("reset")});
    EXPECT_EQ(q.correct, QStringLiteral("magnet"));
    EXPECT_EQ(q.answerText(), QStringLiteral("magnet"));
    EXPECT_TRUE(q.check(QStringLiteral("magnet")));
    EXPECT_FALSE(q.check(QStringLiteral("Magnet")));
    EXPECT_FALSE(q.check(QStringLiteral("brush")));
    EXPECT_EQ(q.working, QStringList{QStringLiteral("The steel indexes are drawn back down to the mercury with a magnet.")});
}

TEST(WeatherQuestion, StationKindsWriteTheirMonths) {
    const WeatherQuestion range = test::questionWith<WeatherQuestion>(2, {QStringLiteral("Station Y")});
    EXPECT_TRUE(range.text.contains(QStringLiteral(": mean monthly temperatures (\u00B0C) are Jan ")));
    EXPECT_TRUE(range.text.endsWith(QStringLiteral(". What is the annual range of temperature?")));
    EXPECT_NEAR(*range.answer * 10, std::round(*range.answer * 10), 1e-9);
    const WeatherQuestion rain = test::questionWith<WeatherQuestion>(3, {QStringLiteral("Station X")});
    EXPECT_TRUE(rain.text.contains(QStringLiteral("Jan 0, Feb 0, ")));
    EXPECT_EQ(rain.working[1], QStringLiteral("= ") + groupedFixedText(*rain.answer, 0) + QStringLiteral(" mm"));
}

} // namespace
} // namespace qb::weather
