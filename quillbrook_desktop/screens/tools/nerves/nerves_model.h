#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qb::nerves {

// One stage of the reflex arc; its place in the list (0–6) is its step.
struct ReflexStep {
    QString name;
    QString detail;
};
const QList<ReflexStep>& reflexSteps();

// The parts of the eye, in the order of their chips.
enum class EyePart {
    cornea, iris, pupil, lens, ciliary, ligament, aqueous, vitreous, retina, fovea, blindSpot, opticNerve, sclera, choroid
};
const QList<EyePart>& allEyeParts();
QString nameOf(EyePart part);  // the lab value: "cornea", "blindSpot" …
QString labelOf(EyePart part);
QString jobOf(EyePart part);
std::optional<EyePart> eyePartNamed(const QString& name);

enum class Sight { normal, shortSight, longSight };
const QList<Sight>& allSights();
QString nameOf(Sight sight);  // "normal", "short", "long"
QString labelOf(Sight sight);
QString detailOf(Sight sight);
std::optional<Sight> sightNamed(const QString& name);

// One part of the central nervous system.
struct BrainPart {
    QString key;
    QString name;
    QString job;
};
const QList<BrainPart>& brainParts();
std::optional<int> brainIndex(const QString& key);

// Nervous and hormonal coordination compared: seven rows of three texts,
// the first the header (its first text empty).
const QList<std::array<QString, 3>>& coordinationTable();

// Where light from the object comes to a focus, as a multiple of the
// distance to the retina (1 on it, above behind it, below in front of it),
// with its place and its sentence.
struct Focus {
    double ratio = 1;
    QString place;  // "On the retina", "Behind the retina", "In front of the retina"
    QString text;   // "on the retina: a clear image" …
};
Focus focusOf(Sight sight, bool near, bool glasses);

// A practice question; every kind is multiple choice: 0 the next stage of
// the arc, 1 a part of the eye from its job, 2 accommodation, 3 short and
// long sight, 4 the brain, 5 the nervous system, 6 the pupil reflex.
struct NerveQuestion : PracticeQuestion {
    static constexpr int kinds = 7;

    static NerveQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    // A kind outside 0–5 gives the pupil question.
    static NerveQuestion make(int kind, SeededRandom& rng);

    bool check(const QString& given) const { return choiceCheck(given, correct); }
    QString answerText() const { return correct; }
};

} // namespace qb::nerves
