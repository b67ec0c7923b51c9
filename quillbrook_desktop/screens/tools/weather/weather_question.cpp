#include "quillbrook_desktop/screens/tools/weather/weather_question.h"

#include "quillbrook_desktop/screens/tools/weather/weather_model.h"

#include <array>
#include <cmath>
#include <utility>

namespace qb::weather {

namespace {

QString n(double x, int places = 1) { return groupedFixedText(x, places); }

const QString kDegrees = QStringLiteral("\u00B0C");

WeatherQuestion typed(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<WeatherQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

struct Item {
    const char* question;
    const char* right;
    std::array<const char*, 3> wrong;
    const char* why;
};

const std::array<Item, 6> kItems{{
    {"Which instrument measures relative humidity?",
     "Wet and dry bulb thermometer (hygrometer)",
     {"Six's thermometer", "Barometer", "Anemometer"},
     "The difference between the dry and wet bulb readings, with the tables, gives the relative humidity."},
    {"Which instrument measures wind speed?",
     "Anemometer",
     {"Wind vane", "Barometer", "Rain gauge"},
     "The cups of the anemometer spin faster in stronger wind; the wind vane gives only the direction."},
    {"Atmospheric pressure is measured with a",
     "barometer",
     {"hygrometer", "thermometer", "sunshine recorder"},
     "A mercury or aneroid barometer, in millibars."},
    {"In a Six's thermometer the indexes are reset with a",
     "magnet",
     {"brush", "heater", "funnel"},
     "The steel indexes are drawn back down to the mercury with a magnet."},
    {"A falling barometer usually means",
     "rain or stormy weather is coming",
     {"fair dry weather is coming", "the temperature will fall", "the wind will stop"},
     "Falling pressure means rising air, which cools, forms clouds and brings rain."},
    {"A rain gauge is placed in the open, away from trees and buildings, so that",
     "rain falls into it freely and is not splashed in or blocked",
     {"it gets more sunshine", "it measures the wind", "animals can drink"},
     "Trees and walls would shelter it or splash extra water in; the funnel is set about 30 cm above the ground."},
}};

std::pair<double, double> maxAndMin(SeededRandom& rng) {
    const double max = pick(rng, {31.0, 33.0, 34.0, 36.0});
    const double min = pick(rng, {19.0, 21.0, 22.0, 24.0});
    return {max, min};
}

Station drawnStation(SeededRandom& rng) {
    const QString kind = pick(rng, {QStringLiteral("savanna"), QStringLiteral("wet")});
    return Station::make(kind, rng);
}

QString months(const Station& station, bool rainfall) {
    QStringList parts;
    for (std::size_t m = 0; m < 12; ++m)
        parts << monthNames()[m] + u' ' + (rainfall ? n(station.rain[m], 0) : n(station.temps[m]));
    return parts.join(QStringLiteral(", "));
}

WeatherQuestion meanKind(SeededRandom& rng) {
    const auto [max, min] = maxAndMin(rng);
    const double mean = (max + min) / 2;
    return typed(0,
                 QStringLiteral("A Six's thermometer read a maximum of ") + n(max) + QStringLiteral(" \u00B0C and a minimum of ") +
                     n(min) + QStringLiteral(" \u00B0C in a day. What was the mean daily temperature?"),
                 {QStringLiteral("Mean daily temperature = (maximum + minimum) \u00F7 2"),
                  QStringLiteral("= (") + n(max) + QStringLiteral(" + ") + n(min) + QStringLiteral(") \u00F7 2 = ") + n(mean) +
                      QStringLiteral(" \u00B0C")},
                 mean, kDegrees);
}

WeatherQuestion diurnalKind(SeededRandom& rng) {
    const auto [max, min] = maxAndMin(rng);
    return typed(1,
                 QStringLiteral("The maximum temperature in a day was ") + n(max) + QStringLiteral(" \u00B0C and the minimum ") +
                     n(min) + QStringLiteral(" \u00B0C. What was the diurnal (daily) range of temperature?"),
                 {QStringLiteral("Diurnal range = maximum \u2212 minimum"),
                  QStringLiteral("= ") + n(max) + QStringLiteral(" \u2212 ") + n(min) + QStringLiteral(" = ") + n(max - min) +
                      QStringLiteral(" \u00B0C")},
                 max - min, kDegrees);
}

WeatherQuestion annualRangeKind(SeededRandom& rng) {
    const Station station = drawnStation(rng);
    return typed(2,
                 station.name + QStringLiteral(": mean monthly temperatures (\u00B0C) are ") + months(station, false) +
                     QStringLiteral(". What is the annual range of temperature?"),
                 {QStringLiteral("Annual range = hottest month \u2212 coolest month"),
                  QStringLiteral("= ") + n(station.hottest()) + QStringLiteral(" \u2212 ") + n(station.coolest()) +
                      QStringLiteral(" = ") + n(station.range()) + QStringLiteral(" \u00B0C")},
                 std::round(station.range() * 10) / 10, kDegrees);
}

WeatherQuestion totalRainKind(SeededRandom& rng) {
    const Station station = drawnStation(rng);
    return typed(3,
                 station.name + QStringLiteral(": monthly rainfall (mm) is ") + months(station, true) +
                     QStringLiteral(". What is the total annual rainfall?"),
                 {QStringLiteral("Add the twelve months"), QStringLiteral("= ") + n(station.totalRain(), 0) + QStringLiteral(" mm")},
                 station.totalRain(), QStringLiteral("mm"));
}

WeatherQuestion depressionKind(SeededRandom& rng) {
    const double dry = pick(rng, {28.0, 30.0, 32.0});
    const double wet = dry - pick(rng, {2.0, 3.0, 5.0});
    return typed(4,
                 QStringLiteral("The dry bulb of a hygrometer reads ") + n(dry) + QStringLiteral(" \u00B0C and the wet bulb ") +
                     n(wet) +
                     QStringLiteral(" \u00B0C. What is the depression of the wet bulb, which is used with the tables to find the "
                                    "relative humidity?"),
                 {QStringLiteral("Depression = dry bulb \u2212 wet bulb"),
                  QStringLiteral("= ") + n(dry) + QStringLiteral(" \u2212 ") + n(wet) + QStringLiteral(" = ") + n(dry - wet) +
                      QStringLiteral(" \u00B0C (relative humidity about ") + n(relativeHumidity(dry, wet), 0) +
                      QStringLiteral("%)")},
                 dry - wet, kDegrees);
}

WeatherQuestion instrumentsKind(SeededRandom& rng) {
    const Item& item = pick(rng, kItems);
    QStringList options{QString::fromUtf8(item.right)};
    for (const char* wrong : item.wrong) options << QString::fromUtf8(wrong);
    return choiceQuestion<WeatherQuestion>(5, QString::fromUtf8(item.question), {QString::fromUtf8(item.why)},
                                           shuffledChoices(rng, options), QString::fromUtf8(item.right));
}

} // namespace

WeatherQuestion WeatherQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

WeatherQuestion WeatherQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return meanKind(rng);
    case 1: return diurnalKind(rng);
    case 2: return annualRangeKind(rng);
    case 3: return totalRainKind(rng);
    case 4: return depressionKind(rng);
    default: return instrumentsKind(rng);
    }
}

QString WeatherQuestion::answerText() const {
    if (isChoice()) return correct;
    const QString number = groupedFixedText(answer.value_or(0));
    return unit.isEmpty() ? number : number + u' ' + unit;
}

bool WeatherQuestion::check(const QString& typed) const {
    if (isChoice()) return choiceCheck(typed, correct);
    if (!answer) return false;
    const auto value = readTypedAnswer(typed);
    if (!value) return false;
    return std::abs(*value - *answer) <= 0.005 * std::abs(*answer) + 0.051;
}

} // namespace qb::weather
