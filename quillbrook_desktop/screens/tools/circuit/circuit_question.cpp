#include "quillbrook_desktop/screens/tools/circuit/circuit_question.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <iterator>
#include <cmath>
#include <numeric>

namespace qb {

namespace circuit_lists {
const std::vector<std::vector<double>> kSeriesSets{{2, 3, 5}, {1, 4, 5}, {2, 4, 6}, {3, 3, 6}, {1, 2, 3}, {4, 5, 6}};
const std::vector<double> kSeriesCurrents{0.5, 1.0, 1.5, 2.0};
const std::vector<std::vector<double>> kParallelSets{{3, 6},    {4, 12}, {6, 12}, {2, 3, 6},
                                                     {4, 6, 12}, {10, 15}, {6, 6}, {12, 12, 6}};
const std::vector<std::vector<double>> kPairs{{3, 6}, {4, 12}, {6, 12}, {6, 6}, {10, 15}};
const std::vector<double> kSeriesResistors{1, 2, 4};
const std::vector<double> kInternals{0, 1, 2};
const std::vector<double> kMixedCurrents{0.5, 1, 2};
const std::vector<std::vector<double>> kPowerPairs{{2, 4}, {3, 5}, {1, 5}, {4, 8}, {2, 10}};
const std::vector<double> kPowerCurrents{0.5, 1, 2};
const std::vector<double> kCellLoads{2, 4, 5, 10};
const std::vector<double> kCellInternals{0.5, 1, 2};
const std::vector<double> kRetryCurrents{0.25, 0.5, 1};

bool seriesCurrentFits(double total, double current) { return current * total <= 24; }
bool mixedCurrentFits(double total, double current) { return current * total >= 3 && current * total <= 24; }
bool powerCurrentFits(double total, double current) { return current * total <= 24; }
bool halfVolt(double emf) { return std::abs(2 * emf - std::round(2 * emf)) <= 1e-9; }
} // namespace circuit_lists

namespace {
using namespace circuit_lists;
using Steps = std::vector<std::pair<QString, QString>>;

const QString kOhm = QStringLiteral(" Ω");

QString s(double v) { return sig3(v); }

template <typename T>
T choose(SeededRandom& rng, const std::vector<T>& list) {
    return list[std::size_t(rng.nextInt(std::uint32_t(list.size())))];
}

std::vector<double> filtered(const std::vector<double>& list, const std::function<bool(double)>& keep) {
    std::vector<double> out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out), keep);
    return out;
}

QStringList labelsOf(const std::vector<double>& resistors) {
    QStringList labels;
    for (double r : resistors) labels << s(r) + kOhm;
    return labels;
}

QString joinedValues(const std::vector<double>& values, const QString& prefix = {}) {
    QStringList parts;
    for (double v : values) parts << prefix + s(v);
    return parts.join(QStringLiteral(" + "));
}

// The exact sum of the reciprocals of whole resistances, as a fraction.
QString reciprocalSum(const std::vector<double>& resistors) {
    long long lcm = 1;
    for (double r : resistors) {
        const long long whole = std::llround(r);
        lcm = lcm / std::gcd(lcm, whole) * whole;
    }
    long long numerator = 0;
    for (double r : resistors) numerator += lcm / std::llround(r);
    const long long g = std::gcd(numerator, lcm);
    if (lcm / g == 1) return QString::number(numerator / g);
    return QStringLiteral("%1/%2").arg(numerator / g).arg(lcm / g);
}

struct Appliance {
    QString name;
    double watts;
    bool plural;
};

const std::vector<Appliance> kAppliances{
    {QStringLiteral("An electric iron rated 1000 W"), 1000, false},
    {QStringLiteral("An electric kettle rated 2000 W"), 2000, false},
    {QStringLiteral("A television set rated 150 W"), 150, false},
    {QStringLiteral("A refrigerator rated 200 W"), 200, false},
    {QStringLiteral("Five 60 W bulbs"), 300, true},
    {QStringLiteral("A 75 W fan"), 75, false},
};
const std::vector<double> kHours{2, 3, 4, 5, 6, 8};
const std::vector<double> kPrices{50, 68, 80, 100};
const QStringList kPowerFormulas{QStringLiteral("P = IV"), QStringLiteral("P = I²R"), QStringLiteral("P = V² / R")};

// The figure of a circuit: a label per resistor and the e.m.f. at the cell;
// the rest is filled in by the kind.
QuestionFigure circuitFigure(const Network& network) {
    return {.network = network, .labels = labelsOf(network.resistors()), .emfLabel = s(network.emf()) + QStringLiteral(" V")};
}

CircuitQuestion finish(int kind, QString statement, double answer, QString unit, Steps steps,
                       std::optional<QuestionFigure> figure = std::nullopt, QStringList formulas = {}) {
    CircuitQuestion q;
    q.kind = kind;
    q.statement = std::move(statement);
    q.text = unitSpaces(q.statement);
    q.answer = answer;
    q.unit = std::move(unit);
    for (const auto& [label, text] : steps) q.working << label + QStringLiteral(": ") + text;
    q.steps = std::move(steps);
    q.figure = std::move(figure);
    q.formulas = std::move(formulas);
    return q;
}

CircuitQuestion seriesCurrent(SeededRandom& rng) {
    const auto resistors = choose(rng, kSeriesSets);
    const double total = std::accumulate(resistors.begin(), resistors.end(), 0.0);
    const double i = choose(rng, filtered(kSeriesCurrents, [&](double c) { return seriesCurrentFits(total, c); }));
    const double e = total * i;
    QuestionFigure figure = circuitFigure(Network(Layout::Series, e, 0, resistors));
    figure.ammeterLabel = QStringLiteral("?");
    return finish(0,
                  QStringLiteral("Resistors of %1 are connected in series to a battery of e.m.f. %2 V and negligible "
                                 "internal resistance. Find the current in the circuit.")
                      .arg(ohmsList(resistors), s(e)),
                  i, QStringLiteral("A"),
                  {{QStringLiteral("R = R1 + R2 + R3"), joinedValues(resistors) + QStringLiteral(" = ") + s(total) + kOhm},
                   {QStringLiteral("I = E / R"), QStringLiteral("%1 / %2 = %3 A").arg(s(e), s(total), s(i))}},
                  figure);
}

CircuitQuestion parallelCurrent(SeededRandom& rng) {
    const auto resistors = choose(rng, kParallelSets);
    const double e = choose(rng, std::vector<double>{6, 12});
    const Network network(Layout::Parallel, e, 0, resistors);
    const double big = network.external();
    Steps steps;
    if (resistors.size() == 2) {
        const QString a = s(resistors[0]), b = s(resistors[1]);
        steps.emplace_back(QStringLiteral("R = R1 × R2 / (R1 + R2)"),
                           QStringLiteral("%1 × %2 / (%1 + %2) = %3 Ω").arg(a, b, s(big)));
    } else {
        steps.emplace_back(QStringLiteral("1/R = 1/R1 + 1/R2 + 1/R3"),
                           joinedValues(resistors, QStringLiteral("1/")) + QStringLiteral(" = ") +
                               reciprocalSum(resistors) + QStringLiteral(", so R = ") + s(big) + kOhm);
    }
    steps.emplace_back(QStringLiteral("I = E / R"), QStringLiteral("%1 / %2 = %3 A").arg(s(e), s(big), s(e / big)));
    QuestionFigure figure = circuitFigure(network);
    figure.ammeterLabel = QStringLiteral("?");
    return finish(1,
                  QStringLiteral("Resistors of %1 are connected in parallel across a %2 V battery of negligible internal "
                                 "resistance. Find the current drawn from the battery.")
                      .arg(ohmsList(resistors), s(e)),
                  e / big, QStringLiteral("A"), std::move(steps), figure);
}

CircuitQuestion mixedCurrent(SeededRandom& rng) {
    const auto pair = choose(rng, kPairs);
    const double r2 = pair[0], r3 = pair[1];
    const double r1 = choose(rng, filtered(kSeriesResistors, [&](double v) { return v != r2 && v != r3; }));
    const double r = choose(rng, kInternals);
    const double rp = r2 * r3 / (r2 + r3);
    const double total = r1 + rp + r;
    const double i = choose(rng, filtered(kMixedCurrents, [&](double c) { return mixedCurrentFits(total, c); }));
    const double e = total * i;
    const double rk = pair[rng.nextInt(2)];
    const double answer = i * rp / rk;
    const QString internal = r != 0 ? QStringLiteral("internal resistance ") + s(r) + kOhm
                                    : QStringLiteral("negligible internal resistance");
    const QString asked = r2 != r3 ? QStringLiteral("the ") + s(rk) + QStringLiteral(" Ω resistor")
                                   : QStringLiteral("each ") + s(rk) + QStringLiteral(" Ω resistor");
    std::vector<double> parts{r1, rp};
    if (r > 0) parts.push_back(r);
    Steps steps{
        {QStringLiteral("The pair in parallel = R2 × R3 / (R2 + R3)"),
         QStringLiteral("%1 × %2 / (%1 + %2) = %3 Ω").arg(s(r2), s(r3), s(rp))},
        {r > 0 ? QStringLiteral("Total resistance = R1 + the pair + r") : QStringLiteral("Total resistance = R1 + the pair"),
         joinedValues(parts) + QStringLiteral(" = ") + s(total) + kOhm},
        {QStringLiteral("I = E / total"), QStringLiteral("%1 / %2 = %3 A").arg(s(e), s(total), s(i))},
        {QStringLiteral("p.d. across the pair = I × ") + s(rp),
         QStringLiteral("%1 × %2 = %3 V").arg(s(i), s(rp), s(i * rp))},
        {QStringLiteral("Current in the %1 Ω = p.d. / %1").arg(s(rk)),
         QStringLiteral("%1 / %2 = %3 A").arg(s(i * rp), s(rk), s(answer))},
    };
    const std::vector<double> resistors{r1, r2, r3};
    QuestionFigure figure = circuitFigure(Network(Layout::Mixed, e, r, resistors));
    if (r > 0) figure.internalLabel = s(r) + kOhm;
    return finish(2,
                  QStringLiteral("A %1 Ω resistor is connected in series with %2 Ω and %3 Ω resistors in parallel, "
                                 "across a battery of e.m.f. %4 V and %5. Find the current in %6.")
                      .arg(s(r1), s(r2), s(r3), s(e), internal, asked),
                  answer, QStringLiteral("A"), std::move(steps), figure);
}

CircuitQuestion terminalPd(SeededRandom& rng) {
    const double e = choose(rng, std::vector<double>{1.5, 3, 6, 12});
    const double r = choose(rng, kCellInternals);
    const double big = choose(rng, kCellLoads);
    const Network network(Layout::Series, e, r, {big});
    const double i = network.current(), v = network.terminal();
    QuestionFigure figure = circuitFigure(network);
    figure.internalLabel = s(r) + kOhm;
    figure.voltmeterLabel = QStringLiteral("?");
    return finish(3,
                  QStringLiteral("A cell of e.m.f. %1 V and internal resistance %2 Ω is connected to a %3 Ω resistor. "
                                 "Find the terminal p.d. of the cell.")
                      .arg(s(e), s(r), s(big)),
                  v, QStringLiteral("V"),
                  {{QStringLiteral("I = E / (R + r)"), QStringLiteral("%1 / (%2 + %3) = %4 A").arg(s(e), s(big), s(r), s(i))},
                   {QStringLiteral("V = IR"), QStringLiteral("%1 × %2 = %3 V").arg(s(i), s(big), s(v))}},
                  figure);
}

CircuitQuestion internalResistance(SeededRandom& rng) {
    double big = 0, r = 0, i = 0, e = 0;
    do {
        big = choose(rng, kCellLoads);
        r = choose(rng, kCellInternals);
        i = choose(rng, kRetryCurrents);
        e = (big + r) * i;
    } while (!halfVolt(e));
    const double v = i * big;
    QuestionFigure figure = circuitFigure(Network(Layout::Series, e, r, {big}));
    figure.internalLabel = QStringLiteral("?");
    figure.voltmeterLabel = s(v) + QStringLiteral(" V");
    return finish(4,
                  QStringLiteral("A cell of e.m.f. %1 V is connected to a %2 Ω resistor, and a voltmeter across the cell "
                                 "reads %3 V. Find the internal resistance of the cell.")
                      .arg(s(e), s(big), s(v)),
                  r, QStringLiteral("Ω"),
                  {{QStringLiteral("I = V / R"), QStringLiteral("%1 / %2 = %3 A").arg(s(v), s(big), s(i))},
                   {QStringLiteral("Lost volts = E − V"), QStringLiteral("%1 − %2 = %3 V").arg(s(e), s(v), s(e - v))},
                   {QStringLiteral("r = lost volts / I"), QStringLiteral("%1 / %2 = %3 Ω").arg(s(e - v), s(i), s(r))}},
                  figure);
}

CircuitQuestion seriesPower(SeededRandom& rng) {
    const auto pair = choose(rng, kPowerPairs);
    const double total = pair[0] + pair[1];
    const double i = choose(rng, filtered(kPowerCurrents, [&](double c) { return powerCurrentFits(total, c); }));
    const double rk = pair[rng.nextInt(2)];
    const double e = total * i;
    const double p = i * i * rk;
    const QuestionFigure figure = circuitFigure(Network(Layout::Series, e, 0, pair));
    return finish(5,
                  QStringLiteral("Resistors of %1 are connected in series to a %2 V battery of negligible internal "
                                 "resistance. Find the power dissipated in the %3 Ω resistor.")
                      .arg(ohmsList(pair), s(e), s(rk)),
                  p, QStringLiteral("W"),
                  {{QStringLiteral("I = E / (R1 + R2)"),
                    QStringLiteral("%1 / (%2 + %3) = %4 A").arg(s(e), s(pair[0]), s(pair[1]), s(i))},
                   {QStringLiteral("P = I²R"), QStringLiteral("%1² × %2 = %3 W").arg(s(i), s(rk), s(p))}},
                  figure, kPowerFormulas);
}

CircuitQuestion lampRating(SeededRandom& rng) {
    const double p = choose(rng, std::vector<double>{40, 60, 100, 200});
    const double v = choose(rng, std::vector<double>{220, 240});
    const bool resistance = rng.nextBool();
    const QString statement =
        QStringLiteral("A lamp is rated %1 W, %2 V. Find %3.")
            .arg(s(p), s(v),
                 resistance ? QStringLiteral("its resistance when it is working normally")
                            : QStringLiteral("the current it takes when it is working normally"));
    if (resistance)
        return finish(6, statement, v * v / p, QStringLiteral("Ω"),
                      {{QStringLiteral("P = V² / R, so R = V² / P"),
                        QStringLiteral("%1² / %2 = %3 Ω").arg(s(v), s(p), s(v * v / p))}},
                      std::nullopt, kPowerFormulas);
    return finish(6, statement, p / v, QStringLiteral("A"),
                  {{QStringLiteral("P = IV, so I = P / V"), QStringLiteral("%1 / %2 = %3 A").arg(s(p), s(v), s(p / v))}},
                  std::nullopt, kPowerFormulas);
}

CircuitQuestion energyCost(SeededRandom& rng) {
    const Appliance& appliance = kAppliances[rng.nextInt(std::uint32_t(kAppliances.size()))];
    const double hours = choose(rng, kHours);
    const double price = choose(rng, kPrices);
    const double kw = appliance.watts / 1000;
    const double kwh = kw * hours * 30;
    const double cost = kwh * price;
    const QString h = QString::number(qint64(hours)), naira = QString::number(qint64(price));
    return finish(7,
                  QStringLiteral("%1 %2 used for %3 hours a day for 30 days. If electrical energy costs ₦%4 per kWh, "
                                 "find the cost.")
                      .arg(appliance.name, appliance.plural ? QStringLiteral("are") : QStringLiteral("is"), h, naira),
                  cost, QStringLiteral("₦"),
                  {{QStringLiteral("Power"), QStringLiteral("%1 W = %2 kW").arg(s(appliance.watts), s(kw))},
                   {QStringLiteral("Time"), QStringLiteral("%1 h × 30 = %2 h").arg(s(hours), s(30 * hours))},
                   {QStringLiteral("Energy = power × time"),
                    QStringLiteral("%1 × %2 = %3 kWh").arg(s(kw), s(30 * hours), s(kwh))},
                   {QStringLiteral("Cost = energy × price"),
                    QStringLiteral("%1 × ₦%2 = %3").arg(s(kwh), s(price), money(cost))}},
                  std::nullopt,
                  {QStringLiteral("Energy (kWh) = power (kW) × time (h)"),
                   QStringLiteral("Cost = energy (kWh) × price per kWh")});
}

CircuitQuestion metreBridge(SeededRandom& rng) {
    const double big = choose(rng, std::vector<double>{2, 3, 4, 5, 6, 10});
    const double l = choose(rng, std::vector<double>{20, 25, 30, 40, 45, 50, 55, 60, 70, 75, 80});
    const double x = big * (100 - l) / l;
    const QString length = QString::number(l, 'f', 1), rest = QString::number(100 - l, 'f', 1);
    QuestionFigure figure{.standard = big, .balanceAt = l};
    return finish(8,
                  QStringLiteral("In a metre bridge experiment, the balance point is %1 cm from the end of the wire next "
                                 "to a %2 Ω standard resistor. Find the unknown resistance.")
                      .arg(length, s(big)),
                  x, QStringLiteral("Ω"),
                  {{QStringLiteral("R / X = l / (100 − l)"), QStringLiteral("%1 / X = %2 / %3").arg(s(big), length, rest)},
                   {QStringLiteral("X = R(100 − l) / l"),
                    QStringLiteral("%1 × %2 / %3 = %4 Ω").arg(s(big), rest, length, s(x))}},
                  figure);
}

CircuitQuestion emfFromCurrent(SeededRandom& rng) {
    const double big = choose(rng, kCellLoads);
    const double r = choose(rng, kCellInternals);
    const double i = choose(rng, std::vector<double>{0.5, 1, 1.5, 2});
    const double e = i * (big + r);
    QuestionFigure figure = circuitFigure(Network(Layout::Series, e, r, {big}));
    figure.emfLabel = QStringLiteral("?");
    figure.internalLabel = s(r) + kOhm;
    figure.ammeterLabel = s(i) + QStringLiteral(" A");
    return finish(9,
                  QStringLiteral("A cell of internal resistance %1 Ω drives a current of %2 A through a %3 Ω resistor. "
                                 "Find the e.m.f. of the cell.")
                      .arg(s(r), s(i), s(big)),
                  e, QStringLiteral("V"),
                  {{QStringLiteral("E = I(R + r)"), QStringLiteral("%1 × (%2 + %3) = %4 V").arg(s(i), s(big), s(r), s(e))}},
                  figure);
}
} // namespace

QString verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Right: return QStringLiteral("right");
    case Verdict::Close: return QStringLiteral("close");
    case Verdict::Wrong: return QStringLiteral("wrong");
    }
    return {};
}

CircuitQuestion CircuitQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

CircuitQuestion CircuitQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return seriesCurrent(rng);
    case 1: return parallelCurrent(rng);
    case 2: return mixedCurrent(rng);
    case 3: return terminalPd(rng);
    case 4: return internalResistance(rng);
    case 5: return seriesPower(rng);
    case 6: return lampRating(rng);
    case 7: return energyCost(rng);
    case 8: return metreBridge(rng);
    default: return emfFromCurrent(rng);
    }
}

QString CircuitQuestion::answerText() const {
    const double value = answer.value_or(0);
    if (unit == QStringLiteral("₦")) return money(value);
    return sig3(value) + QLatin1Char(' ') + unit;
}

std::optional<Verdict> CircuitQuestion::verdict(const QString& typed) const {
    const auto value = parse(typed);
    if (!value) return std::nullopt;
    return judge(*value, answer.value_or(0));
}

std::optional<double> CircuitQuestion::parse(const QString& typed) {
    QString text = typed;
    text.remove(QLatin1Char(',')).remove(QStringLiteral("₦"));
    text = text.trimmed();
    static const QRegularExpression fraction(QStringLiteral("^(-?\\d+(?:\\.\\d+)?)\\s*/\\s*(\\d+(?:\\.\\d+)?)"));
    if (const auto m = fraction.match(text); m.hasMatch()) {
        const double denominator = m.captured(2).toDouble();
        if (denominator == 0) return std::nullopt;
        return m.captured(1).toDouble() / denominator;
    }
    static const QRegularExpression number(QStringLiteral("-?\\d*\\.?\\d+"));
    const auto m = number.match(text);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = m.captured(0).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

Verdict CircuitQuestion::judge(double value, double answer) {
    const double d = std::abs(value - answer);
    // The windows are widened by a relative 1e-9 so a value on the edge is
    // not lost to binary rounding.
    const double right = std::max(0.01 * std::abs(answer), 0.005);
    if (d <= right * (1 + 1e-9)) return Verdict::Right;
    if (d <= 0.05 * std::abs(answer) * (1 + 1e-9)) return Verdict::Close;
    return Verdict::Wrong;
}

QString money(double amount) {
    const double whole = std::round(amount);
    const bool exact = std::abs(amount - whole) < 1e-9;
    const QString digits = exact ? QString::number(whole, 'f', 0) : QString::number(amount, 'f', 2);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString head = point < 0 ? digits : digits.left(point);
    const QString tail = point < 0 ? QString() : digits.mid(point);
    QString sign;
    if (head.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        head.remove(0, 1);
    }
    for (qsizetype at = head.size() - 3; at > 0; at -= 3) head.insert(at, QLatin1Char(','));
    return QStringLiteral("₦") + sign + head + tail;
}

QString ohmsList(const std::vector<double>& values) {
    QStringList parts;
    for (double v : values) parts << sig3(v) + QStringLiteral(" Ω");
    if (parts.size() <= 1) return parts.value(0);
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString unitSpaces(const QString& text) {
    static const QRegularExpression spaced(QStringLiteral("(\\d) (Ω|V|A|W|cm|kWh|km)"));
    QString out = text;
    out.replace(spaced, QStringLiteral("\\1") + QChar(0x00A0) + QStringLiteral("\\2"));
    return out;
}

} // namespace qb
