#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace qb::bases {

// Numbers whose value, or the worth of whose leading place, passes this are
// too big for the tool: every sum and check line then stays inside 64 bits.
inline constexpr std::int64_t kLargest = std::int64_t(1) << 62;

// The digits of n ≥ 0 in base b (2 to 36), most significant first; "0" for 0.
QString toBase(std::int64_t n, int b);

// The value of the text in base b (trimmed, either case), or none when it is
// empty, holds a character that is not a digit below b, or is too big.
std::optional<std::int64_t> fromBase(const QString& text, int b);

// Whether the text is made of digits below b but its value, or the worth of
// its leading place, passes kLargest.
bool tooBig(const QString& text, int b);

// b^e, or none when it passes kLargest.
std::optional<std::int64_t> power(int b, int e);

struct PlaceValue {
    QChar digit;
    int place = 0;
    std::int64_t worth = 0;
};
// One row per character of the trimmed, upper-cased text, most significant
// first; empty when the text is too big.
std::vector<PlaceValue> placeValues(const QString& text, int b);

struct Rung {
    std::int64_t dividend = 0, quotient = 0, remainder = 0;
};
// The divisions that turn n into base b; empty for 0.
std::vector<Rung> ladder(std::int64_t n, int b);

// One column of a written sum, units first.
struct SumColumn {
    int carryIn = 0;   // adding: the carry that came in; subtracting: 1 when it lent to the column on its right
    int written = 0;
    int carryOut = 0;  // adding: the carry passed on; subtracting: 1 when it borrowed
    QString text;      // the sentence that works it
};
std::vector<SumColumn> addColumns(const QString& first, const QString& second, int b);
// The first number must not be smaller than the second.
std::vector<SumColumn> subtractColumns(const QString& first, const QString& second, int b);
// The answer's digits without leading zeros; "0" when nothing is left.
QString columnsResult(const std::vector<SumColumn>& columns);

struct FoundBase {
    int base = 0;
    QStringList working;  // three lines
};
// The base (up to 36) in which the digits have the value, with its working.
std::optional<FoundBase> findBase(const QString& digits, std::int64_t value);

// One sentence reducing a (any sign) modulo n.
QString reduceText(std::int64_t a, std::int64_t n);

enum class ModOp { Add, Subtract, Multiply };
// "add", "subtract", "multiply".
QString modOpName(ModOp op);
std::optional<ModOp> modOpNamed(const QString& name);
// "+", "−", "×".
QString modOpSign(ModOp op);
// (a op b) reduced to 0 … n − 1.
std::int64_t modApply(ModOp op, std::int64_t a, std::int64_t b, std::int64_t n);
// a + b, a − b or a × b, not reduced.
std::int64_t modRaw(ModOp op, std::int64_t a, std::int64_t b);

} // namespace qb::bases
