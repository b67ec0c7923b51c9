#pragma once

#include <QString>

#include <array>

namespace qb::sun {

// The sun through one year without a leap day, for the earth-and-sun tool:
// the day of the year (1 = 1 January) gives the sun's declination (a quarter
// of a sine wave between the equinoxes and solstices), the season and the
// earth's place on its orbit; a latitude with a declination gives the height
// of the midday sun and the hours of daylight. Degrees, north positive.

inline constexpr double kTilt = 23.5;

struct KeyDate {
    int day;
    const char* name;
};
// 21 March, 21 June, 23 September and 22 December, in this order.
inline constexpr std::array<KeyDate, 4> keyDates{{{80, "21 March"}, {172, "21 June"}, {266, "23 September"}, {356, "22 December"}}};

struct LatitudeCircle {
    double lat;
    const char* name;
};
inline constexpr std::array<LatitudeCircle, 5> latitudeCircles{{{66.5, "Arctic Circle"},
                                                                {23.5, "Tropic of Cancer"},
                                                                {0.0, "Equator"},
                                                                {-23.5, "Tropic of Capricorn"},
                                                                {-66.5, "Antarctic Circle"}}};

// The latitude where the midday sun is overhead: exactly 0 on days 80 and
// 266, 23.5 on day 172 and −23.5 on day 356.
double declination(int day);
// Degrees along the orbit from the March equinox: 0, 90, 180, 270 on the key dates.
double orbitAngle(int day);
// The northern season, 0 Spring … 3 Winter; the south's is two on, modulo 4.
int seasonOf(int day);
QString seasonName(int index);
// Hours of daylight for the sun's centre, 0 to 24.
double dayLength(double lat, double dec);
// Degrees of the midday sun above the horizon; 0 or less in polar night.
double middaySun(double lat, double dec);
// "21 June"; day 1 is "1 January".
QString dateName(int day);
// 23.5°N, 34°S, "0° (the equator)".
QString latName(double lat);
// qb::fixedText at `places` with the plain hyphen-minus: −23.5 gives "-23.5".
QString plainFixed(double x, int places = 1);

// Where the sun is overhead on the day, in words ("23.5°N, the Tropic of
// Cancer", "0°, the equator", 0.4°N).
QString overheadText(int day);
// The midday sun at a latitude on the day, in words ("73° above the northern
// horizon", "Overhead: 90°", "It does not rise at all").
QString noonText(double lat, int day);

enum class Eclipse { solar, lunar };
QString eclipseLabel(Eclipse e);
QString eclipseNote(Eclipse e);
// "solar" or "lunar", the lab's keys.
QString eclipseKey(Eclipse e);

} // namespace qb::sun
