#pragma once

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace qb::map {

// A grid of heights in metres: rows from south to north, each row from west
// to east, all rows of one length.
using HeightGrid = std::vector<std::vector<double>>;
// A polyline, in the units of its points.
using Polyline = std::vector<QPointF>;

// One straight segment of a contour line inside one grid cell.
struct ContourPiece {
    QPointF start;
    QPointF end;
};
using ContourPieces = std::vector<ContourPiece>;

// Rounds halves away from zero, as every whole number the tool writes.
long long roundAway(double v);
// A whole number as plain decimal text.
inline QString whole(long long v) { return QString::number(v); }

// The distance from `point` to the segment a–b; a segment of zero length is
// its one point.
double segmentDistance(QPointF point, QPointF a, QPointF b);
// The shortest distance from `point` to the polyline; +infinity for a line of
// fewer than two points.
double lineDistance(const Polyline& line, QPointF point);

// One named place of the map. Positions are (easting, northing) in km.
struct MapFeature {
    QString id;
    QString name;   // the label beside its symbol
    QString phrase; // how a sentence names it ("the church")
    QPointF position;

    // The six-figure reference of a point: round(easting × 10) then
    // round(northing × 10), halves away from zero ("232458").
    static QString gridReference(QPointF point);
    QString six() const { return gridReference(position); }
    // The four-figure reference of the square holding the feature ("2345").
    QString four() const;
};

// The invented map: 10 km wide (eastings 20 to 30), 8 km high (northings 40
// to 48). Static operations over constants; the grid and the contours are
// built on first use and kept for the life of the process.
class MapLand {
public:
    MapLand() = delete;

    static constexpr int gridRows = 201;
    static constexpr int gridColumns = 251;
    static constexpr double gridStep = 0.04;

    // The ground's height in metres at (easting, northing), defined
    // everywhere, also off the map.
    static double height(double x, double y);
    // 201 rows of 251 heights, 40 m apart, row 0 along the southern edge.
    static const HeightGrid& grid();
    // The contour levels 50, 100 … 550; every second one is an index contour.
    static std::vector<int> levels();
    static bool isIndexLevel(int level) { return level % 100 == 0; }

    static const std::vector<MapFeature>& features();
    static const MapFeature* findFeature(const QString& id);
    static const Polyline& riverLine();
    static const Polyline& roadLine();

    // The map's contour pieces at a whole-metre level, in km of the grid.
    static const ContourPieces& contour(int level);

    // What the caches hold, built afresh: the grid, and a level's pieces of
    // a grid in km.
    static HeightGrid buildGrid();
    static ContourPieces buildContour(const HeightGrid& grid, int level);

    // What lies at a point: a feature's phrase (first letter upper case),
    // "The river", "The road" or "Open land".
    static QString whatIsAt(QPointF point);
};

// One small landform model on the unit square (x east, y north).
struct Landform {
    QString id;
    QString name;
    QString looks; // what its contours look like, one sentence
    double (*height)(double x, double y);
    bool river;
    bool fromEast; // its side view looks from the east, north to the right
    QPointF labelAt;

    static constexpr int gridSize = 121;

    static const std::vector<Landform>& all();
    static const Landform* find(const QString& id);

    // 121 × 121 heights, row i at y = i/120, column j at x = j/120.
    const HeightGrid& grid() const;
    // The contour pieces at a whole-metre level, in unit-square coordinates.
    const ContourPieces& contour(int level) const;
};

// The landform height functions, (x, y) in the unit square to metres.
namespace landforms {
double cone(double x, double y);
double ridge(double x, double y);
double plateau(double x, double y);
double spur(double x, double y);
double valley(double x, double y);
double escarpment(double x, double y);
double col(double x, double y);
double uniform(double x, double y);
double concave(double x, double y);
double convex(double x, double y);
} // namespace landforms

// The contour pieces of a grid at a level by marching squares, in grid
// coordinates (x = column, y = row). A corner at the level counts as above;
// the two saddle cells are decided by the mean of their corners.
ContourPieces contourPieces(const HeightGrid& grid, double level);


// A crossing of a contour level along a section, at fraction t from A.
struct SectionCrossing {
    double t;
    double level;
};

// A straight line A–B across the map, for a cross-section.
struct MapSection {
    QString id;
    QString name;
    QPointF a;
    QPointF b;

    static const std::vector<MapSection>& all();
    static const MapSection* find(const QString& id);

    double length() const;
    double heightAt(double t) const;
    // Every time the ground passes a multiple of 50 m, in order from A.
    std::vector<SectionCrossing> crossings() const;
    // The fraction of the point that blocks the view from A to B, if any.
    std::optional<double> blockedAt() const;
    // The ends' heights rounded to whole metres.
    int heightA() const;
    int heightB() const;
    // N of the average gradient "1 in N"; the rounded end heights must differ.
    int oneIn() const;
};

// A distance with at most three decimals and no trailing zeros ("3.7", "2").
QString mapKm(double x);
// A whole number in groups of three digits ("50 000").
QString mapScaleText(long long n);

} // namespace qb::map
