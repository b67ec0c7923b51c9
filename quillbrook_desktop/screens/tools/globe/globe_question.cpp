#include "quillbrook_desktop/screens/tools/globe/globe_question.h"

#include "quillbrook_desktop/screens/tools/globe/globe_model.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <QRegularExpression>

#include <cmath>

namespace qb::globe {

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const QString kPiNote = u("(Take R = 6400 km and π = 22/7.)");

// A size and a coin: heads keeps it positive (north or east).
double signedPick(SeededRandom& rng, std::initializer_list<int> sizes) {
    const double size = pick(rng, sizes);
    return rng.nextBool() ? size : -size;
}

QString roundedKm(double x) { return kmText(std::round(x)); }

EarthQuestion question(int kind, QString text, QStringList working, double answer, QString shown) {
    EarthQuestion q = numericQuestion<EarthQuestion>(kind, std::move(text), std::move(working), answer, {});
    q.shown = std::move(shown);
    return q;
}

EarthQuestion alongParallel(SeededRandom& rng) {
    const double lat = signedPick(rng, {20, 30, 40, 45, 50, 60});
    const double p = signedPick(rng, {5, 10, 15, 20, 25});
    const double theta = pick(rng, {30, 40, 45, 60, 75, 90});
    const double q = rng.nextBool() ? p + theta : p - theta;
    const double r = Earth::parallelRadius(lat), d = Earth::alongParallel(lat, theta);
    return question(
        0,
        "P (" + latText(lat) + ", " + longText(p) + ") and Q (" + latText(lat) + ", " + longText(q) +
            u(") are on the earth's surface. Find the distance from P to Q along their parallel of latitude, to the "
              "nearest kilometre. ") + kPiNote,
        {u("Difference in longitude θ = ") + degText(theta) + u("°; radius of the parallel r = R cos ") +
             degText(std::abs(lat)) + u("° = 6400 × ") + fourText(cos4(lat)) + " = " + kmText(r) + " km",
         u("Distance = θ/360 × 2πr = ") + degText(theta) + u("/360 × 2 × 22/7 × ") + kmText(r) + " = " + kmText(d) +
             u(" ≈ ") + roundedKm(d) + " km"},
        d, roundedKm(d) + " km");
}

EarthQuestion alongMeridian(SeededRandom& rng) {
    const double lon = signedPick(rng, {10, 20, 35, 50});
    const double m = pick(rng, {10, 15, 20, 25, 30});
    const double n = pick(rng, {35, 40, 45, 50, 60});
    const bool south = rng.nextBool();
    const double y = south ? -n : n, d = south ? m + n : n - m;
    const double dist = Earth::alongMeridian(d);
    const QString first = south ? u("They are on opposite sides of the equator: add, ") + degText(m) + u("° + ") +
                                      degText(n) + u("° = ") + degText(d) + u("°")
                                : u("Both are north of the equator: subtract, ") + degText(n) + u("° − ") + degText(m) +
                                      u("° = ") + degText(d) + u("°");
    return question(1,
                    "X (" + latText(m) + ", " + longText(lon) + ") and Y (" + latText(y) + ", " + longText(lon) +
                        u(") lie on the same meridian. Find the distance between them along the meridian, to the "
                          "nearest kilometre. ") + kPiNote,
                    {first, u("A meridian is a great circle of radius R: distance = ") + degText(d) +
                                u("/360 × 2 × 22/7 × 6400 = ") + kmText(dist) + u(" ≈ ") + roundedKm(dist) + " km"},
                    dist, roundedKm(dist) + " km");
}

EarthQuestion radius(SeededRandom& rng) {
    const double lat = signedPick(rng, {30, 40, 45, 50, 60, 70});
    const double r = Earth::parallelRadius(lat);
    return question(2,
                    "Find the radius of the parallel of latitude " + latText(lat) +
                        ", to the nearest kilometre. (Take R = 6400 km.)",
                    {u("The parallel is a circle whose radius is r = R cos α"),
                     u("r = 6400 × cos ") + degText(std::abs(lat)) + u("° = 6400 × ") + fourText(cos4(lat)) + " = " +
                         kmText(r) + u(" ≈ ") + roundedKm(r) + " km"},
                    r, roundedKm(r) + " km");
}

EarthQuestion nautical(SeededRandom& rng) {
    const double lat = signedPick(rng, {30, 45, 60});
    const double theta = pick(rng, {20, 30, 40, 50, 60});
    const double nm = Earth::nauticalAlongParallel(lat, theta);
    return question(3,
                    "Two towns on latitude " + latText(lat) + " are " + degText(theta) +
                        u("° of longitude apart. Find the distance between them along the parallel in nautical miles, "
                          "to the nearest nautical mile."),
                    {u("Along a great circle, 1° is 60 nautical miles; along a parallel it shrinks by cos α"),
                     u("Distance = 60 × ") + degText(theta) + u(" × cos ") + degText(std::abs(lat)) + u("° = 60 × ") +
                         degText(theta) + u(" × ") + fourText(cos4(lat)) + " = " + kmText(nm) + u(" ≈ ") +
                         roundedKm(nm) + " nm"},
                    nm, roundedKm(nm) + " nm");
}

EarthQuestion localTime(SeededRandom& rng) {
    const double p = signedPick(rng, {15, 30, 45, 60});
    double q = signedPick(rng, {15, 30, 45, 75});
    if (q == p) q = -q;  // Q never stands on P's meridian
    const double g = Earth::longGap(p, q), h = signedGap(p, q) / 15, t = 12 + h;
    const bool east = h > 0;
    EarthQuestion out = question(
        4,
        "When it is 12 noon at P (" + longText(p) + "), what is the local time at Q (" + longText(q) +
            ")? Give the hour on a 24-hour clock (for example 17 for 5 p.m.).",
        {"Difference in longitude = " + degText(g) + u("°; each degree is 4 minutes, so ") + degText(g) + u(" × 4 = ") +
             degText(4 * g) + " minutes = " + degText(g / 15) + " hours",
         "Q is " + u(east ? "east" : "west") + " of P, so its time is " + u(east ? "ahead" : "behind") + ": 12 " +
             u(east ? "+" : "−") + " " + degText(std::abs(h)) + " = " + degText(t) + " (" + clockText(t) + ")"},
        t, degText(t) + " (" + clockText(t) + ")");
    out.tolerance = 0.01;
    return out;
}

EarthQuestion longitudeFromTime(SeededRandom& rng) {
    const double p = pick(rng, {0, 15, 30, 45});
    const double k = pick(rng, {2, 3, 4, 5});
    const bool behind = rng.nextBool();
    const double q = behind ? p - 15 * k : p + 15 * k;
    EarthQuestion out = question(
        5,
        "When it is 12 noon at P (" + longText(p) + "), it is " + clockText(behind ? 12 - k : 12 + k) +
            " at Q, which is on the equator. Find the longitude of Q.",
        {"The time differs by " + degText(k) + " hours = " + degText(60 * k) +
             u(" minutes; at 4 minutes a degree, that is ") + degText(15 * k) + u("° of longitude"),
         u("Q's time is ") + u(behind ? "behind" : "ahead") + ", so it is " + u(behind ? "west" : "east") + " of P: " +
             longText(p) + " " + u(behind ? "−" : "+") + " " + degText(15 * k) + u("° = ") + longText(q)},
        std::abs(q), longText(q));
    if (q > 0) out.letter = u'E';
    if (q < 0) out.letter = u'W';
    out.tolerance = 0.01;
    return out;
}

EarthQuestion overThePole(SeededRandom& rng) {
    const double a = pick(rng, {30, 40, 45, 50, 60});
    const double b = pick(rng, {20, 35, 55, 70});
    const double lon = pick(rng, {20, 30, 40});
    const double c = 180 - a - b, d = Earth::alongMeridian(c);
    return question(6,
                    "P is at (" + latText(a) + ", " + longText(lon) + ") and Q at (" + latText(b) + ", " +
                        longText(lon - 180) +
                        "). Find the shortest distance from P to Q over the North Pole, to the nearest kilometre. " +
                        kPiNote,
                    {u("The longitudes differ by 180°, so P, the pole and Q lie on one great circle: the angle at the "
                       "centre is (90° − ") + degText(a) + u("°) + (90° − ") + degText(b) + u("°) = ") + degText(c) +
                         u("°"),
                     "Distance = " + degText(c) + u("/360 × 2 × 22/7 × 6400 = ") + kmText(d) + u(" ≈ ") +
                         roundedKm(d) + " km"},
                    d, roundedKm(d) + " km");
}

EarthQuestion flight(SeededRandom& rng) {
    const double lat = signedPick(rng, {30, 45, 60});
    const double theta = pick(rng, {30, 40, 60, 90});
    const double v = pick(rng, {400, 500, 600, 800});
    const double d = Earth::alongParallel(lat, theta), t = d / v;
    EarthQuestion out = question(
        7,
        "A plane flies due east along latitude " + latText(lat) + " at " + kmText(v) + " km/h, covering " +
            degText(theta) + u("° of longitude. How long does the flight take, in hours, to one decimal place? ") +
            kPiNote,
        {"Distance = " + degText(theta) + u("/360 × 2 × 22/7 × 6400 × cos ") + degText(std::abs(lat)) + u("° = ") +
             kmText(d) + " km",
         u("Time = distance ÷ speed = ") + kmText(d) + u(" ÷ ") + kmText(v) + " = " + placesText(t, 2) + u(" ≈ ") +
             placesText(t, 1) + " hours"},
        t, placesText(t, 1) + " hours");
    out.tolerance = 0.06;
    return out;
}

// Which compass sides the text names, as whole words or joined to a number.
struct Sides {
    bool east = false, west = false;
};
Sides sidesIn(const QString& text) {
    static const QRegularExpression words(QStringLiteral("[A-Za-z]+"));
    Sides out;
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured().toUpper();
        if (w == u"E" || w == u"EAST") out.east = true;
        if (w == u"W" || w == u"WEST") out.west = true;
    }
    return out;
}

} // namespace

EarthQuestion EarthQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

EarthQuestion EarthQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return alongParallel(rng);
    case 1: return alongMeridian(rng);
    case 2: return radius(rng);
    case 3: return nautical(rng);
    case 4: return localTime(rng);
    case 5: return longitudeFromTime(rng);
    case 6: return overThePole(rng);
    default: return flight(rng);
    }
}

double EarthQuestion::allowed() const {
    return tolerance.value_or(std::max(0.005 * std::abs(answer.value_or(0)), 0.6));
}

bool EarthQuestion::check(const QString& typed) const {
    const std::optional<double> value = readUnsignedAnswer(typed);
    if (!value || !answer || !withinTolerance(*value, *answer, Tolerance{0, allowed()})) return false;
    if (!letter) return true;
    const Sides sides = sidesIn(typed);
    return *letter == u'E' ? sides.east && !sides.west : sides.west && !sides.east;
}

} // namespace qb::globe
