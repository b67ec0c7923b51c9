#include "quillbrook_desktop/screens/tools/weather/weather_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qb::weather {

namespace {

struct Climate {
    const char* name;
    double spread;
    std::array<double, 12> temps;
    std::array<double, 12> rain;
};

const Climate kSavanna{"Station X (savanna)",
                       0.6,
                       {22.0, 25.0, 29.0, 31.5, 31.0, 28.5, 26.5, 25.5, 26.5, 27.0, 25.0, 22.5},
                       {0, 0, 2, 10, 60, 110, 200, 280, 130, 15, 0, 0}};
const Climate kTropicalWet{"Station Y (tropical wet)",
                           0.4,
                           {27.0, 28.0, 28.5, 28.0, 27.5, 26.0, 25.0, 25.0, 25.5, 26.5, 27.5, 27.5},
                           {30, 50, 100, 150, 260, 450, 280, 70, 140, 200, 70, 25}};

double magnus(double t) { return 6.112 * std::exp(17.67 * t / (t + 243.5)); }

} // namespace

QString instrumentName(Instrument instrument) {
    switch (instrument) {
    case Instrument::six: return QStringLiteral("six");
    case Instrument::hygrometer: return QStringLiteral("hygrometer");
    case Instrument::gauge: return QStringLiteral("gauge");
    case Instrument::barometer: return QStringLiteral("barometer");
    case Instrument::wind: break;
    }
    return QStringLiteral("wind");
}

QString instrumentLabel(Instrument instrument) {
    switch (instrument) {
    case Instrument::six: return QStringLiteral("Six's thermometer");
    case Instrument::hygrometer: return QStringLiteral("Wet and dry bulb");
    case Instrument::gauge: return QStringLiteral("Rain gauge");
    case Instrument::barometer: return QStringLiteral("Barometer");
    case Instrument::wind: break;
    }
    return QStringLiteral("Anemometer and wind vane");
}

QString instrumentText(Instrument instrument) { return QStringLiteral("Instrument.") + instrumentName(instrument); }

std::optional<Instrument> instrumentOfName(const QString& name) {
    for (Instrument i : kInstruments)
        if (instrumentName(i) == name) return i;
    return std::nullopt;
}

const std::array<QString, 12>& monthNames() {
    static const std::array<QString, 12> names{
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return names;
}

const std::array<WindPoint, 8>& windPoints() {
    static const std::array<WindPoint, 8> points{{{QStringLiteral("N"), QStringLiteral("north")},
                                                  {QStringLiteral("NE"), QStringLiteral("north-east")},
                                                  {QStringLiteral("E"), QStringLiteral("east")},
                                                  {QStringLiteral("SE"), QStringLiteral("south-east")},
                                                  {QStringLiteral("S"), QStringLiteral("south")},
                                                  {QStringLiteral("SW"), QStringLiteral("south-west")},
                                                  {QStringLiteral("W"), QStringLiteral("west")},
                                                  {QStringLiteral("NW"), QStringLiteral("north-west")}}};
    return points;
}

std::optional<int> windPointOfKey(const QString& key) {
    for (std::size_t i = 0; i < windPoints().size(); ++i)
        if (windPoints()[i].key == key) return int(i);
    return std::nullopt;
}

const std::array<BeaufortRow, 12>& beaufortTable() {
    static const std::array<BeaufortRow, 12> rows{{{1, QStringLiteral("Calm")},
                                                   {6, QStringLiteral("Light air")},
                                                   {12, QStringLiteral("Light breeze")},
                                                   {20, QStringLiteral("Gentle breeze")},
                                                   {29, QStringLiteral("Moderate breeze")},
                                                   {39, QStringLiteral("Fresh breeze")},
                                                   {50, QStringLiteral("Strong breeze")},
                                                   {62, QStringLiteral("Near gale")},
                                                   {75, QStringLiteral("Gale")},
                                                   {89, QStringLiteral("Strong gale")},
                                                   {103, QStringLiteral("Storm")},
                                                   {118, QStringLiteral("Violent storm")}}};
    return rows;
}

Beaufort beaufort(double kmh) {
    const auto& rows = beaufortTable();
    for (std::size_t force = 0; force < rows.size(); ++force)
        if (kmh < rows[force].below) return {int(force), rows[force].name};
    return {12, QStringLiteral("Hurricane")};
}

double relativeHumidity(double dry, double wet) {
    const double w = std::min(wet, dry);
    const double ew = magnus(w);
    const double e = ew - 0.00066 * (1 + 0.00115 * w) * 1013 * (dry - w);
    return safeClamp(100 * e / magnus(dry), 0, 100);
}

PressureVerdict pressureVerdict(double mb) {
    if (mb < 1000) return {QStringLiteral("low"), QStringLiteral("low pressure: rising air, clouds and rain likely, perhaps storms")};
    if (mb <= 1020) return {QStringLiteral("normal"), QStringLiteral("near normal: settled or changeable")};
    return {QStringLiteral("high"), QStringLiteral("high pressure: sinking air, dry, fair weather and clear skies")};
}

double rainfallMm(double collectedCm3) { return collectedCm3 / funnelArea * 10; }

QString windNamed(int point) { return windPoints()[std::size_t(std::clamp(point, 0, 7))].name + QStringLiteral("erly"); }

QString groupedFixedText(double x, int places) { return groupedText(x, places); }

Station Station::make(const QString& kind, SeededRandom& rng) {
    const Climate& climate = kind == QStringLiteral("savanna") ? kSavanna : kTropicalWet;
    Station station;
    station.name = QString::fromUtf8(climate.name);
    for (std::size_t m = 0; m < 12; ++m) {
        const double u = rng.nextDouble();
        station.temps[m] = std::round((climate.temps[m] + (u - 0.5) * 2 * climate.spread) * 10) / 10;
    }
    for (std::size_t m = 0; m < 12; ++m) {
        const double base = climate.rain[m];
        if (base == 0) continue;
        station.rain[m] = std::round(base * (0.85 + 0.3 * rng.nextDouble()));
    }
    return station;
}

double Station::totalRain() const { return std::accumulate(rain.begin(), rain.end(), 0.0); }

double Station::meanTemp() const { return std::accumulate(temps.begin(), temps.end(), 0.0) / 12; }

double Station::hottest() const { return *std::max_element(temps.begin(), temps.end()); }

double Station::coolest() const { return *std::min_element(temps.begin(), temps.end()); }

double Station::range() const { return hottest() - coolest(); }

int Station::wettest() const { return int(std::max_element(rain.begin(), rain.end()) - rain.begin()); }

} // namespace qb::weather
