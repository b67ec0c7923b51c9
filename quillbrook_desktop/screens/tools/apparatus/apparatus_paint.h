#pragma once

#include "quillbrook_desktop/screens/tools/apparatus/apparatus_model.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;

namespace qb {
class CachedLayer;
struct ToolArtCanvas;
} // namespace qb

namespace qb::apparatus {

// The tool's colour.
inline constexpr unsigned kToolColour = 0xFF0369A1;

// --- One piece of apparatus -------------------------------------------------

// The square a piece is drawn in: side the smaller of the rectangle's width
// and height, centred in it.
QRectF apparatusSquare(const QRectF& rect);
// The outline's width (at least 1.2) and the thin line's (at least 0.8) in a
// square of side s.
double outlineWidth(double s);
double thinWidth(double s);
// Whether the condenser is labelled "water in" and "water out" at side s.
bool condenserLabelled(double s);
// Draws the piece with this key into the square of `rect` (any other key
// draws the dropper); nothing when the square has no room.
void drawApparatus(QPainter& painter, const QString& id, const QRectF& rect);

// --- The gallery ------------------------------------------------------------

// A card of the gallery: its cell shrunk by 3 px, the name's font size and
// lines, the name's box and the drawing's rectangle above it. Empty (no
// room) when the card or its name has no width.
struct GalleryCard {
    QRectF card;
    double fontSize = 0;
    int nameLines = 0;
    QRectF name;
    QRectF drawing;
    bool drawn() const { return nameLines > 0; }
};
GalleryCard galleryCard(const QSizeF& canvas, int index);
// All 27 cards, the picked one tinted and outlined.
void paintGallery(QPainter& painter, const QSizeF& size, int picked);
// The gallery as the tool shows it: from `layer`, painted anew only when the
// picked piece or the size changes.
void paintGalleryFrame(QPainter& painter, const QSizeF& size, int picked, CachedLayer& layer);

// --- The measuring scale ----------------------------------------------------

// Where the enlarged window of the scale drawing puts things. Not `valid`
// when the window has no width or height (nothing is drawn in it then).
struct ScaleWindow {
    bool valid = false;
    QRectF window;        // the rounded window
    double k = 0;         // pixels per unit of the scale
    double cy = 0;        // the true level's height
    QPointF surface;      // the middle of the liquid surface
    QPointF sight;        // P: where the line of sight meets the scale
    QPointF eye;          // E: the line's end, where the eye is
    double valueY(const LabScale& scale, double level, double value) const;
};
ScaleWindow scaleWindow(const QSizeF& size, const LabScale& scale, double level, const QString& eye);
// The instrument on the left, the enlarged window with the line of sight,
// and the captions under it.
void paintScale(QPainter& painter, const QSizeF& size, const LabScale& scale, double level, const QString& eye);

// --- The gas set-up ---------------------------------------------------------

enum class Drier { none, quicklime, washBottle };

// The pieces of a set-up and where they stand, on a canvas of a size.
struct GasParts {
    double bench = 0;         // the bench line's height
    bool tubeOfSolids = false;
    bool flatFlask = false;   // a flat-bottomed flask (an unheated gas)
    QPointF flask;            // the flask's centre (no tube of solids)
    double radius = 0;
    std::vector<double> burners;  // the burners' x
    Drier drier = Drier::none;
    QRectF drierBox;
    Collect method = Collect::water;
    QRectF vessel;            // the jar or the syringe's barrel
    QRectF gas;               // the part of it the gas fills at t
    std::vector<QPointF> bubbles;  // their centres at t
};
GasParts gasParts(const QSizeF& size, const LabGas& gas, bool dry, double t);
// What stays still while the gas fills: bench, generator, drier, tubes,
// vessels, labels and the caption.
void paintGasStill(QPainter& painter, const QSizeF& size, const LabGas& gas, bool dry);
// What moves: the gas in the vessel, the plunger and the bubbles at t.
void paintGasMoving(QPainter& painter, const QSizeF& size, const LabGas& gas, bool dry, double t);
// Both.
void paintGasSetup(QPainter& painter, const QSizeF& size, const LabGas& gas, bool dry, double t);
// A frame of the set-up as the tool shows it: the still part from `still`
// (painted anew only when the gas, the drying or the size changes), the
// moving part over it.
void paintGasFrame(QPainter& painter, const QSizeF& size, const LabGas& gas, bool dry, double t, CachedLayer& still);

// --- The catalogue tile -----------------------------------------------------

// A conical flask with its liquid beside a burette.
void drawApparatusTile(ToolArtCanvas& canvas);

} // namespace qb::apparatus
