#pragma once

#include "quillbrook/core/seeded_random.h"

#include <QString>

#include <optional>

namespace qb::vernier {

// The non-negative remainder of a by m (m > 0): −3 mod 10 is 7.
int mod(long long a, int m);

// One reading of an instrument: a vernier caliper (in cm) or a micrometer
// screw gauge (in mm), the object's true size and the instrument's zero
// error, both in hundredths of the unit. The scales show size + zero error.
struct Gauge {
    bool micrometer = false;
    int size = 0;
    int zeroError = 0;

    bool operator==(const Gauge&) const = default;

    // What the scales show, in hundredths.
    int shown() const { return size + zeroError; }
    QString unit() const { return micrometer ? QStringLiteral("mm") : QStringLiteral("cm"); }

    // |n| ÷ 100 with two decimals, "−" before a negative: 237 → "2.37",
    // −3 → "−0.03", 0 → "0.00".
    static QString hundredths(long long n);
    // hundredths(n), with "+" before it from 1 up.
    static QString signedText(long long n);

    // A typed reading in hundredths of this instrument's unit: blanks and
    // case ignored, "−" a minus, an optional "mm" or "cm" after the number
    // (converted to the instrument's unit); none for anything else, and for
    // a value beyond ±10¹² hundredths.
    std::optional<long long> parse(const QString& typed) const;

    // How the scales are read for a reading of a hundredths.
    QString readingSteps(int a) const;
    // How the zero error is read off the closed instrument (z ≠ 0).
    QString zeroSteps() const;
    // "Corrected: 3.43 − (+0.02) = 3.41 cm."
    QString correctedText() const;

    // The range of sizes: 0.50 to 9.50 cm, 1.00 to 24.00 mm.
    static int minSize(bool micrometer) { return micrometer ? 100 : 50; }
    static int maxSize(bool micrometer) { return micrometer ? 2400 : 950; }
};

// A random reading: the zero error first (with one: 1 to 5 hundredths, then
// its sign), then the size (0.50 to 9.49 cm, or 1.00 to 23.99 mm).
Gauge nextGauge(SeededRandom& rng, bool micrometer, bool withZeroError);

// The gauge the lab asks for: the typed size read as the instrument reads
// it and kept within its range, without a zero error; none when it does not
// read.
std::optional<Gauge> measuredGauge(bool micrometer, const QString& typed);

} // namespace qb::vernier
