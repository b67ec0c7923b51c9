#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QString>

#include <optional>

namespace qb::commerce {

// An invoice: trade discount comes off the gross, VAT is added on the net,
// and the cash discount is taken off the VAT-inclusive total, in that order.
struct Invoice {
    double quantity = 0;
    double priceEach = 0;
    double tradePct = 0;
    double cashPct = 0;
    double vatPct = 0;

    double gross() const { return quantity * priceEach; }
    double tradeOff() const { return gross() * tradePct / 100; }
    double net() const { return gross() - tradeOff(); }
    double vatOn() const { return net() * vatPct / 100; }
    double total() const { return net() + vatOn(); }
    double cashOff() const { return total() * cashPct / 100; }
    double paidEarly() const { return total() - cashOff(); }
};

// Fire cover under the average clause: an under-insured owner is paid the
// share of the loss that the sum insured is of the value, and nobody is ever
// paid more than the sum insured.
struct Cover {
    double value = 0;
    double sumInsured = 0;
    double loss = 0;
    double premiumPer100 = 0;

    bool fullyInsured() const { return sumInsured >= value; }
    double claim() const;
    double premium() const { return sumInsured * premiumPer100 / 100; }
    // The sum insured as a percentage of the value.
    double coverPct() const { return value > 0 ? sumInsured / value * 100 : 100; }
};

// A shareholding: the dividend is declared on the nominal value, the yield
// compares it with the market price paid.
struct Holding {
    double shares = 0;
    double nominal = 0;
    double dividendPct = 0;
    double marketPrice = 0;

    double dividendEach() const { return nominal * dividendPct / 100; }
    double income() const { return shares * dividendEach(); }
    double yieldPct() const { return marketPrice > 0 ? dividendEach() / marketPrice * 100 : 0; }
    double cost() const { return shares * marketPrice; }
};

// Hire purchase with simple interest on the balance for the whole term.
struct HirePurchase {
    double cashPrice = 0;
    double depositPct = 0;
    double interestPct = 0;
    int months = 12;

    double deposit() const { return depositPct * cashPrice / 100; }
    double borrowed() const { return cashPrice - deposit(); }
    double charge() const { return borrowed() * interestPct / 100 * months / 12; }
    double total() const { return deposit() + borrowed() + charge(); }
    double instalment() const { return months > 0 ? (borrowed() + charge()) / months : 0; }
    double extra() const { return total() - cashPrice; }
};

// Money text: qb::nairaText to the kobo, a non-zero kobo always written with
// two digits (₦2.50, ₦0.15, ₦17,250).
QString naira(double amount);

// Slider snapping, halves away from zero: a money slider to min + k·step, a
// percentage slider to k·step.
double snapFrom(double v, double min, double step);
// Months: the nearest multiple of 3, held within 3 … 36.
int snapMonths(double v);

// One practice question; its answer is in naira.
struct CommerceQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    static CommerceQuestion random(SeededRandom& rng, std::optional<int> previous);
    // Kinds 0 … 5: trade discount, invoice paid early, the average clause,
    // premium, dividend, hire purchase price (outside the range: kind 5).
    static CommerceQuestion make(int kind, SeededRandom& rng);

    // "₦", commas and white space dropped, "−" read as "-", the first number;
    // right within the larger of 0.2 % and half a naira.
    bool check(const QString& typed) const;
    QString answerText() const;
};

} // namespace qb::commerce
