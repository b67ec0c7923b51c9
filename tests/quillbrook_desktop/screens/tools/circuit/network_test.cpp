#include "quillbrook_desktop/screens/tools/circuit/network.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb {
namespace {

Network defaults(Layout layout) { return Network(layout, 12, 1, {2, 3, 6}); }

std::vector<std::pair<QString, double>> flowsOf(std::initializer_list<std::pair<const char*, double>> rows) {
    std::vector<std::pair<QString, double>> out;
    for (const auto& [key, value] : rows) out.emplace_back(QString::fromUtf8(key), value);
    return out;
}

void expectFlows(const Network& net, const std::vector<std::pair<QString, double>>& expected) {
    const auto flows = net.flows();
    ASSERT_EQ(flows.size(), expected.size()) << layoutName(net.layout()).toStdString();
    for (std::size_t i = 0; i < flows.size(); ++i) {
        EXPECT_EQ(flows[i].first, expected[i].first);
        EXPECT_NEAR(flows[i].second, expected[i].second, 1e-12) << expected[i].first.toStdString();
    }
}

TEST(CircuitNetwork, DefaultsInEveryLayout) {
    struct Row {
        Layout layout;
        double external, current, terminal, lost;
        std::vector<std::pair<double, double>> each;
    };
    const Row rows[] = {
        {Layout::Series, 11, 1, 11, 1, {{1, 2}, {1, 3}, {1, 6}}},
        {Layout::Parallel, 1, 6, 6, 6, {{3, 6}, {2, 6}, {1, 6}}},
        {Layout::Mixed, 4, 2.4, 9.6, 2.4, {{2.4, 4.8}, {1.6, 4.8}, {0.8, 4.8}}},
    };
    for (const Row& row : rows) {
        const Network net = defaults(row.layout);
        SCOPED_TRACE(layoutName(row.layout).toStdString());
        EXPECT_NEAR(net.external(), row.external, 1e-12);
        EXPECT_NEAR(net.current(), row.current, 1e-12);
        EXPECT_NEAR(net.terminal(), row.terminal, 1e-12);
        EXPECT_NEAR(net.lost(), row.lost, 1e-12);
        const auto each = net.each();
        ASSERT_EQ(each.size(), row.each.size());
        for (std::size_t k = 0; k < each.size(); ++k) {
            EXPECT_NEAR(each[k].first, row.each[k].first, 1e-12);
            EXPECT_NEAR(each[k].second, row.each[k].second, 1e-12);
        }
    }
    expectFlows(defaults(Layout::Series), flowsOf({{"main", 1}}));
    expectFlows(defaults(Layout::Parallel),
                flowsOf({{"main", 6}, {"b0", 3}, {"b1", 2}, {"b2", 1}, {"span1", 3}, {"span2", 1}}));
    expectFlows(defaults(Layout::Mixed), flowsOf({{"main", 2.4}, {"b0", 1.6}, {"b1", 0.8}, {"span1", 0.8}}));
}

TEST(CircuitNetwork, WorkingLinesOfTheDefaults) {
    using Lines = std::vector<std::pair<QString, QString>>;
    const Lines series{
        {"R = R1 + R2 + R3", "2 + 3 + 6 = 11 Ω"},
        {"I = E / (R + r)", "12 / (11 + 1) = 1 A"},
        {"Terminal p.d. V = IR", "1 × 11 = 11 V"},
        {"Lost volts = Ir = E − V", "1 × 1 = 1 V"},
        {"p.d. across R1 = I × R1", "1 × 2 = 2 V"},
        {"p.d. across R2 = I × R2", "1 × 3 = 3 V"},
        {"p.d. across R3 = I × R3", "1 × 6 = 6 V"},
    };
    const Lines parallel{
        {"1/R = 1/R1 + 1/R2 + 1/R3", "1/2 + 1/3 + 1/6, so R = 1 Ω"},
        {"I = E / (R + r)", "12 / (1 + 1) = 6 A"},
        {"Terminal p.d. V = IR", "6 × 1 = 6 V"},
        {"Lost volts = Ir = E − V", "6 × 1 = 6 V"},
        {"Current in R1 = V / R1", "6 / 2 = 3 A"},
        {"Current in R2 = V / R2", "6 / 3 = 2 A"},
        {"Current in R3 = V / R3", "6 / 6 = 1 A"},
    };
    const Lines mixed{
        {"R2 and R3 in parallel = R2 × R3 / (R2 + R3)", "3 × 6 / (3 + 6) = 2 Ω"},
        {"R = R1 + that", "2 + 2 = 4 Ω"},
        {"I = E / (R + r)", "12 / (4 + 1) = 2.4 A"},
        {"Terminal p.d. V = IR", "2.4 × 4 = 9.6 V"},
        {"Lost volts = Ir = E − V", "2.4 × 1 = 2.4 V"},
        {"p.d. across R2 and R3 = I × 2", "2.4 × 2 = 4.8 V"},
        {"Current in R2 = that / R2", "4.8 / 3 = 1.6 A"},
        {"Current in R3 = that / R3", "4.8 / 6 = 0.8 A"},
    };
    EXPECT_EQ(defaults(Layout::Series).working(), series);
    EXPECT_EQ(defaults(Layout::Parallel).working(), parallel);
    EXPECT_EQ(defaults(Layout::Mixed).working(), mixed);
}

TEST(CircuitNetwork, NoInternalResistanceLosesNothingButKeepsTheLine) {
    const Network net(Layout::Series, 12, 0, {2, 3, 6});
    EXPECT_NEAR(net.current(), 12.0 / 11, 1e-12);
    EXPECT_NEAR(net.terminal(), 12, 1e-12);
    EXPECT_EQ(net.lost(), 0);
    const auto working = net.working();
    EXPECT_EQ(working[3].first, QStringLiteral("Lost volts = Ir = E − V"));
    EXPECT_EQ(working[3].second, QStringLiteral("1.09 × 0 = 0 V"));
}

TEST(CircuitNetwork, OneSeriesResistorAndTwoInParallel) {
    const Network one(Layout::Series, 12, 1, {4});
    EXPECT_EQ(one.each().size(), 1u);
    expectFlows(one, flowsOf({{"main", 12.0 / 5}}));
    EXPECT_EQ(one.working().front(), std::make_pair(QStringLiteral("R = R1"), QStringLiteral("4 = 4 Ω")));

    const Network two(Layout::Parallel, 6, 0, {3, 6});
    const auto flows = two.flows();
    ASSERT_EQ(flows.size(), 4u);
    EXPECT_EQ(flows[0].first, "main");
    EXPECT_EQ(flows[1].first, "b0");
    EXPECT_EQ(flows[2].first, "b1");
    EXPECT_EQ(flows[3].first, "span1");
    EXPECT_EQ(flows[3].second, flows[2].second);
    EXPECT_EQ(flowOf(flows, QStringLiteral("b1")), 1);
    EXPECT_EQ(flowOf(flows, QStringLiteral("b7")), 0);
}

TEST(CircuitNetwork, Sig3) {
    const std::pair<double, const char*> rows[] = {
        {12, "12"},           {12.0000000001, "12"}, {0, "0"},          {1000, "1000"},
        {2.0 / 3, "0.667"},   {1234.56, "1234.6"},  {0.0001234, "0.000123"}, {99.96, "100"},
        {2.4, "2.4"},         {10.04, "10"},        {0.8, "0.8"},       {123.4, "123"},
        {1.5e-7, "0.0"},      {-2.5, "-2.5"},       {-0.5, "-0.5"},     {1.09090909, "1.09"},
        {0.5, "0.5"},         {2.5, "2.5"},         {-3, "-3"},
    };
    for (const auto& [x, text] : rows) EXPECT_EQ(sig3(x), QString::fromUtf8(text)) << x;
}

TEST(CircuitNetwork, LayoutNamesAndLabels) {
    EXPECT_EQ(layoutName(Layout::Mixed), "mixed");
    EXPECT_EQ(layoutLabel(Layout::Mixed), "Series and parallel");
    EXPECT_EQ(layoutLabel(Layout::Parallel), "Parallel");
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST(CircuitDots, SpeedsFollowTheCurrentAndSlowTogetherAboveFivePointFiveAmperes) {
    const auto series = Network(Layout::Series, 12, 1, {2, 3, 6}).flows();
    EXPECT_DOUBLE_EQ(dots::speed(series, QStringLiteral("main")), 40);
    const auto parallel = Network(Layout::Parallel, 12, 1, {2, 3, 6}).flows();
    const std::pair<const char*, double> rows[] = {
        {"main", 220}, {"b0", 110}, {"b1", 73.333333333}, {"b2", 36.666666667}, {"span1", 110}, {"span2", 36.666666667},
    };
    for (const auto& [key, speed] : rows) EXPECT_NEAR(dots::speed(parallel, QString::fromUtf8(key)), speed, 1e-6) << key;
    EXPECT_EQ(dots::speed({{QStringLiteral("main"), 0}}, QStringLiteral("main")), 0);
}

TEST(CircuitDots, AdvanceWrapsAndRefusesStalledFrames) {
    const auto flows = Network(Layout::Series, 12, 1, {2, 3, 6}).flows();  // 40 px/s
    QHash<QString, double> phases;
    EXPECT_TRUE(dots::advance(phases, flows, 0.25));
    EXPECT_NEAR(phases.value("main"), 10, 1e-12);
    EXPECT_TRUE(dots::advance(phases, flows, 0.5));  // 30 px on: 40 mod 22
    EXPECT_NEAR(phases.value("main"), 8, 1e-9);
    for (double dt : {0.0, -0.1, 0.5000001, 0.6, std::nan("")}) {
        EXPECT_FALSE(dots::advance(phases, flows, dt)) << dt;
        EXPECT_NEAR(phases.value("main"), 8, 1e-9);
    }
    // Keys of another layout stay without effect.
    phases.insert(QStringLiteral("b2"), 5);
    dots::advance(phases, flows, 0.1);
    EXPECT_EQ(phases.value("b2"), 5);
    for (double x : {-1.0, 22.0, 44.5, -44.0, 1e300}) {
        const double w = dots::wrap(x);
        EXPECT_GE(w, 0) << x;
        EXPECT_LT(w, 22) << x;
    }
}

} // namespace
} // namespace qb
