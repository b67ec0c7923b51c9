#include "quillbrook_desktop/screens/tools/market/market_model.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>

namespace qb::market {

QString num2(double x) {
    const double whole = std::round(x);
    if (std::abs(x - whole) < 1e-9) return fixedText(whole, 0);
    return placesText(x, 2);
}

QString priceTerm(double k) { return num2(k) == QLatin1String("1") ? QStringLiteral("P") : num2(k) + "P"; }

QString priceText(double x) {
    QString digits = x == std::round(x) ? fixedText(x, 0) : placesText(x, 2);
    digits.replace(QChar(0x2212), u'-');
    return QStringLiteral("₦") + digits;
}

QStringList Market::working() const {
    const double p = price();
    return {QStringLiteral("At equilibrium, quantity demanded = quantity supplied:"),
            num2(a) + " − " + priceTerm(b) + " = " + num2(c) + " + " + priceTerm(d),
            num2(a - c) + " = " + priceTerm(d + b) + ", so P = " + num2(p),
            "Q = " + num2(a) + " − " + num2(b) + " × " + num2(p) + " = " + num2(quantity())};
}

QString Market::curvesText() const {
    return "Qd = " + num2(a) + " − " + priceTerm(b) + ", Qs = " + num2(c) + " + " + priceTerm(d);
}

const QList<Shock>& shocks() {
    static const QList<Shock> table = {
        {"income_normal", "Incomes rise (a normal good)", 21, 0,
         "Buyers can afford more at every price: demand rises and the demand curve shifts to the right."},
        {"income_inferior", "Incomes rise (an inferior good)", -18, 0,
         "With more money, buyers switch to better goods: demand for an inferior good falls."},
        {"substitute_dearer", "A substitute becomes dearer", 15, 0,
         "Buyers switch to this good from its dearer substitute: demand rises."},
        {"complement_dearer", "A complement becomes dearer", -15, 0,
         "Goods used together are bought together: dearer petrol means fewer cars wanted."},
        {"fashion", "It goes out of fashion", -12, 0,
         "Tastes have changed: fewer want it at any price, so demand falls."},
        {"technology", "Better technology", 0, 21,
         "It costs less to produce each unit, so more is offered at every price: supply rises."},
        {"costs", "Costs of production rise", 0, -18,
         "Each unit costs more to make, so less is offered at every price: supply falls."},
        {"harvest", "A good harvest", 0, 24, "For farm produce, good weather raises the supply at every price."},
        {"tax", "A tax on producers", 0, -12,
         "A tax is a cost to the seller: supply falls and the curve shifts to the left."},
        {"subsidy", "A subsidy to producers", 0, 12, "A subsidy lowers the cost of producing: supply rises."},
    };
    return table;
}

const Shock* shockById(const QString& id) {
    for (const Shock& s : shocks())
        if (s.id == id) return &s;
    return nullptr;
}

bool PriceControl::bindsOn(const Market& market) const {
    const double p = market.price();
    return maximum ? price < p : price > p;
}

double PriceControl::gapOn(const Market& market) const {
    const double gap = market.demandAt(price) - market.supplyAt(price);
    return maximum ? gap : -gap;
}

QString controlOutcome(const PriceControl& control) {
    if (!control.bindsOn(kStartMarket))
        return "nothing: the market clears at " + priceText(kStartMarket.price());
    return (control.maximum ? QStringLiteral("a shortage of ") : QStringLiteral("a surplus of "))
           + num2(control.gapOn(kStartMarket));
}

const ElasticityInfo& elasticityInfo(ElasticityKind kind) {
    static const ElasticityInfo table[] = {
        {"Price elasticity of demand", "price", "quantity demanded"},
        {"Price elasticity of supply", "price", "quantity supplied"},
        {"Income elasticity of demand", "income", "quantity demanded"},
        {"Cross elasticity of demand", "price of the other good", "quantity demanded of this good"},
    };
    return table[int(kind)];
}

const QList<ElasticityKind>& elasticityKinds() {
    static const QList<ElasticityKind> kinds = {ElasticityKind::Price, ElasticityKind::Supply, ElasticityKind::Income,
                                                ElasticityKind::Cross};
    return kinds;
}

QString elasticityName(ElasticityKind kind) {
    static const char* const names[] = {"price", "supply", "income", "cross"};
    return QString::fromLatin1(names[int(kind)]);
}

std::optional<ElasticityKind> elasticityFromName(const QString& name) {
    for (const ElasticityKind kind : elasticityKinds())
        if (elasticityName(kind) == name) return kind;
    return std::nullopt;
}

namespace {

QString sizeWord(double v) {
    if (v == 0) return QStringLiteral("perfectly inelastic");
    if (std::abs(v - 1) < 1e-9) return QStringLiteral("unitary");
    if (v > 1) return QStringLiteral("elastic: the quantity changes by a bigger percentage than the price");
    return QStringLiteral("inelastic: the quantity changes by a smaller percentage than the price");
}

} // namespace

QString meaning(ElasticityKind kind, double e) {
    switch (kind) {
    case ElasticityKind::Price:
        return "Demand is " + sizeWord(std::abs(e))
               + ". (The sign is negative because price and quantity demanded move in opposite directions; it is "
                 "usually left out.)";
    case ElasticityKind::Supply:
        return "Supply is " + sizeWord(std::abs(e)) + ".";
    case ElasticityKind::Income:
        if (e < 0) return QStringLiteral("Negative: an inferior good, bought less as income rises.");
        return QStringLiteral("Positive: a normal good")
               + (e > 1 ? QStringLiteral(", and a luxury, since it is more than 1")
                        : QStringLiteral(", and a necessity, since it is less than 1"))
               + ".";
    case ElasticityKind::Cross:
        if (e > 0) return QStringLiteral("Positive: the goods are substitutes.");
        if (e == 0) return QStringLiteral("Zero: the goods are unrelated.");
        return QStringLiteral("Negative: the goods are complements.");
    }
    return {};
}

std::optional<ElasticityFigures> elasticityFrom(const QString& x1, const QString& x2, const QString& q1,
                                                const QString& q2, ElasticityKind kind) {
    const auto rx1 = readDecimal(x1), rx2 = readDecimal(x2), rq1 = readDecimal(q1), rq2 = readDecimal(q2);
    if (!rx1 || !rx2 || !rq1 || !rq2) return std::nullopt;
    if (*rx1 == 0 || *rq1 == 0 || *rx2 == *rx1) return std::nullopt;
    ElasticityFigures f{*rx1, *rx2, *rq1, *rq2};
    f.responsePct = (f.q2 - f.q1) / f.q1 * 100;
    f.causePct = (f.x2 - f.x1) / f.x1 * 100;
    f.e = f.responsePct / f.causePct;
    if (!std::isfinite(f.responsePct) || !std::isfinite(f.causePct) || !std::isfinite(f.e) || f.causePct == 0)
        return std::nullopt;
    if (kind == ElasticityKind::Price && (!std::isfinite(f.revenueBefore()) || !std::isfinite(f.revenueAfter())))
        return std::nullopt;
    return f;
}

QString revenueRule(double e) {
    const double size = std::abs(e);
    if (size > 1) return QStringLiteral("When demand is elastic, total revenue moves the opposite way to the price.");
    if (size == 1) return QStringLiteral("With unitary elasticity, total revenue stays the same.");
    return QStringLiteral("When demand is inelastic, total revenue moves the same way as the price.");
}

} // namespace qb::market
