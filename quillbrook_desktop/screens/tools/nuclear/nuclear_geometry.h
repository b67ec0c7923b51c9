#pragma once

#include "quillbrook_desktop/screens/tools/nuclear/nuclear_model.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace qb::nuclear {

// Where the half-life picture's grid and graph stand on a canvas: side by
// side when the canvas is wider than 1.2 times its height, else the grid
// above the graph. None when the grid has no side or the graph box is
// turned inside out.
struct DecayLayout {
    bool wide = false;
    QRectF grid;  // a square, 20 cells a side
    QRectF box;   // the graph: 0 to 6 half-lives across, 0 to 400 nuclei up

    double cell() const { return grid.width() / 20; }
    QPointF nucleus(int i) const;
    QPointF graph(double t, double n) const;
};
std::optional<DecayLayout> decayLayout(const QSizeF& size);

// "173 of 400 nuclei not yet decayed".
QString decayCaption(const Sample& sample, double t);

// The words of the equations picture: the latest decay as an equation, or
// the starting nucleus alone.
struct EquationTexts {
    struct Symbol {
        int massNumber;
        int atomicNumber;
        QString symbol;
        QString name;  // written under it
    };
    bool equation = false;
    Symbol parent, daughter, particle;  // only `parent` without a decay
    QString massLine;                   // "Mass numbers: 238 = 234 + 4"
    QString atomicLine;                 // "Atomic numbers: 90 = 91 + (−1)"
    QString startLine;                  // "Uranium-238: 146 neutrons and 92 protons"
};
EquationTexts equationTexts(const std::vector<Nuclide>& steps, const std::vector<Decay>& decays);

// The penetration chart's rows: the first at c = 0.52 H, then d apart,
// d = min((H − c − 40) ÷ 3, 56); the absorbers at 0.3, 0.55 and 0.8 of
// L = W − 90 from x = 60. None when d or L is not above 0.
struct ChartRows {
    double c = 0;
    double d = 0;
    double paper = 0, aluminium = 0, lead = 0;  // the bars' middles
};
std::optional<ChartRows> chartRows(const QSizeF& size);

} // namespace qb::nuclear
