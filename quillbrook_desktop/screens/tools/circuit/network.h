#pragma once

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace qb {

// How the circuit lab's resistors are joined. The names are what the lab
// protocol exchanges; the labels what the chips show.
enum class Layout { Series, Parallel, Mixed };

QString layoutName(Layout layout);   // "series", "parallel", "mixed"
QString layoutLabel(Layout layout);  // "Series", "Parallel", "Series and parallel"
inline constexpr Layout kLayouts[] = {Layout::Series, Layout::Parallel, Layout::Mixed};

// The circuit lab's number text: a value within 1e-9 of a whole number as
// that whole number; else three significant figures in fixed notation with
// the trailing zeros (and a bare point) dropped, or, where three figures
// would need an exponent, fixed with one place (1234.6; 0.0 for 1.5e-7).
// The minus is the plain hyphen-minus.
QString sig3(double x);

// A cell of e.m.f. E and internal resistance r driving resistors joined by a
// layout. Immutable; every value is worked out afresh from the four fields.
// The callers keep: every resistance positive; mixed has exactly three (R1
// in series with the pair R2, R3); series one or more, parallel two or more.
class Network {
public:
    using Pair = std::pair<double, double>;            // (current A, p.d. V)
    using Flow = std::pair<QString, double>;           // (run of wire, current A)
    using Line = std::pair<QString, QString>;          // (label, text)

    Network(Layout layout, double emf, double internal, std::vector<double> resistors);

    Layout layout() const { return layout_; }
    double emf() const { return emf_; }
    double internal() const { return internal_; }
    const std::vector<double>& resistors() const { return resistors_; }

    double external() const;
    double current() const;
    double terminal() const;
    double lost() const;
    // R2 × R3 / (R2 + R3): the mixed layout's parallel pair.
    double pair() const;
    // One (current, p.d.) per resistor, in order.
    std::vector<Pair> each() const;
    // The current in every run of wire the drawing animates, keyed "main",
    // "b0", "b1" ... and "span1" ..., in that order.
    std::vector<Flow> flows() const;
    // The worked solution.
    std::vector<Line> working() const;

private:
    Layout layout_;
    double emf_;
    double internal_;
    std::vector<double> resistors_;
};

// The current of a run in flows(); 0 for a key it does not hold.
double flowOf(const std::vector<Network::Flow>& flows, const QString& key);

// The moving current: dots 22 px apart along every run, moving 40 px/s per
// ampere; above 5.5 A in the main run every run slows by the same factor, so
// the main run moves at 220 px/s and the branches keep their proportions.
namespace dots {
inline constexpr double kGap = 22;
inline constexpr double kPerAmpere = 40;
inline constexpr double kFastest = 220;
inline constexpr double kLongestStep = 0.5;  // s: a longer gap moves nothing

// The speed of a run's dots, px/s.
double speed(const std::vector<Network::Flow>& flows, const QString& key);
// Moves every run's phase on by dt seconds, each kept in [0, 22); nothing
// when dt ≤ 0 or dt > 0.5 s (after a pause the dots do not jump). Whether
// anything moved.
bool advance(QHash<QString, double>& phases, const std::vector<Network::Flow>& flows, double dt);
// x mod 22 in [0, 22); 0 for a value that is not finite.
double wrap(double x);
} // namespace dots

} // namespace qb
