#include "quillbrook_desktop/screens/tools/venn/venn_problem.h"

#include <utility>

namespace qb::venn {

namespace {

struct Scenario {
    const char* group;
    const char* opening;
    const char* names[3];
    const char* verb;
};

constexpr Scenario kScenarios[] = {
    {"students", "In a class of", {"Physics", "Chemistry", "Biology"}, "offer"},
    {"traders", "In a market survey of", {"rice", "beans", "garri"}, "sell"},
    {"pupils", "Of", {"football", "athletics", "table tennis"}, "play"},
    {"people", "In a group of", {"English", "French", "Hausa"}, "speak"},
};

QString n(int v) { return QString::number(v); }

VennProblem made(int kind, int sets, QStringList names, std::map<Region, int> counts, QList<Region> order,
                 QString text, QStringList working, int answer) {
    VennProblem p = numericQuestion<VennProblem>(kind, std::move(text), std::move(working), double(answer), {});
    p.sets = sets;
    p.names = std::move(names);
    p.counts = std::move(counts);
    p.order = std::move(order);
    p.whole = answer;
    return p;
}

VennProblem twoSets(int kind, const Scenario& s, SeededRandom& rng) {
    const int aOnly = int(rng.nextInt(15)) + 3;
    const int both = int(rng.nextInt(12)) + 2;
    const int bOnly = int(rng.nextInt(15)) + 3;
    const int neither = int(rng.nextInt(9)) + 1;
    const int nA = aOnly + both, nB = both + bOnly, nAB = aOnly + both + bOnly, total = nAB + neither;
    const QString G = QString::fromUtf8(s.group), V = QString::fromUtf8(s.verb);
    const QString A = QString::fromUtf8(s.names[0]), B = QString::fromUtf8(s.names[1]);
    const QString opening = QString::fromUtf8(s.opening) + u' ' + n(total) + u' ' + G + QStringLiteral(", ") + n(nA) +
                            u' ' + V + u' ' + A + QStringLiteral(", ") + n(nB) + u' ' + V + u' ' + B +
                            QStringLiteral(" and ");
    QString text;
    QStringList working;
    int answer = 0;
    switch (kind) {
    case 0:
        text = opening + n(neither) + u' ' + V + QStringLiteral(" neither. How many ") + V + QStringLiteral(" both?");
        answer = both;
        working << QStringLiteral("Let x %1 both. Then %2 only: %3 − x; %4 only: %5 − x.").arg(V, A, n(nA), B, n(nB))
                << QStringLiteral("(%1 − x) + x + (%2 − x) + %3 = %4").arg(n(nA), n(nB), n(neither), n(total))
                << QStringLiteral("%1 − x = %2, so x = %1 − %2 = %3.").arg(n(nA + nB + neither), n(total), n(both));
        break;
    case 1:
        text = opening + n(both) + u' ' + V + QStringLiteral(" both. How many ") + V + QStringLiteral(" neither?");
        answer = neither;
        working << QStringLiteral("%1 only: %2 − %3 = %4; %5 only: %6 − %3 = %7.")
                       .arg(A, n(nA), n(both), n(aOnly), B, n(nB), n(bOnly))
                << QStringLiteral("Those in A or B: %1 + %2 + %3 = %4.").arg(n(aOnly), n(both), n(bOnly), n(nAB))
                << QStringLiteral("Neither: %1 − %2 = %3.").arg(n(total), n(nAB), n(neither));
        break;
    case 2:
        text = opening + n(neither) + u' ' + V + QStringLiteral(" neither. How many ") + V + u' ' + A +
               QStringLiteral(" only?");
        answer = aOnly;
        working << QStringLiteral("Those in A or B: %1 − %2 = %3.").arg(n(total), n(neither), n(nAB))
                << QStringLiteral("Both: %1 + %2 − %3 = %4.").arg(n(nA), n(nB), n(nAB), n(both))
                << QStringLiteral("%1 only: %2 − %3 = %4.").arg(A, n(nA), n(both), n(aOnly));
        break;
    default:
        text = QStringLiteral("Some %1 were asked. %2 %3 %4, %5 %3 %6, %7 %3 both and %8 %3 neither. How many %1 were "
                              "asked?")
                   .arg(G, n(nA), V, A, n(nB), B, n(both), n(neither));
        answer = total;
        working << QStringLiteral("n(A ∪ B) = n(A) + n(B) − n(A ∩ B) = %1 + %2 − %3 = %4.")
                       .arg(n(nA), n(nB), n(both), n(nAB))
                << QStringLiteral("With those who %1 neither: %2 + %3 = %4.").arg(V, n(nAB), n(neither), n(total));
        break;
    }
    const Region rNeither{false, false, false}, rB{false, true, false}, rA{true, false, false}, rBoth{true, true, false};
    return made(kind, 2, {A, B}, {{rNeither, neither}, {rB, bOnly}, {rA, aOnly}, {rBoth, both}},
                {rBoth, rA, rB, rNeither}, text, working, answer);
}

VennProblem threeSets(int kind, const Scenario& s, SeededRandom& rng) {
    const int all = int(rng.nextInt(6)) + 1;
    const int ab = int(rng.nextInt(8)) + 1;
    const int ac = int(rng.nextInt(8)) + 1;
    const int bc = int(rng.nextInt(8)) + 1;
    const int a = int(rng.nextInt(13)) + 2;
    const int b = int(rng.nextInt(13)) + 2;
    const int c = int(rng.nextInt(13)) + 2;
    const int none = int(rng.nextInt(9));
    const int nA = a + ab + ac + all, nB = b + ab + bc + all, nC = c + ac + bc + all;
    const int nAB = ab + all, nAC = ac + all, nBC = bc + all;
    const int total = a + b + c + ab + ac + bc + all + none;
    const QString G = QString::fromUtf8(s.group), V = QString::fromUtf8(s.verb);
    const QString A = QString::fromUtf8(s.names[0]), B = QString::fromUtf8(s.names[1]),
                  C = QString::fromUtf8(s.names[2]);
    QString text = QString::fromUtf8(s.opening) + u' ' + n(total) + u' ' + G +
                   QStringLiteral(", %1 %2 %3, %4 %2 %5 and %6 %2 %7. ").arg(n(nA), V, A, n(nB), B, n(nC), C) +
                   QStringLiteral("%1 %2 %3 and %4, %5 %2 %3 and %6, %7 %2 %4 and %6, and %8 %2 all three.")
                       .arg(n(nAB), V, A, B, n(nAC), C, n(nBC), n(all));
    const QString line1 = QStringLiteral("All three: %1.").arg(all);
    const QString line2 = QStringLiteral("%1 and %2 only: %3 − %4 = %5; ").arg(A, B, n(nAB), n(all), n(ab)) +
                          QStringLiteral("%1 and %2 only: %3 − %4 = %5; ").arg(A, C, n(nAC), n(all), n(ac)) +
                          QStringLiteral("%1 and %2 only: %3 − %4 = %5.").arg(B, C, n(nBC), n(all), n(bc));
    const QString line3 =
        QStringLiteral("%1 only: %2 − (%3 + %4 + %5) = %6; ").arg(A, n(nA), n(ab), n(ac), n(all), n(a)) +
        QStringLiteral("%1 only: %2 − (%3 + %4 + %5) = %6; ").arg(B, n(nB), n(ab), n(bc), n(all), n(b)) +
        QStringLiteral("%1 only: %2 − (%3 + %4 + %5) = %6.").arg(C, n(nC), n(ac), n(bc), n(all), n(c));
    QStringList working;
    int answer = 0;
    if (kind == 4) {
        answer = a + b + c;
        text += QStringLiteral(" How many %1 exactly one of them?").arg(V);
        working << line1 << line2 << line3
                << QStringLiteral("Exactly one: %1 + %2 + %3 = %4.").arg(n(a), n(b), n(c), n(answer));
    } else if (rng.nextBool()) {
        answer = ab + ac + bc;
        text += QStringLiteral(" How many %1 exactly two of them?").arg(V);
        working << line1 << line2
                << QStringLiteral("Exactly two: %1 + %2 + %3 = %4.").arg(n(ab), n(ac), n(bc), n(answer));
    } else {
        answer = none;
        text += QStringLiteral(" How many %1 none of them?").arg(V);
        const QStringList seven{n(a), n(b), n(c), n(ab), n(ac), n(bc), n(all)};
        working << line1 << line2 << line3
                << QStringLiteral("In at least one: %1 = %2.").arg(seven.join(QStringLiteral(" + ")), n(total - none))
                << QStringLiteral("None: %1 − %2 = %3.").arg(n(total), n(total - none), n(none));
    }
    const Region rNone{false, false, false}, rC{false, false, true}, rB{false, true, false}, rBC{false, true, true},
        rA{true, false, false}, rAC{true, false, true}, rAB{true, true, false}, rAll{true, true, true};
    return made(kind == 4 ? 4 : 5, 3, {A, B, C},
                {{rNone, none}, {rC, c}, {rB, b}, {rBC, bc}, {rA, a}, {rAC, ac}, {rAB, ab}, {rAll, all}},
                {rAll, rAB, rAC, rBC, rA, rB, rC, rNone}, text, working, answer);
}

} // namespace

VennProblem VennProblem::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

VennProblem VennProblem::make(int kind, SeededRandom& rng) {
    const Scenario& s = kScenarios[rng.nextInt(4)];
    if (kind >= 0 && kind <= 3) return twoSets(kind, s, rng);
    return threeSets(kind == 4 ? 4 : 5, s, rng);
}

int VennProblem::total() const {
    int sum = 0;
    for (const auto& [region, members] : counts) sum += members;
    return sum;
}

bool VennProblem::check(const QString& typed) const {
    QString t = typed.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(QChar(0x2212))) {
        negative = true;
        t.remove(0, 1);
    }
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return false;
    bool ok = false;
    const qint64 value = t.toLongLong(&ok);
    if (!ok) return false; // beyond 64 bits
    return (negative ? -value : value) == whole;
}

} // namespace qb::venn
