#include "quillbrook_desktop/screens/tools/stats/stats_texts.h"

#include "quillbrook_desktop/screens/tools/plot.h"

#include <QRegularExpression>

namespace qb::stats {
namespace {

// x̄: x and the combining macron.
QString xBar() { return QStringLiteral("x\u0304"); }

QString classText(const FreqRow& r) { return fmt(r.lower) + QStringLiteral("–") + fmt(r.upper); }

std::optional<std::vector<QStringList>> load(const QString& text, const QRegularExpression& pattern) {
    std::vector<QStringList> rows;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = pattern.match(raw.trimmed());
        if (!m.hasMatch()) continue;
        QStringList texts;
        for (int g = 1; g <= pattern.captureCount(); ++g) texts << m.captured(g);
        rows.push_back(texts);
    }
    if (rows.empty()) return std::nullopt;
    return rows;
}

} // namespace

QString modeLabel(const Stats& stats) {
    return stats.isGrouped() ? QStringLiteral("Modal class") : QStringLiteral("Mode");
}

QString modeValue(const Stats& stats) {
    const std::vector<std::size_t> modal = stats.modal();
    if (modal.empty()) return QStringLiteral("none");
    if (stats.isGrouped()) return classText(stats.rows()[modal.front()]);
    QStringList values;
    for (std::size_t i : modal) values << fmt(stats.rows()[i].lower);
    return values.join(QStringLiteral(", "));
}

std::vector<ResultText> resultTexts(const Stats& s) {
    const double q1 = s.at(0.25), q3 = s.at(0.75);
    const std::optional<double> est = s.groupedMode();
    return {
        {QStringLiteral("Mean"), fmt(s.mean(), 3), QStringLiteral("Σfx ÷ Σf = %1 ÷ %2").arg(fmt(s.sumFx()), fmt(s.n()))},
        {QStringLiteral("Median"), fmt(s.median(), 3), {}},
        {modeLabel(s), modeValue(s), est ? QStringLiteral("estimated mode ") + fmt(*est, 2) : QString()},
        {QStringLiteral("Range"), fmt(s.range()), {}},
        {QStringLiteral("Standard deviation"), fmt(s.sd(), 3), QStringLiteral("variance ") + fmt(s.variance(), 3)},
        {QStringLiteral("Quartiles"), QStringLiteral("%1 and %2").arg(fmt(q1, 2), fmt(q3, 2)),
         QStringLiteral("interquartile range ") + fmt(q3 - q1, 2)},
    };
}

std::vector<ReadingText> readingTexts(const StatsReading& reading) {
    const Stats* s = std::get_if<Stats>(&reading);
    if (!s || s->n() == 0) {
        const QString value = s ? QStringLiteral("no data yet") : std::get<QString>(reading);
        std::vector<ReadingText> out;
        const std::pair<const char*, const char*> ids[] = {
            {"error", "What is wrong"}, {"n", "How many (Σf)"}, {"mean", "Mean"}, {"median", "Median"},
            {"modal", "Mode"}, {"range", "Range"}, {"sd", "Standard deviation"}, {"quartiles", "Quartiles"}};
        for (const auto& [id, label] : ids) out.push_back({QString::fromUtf8(id), QString::fromUtf8(label), value});
        return out;
    }
    const double q1 = s->at(0.25), q3 = s->at(0.75);
    QString modal = modeValue(*s);
    if (s->isGrouped() && !s->modal().empty())
        if (const std::optional<double> est = s->groupedMode()) modal += QStringLiteral(", estimated mode ") + fmt(*est, 2);
    return {
        {QStringLiteral("error"), QStringLiteral("What is wrong"), QStringLiteral("nothing")},
        {QStringLiteral("n"), QStringLiteral("How many (Σf)"), fmt(s->n())},
        {QStringLiteral("mean"), QStringLiteral("Mean"),
         QStringLiteral("%1 (Σfx ÷ Σf = %2 ÷ %3)").arg(fmt(s->mean(), 3), fmt(s->sumFx()), fmt(s->n()))},
        {QStringLiteral("median"), QStringLiteral("Median"), fmt(s->median(), 3)},
        {QStringLiteral("modal"), modeLabel(*s), modal},
        {QStringLiteral("range"), QStringLiteral("Range"), fmt(s->range())},
        {QStringLiteral("sd"), QStringLiteral("Standard deviation"),
         QStringLiteral("%1 (variance %2)").arg(fmt(s->sd(), 3), fmt(s->variance(), 3))},
        {QStringLiteral("quartiles"), QStringLiteral("Quartiles"),
         QStringLiteral("%1 and %2, interquartile range %3").arg(fmt(q1, 2), fmt(q3, 2), fmt(q3 - q1, 2))},
    };
}

WorkingTexts workingTexts(const Stats& s, const WorkingTexts* before, const Stats* beforeStats) {
    WorkingTexts w;
    const bool grouped = s.isGrouped();
    const QString squares = QStringLiteral("f(x − %1)²").arg(xBar());
    if (grouped)
        w.header = {QStringLiteral("Class"), QStringLiteral("Class mark (x)"), QStringLiteral("f"), QStringLiteral("fx"),
                    QStringLiteral("Cumulative f"), squares};
    else
        w.header = {QStringLiteral("x"), QStringLiteral("f"), QStringLiteral("fx"), QStringLiteral("Cumulative f"), squares};
    const std::vector<double> cum = s.cumulative();
    const double mean = s.mean();
    if (!before || !beforeStats || beforeStats->isGrouped() != grouped) before = nullptr;
    const std::vector<double> beforeCum = before ? beforeStats->cumulative() : std::vector<double>{};
    const qsizetype kept = grouped ? 5 : 4;  // the texts of the row alone
    const auto same = [](const FreqRow& a, const FreqRow& b) {
        return a.lower == b.lower && a.upper == b.upper && a.frequency == b.frequency;
    };
    w.rows.reserve(s.rows().size());
    for (std::size_t i = 0; i < s.rows().size(); ++i) {
        const FreqRow& r = s.rows()[i];
        const double x = r.mid();
        QString squared = fmt(r.frequency * (x - mean) * (x - mean), 2);
        if (before && i < beforeCum.size() && i < before->rows.size() && before->rows[i].size() == kept + 1 &&
            same(r, beforeStats->rows()[i]) && cum[i] == beforeCum[i]) {
            // The row's own texts shared, the last set anew.
            QStringList& row = w.rows.emplace_back(before->rows[i]);
            if (row.back() != squared) row.back() = std::move(squared);
            continue;
        }
        QStringList& row = w.rows.emplace_back();
        row.reserve(kept + 1);
        if (grouped) row << classText(r);
        row << fmt(x) << fmt(r.frequency) << fmt(r.frequency * x) << fmt(cum[i]) << std::move(squared);
    }
    const QString sumSquares = fmt(s.variance() * s.n(), 2);
    w.total << QStringLiteral("Total");
    if (grouped) w.total << QString();
    w.total << QStringLiteral("Σf = ") + fmt(s.n()) << QStringLiteral("Σfx = ") + fmt(s.sumFx()) << QString()
            << QStringLiteral("Σ = ") + sumSquares;
    w.meanLine = QStringLiteral("%4 = Σfx ÷ Σf = %1 ÷ %2 = %3").arg(fmt(s.sumFx()), fmt(s.n()), fmt(mean, 3), xBar());
    w.sdLine = QStringLiteral("σ = √(Σf(x − %4)² ÷ Σf) = √(%1 ÷ %2) = %3").arg(sumSquares, fmt(s.n()), fmt(s.sd(), 3), xBar());
    if (grouped)
        w.medianLine = QStringLiteral("L + ((n ÷ 2 − F) ÷ f) × c, read off the curve: ") + fmt(s.median(), 2);
    return w;
}

QString tableText(const std::vector<std::pair<QString, QString>>& rows) {
    QStringList out;
    for (const auto& [value, freq] : rows) out << value + QLatin1Char(':') + freq;
    return out.join(QStringLiteral(", "));
}

QString classesText(const std::vector<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) {
        const auto text = [&](qsizetype i) { return i < r.size() ? r[i] : QString(); };
        out << text(0) + QLatin1Char('-') + text(1) + QLatin1Char(':') + text(2);
    }
    return out.join(QStringLiteral(", "));
}

std::optional<std::vector<QStringList>> loadTable(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(-?[\\d.]+)\\s*:\\s*([\\d.]+)$"));
    return load(text, pattern);
}

std::optional<std::vector<QStringList>> loadClasses(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(-?[\\d.]+)\\s*[-–]\\s*(-?[\\d.]+)\\s*:\\s*([\\d.]+)$"));
    return load(text, pattern);
}

} // namespace qb::stats
