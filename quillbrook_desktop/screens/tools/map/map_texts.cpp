#include "quillbrook_desktop/screens/tools/map/map_texts.h"

#include <cmath>
#include <cstdlib>

namespace qb::map {


QString scaleLabel(int scale) { return QStringLiteral("1:") + mapScaleText(scale); }

QString scaleInWords(int scale) { return "1 cm to " + mapKm(scale / 100000.0) + " km"; }

QString scalePerKm(int scale) { return mapKm(100000.0 / scale) + " cm to 1 km"; }

QString groundDistance(double mapCm, int scale) { return mapKm(mapCm * scale / 100000) + " km"; }

QString groundWorking(double mapCm, int scale)
{
    return mapKm(mapCm) + QString::fromUtf8(" cm × ") + mapScaleText(scale) + " = "
        + mapScaleText(roundAway(mapCm * scale)) + " cm = " + groundDistance(mapCm, scale);
}

QString gridWorking(double east, double north)
{
    const long long e = roundAway(east * 10), n = roundAway(north * 10);
    return "Eastings first: " + whole(e / 10) + " and " + whole(e % 10) + " tenths = " + whole(e)
        + ". Then northings: " + whole(n / 10) + " and " + whole(n % 10) + " tenths = " + whole(n)
        + ". The square: " + whole(static_cast<long long>(std::floor(east)))
        + whole(static_cast<long long>(std::floor(north))) + ".";
}

QString heightHere(double metres)
{
    const long long below = 50 * static_cast<long long>(std::floor(metres / 50));
    return "About " + whole(roundAway(metres)) + " m above sea level, between the " + whole(below) + " m and "
        + whole(below + 50) + " m contours";
}

QString gradientWorking(const MapSection& section)
{
    const int a = section.heightA(), b = section.heightB();
    const int d = std::abs(b - a);
    const long long m = roundAway(section.length() * 1000);
    return "A " + whole(a) + " m, B " + whole(b) + " m: a " + (b < a ? "fall" : "rise") + " of " + whole(d)
        + " m over " + mapKm(section.length()) + " km (" + whole(m) + " m). " + whole(m)
        + QString::fromUtf8(" ÷ ") + whole(d) + " = " + whole(section.oneIn()) + ".";
}

QString sightWorking(const MapSection& section)
{
    const std::optional<double> t = section.blockedAt();
    if (!t)
        return QStringLiteral("Nothing between them rises above the line of sight from A to B.");
    const double along = std::round(*t * section.length() * 10) / 10;
    return "The land " + mapKm(along) + " km from A (" + whole(roundAway(section.heightAt(*t)))
        + " m) rises above the line of sight from A to B.";
}

QString scaleWordsReading(int scale)
{
    return scaleLabel(scale) + " is " + scaleInWords(scale) + ", or " + scalePerKm(scale);
}

QString linearScaleReading(int scale)
{
    return "drawn with each main division 2 cm long, " + mapKm(2.0 * scale / 100000) + " km on the ground";
}

QString mapReading()
{
    return "Contours every 50 m; the hill's top (the trigonometrical station) "
        + whole(roundAway(MapLand::height(23.2, 45.8)))
        + " m; the river flows south; the escarpment faces west below the plateau in the east";
}

QString featureLabel(const MapFeature& feature)
{
    return feature.id == QLatin1String("trig")
        ? whole(roundAway(MapLand::height(feature.position.x(), feature.position.y())))
        : feature.name;
}

QString landReading(const Landform& landform)
{
    return QStringLiteral("The contour map on the left and the land itself, seen from ")
        + (landform.fromEast ? QStringLiteral("the east (north to the right)") : QStringLiteral("the south"))
        + QStringLiteral(", on the right");
}

QString sectionLineReading(const MapSection& section)
{
    return section.name + ": from A (" + MapFeature::gridReference(section.a) + ") to B ("
        + MapFeature::gridReference(section.b) + "), " + mapKm(section.length()) + " km, crossing "
        + whole(static_cast<long long>(section.crossings().size())) + " contours";
}

} // namespace qb::map
