#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qb {

class SeededRandom;

// A sample program of the BASIC runner.
struct BasicSample {
    QString title;
    QString code;       // lines separated by line breaks
    QStringList inputs;
};

// The nine samples, in the order of the "Load a program" list (p0 to p8).
const std::vector<BasicSample>& basicSamples();

// A generated "What is the output?" program.
struct OutputQuestion {
    static constexpr int kKinds = 6;
    static const QStringList kWords;  // kind 4's words

    int kind = 0;
    QString code;
    QStringList inputs;  // always empty for generated programs

    // Draws a, b and the kind (and for kind 4 the word), in that order.
    static OutputQuestion random(SeededRandom& rng);
    // The program of a kind with a (2 to 7), b (3 to 6) and word (0 to 3).
    static OutputQuestion make(int kind, int a, int b, int word = 0);

    // The output of a fresh run of the program, worked out on every call.
    QString output() const;
    // Whether the answer prints the same lines: blank lines dropped, spacing
    // and letter case ignored, the number and order of lines kept.
    bool matches(const QString& answer) const;
};

namespace basic {
// The code's lines, blank ones skipped, packed into chunks joined by " | "
// of at most 190 characters where lines allow; the first chunk always exists.
QStringList codeChunks(const QString& code);
// The inputs text split at line breaks and commas, trimmed, blanks dropped.
QStringList inputList(const QString& text);
// A text on one line: each line break written as " | ".
QString oneLine(const QString& text);
} // namespace basic

} // namespace qb
