#include "quillbrook_desktop/screens/tools/waves/waves_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::waves {

namespace {
constexpr double kTurn = 2 * std::numbers::pi;

double positiveMod(double x, double m) {
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

// Positions start, start + λ, … strictly inside the band's lettered part.
std::vector<double> lettered(double start, double lambda) {
    std::vector<double> out;
    if (!(lambda > 0)) return out;
    for (double x = start; x < kBandMetres - 0.15; x += lambda)
        if (x > 0.15) out.push_back(x);
    return out;
}

double atOrBeyond(double x, double lambda, double from) {
    if (!(lambda > 0)) return from;
    while (x < from) x += lambda;
    return x;
}
} // namespace

WaveBands waveBands(double w, double h) {
    WaveBands b;
    if (!std::isfinite(w) || !std::isfinite(h)) return b;
    b.width = w;
    b.height = h;
    b.hU = 0.56 * h - 40;
    b.hL = 0.32 * h - 30;
    b.drawn = w > 60 && b.hU > 0 && b.hL > 0;
    if (!b.drawn) return b;
    b.u = (w - 60) / kBandMetres;
    b.y0 = (40 + 0.56 * h) / 2;
    b.k = 0.76 * b.hU;
    b.y1 = (0.68 * h + h - 30) / 2;
    b.k2 = 0.84 * b.hL;
    b.rowGap = std::min(13.0, b.hU / 11);
    return b;
}

double crestAt(const Wave& wave, double t) {
    const double l = wave.wavelength;
    return atOrBeyond(positiveMod((wave.frequency * t + 0.25) * l, l), l, 0.3);
}

bool crestWordShown(const WaveBands& bands, const Wave& wave) { return bands.u * wave.wavelength >= 150; }

double longitudinalSwing(const Wave& wave) { return std::min(wave.amplitude, 0.18 * wave.wavelength); }

double longitudinalPlace(const Wave& wave, double x, double t) {
    return x + longitudinalSwing(wave) * std::sin(kTurn * (x / wave.wavelength - wave.frequency * t));
}

std::vector<double> compressions(const Wave& wave, double t) {
    const double l = wave.wavelength;
    return lettered(positiveMod((wave.frequency * t + 0.5) * l, l), l);
}

std::vector<double> rarefactions(const Wave& wave, double t) {
    const double l = wave.wavelength;
    return lettered(positiveMod(wave.frequency * t * l, l), l);
}

double firstCompression(const Wave& wave, double t) {
    const double l = wave.wavelength;
    return atOrBeyond(positiveMod((wave.frequency * t + 0.5) * l, l), l, 0.3);
}

double firstPeakMoment(const Wave& wave) {
    const double phase = kRedParticle / wave.wavelength - 0.25;
    return (phase - std::floor(phase)) / wave.frequency;
}

double momentShown(const Wave& wave, double t) { return positiveMod(t, 3 * wave.period()); }

HarmonicLayout harmonicLayout(double w, double h, Medium medium) {
    HarmonicLayout l;
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 120 || h <= 0) return l;
    l.drawn = true;
    l.right = w - 60;
    l.middle = h / 2;
    l.half = (medium == Medium::string ? 0.16 : 0.15) * h;
    return l;
}

bool wavelengthArrow(const Harmonic& h) { return h.wavelength() <= h.length + 1e-9; }

QString wavelengthText(const Harmonic& h) {
    const QString lambda = w3(h.wavelength()) + QStringLiteral(" m");
    if (wavelengthArrow(h)) return QStringLiteral("\u03BB = ") + lambda;
    const QString fit = h.medium == Medium::closedPipe
                            ? QStringLiteral("L = ") + (h.n == 1 ? QString() : QString::number(h.n)) + QStringLiteral("\u03BB/4")
                            : QStringLiteral("L = \u03BB/2");
    return fit + QStringLiteral(", so \u03BB = ") + lambda;
}

QString harmonicHeading(const Harmonic& h) {
    return Harmonic::ordinal(h.n) + QStringLiteral(" harmonic") + (h.n == 1 ? QStringLiteral(" (the fundamental)") : QString()) +
           QStringLiteral(": ") + w3(h.frequency()) + QStringLiteral(" Hz");
}

double standingSwing(double t) { return std::cos(0.7 * kTurn * t); }

TubeLayout tubeLayout(double w, double h, double columnCm) {
    TubeLayout l;
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(columnCm) || w <= 60 || h <= 150) return l;
    l.drawn = true;
    l.axis = 0.42 * w;
    l.scale = (h - 150) / 100;
    l.water = h - 46;
    l.mouth = l.water - columnCm * l.scale;
    return l;
}

bool soundShown(double loudness) { return loudness > kAudible; }

std::uint32_t meterColour(double loudness) {
    if (loudness > kLoudest) return 0xFF16A34A;
    if (loudness > kLouder) return 0xFFF59E0B;
    return 0xFF94A3B8;
}

double prongSwing(double t) { return 1.5 * std::sin(6 * kTurn * t); }

} // namespace qb::waves
