#include "quillbrook_desktop/screens/tools/logic/logic_model.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

namespace qb::logic {
namespace {

TEST(LogicGates, EachGateGivesItsColumn) {
    const std::pair<Gate, const char*> columns[] = {
        {Gate::And, "0 0 0 1"}, {Gate::Or, "0 1 1 1"}, {Gate::Not, "1 0"},  {Gate::Nand, "1 1 1 0"},
        {Gate::Nor, "1 0 0 0"}, {Gate::Xor, "0 1 1 0"}, {Gate::Xnor, "1 0 0 1"},
    };
    for (const auto& [gate, column] : columns) EXPECT_EQ(columnText(gateColumn(gate)), QString::fromUtf8(column)) << column;
    // NOT looks at a alone, and a missing b is false.
    EXPECT_FALSE(applyGate(Gate::Not, true, false));
    EXPECT_FALSE(applyGate(Gate::Not, true, true));
    EXPECT_TRUE(applyGate(Gate::Not, false, true));
    EXPECT_FALSE(applyGate(Gate::And, true));
    EXPECT_EQ(gateNamed(QStringLiteral("xnor")), Gate::Xnor);
    EXPECT_EQ(gateNamed(QStringLiteral("XNOR")), std::nullopt);
}

TEST(LogicGates, ExpressionsMergeBarsAndReadAsNot) {
    const Segments a{{QStringLiteral("A")}}, b{{QStringLiteral("B")}};
    EXPECT_EQ(segText(gateExpression(Gate::Nand, a, b)), QStringLiteral("NOT (A · B)"));
    EXPECT_EQ(segText(gateExpression(Gate::Not, a, b)), QStringLiteral("NOT A"));
    EXPECT_EQ(segText(gateExpression(Gate::Xnor, a, b)), QStringLiteral("NOT (A ⊕ B)"));
    // A NOT of a NOT is one barred run.
    EXPECT_EQ(segText(gateExpression(Gate::Not, gateExpression(Gate::Not, a))), QStringLiteral("NOT A"));
    const Segments nand = gateExpression(Gate::Nand, a, b);
    ASSERT_EQ(nand.size(), 3u);
    for (const Segment& s : nand) EXPECT_TRUE(s.barred);
}

TEST(LogicCircuits, EachCircuitHasItsExpressionGatesAndColumn) {
    struct Row {
        const char* expression;
        const char* gates;
        const char* x;
    };
    const Row want[] = {
        {"A · B + C", "P = A · B, X = P + C", "0 1 0 1 0 1 1 1"},
        {"(A + B) · NOT C", "P = A + B, Q = NOT C, X = P · Q", "0 0 1 0 1 0 1 0"},
        {"NOT (A · B)", "P = A · B, X = NOT P", "1 1 1 0"},
        {"NOT A + B", "P = NOT A, X = P + B", "1 1 0 1"},
        {"A · B + A · C", "P = A · B, Q = A · C, X = P + Q", "0 0 0 0 0 1 1 1"},
        {"NOT (A + B) · C", "P = NOT (A + B), X = P · C", "0 1 0 0 0 0 0 0"},
        {"(A ⊕ B) · C", "P = A ⊕ B, X = P · C", "0 0 0 1 0 1 0 0"},
        {"(A + B) · NOT (A · B)", "P = A + B, Q = NOT (A · B), X = P · Q", "0 1 1 0"},
    };
    ASSERT_EQ(circuits().size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        const Circuit& c = circuits()[k];
        EXPECT_EQ(segText(c.expression()), QString::fromUtf8(want[k].expression)) << k;
        EXPECT_EQ(c.gatesText(), QString::fromUtf8(want[k].gates)) << k;
        EXPECT_EQ(c.output().name, QStringLiteral("X")) << k;
        std::vector<bool> x;
        for (const CircuitRow& r : c.rows()) x.push_back(r.values.value(QStringLiteral("X")));
        EXPECT_EQ(columnText(x), QString::fromUtf8(want[k].x)) << k;
    }
    EXPECT_EQ(circuits()[0].middle().size(), 1u);
    EXPECT_EQ(circuits()[1].middle().size(), 2u);
}

TEST(LogicCircuits, FirstInputIsTheMostSignificant) {
    const auto rows = circuits()[0].rows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[1].inputs, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(rows[4].inputs, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(circuits()[2].rows().size(), 4u);
    EXPECT_EQ(rows[7].values.value(QStringLiteral("P")), true);
}

TEST(LogicQuiz, VerdictsOfEachKind) {
    const WhichGate xorTable{Gate::Xor, false};
    EXPECT_EQ(xorTable.answer(Gate::Or),
              QStringLiteral("Not quite: OR would give 0 1 1 1. This table gives 0 1 1 0: the XOR gate. Exclusive OR: the "
                             "output is 1 when the inputs are different."));
    EXPECT_EQ(xorTable.answer(Gate::Xor),
              QStringLiteral("Right: the XOR gate. Exclusive OR: the output is 1 when the inputs are different."));
    EXPECT_EQ((WhichGate{Gate::Not, false}).answer(Gate::And),
              QStringLiteral("Not quite: this table has one input, so it is the NOT gate. The output is the opposite of "
                             "the input. It is also called an inverter."));
    EXPECT_TRUE((WhichGate{Gate::And, false}).answer(Gate::Not).startsWith(QStringLiteral("Not quite: this table has two inputs")));
    EXPECT_EQ((WhichGate{Gate::Nor, true}).answer(Gate::Or),
              QStringLiteral("Not quite: this is the NOR gate, the OR shape with a bubble at the output. The OR gate is a "
                             "curved back and a pointed front."));
}

TEST(LogicQuiz, NeverTheSameItemTwiceInARow) {
    SeededRandom rng(11);
    WhichGate item = WhichGate::random(rng);
    bool gates[kGateCount] = {}, forms[2] = {};
    for (int i = 0; i < 500; ++i) {
        const WhichGate next = WhichGate::random(rng, item);
        EXPECT_FALSE(next == item);
        gates[int(next.gate)] = true;
        forms[next.bySymbol] = true;
        item = next;
    }
    for (bool seen : gates) EXPECT_TRUE(seen);
    EXPECT_TRUE(forms[0] && forms[1]);
}

} // namespace
} // namespace qb::logic
