#include "quillbrook_desktop/screens/tools/basic/basic.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace qb {

namespace {

// Units of work (about 10 ns each at -O2) of the steps a run takes.
constexpr std::int64_t kStatementWork = 150;  // a statement recognised, besides its characters
constexpr std::int64_t kTokenWork = 20;       // a token read and evaluated
constexpr std::int64_t kElementWork = 3;      // an array element made or dropped
constexpr std::int64_t kLoopWork = 2;         // an open loop looked at by FOR or NEXT
constexpr std::int64_t kCopiedPerUnit = 32;   // characters of a text copied or compared in one unit
constexpr std::int64_t kTextWork = 4;         // a text made, besides its characters
constexpr std::int64_t kBlanksPerUnit = 8;    // squared length of a run of blanks, in IF and FOR

// IF's and FOR's patterns try every place in a run of blanks for the next
// keyword, and from each place read the rest of the run: their time grows
// with the square of the run's length.
std::int64_t blankRunsWork(const QString& statement) {
    std::int64_t work = 0, run = 0;
    for (QChar c : statement) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f') {
            ++run;
        } else {
            work += run * run;
            run = 0;
        }
    }
    return (work + run * run) / kBlanksPerUnit;
}

const QString kTooLarge = QStringLiteral("The number is too large for a whole number.");
const QString kNoRoom = QStringLiteral("The program needs more room than the lab gives it.");

QString quoted(const QString& text) { return u'"' + text + u'"'; }

[[noreturn]] void fail(const QString& message) { throw BasicError(message); }

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isWordChar(QChar c) { return isAsciiDigit(c) || isAsciiLetter(c) || c == u'_'; }

bool allDigits(QStringView text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!isAsciiDigit(c)) return false;
    return true;
}

// Digits as a whole number; none when they leave the 64-bit range.
std::optional<std::int64_t> wholeOf(QStringView digits) {
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c.unicode() - u'0', &value))
            return std::nullopt;
    }
    return value;
}

bool isText(const BasicValue& v) { return std::holds_alternative<QString>(v); }
bool isInt(const BasicValue& v) { return std::holds_alternative<std::int64_t>(v); }

double realOf(const BasicValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
    return std::get<double>(v);
}

// A number where one is needed, else the "words" error quoting the text.
const BasicValue& num(const BasicValue& v) {
    if (const auto* text = std::get_if<QString>(&v))
        fail(QStringLiteral("A number was needed, but this is words: ") + quoted(*text) + u'.');
    return v;
}

// A text where a function reads one, else "<name> needs words here."
const QString& words(const BasicValue& v, const QString& function) {
    if (const auto* text = std::get_if<QString>(&v)) return *text;
    fail(function + QStringLiteral(" needs words here."));
}

// A number made a whole number by cutting toward zero.
std::int64_t whole(const BasicValue& value) {
    const BasicValue& v = num(value);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    const double d = std::get<double>(v);
    if (std::isnan(d)) fail(QStringLiteral("This number is undefined (NaN), so it cannot be a whole number."));
    const double t = std::trunc(d);
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!(t >= -9223372036854775808.0 && t < 9223372036854775808.0)) fail(kTooLarge);
    return std::int64_t(t);
}

BasicValue boolean(bool truth) { return std::int64_t(truth ? -1 : 0); }

bool truthy(const BasicValue& v) {
    if (const auto* text = std::get_if<QString>(&v)) return !text->isEmpty();
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
    return std::get<double>(v) != 0;
}

// -1, 0 or 1 for two numbers (whole numbers compared exactly); 2 when a real
// is undefined, so that every comparison but <> is false.
int compareNumbers(const BasicValue& a, const BasicValue& b) {
    if (isInt(a) && isInt(b)) {
        const auto x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const double x = realOf(a), y = realOf(b);
    if (x < y) return -1;
    if (x > y) return 1;
    if (x == y) return 0;
    return 2;
}

bool isZero(const BasicValue& v) { return isInt(v) ? std::get<std::int64_t>(v) == 0 : realOf(v) == 0; }

BasicValue add(const BasicValue& a, const BasicValue& b) {
    if (isInt(a) && isInt(b)) {
        std::int64_t r;
        if (__builtin_add_overflow(std::get<std::int64_t>(a), std::get<std::int64_t>(b), &r)) fail(kTooLarge);
        return r;
    }
    return realOf(a) + realOf(b);
}

BasicValue subtract(const BasicValue& a, const BasicValue& b) {
    if (isInt(a) && isInt(b)) {
        std::int64_t r;
        if (__builtin_sub_overflow(std::get<std::int64_t>(a), std::get<std::int64_t>(b), &r)) fail(kTooLarge);
        return r;
    }
    return realOf(a) - realOf(b);
}

BasicValue multiply(const BasicValue& a, const BasicValue& b) {
    if (isInt(a) && isInt(b)) {
        std::int64_t r;
        if (__builtin_mul_overflow(std::get<std::int64_t>(a), std::get<std::int64_t>(b), &r)) fail(kTooLarge);
        return r;
    }
    return realOf(a) * realOf(b);
}

BasicValue negate(const BasicValue& a) {
    if (const auto* i = std::get_if<std::int64_t>(&a)) {
        if (*i == std::numeric_limits<std::int64_t>::min()) fail(kTooLarge);
        return -*i;
    }
    return -std::get<double>(a);
}

// The exact power of two whole numbers, the exponent 0 or more, by squaring.
std::int64_t power(std::int64_t base, std::int64_t exponent) {
    std::int64_t result = 1;
    while (exponent > 0) {
        if (exponent & 1)
            if (__builtin_mul_overflow(result, base, &result)) fail(kTooLarge);
        exponent >>= 1;
        if (exponent > 0 && __builtin_mul_overflow(base, base, &base)) fail(kTooLarge);
    }
    return result;
}

QString indexError(const QString& name, std::int64_t index, std::size_t size) {
    return name + u'(' + QString::number(index) + QStringLiteral(") is outside the array (0 to ") +
           QString::number(qint64(size) - 1) + QStringLiteral(").");
}

// A depth counter held for one level of nesting.
class Level {
public:
    Level(int& depth, int limit, const QString& message) : depth_(depth) {
        if (++depth_ > limit) {
            --depth_;
            fail(message);
        }
    }
    ~Level() { --depth_; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

private:
    int& depth_;
};

// A name that holds texts: it ends in "$", or it is an element of a text array.
bool isTextName(const QString& name) {
    static const QRegularExpression element(QStringLiteral("^[A-Za-z][A-Za-z0-9]*\\$\\s*\\("));
    const QString t = name.trimmed();
    return t.endsWith(u'$') || element.match(t).hasMatch();
}

const QString kTooDeep = QStringLiteral("This expression is nested too deeply: the lab takes at most 64 levels.");

const QRegularExpression& arrayTarget() {
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9]*\\$?)\\s*\\((.+)\\)$"));
    return re;
}

} // namespace

// ---------------------------------------------------------------- errors

BasicError::BasicError(QString message, std::optional<std::int64_t> line)
    : std::runtime_error(message.toStdString()), message_(std::move(message)), line_(line) {}

QString BasicError::toString() const {
    if (line_) return QStringLiteral("Line ") + QString::number(*line_) + QStringLiteral(": ") + message_;
    return message_;
}

// ---------------------------------------------------------------- helpers

namespace basic {

bool isNumber(const BasicValue& value) { return !isText(value); }

namespace {

// The end of the digits from `i`.
qsizetype digitsFrom(QStringView t, qsizetype i) {
    while (i < t.size() && isAsciiDigit(t[i])) ++i;
    return i;
}

// Whether the text is a number in decimal or exponent form: a sign, digits
// with a point among or after them or a point and digits, then "e" or "E",
// a sign and digits. Read in one pass: a pattern would try every split of a
// long run of digits between its two digit groups.
bool isRealForm(QStringView t, bool& whole) {
    qsizetype i = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    const qsizetype start = i;
    i = digitsFrom(t, i);
    whole = i > start && i == t.size();
    if (i > start) {
        if (i < t.size() && t[i] == u'.') i = digitsFrom(t, i + 1);
    } else {
        if (i == t.size() || t[i] != u'.') return false;
        const qsizetype fraction = i + 1;
        i = digitsFrom(t, fraction);
        if (i == fraction) return false;
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype e = i + 1;
        if (e < t.size() && (t[e] == u'-' || t[e] == u'+')) ++e;
        i = digitsFrom(t, e);
        if (i == e) return false;
    }
    return i == t.size();
}

} // namespace

std::optional<BasicValue> readNumber(const QString& text) {
    const QString t = text.trimmed();
    bool whole = false;
    const bool real = isRealForm(t, whole);
    if (whole) {
        const QStringView digits = QStringView(t).mid(t.front() == u'-' || t.front() == u'+' ? 1 : 0);
        if (const auto value = wholeOf(digits)) return t.front() == u'-' ? -*value : *value;
        // Past the 64-bit range (the smallest whole number included): a real.
        return t.toDouble();
    }
    if (real) return t.toDouble();
    return std::nullopt;
}

QStringList splitTop(const QString& text) {
    QStringList pieces;
    bool inText = false;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') inText = !inText;
        else if (!inText && c == u'(') ++depth;
        else if (!inText && c == u')') --depth;
        else if (!inText && depth == 0 && c == u',') {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
    }
    pieces << text.mid(start);
    pieces.removeIf([](const QString& piece) { return piece.trimmed().isEmpty(); });
    return pieces;
}

QString shown(const BasicValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) {
        if (text->size() > kShownText) {
            // Never half of a character made of two code units.
            const qsizetype kept = text->at(kShownText - 1).isHighSurrogate() ? kShownText - 1 : kShownText;
            return quoted(text->left(kept) + u'…');
        }
        return quoted(*text);
    }
    return BasicProgram::formatNumber(value);
}

} // namespace basic

// ---------------------------------------------------------------- program

BasicProgram::BasicProgram(const QString& source, QStringList inputs) : inputs_(std::move(inputs)) {
    if (source.size() > kMaxSource)
        fail(QStringLiteral("The program is too long: the lab takes at most 100,000 characters."));
    const QStringList raw = source.split(u'\n');
    for (const QString& piece : raw) {
        const QString line = piece.trimmed();
        if (line.isEmpty()) continue;
        if (line.size() > kMaxLineLength)
            fail(QStringLiteral("A line is too long: the lab takes at most 2,000 characters in a line."));
        qsizetype digits = 0;
        while (digits < line.size() && isAsciiDigit(line[digits])) ++digits;
        if (digits == 0) fail(QStringLiteral("Every line needs a line number: ") + quoted(line));
        const auto number = wholeOf(QStringView(line).left(digits));
        if (!number) fail(QStringLiteral("The line number ") + line.left(digits) + QStringLiteral(" is too large."));
        if (lineIndex_.contains(*number))
            fail(QStringLiteral("Line ") + QString::number(*number) + QStringLiteral(" appears twice."));
        lineIndex_.insert(*number, 0);
        lines_.push_back({*number, line.mid(digits).trimmed()});
    }
    std::stable_sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return a.number < b.number; });
    for (int i = 0; i < int(lines_.size()); ++i) {
        const Line& line = lines_[std::size_t(i)];
        lineIndex_[line.number] = i;
        const QString& text = line.text;
        if (text.size() >= 4 && text.left(4).compare(QLatin1String("DATA"), Qt::CaseInsensitive) == 0 &&
            (text.size() == 4 || !isWordChar(text[4])))
            for (const QString& item : basic::splitTop(text.mid(4))) data_ << item.trimmed();
    }
}

QString BasicProgram::run() {
    while (!finished_) step();
    return output_;
}

void BasicProgram::step() {
    if (finished_) return;
    if (pc_ >= int(lines_.size())) {
        finished_ = true;
        return;
    }
    const Line& line = lines_[std::size_t(pc_)];
    if (++steps_ > maxSteps) throw BasicError(runsForEver(), line.number);
    ++pc_;
    try {
        ifDepth_ = 0;
        depth_ = 0;
        exec(line.text);
    } catch (BasicError& error) {
        if (!error.line_) throw BasicError(error.message_, line.number);
        throw;
    }
}

int BasicProgram::column() const { return int(output_.size() - lastBreak_ - 1); }

void BasicProgram::write(const QString& text) {
    if (output_.size() + text.size() > kMaxOutput) fail(kNoRoom);
    const qsizetype at = text.lastIndexOf(u'\n');
    if (at >= 0) lastBreak_ = output_.size() + at;
    output_ += text;
}

void BasicProgram::addName(int more) const {
    if (variables_.size() + arrays_.size() + more > kMaxNames) fail(kNoRoom);
}

QString BasicProgram::runsForEver() const {
    return QStringLiteral("The program runs for ever: it went past ") + QString::number(maxSteps) +
           QStringLiteral(" steps. Check the loop.");
}

void BasicProgram::spend(std::int64_t units) {
    work_ += units;
    if (work_ > maxWork) fail(runsForEver());
}

void BasicProgram::hold(const BasicValue* before, const BasicValue& after) {
    auto size = [](const BasicValue* v) -> std::int64_t {
        const auto* text = v ? std::get_if<QString>(v) : nullptr;
        return text ? text->size() : 0;
    };
    const std::int64_t held = texts_ - size(before) + size(&after);
    if (held > kMaxTexts) fail(kNoRoom);
    texts_ = held;
}

BasicValue BasicProgram::made(QString text) {
    spend(kTextWork + text.size() / kCopiedPerUnit);
    if (text.size() > kMaxText) fail(kNoRoom);
    return text;
}

void BasicProgram::exec(const QString& statement) {
    spend(kStatementWork + statement.size() / 2);
    const QString upper = statement.toUpper();
    auto rest = [&](int skip) { return statement.mid(skip).trimmed(); };
    if (upper.isEmpty()) return;
    if (upper.startsWith(QLatin1String("REM")) || upper.startsWith(u'\'') || upper.startsWith(QLatin1String("DATA")))
        return;
    if (upper == QLatin1String("END") || upper == QLatin1String("STOP")) {
        finished_ = true;
        return;
    }
    if (upper.startsWith(QLatin1String("PRINT"))) return print(rest(5));
    if (upper.startsWith(QLatin1String("LET "))) return assign(rest(4));
    if (upper.startsWith(QLatin1String("INPUT"))) return input(rest(5));
    if (upper.startsWith(QLatin1String("READ"))) return read(rest(4));
    if (upper == QLatin1String("RESTORE")) {
        dataPos_ = 0;
        return;
    }
    if (upper.startsWith(QLatin1String("DIM"))) return dim(rest(3));
    if (upper.startsWith(QLatin1String("GOTO"))) return gotoLine(rest(4));
    if (upper.startsWith(QLatin1String("IF"))) {
        spend(blankRunsWork(statement));
        return ifThen(statement);
    }
    if (upper.startsWith(QLatin1String("FOR"))) {
        spend(blankRunsWork(statement));
        return forLoop(statement);
    }
    if (upper.startsWith(QLatin1String("NEXT"))) return next(rest(4).toUpper());
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z][A-Za-z0-9]*\\$?\\s*(\\(.*\\))?\\s*="));
    if (assignment.match(statement).hasMatch()) return assign(statement);
    fail(QStringLiteral("This line is not BASIC the lab knows: ") + quoted(statement) + u'.');
}

void BasicProgram::print(const QString& list) {
    if (list.isEmpty()) return write(QStringLiteral("\n"));
    // Items with the separator after each (none after the last).
    std::vector<std::pair<QString, QChar>> items;
    bool inText = false;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'"') inText = !inText;
        else if (!inText && c == u'(') ++depth;
        else if (!inText && c == u')') --depth;
        else if (!inText && depth == 0 && (c == u';' || c == u',')) {
            items.emplace_back(list.mid(start, i - start), c);
            start = i + 1;
        }
    }
    const QString last = list.mid(start);
    if (!last.trimmed().isEmpty()) items.emplace_back(last, QChar());

    int col = column();
    for (const auto& [text, separator] : items) {
        if (!text.trimmed().isEmpty()) {
            const BasicValue value = eval(text);
            QString written;
            if (const auto* words = std::get_if<QString>(&value)) {
                written = *words;
            } else {
                const bool negative = isInt(value) ? std::get<std::int64_t>(value) < 0 : std::get<double>(value) < 0;
                written = (negative ? QString() : QStringLiteral(" ")) + formatNumber(value) + u' ';
            }
            write(written);
            col += int(written.size());
        }
        if (separator == u',') {
            const int pad = 14 - col % 14;
            write(QString(pad, u' '));
            col += pad;
        }
    }
    if (items.empty() || items.back().second.isNull()) write(QStringLiteral("\n"));
}

void BasicProgram::input(QString rest) {
    static const QRegularExpression prompt(QStringLiteral("^\"([^\"]*)\"\\s*[;,]\\s*"));
    if (const auto match = prompt.match(rest); match.hasMatch()) {
        write(match.captured(1));
        rest = rest.mid(match.capturedLength(0));
    }
    QStringList names = basic::splitTop(rest);
    write(QStringLiteral("? "));
    QStringList taken;
    for (QString& name : names) {
        name = name.trimmed();
        if (inputs_.isEmpty())
            fail(QStringLiteral("INPUT needs a value for ") + name + QStringLiteral(": give the inputs before running."));
        const QString given = inputs_.takeFirst();
        taken << given;
        if (isTextName(name)) {
            store(name, given);
        } else {
            const auto number = basic::readNumber(given);
            if (!number) fail(name + QStringLiteral(" needs a number, but the input was ") + quoted(given) + u'.');
            store(name, *number);
        }
    }
    write(taken.join(QStringLiteral(", ")) + u'\n');
}

void BasicProgram::read(const QString& rest) {
    for (QString name : basic::splitTop(rest)) {
        name = name.trimmed();
        if (dataPos_ >= data_.size())
            fail(QStringLiteral("Out of DATA: READ ") + name + QStringLiteral(" has nothing left to read."));
        QString item = data_[dataPos_++];
        if (item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"')) item = item.mid(1, item.size() - 2);
        if (isTextName(name)) {
            store(name, item);
        } else {
            const auto number = basic::readNumber(item);
            if (!number) fail(name + QStringLiteral(" needs a number, but the DATA was ") + quoted(item) + u'.');
            store(name, *number);
        }
    }
}

void BasicProgram::dim(const QString& rest) {
    for (const QString& piece : basic::splitTop(rest)) {
        const auto match = arrayTarget().match(piece.trimmed());
        if (!match.hasMatch()) fail(QStringLiteral("DIM needs a name and a size, like DIM A(10)."));
        const QString name = match.captured(1).toUpper();
        const std::int64_t size = whole(eval(match.captured(2)));
        if (size < 0) fail(QStringLiteral("DIM needs a size of 0 or more, like DIM A(10)."));
        const std::vector<BasicValue>* old = arrays_.find(name);
        const std::int64_t others = elements_ - (old ? std::int64_t(old->size()) : 0);
        if (size >= kMaxElements - others) fail(kNoRoom);
        if (!old) addName();
        // The old elements are dropped and the new ones made: both are work.
        spend(kElementWork * ((old ? std::int64_t(old->size()) : 0) + size + 1));
        if (old && name.endsWith(u'$'))
            for (const BasicValue& v : *old) texts_ -= std::get<QString>(v).size();
        const BasicValue empty = name.endsWith(u'$') ? BasicValue(QString()) : BasicValue(std::int64_t(0));
        arrays_.set(name, std::vector<BasicValue>(std::size_t(size + 1), empty));
        elements_ = others + size + 1;
    }
}

void BasicProgram::gotoLine(const QString& target) {
    const QString t = target.trimmed();
    const auto number = allDigits(t) ? wholeOf(t) : std::nullopt;
    const auto it = number ? lineIndex_.constFind(*number) : lineIndex_.cend();
    if (it == lineIndex_.cend()) fail(QStringLiteral("There is no line ") + t + QStringLiteral(" to go to."));
    pc_ = *it;
}

void BasicProgram::ifThen(const QString& statement) {
    static const QRegularExpression form(QStringLiteral("^IF\\s+(.+?)\\s+THEN\\s+(.+?)(?:\\s+ELSE\\s+(.+))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(statement);
    if (!match.hasMatch()) fail(QStringLiteral("IF needs THEN: IF condition THEN line or statement."));
    if (ifDepth_ > kMaxIfDepth) fail(QStringLiteral("An IF may hold at most 8 IFs inside its THEN or ELSE."));
    const bool truth = truthy(eval(match.captured(1)));
    if (!truth && match.capturedStart(3) < 0) return;
    const QString chosen = (truth ? match.captured(2) : match.captured(3)).trimmed();
    if (allDigits(chosen)) return gotoLine(chosen);
    Level inside(ifDepth_, std::numeric_limits<int>::max(), QString());
    exec(chosen);
}

void BasicProgram::forLoop(const QString& statement) {
    static const QRegularExpression form(
        QStringLiteral("^FOR\\s+([A-Za-z][A-Za-z0-9]*)\\s*=\\s*(.+?)\\s+TO\\s+(.+?)(?:\\s+STEP\\s+(.+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = form.match(statement);
    if (!match.hasMatch()) fail(QStringLiteral("FOR needs the form FOR I = 1 TO 10 (STEP 1)."));
    const QString name = match.captured(1).toUpper();
    const BasicValue start = num(eval(match.captured(2)));
    const BasicValue end = num(eval(match.captured(3)));
    const BasicValue step = match.capturedStart(4) >= 0 ? num(eval(match.captured(4))) : BasicValue(std::int64_t(1));
    store(name, start);
    spend(kLoopWork * std::int64_t(loops_.size()));
    std::erase_if(loops_, [&](const Loop& loop) { return loop.name == name; });
    const bool up = compareNumbers(step, std::int64_t(0)) == 1;
    const int order = compareNumbers(start, end);
    if ((up && order == 1) || (!up && order == -1)) return skipToNext();
    loops_.push_back({name, end, step, pc_});
}

void BasicProgram::skipToNext() {
    // Upper-cased one character at a time, as the statement's recognition
    // does, without a copy of each line.
    auto begins = [](const QString& text, QLatin1StringView word) {
        if (text.size() < word.size()) return false;
        for (qsizetype i = 0; i < word.size(); ++i)
            if (text[i].toUpper() != QLatin1Char(word[i])) return false;
        return true;
    };
    int depth = 0;
    while (pc_ < int(lines_.size())) {
        spend(1);
        const QString& text = lines_[std::size_t(pc_)].text;
        ++pc_;
        if (begins(text, QLatin1StringView("FOR"))) {
            ++depth;
        } else if (begins(text, QLatin1StringView("NEXT"))) {
            if (depth == 0) return;
            --depth;
        }
    }
}

void BasicProgram::next(const QString& name) {
    if (loops_.empty()) fail(QStringLiteral("NEXT without FOR."));
    spend(kLoopWork * std::int64_t(loops_.size()));
    std::size_t at = loops_.size() - 1;
    if (!name.isEmpty()) {
        const auto it = std::find_if(loops_.rbegin(), loops_.rend(), [&](const Loop& l) { return l.name == name; });
        if (it == loops_.rend())
            fail(QStringLiteral("NEXT ") + name + QStringLiteral(" without FOR ") + name + u'.');
        at = std::size_t(loops_.rend() - it) - 1;
        loops_.resize(at + 1);
    }
    const Loop loop = loops_[at];
    const BasicValue* current = variables_.find(loop.name);
    const BasicValue value = add(current ? num(*current) : BasicValue(std::int64_t(0)), loop.step);
    store(loop.name, value);
    const bool up = compareNumbers(loop.step, std::int64_t(0)) == 1;
    const int order = compareNumbers(value, loop.end);
    if ((up && (order == -1 || order == 0)) || (!up && (order == 1 || order == 0))) {
        pc_ = loop.body;
    } else {
        loops_.pop_back();
    }
}

void BasicProgram::assign(const QString& text) {
    const qsizetype at = text.indexOf(u'=');
    if (at < 0) fail(QStringLiteral("LET needs an = sign, like LET A = 1."));
    store(text.left(at), eval(text.mid(at + 1)));
}

void BasicProgram::store(const QString& target, BasicValue value) {
    const QString t = target.trimmed();
    const auto match = arrayTarget().match(t);
    const QString name = (match.hasMatch() ? match.captured(1) : t).toUpper();
    const bool textName = name.endsWith(u'$');
    if (textName && !isText(value)) fail(name + QStringLiteral(" holds words (it ends in $), not a number."));
    if (!textName && isText(value)) fail(name + QStringLiteral(" holds a number, not words."));
    if (isText(value) && std::get<QString>(value).size() > kMaxText) fail(kNoRoom);
    if (!match.hasMatch()) {
        const BasicValue* old = variables_.find(name);
        if (!old) addName();
        hold(old, value);
        variables_.set(name, std::move(value));
        return;
    }
    if (!arrays_.contains(name)) element(name, {std::int64_t(0)});  // made with 11 elements
    const std::int64_t index = whole(eval(match.captured(2)));
    std::vector<BasicValue>& array = *arrays_.find(name);
    if (index < 0 || index >= std::int64_t(array.size())) fail(indexError(name, index, array.size()));
    hold(&array[std::size_t(index)], value);
    array[std::size_t(index)] = std::move(value);
}

// ---------------------------------------------------------------- expressions

BasicValue BasicProgram::eval(const QString& text) {
    QStringList savedTokens = std::move(tokens_);
    const int savedPos = pos_;
    tokens_ = tokenize(text);
    pos_ = 0;
    spend(kTokenWork * tokens_.size() + text.size() / 2);
    BasicValue value = parseOr();
    if (pos_ < tokens_.size())
        fail(QStringLiteral("Something is left over in ") + quoted(text.trimmed()) + u'.');
    tokens_ = std::move(savedTokens);
    pos_ = savedPos;
    return value;
}

QStringList BasicProgram::tokenize(const QString& text) const {
    QStringList tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u' ') {
            ++i;
        } else if (c == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            if (close < 0) fail(QStringLiteral("A string is missing its closing quote."));
            tokens << text.mid(i, close - i + 1);
            i = close + 1;
        } else if (isAsciiDigit(c) || c == u'.') {
            qsizetype j = i;
            while (j < n && isAsciiDigit(text[j])) ++j;
            if (j < n && text[j] == u'.') {
                if (j + 1 < n && isAsciiDigit(text[j + 1])) {
                    j += 1;
                    while (j < n && isAsciiDigit(text[j])) ++j;
                } else {
                    fail(quoted(text.mid(i, j + 1 - i)) + QStringLiteral(" is not a number: a point needs a digit after it."));
                }
            }
            if (j < n && (text[j] == u'e' || text[j] == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (text[k] == u'+' || text[k] == u'-')) ++k;
                if (k < n && isAsciiDigit(text[k])) {
                    while (k < n && isAsciiDigit(text[k])) ++k;
                    j = k;
                }
            }
            tokens << text.mid(i, j - i);
            i = j;
        } else if (isAsciiLetter(c)) {
            qsizetype j = i + 1;
            while (j < n && (isAsciiLetter(text[j]) || isAsciiDigit(text[j]))) ++j;
            if (j < n && text[j] == u'$') ++j;
            tokens << text.mid(i, j - i).toUpper();
            i = j;
        } else if ((c == u'<' || c == u'>') && i + 1 < n &&
                   ((c == u'<' && text[i + 1] == u'>') || text[i + 1] == u'=')) {
            tokens << text.mid(i, 2);
            i += 2;
        } else if (QStringView(u"+-*/^()=<>,").contains(c)) {
            tokens << QString(c);
            ++i;
        } else {
            const qsizetype width = c.isHighSurrogate() && i + 1 < n ? 2 : 1;
            fail(quoted(text.mid(i, width)) + QStringLiteral(" is not part of BASIC."));
        }
    }
    return tokens;
}

const QString* BasicProgram::peek() const { return pos_ < tokens_.size() ? &tokens_[pos_] : nullptr; }

bool BasicProgram::take(QStringView token) {
    if (pos_ < tokens_.size() && tokens_[pos_] == token) {
        ++pos_;
        return true;
    }
    return false;
}

BasicValue BasicProgram::parseOr() {
    BasicValue value = parseAnd();
    while (take(u"OR")) {
        const BasicValue right = parseAnd();
        value = boolean(truthy(value) || truthy(right));
    }
    return value;
}

BasicValue BasicProgram::parseAnd() {
    BasicValue value = parseNot();
    while (take(u"AND")) {
        const BasicValue right = parseNot();
        value = boolean(truthy(value) && truthy(right));
    }
    return value;
}

BasicValue BasicProgram::parseNot() {
    if (take(u"NOT")) {
        Level level(depth_, kMaxDepth, kTooDeep);
        return boolean(!truthy(parseNot()));
    }
    return parseCompare();
}

BasicValue BasicProgram::parseCompare() {
    BasicValue left = parseAdd();
    const QString* op = peek();
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
    if (!op || !ops.contains(*op)) return left;
    const QString which = *op;
    ++pos_;
    const BasicValue right = parseAdd();
    int order;
    if (isText(left) && isText(right)) {
        spend(1 + std::min(std::get<QString>(left).size(), std::get<QString>(right).size()) / kCopiedPerUnit);
        const int c = QString::compare(std::get<QString>(left), std::get<QString>(right), Qt::CaseSensitive);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (isText(left) || isText(right)) {
        fail(QStringLiteral("Words cannot be compared with a number."));
    } else {
        order = compareNumbers(left, right);
    }
    if (which == u"=") return boolean(order == 0);
    if (which == u"<>") return boolean(order != 0);
    if (which == u"<") return boolean(order == -1);
    if (which == u">") return boolean(order == 1);
    if (which == u"<=") return boolean(order == -1 || order == 0);
    return boolean(order == 1 || order == 0);
}

BasicValue BasicProgram::parseAdd() {
    BasicValue value = parseMul();
    for (;;) {
        if (take(u"+")) {
            const BasicValue right = parseMul();
            if (isText(value) && isText(right)) {
                value = made(std::get<QString>(value) + std::get<QString>(right));
            } else {
                num(value);
                value = add(value, num(right));
            }
        } else if (take(u"-")) {
            const BasicValue right = parseMul();
            num(value);
            value = subtract(value, num(right));
        } else {
            return value;
        }
    }
}

BasicValue BasicProgram::parseMul() {
    BasicValue value = parseUnary();
    for (;;) {
        if (take(u"*")) {
            const BasicValue right = num(parseUnary());
            value = multiply(num(value), right);
        } else if (take(u"/")) {
            const BasicValue right = num(parseUnary());
            if (isZero(right)) fail(QStringLiteral("Division by zero."));
            value = realOf(num(value)) / realOf(right);
        } else if (take(u"MOD")) {
            const BasicValue right = num(parseUnary());
            if (isZero(right)) fail(QStringLiteral("Division by zero."));
            const std::int64_t divisor = whole(right);
            if (divisor == 0) fail(QStringLiteral("Division by zero."));
            const std::int64_t dividend = whole(num(value));
            if (divisor == -1) {
                // The remainder is 0, but the smallest whole number over -1 has no quotient.
                if (dividend == std::numeric_limits<std::int64_t>::min()) fail(kTooLarge);
                value = std::int64_t(0);
            } else {
                std::int64_t r = dividend % divisor;
                if (r < 0) r = divisor < 0 ? r - divisor : r + divisor;
                value = r;
            }
        } else {
            return value;
        }
    }
}

BasicValue BasicProgram::parseUnary() {
    if (take(u"-")) {
        Level level(depth_, kMaxDepth, kTooDeep);
        return negate(num(parseUnary()));
    }
    if (take(u"+")) {
        Level level(depth_, kMaxDepth, kTooDeep);
        return num(parseUnary());
    }
    return parsePower();
}

BasicValue BasicProgram::parsePower() {
    BasicValue base = parseAtom();
    if (!take(u"^")) return base;
    Level level(depth_, kMaxDepth, kTooDeep);
    const BasicValue exponent = parseUnary();
    num(base);
    num(exponent);
    if (isInt(base) && isInt(exponent) && std::get<std::int64_t>(exponent) >= 0)
        return power(std::get<std::int64_t>(base), std::get<std::int64_t>(exponent));
    return std::pow(realOf(base), realOf(exponent));
}

BasicValue BasicProgram::parseAtom() {
    const QString* token = peek();
    if (!token) fail(QStringLiteral("An expression ends too soon."));
    const QString t = *token;
    ++pos_;
    if (t == u"(") {
        Level level(depth_, kMaxDepth, kTooDeep);
        BasicValue value = parseOr();
        if (!take(u")")) fail(QStringLiteral("A bracket is not closed."));
        return value;
    }
    if (t.startsWith(u'"')) return t.mid(1, t.size() - 2);
    if (isAsciiDigit(t[0]) || t[0] == u'.') {
        if (allDigits(t)) {
            if (const auto value = wholeOf(t)) return *value;
        }
        return t.toDouble();
    }
    if (take(u"(")) return call(t.toUpper());
    if (t == u"PI") return std::numbers::pi;
    if (const BasicValue* value = variables_.find(t)) return *value;
    if (t.endsWith(u'$')) return QString();
    return std::int64_t(0);
}

BasicValue BasicProgram::call(const QString& name) {
    Level level(depth_, kMaxDepth, kTooDeep);
    std::vector<BasicValue> args;
    if (!take(u")")) {
        for (;;) {
            args.push_back(parseOr());
            if (take(u",")) continue;
            if (take(u")")) break;
            fail(QStringLiteral("A bracket is not closed after ") + name + u'.');
        }
    }
    auto needs = [&](std::size_t count) {
        if (args.size() < count)
            fail(name + (count == 1 ? QStringLiteral(" needs a value in its brackets.")
                                    : QStringLiteral(" needs %1 values in its brackets.").arg(count)));
    };
    auto count = [&](const BasicValue& v) {
        const std::int64_t n = whole(v);
        if (n < 0) fail(name + QStringLiteral(" cannot take a count below 0."));
        return n;
    };
    auto real = [&](double (*f)(double)) -> BasicValue {
        needs(1);
        return f(realOf(num(args[0])));
    };
    if (name == u"SQR") {
        needs(1);
        const double x = realOf(num(args[0]));
        if (x < 0) fail(QStringLiteral("SQR of a negative number."));
        return std::sqrt(x);
    }
    if (name == u"INT") {
        needs(1);
        const BasicValue& x = num(args[0]);
        if (isInt(x)) return x;
        return whole(std::floor(std::get<double>(x)));
    }
    if (name == u"ABS") {
        needs(1);
        const BasicValue& x = num(args[0]);
        if (isInt(x)) return std::get<std::int64_t>(x) < 0 ? negate(x) : x;
        return std::fabs(std::get<double>(x));
    }
    if (name == u"SGN") {
        needs(1);
        const BasicValue& x = num(args[0]);
        const int s = compareNumbers(x, std::int64_t(0));
        const int sign = s == 2 ? 0 : s;
        if (isInt(x)) return std::int64_t(sign);
        return std::isnan(std::get<double>(x)) ? std::get<double>(x) : double(sign);
    }
    if (name == u"LEN") {
        needs(1);
        return std::int64_t(words(args[0], name).size());
    }
    if (name == u"LEFT$" || name == u"RIGHT$") {
        needs(2);
        const QString& s = words(args[0], name);
        const std::int64_t n = count(num(args[1]));
        if (n >= s.size()) return s;
        return made(name == u"LEFT$" ? s.left(qsizetype(n)) : s.right(qsizetype(n)));
    }
    if (name == u"MID$") {
        needs(2);
        const QString& s = words(args[0], name);
        const std::int64_t p = whole(args[1]);
        if (p < 1) fail(QStringLiteral("MID$ starts at position 1 or later."));
        const std::int64_t n = args.size() >= 3 ? count(num(args[2])) : std::int64_t(s.size());
        if (p > s.size()) return QString();
        return made(s.mid(qsizetype(p - 1), qsizetype(std::min<std::int64_t>(n, s.size()))));
    }
    if (name == u"STR$") {
        needs(1);
        const BasicValue& x = num(args[0]);
        const bool negative = compareNumbers(x, std::int64_t(0)) == -1;
        return made((negative ? QString() : QStringLiteral(" ")) + formatNumber(x));
    }
    if (name == u"VAL") {
        needs(1);
        const QString& s = words(args[0], name);
        spend(s.size() / 2);  // read in one pass, a character at a time
        const auto number = basic::readNumber(s);
        return number ? *number : BasicValue(std::int64_t(0));
    }
    if (name == u"SIN") return real([](double x) { return std::sin(x); });
    if (name == u"COS") return real([](double x) { return std::cos(x); });
    if (name == u"TAN") return real([](double x) { return std::tan(x); });
    if (name == u"LOG") return real([](double x) { return std::log(x); });
    if (name == u"EXP") return real([](double x) { return std::exp(x); });
    if (arrays_.contains(name)) {
        if (args.empty()) fail(name + QStringLiteral(" needs an index in its brackets."));
        return element(name, args);
    }
    if (args.size() != 1) fail(name + QStringLiteral(" is not a function the lab knows."));
    return element(name, args);
}

BasicValue BasicProgram::element(const QString& name, const std::vector<BasicValue>& args) {
    if (!arrays_.contains(name)) {
        if (elements_ + 11 > kMaxElements) fail(kNoRoom);
        addName();
        spend(kElementWork * 11);
        const BasicValue empty = name.endsWith(u'$') ? BasicValue(QString()) : BasicValue(std::int64_t(0));
        arrays_.set(name, std::vector<BasicValue>(11, empty));
        elements_ += 11;
    }
    const std::vector<BasicValue>& array = *arrays_.find(name);
    const std::int64_t index = whole(args.front());
    if (index < 0 || index >= std::int64_t(array.size())) fail(indexError(name, index, array.size()));
    return array[std::size_t(index)];
}

// ---------------------------------------------------------------- number text

QString BasicProgram::formatNumber(const BasicValue& number) {
    if (const auto* i = std::get_if<std::int64_t>(&number)) {
        if (*i > -1000000000000000 && *i < 1000000000000000) return QString::number(*i);
        return formatNumber(double(*i));
    }
    if (const auto* d = std::get_if<double>(&number)) return formatNumber(*d);
    return std::get<QString>(number);
}

QString BasicProgram::formatNumber(double x) {
    if (std::isnan(x)) return QStringLiteral("NaN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == std::round(x) && std::fabs(x) < 1e15) return QString::number(std::int64_t(x));

    // The exact decimal digits (glibc prints them exactly), rounded to seven
    // with halves away from zero.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.40e", std::fabs(x));
    const QByteArray text(buffer);
    const qsizetype e = text.indexOf('e');
    QByteArray digits = text.left(1) + text.mid(2, e - 2);
    int exponent = text.mid(e + 1).toInt();
    QByteArray kept = digits.left(7);
    if (digits[7] >= '5') {
        int i = 6;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            kept = "1000000";
            ++exponent;
        }
    }
    const QString sign = x < 0 ? QStringLiteral("-") : QString();
    const QString d = QString::fromLatin1(kept);
    if (exponent < -6 || exponent >= 7)
        return sign + d.left(1) + u'.' + d.mid(1) + u'e' + (exponent < 0 ? u'-' : u'+') +
               QString::number(std::abs(exponent));
    QString plain;
    if (exponent >= 0) {
        plain = d.left(exponent + 1);
        if (exponent < 6) plain += u'.' + d.mid(exponent + 1);
    } else {
        plain = QStringLiteral("0.") + QString(-exponent - 1, u'0') + d;
    }
    if (plain.contains(u'.')) {
        while (plain.endsWith(u'0')) plain.chop(1);
        if (plain.endsWith(u'.')) plain.chop(1);
    }
    return sign + plain;
}

} // namespace qb
