#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace qb::photo {

// The tool's numbers: qb::fixedText at one place unless told.
QString num(double value, int places = 1);

// One set-up of the pondweed experiment: the lamp `distance` (cm), the
// hydrogencarbonate `co2` (%) and the water `temperature` (°C).
struct Pondweed {
    double distance = 20;
    double co2 = 1;
    double temperature = 25;

    // The relative light intensity: 100 × (10 ÷ d)², 100 at 10 cm.
    double light() const;
    // The bubbles a minute the light alone allows: (10 ÷ d)² × 100 × 0.6,
    // worked in that order.
    double byLight() const;
    // The carbon-dioxide cap, (c + 0.05) × 40 bubbles a minute.
    double cap() const;
    // The temperature factor, 0 to 1: halving every 10 °C under 32 °C,
    // falling off over 16 °C above it.
    double warmth() const;
    // The least of byLight, the cap and 48, taken left to right: always
    // bit for bit one of the three.
    double least() const;
    double rate() const;
    // The rate at a relative light intensity x, with this plant's carbon
    // dioxide and temperature.
    double rateAt(double x) const;
    // What holds the rate back, by exact comparison with `least`: on a tie
    // light wins over carbon dioxide and the ceiling, carbon dioxide over
    // the ceiling (which is worded as temperature).
    QString limiting() const;
};

// One digestive enzyme; all share the optimum temperature of 37 °C.
struct Enzyme {
    QString key;  // the "enzyme" lab option
    QString name;
    QString place;
    QString substrate;
    QString products;
    double bestPh = 7;

    double activity(double celsius, double ph) const;
    // At 50 °C or more, or more than 4 pH units from the best.
    bool denatured(double celsius, double ph) const;
    // 60 ÷ activity seconds; none when the activity is under 0.02.
    std::optional<double> digestTime(double celsius, double ph) const;
};

// Salivary amylase, pepsin, trypsin and lipase, in that order.
const std::array<Enzyme, 4>& enzymeTable();

// One practice question: kinds 0 to 3 typed, 4 to 7 multiple choice, whose
// right option is at `correctIndex` (also kept as `correct`). Immutable.
struct PhotoQuestion : PracticeQuestion {
    static constexpr int kKinds = 8;
    int correctIndex = 0;

    static PhotoQuestion random(SeededRandom& rng, std::optional<int> previous);
    // A question of this kind; a kind outside 0 … 6 makes kind 7.
    static PhotoQuestion make(int kind, SeededRandom& rng);
    // The options (the right one first) in a uniformly shuffled order, and
    // the place the right one took.
    static std::pair<QStringList, int> shuffle(SeededRandom& rng, const QStringList& options);

    // A typed number within the larger of 0.5 % and 0.0005; never right for
    // a multiple-choice kind (those are judged by the picked index).
    bool check(const QString& typed) const;
    // The right option, or the answer at four places: "%" straight after,
    // another unit after a space.
    QString answerText() const;
};

} // namespace qb::photo
