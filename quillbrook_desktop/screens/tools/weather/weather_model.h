#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace qb::weather {

// The five instruments of the weather station, in the order of the screen's
// chips and of the lab's options.
enum class Instrument { six, hygrometer, gauge, barometer, wind };

inline constexpr std::array<Instrument, 5> kInstruments{Instrument::six, Instrument::hygrometer, Instrument::gauge,
                                                        Instrument::barometer, Instrument::wind};

// "six", "hygrometer", …: the lab's option key.
QString instrumentName(Instrument instrument);
// "Six's thermometer", "Wet and dry bulb", …: the chip and option text.
QString instrumentLabel(Instrument instrument);
// "Instrument.six": the text form of the value.
QString instrumentText(Instrument instrument);
std::optional<Instrument> instrumentOfName(const QString& name);

// "Jan" … "Dec".
const std::array<QString, 12>& monthNames();

// One of the eight points a wind comes from: its key ("NE") and name
// ("north-east"). Index 0 is north, then clockwise in steps of 45°.
struct WindPoint {
    QString key;
    QString name;
};
const std::array<WindPoint, 8>& windPoints();
// The index of a point's key; none for any other text.
std::optional<int> windPointOfKey(const QString& key);

// A row of the Beaufort scale: the speed (km/h) that the row's force stays
// below, and the force's name. The row's position is the force.
struct BeaufortRow {
    double below;
    QString name;
};
const std::array<BeaufortRow, 12>& beaufortTable();

struct Beaufort {
    int force;
    QString name;
};
// The force of a wind speed: the first row whose bound exceeds it; 118 km/h
// and more is force 12, "Hurricane".
Beaufort beaufort(double kmh);

// The rain gauge's funnel, 12.7 cm across: π × 6.35² cm².
inline constexpr double funnelArea = 126.67686977437442;

// Relative humidity (0 … 100 %) from the dry and wet bulb (°C): the
// psychrometer equation at 1013 hPa with the Magnus saturation vapour
// pressure. A wet bulb above the dry one counts as equal to it.
double relativeHumidity(double dry, double wet);

struct PressureVerdict {
    QString word;     // "low", "normal", "high"
    QString meaning;
};
// Below 1000 mb low, 1000 to 1020 (both included) normal, above high.
PressureVerdict pressureVerdict(double mb);

// The depth of rain (mm) for the water collected (cm³).
double rainfallMm(double collectedCm3);

// "northerly", "south-westerly", …
QString windNamed(int point);

// The tool's number text: qb::groupedText (fixed places, trailing zeros
// dropped, the whole part grouped in threes, "−" for the minus, never "−0").
QString groupedFixedText(double x, int places = 1);

// One made-up year of a weather station: twelve mean monthly temperatures
// (°C, one decimal) and rainfall totals (whole mm), January first. A new
// year is a new Station.
struct Station {
    QString name;
    std::array<double, 12> temps{};
    std::array<double, 12> rain{};

    // "savanna" makes the savanna station, any other kind the tropical wet
    // one. The twelve temperatures are drawn first, one fraction each; then
    // the rainfall, one fraction for each month whose base is not 0.
    static Station make(const QString& kind, SeededRandom& rng);

    double totalRain() const;
    double meanTemp() const;
    double range() const;   // the annual range: warmest − coolest month
    double hottest() const;
    double coolest() const;
    int wettest() const;    // the first month of the largest rainfall
};

} // namespace qb::weather
