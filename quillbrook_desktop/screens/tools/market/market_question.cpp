#include "quillbrook_desktop/screens/tools/market/market_question.h"

#include <algorithm>
#include <cmath>

namespace qb::market {

Market randomMarket(SeededRandom& rng) {
    for (;;) {
        const double b = pick(rng, {1.0, 2.0, 3.0, 4.0});
        const double d = pick(rng, {1.0, 2.0, 3.0});
        const double p = double(rng.nextInt(20) + 5);
        const double q = double(rng.nextInt(60) + 20);
        const Market m{b * p + q, b, q - d * p, d};
        if (m.c > -60) return m;
    }
}

QString equationsText(const Market& m) {
    return "Qd = " + num2(m.a) + " − " + priceTerm(m.b) + " and Qs = " + num2(m.c) + " + " + priceTerm(m.d);
}

const QStringList& shiftChoices() {
    static const QStringList choices = {"Price rises and quantity rises", "Price falls and quantity falls",
                                        "Price rises and quantity falls", "Price falls and quantity rises"};
    return choices;
}

int rightChoiceFor(const Shock& shock) {
    if (shock.demandShift > 0) return 0;
    if (shock.demandShift < 0) return 1;
    return shock.supplyShift < 0 ? 2 : 3;
}

namespace {

MarketQuestion typed(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<MarketQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

MarketQuestion equilibrium(int kind, SeededRandom& rng) {
    const Market m = randomMarket(rng);
    if (kind == 0)
        return typed(0, "The demand and supply of a good are " + equationsText(m) + ", where P is in naira. Find the equilibrium price.",
                     m.working(), m.price(), QStringLiteral("₦"));
    return typed(1, "The demand and supply of a good are " + equationsText(m) + ". Find the equilibrium quantity.",
                 m.working(), m.quantity(), QString());
}

MarketQuestion shortage(SeededRandom& rng) {
    Market m;
    double lo = 0;
    double top = 0;
    do {
        m = randomMarket(rng);
        lo = std::max(std::ceil(-m.c / m.d) + 1, 1.0);
        top = std::round(m.price());
    } while (lo > top - 1);
    const double x = lo + double(rng.nextInt(std::uint32_t(top - lo)));
    const double qd = m.demandAt(x);
    const double qs = m.supplyAt(x);
    return typed(2,
                 "With " + equationsText(m) + ", the government fixes a maximum price of " + priceText(x)
                     + ". What is the shortage?",
                 {"At " + priceText(x) + ": Qd = " + num2(m.a) + " − " + num2(m.b) + " × " + num2(x) + " = " + num2(qd),
                  "Qs = " + num2(m.c) + " + " + num2(m.d) + " × " + num2(x) + " = " + num2(qs),
                  "Shortage = " + num2(qd) + " − " + num2(qs) + " = " + num2(qd - qs)},
                 qd - qs, QString());
}

MarketQuestion elasticity(SeededRandom& rng) {
    // Whole prices and quantities are tested on integers: in doubles
    // 1.1 × 20 is not exactly 22.
    long p1 = 0, q1 = 0, p2 = 0, q2 = 0;
    for (;;) {
        p1 = long(rng.nextInt(40)) + 10;
        q1 = long(rng.nextInt(150)) + 50;
        long priceChange = pick(rng, {10L, 20L, 25L, 50L});
        if (rng.nextInt(2) == 1) priceChange = -priceChange;
        long quantityChange = pick(rng, {5L, 10L, 20L, 25L, 40L, 50L, 60L});
        if (priceChange > 0) quantityChange = -quantityChange;
        const long p100 = p1 * (100 + priceChange);
        const long q100 = q1 * (100 + quantityChange);
        if (p100 % 100 == 0 && q100 % 100 == 0) {
            p2 = p100 / 100;
            q2 = q100 / 100;
            break;
        }
    }
    const double quantityPct = double(q2 - q1) / double(q1) * 100;
    const double pricePct = double(p2 - p1) / double(p1) * 100;
    const double e = quantityPct / pricePct;
    return typed(3,
                 "When the price of a good changes from " + priceText(double(p1)) + " to " + priceText(double(p2))
                     + ", the quantity demanded changes from " + num2(double(q1)) + " to " + num2(double(q2))
                     + " units. Find the price elasticity of demand (ignore the sign).",
                 {"% change in quantity = (" + num2(double(q2)) + " − " + num2(double(q1)) + ") / " + num2(double(q1))
                      + " × 100 = " + num2(quantityPct) + "%",
                  "% change in price = (" + num2(double(p2)) + " − " + num2(double(p1)) + ") / " + num2(double(p1))
                      + " × 100 = " + num2(pricePct) + "%",
                  "Elasticity = " + num2(quantityPct) + " / " + num2(pricePct) + " = " + num2(e) + ", or "
                      + num2(std::abs(e)) + " ignoring the sign.",
                  meaning(ElasticityKind::Price, e)},
                 std::abs(e), QString());
}

MarketQuestion revenue(SeededRandom& rng) {
    const double p1 = double(rng.nextInt(40) + 10);
    const double q1 = double(rng.nextInt(70) + 30);
    const double priceChange = pick(rng, {-5.0, 5.0, 10.0});
    const double quantityChange = pick(rng, {10.0, 15.0, 20.0});
    const double p2 = p1 + priceChange;
    const double q2 = priceChange > 0 ? q1 - quantityChange : q1 + quantityChange;
    const double before = p1 * q1;
    const double after = p2 * q2;
    const double change = after - before;
    return typed(4,
                 "A seller sold " + num2(q1) + " units at " + priceText(p1) + " each. After the price changed to "
                     + priceText(p2) + ", she sold " + num2(q2)
                     + " units. By how much did her total revenue change? (Give a fall as a negative number.)",
                 {QStringLiteral("Total revenue = price × quantity."),
                  "Before: " + priceText(p1) + " × " + num2(q1) + " = " + priceText(before) + "; after: " + priceText(p2)
                      + " × " + num2(q2) + " = " + priceText(after) + ".",
                  "Change: " + priceText(after) + " − " + priceText(before) + " = " + (change < 0 ? "−" : "")
                      + priceText(std::abs(change)) + "."},
                 change, QStringLiteral("₦"));
}

MarketQuestion event(SeededRandom& rng) {
    const Shock& shock = pick(rng, shocks());
    const int right = rightChoiceFor(shock);
    MarketQuestion q;
    q.kind = 5;
    q.text = shock.name + ". What happens to the equilibrium price and quantity of the good?";
    q.working = {shock.explanation, shiftChoices()[right]};
    q.answer = double(right);
    q.choices = shiftChoices();
    q.correct = shiftChoices()[right];
    return q;
}

} // namespace

MarketQuestion MarketQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

MarketQuestion MarketQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0:
    case 1: return equilibrium(kind, rng);
    case 2: return shortage(rng);
    case 3: return elasticity(rng);
    case 4: return revenue(rng);
    default: return event(rng);
    }
}

bool MarketQuestion::check(const QString& typed) const {
    if (isChoice()) return choiceCheck(typed, correct);
    QString cleaned = typed;
    cleaned.remove(QStringLiteral("₦"));
    const Tolerance tolerance = unit == QStringLiteral("₦") ? Tolerance{0, 0.5} : Tolerance{0.01, 0.011};
    return numericCheck(cleaned, answer.value_or(0), tolerance);
}

QString MarketQuestion::answerText() const {
    if (isChoice()) return correct;
    const double a = answer.value_or(0);
    if (unit == QStringLiteral("₦")) return (a < 0 ? QStringLiteral("−") : QString()) + priceText(std::abs(a));
    return num2(a);
}

} // namespace qb::market
