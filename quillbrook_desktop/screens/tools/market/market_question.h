#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/market/market_model.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::market {

// A market drawn for practice: whole equilibrium price and quantity, its
// supply intercept above −60.
Market randomMarket(SeededRandom& rng);
// "Qd = a − bP and Qs = c + dP".
QString equationsText(const Market& market);

// The four options of the multiple-choice kind, in the order shown.
const QStringList& shiftChoices();
// The index of the right option for an event.
int rightChoiceFor(const Shock& shock);

// One practice question: the equilibrium price (0) or quantity (1), the
// shortage under a ceiling (2), a price elasticity (3), a change in total
// revenue (4), or what an event does (5, chosen). For the chosen kind the
// answer is the index of the right option, which is also `correct`.
struct MarketQuestion : PracticeQuestion {
    static constexpr int kKinds = 6;

    static MarketQuestion random(SeededRandom& rng, std::optional<int> previous);
    // A kind above 4 gives the chosen kind.
    static MarketQuestion make(int kind, SeededRandom& rng);

    // "," and "₦" dropped, "−" read as "-", the first number; right within
    // ₦0.5 for money, else within the larger of 1 % and 0.011.
    bool check(const QString& typed) const;
    // Money as priceText of its size with "−" before a negative; else num2;
    // the right option of the chosen kind.
    QString answerText() const;
};

} // namespace qb::market
