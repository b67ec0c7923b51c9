#include "quillbrook_desktop/lab/lab_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb {
namespace {

Json parse(const char* text) { return Json::parse(text); }

LabControl numberControl(std::optional<double> min, std::optional<double> max, std::optional<double> step) {
    return LabControl::number({.id = "n", .label = "N", .value = [] { return 0.0; }, .min = min, .max = max, .step = step});
}

// A row: the control's range and step, the raw JSON value, and what it
// accepts (null: refused).
struct NumberRow {
    const char* name;
    std::optional<double> min, max, step;
    const char* raw;
    Json expected;
};

TEST(LabControlAccept, Numbers) {
    const NumberRow rows[] = {
        {"grouped text snaps", 1000, 100000, 1000, R"("12,345")", 12000.0},
        {"typographic minus clamps", 1000, 100000, 1000, "\"\u22125\"", 1000.0},
        {"above max clamps", 1000, 100000, 1000, "250000", 100000.0},
        {"padded text", 1000, 100000, 1000, R"("  4000 ")", 4000.0},
        {"not a number", 1000, 100000, 1000, R"("lots")", nullptr},
        {"NaN text", 1000, 100000, 1000, R"("NaN")", nullptr},
        {"Infinity text", 1000, 100000, 1000, R"("Infinity")", nullptr},
        {"overflowing text", std::nullopt, std::nullopt, std::nullopt, R"("1e400")", nullptr},
        {"truth value", 1000, 100000, 1000, "true", nullptr},
        {"list", 1000, 100000, 1000, "[1]", nullptr},
        {"null", 1000, 100000, 1000, "null", nullptr},
        {"half goes away from zero", -10, 10, 2, "3", 4.0},
        {"grid starts at min", -10, 10, 2, "-3", -2.0},
        {"rounding removes snapping error", 0, 1, 0.1, "0.3", 0.3},
        {"step 0 keeps value", 0, 1, 0, "0.123", 0.123},
        {"no step keeps value", 0, 1, std::nullopt, "0.123", 0.123},
        {"six decimals", std::nullopt, std::nullopt, std::nullopt, "0.1234567", 0.123457},
        {"sum rounds", std::nullopt, std::nullopt, std::nullopt, "0.30000000000000004", 0.3},
        {"negative rounds", std::nullopt, std::nullopt, std::nullopt, "-2.0000004", -2.0},
    };
    for (const auto& row : rows) {
        const Json got = numberControl(row.min, row.max, row.step).accept(parse(row.raw));
        EXPECT_EQ(got, row.expected) << row.name << ": " << got.dump();
        if (!got.is_null()) {
            EXPECT_TRUE(got.is_number_float()) << row.name;
        }
    }
}

TEST(LabControlAccept, ChoicesTogglesActionsAndTexts) {
    const LabControl fruit = LabControl::choice(
        {.id = "f", .label = "Fruit", .value = [] { return QString("a"); }, .options = {{"a", "Apple"}, {"b", "Banana"}}});
    const LabControl counts = LabControl::choice(
        {.id = "c", .label = "Count", .value = [] { return QString("2"); }, .options = {{"2", "Two"}, {"2.0", "Two point oh"}, {"true", "Yes"}}});
    const LabControl flag = LabControl::toggle({.id = "t", .label = "T", .value = [] { return false; }});
    const LabControl go = LabControl::action({.id = "go", .label = "Go", .run = [] {}});
    const LabControl words = LabControl::text({.id = "w", .label = "W", .value = [] { return QString(); }});

    struct Row {
        const char* name;
        const LabControl& control;
        const char* raw;
        Json expected;
    };
    const Row rows[] = {
        {"option value", fruit, R"("b")", "b"},
        {"label ignoring case", fruit, R"("BANANA")", "b"},
        {"values are case-sensitive and A is no label", fruit, R"("A")", nullptr},
        {"unknown", fruit, R"("cherry")", nullptr},
        {"number is no option", fruit, "1", nullptr},
        {"null", fruit, "null", nullptr},
        {"integer 2", counts, "2", "2"},
        {"real 2.0", counts, "2.0", "2.0"},
        {"truth value", counts, "true", "true"},
        {"toggle true", flag, "true", true},
        {"toggle text true", flag, R"("true")", true},
        {"toggle text false", flag, R"("false")", false},
        {"toggle True", flag, R"("True")", nullptr},
        {"toggle 1", flag, "1", nullptr},
        {"toggle yes", flag, R"("yes")", nullptr},
        {"action refuses text", go, R"("go")", nullptr},
        {"action refuses true", go, "true", nullptr},
        {"text of 42", words, "42", "42"},
        {"text of 0.1", words, "0.1", "0.1"},
        {"text of -1.5", words, "-1.5", "-1.5"},
        {"text of 1e21", words, "1e21", "1e+21"},
        {"text keeps none", words, "null", nullptr},
    };
    for (const auto& row : rows) EXPECT_EQ(row.control.accept(parse(row.raw)), row.expected) << row.name;
}

TEST(LabControlAccept, ChoiceLabelMatchesTheFirstOption) {
    // "A" matches the label "a" of the second option, as the value "A" is no
    // option value: the first option whose label matches wins.
    const LabControl c = LabControl::choice({.id = "c", .label = "C", .value = [] { return QString("x"); },
                                             .options = {{"x", "Same"}, {"y", "same"}, {"z", "A"}}});
    EXPECT_EQ(c.accept("SAME"), "x");
    EXPECT_EQ(c.accept("a"), "z");
}

TEST(LabControlAccept, TextFormsKeepIntegersAndRealsApart) {
    EXPECT_EQ(labTextForm(Json(2)), "2");
    EXPECT_EQ(labTextForm(Json(2.0)), "2.0");
    EXPECT_EQ(labTextForm(Json(-3.0)), "-3.0");
    EXPECT_EQ(labTextForm(Json(1e21)), "1e+21");
    EXPECT_EQ(labTextForm(Json(std::numeric_limits<double>::quiet_NaN())), "NaN");
    EXPECT_EQ(labTextForm(parse(R"([1,"a"])")), R"([1,"a"])");
}

TEST(LabControl, SetChecksTheValuesType) {
    double stored = 0;
    int runs = 0;
    const LabControl n = LabControl::number({.id = "n", .label = "N", .value = [&] { return stored; },
                                             .set = [&](double v) { stored = v; }});
    n.set(2.5);
    EXPECT_EQ(stored, 2.5);
    EXPECT_THROW(n.set("2.5"), LabTypeError);
    EXPECT_THROW(LabControl::toggle({.id = "t", .label = "T", .set = [](bool) {}}).set("true"), LabTypeError);
    const LabControl go = LabControl::action({.id = "go", .label = "Go", .run = [&] { ++runs; }});
    go.set(true);  // nothing for an action
    go.run();
    n.run();       // nothing for a number
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(go.value().is_null());
}

TEST(LabControlJson, KeysOnlyWhenTheyCarrySomething) {
    const LabControl number = LabControl::number({.id = "p", .label = "Pressure", .value = [] { return 12000.0; },
                                                  .min = 1000, .max = 100000, .step = 1000, .unit = "Pa", .mode = "gas"});
    EXPECT_EQ(dumpJson(number.toJson()),
              R"({"id":"p","label":"Pressure","kind":"number","value":12000.0,"min":1000.0,"max":100000.0,"step":1000.0,"unit":"Pa","mode":"gas"})");
    const LabControl bare = LabControl::number({.id = "x", .label = "X", .value = [] { return 1.5; }});
    EXPECT_EQ(dumpJson(bare.toJson()), R"({"id":"x","label":"X","kind":"number","value":1.5})");
    const LabControl choice = LabControl::choice({.id = "mode", .label = "Mode", .value = [] { return QString("b"); },
                                                  .options = {{"b", "Beta"}, {"a", "Alpha"}}});
    EXPECT_EQ(dumpJson(choice.toJson()),
              R"({"id":"mode","label":"Mode","kind":"choice","value":"b","options":{"b":"Beta","a":"Alpha"}})");
    const LabControl action = LabControl::action({.id = "go", .label = "Go", .mode = "practise"});
    EXPECT_EQ(dumpJson(action.toJson()), R"({"id":"go","label":"Go","kind":"action","mode":"practise"})");
    const LabControl toggle = LabControl::toggle({.id = "t", .label = "T", .value = [] { return true; }});
    EXPECT_EQ(dumpJson(toggle.toJson()), R"({"id":"t","label":"T","kind":"toggle","value":true})");

    EXPECT_EQ(dumpJson(LabReading{.id = "r", .label = "R", .value = nullptr}.toJson()), R"({"id":"r","label":"R","value":null})");
    EXPECT_EQ(dumpJson(LabReading{.id = "r", .label = "R", .value = 3, .mode = "m"}.toJson()),
              R"({"id":"r","label":"R","value":3,"mode":"m"})");
}

TEST(LabStepJson, ReadAndWrittenBack) {
    const LabStep step = LabStep::fromJson(parse(R"({"wait": 1200.7, "say": "  Look here  ", "set": {"volume": 3}})"));
    EXPECT_EQ(step.say, QString("Look here"));
    EXPECT_EQ(step.wait, 1200);
    ASSERT_EQ(step.set.size(), 1u);
    EXPECT_EQ(step.set[0].first, "volume");
    EXPECT_EQ(step.set[0].second, Json(3));
    EXPECT_EQ(dumpJson(step.toJson()), R"({"say":"Look here","set":{"volume":3},"wait":1200})");

    EXPECT_EQ(dumpJson(LabStep::fromJson(parse(R"({"say": "   ", "set": {}})")).toJson()), R"({"say":""})");

    const LabStep full = LabStep::fromJson(parse(
        R"({"mood":"think","point":"p","press":"go","set":{"b":"x","a":true},"say":"Hi","wait":-1500.9})"));
    EXPECT_EQ(dumpJson(full.toJson()),
              R"({"say":"Hi","set":{"b":"x","a":true},"press":"go","point":"p","wait":-1500,"mood":"think"})");
    EXPECT_EQ(dumpJson(LabStep::fromJson(parse(R"({"say":null,"set":null,"wait":null})")).toJson()), "{}");
}

TEST(LabStepJson, HugeWaitsAreClampedBeforeTheyAreCut) {
    EXPECT_EQ(LabStep::fromJson(parse(R"({"wait": 1e300})")).wait, 2147483648LL);
    EXPECT_EQ(LabStep::fromJson(parse(R"({"wait": -1e300})")).wait, -2147483648LL);
    EXPECT_EQ(LabStep::fromJson(parse(R"({"wait": 18446744073709551615})")).wait, 2147483648LL);
}

TEST(LabStepJson, WrongTypesRefuseTheStep) {
    const char* refused[] = {
        R"({"say": 5})",        R"({"set": [1]})",   R"({"wait": "10"})", R"({"press": 1})",
        R"({"point": true})",   R"({"mood": {}})",   R"({"set": "x"})",   R"([1])",
    };
    for (const char* text : refused) EXPECT_THROW(LabStep::fromJson(parse(text)), JsonError) << text;
}

} // namespace
} // namespace qb
