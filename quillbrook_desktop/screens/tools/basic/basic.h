#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace qb {

// A BASIC value: a whole number (64-bit), a real or a text. A name ending in
// "$" holds texts, every other name numbers.
using BasicValue = std::variant<std::int64_t, double, QString>;

// The one failure a BASIC program reports: a finished sentence, and the
// number of the line that raised it when a line was running.
class BasicError : public std::runtime_error {
public:
    explicit BasicError(QString message, std::optional<std::int64_t> line = std::nullopt);

    const QString& message() const { return message_; }
    const std::optional<std::int64_t>& line() const { return line_; }
    // "Line 30: NEXT without FOR." with a line, else the message alone.
    QString toString() const;

private:
    friend class BasicProgram;
    QString message_;
    std::optional<std::int64_t> line_;
};

// Names to values in the order they were first set.
template <typename V>
class InsertionMap {
public:
    const V* find(const QString& name) const {
        const auto it = index_.constFind(name);
        return it == index_.cend() ? nullptr : &entries_[*it].second;
    }
    V* find(const QString& name) {
        const auto it = index_.constFind(name);
        return it == index_.cend() ? nullptr : &entries_[*it].second;
    }
    bool contains(const QString& name) const { return index_.contains(name); }
    // Sets the entry, keeping its place when it was there already.
    V& set(const QString& name, V value) {
        if (V* old = find(name)) return *old = std::move(value);
        index_.insert(name, int(entries_.size()));
        entries_.emplace_back(name, std::move(value));
        return entries_.back().second;
    }
    const std::vector<std::pair<QString, V>>& entries() const { return entries_; }
    int size() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::pair<QString, V>> entries_;
    QHash<QString, int> index_;
};

// A line-numbered BASIC program of the school syllabus, run a line at a time.
// Every line stays text and is read afresh each time it runs. Whatever the
// text, a run ends in output or a BasicError: lines executed, the work done,
// nesting, numbers, texts, arrays, names and output are all bounded.
//
// The work is counted in units of about 10 ns of this machine's time at -O2
// (a statement recognised, a token read and evaluated, an array element
// made, a line scanned for a NEXT, a text's characters copied or compared),
// so that no program keeps the window waiting much beyond 100 ms: past
// kMaxWork units it ends as a loop that runs for ever does.
class BasicProgram {
public:
    struct Line {
        std::int64_t number = 0;
        QString text;  // the statement after the number, trimmed
    };
    struct Loop {
        QString name;  // the loop variable, upper case
        BasicValue end;
        BasicValue step;
        int body = 0;  // position in lines of the line after the FOR
    };

    // The bounds of one program.
    static constexpr int kMaxSteps = 20000;
    static constexpr int kMaxSource = 100000;         // characters of the source
    static constexpr int kMaxLineLength = 2000;       // characters of one line
    static constexpr int kMaxDepth = 64;              // nesting of an expression
    static constexpr int kMaxIfDepth = 8;             // IFs inside THEN or ELSE
    static constexpr std::int64_t kMaxElements = 1000000;  // array elements in all
    static constexpr int kMaxText = 65536;            // characters of one text
    static constexpr int kMaxNames = 10000;           // variables and arrays
    static constexpr int kMaxOutput = 200000;         // characters written
    static constexpr std::int64_t kMaxTexts = 1000000;  // characters of all texts held
    static constexpr std::int64_t kMaxWork = 8000000;   // units of work in one run

    // Reads the source into numbered lines and gathers the DATA items; throws
    // BasicError (without a line number) for a line without a number, a
    // number seen twice, or a source or line past its bound.
    BasicProgram(const QString& source, QStringList inputs);

    // Steps until finished and returns the output.
    QString run();
    // Runs the next line; marks the program finished when none is left.
    void step();

    // A number's text: whole values below 10^15 as integers, else seven
    // significant digits (exponent form below 1e-6 or from 1e7), trailing
    // zeros dropped; "Infinity", "-Infinity", "NaN".
    static QString formatNumber(const BasicValue& number);
    static QString formatNumber(double number);

    // The characters written since the output's last line break.
    int column() const;

    const std::vector<Line>& lines() const { return lines_; }
    const QHash<std::int64_t, int>& lineIndex() const { return lineIndex_; }
    const QStringList& data() const { return data_; }
    int dataPos() const { return dataPos_; }
    const QStringList& inputs() const { return inputs_; }
    const InsertionMap<BasicValue>& variables() const { return variables_; }
    const InsertionMap<std::vector<BasicValue>>& arrays() const { return arrays_; }
    const QString& output() const { return output_; }
    const std::vector<Loop>& loops() const { return loops_; }
    int pc() const { return pc_; }
    int steps() const { return steps_; }
    // Units of work done so far, and the characters of the texts the
    // variables and arrays hold.
    std::int64_t work() const { return work_; }
    std::int64_t texts() const { return texts_; }
    bool finished() const { return finished_; }

    // The most lines one run may execute (tests may lower it).
    int maxSteps = kMaxSteps;
    // The most units of work one run may do.
    std::int64_t maxWork = kMaxWork;

private:
    void exec(const QString& statement);
    void print(const QString& list);
    void input(QString rest);
    void read(const QString& rest);
    void dim(const QString& rest);
    void ifThen(const QString& statement);
    void forLoop(const QString& statement);
    void next(const QString& name);
    void assign(const QString& text);
    void store(const QString& target, BasicValue value);
    void gotoLine(const QString& target);
    void skipToNext();
    void write(const QString& text);
    void addName(int more = 1) const;
    // Counts work done; past maxWork the program runs for ever.
    void spend(std::int64_t units);
    QString runsForEver() const;
    // Keeps the count of the characters held as `before` is replaced by
    // `after`; past kMaxTexts the program needs more room.
    void hold(const BasicValue* before, const BasicValue& after);
    // A text the program has just made, its copying counted.
    BasicValue made(QString text);

    // Expressions.
    BasicValue eval(const QString& text);
    QStringList tokenize(const QString& text) const;
    const QString* peek() const;
    bool take(QStringView token);
    BasicValue parseOr();
    BasicValue parseAnd();
    BasicValue parseNot();
    BasicValue parseCompare();
    BasicValue parseAdd();
    BasicValue parseMul();
    BasicValue parseUnary();
    BasicValue parsePower();
    BasicValue parseAtom();
    BasicValue call(const QString& name);
    BasicValue element(const QString& name, const std::vector<BasicValue>& args);

    std::vector<Line> lines_;
    QHash<std::int64_t, int> lineIndex_;
    QStringList data_;
    int dataPos_ = 0;
    QStringList inputs_;
    InsertionMap<BasicValue> variables_;
    InsertionMap<std::vector<BasicValue>> arrays_;
    std::int64_t elements_ = 0;
    std::int64_t texts_ = 0;
    std::int64_t work_ = 0;
    QString output_;
    qsizetype lastBreak_ = -1;
    std::vector<Loop> loops_;
    int pc_ = 0;
    int steps_ = 0;
    bool finished_ = false;
    int ifDepth_ = 0;

    QStringList tokens_;
    int pos_ = 0;
    int depth_ = 0;
};

// Helpers the runner shares with the interpreter.
namespace basic {
// A text of the program or the inputs read as a number: a whole number when
// it is one (a real past the 64-bit range), else a real in decimal or
// exponent form; none when it is neither.
std::optional<BasicValue> readNumber(const QString& text);
// Splits at commas outside quotes and brackets; blank pieces are dropped,
// the others kept as they stand.
QStringList splitTop(const QString& text);
// At most this many characters of a text are shown; the rest are summed up
// as "…" (a long text would fill the panel and every reading of the lab).
constexpr int kShownText = 60;
// A value as the variables panel writes it: a text in double quotes (cut
// after kShownText characters), a number as formatNumber writes it.
QString shown(const BasicValue& value);
bool isNumber(const BasicValue& value);
} // namespace basic

} // namespace qb
