#include "quillbrook_desktop/screens/tools/foodtests/foodtests_model.h"

#include <array>

namespace qb::foodtests {
namespace {

QString w(const char* utf8) { return QString::fromUtf8(utf8); }

FoodQuestion numeric(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<FoodQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

FoodQuestion choice(int kind, QString text, QStringList working, QStringList options, QString correct, SeededRandom& rng) {
    return choiceQuestion<FoodQuestion>(kind, std::move(text), std::move(working), shuffledChoices(rng, std::move(options)),
                                        std::move(correct));
}

struct Reagent {
    const char* question;
    const char* answer;
    std::array<const char*, 3> wrong;
    const char* reason;
};
constexpr std::array<Reagent, 4> kReagents{{
    {"Which reagent is used to test for starch?", "Iodine solution",
     {"Benedict's solution", "Biuret reagent", "Sudan III"}, "Iodine turns blue-black with starch."},
    {"Benedict's test for a reducing sugar needs", "heating in a water bath",
     {"adding dilute acid first", "cooling in ice", "no reagent"},
     "Benedict's solution reacts with a reducing sugar only on heating, giving green, orange or brick-red."},
    {"The biuret test gives a purple colour with", "protein", {"starch", "glucose", "fat"},
     "Copper(II) ions in alkali turn purple with the peptide bonds of proteins."},
    {"Why is sucrose boiled with dilute HCl before the Benedict test?", "to break it into reducing sugars",
     {"to kill bacteria", "to dissolve the fat", "to make it blue"},
     "Sucrose is a non-reducing sugar; acid hydrolysis splits it into glucose and fructose, which are reducing."},
}};

// The test a reading question asks about: the first that applies.
FoodTest firstTest(const Food& food) {
    if (food.starch > 0) return FoodTest::iodine;
    if (food.reducingSugar > 0) return FoodTest::benedict;
    if (food.protein > 0) return FoodTest::biuret;
    if (food.fat > 0) return FoodTest::sudan;
    return FoodTest::nonReducing;
}

} // namespace

FoodQuestion FoodQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kinds, previous), rng);
}

FoodQuestion FoodQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double e = pick(rng, eyepieces());
        const double o = pick(rng, objectives());
        return numeric(0,
                       w("A microscope has a ×") + n(e) + w(" eyepiece and a ×") + n(o)
                           + w(" objective. What is its total magnification?"),
                       {w("Total magnification = eyepiece × objective"),
                        w("= ") + n(e) + w(" × ") + n(o) + w(" = ×") + n(e * o)},
                       e * o, QString());
    }
    case 1: {
        const double m = pick(rng, {40.0, 100.0, 400.0});
        const double i = pick(rng, {8.0, 12.0, 20.0, 30.0});
        return numeric(1,
                       w("An image of a cell measures ") + n(i) + w(" mm at a magnification of ×") + n(m)
                           + w(". What is the real size of the cell, in mm?"),
                       {w("Real size = image size ÷ magnification"),
                        w("= ") + n(i) + w(" ÷ ") + n(m) + w(" = ") + n(i / m, 3) + w(" mm")},
                       i / m, w("mm"));
    }
    case 2: {
        const double r = pick(rng, {0.05, 0.1, 0.2});
        const double d = pick(rng, {10.0, 20.0, 40.0});
        return numeric(2,
                       w("A cell ") + n(r) + w(" mm long appears ") + n(d)
                           + w(" mm long in a drawing. What is the magnification of the drawing?"),
                       {w("Magnification = image size ÷ real size"),
                        w("= ") + n(d) + w(" ÷ ") + n(r) + w(" = ×") + n(d / r)},
                       d / r, QString());
    }
    case 3: {
        static const QStringList asked{w("glucose"), w("sucrose"), w("starch"), w("egg"), w("oil"), w("yam"), w("honey")};
        const Food& food = foods()[*foodIndex(pick(rng, asked))];
        const FoodTest test = firstTest(food);
        const FoodResult r = runTest(food, test);
        const QString correct = looksFor(test);
        QStringList options{correct};
        for (const char* other : {"starch", "a reducing sugar", "protein", "fat or oil", "a non-reducing sugar"})
            if (options.size() < 4 && w(other) != correct) options << w(other);
        return choice(3,
                      w("A food sample was tested with ") + inQuestion(test) + w(". ") + r.observation
                          + w(" What does the sample contain?"),
                      {r.inference}, options, correct, rng);
    }
    case 4: {
        const Reagent& row = pick(rng, kReagents);
        return choice(4, w(row.question), {w(row.reason)},
                      {w(row.answer), w(row.wrong[0]), w(row.wrong[1]), w(row.wrong[2])}, w(row.answer), rng);
    }
    default: {
        const Part part = pick(rng, allParts());
        QStringList others;
        for (Part p : allParts())
            if (p != part) others << labelOf(p);
        rng.shuffle(others);
        QStringList options{labelOf(part)};
        options << others.mid(0, 3);
        return choice(5, w("Which part of the microscope is this: ") + clueOf(part) + w("?"), {jobOf(part)}, options,
                      labelOf(part), rng);
    }
    }
}

bool FoodQuestion::check(const QString& given) const {
    if (isChoice()) return choiceCheck(given, correct);
    return answer && numericCheck(given, *answer, Tolerance{0.01, 0});
}

QString FoodQuestion::answerText() const {
    if (isChoice()) return correct;
    return unit.isEmpty() ? n(*answer, 3) : n(*answer, 3) + QLatin1Char(' ') + unit;
}

} // namespace qb::foodtests
