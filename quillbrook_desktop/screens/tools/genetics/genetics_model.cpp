#include "quillbrook_desktop/screens/tools/genetics/genetics_model.h"

#include <algorithm>
#include <functional>
#include <set>

namespace qb::genetics {

namespace {

const QString kXN = QStringLiteral("XN");
const QString kXn = QStringLiteral("Xn");
const QString kY = QStringLiteral("Y");

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList fractionChoices() {
    return {QStringLiteral("0"), QStringLiteral("1/4"), QStringLiteral("1/2"), QStringLiteral("3/4"), QStringLiteral("1")};
}

int countOf(const Cross& cross, const std::function<bool(const Genotype&)>& take) {
    int n = 0;
    for (const Genotype& g : cross.offspring())
        if (take(g)) ++n;
    return n;
}

} // namespace

QString kindLabel(CrossKind kind) {
    switch (kind) {
    case CrossKind::monohybrid: return QStringLiteral("Monohybrid");
    case CrossKind::incomplete: return QStringLiteral("Incomplete dominance");
    case CrossKind::sickle: return QStringLiteral("Sickle cell");
    case CrossKind::blood: return QStringLiteral("Blood groups");
    case CrossKind::sexLinked: return QStringLiteral("Sex-linked");
    }
    return {};
}

QString kindName(CrossKind kind) {
    switch (kind) {
    case CrossKind::monohybrid: return QStringLiteral("monohybrid");
    case CrossKind::incomplete: return QStringLiteral("incomplete");
    case CrossKind::sickle: return QStringLiteral("sickle");
    case CrossKind::blood: return QStringLiteral("blood");
    case CrossKind::sexLinked: return QStringLiteral("sexLinked");
    }
    return {};
}

QString Trait::optionText() const {
    return organism + QStringLiteral(": ") + dominant + QStringLiteral(" (") + dominantAllele + QStringLiteral(") / ") +
           recessive + QStringLiteral(" (") + recessiveAllele + u')';
}

const std::array<Trait, 5>& traits() {
    static const std::array<Trait, 5> list{{
        {QStringLiteral("pea plants"), QStringLiteral("tall"), QStringLiteral("short"), QStringLiteral("T"), QStringLiteral("t")},
        {QStringLiteral("pea plants"), QStringLiteral("yellow seeds"), QStringLiteral("green seeds"), QStringLiteral("Y"),
         QStringLiteral("y")},
        {QStringLiteral("pea plants"), QStringLiteral("round seeds"), QStringLiteral("wrinkled seeds"), QStringLiteral("R"),
         QStringLiteral("r")},
        {QStringLiteral("humans"), QStringLiteral("normal skin colour"), QStringLiteral("albinism"), QStringLiteral("A"),
         QStringLiteral("a")},
        {QStringLiteral("humans"), QStringLiteral("tongue roller"), QStringLiteral("non-roller"), QStringLiteral("R"),
         QStringLiteral("r")},
    }};
    return list;
}

int traitIndex(const Trait& trait) {
    for (int i = 0; i < int(traits().size()); ++i)
        if (&traits()[std::size_t(i)] == &trait) return i;
    return 0;
}

std::vector<Genotype> Cross::genotypes(CrossKind kind, const Trait& trait, bool male) {
    const auto g = [](const char* a, const char* b) { return Genotype{QString::fromLatin1(a), QString::fromLatin1(b)}; };
    switch (kind) {
    case CrossKind::monohybrid: {
        const QString& d = trait.dominantAllele;
        const QString& r = trait.recessiveAllele;
        return {{d, d}, {d, r}, {r, r}};
    }
    case CrossKind::incomplete: return {g("R", "R"), g("R", "W"), g("W", "W")};
    case CrossKind::sickle: return {g("A", "A"), g("A", "S"), g("S", "S")};
    case CrossKind::blood: return {g("A", "A"), g("A", "O"), g("B", "B"), g("B", "O"), g("A", "B"), g("O", "O")};
    case CrossKind::sexLinked:
        if (male) return {g("XN", "Y"), g("Xn", "Y")};
        return {g("XN", "XN"), g("XN", "Xn"), g("Xn", "Xn")};
    }
    return {};
}

Genotype Cross::order(const QString& a, const QString& b) const {
    const auto rank = [this](const QString& allele) -> int {
        switch (kind) {
        case CrossKind::monohybrid: return allele == trait->dominantAllele ? 0 : 1;
        case CrossKind::incomplete: return allele == QLatin1String("R") ? 0 : 1;
        case CrossKind::sickle: return allele == QLatin1String("A") ? 0 : 1;
        case CrossKind::blood: return int(QStringLiteral("ABO").indexOf(allele));
        case CrossKind::sexLinked: return allele == kXN ? 0 : allele == kXn ? 1 : 2;
        }
        return 0;
    };
    if (rank(a) <= rank(b)) return {a, b};
    return {b, a};
}

std::array<std::array<Genotype, 2>, 2> Cross::square() const {
    const std::array<QString, 2> rows{parent1.first, parent1.second};
    const std::array<QString, 2> cols{parent2.first, parent2.second};
    std::array<std::array<Genotype, 2>, 2> cells;
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 2; ++c) cells[r][c] = order(rows[r], cols[c]);
    return cells;
}

std::array<Genotype, 4> Cross::offspring() const {
    const auto s = square();
    return {s[0][0], s[0][1], s[1][0], s[1][1]};
}

QString Cross::alleleText(const QString& allele) {
    if (allele == kXN) return u8("Xᴺ");
    if (allele == kXn) return u8("Xⁿ");
    return allele;
}

QString Cross::text(const Genotype& genotype) { return alleleText(genotype.first) + alleleText(genotype.second); }

QString Cross::phenotype(const Genotype& g) const {
    const QString& a = g.first;
    const QString& b = g.second;
    switch (kind) {
    case CrossKind::monohybrid:
        return a == trait->dominantAllele || b == trait->dominantAllele ? trait->dominant : trait->recessive;
    case CrossKind::incomplete:
        if (a != b) return QStringLiteral("pink");
        return a == QLatin1String("R") ? QStringLiteral("red") : QStringLiteral("white");
    case CrossKind::sickle:
        if (a != b) return QStringLiteral("carrier (sickle-cell trait)");
        return a == QLatin1String("A") ? QStringLiteral("normal") : QStringLiteral("sickle-cell anaemia");
    case CrossKind::blood: {
        std::set<QString> set{a, b};
        set.erase(QStringLiteral("O"));
        if (set.empty()) return QStringLiteral("group O");
        if (set.size() == 2) return QStringLiteral("group AB");
        return QStringLiteral("group ") + *set.begin();
    }
    case CrossKind::sexLinked:
        if (b == kY) return a == kXN ? QStringLiteral("normal male") : QStringLiteral("colour-blind male");
        if (a == kXn && b == kXn) return QStringLiteral("colour-blind female");
        if (a == kXN && b == kXN) return QStringLiteral("normal female");
        return QStringLiteral("carrier female (normal vision)");
    }
    return {};
}

Tally Cross::tally(const QStringList& texts) {
    Tally out;
    for (const QString& t : texts) {
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == t; });
        if (it == out.end()) out.emplace_back(t, 1);
        else ++it->second;
    }
    return out;
}

Tally Cross::genotypeTally() const {
    QStringList texts;
    for (const Genotype& g : offspring()) texts.append(text(g));
    return tally(texts);
}

Tally Cross::phenotypeTally() const {
    QStringList texts;
    for (const Genotype& g : offspring()) texts.append(phenotype(g));
    return tally(texts);
}

int Cross::gcd(int a, int b) {
    while (b != 0) {
        const int r = ((a % b) + b) % b;
        a = b;
        b = r;
    }
    return a;
}

QString Cross::ratio(const std::vector<int>& counts) {
    int g = 0;
    for (int n : counts) g = gcd(g, n);
    QStringList parts;
    for (int n : counts) parts.append(QString::number(g == 0 ? n : n / g));
    return parts.join(QStringLiteral(" : "));
}

QString Cross::fraction(int count, int total) {
    if (count == 0) return QStringLiteral("0");
    if (count == total) return QStringLiteral("1");
    const int g = gcd(count, total);
    return QString::number(count / g) + u'/' + QString::number(total / g);
}

std::vector<int> counts(const Tally& tally) {
    std::vector<int> out;
    for (const auto& e : tally) out.push_back(e.second);
    return out;
}

QString sonsAndDaughters(const Cross& cross) {
    std::vector<Genotype> sons, daughters;
    for (const Genotype& g : cross.offspring()) (g.second == kY ? sons : daughters).push_back(g);
    int s = 0, dc = 0, dr = 0;
    for (const Genotype& g : sons)
        if (g.first == kXn) ++s;
    for (const Genotype& g : daughters) {
        if (g == Genotype{kXn, kXn}) ++dc;
        if (g == Genotype{kXN, kXn}) ++dr;
    }
    const int ns = int(sons.size()), nd = int(daughters.size());
    return QStringLiteral("Of the sons, ") + Cross::fraction(s, ns) + QStringLiteral(" colour blind. Of the daughters, ") +
           Cross::fraction(dc, nd) + QStringLiteral(" colour blind and ") + Cross::fraction(dr, nd) +
           QStringLiteral(" carriers.");
}

QString ruleNote(CrossKind kind, const Trait& trait) {
    switch (kind) {
    case CrossKind::monohybrid: {
        QString dominant = trait.dominant;
        if (!dominant.isEmpty()) dominant[0] = dominant[0].toUpper();
        return dominant + QStringLiteral(" (") + trait.dominantAllele + QStringLiteral(") is dominant; ") + trait.recessive +
               QStringLiteral(" (") + trait.recessiveAllele + QStringLiteral(") shows only when both alleles are ") +
               trait.recessiveAllele + u'.';
    }
    case CrossKind::incomplete:
        return QStringLiteral("Red (R) and white (W) flowers: neither is dominant, so RW is pink (incomplete dominance).");
    case CrossKind::sickle:
        return QStringLiteral("Haemoglobin A and S: AA is normal, AS is a carrier with the sickle-cell trait, SS has "
                              "sickle-cell anaemia.");
    case CrossKind::blood:
        return QStringLiteral("A and B are codominant; both are dominant to O. Groups: A (AA or AO), B (BB or BO), AB, O (OO).");
    case CrossKind::sexLinked:
        return u8("Colour blindness is carried on the X chromosome: Xⁿ is recessive to Xᴺ, and the Y carries no allele for it.");
    }
    return {};
}

GeneticsQuestion GeneticsQuestion::random(SeededRandom& rng) { return make(int(rng.nextInt(5)), rng); }

GeneticsQuestion GeneticsQuestion::make(int kind, SeededRandom& rng) {
    GeneticsQuestion q;
    q.kind = kind;
    switch (kind) {
    case 0: {
        const Trait& t = traits()[rng.nextInt(5)];
        const auto list = Cross::genotypes(CrossKind::monohybrid, t);
        const Genotype p2 = list[rng.nextInt(3)];
        const bool recessive = rng.nextBool();
        q.cross = {CrossKind::monohybrid, &t, list[1], p2};
        const QString asked = recessive ? t.recessive : t.dominant;
        q.text = QStringLiteral("In ") + t.organism + QStringLiteral(", ") + t.dominant + QStringLiteral(" (") + t.dominantAllele +
                 QStringLiteral(") is dominant to ") + t.recessive + QStringLiteral(" (") + t.recessiveAllele +
                 QStringLiteral("). A ") + Cross::text(list[1]) + QStringLiteral(" parent is crossed with a ") +
                 Cross::text(p2) + QStringLiteral(" parent. What fraction of the offspring will be ") + asked +
                 QStringLiteral("?");
        q.choices = fractionChoices();
        const Cross c = q.cross;
        q.answer = Cross::fraction(countOf(c, [&](const Genotype& g) { return c.phenotype(g) == asked; }));
        break;
    }
    case 1: {
        const Genotype woman = rng.nextInt(2) == 0 ? Genotype{QStringLiteral("A"), QStringLiteral("S")}
                                                   : Genotype{QStringLiteral("S"), QStringLiteral("S")};
        const Genotype man{QStringLiteral("A"), QStringLiteral("S")};
        q.cross = {CrossKind::sickle, &traits()[0], woman, man};
        q.text = QStringLiteral("A woman of genotype ") + Cross::text(woman) + QStringLiteral(" marries a man of genotype ") +
                 Cross::text(man) +
                 QStringLiteral(". What is the chance that a child of theirs will have sickle-cell anaemia (SS)?");
        q.choices = fractionChoices();
        const Genotype ss{QStringLiteral("S"), QStringLiteral("S")};
        q.answer = Cross::fraction(countOf(q.cross, [&](const Genotype& g) { return g == ss; }));
        break;
    }
    case 2: {
        q.cross = {CrossKind::blood, &traits()[0], {QStringLiteral("A"), QStringLiteral("O")},
                   {QStringLiteral("B"), QStringLiteral("O")}};
        static const QStringList groups{QStringLiteral("group A"), QStringLiteral("group B"), QStringLiteral("group AB"),
                                        QStringLiteral("group O")};
        const QString group = groups[qsizetype(rng.nextInt(4))];
        q.text = QStringLiteral("A man of blood group A (genotype AO) marries a woman of blood group B (genotype BO). What is "
                                "the chance that their child will be blood ") +
                 group + u'?';
        q.choices = fractionChoices();
        const Cross c = q.cross;
        q.answer = Cross::fraction(countOf(c, [&](const Genotype& g) { return c.phenotype(g) == group; }));
        break;
    }
    case 3: {
        q.cross = {CrossKind::sexLinked, &traits()[0], {QStringLiteral("XN"), QStringLiteral("Xn")},
                   {QStringLiteral("XN"), QStringLiteral("Y")}};
        const bool sons = rng.nextBool();
        q.text = u8("A woman who carries the allele for colour blindness (XᴺXⁿ) marries a man with normal vision (XᴺY). ") +
                 (sons ? QStringLiteral("What fraction of their sons are likely to be colour blind?")
                       : QStringLiteral("What fraction of all their children are likely to be colour blind?"));
        q.choices = fractionChoices();
        q.answer = sons ? QStringLiteral("1/2") : QStringLiteral("1/4");
        break;
    }
    default: {
        q.kind = 4;
        const Trait& t = traits()[rng.nextInt(5)];
        const Genotype het{t.dominantAllele, t.recessiveAllele};
        q.cross = {CrossKind::monohybrid, &t, het, het};
        q.text = QStringLiteral("In ") + t.organism + QStringLiteral(", ") + t.dominant + QStringLiteral(" (") + t.dominantAllele +
                 QStringLiteral(") is dominant to ") + t.recessive + QStringLiteral(" (") + t.recessiveAllele +
                 QStringLiteral("). Two heterozygous parents (") + het.code() +
                 QStringLiteral(") are crossed. What is the phenotypic ratio of the offspring?");
        q.choices = {QStringLiteral("3 : 1 (") + t.dominant + QStringLiteral(" : ") + t.recessive + u')',
                     QStringLiteral("1 : 2 : 1"), QStringLiteral("1 : 1"), QStringLiteral("All ") + t.dominant};
        q.answer = q.choices.first();
        break;
    }
    }
    return q;
}

} // namespace qb::genetics
