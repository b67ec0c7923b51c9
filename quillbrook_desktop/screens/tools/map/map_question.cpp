#include "quillbrook_desktop/screens/tools/map/map_question.h"

#include <cmath>

namespace qb::map::map_question {

namespace {


PracticeQuestion choice(int kind, QString text, QStringList working, QStringList options)
{
    PracticeQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    q.correct = options.front();
    q.choices = std::move(options);
    return q;
}

QString km(double v) { return mapKm(v) + " km"; }
QString squareKm(double v) { return mapKm(v) + QString::fromUtf8(" km²"); }

} // namespace

const QList<int>& oneCentimetreScales()
{
    static const QList<int> list{10000, 20000, 25000, 50000, 100000, 250000};
    return list;
}
const QList<int>& mapToGroundScales()
{
    static const QList<int> list{25000, 50000, 100000};
    return list;
}
const QList<int>& groundToMapScales()
{
    static const QList<int> list{25000, 50000, 100000, 250000};
    return list;
}
const QList<std::pair<int, int>>& areaScales()
{
    static const QList<std::pair<int, int>> list{{100000, 2}, {50000, 4}, {25000, 2}, {250000, 2}};
    return list;
}
const QList<int>& gradientRises()
{
    static const QList<int> list{50, 100, 150, 200, 250, 300};
    return list;
}
const QList<int>& gradientOneIns()
{
    static const QList<int> list{5, 8, 10, 12, 15, 20, 25, 40};
    return list;
}
const QList<std::pair<int, int>>& exaggerationScales()
{
    static const QList<std::pair<int, int>> list{{25000, 50}, {25000, 25}, {50000, 100}, {50000, 50},
                                                 {50000, 20}, {100000, 100}, {100000, 200}, {100000, 50}};
    return list;
}

PracticeQuestion oneCentimetre(int s)
{
    const double b = s / 100000.0;
    return choice(0,
                  "On a map of scale 1:" + mapScaleText(s) + ", how much ground does 1 cm on the map stand for?",
                  {"1 cm on the map is " + mapScaleText(s) + " cm on the ground. There are 100 000 cm in a kilometre: "
                   + mapScaleText(s) + QString::fromUtf8(" ÷ 100 000 = ") + km(b) + "."},
                  {km(b), km(10 * b), km(b / 10), km(100 * b)});
}

PracticeQuestion mapToGround(int s, double d)
{
    const double b = d * s / 100000;
    return choice(1,
                  "On a map of scale 1:" + mapScaleText(s) + ", two towns are " + mapKm(d)
                      + " cm apart. How far apart are they on the ground?",
                  {mapKm(d) + QString::fromUtf8(" cm × ") + mapScaleText(s) + " = " + mapScaleText(roundAway(d * s))
                       + " cm on the ground.",
                   QString::fromUtf8("÷ 100 000 cm in a kilometre = ") + km(b) + "."},
                  {km(b), km(10 * b), km(b / 10), km(2 * b)});
}

PracticeQuestion groundToMap(int s, int f)
{
    const double h = double(f) * s / 100000;
    return choice(2,
                  "A road is " + mapKm(h) + " km long. How long is it on a map of scale 1:" + mapScaleText(s) + "?",
                  {mapKm(h) + " km = " + mapScaleText(roundAway(h * 100000)) + " cm on the ground.",
                   QString::fromUtf8("÷ ") + mapScaleText(s) + " = " + whole(f) + " cm on the map."},
                  {whole(f) + " cm", whole(10 * f) + " cm", mapKm(f / 10.0) + " cm", whole(2 * f) + " cm"});
}

PracticeQuestion area(int s, int c, int n)
{
    const double k = double(c) * s / 100000;
    const double a = (n * k) * k;
    return choice(3,
                  "A forest covers " + whole(n) + " grid squares on a map of scale 1:" + mapScaleText(s)
                      + ", and each square is " + whole(c) + " cm across. What is its area?",
                  {"Each side: " + whole(c) + QString::fromUtf8(" cm × ") + mapScaleText(s) + " = " + mapKm(k)
                       + " km on the ground, so each square is " + mapKm(k) + QString::fromUtf8(" × ") + mapKm(k)
                       + " = " + squareKm(k * k) + ".",
                   whole(n) + QString::fromUtf8(" squares × ") + squareKm(k * k) + " = " + squareKm(a) + "."},
                  {squareKm(a), squareKm(n * k), squareKm(10 * a), squareKm(a / 10)});
}

PracticeQuestion gradient(int v, int n, int hB)
{
    const int e = v * n;
    const int hA = hB + v;
    const QString apart = mapKm(e / 1000.0);
    return choice(4,
                  "Point A is " + whole(hA) + " m above sea level and point B is " + whole(hB) + " m. They are " + apart
                      + " km apart on the ground. What is the average gradient between them?",
                  {"Vertical interval: " + whole(hA) + QString::fromUtf8(" − ") + whole(hB) + " = " + whole(v)
                       + " m. Horizontal equivalent: " + apart + " km = " + whole(e) + " m.",
                   QString::fromUtf8("Gradient = vertical interval ÷ horizontal equivalent = ") + whole(v)
                       + QString::fromUtf8(" ÷ ") + whole(e) + " = 1 in " + whole(e / v) + "."},
                  {"1 in " + whole(n), "1 in " + whole(10 * n), "1 in " + whole(2 * n),
                   "1 in " + whole(roundAway(n / 2.0))});
}

PracticeQuestion landform(const Landform& l, const QStringList& others)
{
    QString looks = l.looks;
    looks[0] = looks[0].toLower();
    looks.chop(1);
    return choice(5, "On a topographical map: " + looks + ". What is it?", {l.name + ": " + l.looks},
                  {l.name, others.value(0), others.value(1), others.value(2)});
}

PracticeQuestion gridReference(const MapFeature& f, int subKind, const QStringList& others)
{
    const long long e = roundAway(f.position.x() * 10), n = roundAway(f.position.y() * 10);
    if (subKind == 0)
        return choice(6,
                      "On the map on the Grid page, what is at grid reference " + MapFeature::gridReference(f.position)
                          + "?",
                      {"Eastings first: line " + whole(e / 10) + " and " + whole(e % 10) + " tenths further east ("
                       + whole(e) + "); then northings: line " + whole(n / 10) + " and " + whole(n % 10)
                       + " tenths further north (" + whole(n) + "). That is " + f.phrase + "."},
                      {f.phrase, others.value(0), others.value(1), others.value(2)});
    if (subKind == 1) {
        const long long x = static_cast<long long>(std::floor(f.position.x()));
        const long long y = static_cast<long long>(std::floor(f.position.y()));
        return choice(6,
                      "On the map on the Grid page, what is the four-figure grid reference of the square that holds "
                          + f.phrase + "?",
                      {"A square is named by the easting on its west side and the northing on its south side: "
                       + whole(x) + " then " + whole(y) + "."},
                      {f.four(), whole(y) + whole(x), whole(x + 1) + whole(y), whole(x) + whole(y + 1)});
    }
    return choice(6, "On the map on the Grid page, what is the six-figure grid reference of " + f.phrase + "?",
                  {"Eastings first (along the corridor, then up the stairs): the line to its west is " + whole(e / 10)
                   + ", and it is " + whole(e % 10) + " tenths further east: " + whole(e) + ". Then northings: "
                   + whole(n / 10) + " and " + whole(n % 10) + " tenths: " + whole(n) + "."},
                  {f.six(), whole(n) + whole(e), whole(e + 10) + whole(n), whole(e) + whole(n + 10)});
}

PracticeQuestion exaggeration(int s, int u)
{
    const int w = s / 100;
    const int x = w / u;
    return choice(7,
                  "A cross-section is drawn from a map of scale 1:" + mapScaleText(s) + " with a vertical scale of 1 cm to "
                      + whole(u) + " m. What is the vertical exaggeration?",
                  {"Across: 1 cm stands for " + mapScaleText(s) + " cm = " + whole(w) + " m. Up: 1 cm stands for "
                       + whole(u) + " m.",
                   "Vertical exaggeration = " + whole(w) + QString::fromUtf8(" ÷ ") + whole(u) + " = " + whole(x)
                       + ": the land is drawn " + whole(x) + " times steeper than it is."},
                  {whole(x) + " times", whole(10 * x) + " times", whole(2 * x) + " times", whole(w) + " times"});
}

PracticeQuestion make(int kind, SeededRandom& rng)
{
    PracticeQuestion q;
    switch (kind) {
    case 0: q = oneCentimetre(pick(rng, oneCentimetreScales())); break;
    case 1: {
        const int s = pick(rng, mapToGroundScales());
        const double d = (rng.nextInt(141) + 10) / 10.0;
        q = mapToGround(s, d);
        break;
    }
    case 2: {
        const int s = pick(rng, groundToMapScales());
        q = groundToMap(s, int(rng.nextInt(19)) + 2);
        break;
    }
    case 3: {
        const auto [s, c] = pick(rng, areaScales());
        q = area(s, c, int(rng.nextInt(17)) + 4);
        break;
    }
    case 4: {
        const int v = pick(rng, gradientRises());
        const int n = pick(rng, gradientOneIns());
        q = gradient(v, n, 10 * int(rng.nextInt(23)) + 80);
        break;
    }
    case 5: {
        const Landform& l = pick(rng, Landform::all());
        QStringList others;
        for (const Landform& o : Landform::all())
            if (o.id != l.id)
                others << o.name;
        rng.shuffle(others);
        q = landform(l, others);
        break;
    }
    case 6: {
        const MapFeature& f = pick(rng, MapLand::features());
        const int subKind = int(rng.nextInt(3));
        QStringList others;
        if (subKind == 0) {
            for (const MapFeature& o : MapLand::features())
                if (o.id != f.id)
                    others << o.phrase;
            rng.shuffle(others);
        }
        q = gridReference(f, subKind, others);
        break;
    }
    default: {
        const auto [s, u] = pick(rng, exaggerationScales());
        q = exaggeration(s, u);
        break;
    }
    }
    q.choices = shuffledChoices(rng, *q.choices);
    return q;
}

PracticeQuestion random(SeededRandom& rng, std::optional<int> previous)
{
    return make(drawKind(rng, kinds, previous), rng);
}

} // namespace qb::map::map_question
