#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qb::waves {

// The tool's number text: 1 place from |x| ≥ 100, 2 from 10, 3 from 1, else
// 4 (zero too); trailing zeros and a bare point dropped; "−" for a minus.
QString w3(double x);

// A tube length as the tool writes it: one place, ".0" kept ("30.0").
QString cm1(double x);

// The nearest whole multiple of `step` (the columns' sliders snap so, whatever
// value arrives); a value that is not finite gives 0.
double snapTo(double value, double step);

// A travelling wave moving towards +x.
struct Wave {
    double amplitude = 0.3;   // m
    double wavelength = 1.6;  // m
    double frequency = 1;     // Hz

    // The displacement (m) at time t (s) of the particle resting x m along.
    double at(double x, double t) const;
    double speed() const { return frequency * wavelength; }
    double period() const { return 1 / frequency; }
};

enum class Medium { string, closedPipe, openPipe };

// The lab's key ("string", "closed_pipe", "open_pipe") and the label.
QString mediumKey(Medium m);
QString mediumLabel(Medium m);
std::optional<Medium> mediumOfKey(const QString& key);

// A standing wave: the n-th harmonic of a string fixed at both ends, a pipe
// closed at its left end or a pipe open at both ends.
struct Harmonic {
    Medium medium = Medium::string;
    double length = 0.8;  // m
    double speed = 200;   // m/s
    int n = 1;

    double wavelength() const;
    double frequency() const;
    // Positions in metres from the left (closed) end, increasing.
    std::vector<double> nodes() const;
    std::vector<double> antinodes() const;
    // The displacement envelope at x m, between −1 and 1.
    double shape(double x) const;
    // Two (label, text) lines.
    std::vector<std::pair<QString, QString>> working() const;

    // "1st", "2nd", "3rd", "4th", …
    static QString ordinal(int n);
};

// The resonance tube: a fork of frequency f over an air column in a tube
// standing in water, sound at v, the antinode e cm above the mouth.
struct ResonanceTube {
    double fork = 512;           // Hz
    double speed = 340;          // m/s
    double endCorrection = 0.9;  // cm

    double wavelengthCm() const { return 100 * speed / fork; }
    // The air column (cm) of the (k + 1)-th resonance.
    double resonance(int k) const;
    // The k of 0 … 3 whose resonance is nearest x cm; a tie keeps the smaller.
    int nearest(double x) const;
    // 1 at a resonance, exp(−d² ÷ 2.88) d cm from the nearest.
    double loudness(double x) const;
};

// The six tuning forks of the tube, Hz.
const std::vector<double>& forks();

// Loudness bands: the status line and the meter's colours.
inline constexpr double kLoudest = 0.97;
inline constexpr double kLouder = 0.5;
// A recording needs at least this loudness.
inline constexpr double kRecordable = 0.9;

// The recorded resonances and the tool's remark on the last recording.
struct TubeRecord {
    std::optional<double> first;   // cm
    std::optional<double> second;  // cm
    std::optional<QString> note;

    bool any() const { return first || second || note; }
};

// Recording the column as the first (which 0) or the second (which 1)
// resonance: stored when loud enough and the nearest resonance is the one
// asked for; otherwise the lengths stay and the note says why.
TubeRecord record(const ResonanceTube& tube, double column, int which, TubeRecord current);

// What follows from two recorded lengths (cm) with a fork (Hz).
struct TubeResults {
    double wavelength = 0;     // cm: 2 (L₂ − L₁)
    double speed = 0;          // m/s: f λ ÷ 100
    double endCorrection = 0;  // cm: (L₂ − 3 L₁) ÷ 2
};
TubeResults tubeResults(double fork, double first, double second);

// The status line's words and the "sound" reading's.
QString loudnessLine(double loudness);
QString soundReading(double loudness);

// One practice question: ten kinds on v = fλ, the period, echoes, strings,
// pipes and the resonance tube. Right within 0.6 % of the answer (no floor),
// or within the question's own tolerance when it has one.
struct WaveQuestion : PracticeQuestion {
    static constexpr int kKinds = 10;
    std::optional<double> tolerance;  // absolute, in the answer's unit

    static WaveQuestion random(SeededRandom& rng, std::optional<int> previous);
    static WaveQuestion make(int kind, SeededRandom& rng);
    // Kind 9 for a fork f, sound at v and an end correction e: the two
    // lengths written to 0.1 cm, asking the speed or the end correction.
    static WaveQuestion tube(double f, double v, double e, bool askSpeed);

    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::waves
