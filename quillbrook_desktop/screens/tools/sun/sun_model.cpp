#include "quillbrook_desktop/screens/tools/sun/sun_model.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::sun {

namespace {

constexpr std::array<int, 5> kAnchors{80, 172, 266, 356, 445};
constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
constexpr double kToRad = std::numbers::pi / 180;

// Quarter turns since the March equinox: a whole number on each key date.
double quarters(int day) {
    const int a = day < 80 ? day + 365 : day;
    std::size_t k = 0;
    while (k < 3 && kAnchors[k + 1] < a) ++k;
    return double(k) + double(a - kAnchors[k]) / double(kAnchors[k + 1] - kAnchors[k]);
}

} // namespace

double declination(int day) {
    const double t = quarters(day);
    if (t == std::floor(t)) {
        // The sine of whole quarter turns, exactly.
        constexpr std::array<double, 4> exact{0, 1, 0, -1};
        return kTilt * exact[std::size_t(long(t) % 4)];
    }
    return kTilt * std::sin(t * std::numbers::pi / 2);
}

double orbitAngle(int day) { return quarters(day) * 90; }

int seasonOf(int day) {
    const int a = day < 80 ? day + 365 : day;
    return a < 172 ? 0 : a < 266 ? 1 : a < 356 ? 2 : 3;
}

QString seasonName(int index) {
    static const std::array<const char*, 4> names{"Spring", "Summer", "Autumn", "Winter"};
    return QString::fromLatin1(names[std::size_t(((index % 4) + 4) % 4)]);
}

double dayLength(double lat, double dec) {
    const double x = -std::tan(lat * kToRad) * std::tan(dec * kToRad);
    if (x <= -1) return 24;
    if (x >= 1) return 0;
    if (std::isnan(x)) return 12;
    return std::acos(x) * 2 / kToRad / 15;
}

double middaySun(double lat, double dec) { return 90 - std::abs(lat - dec); }

QString dateName(int day) {
    int left = day;
    for (std::size_t m = 0; m < kMonthDays.size(); ++m) {
        if (kMonthDays[m] >= left) return QString::number(left) + u' ' + QString::fromLatin1(kMonths[m]);
        left -= kMonthDays[m];
    }
    return QStringLiteral("31 December");
}

QString plainFixed(double x, int places) { return fixedText(x, places).replace(QChar(0x2212), u'-'); }

QString latName(double lat) {
    if (std::abs(lat) < 1e-9) return QStringLiteral("0° (the equator)");
    return plainFixed(std::abs(lat)) + QStringLiteral("°") + (lat > 0 ? u'N' : u'S');
}

QString overheadText(int day) {
    const double dec = declination(day);
    if (std::abs(dec - kTilt) < 0.05) return QStringLiteral("23.5°N, the Tropic of Cancer");
    if (std::abs(dec + kTilt) < 0.05) return QStringLiteral("23.5°S, the Tropic of Capricorn");
    if (std::abs(dec) >= 0.05) return latName(dec);
    return QStringLiteral("0°, the equator");
}

QString noonText(double lat, int day) {
    const double dec = declination(day);
    const double h = middaySun(lat, dec);
    if (h <= 0) return QStringLiteral("It does not rise at all");
    if (h >= 89.95) return QStringLiteral("Overhead: 90°");
    return plainFixed(h) + QStringLiteral("° above the ") + QString::fromLatin1(lat > dec ? "southern" : "northern") + QStringLiteral(" horizon");
}

QString eclipseLabel(Eclipse e) {
    return e == Eclipse::solar ? QStringLiteral("Solar eclipse") : QStringLiteral("Lunar eclipse");
}

QString eclipseNote(Eclipse e) {
    return e == Eclipse::solar
               ? QStringLiteral("The moon passes between the sun and the earth, at new moon. Where its umbra (full "
                                "shadow) falls the sun is hidden completely: a total eclipse, in a narrow strip; in "
                                "its penumbra (part shadow) the eclipse is partial.")
               : QStringLiteral("The earth passes between the sun and the moon, at full moon. The moon moves into the "
                                "earth's umbra and darkens, often turning a dull red from sunlight bent through the "
                                "earth's air. Everyone on the night side can see it.");
}

QString eclipseKey(Eclipse e) { return e == Eclipse::solar ? QStringLiteral("solar") : QStringLiteral("lunar"); }

} // namespace qb::sun
