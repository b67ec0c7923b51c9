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
