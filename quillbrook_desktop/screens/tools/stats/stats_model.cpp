#include "quillbrook_desktop/screens/tools/stats/stats_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/screens/tools/plot.h"


#include <algorithm>
#include <cmath>
#include <exception>

namespace qb::stats {

Stats::Stats(bool grouped, std::vector<FreqRow> rows) : grouped_(grouped), rows_(std::move(rows)) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const FreqRow& a, const FreqRow& b) { return a.lower < b.lower; });
}

Stats Stats::list(const std::vector<double>& values) {
    // Sorted, then counted in runs of equal values; each run shows as its
    // first value in the list (so 0 and −0 are one value).
    std::vector<double> sorted = values;
    std::stable_sort(sorted.begin(), sorted.end());
    std::vector<FreqRow> rows;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t end = i + 1;
        while (end < sorted.size() && sorted[end] == sorted[i]) ++end;
        rows.push_back({sorted[i], sorted[i], double(end - i)});
        i = end;
    }
    return Stats(false, std::move(rows));
}

Stats Stats::table(std::vector<FreqRow> rows) { return Stats(false, std::move(rows)); }

Stats Stats::grouped(std::vector<FreqRow> rows) { return Stats(true, std::move(rows)); }

double Stats::n() const {
    double total = 0;
    for (const FreqRow& r : rows_) total += r.frequency;
    return total;
}

std::vector<double> Stats::cumulative() const {
    std::vector<double> out;
    out.reserve(rows_.size());
    double total = 0;
    for (const FreqRow& r : rows_) out.push_back(total += r.frequency);
    return out;
}

double Stats::halfGap() const {
    if (!grouped_ || rows_.size() < 2) return 0;
    const double gap = rows_[1].lower - rows_[0].upper;
    return gap > 0 ? gap / 2 : 0;
}

double Stats::boundaryLower(std::size_t i) const { return rows_.at(i).lower - halfGap(); }
double Stats::boundaryUpper(std::size_t i) const { return rows_.at(i).upper + halfGap(); }
double Stats::width(std::size_t i) const { return boundaryUpper(i) - boundaryLower(i); }

std::vector<std::size_t> Stats::modal() const {
    std::vector<std::size_t> out;
    if (rows_.empty()) return out;
    double top = rows_.front().frequency;
    for (const FreqRow& r : rows_) top = std::max(top, r.frequency);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].frequency == top) out.push_back(i);
    if (rows_.size() >= 2 && out.size() == rows_.size()) out.clear();
    return out;
}

double Stats::valueAt(double k) const {
    if (rows_.empty()) return 0;
    const std::vector<double> cum = cumulative();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (cum[i] >= k) return rows_[i].lower;
    return rows_.back().lower;
}

double Stats::atPosition(double x) const {
    // Positions stay doubles: N is n cut to a whole number, and a total
    // below 1 leaves position 1, which reads the last row.
    const double top = std::floor(n());
    const double a = safeClamp(std::floor(x), 1, top);
    const double b = safeClamp(std::ceil(x), 1, top);
    return (valueAt(a) + valueAt(b)) / 2;
}

double Stats::at(double q) const {
    if (rows_.empty()) return 0;
    const double total = n();
    if (grouped_) {
        const double target = total * q;
        const std::vector<double> cum = cumulative();
        double before = 0;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (cum[i] >= target) {
                const double f = rows_[i].frequency;
                // A class of frequency 0 is reached only with a target of
                // its running total: its lower boundary, not 0 ÷ 0.
                const double part = f > 0 ? (target - before) / f : 0;
                return boundaryLower(i) + part * width(i);
            }
            before = cum[i];
        }
        return boundaryUpper(rows_.size() - 1);
    }
    const double h = std::floor(total / 2);
    double position = (total + 1) / 2;
    if (q < 0.5) position = (h + 1) / 2;
    else if (q > 0.5) position = total - h + (h + 1) / 2;
    return atPosition(position);
}

double Stats::sumFx() const {
    double total = 0;
    for (const FreqRow& r : rows_) total += r.frequency * r.mid();
    return total;
}

double Stats::mean() const { return sumFx() / n(); }

double Stats::sumSquares() const {
    const double m = mean();
    double total = 0;
    for (const FreqRow& r : rows_) total += r.frequency * (r.mid() - m) * (r.mid() - m);
    return total;
}

double Stats::variance() const { return sumSquares() / n(); }

double Stats::sd() const { return std::sqrt(variance()); }

double Stats::range() const {
    if (rows_.empty()) return 0;
    if (grouped_) return boundaryUpper(rows_.size() - 1) - boundaryLower(0);
    return rows_.back().lower - rows_.front().lower;
}

std::optional<double> Stats::groupedMode() const {
    if (!grouped_) return std::nullopt;
    const std::vector<std::size_t> m = modal();
    if (m.size() != 1) return std::nullopt;
    const std::size_t i = m.front();
    const double f = rows_[i].frequency;
    const double d1 = f - (i > 0 ? rows_[i - 1].frequency : 0);
    const double d2 = f - (i + 1 < rows_.size() ? rows_[i + 1].frequency : 0);
    if (d1 + d2 == 0) return rows_[i].mid();
    return boundaryLower(i) + d1 / (d1 + d2) * width(i);
}

double freqStep(const Stats& stats, double top) {
    double step = niceStep(top / 5);
    const bool whole = std::all_of(stats.rows().begin(), stats.rows().end(),
                                   [](const FreqRow& r) { return r.frequency == std::floor(r.frequency); });
    if (whole && step < 1) step = 1;
    return step;
}

std::optional<double> statsNumber(QStringView text) {
    const std::optional<double> v = readDecimal(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

namespace {

// A blank or a comma or semicolon between numbers. Any blank separates, a
// no-break or thin space pasted from a document as well as an ordinary one:
// the Unicode spaces and line ends, and the Mongolian vowel separator that
// was one of them.
bool separates(QChar c) { return c == u',' || c == u';' || c.isSpace() || c.unicode() == 0x180E; }

StatsReading readList(const QString& text) {
    // Scanned by hand: the list is read again at every keystroke, and
    // splitting 2,000 numbers into strings costs more than reading them.
    std::vector<double> values;
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size;) {
        if (separates(text[at])) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < size && !separates(text[end])) ++end;
        const QStringView piece = QStringView(text).mid(at, end - at);
        const std::optional<double> v = statsNumber(piece);
        if (!v) return QStringLiteral("\"%1\" is not a number").arg(piece);
        values.push_back(*v);
        at = end;
    }
    if (values.empty()) return QStringLiteral("Type some numbers");
    return Stats::list(values);
}

StatsReading readTable(const std::vector<std::pair<QString, QString>>& table) {
    std::vector<FreqRow> rows;
    for (const auto& [valueText, freqText] : table) {
        if (valueText.trimmed().isEmpty() && freqText.trimmed().isEmpty()) continue;
        const std::optional<double> value = statsNumber(valueText);
        const std::optional<double> freq = statsNumber(freqText);
        if (!value || !freq || *freq < 0) return QStringLiteral("Each row needs a value and a frequency");
        if (*freq == 0) continue;
        rows.push_back({*value, *value, *freq});
    }
    if (rows.empty()) return QStringLiteral("Add at least one row");
    return Stats::table(std::move(rows));
}

StatsReading readClasses(const std::vector<QStringList>& classes) {
    std::vector<FreqRow> rows;
    for (const QStringList& texts : classes) {
        const auto text = [&](qsizetype i) { return i < texts.size() ? texts[i] : QString(); };
        if (text(0).trimmed().isEmpty() && text(1).trimmed().isEmpty() && text(2).trimmed().isEmpty()) continue;
        const std::optional<double> from = statsNumber(text(0));
        const std::optional<double> to = statsNumber(text(1));
        const std::optional<double> freq = statsNumber(text(2));
        if (!from || !to || !freq || *to < *from || *freq < 0)
            return QStringLiteral("Each class needs a lower and upper limit and a frequency");
        rows.push_back({*from, *to, *freq});
    }
    if (rows.empty()) return QStringLiteral("Add at least one class");
    return Stats::grouped(std::move(rows));
}

} // namespace

StatsReading readStats(const StatsInput& input) {
    try {
        switch (input.mode) {
        case InputMode::List: return readList(input.list);
        case InputMode::Table: return readTable(input.table);
        case InputMode::Grouped: return readClasses(input.classes);
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("Type some numbers");
}

StatsInput openingInput() {
    StatsInput in;
    in.list = QStringLiteral("12, 15, 11, 18, 15, 20, 13, 15, 17, 14");
    in.table = {{"1", "3"}, {"2", "7"}, {"3", "9"}, {"4", "6"}, {"5", "5"}};
    in.classes = {{"10", "19", "4"}, {"20", "29", "9"}, {"30", "39", "15"}, {"40", "49", "8"}, {"50", "59", "4"}};
    return in;
}

} // namespace qb::stats
