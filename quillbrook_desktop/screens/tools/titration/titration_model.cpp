#include "quillbrook_desktop/screens/tools/titration/titration_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>
#include <cstdlib>

namespace qb::titration {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Three figures read back as the number they show.
double cut(double x) { return threeFigures(x).toDouble(); }

QString tf(double x) { return threeFigures(x); }

const QString kMolDm = QString::fromUtf8(" mol dm⁻³");
const QString kGMol = QString::fromUtf8(" g mol⁻¹");

} // namespace

const IndicatorLook& look(Indicator indicator) {
    static const IndicatorLook orange{QStringLiteral("methyl orange"), 0xFFF2C230, 0xFFF08A24, 0xFFE0455C,
                                      QStringLiteral("yellow to orange")};
    static const IndicatorLook pink{QStringLiteral("phenolphthalein"), 0xFFE35BB8, 0xFFEDF1FA, 0xFFEDF1FA,
                                    QStringLiteral("pink to colourless")};
    return indicator == Indicator::methylOrange ? orange : pink;
}

const std::vector<Reaction>& reactions() {
    static const std::vector<Reaction> all = {
        {u8("HCl"), 36.5, u8("NaOH"), 40.0, 1, 1, u8("HCl + NaOH → NaCl + H₂O"), Indicator::phenolphthalein, false},
        {u8("H₂SO₄"), 98.0, u8("NaOH"), 40.0, 1, 2, u8("H₂SO₄ + 2NaOH → Na₂SO₄ + 2H₂O"), Indicator::phenolphthalein, false},
        {u8("HNO₃"), 63.0, u8("KOH"), 56.0, 1, 1, u8("HNO₃ + KOH → KNO₃ + H₂O"), Indicator::phenolphthalein, false},
        {u8("HCl"), 36.5, u8("Na₂CO₃"), 106.0, 2, 1, u8("2HCl + Na₂CO₃ → 2NaCl + H₂O + CO₂"), Indicator::methylOrange, false},
        {u8("H₂SO₄"), 98.0, u8("Na₂CO₃"), 106.0, 1, 1, u8("H₂SO₄ + Na₂CO₃ → Na₂SO₄ + H₂O + CO₂"), Indicator::methylOrange, false},
        {u8("HCl"), 36.5, u8("Na₂CO₃·xH₂O"), 106.0, 2, 1, u8("2HCl + Na₂CO₃·xH₂O → 2NaCl + (x + 1)H₂O + CO₂"),
         Indicator::methylOrange, true},
    };
    return all;
}

std::optional<bool> CalcStep::check(const QString& typed) const {
    const auto value = parseNumber(typed);
    if (!value) return std::nullopt;
    if (whole) {
        const double n = std::round(answer);
        return std::round(*value) == n && std::abs(*value - n) < 0.5;
    }
    return std::abs(*value - answer) <= 0.01 * std::abs(answer) + 1e-12;
}

QString CalcStep::answerText() const {
    if (whole) return QString::number(qint64(std::round(answer)));
    return unit.isEmpty() ? tf(answer) : tf(answer) + u' ' + unit;
}

const Reaction& Titration::reaction() const { return reactions()[std::size_t(reactionIndex)]; }

Titration Titration::random(SeededRandom& rng) {
    Titration t;
    t.reactionIndex = int(rng.nextInt(6));
    t.endPoint = 2000 + 5 * int(rng.nextInt(151));
    const Reaction& r = t.reaction();
    if (r.hydrated) {
        static const double molar[] = {0.1, 0.08, 0.12};
        t.given = cut(r.acidMass * molar[rng.nextInt(3)]);
    } else {
        static const double molar[] = {0.05, 0.08, 0.1, 0.12};
        t.given = cut(r.baseMass * molar[rng.nextInt(4)]);
    }
    return t;
}

double Titration::hydratedMassConc() const {
    const Reaction& r = reaction();
    return cut((given / r.acidMass) * (double(endPoint) / kPipette) / (double(r.acidMoles) / r.baseMoles) * 286);
}

QString Titration::question() const {
    const Reaction& r = reaction();
    const QString tail = QStringLiteral(" Put A into the burette and titrate it against ") + pipetteText() +
                         u8(" cm³ portions of B, using ") + look(r.indicator).label + QStringLiteral(" as indicator.");
    if (!r.hydrated)
        return QStringLiteral("A is a solution of ") + r.acid + QStringLiteral(" of unknown concentration. B is a solution containing ") +
               tf(given) + QStringLiteral(" g of ") + r.base + u8(" per dm³.") + tail;
    return QStringLiteral("A is a solution of ") + r.acid + QStringLiteral(" containing ") + tf(given) +
           u8(" g dm⁻³. B is a solution of washing soda, ") + r.base + QStringLiteral(", containing ") + tf(hydratedMassConc()) +
           u8(" g dm⁻³.") + tail;
}

QString Titration::molarMassText(double x) {
    if (x == std::round(x) && std::abs(x) < 1e15) return QString::number(qint64(x));
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

std::vector<CalcStep> Titration::steps(int titre) const {
    if (titre <= 0) return {};
    const Reaction& r = reaction();
    const QString V = cm3(titre), P = pipetteText();
    const QString a = QString::number(r.acidMoles), b = QString::number(r.baseMoles);
    QString base = r.base;
    base.remove(u8("·xH₂O"));
    const std::pair<QString, QString> fromEquation{
        QStringLiteral("From the equation"), a + QStringLiteral(" mol of ") + r.acid + QStringLiteral(" react") +
                                                 (r.acidMoles == 1 ? QStringLiteral("s") : QString()) + QStringLiteral(" with ") + b +
                                                 QStringLiteral(" mol of ") + base};
    const std::pair<QString, QString> so{QStringLiteral("So"), u8("C_A × V_A ÷ (C_B × V_B) = ") + a + u8(" ÷ ") + b};
    const double ratio = double(r.acidMoles) / r.baseMoles;

    if (!r.hydrated) {
        const double cB = given / r.baseMass;
        const double cA = ratio * cB * kPipette / titre;
        const double massA = cA * r.acidMass;
        return {
            {u8("Concentration of B in mol dm⁻³"), cB, u8("mol dm⁻³"),
             {{QStringLiteral("Molar mass of ") + r.base, molarMassText(r.baseMass) + kGMol},
              {QStringLiteral("Concentration"), tf(given) + u8(" ÷ ") + molarMassText(r.baseMass) + QStringLiteral(" = ") + tf(cB) + kMolDm}}},
            {u8("Concentration of A in mol dm⁻³"), cA, u8("mol dm⁻³"),
             {fromEquation, so,
              {QStringLiteral("C_A"), a + u8(" × ") + tf(cB) + u8(" × ") + P + u8(" ÷ (") + b + u8(" × ") + V + u')'},
              {QString(), QStringLiteral("= ") + tf(cA) + kMolDm}}},
            {u8("Concentration of A in g dm⁻³"), massA, u8("g dm⁻³"),
             {{QStringLiteral("Molar mass of ") + r.acid, molarMassText(r.acidMass) + kGMol},
              {QStringLiteral("Mass concentration"),
               tf(cA) + u8(" × ") + molarMassText(r.acidMass) + QStringLiteral(" = ") + tf(massA) + u8(" g dm⁻³")}}},
        };
    }
    const double cA = given / r.acidMass;
    const double cB = titre * cA / kPipette / ratio;
    const double H = hydratedMassConc();
    const double M = H / cB;
    const double x = (M - 106) / 18;
    CalcStep d{u8("The value of x in Na₂CO₃·xH₂O"), x, QString(),
               {{QStringLiteral("Molar mass"), u8("Na₂CO₃·xH₂O = 106 + 18x")},
                {QStringLiteral("So"), QStringLiteral("106 + 18x = ") + tf(M)},
                {QStringLiteral("x"), u'(' + tf(M) + u8(" − 106) ÷ 18 = ") + QString::number(x, 'f', 1) +
                                          QStringLiteral(", so x = ") + QString::number(qint64(std::round(x)))}},
               true};
    return {
        {u8("Concentration of A in mol dm⁻³"), cA, u8("mol dm⁻³"),
         {{QStringLiteral("Molar mass of ") + r.acid, molarMassText(r.acidMass) + kGMol},
          {QStringLiteral("Concentration"), tf(given) + u8(" ÷ ") + molarMassText(r.acidMass) + QStringLiteral(" = ") + tf(cA) + kMolDm}}},
        {u8("Concentration of B in mol dm⁻³"), cB, u8("mol dm⁻³"),
         {fromEquation, so,
          {QStringLiteral("C_B"), b + u8(" × ") + tf(cA) + u8(" × ") + V + u8(" ÷ (") + a + u8(" × ") + P + u')'},
          {QString(), QStringLiteral("= ") + tf(cB) + kMolDm}}},
        {QStringLiteral("Molar mass of the washing soda"), M, u8("g mol⁻¹"),
         {{QStringLiteral("Mass ÷ moles"), tf(H) + u8(" g dm⁻³ ÷ ") + tf(cB) + kMolDm},
          {QString(), QStringLiteral("= ") + tf(M) + kGMol}}},
        d,
    };
}

std::optional<Concordance> concordant(const std::vector<int>& titres) {
    std::optional<std::vector<int>> best;
    int bestSpread = 0;
    for (int t : titres) {
        std::vector<int> group;
        for (int u : titres)
            if (t <= u && u <= t + 20) group.push_back(u);
        if (group.size() < 2) continue;
        const auto [lo, hi] = std::minmax_element(group.begin(), group.end());
        const int spread = *hi - *lo;
        if (!best || group.size() > best->size() || (group.size() == best->size() && spread < bestSpread)) {
            best = group;
            bestSpread = spread;
        }
    }
    if (!best) return std::nullopt;
    long long sum = 0;
    for (int u : *best) sum += u;
    const long long n = (long long)best->size();
    // The mean to the nearest hundredth, halves away from zero.
    const long long average = sum >= 0 ? (2 * sum + n) / (2 * n) : -((-2 * sum + n) / (2 * n));
    return Concordance{int(average), *best};
}

std::optional<double> parseNumber(const QString& text) {
    QString s = text.trimmed();
    s.replace(QChar(0x2212), u'-');
    s.remove(u',');
    QString plain;
    for (QChar c : s)
        if (!c.isSpace()) plain += c;
    static const QRegularExpression number(QStringLiteral("^-?[0-9]*\\.?[0-9]+$"));
    if (!number.match(plain).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> parseReading(const QString& text) {
    const auto value = parseNumber(text);
    if (!value) return std::nullopt;
    const double hundredths = std::round(*value * 100);
    // Beyond any burette: kept out of int's range rather than wrapping.
    if (std::abs(hundredths) > 1e9) return std::nullopt;
    return int(hundredths);
}

QString cm3(long long v) {
    const long long magnitude = v < 0 ? -v : v;
    const QString text = QString::number(magnitude / 100) + u'.' + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
    return v < 0 ? QChar(0x2212) + text : text;
}

QString accuracyNote(int average, int endPoint) {
    const long long d = std::llabs((long long)average - endPoint);
    const QString E = cm3(endPoint);
    if (d <= 10)
        return QStringLiteral("Within 0.10 cm³ of the true end point (") + E + QStringLiteral(" cm³): full marks for accuracy.");
    if (d <= 30)
        return QStringLiteral("Within 0.30 cm³ of the true end point (") + E + QStringLiteral(" cm³): close. Go drop by drop for the last cm³.");
    if (average < endPoint)
        return QStringLiteral("The true end point is ") + E +
               QStringLiteral(" cm³: you stopped short of it. Go on drop by drop until the colour changes for good.");
    return QStringLiteral("The true end point is ") + E + QStringLiteral(" cm³: you went past it. Slow down to single drops near the end.");
}

QString readingSteps(int reading) {
    const int rem = ((reading % 10) + 10) % 10;
    const int line = reading - rem;
    if (rem == 5)
        return QStringLiteral("The bottom of the meniscus is halfway between ") + cm3(line) + QStringLiteral(" and ") + cm3(line + 10) +
               QStringLiteral(": ") + cm3(reading) + QStringLiteral(" cm³.");
    return QStringLiteral("The bottom of the meniscus sits on the ") + cm3(reading) + QStringLiteral(" line: ") + cm3(reading) +
           QStringLiteral(" cm³.");
}

} // namespace qb::titration
