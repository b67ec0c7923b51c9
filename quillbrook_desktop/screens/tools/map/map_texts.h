#pragma once

#include "quillbrook_desktop/screens/tools/map/map_land.h"

#include <QString>

namespace qb::map {

// The texts the map reading screen writes from its state.

// "1:50 000", the scale chip's label.
QString scaleLabel(int scale);
// "1 cm to 0.5 km".
QString scaleInWords(int scale);
// "2 cm to 1 km".
QString scalePerKm(int scale);
// "3.7 km", the ground distance of a map distance.
QString groundDistance(double mapCm, int scale);
// "7.4 cm × 50 000 = 370 000 cm = 3.7 km".
QString groundWorking(double mapCm, int scale);

// How the six-figure reference of a point is built, tenths and square.
QString gridWorking(double east, double north);
// "About 250 m above sea level, between the 250 m and 300 m contours".
QString heightHere(double metres);

// The section's average gradient, worked: "A 180 m, B 111 m: a fall …".
QString gradientWorking(const MapSection& section);
// Whether anything rises above the line of sight, and where.
QString sightWorking(const MapSection& section);

// The label beside a feature's symbol on the map: the trig station's spot
// height in whole metres ("560"), every other feature its name.
QString featureLabel(const MapFeature& feature);

// The lab's readings that are not a tile's own text.
// "1:50 000 is 1 cm to 0.5 km, or 2 cm to 1 km".
QString scaleWordsReading(int scale);
// What the linear scale's main divisions stand for.
QString linearScaleReading(int scale);
// What the map shows.
QString mapReading();
// What the relief drawing shows, from the side its caption names.
QString landReading(const Landform& landform);
// "Up the escarpment: from A (260466) to B (296466), 3.6 km, crossing 6 contours".
QString sectionLineReading(const MapSection& section);

} // namespace qb::map
