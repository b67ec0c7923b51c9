#pragma once

#include <QString>

#include <optional>

namespace qb {

// The exam calculator's engine: four functions, percent, square root and a
// memory, one key text at a time. Keys are evaluated left to right as they
// come (2 + 3 × 4 = gives 20). The display writes its sign with the ASCII
// hyphen-minus; the subtraction key is "−" (U+2212).
//
// Keys: "0".."9", ".", "+", "−", "×", "÷", "=", "%", "√", "±", "⌫", "C",
// "MC", "MR", "M+", "M−". Any other text is ignored, and while the display
// shows "Error" every key but "C" is.
class Calculator {
public:
    void press(const QString& key);

    // The entry, a result, or "Error".
    const QString& display() const { return display_; }
    // The display read as a number, 0 when it does not read as one.
    double value() const;
    // The line over the display: "M " while the memory is not zero, then the
    // pending operand and operator ("M 12 +"); empty otherwise.
    QString memo() const;
    double memory() const { return memory_; }
    bool error() const { return error_; }

    // Clears everything but the memory.
    void reset();

    // A whole number below 1e15 in magnitude as an integer ("-0" gives "0");
    // anything else as the shortest text that reads back the same, with
    // ".0" after a whole number written plainly.
    static QString format(double x);

    // ECMAScript's toExponential(6) and toPrecision(12) digits: an exact tie
    // rounds to the larger magnitude. Exposed for tests.
    static QString exponential6(double x);
    static double precision12(double x);

private:
    void show(double x);
    static double compute(const QString& op, double a, double b);
    void operate(const QString& op);

    QString display_ = QStringLiteral("0");
    std::optional<double> stored_;
    std::optional<QString> pending_;
    bool fresh_ = true;
    bool error_ = false;
    double memory_ = 0;
};

} // namespace qb
