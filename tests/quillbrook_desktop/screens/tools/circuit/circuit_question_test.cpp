#include "quillbrook_desktop/screens/tools/circuit/circuit_question.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <set>

namespace qb {
namespace {

using namespace circuit_lists;

const QChar kNbsp(0x00A0);

// Draws questions of one kind from a run of seeds.
template <typename F>
void eachOfKind(int kind, int count, F&& check) {
    SeededRandom rng(static_cast<std::uint64_t>(kind) * 1000 + 17);
    for (int i = 0; i < count; ++i) check(CircuitQuestion::make(kind, rng));
}

TEST(CircuitQuestionParse, ReadsWhatLearnersType) {
    const std::pair<const char*, std::optional<double>> rows[] = {
        {"2/3", 2.0 / 3},  {"1 / 4", 0.25},  {"6/0", std::nullopt}, {"₦3,000", 3000}, {"0.67 A", 0.67},
        {".5", 0.5},       {"amps", std::nullopt}, {"", std::nullopt}, {"I = 2/3", 2},  {"−4", 4},
        {"-4", -4},        {"  12 V ", 12},   {"₦ 337.50", 337.5},
    };
    for (const auto& [text, value] : rows) {
        const auto parsed = CircuitQuestion::parse(QString::fromUtf8(text));
        ASSERT_EQ(parsed.has_value(), value.has_value()) << text;
        if (value) EXPECT_NEAR(*parsed, *value, 1e-12) << text;
    }
}

TEST(CircuitQuestionParse, JudgesRightCloseAndWrongWithTheirEdges) {
    struct Row {
        double value, answer;
        Verdict verdict;
    };
    const Row rows[] = {
        {0.667, 2.0 / 3, Verdict::Right},  {0.65, 2.0 / 3, Verdict::Close}, {0.6, 2.0 / 3, Verdict::Wrong},
        {3010, 3000, Verdict::Right},      {3100, 3000, Verdict::Close},    {3200, 3000, Verdict::Wrong},
        {0.204, 0.2, Verdict::Right},      {0.205, 0.2, Verdict::Right},    {0.2051, 0.2, Verdict::Close},
        // The windows hold their edges in doubles.
        {3030, 3000, Verdict::Right},      {3150, 3000, Verdict::Close},    {3150.01, 3000, Verdict::Wrong},
        {1.1, 1.11, Verdict::Right},       {2.31, 2.2, Verdict::Close},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CircuitQuestion::judge(row.value, row.answer), row.verdict) << row.value << " for " << row.answer;
}

TEST(CircuitQuestionTexts, MoneyOhmsListAndNoBreakSpaces) {
    EXPECT_EQ(money(3000), "₦3,000");
    EXPECT_EQ(money(459), "₦459");
    EXPECT_EQ(money(337.5), "₦337.50");
    EXPECT_EQ(money(12000), "₦12,000");
    EXPECT_EQ(money(48000), "₦48,000");
    EXPECT_EQ(money(1234567.25), "₦1,234,567.25");
    EXPECT_EQ(ohmsList({4}), "4 Ω");
    EXPECT_EQ(ohmsList({3, 6}), "3 Ω and 6 Ω");
    EXPECT_EQ(ohmsList({2, 3, 6}), "2 Ω, 3 Ω and 6 Ω");
    EXPECT_EQ(unitSpaces("a 12 V battery for 30 days at ₦68 per kWh, 2.5 cm"),
              QStringLiteral("a 12") + kNbsp + "V battery for 30 days at ₦68 per kWh, 2.5" + kNbsp + "cm");
}

TEST(CircuitQuestionKinds, RandomNeverRepeatsThePreviousKindAndReachesEveryKind) {
    SeededRandom rng(9);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        EXPECT_NE(CircuitQuestion::random(rng, 3).kind, 3);
        seen.insert(CircuitQuestion::random(rng).kind);
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(CircuitQuestion::make(42, rng).kind, 9);
}

TEST(CircuitQuestionKinds, EveryFilteredListHasAChoiceAndKindFourAlwaysFindsAHalfVolt) {
    for (const auto& set : kSeriesSets) {
        double total = 0;
        for (double r : set) total += r;
        int fits = 0;
        for (double i : kSeriesCurrents) fits += seriesCurrentFits(total, i);
        EXPECT_GT(fits, 0);
    }
    for (const auto& pair : kPairs) {
        int seriesChoices = 0;
        for (double r1 : kSeriesResistors) {
            if (r1 == pair[0] || r1 == pair[1]) continue;
            ++seriesChoices;
            for (double r : kInternals) {
                const double total = r1 + pair[0] * pair[1] / (pair[0] + pair[1]) + r;
                int fits = 0;
                for (double i : kMixedCurrents) fits += mixedCurrentFits(total, i);
                EXPECT_GT(fits, 0) << r1 << " " << r;
            }
        }
        EXPECT_GT(seriesChoices, 0);
    }
    for (const auto& pair : kPowerPairs) {
        int fits = 0;
        for (double i : kPowerCurrents) fits += powerCurrentFits(pair[0] + pair[1], i);
        EXPECT_GT(fits, 0);
    }
    // Kind 4: some draw passes, and exactly the draws the rule names do.
    int passing = 0;
    for (double big : kCellLoads)
        for (double r : kCellInternals)
            for (double i : kRetryCurrents) {
                const bool pass = halfVolt((big + r) * i);
                passing += pass;
                if (i == 0.25) EXPECT_EQ(pass, big + r == 4 || big + r == 6 || big + r == 12) << big << " " << r;
                if (i == 0.5) EXPECT_EQ(pass, big + r == std::round(big + r)) << big << " " << r;
            }
    EXPECT_GT(passing, 0);
    eachOfKind(4, 60, [](const CircuitQuestion& q) {
        const double e = q.figure->network->emf();
        EXPECT_EQ(2 * e, std::round(2 * e)) << q.statement.toStdString();
    });
}

TEST(CircuitQuestionKinds, WorkedAnswersAgreeWithTheirFigures) {
    for (int kind = 0; kind < CircuitQuestion::kKinds; ++kind)
        eachOfKind(kind, 40, [kind](const CircuitQuestion& q) {
            SCOPED_TRACE(q.statement.toStdString());
            EXPECT_EQ(q.kind, kind);
            ASSERT_TRUE(q.answer.has_value());
            EXPECT_TRUE(std::isfinite(*q.answer));
            EXPECT_EQ(q.verdict(q.answerText()), Verdict::Right);
            EXPECT_FALSE(q.steps.empty());
            EXPECT_EQ(q.working.size(), qsizetype(q.steps.size()));
            EXPECT_TRUE(q.steps.back().second.contains(q.unit == "₦" ? money(*q.answer) : sig3(*q.answer)));
            EXPECT_EQ(q.figure.has_value(), kind != 6 && kind != 7);
            EXPECT_EQ(!q.formulas.isEmpty(), kind >= 5 && kind <= 7);
            if (q.figure && q.figure->network) {
                const Network& net = *q.figure->network;
                EXPECT_EQ(q.figure->labels.size(), qsizetype(net.resistors().size()));
                switch (kind) {
                case 0:
                case 1: EXPECT_NEAR(net.current(), *q.answer, 1e-12); break;
                case 2: EXPECT_EQ(net.layout(), Layout::Mixed); break;
                case 3: EXPECT_NEAR(net.terminal(), *q.answer, 1e-12); break;
                case 4: EXPECT_EQ(net.internal(), *q.answer); break;
                case 9: EXPECT_EQ(net.emf(), *q.answer); break;
                default: break;
                }
            }
        });
}

TEST(CircuitQuestionKinds, FiguresAskWithQuestionMarks) {
    eachOfKind(4, 5, [](const CircuitQuestion& q) {
        EXPECT_EQ(q.figure->internalLabel, QStringLiteral("?"));
        EXPECT_TRUE(q.figure->voltmeterLabel->endsWith(" V"));
        EXPECT_EQ(q.unit, "Ω");
    });
    eachOfKind(9, 5, [](const CircuitQuestion& q) {
        EXPECT_EQ(q.figure->emfLabel, "?");
        EXPECT_TRUE(q.figure->ammeterLabel->endsWith(" A"));
    });
    eachOfKind(3, 5, [](const CircuitQuestion& q) { EXPECT_EQ(q.figure->voltmeterLabel, QStringLiteral("?")); });
    eachOfKind(8, 5, [](const CircuitQuestion& q) {
        EXPECT_FALSE(q.figure->network.has_value());
        EXPECT_TRUE(q.figure->standard && q.figure->balanceAt);
        EXPECT_TRUE(q.figure->emfLabel.isEmpty());
    });
}

TEST(CircuitQuestionKinds, ParallelWorkingWritesTheExactFraction) {
    bool sawHalf = false;
    eachOfKind(1, 300, [&](const CircuitQuestion& q) {
        const auto& resistors = q.figure->network->resistors();
        if (resistors == std::vector<double>{4, 6, 12}) {
            sawHalf = true;
            EXPECT_EQ(q.steps.front().second, "1/4 + 1/6 + 1/12 = 1/2, so R = 2 Ω");
        }
        if (resistors == std::vector<double>{2, 3, 6}) EXPECT_EQ(q.steps.front().second, "1/2 + 1/3 + 1/6 = 1, so R = 1 Ω");
        if (resistors == std::vector<double>{12, 12, 6}) EXPECT_TRUE(q.steps.front().second.contains("= 1/3, so R = 3 Ω"));
        if (resistors == std::vector<double>{3, 6}) EXPECT_EQ(q.steps.front().second, "3 × 6 / (3 + 6) = 2 Ω");
    });
    EXPECT_TRUE(sawHalf);
}

TEST(CircuitQuestionKinds, PairsOfEqualResistorsAskForEachAndSeriesResistorsAvoidThePair) {
    std::set<double> withSixes, withFourTwelve;
    eachOfKind(2, 400, [&](const CircuitQuestion& q) {
        const auto& rs = q.figure->network->resistors();
        if (rs[1] == 6 && rs[2] == 6) {
            withSixes.insert(rs[0]);
            EXPECT_TRUE(q.statement.endsWith("Find the current in each 6 Ω resistor.")) << q.statement.toStdString();
        }
        if (rs[1] == 4 && rs[2] == 12) {
            withFourTwelve.insert(rs[0]);
            EXPECT_TRUE(q.statement.contains("Find the current in the ")) << q.statement.toStdString();
        }
        EXPECT_EQ(q.figure->internalLabel.has_value(), q.figure->network->internal() > 0);
    });
    EXPECT_EQ(withSixes, (std::set<double>{1, 2, 4}));
    EXPECT_EQ(withFourTwelve, (std::set<double>{1, 2}));
}

TEST(CircuitQuestionKinds, EnergyCostsAreWholeNairaButForTheFan) {
    std::set<QString> odd;
    double largest = 0;
    eachOfKind(7, 800, [&](const CircuitQuestion& q) {
        largest = std::max(largest, *q.answer);
        if (std::abs(*q.answer - std::round(*q.answer)) >= 1e-9) odd.insert(q.answerText());
        EXPECT_EQ(q.unit, "₦");
        EXPECT_TRUE(q.text.contains(" hours a day for 30 days.")) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains(QRegularExpression("costs ₦\\d+ per kWh")));
    });
    EXPECT_EQ(odd, (std::set<QString>{"₦337.50", "₦562.50"}));
    EXPECT_EQ(largest, 48000);
    EXPECT_EQ(money(largest), "₦48,000");
}

TEST(CircuitQuestionKinds, TextsPutANoBreakSpaceBeforeUnits) {
    eachOfKind(0, 30, [](const CircuitQuestion& q) {
        EXPECT_TRUE(q.text.contains(QRegularExpression(QStringLiteral("e\\.m\\.f\\. \\d+(\\.\\d+)?\u00A0V"))))
            << q.text.toStdString();
        EXPECT_FALSE(q.text.contains(QRegularExpression("\\d (Ω|V|A)")));
        EXPECT_EQ(QString(q.text).replace(kNbsp, ' '), q.statement);
    });
}

} // namespace
} // namespace qb
