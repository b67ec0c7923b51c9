#include "quillbrook_desktop/screens/tools/units.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/script_text.h"

#include <QHash>

#include <cmath>

namespace qb {

namespace {

Unit unitRow(const char* name, const char* symbol, double factor) {
    return {QString::fromUtf8(name), QString::fromUtf8(symbol), factor};
}

const QString kTemperatureName = QStringLiteral("Temperature");

// Scales the text of a non-negative number to five significant figures and
// splits it into its digits and the power of ten of the first one.
std::pair<QString, int> showMantissaDigits(double a) {
    const QString s = significantText(a, 5);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? s : s.left(point);
    const QString fraction = point < 0 ? QString() : s.mid(point + 1);
    QString digits = whole + fraction;
    int exponent = int(whole.size()) - 1;
    qsizetype lead = 0;
    while (lead < digits.size() - 1 && digits[lead] == QLatin1Char('0')) ++lead;
    exponent -= int(lead);
    digits = digits.mid(lead);
    return {digits, exponent};
}

QString showMinus(QString text) { return text.replace(QChar(0x2212), QLatin1Char('-')); }

} // namespace

const std::vector<Quantity>& quantities() {
    static const std::vector<Quantity> table = {
        {QStringLiteral("Length"), QStringLiteral("straighten"),
         {unitRow("kilometre", "km", 1000), unitRow("metre", "m", 1), unitRow("centimetre", "cm", 0.01), unitRow("millimetre", "mm", 0.001),
          unitRow("micrometre", "µm", 1e-6), unitRow("nanometre", "nm", 1e-9), unitRow("mile", "mi", 1609.344), unitRow("yard", "yd", 0.9144),
          unitRow("foot", "ft", 0.3048), unitRow("inch", "in", 0.0254)},
         QStringLiteral("m")},
        {QStringLiteral("Mass"), QStringLiteral("scale"),
         {unitRow("tonne", "t", 1000), unitRow("kilogram", "kg", 1), unitRow("gram", "g", 0.001), unitRow("milligram", "mg", 1e-6),
          unitRow("microgram", "µg", 1e-9), unitRow("pound", "lb", 0.45359237), unitRow("ounce", "oz", 0.028349523125)},
         QStringLiteral("kg")},
        {QStringLiteral("Time"), QStringLiteral("schedule"),
         {unitRow("year (365 days)", "yr", 31536000), unitRow("week", "wk", 604800), unitRow("day", "d", 86400), unitRow("hour", "h", 3600),
          unitRow("minute", "min", 60), unitRow("second", "s", 1), unitRow("millisecond", "ms", 0.001), unitRow("microsecond", "µs", 1e-6)},
         QStringLiteral("s")},
        {QStringLiteral("Area"), QStringLiteral("crop_square"),
         {unitRow("square kilometre", "km²", 1e6), unitRow("hectare", "ha", 10000), unitRow("square metre", "m²", 1),
          unitRow("square centimetre", "cm²", 1e-4), unitRow("square millimetre", "mm²", 1e-6), unitRow("acre", "acre", 4046.8564224)},
         QString::fromUtf8("m²")},
        {QStringLiteral("Volume"), QStringLiteral("science"),
         {unitRow("cubic metre", "m³", 1), unitRow("cubic decimetre (litre)", "dm³", 0.001),
          unitRow("cubic centimetre (millilitre)", "cm³", 1e-6), unitRow("cubic millimetre", "mm³", 1e-9),
          unitRow("gallon (UK)", "gal", 0.00454609)},
         QString::fromUtf8("m³")},
        {QStringLiteral("Speed"), QStringLiteral("speed"),
         {unitRow("metre per second", "m/s", 1), unitRow("kilometre per hour", "km/h", 0.2777777777777778),
          unitRow("centimetre per second", "cm/s", 0.01), unitRow("mile per hour", "mph", 0.44704), unitRow("knot", "kn", 0.514444)},
         QStringLiteral("m/s")},
        {QStringLiteral("Pressure"), QStringLiteral("compress"),
         {unitRow("pascal (N/m²)", "Pa", 1), unitRow("kilopascal", "kPa", 1000), unitRow("megapascal", "MPa", 1e6),
          unitRow("bar", "bar", 100000), unitRow("atmosphere", "atm", 101325), unitRow("millimetre of mercury", "mmHg", 133.322368)},
         QStringLiteral("Pa")},
        {QStringLiteral("Energy"), QStringLiteral("bolt"),
         {unitRow("joule", "J", 1), unitRow("kilojoule", "kJ", 1000), unitRow("megajoule", "MJ", 1e6), unitRow("calorie", "cal", 4.184),
          unitRow("kilocalorie", "kcal", 4184), unitRow("kilowatt-hour", "kWh", 3600000), unitRow("electronvolt", "eV", 1.602176634e-19)},
         QStringLiteral("J")},
        {QStringLiteral("Power"), QStringLiteral("power"),
         {unitRow("watt", "W", 1), unitRow("kilowatt", "kW", 1000), unitRow("megawatt", "MW", 1e6), unitRow("horsepower", "hp", 745.69987)},
         QStringLiteral("W")},
        {QStringLiteral("Density"), QStringLiteral("water_drop"),
         {unitRow("kilogram per cubic metre", "kg/m³", 1), unitRow("gram per cubic centimetre", "g/cm³", 1000),
          unitRow("gram per cubic decimetre", "g/dm³", 1)},
         QString::fromUtf8("kg/m³")},
        {kTemperatureName, QStringLiteral("thermostat"),
         {unitRow("degree Celsius", "°C", 1), unitRow("kelvin", "K", 1), unitRow("degree Fahrenheit", "°F", 1)},
         QStringLiteral("K")},
    };
    return table;
}

QString show(double x) {
    if (!std::isfinite(x)) return QString(QChar(0x2014));
    if (x == 0) return QStringLiteral("0");
    const double a = std::fabs(x);
    if (a >= 1e9 || a < 1e-4) {
        const auto [digits, exponent] = showMantissaDigits(a);
        QString mantissa = digits.left(1);
        QString rest = digits.mid(1, 4);
        while (rest.endsWith(QLatin1Char('0'))) rest.chop(1);
        if (!rest.isEmpty()) mantissa += QLatin1Char('.') + rest;
        return (x < 0 ? QStringLiteral("-") : QString()) + mantissa + QString::fromUtf8(" × 10") +
               sup(exponent);
    }
    const int places = a >= 100 ? 2 : a >= 1 ? 4 : 6;
    return showMinus(fixedText(x, places));
}

namespace {

double kelvinOf(const Unit& from, double x) {
    if (from.symbol == QString::fromUtf8("°C")) return x + 273.15;
    if (from.symbol == QString::fromUtf8("°F")) return (x - 32) * 5 / 9 + 273.15;
    return x;
}

} // namespace

bool belowAbsoluteZero(const Quantity& quantity, const Unit& from, double x) {
    // A hair of rounding below zero (−273.15 °C typed in) is zero itself.
    return quantity.name == kTemperatureName && kelvinOf(from, x) < -1e-9;
}

double convert(const Quantity& quantity, const Unit& from, const Unit& to, double x) {
    if (quantity.name != kTemperatureName) return x * from.factor / to.factor;
    const QString celsius = QString::fromUtf8("°C");
    const QString fahrenheit = QString::fromUtf8("°F");
    const double k = kelvinOf(from, x);
    if (to.symbol == celsius) return k - 273.15;
    if (to.symbol == fahrenheit) return (k - 273.15) * 9 / 5 + 32;
    return k;
}

namespace {

QString plainUnitText(const QString& s) {
    QString t = s.toLower();
    t.replace(QChar(0x00B2), QLatin1Char('2'));
    t.replace(QChar(0x00B3), QLatin1Char('3'));
    t.replace(QChar(0x00B5), QLatin1Char('u'));
    t.remove(QChar(0x00B0));
    t.remove(QLatin1Char(' '));
    return t;
}

const QHash<QString, QString>& unitAliases() {
    static const QHash<QString, QString> map = {
        {QStringLiteral("l"), QString::fromUtf8("dm³")},       {QStringLiteral("litre"), QString::fromUtf8("dm³")},
        {QStringLiteral("liter"), QString::fromUtf8("dm³")},   {QStringLiteral("ml"), QString::fromUtf8("cm³")},
        {QStringLiteral("millilitre"), QString::fromUtf8("cm³")}, {QStringLiteral("c"), QString::fromUtf8("°C")},
        {QStringLiteral("celsius"), QString::fromUtf8("°C")},  {QStringLiteral("f"), QString::fromUtf8("°F")},
        {QStringLiteral("fahrenheit"), QString::fromUtf8("°F")},
    };
    return map;
}

template <typename Test>
std::optional<FoundUnit> firstUnitWhere(Test test) {
    for (const Quantity& q : quantities())
        for (const Unit& unit : q.units)
            if (test(unit)) return FoundUnit{&q, &unit};
    return std::nullopt;
}

} // namespace

std::optional<FoundUnit> findUnit(const QString& text) {
    const QString t = text.trimmed();
    const QString p = plainUnitText(t);
    if (auto found = firstUnitWhere([&](const Unit& unit) { return unit.symbol == t; })) return found;
    const auto alias = unitAliases().constFind(p);
    if (alias != unitAliases().constEnd())
        if (auto found = firstUnitWhere([&](const Unit& unit) { return unit.symbol == *alias; })) return found;
    if (auto found = firstUnitWhere([&](const Unit& unit) { return plainUnitText(unit.symbol) == p; })) return found;
    return firstUnitWhere([&](const Unit& unit) { return plainUnitText(unit.name) == p; });
}

bool sameUnit(const Unit& a, const Unit& b) { return a.symbol == b.symbol; }

} // namespace qb
