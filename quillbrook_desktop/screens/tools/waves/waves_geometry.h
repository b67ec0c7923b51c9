#pragma once

#include "quillbrook_desktop/screens/tools/waves/waves_model.h"

#include <cstdint>
#include <QString>

#include <vector>

namespace qb::waves {

// The drawings' numbers, worked out before painting and tested without
// pixels. A layout is `drawn` only where it has room, so no painter divides
// by zero or meets a NaN.

// The travelling wave: an upper band of 8 m of the wave and a lower band of
// the red particle's displacement against three periods.
struct WaveBands {
    bool drawn = false;
    double width = 0, height = 0;
    double u = 0;       // px per metre along the upper band
    double y0 = 0;      // the upper band's middle
    double hU = 0;      // its height
    double k = 0;       // px per metre of displacement, upper band
    double y1 = 0;      // the lower band's middle
    double hL = 0;      // its height
    double k2 = 0;      // px per metre of displacement, lower band
    double rowGap = 0;  // the longitudinal rows' spacing

    double x(double metres) const { return 40 + u * metres; }
    // A moment τ of the lower band's three periods.
    double timeX(double tau, double period) const { return 40 + (width - 60) * tau / (3 * period); }
};
WaveBands waveBands(double w, double h);

// The red particle rests 2 m along.
inline constexpr double kRedParticle = 2;
// The upper band shows 8 m.
inline constexpr double kBandMetres = 8;

// The first crest at or beyond 0.3 m at time t.
double crestAt(const Wave& wave, double t);
// "crest" is written only when one wavelength is at least 150 px wide.
bool crestWordShown(const WaveBands& bands, const Wave& wave);
// The longitudinal particles' swing: min(A, 0.18 λ).
double longitudinalSwing(const Wave& wave);
// Where a longitudinal particle resting x m along is drawn, in metres.
double longitudinalPlace(const Wave& wave, double x, double t);
// The compressions and rarefactions lettered at time t: those more than
// 0.15 m from either end of the band.
std::vector<double> compressions(const Wave& wave, double t);
std::vector<double> rarefactions(const Wave& wave, double t);
// The first compression at or beyond 0.3 m.
double firstCompression(const Wave& wave, double t);
// The first moment of the lower band's window at which the red particle is
// highest, and the moment the band marks (t mod 3T).
double firstPeakMoment(const Wave& wave);
double momentShown(const Wave& wave, double t);

// The standing wave: the string or pipe from 60 to W − 60 px.
struct HarmonicLayout {
    bool drawn = false;
    double left = 60, right = 0, middle = 0;
    double half = 0;  // the envelope's half-height d

    double x(double metres, double length) const { return left + (right - left) * metres / length; }
};
HarmonicLayout harmonicLayout(double w, double h, Medium medium);
// A whole wavelength fits in the length, so the λ arrow is drawn.
bool wavelengthArrow(const Harmonic& h);
// The amber text over the drawing: "λ = 0.8 m" with the arrow, else how the
// length holds the wavelength ("L = λ/2, so λ = 1.6 m").
QString wavelengthText(const Harmonic& h);
// "1st harmonic (the fundamental): 125 Hz".
QString harmonicHeading(const Harmonic& h);
// The picture's swing, 0.7 cycles a second: cos(1.4 π t).
double standingSwing(double t);

// The resonance tube standing in water.
struct TubeLayout {
    bool drawn = false;
    double axis = 0;     // b
    double scale = 0;    // px per cm of air column
    double water = 0;    // yW
    double mouth = 0;    // yT
};
TubeLayout tubeLayout(double w, double h, double columnCm);
// The sound's curves are drawn only above this loudness.
inline constexpr double kAudible = 0.05;
bool soundShown(double loudness);
// The meter's fill: green when loudest, amber when louder, else grey.
std::uint32_t meterColour(double loudness);
// The fork's prongs' sideways swing, px, six a second.
double prongSwing(double t);

} // namespace qb::waves
