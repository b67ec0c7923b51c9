#include "quillbrook_desktop/screens/tools/stats/stats_texts.h"

#include <gtest/gtest.h>

namespace qb::stats {
namespace {

StatsInput inMode(InputMode mode) {
    StatsInput in = openingInput();
    in.mode = mode;
    return in;
}

QString valueOf(const std::vector<ReadingText>& readings, const QString& id) {
    for (const ReadingText& r : readings)
        if (r.id == id) return r.value;
    return QStringLiteral("(missing)");
}

TEST(StatsTexts, OpeningListTilesAndWorking) {
    const Stats s = std::get<Stats>(readStats(openingInput()));
    const std::vector<ResultText> tiles = resultTexts(s);
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0].value, "15");
    EXPECT_EQ(tiles[0].note, QStringLiteral("Σfx ÷ Σf = 150 ÷ 10"));
    EXPECT_EQ(tiles[2].label, "Mode");
    EXPECT_EQ(tiles[2].value, "15");
    EXPECT_TRUE(tiles[2].note.isEmpty());
    EXPECT_EQ(tiles[3].value, "9");
    EXPECT_EQ(tiles[4].value, "2.608");
    EXPECT_EQ(tiles[4].note, "variance 6.8");
    EXPECT_EQ(tiles[5].value, "13 and 17");
    EXPECT_EQ(tiles[5].note, "interquartile range 4");

    const WorkingTexts w = workingTexts(s);
    EXPECT_EQ(w.header, (QStringList{"x", "f", "fx", "Cumulative f", QStringLiteral("f(x − x\u0304)²")}));
    EXPECT_EQ(w.rows.size(), 8u);
    EXPECT_EQ(w.total.last(), QStringLiteral("Σ = 68"));
    EXPECT_EQ(w.total[1], QStringLiteral("Σf = 10"));
    EXPECT_TRUE(w.medianLine.isEmpty());
}

TEST(StatsTexts, GroupedTilesReadingsAndWorking) {
    const StatsReading r = readStats(inMode(InputMode::Grouped));
    const Stats& s = std::get<Stats>(r);
    const std::vector<ResultText> tiles = resultTexts(s);
    EXPECT_EQ(tiles[2].label, "Modal class");
    EXPECT_EQ(tiles[2].value, QStringLiteral("30–39"));
    EXPECT_EQ(tiles[2].note, "estimated mode 34.12");

    const std::vector<ReadingText> readings = readingTexts(r);
    ASSERT_EQ(readings.size(), 8u);
    EXPECT_EQ(valueOf(readings, "error"), "nothing");
    EXPECT_EQ(valueOf(readings, "n"), "40");
    EXPECT_EQ(valueOf(readings, "mean"), QStringLiteral("34.25 (Σfx ÷ Σf = 1370 ÷ 40)"));
    EXPECT_EQ(valueOf(readings, "modal"), QStringLiteral("30–39, estimated mode 34.12"));
    EXPECT_EQ(valueOf(readings, "quartiles"), QStringLiteral("26.17 and 42, interquartile range 15.83"));
    EXPECT_EQ(readings[4].label, "Modal class");

    const WorkingTexts w = workingTexts(s);
    EXPECT_EQ(w.header.front(), "Class");
    EXPECT_EQ(w.rows[0], (QStringList{QStringLiteral("10–19"), "14.5", "4", "58", "4", QStringLiteral("1560.25")}));
    EXPECT_EQ(w.total.size(), 6);
    EXPECT_TRUE(w.medianLine.endsWith(": 34.17"));

    // The table's readings: 30, 3.1, 3.
    const std::vector<ReadingText> table = readingTexts(readStats(inMode(InputMode::Table)));
    EXPECT_EQ(valueOf(table, "n"), "30");
    EXPECT_TRUE(valueOf(table, "mean").startsWith("3.1 "));
    EXPECT_EQ(valueOf(table, "median"), "3");
}

TEST(StatsTexts, MessagesNoDataAndModes) {
    for (const ReadingText& r : readingTexts(readStats(StatsInput{})))
        EXPECT_EQ(r.value, "Type some numbers") << r.id.toStdString();
    const std::vector<ReadingText> empty = readingTexts(Stats::grouped({{0, 9, 0}}));
    EXPECT_EQ(valueOf(empty, "error"), "no data yet");
    EXPECT_EQ(empty[4].label, "Mode");

    EXPECT_EQ(modeValue(Stats::list({1, 2, 2, 3, 3})), "2, 3");
    EXPECT_EQ(modeValue(Stats::list({4, 8})), "none");
    const Stats twin = Stats::grouped({{0, 9, 5}, {10, 19, 2}, {20, 29, 5}});
    EXPECT_EQ(modeValue(twin), QStringLiteral("0–9"));
    EXPECT_TRUE(resultTexts(twin)[2].note.isEmpty());
}

bool sameWorking(const WorkingTexts& a, const WorkingTexts& b) {
    return a.header == b.header && a.rows == b.rows && a.total == b.total && a.meanLine == b.meanLine &&
           a.sdLine == b.sdLine && a.medianLine == b.medianLine;
}

TEST(StatsTexts, WorkingFromTheLastIsTheWorkingAfresh) {
    // Each change after the one before: the texts kept from the last working
    // are those a fresh working writes.
    const auto classes = [](double f2) { return Stats::grouped({{10, 19, 4}, {20, 29, f2}, {30, 39, 15}}); };
    const std::vector<std::pair<Stats, Stats>> changes{
        {Stats::list({1, 2, 2, 3, 5}), Stats::list({1, 2, 2, 3, 55})},      // the last row in place
        {Stats::list({1, 2, 2, 3, 5}), Stats::list({1, 2, 3, 5})},          // a count lowered: totals after it move
        {Stats::list({1, 2, 3}), Stats::list({0, 1, 2, 3})},                // a row before the rest
        {Stats::list({1, 2, 3}), Stats::table({{1, 1, 1}, {2, 2, 2}, {3, 3, 1}})},
        {classes(9), classes(8)},                                           // grouped, a class's count
        {Stats::list({1, 2, 3}), classes(9)},                               // another kind of data
        {classes(9), Stats::list({14.5, 24.5, 34.5})},
    };
    for (const auto& [before, after] : changes) {
        const WorkingTexts last = workingTexts(before);
        EXPECT_TRUE(sameWorking(workingTexts(after, &last, &before), workingTexts(after)));
    }
}

TEST(StatsTexts, LoadingLabTexts) {
    const auto table = loadTable("1:3, 2 : 7, x:4, 3:9");
    ASSERT_TRUE(table);
    std::vector<std::pair<QString, QString>> rows;
    for (const QStringList& r : *table) rows.emplace_back(r[0], r[1]);
    EXPECT_EQ(tableText(rows), "1:3, 2:7, 3:9");
    EXPECT_FALSE(loadTable("nothing, here"));
    EXPECT_FALSE(loadTable(""));

    const auto classes = loadClasses(QStringLiteral("10 – 19:4"));
    ASSERT_TRUE(classes);
    EXPECT_EQ(classesText(*classes), "10-19:4");
    EXPECT_EQ(classesText({{"-5", "0", "2"}, {"", "", ""}}), "-5-0:2, -:");
    EXPECT_EQ(tableText({{"", ""}}), ":");
}

} // namespace
} // namespace qb::stats
