#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QList>
#include <QString>

#include <optional>

namespace qb::foodtests {

using Argb = quint32;

// One food sample and how much of each tested nutrient it holds (0 to 1).
struct Food {
    QString id;    // the lab's key
    QString name;  // shown on its chip and in the drawing's title
    double starch = 0;
    double reducingSugar = 0;
    double nonReducingSugar = 0;  // sucrose
    double protein = 0;
    double fat = 0;
};

// The ten foods, in chip order.
const QList<Food>& foods();
std::optional<int> foodIndex(const QString& id);

enum class FoodTest { iodine, benedict, nonReducing, biuret, sudan, greaseSpot };
const QList<FoodTest>& allTests();
QString nameOf(FoodTest test);   // the lab value: "iodine", "benedict" …
QString labelOf(FoodTest test);  // the chip's text
QString looksFor(FoodTest test);
// How a question names the test inside its sentence ("iodine solution",
// "biuret test (NaOH, then copper(II) sulphate)"): lower case where the
// sentence needs it, while formulae and names keep their capitals.
QString inQuestion(FoodTest test);
std::optional<FoodTest> testNamed(const QString& name);

// What one test shows on one food.
struct FoodResult {
    Argb colour = 0;
    QString observation;
    QString inference;
    bool positive = false;
    bool layer = false;  // a red-stained oily layer (Sudan III)
    bool spot = false;   // a translucent spot that stays (grease spot)
};

// The result of a test on a food: only whether each amount is above 0
// matters, except for Benedict's grades of reducing sugar (from 0.3 orange,
// from 0.8 brick red, both bounds inclusive from below).
FoodResult runTest(const Food& food, FoodTest test);

// "starch, reducing sugar, protein …" of what the food holds, or
// "nothing tested for".
QString containsText(const Food& food);

// The parts of the light microscope, in chip order.
enum class Part { eyepiece, objective, nosepiece, coarse, fine, stage, diaphragm, mirror, arm, base };
const QList<Part>& allParts();
QString nameOf(Part part);
QString labelOf(Part part);
QString jobOf(Part part);
QString clueOf(Part part);
std::optional<Part> partNamed(const QString& name);

// The lenses the microscope offers, in order.
const QList<double>& eyepieces();
const QList<double>& objectives();

// The tool's number text: qb::fixedText, 2 places unless said.
QString n(double value, int places = 2);

// A practice question: kinds 0–2 numeric (total magnification, real size,
// magnification of a drawing), 3–5 choice (reading a test, the reagents,
// naming a part).
struct FoodQuestion : PracticeQuestion {
    static constexpr int kinds = 6;

    static FoodQuestion random(SeededRandom& rng, std::optional<int> previous = std::nullopt);
    static FoodQuestion make(int kind, SeededRandom& rng);

    // A choice: the correct option exactly. A number: within 1 % of the
    // answer, bound included, no floor.
    bool check(const QString& given) const;
    // The correct option, or the answer to 3 places with its unit.
    QString answerText() const;
};

} // namespace qb::foodtests
