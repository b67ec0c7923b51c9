#include "quillbrook_desktop/screens/tools/probability/probability_question.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace qb::probability {

bool isPrime(int n) {
    if (n < 2) return false;
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

namespace {

QString f(const Frac& x) { return x.toString(); }
QString num(int n) { return QString::number(n); }

ProbQuestion made(int kind, QString text, QStringList working, Frac exact, std::optional<Bag> bag = std::nullopt) {
    ProbQuestion q = numericQuestion<ProbQuestion>(kind, std::move(text), std::move(working),
                                                   double(exact.numerator()) / double(exact.denominator()), {});
    q.exact = exact;
    q.bag = bag;
    return q;
}

ProbQuestion sumOfDice(SeededRandom& rng) {
    const int s = int(rng.nextInt(9)) + 3;
    QStringList ways;
    for (int i = 1; i <= 6; ++i) {
        const int j = s - i;
        if (j >= 1 && j <= 6) ways << QStringLiteral("(%1, %2)").arg(i).arg(j);
    }
    const int count = int(ways.size());
    const Frac answer(count, 36);
    return made(0,
                QStringLiteral("Two fair dice are thrown. What is the probability that the sum of the numbers is %1?")
                    .arg(s),
                {QStringLiteral("There are 6 × 6 = 36 equally likely outcomes."),
                 QStringLiteral("A sum of %1 comes from %2: %3 %4.")
                     .arg(s)
                     .arg(ways.join(QStringLiteral(", ")))
                     .arg(count)
                     .arg(count == 1 ? QStringLiteral("way") : QStringLiteral("ways")),
                 QStringLiteral("P = %1/36 = %2").arg(count).arg(f(answer))},
                answer);
}

ProbQuestion bothRed(SeededRandom& rng) {
    const int r = int(rng.nextInt(6)) + 2;
    const int b = int(rng.nextInt(6)) + 2;
    const Bag bag{{r, b}, true};
    const Frac answer = bag.both(0, 0);
    return made(1,
                QStringLiteral("A bag holds %1 red and %2 blue balls. A ball is picked, replaced, and a second is "
                               "picked. What is the probability that both are red?")
                    .arg(r)
                    .arg(b),
                {QStringLiteral("P(red) = %1/%2 on each pick, since the first ball goes back.").arg(r).arg(r + b),
                 QStringLiteral("P(red and red) = %1 × %2 = %3")
                     .arg(f(bag.first(0)), f(bag.second(0, 0)), f(answer))},
                answer, bag);
}

ProbQuestion oneOfEach(SeededRandom& rng) {
    const int r = int(rng.nextInt(6)) + 2;
    const int b = int(rng.nextInt(6)) + 2;
    const Bag bag{{r, b}, false};
    const Frac rb = bag.both(0, 1);
    const Frac br = bag.both(1, 0);
    const Frac answer = rb + br;
    return made(2,
                QStringLiteral("A bag holds %1 red and %2 blue balls. Two are picked one after the other without "
                               "replacement. What is the probability of one of each colour?")
                    .arg(r)
                    .arg(b),
                {QStringLiteral("Red then blue: %1 × %2 = %3").arg(f(bag.first(0)), f(bag.second(0, 1)), f(rb)),
                 QStringLiteral("Blue then red: %1 × %2 = %3").arg(f(bag.first(1)), f(bag.second(1, 0)), f(br)),
                 QStringLiteral("Either way: %1 + %2 = %3").arg(f(rb), f(br), f(answer))},
                answer, bag);
}

ProbQuestion atLeastOneRed(SeededRandom& rng) {
    const int r = int(rng.nextInt(5)) + 2;
    const int b = int(rng.nextInt(5)) + 2;
    const Bag bag{{r, b}, false};
    const Frac bb = bag.both(1, 1);
    const Frac answer = Frac(1) - bb;
    return made(3,
                QStringLiteral("A box contains %1 red and %2 blue pens. Two pens are taken at random without "
                               "replacement. What is the probability that at least one is red?")
                    .arg(r)
                    .arg(b),
                {QStringLiteral("At least one red is everything except \"both blue\"."),
                 QStringLiteral("P(both blue) = %1 × %2 = %3").arg(f(bag.first(1)), f(bag.second(1, 1)), f(bb)),
                 QStringLiteral("P(at least one red) = 1 − %1 = %2").arg(f(bb), f(answer))},
                answer, bag);
}

ProbQuestion onlyOnePasses(SeededRandom& rng) {
    const Frac p = pick(rng, {Frac(1, 2), Frac(1, 3), Frac(2, 3), Frac(1, 4), Frac(3, 4), Frac(2, 5), Frac(3, 5)});
    const Frac q = pick(rng, {Frac(1, 2), Frac(1, 3), Frac(2, 3), Frac(1, 4), Frac(3, 4), Frac(2, 5)});
    const auto names = pick(rng, {std::pair<const char*, const char*>{"Ade", "Bola"},
                                  std::pair<const char*, const char*>{"Chidi", "Ngozi"},
                                  std::pair<const char*, const char*>{"Musa", "Aisha"}});
    const QString a = QString::fromLatin1(names.first);
    const QString b = QString::fromLatin1(names.second);
    const Frac onlyA = p * (Frac(1) - q);
    const Frac onlyB = (Frac(1) - p) * q;
    const Frac answer = onlyA + onlyB;
    return made(4,
                QStringLiteral("The probabilities that %1 and %2 pass an examination are %3 and %4, independently. "
                               "What is the probability that only one of them passes?")
                    .arg(a, b, f(p), f(q)),
                {QStringLiteral("Only %1: %2 × (1 − %3) = %4").arg(a, f(p), f(q), f(onlyA)),
                 QStringLiteral("Only %1: (1 − %2) × %3 = %4").arg(b, f(p), f(q), f(onlyB)),
                 QStringLiteral("Only one: %1 + %2 = %3").arg(f(onlyA), f(onlyB), f(answer))},
                answer);
}

ProbQuestion numberFromOneToN(SeededRandom& rng) {
    const int n = pick(rng, {20, 25, 30, 40, 50});
    const int property = int(rng.nextInt(4));
    static const char* const kProperties[] = {"a prime number", "a multiple of 3", "a perfect square",
                                              "an even number greater than 10"};
    QStringList ones;
    for (int k = 1; k <= n; ++k) {
        bool has = false;
        switch (property) {
        case 0: has = isPrime(k); break;
        case 1: has = k % 3 == 0; break;
        case 2: {
            const int root = int(std::lround(std::sqrt(double(k))));
            has = root * root == k;
            break;
        }
        default: has = k % 2 == 0 && k >= 12; break;
        }
        if (has) ones << num(k);
    }
    const int count = int(ones.size());
    const Frac answer(count, n);
    return made(5,
                QStringLiteral("A number is chosen at random from the whole numbers 1 to %1. What is the probability "
                               "that it is %2?")
                    .arg(n)
                    .arg(QString::fromLatin1(kProperties[property])),
                {QStringLiteral("The ones that are: %1: %2 of them.").arg(ones.join(QStringLiteral(", "))).arg(count),
                 QStringLiteral("P = %1/%2 = %3").arg(count).arg(n).arg(f(answer))},
                answer);
}

ProbQuestion coinAndDie(SeededRandom& rng) {
    const bool head = rng.nextBool();
    const int d = int(rng.nextInt(6)) + 1;
    const QString independent = QStringLiteral("The coin and the die are independent: multiply.");
    if (head)
        return made(6,
                    QStringLiteral("A fair coin is tossed and a fair die is thrown. What is the probability of a head "
                                   "and a %1?")
                        .arg(d),
                    {independent, QStringLiteral("P(head) × P(%1) = 1/2 × 1/6 = 1/12").arg(d)}, Frac(1, 12));
    return made(6,
                QStringLiteral("A fair coin is tossed and a fair die is thrown. What is the probability of a tail and "
                               "an even number?"),
                {independent, QStringLiteral("P(tail) × P(even) = 1/2 × 3/6 = 1/4")}, Frac(1, 4));
}

} // namespace

ProbQuestion ProbQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

ProbQuestion ProbQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return sumOfDice(rng);
    case 1: return bothRed(rng);
    case 2: return oneOfEach(rng);
    case 3: return atLeastOneRed(rng);
    case 4: return onlyOnePasses(rng);
    case 5: return numberFromOneToN(rng);
    default: return coinAndDie(rng);
    }
}

int ProbQuestion::treeEvent() const {
    switch (kind) {
    case 2: return 2;
    case 3: return 3;
    default: return 0;
    }
}

bool ProbQuestion::check(const QString& typed) const {
    const std::optional<double> read = Frac::parse(typed);
    if (!read) return false;
    return std::abs(*read - double(exact.numerator()) / double(exact.denominator())) < 0.0005;
}

} // namespace qb::probability
