#pragma once

#include "quillbrook/core/qb_exception.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qb {

// A formula text that could not be read, or a value that could not be
// worked out (a factorial of an unsuitable number). The message names only
// the offending character or letters, never a position.
class FormulaException : public QbException {
public:
    using QbException::QbException;
};

// The small formula language students type calculations and curves in:
// "2sin(30)+√16", "x^2-3x+2". A text is compiled once by parse() into a
// flat program, which at() then runs as often as needed; the text is never
// read again.
//
// The language forgives the way people type: implicit multiplication (2x,
// 3(x+1), 2pi), function arguments without brackets (sin30), a missing
// closing bracket, surplus closing brackets at the end, and the symbols
// "×", "÷", "−", "π", "√", "²" and "³".
class Formula {
public:
    using Values = QHash<QString, double>;

    // A formula without a program, whose value is not-a-number; parse()
    // makes real ones.
    Formula() = default;

    // Compiles `text`. With `degrees` the trigonometric functions take and
    // give degrees; "ans" reads `ans`; `variables` are the names the formula
    // may use, tried in their order. Throws FormulaException with one of the
    // language's messages when the text is not a formula, or is too long or
    // too deeply nested to work out.
    static Formula parse(const QString& text, bool degrees, double ans = 0, const QStringList& variables = {});

    // The formula's value for these variable values; a variable without a
    // value reads as not-a-number. A negative number to a fractional power
    // is real where the power is an odd root's ((−8)^(1/3) = −2). Division by zero and the like give IEEE
    // infinities or not-a-number; only a factorial of anything but a whole
    // number from 0 to 170 throws FormulaException.
    double at(const Values& values = {}) const;

    // Why the formula has no finite real value for these values, in words
    // for the student: the first step that turned finite numbers into none
    // (a division by zero, an inverse sine outside −1 to 1, a square root or
    // log of a negative number, an even root of one, a number too big).
    // Empty when the value is a finite number, never otherwise.
    QString whyNoAnswer(const Values& values = {}) const;

    // Rounds away float noise for display: a value within 1e-11 of a whole
    // number becomes that number, any other is rounded to 12 significant
    // figures; infinities and not-a-number pass unchanged.
    static double clean(double x);

    // The text as the grammar sees it: the typed symbols rewritten to their
    // ASCII forms, ordinary spaces removed, lower-cased.
    static QString normalise(const QString& text);

    // The messages, as screens show them.
    static const QString& emptyMessage();
    static const QString& missingMessage();
    static const QString& tooLongMessage();
    static const QString& factorialMessage();

    // Longest normalised text, and deepest nesting of brackets, signs,
    // powers and function arguments, that parse() accepts.
    static constexpr int maxLength = 1000;
    static constexpr int maxDepth = 100;

private:
    struct Step;
    struct Trouble;
    template <bool kWatch>
    double run(const Values& values, Trouble* trouble) const;
    std::shared_ptr<const std::vector<Step>> program_;
    QStringList variables_;  // the names the program's variable steps index
    int stackSize_ = 0;
    friend class FormulaParser;
};

// A calculation as typed on a calculator: the text, whether angles are in
// degrees, and the last answer that "Ans" stands for. Made afresh for each
// evaluation.
struct Expression {
    QString text;
    bool degrees = true;
    double ans = 0;

    // 0 for a blank text; otherwise the text's value (no variables),
    // cleaned of float noise. A text that is not a formula throws the
    // parser's FormulaException unchanged.
    double value() const;
    // Whether the text is a formula at all (a blank one is).
    bool reads() const;
    // Why the text has no finite real value (Formula::whyNoAnswer), or the
    // parser's message when it is not a formula; empty when it has one.
    QString whyNoAnswer() const;
};

} // namespace qb
