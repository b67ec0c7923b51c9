#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::weather {

// A practice question of the weather tool, of six kinds: 0 the mean daily
// temperature, 1 the diurnal range, 2 a station's annual range, 3 its total
// rainfall, 4 the depression of the wet bulb (all typed) and 5 the
// instruments (one pick of four).
struct WeatherQuestion : PracticeQuestion {
    static constexpr int kinds = 6;

    // A kind other than `previous`, drawn from the generator, then made.
    static WeatherQuestion random(SeededRandom& rng, std::optional<int> previous);
    // Kinds 2 and 3 make their own station with the same generator.
    static WeatherQuestion make(int kind, SeededRandom& rng);

    // The right option, or the answer in the tool's number text with its unit.
    QString answerText() const;
    // A choice: exactly the right option. Typed: the first number of the text
    // (commas dropped, "−" read as "-") within 0.5 % of the answer + 0.051.
    bool check(const QString& typed) const;
};

} // namespace qb::weather
