#include "quillbrook_desktop/screens/tools/sun/sun_model.h"

#include <gtest/gtest.h>

namespace qb::sun {
namespace {

QString s8(const char* s) { return QString::fromUtf8(s); }

TEST(SunModel, DeclinationAndTheOrbit) {
    // Exact on the key dates: the sine of whole quarter turns.
    EXPECT_EQ(declination(80), 0.0);
    EXPECT_EQ(declination(266), 0.0);
    EXPECT_EQ(declination(172), 23.5);
    EXPECT_EQ(declination(356), -23.5);
    // 1 January continues the last quarter, from 22 December.
    EXPECT_NEAR(declination(1), -23.1, 0.05);
    EXPECT_GT(declination(81), 0);
    EXPECT_EQ(orbitAngle(80), 0);
    EXPECT_EQ(orbitAngle(172), 90);
    EXPECT_EQ(orbitAngle(266), 180);
    EXPECT_EQ(orbitAngle(356), 270);
    EXPECT_GT(orbitAngle(79), 355);
}

TEST(SunModel, SeasonBorders) {
    const std::pair<int, const char*> cases[] = {{79, "Winter"}, {80, "Spring"}, {171, "Spring"}, {172, "Summer"},
                                                 {265, "Summer"}, {266, "Autumn"}, {355, "Autumn"}, {356, "Winter"},
                                                 {365, "Winter"}, {1, "Winter"}};
    for (const auto& [day, name] : cases) EXPECT_EQ(seasonName(seasonOf(day)), s8(name)) << day;
    EXPECT_EQ(seasonName(seasonOf(1) + 2), s8("Summer"));
}

TEST(SunModel, OverheadDays) {
    for (int day = 160; day <= 185; ++day)
        EXPECT_EQ(overheadText(day) == s8("23.5°N, the Tropic of Cancer"), day >= 169 && day <= 175) << day;
    for (int day = 345; day <= 365; ++day)
        EXPECT_EQ(overheadText(day) == s8("23.5°S, the Tropic of Capricorn"), day >= 353 && day <= 359) << day;
    EXPECT_EQ(overheadText(80), s8("0°, the equator"));
    EXPECT_EQ(overheadText(266), s8("0°, the equator"));
    EXPECT_EQ(overheadText(81), s8("0.4°N"));
}

TEST(SunModel, DayLengthsAndMiddaySuns) {
    const struct {
        double lat;
        int day;
        double hours;
    } lengths[] = {{0, 172, 12}, {0, 356, 12}, {0, 1, 12}, {51.5, 80, 12}, {90, 80, 12}, {-90, 266, 12},
                   {66.5, 172, 24}, {-66.5, 172, 0}, {90, 356, 0}, {-90, 356, 24}};
    for (const auto& c : lengths) EXPECT_NEAR(dayLength(c.lat, declination(c.day)), c.hours, 1e-6) << c.lat << ' ' << c.day;
    EXPECT_EQ(plainFixed(dayLength(51.5, 23.5)), s8("16.4"));
    EXPECT_EQ(plainFixed(dayLength(51.5, -23.5)), s8("7.6"));
    EXPECT_EQ(plainFixed(dayLength(66.5, 23.5)), s8("24"));

    EXPECT_EQ(middaySun(6.5, declination(80)), 83.5);
    EXPECT_EQ(middaySun(51.5, declination(172)), 62);
    EXPECT_EQ(middaySun(23.5, 23.5), 90);
    EXPECT_LT(middaySun(80, declination(356)), 0);

    EXPECT_EQ(noonText(23.5, 172), s8("Overhead: 90°"));
    EXPECT_EQ(noonText(6.5, 172), s8("73° above the northern horizon"));
    EXPECT_EQ(noonText(51.5, 172), s8("62° above the southern horizon"));
    EXPECT_EQ(noonText(80, 356), s8("It does not rise at all"));
}

TEST(SunModel, Texts) {
    const std::pair<QString, const char*> cases[] = {
        {plainFixed(-0.04), "0"},          {plainFixed(-23.5), "-23.5"},     {plainFixed(12.04), "12"},
        {plainFixed(16.4182), "16.4"},     {plainFixed(90, 0), "90"},        {plainFixed(100), "100"},
        {latName(0), "0° (the equator)"},  {latName(-34), "34°S"},           {latName(23.5), "23.5°N"},
        {latName(0.04), "0°N"},            {dateName(1), "1 January"},       {dateName(60), "1 March"},
        {dateName(172), "21 June"},        {dateName(266), "23 September"},  {dateName(356), "22 December"},
        {dateName(365), "31 December"},    {dateName(400), "31 December"},
        {eclipseLabel(Eclipse::lunar), "Lunar eclipse"}, {eclipseKey(Eclipse::solar), "solar"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, s8(want));
}

} // namespace
} // namespace qb::sun
