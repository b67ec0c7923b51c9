#include "quillbrook_desktop/screens/tools/stats/stats_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::stats {
namespace {

Stats read(const StatsInput& in) {
    const StatsReading r = readStats(in);
    if (const QString* message = std::get_if<QString>(&r)) {
        ADD_FAILURE() << message->toStdString();
        return Stats::list({0});
    }
    return std::get<Stats>(r);
}

QString message(const StatsInput& in) {
    const StatsReading r = readStats(in);
    return std::holds_alternative<QString>(r) ? std::get<QString>(r) : QStringLiteral("(read)");
}

StatsInput listOf(const QString& text) {
    StatsInput in;
    in.list = text;
    return in;
}

StatsInput tableOf(std::vector<std::pair<QString, QString>> rows) {
    StatsInput in;
    in.mode = InputMode::Table;
    in.table = std::move(rows);
    return in;
}

StatsInput classesOf(std::vector<QStringList> rows) {
    StatsInput in;
    in.mode = InputMode::Grouped;
    in.classes = std::move(rows);
    return in;
}

std::vector<double> modes(const Stats& s) {
    std::vector<double> out;
    for (std::size_t i : s.modal()) out.push_back(s.rows()[i].lower);
    return out;
}

TEST(StatsMeasures, OpeningListEveryMeasure) {
    const Stats s = read(openingInput());
    EXPECT_FALSE(s.isGrouped());
    EXPECT_DOUBLE_EQ(s.n(), 10);
    EXPECT_DOUBLE_EQ(s.sumFx(), 150);
    EXPECT_DOUBLE_EQ(s.mean(), 15);
    EXPECT_DOUBLE_EQ(s.median(), 15);
    EXPECT_EQ(modes(s), std::vector<double>{15});
    EXPECT_DOUBLE_EQ(s.range(), 9);
    EXPECT_NEAR(s.sumSquares(), 68, 1e-9);
    EXPECT_NEAR(s.variance(), 6.8, 1e-9);
    EXPECT_NEAR(s.sd(), 2.608, 5e-4);
    EXPECT_DOUBLE_EQ(s.at(0.25), 13);
    EXPECT_DOUBLE_EQ(s.at(0.75), 17);
    EXPECT_FALSE(s.groupedMode());
    // Bar axis steps of 1 up to 3; the cumulative axis steps of 2 up to 10.
    EXPECT_DOUBLE_EQ(freqStep(s, 3), 1);
    EXPECT_DOUBLE_EQ(freqStep(s, s.n()), 2);

    const Stats sixty = read(listOf("12, 15, 11, 18, 15, 60, 13, 15, 17, 14"));
    EXPECT_DOUBLE_EQ(sixty.mean(), 19);
    EXPECT_DOUBLE_EQ(sixty.median(), 15);
}

TEST(StatsMeasures, OpeningTableAndSevenValues) {
    StatsInput in = openingInput();
    in.mode = InputMode::Table;
    const Stats t = read(in);
    EXPECT_DOUBLE_EQ(t.n(), 30);
    EXPECT_DOUBLE_EQ(t.sumFx(), 93);
    EXPECT_DOUBLE_EQ(t.mean(), 3.1);
    EXPECT_DOUBLE_EQ(t.median(), 3);
    EXPECT_EQ(modes(t), std::vector<double>{3});
    EXPECT_DOUBLE_EQ(t.at(0.25), 2);
    EXPECT_DOUBLE_EQ(t.at(0.75), 4);

    // With an odd n the middle value belongs to neither half.
    const Stats seven = read(listOf("1 2 3 4 5 6 7"));
    EXPECT_DOUBLE_EQ(seven.at(0.25), 2);
    EXPECT_DOUBLE_EQ(seven.median(), 4);
    EXPECT_DOUBLE_EQ(seven.at(0.75), 6);
}

TEST(StatsMeasures, OpeningClassesEveryMeasure) {
    StatsInput in = openingInput();
    in.mode = InputMode::Grouped;
    const Stats g = read(in);
    ASSERT_TRUE(g.isGrouped());
    EXPECT_DOUBLE_EQ(g.boundaryLower(0), 9.5);
    EXPECT_DOUBLE_EQ(g.boundaryUpper(0), 19.5);
    EXPECT_DOUBLE_EQ(g.boundaryUpper(4), 59.5);
    EXPECT_DOUBLE_EQ(g.width(2), 10);
    EXPECT_DOUBLE_EQ(g.n(), 40);
    EXPECT_DOUBLE_EQ(g.sumFx(), 1370);
    EXPECT_DOUBLE_EQ(g.mean(), 34.25);
    EXPECT_DOUBLE_EQ(g.range(), 50);
    EXPECT_EQ(g.modal(), std::vector<std::size_t>{2});
    ASSERT_TRUE(g.groupedMode());
    EXPECT_NEAR(*g.groupedMode(), 29.5 + 6.0 / 13 * 10, 1e-9);
    EXPECT_NEAR(g.median(), 29.5 + 7.0 / 15 * 10, 1e-9);
    EXPECT_NEAR(g.at(0.25), 26.17, 5e-3);
    EXPECT_DOUBLE_EQ(g.at(0.75), 42);
    EXPECT_NEAR(g.variance(), 122.4375, 1e-9);
    EXPECT_NEAR(g.sd(), 11.065, 5e-4);
    EXPECT_EQ(g.cumulative(), (std::vector<double>{4, 13, 28, 36, 40}));
    // Histogram steps of 2 up to 16; the ogive's of 10 up to 40.
    EXPECT_DOUBLE_EQ(freqStep(g, 15), 2);
    EXPECT_DOUBLE_EQ(freqStep(g, 40), 10);
}

TEST(StatsMeasures, ModesAndSmallSets) {
    // Blanks, a semicolon and a doubled comma all separate.
    const Stats two = read(listOf(" 1 2;2 ,, 3\t3, "));
    EXPECT_DOUBLE_EQ(two.n(), 5);
    EXPECT_EQ(modes(two), (std::vector<double>{2, 3}));
    EXPECT_TRUE(read(listOf("4 8")).modal().empty());
    EXPECT_TRUE(read(listOf("1, 2, 3")).modal().empty());

    const Stats one = read(listOf("5"));
    EXPECT_EQ(modes(one), std::vector<double>{5});
    EXPECT_DOUBLE_EQ(one.range(), 0);
    EXPECT_DOUBLE_EQ(one.variance(), 0);
    for (double q : {0.25, 0.5, 0.75}) EXPECT_DOUBLE_EQ(one.at(q), 5);

    // Grouped data with two equally frequent modal classes: no estimate.
    const Stats twin = read(classesOf({{"0", "9", "5"}, {"10", "19", "2"}, {"20", "29", "5"}}));
    EXPECT_EQ(twin.modal().size(), 2u);
    EXPECT_FALSE(twin.groupedMode());
}

TEST(StatsMeasures, FractionalTotalsAndSteps) {
    // A total between 0 and 1 leaves no whole position: position 1 reads
    // the last row's value, never a garbage index.
    const Stats half = read(tableOf({{"7", "0.5"}}));
    EXPECT_DOUBLE_EQ(half.median(), 7);
    EXPECT_DOUBLE_EQ(half.at(0.25), 7);
    EXPECT_TRUE(std::isfinite(half.at(0.75)));

    // A frequency of 2.5 lifts the forced minimum step of 1.
    const Stats frac = read(tableOf({{"1", "2.5"}, {"2", "1"}}));
    EXPECT_DOUBLE_EQ(freqStep(frac, 2.5), 0.5);
    const Stats whole = read(tableOf({{"1", "2"}, {"2", "1"}}));
    EXPECT_DOUBLE_EQ(freqStep(whole, 2), 1);
}

TEST(StatsReader, Numbers) {
    // The typographic minus, commas in numbers, words and hex are refused;
    // a value beyond the range of doubles is not a number either.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("1 \u22123"), QStringLiteral("\"\u22123\" is not a number")},
        {QStringLiteral("1 inf"), QStringLiteral("\"inf\" is not a number")},
        {QStringLiteral("nan"), QStringLiteral("\"nan\" is not a number")},
        {QStringLiteral("0x1A"), QStringLiteral("\"0x1A\" is not a number")},
        {QStringLiteral("2 1e400 x"), QStringLiteral("\"1e400\" is not a number")},
        {QStringLiteral("3 kg"), QStringLiteral("\"kg\" is not a number")},
        {QStringLiteral(" ,;, "), QStringLiteral("Type some numbers")},
        {QString(), QStringLiteral("Type some numbers")},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(message(listOf(text)), want) << text.toStdString();

    const Stats ok = read(listOf("-3 +2 5. .5 5.0 1e1"));
    EXPECT_DOUBLE_EQ(ok.rows().front().lower, -3);
    EXPECT_DOUBLE_EQ(ok.rows().back().lower, 10);
    EXPECT_DOUBLE_EQ(ok.n(), 6);

    // Blanks other than the ASCII space separate too: a no-break space, a
    // thin space and a tab between 1, 2 and 3, then a line separator, an
    // ideographic space and a line end.
    const Stats pasted = read(listOf(QStringLiteral("1\u00A02\u2009;3\t3\u20284\u30005\n6")));
    EXPECT_DOUBLE_EQ(pasted.n(), 7);
    EXPECT_EQ(pasted.rows().size(), 6u);
}

TEST(StatsReader, TableRules) {
    const QString rowError = QStringLiteral("Each row needs a value and a frequency");
    EXPECT_EQ(message(tableOf({{"3", ""}})), rowError);
    EXPECT_EQ(message(tableOf({{"3", "-1"}})), rowError);
    EXPECT_EQ(message(tableOf({{"3", "1e400"}})), rowError);
    EXPECT_EQ(message(tableOf({{" ", ""}})), QStringLiteral("Add at least one row"));
    EXPECT_EQ(message(tableOf({{"3", "0"}})), QStringLiteral("Add at least one row"));
    // The first problem in row order is the one reported.
    EXPECT_EQ(message(tableOf({{"", ""}, {"x", "1"}, {"3", "-2"}})), rowError);

    const Stats t = read(tableOf({{"4", "1"}, {"", " "}, {"2", "0"}, {"4", "2"}, {"1", "1"}}));
    ASSERT_EQ(t.rows().size(), 3u);  // the blank row skipped, the 0 row gone, the two 4s kept
    EXPECT_DOUBLE_EQ(t.rows()[0].lower, 1);
    // A stable sort: the two rows of 4 keep their order.
    EXPECT_DOUBLE_EQ(t.rows()[1].frequency, 1);
    EXPECT_DOUBLE_EQ(t.rows()[2].frequency, 2);
}

TEST(StatsReader, ClassRules) {
    const QString classError = QStringLiteral("Each class needs a lower and upper limit and a frequency");
    EXPECT_EQ(message(classesOf({{"20", "10", "1"}})), classError);
    EXPECT_EQ(message(classesOf({{"10", "", "1"}})), classError);
    EXPECT_EQ(message(classesOf({{"10", "20", "-1"}})), classError);
    EXPECT_EQ(message(classesOf({{"", " ", ""}})), QStringLiteral("Add at least one class"));

    const Stats same = read(classesOf({{"10", "10", "3"}}));
    EXPECT_DOUBLE_EQ(same.range(), 0);
    EXPECT_DOUBLE_EQ(same.median(), 10);

    // Touching and overlapping classes keep their limits as boundaries.
    const Stats touching = read(classesOf({{"0", "10", "1"}, {"10", "20", "1"}}));
    EXPECT_DOUBLE_EQ(touching.boundaryLower(1), 10);
    const Stats overlap = read(classesOf({{"10", "20", "1"}, {"15", "25", "1"}}));
    EXPECT_DOUBLE_EQ(overlap.halfGap(), 0);

    // A class of frequency 0 stays in the data; all zero reads as data with
    // Σf 0 and no message.
    const Stats zero = read(classesOf({{"0", "9", "0"}, {"10", "19", "0"}}));
    EXPECT_EQ(zero.rows().size(), 2u);
    EXPECT_DOUBLE_EQ(zero.n(), 0);
}

} // namespace
} // namespace qb::stats
