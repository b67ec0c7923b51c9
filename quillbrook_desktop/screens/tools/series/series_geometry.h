#pragma once

#include "quillbrook_desktop/screens/tools/series/series_model.h"

#include <QString>

#include <optional>
#include <vector>

namespace qb::series {

// The drawings' numbers, worked out before painting and tested without
// pixels. A layout is `drawn` only where it has room, so no painter divides
// by zero or meets a NaN.

// One bar of a progression's drawing.
struct SeriesBar {
    double x = 0, width = 0;    // left edge and width
    double y0 = 0, y1 = 0;      // from the zero line to the term's value
    double stackTop = 0;        // the AP's pairing: the reversed term stacked on it
    bool last = false;
    QString value;              // the term's label; empty when not labelled
    QString number;             // the term's number under the bar; empty when not shown
};

// The arithmetic progression's bars, paired into twice the sum when every
// term is 0 or more and there is more than one.
struct ApLayout {
    bool drawn = false;
    bool pairing = false;
    double zeroY = 0;
    double pairY = 0;  // the pairing's common height, T1 + Tn
    std::vector<SeriesBar> bars;
    QString caption;
};
ApLayout apLayout(const Ap& ap, int n, double w, double h);

// The geometric progression's bars, its running sums and the sum to infinity.
struct GpLayout {
    bool drawn = false;
    double zeroY = 0;
    std::vector<SeriesBar> bars;
    std::vector<double> sumX, sumY;  // the running sum's points
    std::optional<double> infinityY;
    QString infinityLabel;           // "S∞ = 16"
    std::vector<std::pair<double, double>> dashes;  // x from, x to
    QString caption;
};
GpLayout gpLayout(const Gp& gp, int n, double w, double h);

// Pascal's triangle, rows 0 to max(6, n); row n shaded, its entry k highlighted.
struct PascalCell {
    int row = 0, column = 0;
    double x = 0, y = 0, radius = 0;
    QString text;
    double fontSize = 0;
    bool onRow = false, highlighted = false;
};
struct PascalLayout {
    bool drawn = false;
    int rows = 0;   // the last row drawn
    double cell = 0;
    std::vector<PascalCell> cells;
    QString caption;  // with the power in superscript digits
};
PascalLayout pascalLayout(int n, int k, double w, double h);

} // namespace qb::series
