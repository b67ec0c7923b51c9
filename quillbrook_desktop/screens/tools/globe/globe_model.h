#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QList>

#include <optional>
#include <vector>

namespace qb::globe {

// The arithmetic of a spherical earth as examinations work it: R = 6400 km,
// π = 22/7 in every distance (the exact π only turns degrees into radians
// inside sines and cosines), a parallel's cosine read from four-figure
// tables, 60 nautical miles to a degree of great circle and 15° of longitude
// to an hour. Angles are degrees, north and east positive.

inline constexpr double kRadius = 6400;
inline constexpr double kTwentyTwoSevenths = 22.0 / 7.0;

// The cosine of x degrees.
double cosDeg(double x);
// The cosine of x degrees as four-figure tables give it (ties away from 0).
double cos4(double x);
// b − a brought into −180..180: positive when b lies east of a the short
// way round (+180 for a difference of 180, −180 for −180).
double signedGap(double a, double b);
// A longitude brought into −180..180 the way the view's centre turns.
double wrapLong(double x);

// Whole values bare (30), others with exactly one decimal (7.5, 0.7).
QString degText(double x);
// One decimal, a trailing ".0" dropped, thousands grouped (2,903.2; 2,160).
QString kmText(double x);
// A four-figure cosine with its four decimals kept (0.8660).
QString fourText(double x);
// 30°N, 7.5°S, "0°".
QString latText(double a);
// 33°E, 75°W, "0°", and 180° without a letter.
QString longText(double a);
// A time of day in words, rounded to the minute first: "12 noon",
// "12 midnight", 1:30 p.m., 12:15 a.m.
QString clockText(double hours);

struct Earth {
    static double parallelRadius(double lat);
    static double alongParallel(double lat, double theta);
    static double nauticalAlongParallel(double lat, double theta);
    // The difference in longitude, 0 to 180.
    static double longGap(double a, double b);
    // The angle at the earth's centre between two places, in degrees.
    static double centralAngle(double lat1, double long1, double lat2, double long2);
    static double greatCircle(double lat1, double long1, double lat2, double long2);
    // The distance along a meridian for a difference of latitude d.
    static double alongMeridian(double d);
};

struct LatLong {
    double lat = 0;
    double lon = 0;
};

struct GlobePlace {
    QString name;
    double lat = 0;
    double lon = 0;
};

// What the strip beside the globe shows.
enum class GlobeSide { none, section, clocks };

// What the globe drawing shows, made anew for every frame.
struct GlobeScene {
    QList<GlobePlace> places{};
    std::vector<LatLong> path{};           // drawn as a thick rose line
    bool dashed = false;                   // the great circle between the first two places
    std::optional<double> parallel{};      // an amber parallel all the way round
    std::optional<double> meridianA{}, meridianB{};  // amber meridians, pole to pole
    GlobeSide side = GlobeSide::none;
    double clockA = 0, clockB = 0;         // hours; clock B may leave the day
};

// P and Q on latitude `lat`, the path the short way round, the section strip.
GlobeScene parallelsScene(double lat, double pLong, double qLong);
// P and Q on longitude `lon`, the path along the meridian.
GlobeScene meridiansScene(double lon, double pLat, double qLat);
// A and B on the equator with their meridians and clocks.
GlobeScene timeScene(double aLong, double bLong, double clockA);

// The 61 points of the shorter great-circle arc between two places; empty
// for one spot, and for antipodes, which no one great circle joins.
std::vector<LatLong> greatCirclePoints(double lat1, double long1, double lat2, double long2);

// Where the globe, and the strip beside it, stand on a canvas.
struct GlobeLayout {
    QPointF c;        // the globe's centre
    double r = 0;     // its radius; no globe when not above 0
    QRectF strip{};   // the side strip, when there is one
    QRectF area{};    // the canvas the globe and its labels have: all but the strip

    GlobeLayout(const QSizeF& size, bool side);

    // The top-left corner of the text of a place's label (of size `text`)
    // for a place drawn at `at`: pushed outwards from the globe's centre.
    // Where that would run off `area` (a place near the rim), moved in just
    // enough, and then set above the place (below it near the top) rather
    // than over its dot.
    QPointF labelCorner(const QPointF& at, const QSizeF& text) const;
};

// The orthographic view of the globe from above (tilt, spin).
struct GlobeProjection {
    double spin = 0;
    double tilt = 0;
    QPointF c;
    double r = 0;

    struct Point {
        QPointF at;
        bool visible = false;
    };
    // The canvas point of a place, and whether it lies on the near half
    // (the rim included).
    Point at(double lat, double lon) const;
};

} // namespace qb::globe
