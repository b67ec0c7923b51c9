#include "quillbrook_desktop/screens/tools/commerce/commerce_model.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>

namespace qb::commerce {

double Cover::claim() const {
    const double share = fullyInsured() ? loss : (value > 0 ? loss * sumInsured / value : loss);
    return std::min(sumInsured, share);
}

QString naira(double amount) {
    const double v = std::round(amount * 100) / 100;
    QString text = nairaText(v, 2);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && text.size() - point == 2) text += u'0';
    return text;
}

double snapFrom(double v, double min, double step) {
    return min + step * std::round((v - min) / step);
}

int snapMonths(double v) {
    const double m = 3 * std::round(v / 3);
    return int(std::clamp(std::isfinite(m) ? m : 12.0, 3.0, 36.0));
}

namespace {

QString n(double x) { return fixedText(x, 2); }

CommerceQuestion question(int kind, QString text, QStringList working, double answer) {
    return numericQuestion<CommerceQuestion>(kind, std::move(text), std::move(working), answer, QStringLiteral("₦"));
}

} // namespace

CommerceQuestion CommerceQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

CommerceQuestion CommerceQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double k = pick(rng, {20.0, 40.0, 50.0});
        const double p = pick(rng, {1500.0, 2500.0, 4000.0});
        const double t = pick(rng, {10.0, 20.0, 25.0});
        const double gross = k * p;
        const double off = gross * t / 100;
        const double answer = gross - off;
        return question(0,
                        "A retailer buys " + n(k) + " cartons at " + naira(p) + " each, less " + n(t)
                            + "% trade discount. What is the net invoice price?",
                        {"Gross = " + n(k) + " × " + naira(p) + " = " + naira(gross),
                         "Less " + n(t) + "% trade discount: " + naira(off) + "; net = " + naira(answer)},
                        answer);
    }
    case 1: {
        const double q = pick(rng, {10.0, 25.0, 40.0});
        const double p = pick(rng, {2000.0, 3600.0, 5000.0});
        const double t = pick(rng, {10.0, 20.0});
        const double c = pick(rng, {2.5, 5.0});
        const Invoice inv{q, p, t, c, 0};
        return question(1,
                        "Goods listed at " + naira(p) + " each are sold, " + n(q) + " of them, with " + n(t)
                            + "% trade discount and " + n(c)
                            + "% cash discount for payment within 30 days. How much is paid if the buyer pays within 30 days?",
                        {"Gross " + naira(inv.gross()) + ", less " + n(t) + "% trade discount = " + naira(inv.net()),
                         "Less " + n(c) + "% cash discount (" + naira(inv.cashOff()) + ") = " + naira(inv.paidEarly())},
                        inv.paidEarly());
    }
    case 2: {
        const double v = pick(rng, {2000000.0, 5000000.0, 8000000.0});
        const double s = v * pick(rng, {0.5, 0.6, 0.75, 0.8});
        const double l = v * pick(rng, {0.1, 0.2, 0.25});
        const Cover cover{v, s, l, 0};
        return question(2,
                        "A shop worth " + naira(v) + " is insured for " + naira(s) + ". A fire causes damage of "
                            + naira(l) + ". Under the average clause, how much will the insurer pay?",
                        {QStringLiteral("It is under-insured: the claim is cut in the same ratio as the cover"),
                         "Claim = loss × sum insured ÷ value = " + naira(l) + " × " + naira(s) + " ÷ " + naira(v)
                             + " = " + naira(cover.claim())},
                        cover.claim());
    }
    case 3: {
        const double s = pick(rng, {1000000.0, 2500000.0, 4000000.0});
        const double r = pick(rng, {0.5, 1.0, 1.5, 2.0});
        const double answer = s * r / 100;
        return question(3,
                        "A building is insured for " + naira(s) + " at a premium of " + naira(r)
                            + " per ₦100. What is the premium?",
                        {QStringLiteral("Premium = sum insured ÷ 100 × rate"),
                         "= " + naira(s) + " ÷ 100 × " + naira(r) + " = " + naira(answer)},
                        answer);
    }
    case 4: {
        const double shares = pick(rng, {1000.0, 2000.0, 5000.0});
        const double nominal = pick(rng, {1.0, 2.0, 5.0});
        const double d = pick(rng, {10.0, 15.0, 20.0});
        const double each = nominal * d / 100;
        const double answer = shares * nominal * d / 100;
        return question(4,
                        "An investor holds " + n(shares) + " shares of " + naira(nominal)
                            + " each. The company declares a dividend of " + n(d)
                            + "%. How much dividend does the investor receive?",
                        {"Dividend a share = " + n(d) + "% of " + naira(nominal) + " = " + naira(each),
                         "× " + n(shares) + " shares = " + naira(answer)},
                        answer);
    }
    default: {
        const double c = pick(rng, {120000.0, 240000.0, 360000.0});
        const double d = pick(rng, {20.0, 25.0});
        const int m = pick(rng, {12, 18, 24});
        const double i = pick(rng, {10.0, 15.0, 20.0});
        const HirePurchase hp{c, d, i, m};
        return question(5,
                        "A generator costs " + naira(c) + " cash. On hire purchase the buyer pays " + n(d)
                            + "% down and the rest in " + QString::number(m) + " monthly instalments, with interest at "
                            + n(i) + "% a year on the balance. What is the total hire purchase price?",
                        {"Deposit " + naira(hp.deposit()) + "; balance " + naira(hp.borrowed()) + "; interest = "
                             + naira(hp.borrowed()) + " × " + n(i) + "% × " + QString::number(m)
                             + " ÷ 12 = " + naira(hp.charge()),
                         "Total = " + naira(hp.deposit()) + " + " + naira(hp.borrowed()) + " + " + naira(hp.charge())
                             + " = " + naira(hp.total())},
                        hp.total());
    }
    }
}

bool CommerceQuestion::check(const QString& typed) const {
    QString cleaned;
    for (const QChar ch : typed)
        if (ch != u'₦' && !ch.isSpace()) cleaned += ch;
    return numericCheck(cleaned, answer.value_or(0), Tolerance{0.002, 0.5});
}

QString CommerceQuestion::answerText() const { return naira(answer.value_or(0)); }

} // namespace qb::commerce
