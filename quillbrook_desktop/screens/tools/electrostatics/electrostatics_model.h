#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/lab/lab_records.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_polyline.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qb::electrostatics {

// The force in newtons between two charges in μC, r metres apart: positive
// when they repel, negative when they attract.
double coulomb(double q1, double q2, double r);

// The tool's plain number: fixedText at `places` (2 unless told).
QString n(double x, int places = 2);
// "10" and the power in superscript digits: 10⁻⁷.
QString ten(int power);
// The tool's result text: three significant figures with their trailing
// zeros from 0.001 to below 10⁶ (whole numbers from 100 up), otherwise
// standard form "1.20 × 10⁻⁷". A negative keeps the ASCII "-".
QString sig(double x);
// A charge as its slider and label show it: "+2 μC", "−3 μC", "0 μC".
QString chargeText(double q);

// One traced field line, in canvas pixels: its points from the start, and
// the point and direction (along the field) of its arrowhead when it got
// that far.
struct FieldLine {
    int from = 0;  // 0 for q1, 1 for q2
    std::vector<QPointF> points;
    std::optional<QPointF> arrowAt;
    QPointF arrowDirection;  // unit, along the field at arrowAt
    // The points drawn: `points` simplified to within a quarter pixel.
    std::vector<QPointF> drawn;
};

// The two charges on a canvas and the lines they send.
struct FieldPicture {
    std::array<QPointF, 2> centres;
    std::array<double, 2> charges{};  // μC; a negative zero is zero
    std::vector<FieldLine> lines;
};

// Where the two charges sit on a canvas for a distance in cm.
std::array<QPointF, 2> chargeCentres(double rCm, const QSizeF& size);
// How many lines a charge sends: 4 to 24, none for zero.
int linesFrom(double q);
// The field lines of q1 (left) and q2 (right), r cm apart, on a canvas of
// this size: positive charges send theirs along the field, a negative one
// sends lines against it only when neither charge is positive. Each line
// takes 3-px midpoint steps, at most 900, and stops on leaving the canvas,
// where the field vanishes, or 12 px from the other charge. A canvas
// without room gets no lines.
FieldPicture traceField(double q1, double q2, double rCm, const QSizeF& size);

// The last trace, kept by its inputs: a paint comes with every expose, and
// the settings change far less often.
class FieldCache {
public:
    const FieldPicture& get(double q1, double q2, double rCm, const QSizeF& size);
    int traces() const { return traces_; }

private:
    std::optional<std::array<double, 5>> key_;
    FieldPicture picture_;
    int traces_ = 0;
};

// A gold-leaf electroscope: its charge (0, 2 or −2), a rod near its cap (0,
// 1 or −1) and whether a finger earths the cap.
struct Electroscope {
    int charge = 0;
    int rod = 0;
    bool earthed = false;

    // The signed charge on the leaves; 0 while earthed.
    double leaves() const;
    // 0 (closed) to 1 (fully apart).
    double spread() const;
    QString leavesText() const;
    // "positively charged", "negatively charged" or "uncharged".
    QString stateText() const;
    QString explain() const;

    // The changes the controls make.
    // A charge given to it: the finger comes off.
    Electroscope withCharge(int c) const;
    // A rod brought near or taken away; taking it away while earthed
    // leaves nothing on the cap.
    Electroscope withRod(int r) const;
    // The finger put on or taken off: off with a rod near leaves the charge
    // opposite to the rod's; on without a rod clears the charge.
    Electroscope withEarthed(bool on) const;

    bool operator==(const Electroscope&) const = default;
};

// "positive" or "negative" for a non-zero whole number, "none" for 0.
QString signWord(int x);

// How three capacitors are joined.
enum class Joined { Series, Parallel, Mixed };
QString joinedKey(Joined joined);
QString joinedLabel(Joined joined);
const LabOptions& joinedOptions();
std::optional<Joined> joinedFromKey(const QString& key);

// Three capacitors (μF) across a supply (V): charges in μC, energy in μJ.
struct Bank {
    Joined joined = Joined::Series;
    std::array<double, 3> caps{3, 6, 2};
    double volts = 12;

    double total() const;
    double charge() const { return total() * volts; }
    double energy() const { return total() * 0.5 * volts * volts; }
    struct Share {
        double charge = 0;  // μC
        double volts = 0;   // V
    };
    std::array<Share, 3> each() const;
};

// A material between the plates.
struct Dielectric {
    QString id;
    QString name;
    double permittivity = 1;  // relative
};
const std::array<Dielectric, 5>& dielectrics();
const LabOptions& dielectricOptions();
std::optional<int> dielectricIndex(const QString& id);

inline constexpr double kEpsilon0 = 8.85e-12;  // F/m
// A parallel-plate capacitor in farads: area in cm², gap in mm.
double plateCapacitance(double permittivity, double areaCm2, double gapMm);

// One practice question: seven kinds on Coulomb's law and capacitors, the
// answer read in standard form and right within 1 %.
struct StaticsQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;
    static StaticsQuestion random(SeededRandom& rng, std::optional<int> previous);
    // Any kind outside 0 to 5 is kind 6.
    static StaticsQuestion make(int kind, SeededRandom& rng);

    // The number a learner typed, read as these questions read it:
    // superscripts made plain, "," and spaces dropped, "×10^", "x10^",
    // "×10" and "x10" read as "e", then the first number with its exponent.
    static std::optional<double> read(const QString& typed);
    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::electrostatics
