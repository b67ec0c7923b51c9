#include "quillbrook_desktop/screens/tools/slider_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace qb::slider_text {
namespace {

TEST(SliderText, ParsesTypedValuesLeniently) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,200", 1200},
        {"\u20A6 2 500", 2500},
        {"3/4", 0.75},
        {".5", 0.5},
        {"5.", 5},
        {"12 kg", 12},
        {"+7", 7},
        {"\u22127", -7},
        {"2:30", 2.5},
        {"1:75", 2.25},  // the seconds are not limited to 59
        {"3/0", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e3", std::nullopt},
        {"123:45", std::nullopt},
        {"", std::nullopt},
        {"12 kg 3", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parse(QString::fromUtf8(c.text));
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) EXPECT_DOUBLE_EQ(*got, *c.value) << c.text;
    }
}

TEST(SliderText, ReadsTheUnitAfterANumber) {
    struct Case {
        const char* text;
        const char* unit;
    } cases[] = {
        {"40 cm", "cm"}, {"12.5 N", "N"}, {" \u22123 \u00B0C ", "\u00B0C"}, {"1,500m", "m"},
        {"300 K (27 \u00B0C)", ""}, {"7", ""}, {"cm", ""}, {"3/4 kg", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(unitOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.unit)) << c.text;
}

TEST(SliderText, WritesNumbersPlainly) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {3, "3"},           {2.5, "2.5"},         {0.125, "0.13"},   {-4, "\u22124"},
        {2.999, "3.00"},    {2.9999999, "3"},     {0.1 + 0.2, "0.3"}, {-0.25, "\u22120.25"},
        {1.2, "1.2"},       {-0.0000001, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(plain(c.value), QString::fromUtf8(c.text)) << c.value;
}

} // namespace
} // namespace qb::slider_text

namespace qb::slider_text {
namespace {

TEST(SliderText, CommitsTypedValuesClampedAndSnappedWithTheirMessages) {
    const SliderRange quarters{.min = 0, .max = 10, .divisions = 4};
    const SliderRange continuous{.min = 0, .max = 10};
    const SliderRange centimetres{.min = 0, .max = 1, .divisions = 20, .scale = 100, .unit = "cm"};
    const SliderRange latitude{.min = -90, .max = 90, .compass = true};
    struct Case {
        const SliderRange* range;
        const char* typed;
        std::optional<double> applied;
        const char* message;
    } cases[] = {
        {&quarters, "3", 2.5, "It goes in steps of 2.5: 2.5."},
        {&quarters, "7.5", 7.5, ""},
        {&quarters, "12", 10, "10 is the most it goes to here."},
        {&quarters, "\u22121", 0, "0 is the least it goes to here."},
        {&quarters, "abc", std::nullopt, "Type a number from 0 to 10."},
        {&quarters, "  ", std::nullopt, ""},
        {&continuous, "3.14159", 3.14159, ""},
        {&centimetres, "37", 0.35, "It goes in steps of 5 cm: 35 cm."},
        {&centimetres, "x", std::nullopt, "Type a number from 0 cm to 100 cm."},
        {&latitude, "40 s", -40, ""},
        {&latitude, "\u221212.5S", -12.5, ""},
        {&latitude, "40", 40, ""},
        {&latitude, "100N", 90, "90\u00B0 is the most it goes to here."},
    };
    for (const Case& c : cases) {
        const SliderCommit got = commit(*c.range, QString::fromUtf8(c.typed));
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(got.value.has_value(), c.applied.has_value());
        if (got.value) EXPECT_NEAR(*got.value, *c.applied, 1e-12);
        EXPECT_EQ(got.message, QString::fromUtf8(c.message));
    }
}

} // namespace
} // namespace qb::slider_text
