#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <cstdint>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qb::electrolysis {

// One electrolysis cell: what is in it, what forms at each electrode and why.
// The texts hold Unicode sub- and superscripts (H₂SO₄, Cu²⁺, e⁻).
struct Cell {
    QString name;         // the menu's and the lab option's label
    QString electrolyte;  // as it reads inside a sentence
    QString electrodes;   // some end in a bracketed remark: "carbon (inert)"
    QString ions;
    QString cathodeProduct;
    QString cathodeEquation;
    QString anodeProduct;
    QString anodeEquation;
    QString why;
    QString after;
    bool cathodeGas = false;   // bubbles at the cathode, no deposit
    bool anodeGas = false;     // bubbles at the anode
    bool activeAnode = false;  // copper electrodes
};

// The five cells, in the menu's order, and their lab keys in the same order.
const std::vector<Cell>& cells();
const QStringList& cellIds();
// The position of the cell of this key; none for another key.
std::optional<int> cellIndex(const QString& key);

// The electrolyte's colour in the drawing, picked from the cell's name.
std::uint32_t electrolyteColour(const Cell& cell);

struct Metal {
    QString name;  // lower case; the lab option's key
    QString symbol;
    double mass;   // relative atomic mass
    int charge;    // on the ion
};

const std::vector<Metal>& metals();
std::optional<int> metalIndex(const QString& name);

inline constexpr double kFaraday = 96500;

// Faraday's laws for a current I (A) for t minutes: nothing rounded between
// the steps.
struct Faraday {
    double charge;     // Q = I t × 60, C
    double electrons;  // Q ÷ 96,500, mol
    double moles;      // of the metal: electrons ÷ z
    double mass;       // g: moles × A
};
Faraday faraday(const Metal& metal, double current, double minutes);

// The tool's number text: a whole number (within 1e-9) as an integer; else
// three significant figures with trailing zeros dropped, or one decimal
// place where three figures would need an exponent (999.5 up); ASCII "-".
QString e3(double x);

// A value to four decimal places, trailing zeros kept (0.0373, 0.0200).
QString fourPlaces(double x);

// The metal's words in the menu: "Copper (Cu = 64, ion charge 2+)".
QString metalWords(const Metal& metal);

// "carbon or platinum (inert)" → "carbon or platinum": a blank, an opening
// bracket and everything up to the last closing bracket removed.
QString withoutRemarks(const QString& text);

// A practice question. A choice question (kind 4) carries its options and
// the position of the right one as `answer`.
struct ElectroQuestion : PracticeQuestion {
    static constexpr int kKinds = 5;

    // A kind other than `previous`, then make() with the same source.
    static ElectroQuestion random(SeededRandom& rng, std::optional<int> previous);
    // Any kind outside 0 .. 3 builds kind 4.
    static ElectroQuestion make(int kind, SeededRandom& rng);

    // The first number in the text (commas dropped) within the larger of
    // 1 % of the answer and 0.005.
    bool check(const QString& typed) const;
    // e3 of the answer and the unit ("1.19 g"), or the right option.
    QString answerText() const;
};

} // namespace qb::electrolysis
