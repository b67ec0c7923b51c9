#include "quillbrook_desktop/screens/tools/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb {
namespace {

const Quantity& quantityNamed(const char* name) {
    for (const Quantity& q : quantities())
        if (q.name == QLatin1String(name)) return q;
    throw std::runtime_error("no such quantity");
}

const Unit& unitOf(const Quantity& q, const QString& symbol) {
    for (const Unit& u : q.units)
        if (u.symbol == symbol) return u;
    throw std::runtime_error("no such unit");
}

TEST(Units, TheTableHoldsElevenQuantitiesAndSixtyFourUnits) {
    const auto& all = quantities();
    ASSERT_EQ(all.size(), 11u);
    size_t units = 0;
    QStringList names;
    for (const Quantity& q : all) {
        EXPECT_GE(q.units.size(), 3u) << q.name.toStdString();
        units += q.units.size();
        names << q.name;
    }
    EXPECT_EQ(units, 64u);
    EXPECT_EQ(names.join(','), "Length,Mass,Time,Area,Volume,Speed,Pressure,Energy,Power,Density,Temperature");
    EXPECT_EQ(all[0].units[0].symbol, "km");
    EXPECT_EQ(all[0].units[1].symbol, "m");
    EXPECT_EQ(all[0].units[4].symbol, QString::fromUtf8("µm"));
    EXPECT_EQ(all[0].units[4].symbol[0].unicode(), 0x00B5);
}

TEST(Units, ShowWritesEveryNumberTheSameWay) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0, "0"},
        {0.0001, "0.0001"},
        {0.00009, "9 × 10⁻⁵"},
        {1e9, "1 × 10⁹"},
        {999999999.5, "999999999.5"},
        {123.456, "123.46"},
        {1.23456, "1.2346"},
        {0.333333333333, "0.333333"},
        {-0.5, "-0.5"},
        {2500, "2500"},
        {123456789, "123456789"},
        {2.5e-6, "2.5 × 10⁻⁶"},
        {-2.5e-6, "-2.5 × 10⁻⁶"},
        {1e21, "1 × 10²¹"},
        // Five significant figures, ties away from zero (printf gives 1.0002),
        // and a carry that moves the exponent.
        {1000250000, "1.0003 × 10⁹"},
        {9999950000, "1 × 10¹⁰"},
        {std::numeric_limits<double>::infinity(), "—"},
        {std::nan(""), "—"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(c.x), QString::fromUtf8(c.text)) << c.x;
}

TEST(Units, ConvertMultipliesByFactorsAndTemperatureByItsRule) {
    const Quantity& length = quantityNamed("Length");
    const Quantity& speed = quantityNamed("Speed");
    const Quantity& temperature = quantityNamed("Temperature");
    const QString c = QString::fromUtf8("°C"), f = QString::fromUtf8("°F"), k = QStringLiteral("K");
    const struct {
        const Quantity& q;
        QString from, to;
        double x;
        const char* shown;
    } cases[] = {
        {length, "km", "m", 2.5, "2500"},
        {length, "km", "cm", 2.5, "250000"},
        {length, "km", "mm", 2.5, "2500000"},
        {length, "mm", "km", 2.5, "2.5 × 10⁻⁶"},
        {speed, "km/h", "m/s", 72, "20"},
        {temperature, c, k, 27, "300.15"},
        {temperature, c, f, -40, "-40"},
        {temperature, k, c, 0, "-273.15"},
        {temperature, f, c, 212, "100"},
        {temperature, k, k, 5, "5"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(show(convert(t.q, unitOf(t.q, t.from), unitOf(t.q, t.to), t.x)), QString::fromUtf8(t.shown))
            << t.from.toStdString() << " to " << t.to.toStdString();
}

TEST(Units, FindUnitTriesSymbolAliasPlainSymbolThenName) {
    const struct {
        const char* text;
        const char* quantity;  // null: nothing found
        const char* symbol;
    } cases[] = {
        {"l", "Volume", "dm³"},
        {"ML", "Volume", "cm³"},
        {"KM2", "Area", "km²"},
        {"Mpa", "Pressure", "MPa"},
        {"mm", "Length", "mm"},
        {"gallon (uk)", "Volume", "gal"},
        {"m", "Length", "m"},
        {"M", "Length", "m"},
        {"degree celsius", "Temperature", "°C"},
        {"k", "Temperature", "K"},
        {"  km/h ", "Speed", "km/h"},
        {"um", "Length", "µm"},
        {"year", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"furlong", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto found = findUnit(QString::fromUtf8(c.text));
        if (!c.quantity) {
            EXPECT_FALSE(found) << c.text;
            continue;
        }
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->quantity->name, QString::fromUtf8(c.quantity)) << c.text;
        EXPECT_EQ(found->unit->symbol, QString::fromUtf8(c.symbol)) << c.text;
    }
}

} // namespace
} // namespace qb
