#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qb::evolution {

// One trait measured in a class of 40: its classes and how many students
// fall in each.
struct ClassTrait {
    QString id;
    QString name;
    QString unit;  // empty for none
    QStringList bins;
    std::vector<int> counts;
    bool continuous = false;
    QString note;

    // The bin of the first class, from the left, with the largest count.
    QString mode() const;
    int largest() const;
};

// The five traits, in order.
const std::vector<ClassTrait>& classTraits();
// The trait with this id; none for an unknown one.
const ClassTrait* classTrait(const QString& id);

// Peppered moths on bark: the dark fraction and every generation bred.
struct MothWorld {
    static constexpr double kStart = 0.05;
    static constexpr double kHidden = 0.9;    // survival of a moth hidden on the bark
    static constexpr double kShowing = 0.5;   // survival of one that stands out

    double dark = kStart;
    bool sooty = false;
    std::vector<std::pair<double, bool>> history;  // (dark after, bred on sooty bark)

    // Breeds one generation on the bark as it is.
    void next();
    // Back to 5 % dark on clean bark with no history.
    void reset();
    int generations() const { return int(history.size()); }
    // 0.05, then the fraction after each generation.
    std::vector<double> curve() const;
};

struct TitledText {
    QString title;
    QString text;
};

const std::vector<TitledText>& darwinSteps();
const std::vector<TitledText>& lamarckSteps();
const std::vector<TitledText>& evidence();

// The tool's practice question: seven kinds, all multiple choice.
struct EvolutionQuestion : PracticeQuestion {
    static constexpr int kKinds = 7;

    // A kind other than `previous`.
    static EvolutionQuestion random(SeededRandom& rng, std::optional<int> previous);
    static EvolutionQuestion make(int kind, SeededRandom& rng);
};

// The options of the class question for a count: the count, then count + 2,
// − 2, + 4, + 5, − 3, + 7, each when not negative and new, until four.
QStringList countOptions(int count);

} // namespace qb::evolution
