#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace qb::osmosis {

// The tool's numbers: qb::fixedText at two places unless told ("−" for a
// minus, trailing zeros dropped, a negative that rounds away written "0").
QString num(double value, int places = 2);

// A value folded into [0, 1] as if reflected off walls at 0 and 1: taken
// modulo 2 into [0, 2), then 2 − v past 1.
double fold(double value);

// A fixed cloud of dye particles in a tank (x from the left wall 0 to the
// right wall 1, y from the top 0 to the bottom 1). The start points and the
// random pushes come from a generator seeded with 7, so every opening shows
// the same cloud; positions are worked out from the time and temperature,
// never stepped, so the same settings always give the same picture.
class Diffusion {
public:
    static constexpr int kCount = 160;

    Diffusion();

    // How far a typical particle has wandered, as a fraction of the tank's
    // width: √(0.0018 t D), D the diffusion coefficient relative to 20 °C.
    static double spread(double seconds, double celsius);

    std::vector<QPointF> at(double seconds, double celsius) const;
    // The fraction of the particles strictly right of the middle.
    double rightHalf(double seconds, double celsius) const;
    static double rightHalfOf(const std::vector<QPointF>& points);

    const std::vector<QPointF>& starts() const { return start_; }

private:
    std::vector<QPointF> start_;
    std::vector<QPointF> push_;
};

// The rise of the level in an osmometer's tube, mm (negative: a fall).
double osmometerRise(double inside, double outside, double minutes);

// The six sucrose solutions of the strips practical (mol/dm³) and the four
// cell saps a potato may have.
inline constexpr std::array<double, 6> kSolutions{0, 0.2, 0.4, 0.6, 0.8, 1.0};
inline constexpr std::array<double, 4> kSaps{0.25, 0.3, 0.35, 0.4};
inline constexpr double kStripMass = 2.5;

// A potato, told by the sucrose concentration of its cell sap.
struct Potato {
    double sap = 0.3;

    // The true percentage change in mass of a strip left an hour in `c`.
    double change(double c) const;
    // The strip's mass after the hour, to 0.01 g (halves away from zero).
    double finalMass(double c) const;
    // The change worked out from the rounded masses, as recorded.
    double recorded(double c) const;
};

enum class CellKind { plant, blood };
enum class Bathed { water, isotonic, strong };

inline constexpr std::array<CellKind, 2> kCells{CellKind::plant, CellKind::blood};
inline constexpr std::array<Bathed, 3> kBaths{Bathed::water, Bathed::isotonic, Bathed::strong};

QString cellKey(CellKind kind);
QString cellLabel(CellKind kind);
QString bathedKey(Bathed bathed);
QString bathedLabel(Bathed bathed);
QString tonicity(Bathed bathed);

struct CellState {
    QString state;
    QString why;
};
CellState cellIn(CellKind kind, Bathed bathed);

// One practice question: kinds 0 (percentage change of a strip), 1 (the
// cell sap from two strips) and 5 (an osmometer's rate of rise) are typed;
// 2, 3 and 4 are multiple choice. Immutable once made.
struct OsmosisQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    static OsmosisQuestion random(SeededRandom& rng, std::optional<int> previous);
    // A question of this kind; a kind outside 0 … 4 makes kind 5.
    static OsmosisQuestion make(int kind, SeededRandom& rng);

    // Commas dropped, "−" read as a minus, the first number; right within
    // 0.011 for a concentration, else the larger of 1 % and 0.051.
    bool check(const QString& typed) const;
    // The right option, or the answer (two places for a concentration,
    // else one) with a space and its unit.
    QString answerText() const;
};

} // namespace qb::osmosis
