#pragma once

#include "quillbrook_desktop/screens/tools/weather/weather_model.h"

#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <utility>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::weather {

// What the instrument drawing shows: the chosen instrument and every
// reading the tool holds.
struct InstrumentReading {
    Instrument instrument = Instrument::six;
    double max = 33;
    double min = 22;
    double dry = 30;
    double wet = 25;
    double collected = 100;  // cm³
    double pressure = 1013;  // mb
    double windKmh = 25;
    int windFrom = 4;        // index into windPoints
};

// The geometry of the drawings, worked out apart from the painting so that
// it can be checked. Every scale of a glass thermometer tops out at 45 °C.

// The height of v on a thermometer whose scale starts at `lowest` at its
// foot `base` and rises `height` to 45 °C; inverted, v grows downwards from
// the top.
double thermometerY(double v, double base, double height, double lowest, bool inverted = false);

// The bottoms of Six's thermometer's indexes: (maximum's on the right tube,
// minimum's on the left, inverted tube).
std::pair<double, double> sixIndexBottoms(const QSizeF& size, double max, double min);

// The barometer's needle angle for a pressure (radians, clockwise from the
// positive x axis): 960 mb lower left, 1000 straight up, 1040 lower right.
double dialAngle(double mb);

// The measuring cylinder beside the rain gauge: the inside of its walls and
// the water in it, filled to depth ÷ 50 mm (held to empty … full).
struct GaugeCylinder {
    QRectF walls;
    QRectF water;
};
GaugeCylinder gaugeCylinder(const QSizeF& size, double collected);

// The wind vane and the three arrows of the wind, for a wind from the point
// `from`: the arrowhead points to where the wind comes from.
struct WindVane {
    QPointF tail, tip;
    QPolygonF head, fin;
    std::array<QLineF, 3> arrows;  // from the outer end to the point, inwards
};
WindVane windVane(const QSizeF& size, int from);

// The climate graph's plot area, its twelve rainfall bars (0 … 500 mm) and
// the twelve points of the temperature line (15 … 35 °C), both held to the
// plot. An empty plot when the canvas has no room for one.
struct ClimateLayout {
    QRectF plot;
    double slot = 0;
    std::array<QRectF, 12> bars{};
    std::array<QPointF, 12> points{};
};
ClimateLayout climateLayout(const QSizeF& size, const Station& station);

// The caption above an instrument ("Barometer: 1,013 mb").
QString instrumentCaption(const InstrumentReading& reading);
// The title of the climate graph.
QString climateTitle(const Station& station);

// The chosen instrument with its reading and caption.
void paintInstrument(QPainter& painter, const QSizeF& size, const InstrumentReading& reading);
// The station's climate graph. With a layer, the graph is kept as an image
// under `key` and drawn again only for another key (another station) or size.
void paintClimate(QPainter& painter, const QSizeF& size, const Station& station, CachedLayer* layer = nullptr,
                  const QString& key = {});

// The catalogue tile: an anemometer and a thermometer.
void drawWeatherTile(ToolArtCanvas& canvas);

} // namespace qb::weather
