#pragma once

#include "quillbrook_desktop/screens/tools/density/density_model.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <array>
#include <vector>

namespace qb::density {

// The drawings' geometry as plain numbers, worked out before painting. Each
// layout is `drawn` only where it has room; a part without room is left out
// (its flag false), so no painter divides by zero or meets a NaN.

// The block in a tank of liquid, on a panel of w × h.
struct TankLayout {
    bool drawn = false;
    QRectF tank;
    double surface = 0;  // the liquid's top
    double scale = 0;    // pixels per centimetre
    QRectF block;
    bool floats = false;
    double underPercent = 0;  // ρs ÷ ρl × 100 when it floats
};
TankLayout tankLayout(double w, double h, const Immersed& body, double lengthCm, double heightCm);

// An arrow pointing in at the probe: its shaft and its head's three points
// (the tip first).
struct PressureArrow {
    QLineF shaft;
    std::array<QPointF, 3> head;
};

struct GaugeTick {
    QLineF line;
    QPointF label;  // the number's centre
    int kPa = 0;
};

// The probe in a jar beside a pressure gauge.
struct DepthLayout {
    bool drawn = false;
    QRectF jar;
    double surface = 0;
    double metre = 0;  // D: the pixels of one metre of depth
    bool scaleDrawn = false;  // the depth scale and the probe (D > 0)
    std::vector<std::pair<QLineF, int>> scaleTicks;  // every 10 cm: the tick and its centimetres
    QPointF probe;
    double arrowLength = 0;  // a: 0 to 1, full from 13,600 Pa
    std::vector<PressureArrow> arrows;
    bool gaugeDrawn = false;  // R > 10
    QPointF centre;
    double radius = 0;
    std::vector<GaugeTick> ticks;
    double needleFraction = 0;  // f: 0 to 1, pinned from 14,000 Pa
    QLineF needle;
    bool offScale = false;
};
DepthLayout depthLayout(double w, double h, const Substance& liquid, double depthM);

// The body on a spring balance over an overflow can, with its catch beaker.
struct BalanceLayout {
    bool drawn = false;
    double x0 = 0;
    QRectF balance;
    double fullScale = 0;     // F, N
    double scaleLength = 0;   // L; the scale is drawn only when it is positive
    std::vector<std::pair<double, double>> ticks;  // (y, newtons)
    double pointerY = 0;
    double side = 0;  // the body's side, px
    QRectF body;
    double rim = 0, surface = 0, floor = 0;
    double left = 0, right = 0;  // the can's walls
    QRectF beaker;
    double fill = 0;  // c: 0 to 1, full from 600 g
};
BalanceLayout balanceLayout(double w, double h, const Immersed& body);

// The balance's full scale: the weight rounded up to a whole 10 N, at least 10.
double fullScale(double weight);

} // namespace qb::density
