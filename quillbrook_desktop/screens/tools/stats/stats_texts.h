#pragma once

#include "quillbrook_desktop/screens/tools/stats/stats_model.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qb::stats {

// What the screen and the lab say about a data set, without widgets.

// A result tile: label, value and note (empty when none).
struct ResultText {
    QString label;
    QString value;
    QString note;
};
// The six tiles: mean, median, mode or modal class, range, standard
// deviation, quartiles.
std::vector<ResultText> resultTexts(const Stats& stats);

// "Mode" or "Modal class", and its value: "none", the first modal class
// "from–to", or the modal values joined by ", ".
QString modeLabel(const Stats& stats);
QString modeValue(const Stats& stats);

// A lab reading: id, label and value.
struct ReadingText {
    QString id;
    QString label;
    QString value;
};
// The eight readings of a reading: every measure, or every id holding the
// message ("no data yet" for data whose Σf is 0).
std::vector<ReadingText> readingTexts(const StatsReading& reading);

// The working table: header, one row per data row, the total row.
struct WorkingTexts {
    QStringList header;
    std::vector<QStringList> rows;
    QStringList total;
    QString meanLine;
    QString sdLine;
    QString medianLine;  // grouped data only, else empty
};
// `before`, when given, is the working of `beforeStats`: a row the same in
// both, with the same running total, keeps its texts but the last (which
// follows the mean).
WorkingTexts workingTexts(const Stats& stats, const WorkingTexts* before = nullptr, const Stats* beforeStats = nullptr);

// The lab's data texts: the table as "value:frequency" and the classes as
// "from-to:frequency", joined by ", ", as typed.
QString tableText(const std::vector<std::pair<QString, QString>>& rows);
QString classesText(const std::vector<QStringList>& rows);

// Reads a lab text into rows: the pieces between commas that match the
// table (two texts) or class (three texts) pattern; none when no piece
// matched, so the rows stay as they were.
std::optional<std::vector<QStringList>> loadTable(const QString& text);
std::optional<std::vector<QStringList>> loadClasses(const QString& text);

} // namespace qb::stats
