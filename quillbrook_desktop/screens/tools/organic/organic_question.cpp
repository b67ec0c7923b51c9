#include "quillbrook_desktop/screens/tools/organic/organic_question.h"

#include <array>

namespace qb::organic {

namespace {

using S = OrganicSeries;


// The right option and the first three wrong ones, shuffled.
OrganicQuestion choice(int kind, SeededRandom& rng, QString text, const QString& answer, const QStringList& wrong,
                       QStringList working) {
    OrganicQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    q.correct = answer;
    q.choices = shuffledChoices(rng, QStringList{answer} + wrong.mid(0, 3));
    return q;
}

QStringList shuffled(SeededRandom& rng, QStringList list) {
    rng.shuffle(list);
    return list;
}

OrganicQuestion generalFormula(SeededRandom& rng) {
    const OrganicSeries series = pick(rng, kSeries);
    const SeriesTexts& t = seriesTexts(series);
    QStringList wrong;
    for (const OrganicSeries other : kSeries)
        if (other != series) wrong.append(seriesTexts(other).general);
    return choice(1, rng, QStringLiteral("What is the general formula of the ") + t.plural.toLower() + QLatin1Char('?'),
                  t.general, shuffled(rng, wrong),
                  {t.plural + QStringLiteral(": ") + t.general + QStringLiteral(". Each member differs from the next by CH₂.")});
}

OrganicQuestion molecularFormula(SeededRandom& rng) {
    const OrganicSeries series = pick(rng, {S::alkane, S::alkene, S::alkyne, S::alkanol});
    const int k = int(rng.nextInt(7));
    const int n = k + 2;
    const Molecule m = molecule(series, n, 1);
    const int h = m.hydrogens();
    const bool alkanol = series == S::alkanol;
    QStringList wrong;
    for (const int offset : {-2, 2, -4, 4, 6})
        if (h + offset > 0)
            wrong.append(QStringLiteral("C") + organicSub(n) + QStringLiteral("H") + organicSub(h + offset) +
                         (alkanol ? QStringLiteral("O") : QString()));
    const SeriesTexts& t = seriesTexts(series);
    const QString answer = m.formula();
    QString line = QStringLiteral("General formula ") + t.general + QStringLiteral(", with n = ") + QString::number(n) +
                   QStringLiteral(": ") + answer;
    if (alkanol)
        line += QStringLiteral(", written C") + organicSub(n) + QStringLiteral("H") + organicSub(2 * k + 5) +
                QStringLiteral("OH");
    return choice(2, rng,
                  QStringLiteral("What is the molecular formula of the ") + t.noun + QStringLiteral(" with ") +
                      QString::number(n) + QStringLiteral(" carbon atoms in a straight chain?"),
                  answer, wrong, {line + QLatin1Char('.')});
}

OrganicQuestion functionalGroup(SeededRandom& rng) {
    const OrganicSeries series = pick(rng, {S::alkene, S::alkyne, S::alkanol, S::acid, S::haloalkane});
    const SeriesTexts& t = seriesTexts(series);
    QStringList wrong;
    for (const OrganicSeries other : kSeries)
        if (other != series) wrong.append(seriesTexts(other).group);
    return choice(3, rng, QStringLiteral("Which functional group do the ") + t.plural.toLower() + QStringLiteral(" have?"),
                  t.group, shuffled(rng, wrong), {t.plural + QStringLiteral(": ") + t.group + QStringLiteral(". ") + t.about});
}

OrganicQuestion isomerCount(SeededRandom& rng) {
    std::vector<const IsomerSet*> sets;
    for (const IsomerSet& s : isomerSets())
        if (s.id != QStringLiteral("butenes")) sets.push_back(&s);
    const IsomerSet& set = *pick(rng, sets);
    const int m = int(set.members.size());
    const QString text = set.id == QStringLiteral("butanols")
                             ? QStringLiteral("How many alcohols have the formula ") + set.members.front().formula() +
                                   QLatin1Char('?')
                             : QStringLiteral("How many structural isomers have the formula ") + set.formula() +
                                   QLatin1Char('?');
    QStringList names;
    for (const Molecule& member : set.members) names.append(member.name());
    return choice(4, rng, text, QString::number(m),
                  {QString::number(m - 1), QString::number(m + 1), QString::number(m + 2)},
                  {names.join(QStringLiteral(", ")), set.note});
}

OrganicQuestion reactionType(SeededRandom& rng) {
    const OrganicReaction& r = pick(rng, organicReactions());
    QStringList wrong;
    for (const OrganicReaction& other : organicReactions())
        if (other.type != r.type && !wrong.contains(other.type)) wrong.append(other.type);
    return choice(5, rng, QStringLiteral("What type of reaction is this? ") + r.equation, r.type, shuffled(rng, wrong),
                  {r.typeLabel + QStringLiteral(". ") + r.conditions});
}

OrganicQuestion reactionNeed(SeededRandom& rng) {
    std::vector<const OrganicReaction*> needing;
    for (const OrganicReaction& r : organicReactions())
        if (r.need) needing.push_back(&r);
    const OrganicReaction& r = *pick(rng, needing);
    QStringList wrong;
    for (const OrganicReaction* other : needing)
        if (other != &r) wrong.append(*other->need);
    return choice(6, rng, QStringLiteral("What is needed for ") + *r.needFor + QLatin1Char('?'), *r.need,
                  shuffled(rng, wrong), {r.equation + QStringLiteral(": ") + r.conditions});
}

OrganicQuestion alcoholKind(SeededRandom& rng) {
    const QString c = pick(rng, {QStringLiteral("primary"), QStringLiteral("secondary"), QStringLiteral("tertiary")});
    QList<Molecule> right;
    QList<Molecule> others;
    for (const Molecule& m : alcoholsList()) (m.alcoholClass() == c ? right : others).append(m);
    rng.shuffle(others);
    const Molecule g = pick(rng, right);
    const QList<Molecule> four = QList<Molecule>{g} + others.mid(0, 3);
    QStringList wrong;
    QStringList classes;
    for (const Molecule& m : four) {
        if (!(m == g)) wrong.append(m.name());
        classes.append(m.name() + QStringLiteral(": ") + m.alcoholClass().value_or(QString()));
    }
    return choice(7, rng, QStringLiteral("Which of these is a ") + c + QStringLiteral(" alcohol?"), g.name(), wrong,
                  {QStringLiteral("Count the carbons joined to the carbon that holds the –OH: one (or none) primary, two "
                                  "secondary, three tertiary."),
                   classes.join(QStringLiteral("; "))});
}

} // namespace

const QList<Molecule>& namingList() {
    static const QList<Molecule> list{
        molecule(S::alkane, 3, 1, {2}),     molecule(S::alkane, 4, 1, {2}),     molecule(S::alkane, 5, 1, {3}),
        molecule(S::alkane, 4, 1, {2, 3}),  molecule(S::alkane, 4, 1, {2, 2}),  molecule(S::alkane, 7, 1, {3, 3}),
        molecule(S::alkene, 4, 2),          molecule(S::alkene, 5, 2, {3}),     molecule(S::alkene, 5, 1, {4}),
        molecule(S::alkyne, 4, 1),          molecule(S::alkanol, 3, 2),         molecule(S::alkanol, 5, 2, {3}),
        molecule(S::alkanol, 3, 2, {2}),    molecule(S::acid, 3, 1, {2}),       molecule(S::acid, 4, 1, {3}),
        molecule(S::haloalkane, 4, 2),      molecule(S::haloalkane, 4, 3, {2}),
    };
    return list;
}

const QList<Molecule>& alcoholsList() {
    static const QList<Molecule> list{
        molecule(S::alkanol, 1, 1), molecule(S::alkanol, 2, 2), molecule(S::alkanol, 3, 1),      molecule(S::alkanol, 3, 2),
        molecule(S::alkanol, 4, 1), molecule(S::alkanol, 4, 2), molecule(S::alkanol, 3, 1, {2}), molecule(S::alkanol, 3, 2, {2}),
        molecule(S::alkanol, 5, 3), molecule(S::alkanol, 4, 2, {2}),
    };
    return list;
}

QStringList wrongNames(const Molecule& h) {
    const QString answer = h.name();
    QStringList out;
    const auto add = [&](const QString& name) {
        if (name != answer && !out.contains(name)) out.append(name);
    };
    const auto addValid = [&](const Molecule& m) {
        if (m.valid()) add(m.name());
    };
    if (h.series != S::acid) add(h.nameNumbered(!h.reversed()));
    for (const IsomerSet& set : isomerSets())
        if (set.formula() == h.formula())
            for (const Molecule& member : set.members) addValid(member);
    Molecule longer = h;
    longer.chain += 1;
    addValid(longer);
    Molecule shorter = h;
    shorter.chain -= 1;
    addValid(shorter);
    Molecule otherSeries = h;
    otherSeries.series = h.series == S::alkane ? S::alkene : S::alkane;
    addValid(otherSeries);
    Molecule oxygen = h;
    oxygen.series = h.series == S::alkanol ? S::acid : S::alkanol;
    oxygen.position = 1;
    addValid(oxygen);
    return out;
}

OrganicQuestion OrganicQuestion::naming(const Molecule& h, SeededRandom& rng) {
    const SeriesTexts& t = seriesTexts(h.series);
    const bool alkane = h.series == S::alkane;
    const QString answer = h.name();
    const QStringList working{
        QStringLiteral("The longest chain holding the ") +
            (alkane ? QStringLiteral("branches") : QStringLiteral("main group")) + QStringLiteral(" has ") +
            QString::number(h.chain) + QStringLiteral(" carbons: ") + chainStem(h.chain) + QStringLiteral("-."),
        QStringLiteral("Number it from the end that gives ") +
            (alkane || h.series == S::haloalkane ? QStringLiteral("the substituents the lowest numbers")
                                                 : QStringLiteral("the ") + t.group + QStringLiteral(" the lowest number")) +
            (h.methyls.isEmpty() ? QString() : QStringLiteral(", then the branches")) +
            QStringLiteral("; name the branches in alphabetical order."),
        QStringLiteral("Name: ") + answer + QLatin1Char('.'),
    };
    return choice(0, rng, QStringLiteral("What is the IUPAC name of ") + h.condensed() + QLatin1Char('?'), answer,
                  shuffled(rng, wrongNames(h)), working);
}

OrganicQuestion OrganicQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

OrganicQuestion OrganicQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return naming(pick(rng, namingList()), rng);
    case 1: return generalFormula(rng);
    case 2: return molecularFormula(rng);
    case 3: return functionalGroup(rng);
    case 4: return isomerCount(rng);
    case 5: return reactionType(rng);
    case 6: return reactionNeed(rng);
    default: return alcoholKind(rng);
    }
}

bool OrganicQuestion::check(const QString& option) const { return choiceCheck(option, correct); }

} // namespace qb::organic
