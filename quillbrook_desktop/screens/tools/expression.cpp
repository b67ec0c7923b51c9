#include "quillbrook_desktop/screens/tools/expression.h"

#include "quillbrook/core/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qb {

namespace {

enum class FormulaOp : unsigned char {
    constant,
    variable,
    negate,
    add,
    subtract,
    multiply,
    divide,
    power,
    factorial,
    sin,
    cos,
    tan,
    asin,
    acos,
    atan,
    sinh,
    cosh,
    tanh,
    sqrt,
    log,
    ln,
    abs,
};

constexpr double kDegree = 0.017453292519943295;  // π/180
constexpr double kLn10 = 2.302585092994046;
constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

// Function names, in the order a run of letters is tested against them:
// "sinh" before "sin", so the longer name wins where both fit.
struct FormulaFunction {
    const char* name;
    FormulaOp op;
};
constexpr std::array<FormulaFunction, 13> kFormulaFunctions{{
    {"asin", FormulaOp::asin},
    {"acos", FormulaOp::acos},
    {"atan", FormulaOp::atan},
    {"sinh", FormulaOp::sinh},
    {"cosh", FormulaOp::cosh},
    {"tanh", FormulaOp::tanh},
    {"sin", FormulaOp::sin},
    {"cos", FormulaOp::cos},
    {"tan", FormulaOp::tan},
    {"sqrt", FormulaOp::sqrt},
    {"log", FormulaOp::log},
    {"ln", FormulaOp::ln},
    {"abs", FormulaOp::abs},
}};

// A sine, cosine or tangent this close to zero is zero: sin 180° is then
// exactly 0 rather than 1.2e-16.
double snapTrig(double x) { return std::fabs(x) < 1e-14 ? 0.0 : x; }

// The tangent of x (times the angle factor). In degrees, an odd multiple of
// 90° has a cosine that snaps to 0 as cos 90° does: its tangent is not
// defined (infinite), not the 1.6 × 10¹⁶ of the rounded radians.
double tangentOf(double x, double factor) {
    const double angle = x * factor;
    if (factor != 1.0 && snapTrig(std::cos(angle)) == 0.0) return std::numeric_limits<double>::infinity();
    return snapTrig(std::tan(angle));
}

// A negative number to a power that is not whole: real exactly when the
// power is a fraction p/q in its lowest terms with q odd (an odd root, as
// in (−8)^(1/3) = −2); the sign is then that of (−1)^p.
double negativePower(double base, double exponent) {
    constexpr int kLargestRoot = 99;
    for (int q = 1; q <= kLargestRoot; ++q) {
        const double p = exponent * q;
        const double whole = std::round(p);
        if (std::fabs(p - whole) > 1e-9 * std::max(1.0, std::fabs(p))) continue;
        if (q % 2 == 0) break;
        const double size = std::pow(-base, exponent);
        return std::fmod(whole, 2.0) == 0 ? size : -size;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double powerOf(double base, double exponent) {
    const double value = std::pow(base, exponent);
    if (std::isnan(value) && base < 0 && std::isfinite(exponent)) return negativePower(base, exponent);
    return value;
}

double factorialOf(double v) {
    if (!(v >= 0 && v <= 170) || v != std::floor(v)) throw FormulaException(Formula::factorialMessage());
    double product = 1;
    for (int k = 2; k <= static_cast<int>(v); ++k) product *= k;
    return product;
}

// How many values an operation takes off the stack: none for a constant or
// a variable (they put one on), two for the arithmetic, one for the rest.
int arityOf(FormulaOp op) {
    switch (op) {
    case FormulaOp::constant:
    case FormulaOp::variable:
        return 0;
    case FormulaOp::add:
    case FormulaOp::subtract:
    case FormulaOp::multiply:
    case FormulaOp::divide:
    case FormulaOp::power:
        return 2;
    default:
        return 1;
    }
}

bool isFormulaDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isFormulaLetter(QChar c) { return c >= u'a' && c <= u'z'; }

// The decimal reading of an ASCII number "digits[.digits][e[+-]digits]".
// Like IEEE parsing, a value too large is an infinity and one too small is
// zero (std::from_chars reports both as out of range and leaves its output
// alone, so the direction is worked out from the digits).
double readFormulaNumber(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc()) return value;
    // Out of range: the decimal exponent of the leading non-zero digit says
    // which way. (The texts reaching here always hold a non-zero digit.)
    const std::size_t ePos = text.find('e');
    const std::string mantissa = text.substr(0, ePos);
    long long exponent = 0;
    if (ePos != std::string::npos) {
        std::size_t i = ePos + 1;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        for (; i < text.size(); ++i) {
            exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        if (negative) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::size_t first = mantissa.find_first_not_of("0.");
    const std::size_t wholeDigits = point == std::string::npos ? mantissa.size() : point;
    const long long leading = first < wholeDigits ? static_cast<long long>(wholeDigits - first) - 1
                                                  : -static_cast<long long>(first - wholeDigits);
    return leading + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

struct Formula::Step {
    FormulaOp op;
    int index = 0;     // a variable's slot
    double value = 0;  // a constant, or the angle factor of a trigonometric step
};

// Recursive descent over the normalised text, one function per grammar
// level, emitting the program in evaluation order (operands before their
// operator, the left operand first). It never backtracks.
class FormulaParser {
public:
    FormulaParser(QString text, bool degrees, double ans, QStringList variables)
        : text_(std::move(text)), angle_(degrees ? kDegree : 1.0), ans_(ans) {
        for (const QString& name : variables) {
            // An empty name would match everywhere without moving on.
            if (!name.isEmpty() && !names_.contains(name)) names_.append(name);
        }
    }

    Formula parse() {
        if (text_.isEmpty()) throw FormulaException(Formula::emptyMessage());
        if (text_.size() > Formula::maxLength) throw FormulaException(Formula::tooLongMessage());
        sum();
        while (eat(u')')) {
        }
        if (pos_ < text_.size()) throw unexpected();
        Formula formula;
        formula.program_ = std::make_shared<const std::vector<Formula::Step>>(std::move(program_));
        formula.variables_ = std::move(used_);
        formula.stackSize_ = maxStack_;
        return formula;
    }

private:
    // One level of nesting (a bracket, a sign, a power, a function
    // argument) for as long as it lives; too many fail before the call
    // stack could run out.
    class Nest {
    public:
        explicit Nest(FormulaParser& parser) : parser_(parser) {
            if (++parser_.depth_ > Formula::maxDepth) throw FormulaException(Formula::tooLongMessage());
        }
        ~Nest() { --parser_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        FormulaParser& parser_;
    };

    QChar peek() const { return pos_ < text_.size() ? text_[pos_] : QChar(); }

    bool eat(char16_t c) {
        if (pos_ < text_.size() && text_[pos_] == QChar(c)) {
            ++pos_;
            return true;
        }
        return false;
    }

    FormulaException unexpected() const {
        // A character outside the Basic Multilingual Plane is named whole,
        // not as half of its surrogate pair.
        qsizetype length = 1;
        if (text_[pos_].isHighSurrogate() && pos_ + 1 < text_.size() && text_[pos_ + 1].isLowSurrogate()) length = 2;
        return FormulaException(QStringLiteral("Unexpected \"") + text_.mid(pos_, length) + QStringLiteral("\""));
    }

    void put(FormulaOp op, double value = 0, int index = 0) {
        program_.push_back({op, index, value});
        const int arity = arityOf(op);
        if (arity == 0) maxStack_ = std::max(maxStack_, ++stack_);
        else if (arity == 2) --stack_;
    }

    void sum() {
        product();
        for (;;) {
            if (eat(u'+')) {
                product();
                put(FormulaOp::add);
            } else if (eat(u'-')) {
                product();
                put(FormulaOp::subtract);
            } else {
                return;
            }
        }
    }

    void product() {
        unary();
        for (;;) {
            if (eat(u'*')) {
                unary();
                put(FormulaOp::multiply);
            } else if (eat(u'/')) {
                unary();
                put(FormulaOp::divide);
            } else if (const QChar c = peek(); isFormulaLetter(c) || c == u'(' || isFormulaDigit(c) || c == u'.') {
                unary();
                put(FormulaOp::multiply);
            } else {
                return;
            }
        }
    }

    void unary() {
        if (eat(u'-')) {
            Nest nest(*this);
            unary();
            put(FormulaOp::negate);
        } else if (eat(u'+')) {
            Nest nest(*this);
            unary();
        } else {
            power();
        }
    }

    void power() {
        postfix();
        if (eat(u'^')) {
            Nest nest(*this);
            unary();
            put(FormulaOp::power);
        }
    }

    void postfix() {
        primary();
        while (eat(u'!')) put(FormulaOp::factorial);
    }

    void primary() {
        if (eat(u'(')) {
            Nest nest(*this);
            sum();
            eat(u')');
            return;
        }
        if (number()) return;

        const qsizetype start = pos_;
        qsizetype end = pos_;
        while (end < text_.size() && isFormulaLetter(text_[end])) ++end;
        if (end == start) {
            if (pos_ >= text_.size()) throw FormulaException(Formula::missingMessage());
            throw unexpected();
        }
        const QStringView run = QStringView(text_).mid(start, end - start);

        for (const FormulaFunction& f : kFormulaFunctions) {
            const QLatin1StringView name(f.name);
            if (!run.startsWith(name)) continue;
            pos_ += name.size();
            Nest nest(*this);
            if (eat(u'(')) {
                sum();
                eat(u')');
            } else {
                power();
            }
            const bool trig = f.op == FormulaOp::sin || f.op == FormulaOp::cos || f.op == FormulaOp::tan ||
                              f.op == FormulaOp::asin || f.op == FormulaOp::acos || f.op == FormulaOp::atan;
            put(f.op, trig ? angle_ : 0.0);
            return;
        }
        for (const QString& name : names_) {
            if (!run.startsWith(name)) continue;
            pos_ += name.size();
            qsizetype slot = used_.indexOf(name);
            if (slot < 0) {
                slot = used_.size();
                used_.append(name);
            }
            put(FormulaOp::variable, 0, static_cast<int>(slot));
            return;
        }
        const std::array<std::pair<QLatin1StringView, double>, 3> constants{{
            {QLatin1StringView("pi"), kPi},
            {QLatin1StringView("ans"), ans_},
            {QLatin1StringView("e"), kE},
        }};
        for (const auto& [name, value] : constants) {
            if (!run.startsWith(name)) continue;
            pos_ += name.size();
            put(FormulaOp::constant, value);
            return;
        }
        throw FormulaException(QStringLiteral("\"") + run.toString() + QStringLiteral("\" is not something this tool knows"));
    }

    // "^(\d+\.?\d*|\.\d+)(e[-+]?\d+)?" at the position; an "e" not followed
    // by digits is left for the names (2e is 2·e).
    bool number() {
        qsizetype i = pos_;
        const qsizetype n = text_.size();
        auto digitsFrom = [&](qsizetype k) {
            while (k < n && isFormulaDigit(text_[k])) ++k;
            return k;
        };
        if (i < n && isFormulaDigit(text_[i])) {
            i = digitsFrom(i);
            if (i < n && text_[i] == u'.') i = digitsFrom(i + 1);
        } else if (i + 1 < n && text_[i] == u'.' && isFormulaDigit(text_[i + 1])) {
            i = digitsFrom(i + 1);
        } else {
            return false;
        }
        if (i < n && text_[i] == u'e') {
            qsizetype k = i + 1;
            if (k < n && (text_[k] == u'-' || text_[k] == u'+')) ++k;
            if (k < n && isFormulaDigit(text_[k])) i = digitsFrom(k);
        }
        const std::string digits = QStringView(text_).mid(pos_, i - pos_).toLatin1().toStdString();
        pos_ = i;
        put(FormulaOp::constant, readFormulaNumber(digits));
        return true;
    }

    QString text_;
    double angle_;
    double ans_;
    QStringList names_;
    QStringList used_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    std::vector<Formula::Step> program_;
    int stack_ = 0;
    int maxStack_ = 0;
};

Formula Formula::parse(const QString& text, bool degrees, double ans, const QStringList& variables) {
    return FormulaParser(normalise(text), degrees, ans, variables).parse();
}

// The step that first made a real answer out of reach: its operation and
// its operands (the left one and the right one of a pair, or the one of a
// function), all finite.
struct Formula::Trouble {
    FormulaOp op = FormulaOp::constant;
    double left = 0;
    double right = 0;
    bool found = false;
};

template <bool kWatch>
double Formula::run(const Values& values, Trouble* trouble) const {
    if (!program_) return std::numeric_limits<double>::quiet_NaN();
    constexpr int kLocal = 64;
    std::array<double, kLocal> localStack;
    std::vector<double> heapStack;
    double* stack = localStack.data();
    if (stackSize_ > kLocal) {
        heapStack.resize(static_cast<std::size_t>(stackSize_));
        stack = heapStack.data();
    }
    std::array<double, 8> localSlots;
    std::vector<double> heapSlots;
    double* slotValues = localSlots.data();
    if (variables_.size() > static_cast<qsizetype>(localSlots.size())) {
        heapSlots.resize(static_cast<std::size_t>(variables_.size()));
        slotValues = heapSlots.data();
    }
    for (qsizetype i = 0; i < variables_.size(); ++i) {
        const auto found = values.constFind(variables_[i]);
        slotValues[i] = found == values.constEnd() ? std::numeric_limits<double>::quiet_NaN() : *found;
    }

    int top = -1;  // index of the value on top of the stack
    for (const Step& step : *program_) {
        double& a = stack[top < 0 ? 0 : top];
        [[maybe_unused]] double left = 0, right = 0;
        [[maybe_unused]] bool finiteIn = true;
        if constexpr (kWatch) {
            const int arity = arityOf(step.op);
            if (arity == 2) {
                left = stack[top - 1];
                right = a;
                finiteIn = std::isfinite(left) && std::isfinite(right);
            } else if (arity == 1) {
                left = a;
                finiteIn = std::isfinite(left);
            }
        }
        switch (step.op) {
        case FormulaOp::constant:
            stack[++top] = step.value;
            break;
        case FormulaOp::variable:
            stack[++top] = slotValues[step.index];
            break;
        case FormulaOp::negate:
            a = -a;
            break;
        case FormulaOp::add:
            stack[top - 1] += a;
            --top;
            break;
        case FormulaOp::subtract:
            stack[top - 1] -= a;
            --top;
            break;
        case FormulaOp::multiply:
            stack[top - 1] *= a;
            --top;
            break;
        case FormulaOp::divide:
            stack[top - 1] /= a;
            --top;
            break;
        case FormulaOp::power:
            stack[top - 1] = powerOf(stack[top - 1], a);
            --top;
            break;
        case FormulaOp::factorial:
            a = factorialOf(a);
            break;
        case FormulaOp::sin:
            a = snapTrig(std::sin(a * step.value));
            break;
        case FormulaOp::cos:
            a = snapTrig(std::cos(a * step.value));
            break;
        case FormulaOp::tan:
            a = tangentOf(a, step.value);
            break;
        case FormulaOp::asin:
            a = std::asin(a) / step.value;
            break;
        case FormulaOp::acos:
            a = std::acos(a) / step.value;
            break;
        case FormulaOp::atan:
            a = std::atan(a) / step.value;
            break;
        case FormulaOp::sinh:
            a = (std::exp(a) - std::exp(-a)) / 2;
            break;
        case FormulaOp::cosh:
            a = (std::exp(a) + std::exp(-a)) / 2;
            break;
        case FormulaOp::tanh: {
            const double up = std::exp(a);
            const double down = std::exp(-a);
            // Past |x| ≈ 710 one exponential is infinite and the quotient
            // would be ∞/∞; tanh is ±1 there to the last bit.
            if (std::isinf(up) || std::isinf(down)) {
                a = up > down ? 1.0 : -1.0;
            } else {
                a = (up - down) / (up + down);
            }
            break;
        }
        case FormulaOp::sqrt:
            a = std::sqrt(a);
            break;
        case FormulaOp::log:
            a = std::log(a) / kLn10;
            break;
        case FormulaOp::ln:
            a = std::log(a);
            break;
        case FormulaOp::abs:
            a = std::fabs(a);
            break;
        }
        if constexpr (kWatch) {
            if (!trouble->found && finiteIn && !std::isfinite(stack[top])) *trouble = {step.op, left, right, true};
        }
    }
    return stack[0];
}

double Formula::at(const Values& values) const { return run<false>(values, nullptr); }

QString Formula::whyNoAnswer(const Values& values) const {
    const auto noRealAnswerMessage = [] {
        return QStringLiteral("That has no real answer (a square root or log of a negative number?)");
    };
    const auto divideByZeroMessage = [] {
        return QStringLiteral("That cannot be worked out: a number cannot be divided by zero");
    };
    const auto tooBigMessage = [] { return QStringLiteral("That is too big to work out"); };
    if (!program_) return noRealAnswerMessage();
    Trouble trouble;
    if (std::isfinite(run<true>(values, &trouble))) return {};
    if (!trouble.found) return noRealAnswerMessage();
    switch (trouble.op) {
    case FormulaOp::constant:
        return tooBigMessage();
    case FormulaOp::divide:
        return trouble.right == 0 ? divideByZeroMessage() : tooBigMessage();
    case FormulaOp::power:
        if (trouble.left == 0 && trouble.right < 0) return divideByZeroMessage();
        if (trouble.left < 0) return QStringLiteral("That has no real answer: an even root of a negative number");
        return tooBigMessage();
    case FormulaOp::asin:
    case FormulaOp::acos: {
        const QString name = trouble.op == FormulaOp::asin ? QStringLiteral("asin") : QStringLiteral("acos");
        return QStringLiteral("That is outside %1's range: %1 takes only numbers from −1 to 1").arg(name);
    }
    case FormulaOp::sqrt:
        return QStringLiteral("That has no real answer: a negative number has no real square root");
    case FormulaOp::log:
    case FormulaOp::ln:
        return trouble.left == 0 ? QStringLiteral("The log of 0 has no value: a log takes only numbers above 0")
                                 : QStringLiteral("That has no real answer: a negative number has no real log");
    case FormulaOp::tan:
        return QStringLiteral("tan has no value at 90° or any odd multiple of it");
    default:
        return tooBigMessage();
    }
}

double Formula::clean(double x) {
    if (!std::isfinite(x)) return x;
    const double whole = std::round(x);
    if (std::fabs(x - whole) < 1e-11) return whole;
    // Twelve significant figures, written by the one number formatter and
    // read back, so the result is the double nearest that decimal.
    return readNumber(significantText(x, 12)).value_or(x);
}

QString Formula::normalise(const QString& text) {
    QString s = text;
    s.replace(QChar(0x00D7), QLatin1Char('*'));
    s.replace(QChar(0x00F7), QLatin1Char('/'));
    s.replace(QChar(0x2212), QLatin1Char('-'));
    s.replace(QChar(0x03C0), QLatin1StringView("pi"));
    s.replace(QChar(0x221A), QLatin1StringView("sqrt"));
    s.replace(QChar(0x00B2), QLatin1StringView("^2"));
    s.replace(QChar(0x00B3), QLatin1StringView("^3"));
    s.replace(QLatin1StringView("**"), QLatin1StringView("^"));
    s.remove(QLatin1Char(' '));
    return s.toLower();
}

const QString& Formula::emptyMessage() {
    static const QString m = QStringLiteral("Type something to work out");
    return m;
}

const QString& Formula::missingMessage() {
    static const QString m = QStringLiteral("Something is missing at the end");
    return m;
}

const QString& Formula::tooLongMessage() {
    static const QString m = QStringLiteral("That is too long to work out");
    return m;
}

const QString& Formula::factorialMessage() {
    static const QString m = QStringLiteral("A factorial needs a whole number from 0 to 170");
    return m;
}

double Expression::value() const {
    if (text.trimmed().isEmpty()) return 0;
    return Formula::clean(Formula::parse(text, degrees, ans).at());
}

bool Expression::reads() const {
    if (text.trimmed().isEmpty()) return true;
    try {
        (void)Formula::parse(text, degrees, ans);
        return true;
    } catch (const FormulaException&) {
        return false;
    }
}

QString Expression::whyNoAnswer() const {
    if (text.trimmed().isEmpty()) return {};
    try {
        return Formula::parse(text, degrees, ans).whyNoAnswer();
    } catch (const FormulaException& failure) {
        return failure.message();
    }
}

} // namespace qb
