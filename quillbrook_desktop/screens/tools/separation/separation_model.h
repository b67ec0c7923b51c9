#pragma once

#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"
#include "quillbrook/core/seeded_random.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace qb::separation {

using Argb = quint32;

// The separation methods, in their fixed order; their names are lab values.
enum class SepMethod {
    filtration,
    decanting,
    centrifuge,
    evaporation,
    crystallisation,
    distillation,
    fractional,
    funnel,
    chromatography,
    sublimation,
    magnet
};

const QList<SepMethod>& allMethods();
QString nameOf(SepMethod m);
QString labelOf(SepMethod m);
// What the method does, used in the verdict for a method a mixture does not list.
QString summaryOf(SepMethod m);
std::optional<SepMethod> methodNamed(const QString& name);

// A method and what it does for (or why it fails on) one mixture.
using MethodNote = std::pair<SepMethod, QString>;

struct SepMixture {
    QString key;
    QString name;
    QString why;   // may end with a full stop
    SepMethod best;
    QList<MethodNote> works;  // the first entry is always `best`
    QList<MethodNote> fails;
    QString wanted;  // empty when what is wanted does not decide the method

    // Whether the method works on this mixture, and why: its own note when
    // the mixture lists the method, else the method's summary and the
    // mixture's reason.
    std::pair<bool, QString> tryWith(SepMethod method) const;
    // The note of a method the mixture lists as working (empty otherwise).
    QString worksText(SepMethod method) const;
};

// The eleven mixtures, in their fixed order.
const QList<SepMixture>& mixtures();
std::optional<int> mixtureIndex(const QString& key);

// Numbers as the tool writes them: at most `places` decimals, trailing zeros
// and a bare point dropped (8.00 → "8", 7.50 → "7.5").
QString n(double value, int places = 2);

// The chromatogram: samples spotted on the base line and their dyes.
struct Dye {
    QString name;  // its colour word
    Argb colour;
    double rf;
};
struct ChromaSample {
    QString name;
    QList<Dye> dyes;
};
const QList<ChromaSample>& chromaSamples();

// One sample's dye at a solvent front: "8 cm ÷ 10 cm = Rf 0.8", or "on the
// base line" at 0.
QString spotRowText(const Dye& dye, double front);
// The "spots" reading at a solvent front.
QString spotsReading(double front);

// The fractional distillation of 50 cm³ each of ethanol and water, heated
// steadily for `minutes`. A value that is not a number reads as the end.
struct DistilState {
    QString distilling;
    double ethanol;      // cm³ collected
    double temperature;  // °C at the top of the column
    double water;        // cm³ collected
};
DistilState distilAt(double minutes);

// The crude-oil fractions, top of the tower first.
struct Fraction {
    QString name;
    QString range;
    QString uses;
};
const QList<Fraction>& crudeFractions();

// A half step: round(value × 2) / 2, a value midway going up.
double toHalf(double value);

// The six kinds of practice question: Rf from distances, distance from Rf,
// the best method, the residue, the thermometer, a principle.
inline constexpr int kQuestionKinds = 6;
using SeparationQuestion = PracticeQuestion;

SeparationQuestion makeQuestion(int kind, SeededRandom& rng);
SeparationQuestion randomQuestion(SeededRandom& rng, std::optional<int> previousKind);
// The right choice, or the answer in at most two decimals and its unit.
QString questionAnswerText(const SeparationQuestion& q);
// A choice is right when it is the correct one exactly; a typed number when
// it is within max(1 % of the answer, 0.005).
bool checkAnswer(const SeparationQuestion& q, const QString& given);

} // namespace qb::separation
