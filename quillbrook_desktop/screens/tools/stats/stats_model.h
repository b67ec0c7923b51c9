#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace qb::stats {

// One row of a data set: a single value (lower == upper) or a class from
// lower to upper, with its frequency (never negative, not always whole).
struct FreqRow {
    double lower = 0;
    double upper = 0;
    double frequency = 0;

    double mid() const { return (lower + upper) / 2; }
};

// One data set, rows sorted by lower (stably). Built afresh on every read.
class Stats {
public:
    // One row per distinct value with its count, in ascending order.
    static Stats list(const std::vector<double>& values);
    // The rows as given (equal values stay separate rows), sorted.
    static Stats table(std::vector<FreqRow> rows);
    // The rows are classes, sorted.
    static Stats grouped(std::vector<FreqRow> rows);

    bool isGrouped() const { return grouped_; }
    const std::vector<FreqRow>& rows() const { return rows_; }

    // Σf and the running totals, one per row.
    double n() const;
    std::vector<double> cumulative() const;

    // Class boundaries: for grouped data with two or more classes, half of
    // the gap between the first class's upper limit and the second's lower
    // limit (0 when that gap is not positive) widens every class.
    double halfGap() const;
    double boundaryLower(std::size_t i) const;
    double boundaryUpper(std::size_t i) const;
    double width(std::size_t i) const;

    // The indices of the rows of greatest frequency; none when two or more
    // rows all share it.
    std::vector<std::size_t> modal() const;

    // The value a fraction q of the way through the data (0.5 the median,
    // 0.25 and 0.75 the quartiles).
    double at(double q) const;
    // Mean of the values at the whole positions either side of x, each held
    // within 1…⌊n⌋ (1 wins when that is 0).
    double atPosition(double x) const;
    // The value of the first row whose running total reaches k; the last
    // row's value when none does.
    double valueAt(double k) const;

    double sumFx() const;
    double mean() const;
    // Population variance: divided by Σf.
    double variance() const;
    double sd() const;
    double range() const;
    double median() const { return at(0.5); }
    // The estimated mode of grouped data with exactly one modal class.
    std::optional<double> groupedMode() const;
    // Σf(x − x̄)², the working table's last column total.
    double sumSquares() const;

private:
    Stats(bool grouped, std::vector<FreqRow> rows);

    bool grouped_ = false;
    std::vector<FreqRow> rows_;
};

// The step between a frequency axis's grid lines up to `top`: niceStep of a
// fifth of it, at least 1 when every frequency is whole.
double freqStep(const Stats& stats, double top);

enum class InputMode { List, Table, Grouped };

// The typed input of the three forms, kept apart.
struct StatsInput {
    InputMode mode = InputMode::List;
    QString list;
    std::vector<std::pair<QString, QString>> table;   // value, frequency
    std::vector<QStringList> classes;                 // from, to, frequency
};

// A reading: a data set or the one message that says what is wrong.
using StatsReading = std::variant<Stats, QString>;

// A number of the input: a strict decimal that is finite.
std::optional<double> statsNumber(QStringView text);

// Reads the input of the current mode; never throws.
StatsReading readStats(const StatsInput& input);

// The tool's opening input: the list, the table and the classes.
StatsInput openingInput();

} // namespace qb::stats
