#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb::market {

// The tool's two number formats. num2: within 1e-9 of a whole number, its
// digits; otherwise exactly two decimals, trailing zeros kept (30.50); the
// minus "−". priceText: "₦" then the whole number when the value is exactly
// whole, else two decimals; the plain "-" and no separators (₦2000).
QString num2(double x);
QString priceText(double x);
// k times the price as a term of a line of working: "2P", and "P" alone
// for a k of 1 (no "1P").
QString priceTerm(double k);

// One straight-line market: quantity demanded a − b·P, quantity supplied
// c + d·P, P the price in naira.
struct Market {
    double a = 0;
    double b = 1;
    double c = 0;
    double d = 1;

    double demandAt(double p) const { return a - b * p; }
    double supplyAt(double p) const { return c + d * p; }
    // The equilibrium price (a − c) / (b + d) and the quantity bought there.
    double price() const { return (a - c) / (b + d); }
    double quantity() const { return a - b * price(); }
    // Each curve moved sideways by its shift at every price.
    Market shifted(double demandShift, double supplyShift) const {
        return {a + demandShift, b, c + supplyShift, d};
    }
    // How the equilibrium is found, in four lines.
    QStringList working() const;
    // "Qd = a − bP, Qs = c + dP".
    QString curvesText() const;
};

// The market every mode starts from: Qd = 100 − 2P, Qs = 10 + P, which
// clears at ₦30 with 40 units.
inline constexpr Market kStartMarket{100, 2, 10, 1};

// One everyday event: it moves exactly one of the curves.
struct Shock {
    QString id;
    QString name;
    double demandShift = 0;
    double supplyShift = 0;
    QString explanation;
};

// The ten events, in the order the tool lists them.
const QList<Shock>& shocks();
// The event with this id, if there is one.
const Shock* shockById(const QString& id);

// A maximum price (a ceiling) or a minimum price (a floor) on a market.
struct PriceControl {
    bool maximum = true;
    double price = 22;

    // Whether the control changes anything: a ceiling below the equilibrium
    // price or a floor above it; a control at the equilibrium does not bind.
    bool bindsOn(const Market& market) const;
    // The shortage (ceiling) or surplus (floor) at the control price.
    double gapOn(const Market& market) const;
};

// The "outcome" text of a control on the starting market: "a shortage of
// 24", "a surplus of 24" or "nothing: the market clears at ₦30".
QString controlOutcome(const PriceControl& control);

enum class ElasticityKind { Price, Supply, Income, Cross };

struct ElasticityInfo {
    QString label;
    QString cause;     // what changes first: the denominator
    QString response;  // what responds: the numerator
};
const ElasticityInfo& elasticityInfo(ElasticityKind kind);
// The four kinds in the order the tool lists them, with their names.
const QList<ElasticityKind>& elasticityKinds();
QString elasticityName(ElasticityKind kind);
std::optional<ElasticityKind> elasticityFromName(const QString& name);

// The sentence that reads an elasticity E of this kind. A size of 1 within
// 1e-9 is "unitary".
QString meaning(ElasticityKind kind, double e);

// An elasticity worked from its four figures, each change measured from the
// first value.
struct ElasticityFigures {
    double x1 = 0, x2 = 0, q1 = 0, q2 = 0;
    double responsePct = 0;
    double causePct = 0;
    double e = 0;

    double revenueBefore() const { return x1 * q1; }
    double revenueAfter() const { return x2 * q2; }
};

// The figures read by qb::readDecimal; none unless all four read, x1 and q1
// are not zero, x2 differs from x1, and both percentages and E are finite,
// and for the price elasticity of demand, whose screen also shows the total
// revenue, the two revenues too (so no infinity reaches a screen or a
// reading).
std::optional<ElasticityFigures> elasticityFrom(const QString& x1, const QString& x2, const QString& q1,
                                                const QString& q2, ElasticityKind kind = ElasticityKind::Price);

// The total-revenue rule for a price elasticity of demand E; its unitary
// case is an exact test.
QString revenueRule(double e);

} // namespace qb::market
