#include "quillbrook_desktop/screens/tools/map/map_land.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <map>

namespace qb::map {

namespace {

double dot(QPointF p, QPointF q) { return p.x() * q.x() + p.y() * q.y(); }

} // namespace

long long roundAway(double v) { return std::llround(v); }

double segmentDistance(QPointF point, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double dd = dot(d, d);
    double t = 0;
    if (dd > 0)
        t = std::clamp(dot(point - a, d) / dd, 0.0, 1.0);
    const QPointF off = point - (a + d * t);
    return std::sqrt(dot(off, off));
}

double lineDistance(const Polyline& line, QPointF point)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < line.size(); ++k)
        best = std::min(best, segmentDistance(point, line[k - 1], line[k]));
    return best;
}

QString MapFeature::gridReference(QPointF point)
{
    return QString::number(roundAway(point.x() * 10)) + QString::number(roundAway(point.y() * 10));
}

QString MapFeature::four() const
{
    return QString::number(static_cast<long long>(std::floor(position.x())))
        + QString::number(static_cast<long long>(std::floor(position.y())));
}

double MapLand::height(double x, double y)
{
    double h = 110 + 12 * (y - 40);
    const double r = std::hypot(x - 23.2, y - 45.8) / 1.7;
    if (r < 1)
        h += 380 * std::pow(1 - r, 1.25);
    const double d = lineDistance(riverLine(), QPointF(x, y));
    h -= 70 * std::exp(-std::pow(d / 0.5, 2));
    h += 230 / (1 + std::exp(-(x - 27.4) / 0.15)) - 30 * std::max(0.0, x - 27.7);
    return h;
}

HeightGrid MapLand::buildGrid()
{
    HeightGrid g(gridRows, std::vector<double>(gridColumns));
    for (int i = 0; i < gridRows; ++i)
        for (int j = 0; j < gridColumns; ++j)
            g[i][j] = height(20 + gridStep * j, 40 + gridStep * i);
    return g;
}

const HeightGrid& MapLand::grid()
{
    static const HeightGrid cached = buildGrid();
    return cached;
}

std::vector<int> MapLand::levels()
{
    std::vector<int> out;
    for (int level = 50; level <= 550; level += 50)
        out.push_back(level);
    return out;
}

const std::vector<MapFeature>& MapLand::features()
{
    static const std::vector<MapFeature> table{
        {"trig", "Trig. station", "the trigonometrical station", {23.2, 45.8}},
        {"village", "Village", "the village", {21.5, 42.3}},
        {"church", "Church", "the church", {22.6, 43.7}},
        {"school", "School", "the school", {24.0, 41.6}},
        {"bridge", "Bridge", "the bridge", {24.9, 42.3}},
        {"market", "Market", "the market", {28.6, 44.2}},
    };
    return table;
}

const MapFeature* MapLand::findFeature(const QString& id)
{
    for (const MapFeature& f : features())
        if (f.id == id)
            return &f;
    return nullptr;
}

const Polyline& MapLand::riverLine()
{
    static const Polyline line{{25.8, 48.6}, {25.6, 46.5}, {25.2, 44.5}, {24.9, 42.3}, {24.4, 39.4}};
    return line;
}

const Polyline& MapLand::roadLine()
{
    static const Polyline line{{21.5, 42.3}, {23.4, 42.0}, {24.9, 42.3}, {26.4, 42.8},
                               {27.0, 43.3}, {27.5, 43.0}, {27.8, 43.6}, {28.6, 44.2}};
    return line;
}

ContourPieces MapLand::buildContour(const HeightGrid& grid, int level)
{
    ContourPieces pieces = contourPieces(grid, level);
    const auto toKm = [](QPointF p) { return QPointF(20 + gridStep * p.x(), 40 + gridStep * p.y()); };
    for (ContourPiece& piece : pieces) {
        piece.start = toKm(piece.start);
        piece.end = toKm(piece.end);
    }
    return pieces;
}

const ContourPieces& MapLand::contour(int level)
{
    static std::map<int, ContourPieces> cache;
    auto it = cache.find(level);
    if (it == cache.end())
        it = cache.emplace(level, buildContour(grid(), level)).first;
    return it->second;
}

QString MapLand::whatIsAt(QPointF point)
{
    for (const MapFeature& f : features()) {
        const QPointF off = f.position - point;
        if (std::sqrt(dot(off, off)) < 0.12) {
            QString phrase = f.phrase;
            phrase[0] = phrase[0].toUpper();
            return phrase;
        }
    }
    if (lineDistance(riverLine(), point) < 0.1)
        return QStringLiteral("The river");
    if (lineDistance(roadLine(), point) < 0.07)
        return QStringLiteral("The road");
    return QStringLiteral("Open land");
}

namespace landforms {

namespace {
double centreDistance(double x, double y) { return std::hypot(x - 0.5, y - 0.5); }
double sq(double v) { return v * v; }
} // namespace

double cone(double x, double y)
{
    const double q = centreDistance(x, y) / 0.42;
    return q < 1 ? 100 + 400 * (1 - q) : 100;
}

double ridge(double x, double y)
{
    return 100 + 360 * std::max(0.0, 1 - std::abs(x - 0.5) / 0.17)
        * std::clamp((0.42 - std::abs(y - 0.5)) / 0.14, 0.0, 1.0);
}

double plateau(double x, double y)
{
    return 100 + 340 / (1 + std::exp((centreDistance(x, y) / 0.42 - 0.78) / 0.045));
}

double spur(double x, double y) { return 100 + 350 * y + 110 * std::exp(-sq((x - 0.5) / 0.13)); }

double valley(double x, double y) { return 150 + 350 * y - 110 * std::exp(-sq((x - 0.5) / 0.11)); }

double escarpment(double x, double)
{
    return 100 + 350 / (1 + std::exp(-(x - 0.3) / 0.025)) - 300 * std::max(0.0, x - 0.34);
}

double col(double x, double y)
{
    return 100 + 360 * std::exp(-(sq(x - 0.28) + sq(y - 0.5)) / 0.04)
        + 360 * std::exp(-(sq(x - 0.72) + sq(y - 0.5)) / 0.04);
}

double uniform(double, double y) { return 100 + 380 * y; }
double concave(double, double y) { return 100 + 380 * y * y; }
double convex(double, double y) { return 100 + 380 * (1 - sq(1 - y)); }

} // namespace landforms

const std::vector<Landform>& Landform::all()
{
    using namespace landforms;
    static const std::vector<Landform> table{
        {"cone", "Conical hill",
         "Closed contours, nearly round and evenly spaced, the highest in the middle.", cone, false, false,
         {0.8, 0.2}},
        {"ridge", "Ridge", "Long, narrow closed contours: high ground stretched out in one direction.", ridge,
         false, true, {0.85, 0.5}},
        {"plateau", "Plateau",
         "Contours crowded together round the edge (steep sides) and a wide space inside the highest one (a "
         "flat top).",
         plateau, false, false, {0.85, 0.15}},
        {"spur", "Spur", "Contours bend into a V or U that points down to lower ground: a tongue of high land.",
         spur, false, false, {0.88, 0.5}},
        {"valley", "Valley", "Contours bend into a V that points up to higher ground, with a river in it.",
         valley, true, false, {0.88, 0.5}},
        {"escarpment", "Escarpment",
         "Contours crowded on one side (the steep scarp slope) and wide apart on the other (the gentle dip "
         "slope).",
         escarpment, false, false, {0.7, 0.85}},
        {"col", "Col (saddle)",
         "A dip between two hills: two sets of closed contours inside a lower contour that goes round both.",
         col, false, false, {0.5, 0.12}},
        {"uniform", "Uniform slope",
         "Contours evenly spaced: the same steepness all the way. Close together means steep; far apart, "
         "gentle.",
         uniform, false, true, {0.85, 0.5}},
        {"concave", "Concave slope",
         "Contours close together near the top and far apart near the bottom: steep above, gentle below.",
         concave, false, true, {0.85, 0.5}},
        {"convex", "Convex slope",
         "Contours far apart near the top and close together near the bottom: gentle above, steep below, so "
         "the foot cannot be seen from the top.",
         convex, false, true, {0.85, 0.5}},
    };
    return table;
}

const Landform* Landform::find(const QString& id)
{
    for (const Landform& l : all())
        if (l.id == id)
            return &l;
    return nullptr;
}

const HeightGrid& Landform::grid() const
{
    // Node-based, so a grid handed out stays put when later ones are added.
    static std::map<QString, HeightGrid> grids;
    auto it = grids.find(id);
    if (it == grids.end()) {
        HeightGrid g(gridSize, std::vector<double>(gridSize));
        for (int i = 0; i < gridSize; ++i)
            for (int j = 0; j < gridSize; ++j)
                g[i][j] = height(j / 120.0, i / 120.0);
        it = grids.emplace(id, std::move(g)).first;
    }
    return it->second;
}

const ContourPieces& Landform::contour(int level) const
{
    static std::map<QString, ContourPieces> cache;
    const QString key = id + QLatin1Char(' ') + QString::number(level);
    auto it = cache.find(key);
    if (it == cache.end()) {
        ContourPieces pieces = contourPieces(grid(), level);
        for (ContourPiece& piece : pieces) {
            piece.start /= 120.0;
            piece.end /= 120.0;
        }
        it = cache.emplace(key, std::move(pieces)).first;
    }
    return it->second;
}

ContourPieces contourPieces(const HeightGrid& grid, double level)
{
    ContourPieces out;
    for (std::size_t i = 0; i + 1 < grid.size(); ++i) {
        const auto& row = grid[i];
        const auto& next = grid[i + 1];
        for (std::size_t j = 0; j + 1 < row.size(); ++j) {
            const double a = row[j], b = row[j + 1], c = next[j + 1], d = next[j];
            const int sum = (a >= level ? 1 : 0) | (b >= level ? 2 : 0) | (c >= level ? 4 : 0)
                | (d >= level ? 8 : 0);
            if (sum == 0 || sum == 15)
                continue;
            const double x = static_cast<double>(j), y = static_cast<double>(i);
            const auto cross = [level](QPointF p, double vp, QPointF q, double vq) {
                return p + (q - p) * ((level - vp) / (vq - vp));
            };
            const QPointF pa(x, y), pb(x + 1, y), pc(x + 1, y + 1), pd(x, y + 1);
            const auto T = [&] { return cross(pa, a, pb, b); };
            const auto R = [&] { return cross(pb, b, pc, c); };
            const auto B = [&] { return cross(pd, d, pc, c); };
            const auto L = [&] { return cross(pa, a, pd, d); };
            const bool centreAbove = (a + b + c + d) / 4 >= level;
            switch (sum) {
            case 1: case 14: out.push_back({L(), T()}); break;
            case 2: case 13: out.push_back({T(), R()}); break;
            case 3: case 12: out.push_back({L(), R()}); break;
            case 4: case 11: out.push_back({B(), R()}); break;
            case 6: case 9: out.push_back({T(), B()}); break;
            case 7: case 8: out.push_back({L(), B()}); break;
            case 5:
                if (centreAbove) {
                    out.push_back({T(), R()});
                    out.push_back({L(), B()});
                } else {
                    out.push_back({L(), T()});
                    out.push_back({B(), R()});
                }
                break;
            case 10:
                if (centreAbove) {
                    out.push_back({L(), T()});
                    out.push_back({B(), R()});
                } else {
                    out.push_back({T(), R()});
                    out.push_back({L(), B()});
                }
                break;
            default: break;
            }
        }
    }
    return out;
}

const std::vector<MapSection>& MapSection::all()
{
    static const std::vector<MapSection> table{
        {"hill", "Across the hill", {21.0, 45.8}, {25.4, 45.8}},
        {"valley", "Across the valley", {23.5, 44.6}, {26.8, 44.6}},
        {"scarp", "Up the escarpment", {26.0, 46.6}, {29.6, 46.6}},
        {"road", "Village to market", {21.5, 42.3}, {28.6, 44.2}},
    };
    return table;
}

const MapSection* MapSection::find(const QString& id)
{
    for (const MapSection& s : all())
        if (s.id == id)
            return &s;
    return nullptr;
}

double MapSection::length() const { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

double MapSection::heightAt(double t) const
{
    const QPointF p = a + (b - a) * t;
    return MapLand::height(p.x(), p.y());
}

std::vector<SectionCrossing> MapSection::crossings() const
{
    std::vector<SectionCrossing> out;
    double h0 = heightAt(0);
    for (int k = 1; k <= 600; ++k) {
        const double h1 = heightAt(k / 600.0);
        if (h0 != h1) {
            const double high = std::max(h0, h1);
            for (double level = 50 * std::floor(std::min(h0, h1) / 50) + 50; level <= high; level += 50)
                out.push_back({(k - 1 + (level - h0) / (h1 - h0)) / 600, level});
        }
        h0 = h1;
    }
    return out;
}

std::optional<double> MapSection::blockedAt() const
{
    const double ha = heightAt(0), hb = heightAt(1);
    std::optional<double> best;
    double bestRise = 1;
    for (int k = 2; k <= 397; ++k) {
        const double t = k / 400.0;
        const double rise = heightAt(t) - (ha + (hb - ha) * t);
        if (rise > bestRise) {
            bestRise = rise;
            best = t;
        }
    }
    return best;
}

int MapSection::heightA() const { return static_cast<int>(roundAway(heightAt(0))); }
int MapSection::heightB() const { return static_cast<int>(roundAway(heightAt(1))); }

int MapSection::oneIn() const
{
    const int drop = std::abs(heightB() - heightA());
    assert(drop != 0 && "oneIn needs ends of different rounded heights");
    if (drop == 0)
        return 0;
    return static_cast<int>(roundAway(length() * 1000 / drop));
}

QString mapKm(double x) { return qb::fixedText(x, 3); }

QString mapScaleText(long long n)
{
    const QString digits = QString::number(n);
    QString out;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        const qsizetype remain = digits.size() - k;
        if (k > 0 && remain % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[k];
    }
    return out;
}

} // namespace qb::map
