#include "quillbrook_desktop/screens/tools/organic/organic_model.h"

#include <QStringList>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

namespace qb::organic {

const SeriesTexts& seriesTexts(OrganicSeries series) {
    static const std::array<SeriesTexts, 6> texts{{
        {QStringLiteral("alkane"), QStringLiteral("Alkanes"), QStringLiteral("alkane"),
         QStringLiteral("C_{n}H_{2n+2}"), QStringLiteral("only C–C single bonds"),
         QStringLiteral("Saturated: single bonds only. They burn well and react with chlorine only in sunlight, by "
                        "substitution.")},
        {QStringLiteral("alkene"), QStringLiteral("Alkenes"), QStringLiteral("alkene"), QStringLiteral("C_{n}H_{2n}"),
         QStringLiteral("C=C double bond"),
         QStringLiteral("Unsaturated: a C=C double bond. They add hydrogen, bromine, steam and each other (addition), "
                        "and decolourise bromine water.")},
        {QStringLiteral("alkyne"), QStringLiteral("Alkynes"), QStringLiteral("alkyne"),
         QStringLiteral("C_{n}H_{2n−2}"), QStringLiteral("C≡C triple bond"),
         QStringLiteral("Unsaturated: a C≡C triple bond. Ethyne burns with a very hot flame (welding) and adds two "
                        "molecules across the triple bond.")},
        {QStringLiteral("alkanol"), QStringLiteral("Alkanols"), QStringLiteral("alkanol"),
         QStringLiteral("C_{n}H_{2n+1}OH"), QStringLiteral("–OH (hydroxyl)"),
         QStringLiteral("Alcohols: the –OH group. Primary, secondary or tertiary by how many carbons hold the carbon "
                        "with the –OH.")},
        {QStringLiteral("acid"), QStringLiteral("Alkanoic acids"), QStringLiteral("alkanoic acid"),
         QStringLiteral("C_{n}H_{2n+1}COOH"), QStringLiteral("–COOH (carboxyl)"),
         QStringLiteral("Weak acids with the –COOH group: they turn blue litmus red, fizz with carbonates and form "
                        "esters with alkanols.")},
        {QStringLiteral("haloalkane"), QStringLiteral("Haloalkanes"), QStringLiteral("haloalkane"),
         QStringLiteral("C_{n}H_{2n+1}X"), QStringLiteral("–X (a halogen)"),
         QStringLiteral("An alkane with a halogen (Cl, Br, I) in place of a hydrogen, named with chloro-, bromo- or "
                        "iodo-.")},
    }};
    return texts[std::size_t(series)];
}

std::optional<OrganicSeries> seriesFromKey(const QString& key) {
    for (const OrganicSeries s : kSeries)
        if (seriesTexts(s).key == key) return s;
    return std::nullopt;
}

QString organicSub(int n) {
    if (n == 1) return {};
    static const QString digits = QStringLiteral("₀₁₂₃₄₅₆₇₈₉");
    QString out;
    for (const QChar c : QString::number(n)) out += c.isDigit() ? digits[c.digitValue()] : c;
    return out;
}

QString chainStem(int chain) {
    static const std::array<const char*, 10> stems{"meth", "eth", "prop", "but", "pent",
                                                   "hex",  "hept", "oct", "non", "dec"};
    return chain >= 1 && chain <= 10 ? QString::fromLatin1(stems[std::size_t(chain - 1)]) : QString();
}

namespace {

QString multiplier(int count) {
    switch (count) {
    case 2: return QStringLiteral("di");
    case 3: return QStringLiteral("tri");
    case 4: return QStringLiteral("tetra");
    default: return {};
    }
}

QString carbonWord(int chain) {
    return QStringLiteral("carbon") + (chain == 1 ? QString() : QStringLiteral("s"));
}

QList<int> sortedList(QList<int> list) {
    std::sort(list.begin(), list.end());
    return list;
}

// Whether the first point of difference between the two numberings of these
// carbons favours the right-hand end: -1 not reversed, 1 reversed, 0 equal.
int firstDifference(const QList<int>& carbons, int chain) {
    const QList<int> first = sortedList(carbons);
    QList<int> second;
    for (const int c : carbons) second.append(chain - c + 1);
    second = sortedList(second);
    for (qsizetype i = 0; i < first.size(); ++i)
        if (first[i] != second[i]) return first[i] > second[i] ? 1 : -1;
    return 0;
}

} // namespace

int Molecule::bondOrder(int i) const {
    if (i == position && series == OrganicSeries::alkene) return 2;
    if (i == position && series == OrganicSeries::alkyne) return 3;
    return 1;
}

QList<int> Molecule::halo() const {
    if (series != OrganicSeries::haloalkane) return {};
    return halogens.isEmpty() ? QList<int>{position} : halogens;
}

int Molecule::hOn(int i) const {
    int used = 0;
    if (i >= 2) used += bondOrder(i - 1);
    if (i < chain) used += bondOrder(i);
    used += int(methyls.count(i));
    used += int(halo().count(i));
    if (series == OrganicSeries::alkanol && i == position) used += 1;
    if (series == OrganicSeries::acid && i == 1) used += 3;
    return 4 - used;
}

int Molecule::carbons() const { return chain + int(methyls.size()); }

int Molecule::hydrogens() const {
    int h = 3 * int(methyls.size());
    if (series == OrganicSeries::alkanol || series == OrganicSeries::acid) h += 1;
    for (int i = 1; i <= chain; ++i) h += hOn(i);
    return h;
}

QString Molecule::formula() const {
    QString out = QStringLiteral("C") + organicSub(carbons()) + QStringLiteral("H") + organicSub(hydrogens());
    const QList<int> halos = halo();
    if (!halos.isEmpty()) out += halogen + organicSub(int(halos.size()));
    if (series == OrganicSeries::alkanol) out += QStringLiteral("O");
    if (series == OrganicSeries::acid) out += QStringLiteral("O₂");
    return out;
}

QString Molecule::condensed() const {
    if (series == OrganicSeries::acid && chain == 1) return QStringLiteral("HCOOH");
    const bool endGroup =
        (series == OrganicSeries::alkanol || series == OrganicSeries::haloalkane) && position == 1 && chain > 1;
    const bool downwards = series == OrganicSeries::acid || endGroup;
    QList<int> order;
    for (int i = 1; i <= chain; ++i) order.append(downwards ? chain - i + 1 : i);
    const QList<int> halos = halo();
    QString out;
    for (qsizetype k = 0; k < order.size(); ++k) {
        const int c = order[k];
        if (k > 0) {
            const int lower = std::min(c, order[k - 1]);
            if (lower == position && series == OrganicSeries::alkene) out += QStringLiteral("=");
            if (lower == position && series == OrganicSeries::alkyne) out += QStringLiteral("≡");
        }
        if (series == OrganicSeries::acid && c == 1) {
            out += QStringLiteral("COOH");
            continue;
        }
        out += QStringLiteral("C");
        const int h = hOn(c);
        if (h > 0) out += QStringLiteral("H") + (h > 1 ? organicSub(h) : QString());
        const int m = int(methyls.count(c));
        if (m > 0) out += QStringLiteral("(CH₃)") + (m >= 2 ? organicSub(m) : QString());
        const int x = int(halos.count(c));
        if (x > 0) out += halogen + (x >= 2 ? organicSub(x) : QString());
        if (series == OrganicSeries::alkanol && position == c)
            out += (k == order.size() - 1 || chain == 1) ? QStringLiteral("OH") : QStringLiteral("(OH)");
    }
    return out;
}

bool Molecule::reversed() const {
    if (series == OrganicSeries::acid) return false;
    int first = 0;
    int second = 0;
    if (series == OrganicSeries::alkene || series == OrganicSeries::alkyne) {
        first = position;
        second = chain - position;
    } else if (series == OrganicSeries::alkanol) {
        first = position;
        second = chain - position + 1;
    }
    if (first != second) return second < first;
    const QList<int> halos = halo();
    const int bySubstituents = firstDifference(methyls + halos, chain);
    if (bySubstituents != 0) return bySubstituents > 0;
    return firstDifference(halos, chain) > 0;
}

QString Molecule::nameNumbered(bool fromRight) const {
    const auto locant = [&](int c) { return fromRight ? chain - c + 1 : c; };
    const QString bromo = QStringLiteral("bromo");
    const QString chloro = QStringLiteral("chloro");
    std::map<QString, QList<int>> prefixes;  // ordered by character code: bromo, chloro, methyl
    for (const int m : methyls) prefixes[QStringLiteral("methyl")].append(locant(m));
    const QList<int> halos = halo();
    for (const int x : halos) prefixes[halogen == QStringLiteral("Br") ? bromo : chloro].append(locant(x));
    const bool noLocants =
        series == OrganicSeries::haloalkane && chain <= 2 && methyls.isEmpty() && halos.size() == 1;
    QStringList parts;
    for (const auto& [word, locants] : prefixes) {
        if (noLocants) {
            parts.append(multiplier(int(locants.size())) + word);
            continue;
        }
        QStringList numbers;
        for (const int l : sortedList(locants)) numbers.append(QString::number(l));
        parts.append(numbers.join(QLatin1Char(',')) + QLatin1Char('-') + multiplier(int(locants.size())) + word);
    }
    const QString stem = chainStem(chain);
    const QString bond = QString::number(fromRight ? chain - position : position);
    const QString oh = QString::number(fromRight ? chain - position + 1 : position);
    QString parent;
    switch (series) {
    case OrganicSeries::alkane:
    case OrganicSeries::haloalkane: parent = stem + QStringLiteral("ane"); break;
    case OrganicSeries::alkene:
        parent = chain > 3 ? stem + QLatin1Char('-') + bond + QStringLiteral("-ene") : stem + QStringLiteral("ene");
        break;
    case OrganicSeries::alkyne:
        parent = chain > 3 ? stem + QLatin1Char('-') + bond + QStringLiteral("-yne") : stem + QStringLiteral("yne");
        break;
    case OrganicSeries::alkanol:
        parent = chain > 2 ? stem + QStringLiteral("an-") + oh + QStringLiteral("-ol") : stem + QStringLiteral("anol");
        break;
    case OrganicSeries::acid: parent = stem + QStringLiteral("anoic acid"); break;
    }
    return parts.join(QLatin1Char('-')) + parent;
}

QString Molecule::name() const { return nameNumbered(reversed()); }

std::optional<QString> Molecule::problem() const {
    const bool multiple = series == OrganicSeries::alkene || series == OrganicSeries::alkyne;
    if (multiple && chain < 2) return QStringLiteral("A double or triple bond needs at least two carbons.");
    if (multiple && (position < 1 || position > chain - 1))
        return QStringLiteral("The multiple bond joins carbon %1 to the next: it must start on carbons 1 to %2.")
            .arg(position)
            .arg(chain - 1);
    if ((series == OrganicSeries::alkanol || series == OrganicSeries::haloalkane) &&
        (position < 1 || position > chain))
        return QStringLiteral("The chain has only %1 %2.").arg(chain).arg(carbonWord(chain));
    for (const int m : methyls) {
        if (chain < 3)
            return QStringLiteral("A chain of %1 %2 has no room for a branch: a methyl group would only make the "
                                  "chain longer.")
                .arg(chain)
                .arg(carbonWord(chain));
        if (m < 2 || m > chain - 1)
            return QStringLiteral("A methyl group on carbon %1 would only make the chain longer: put branches on "
                                  "carbons 2 to %2.")
                .arg(m)
                .arg(chain - 1);
    }
    for (int i = 1; i <= chain; ++i)
        if (hOn(i) < 0)
            return QStringLiteral("Carbon %1 would need more than four bonds: carbon forms only four.").arg(i);
    return std::nullopt;
}

std::optional<QString> Molecule::alcoholClass() const {
    if (series != OrganicSeries::alkanol) return std::nullopt;
    int joined = int(methyls.count(position));
    if (position > 1) ++joined;
    if (position < chain) ++joined;
    if (joined <= 1) return QStringLiteral("primary");
    if (joined == 2) return QStringLiteral("secondary");
    return QStringLiteral("tertiary");
}

// ---- layout ----

MoleculeLayout layoutMolecule(const Molecule& molecule) {
    if (!molecule.valid()) {
        assert(false && "a molecule that cannot exist is never laid out");
        return {};
    }
    const QPoint up(0, -1), down(0, 1), left(-1, 0), right(1, 0);
    MoleculeLayout out;
    const int chain = molecule.chain;
    const QList<int> halos = molecule.halo();
    for (int i = 1; i <= chain; ++i) {
        const QPoint p(i - 1, 0);
        out.atoms.append({QStringLiteral("C"), p, i});
        if (i < chain) out.bonds.append({p, QPoint(i, 0), molecule.bondOrder(i)});
        QList<QPoint> free{up, down};
        if (i == 1) free.append(left);
        if (i == chain) free.append(right);
        QList<QPoint> preferred;
        if (i == chain) preferred.append(right);
        if (i == 1) preferred.append(left);
        preferred.append(down);
        preferred.append(up);
        // The first wished direction still free, else the first one left;
        // none once every direction is used (an over-bonded carbon).
        const auto take = [&](const QList<QPoint>& wished) -> std::optional<QPoint> {
            for (const QPoint& d : wished)
                if (free.removeOne(d)) return d;
            if (free.isEmpty()) return std::nullopt;
            return free.takeFirst();
        };
        bool ok = true;
        const auto group = [&](const QList<QPoint>& wished, const QString& label, int order = 1,
                               const QString& then = {}) {
            const auto d = take(wished);
            if (!d) {
                ok = false;
                return;
            }
            out.atoms.append({label, p + *d, 0});
            out.bonds.append({p, p + *d, order});
            if (!then.isEmpty()) {
                out.atoms.append({then, p + 2 * *d, 0});
                out.bonds.append({p + *d, p + 2 * *d, 1});
            }
        };
        if (molecule.series == OrganicSeries::acid && i == 1) {
            group({up}, QStringLiteral("O"), 2);
            group({chain == 1 ? right : left}, QStringLiteral("O"), 1, QStringLiteral("H"));
        }
        if (molecule.series == OrganicSeries::alkanol && i == molecule.position)
            group(preferred, QStringLiteral("O"), 1, QStringLiteral("H"));
        for (const int x : halos)
            if (x == i) group(preferred, molecule.halogen);
        for (const int m : molecule.methyls)
            if (m == i) group({up, down}, QStringLiteral("CH₃"));
        const bool triple =
            molecule.series == OrganicSeries::alkyne &&
            ((i == molecule.position && i < chain) || (i == molecule.position + 1 && i >= 2));
        const bool acidCarbon = molecule.series == OrganicSeries::acid && i == 1;
        const QList<QPoint> hydrogenWays =
            triple || acidCarbon ? QList<QPoint>{left, right, up, down} : QList<QPoint>{up, down, left, right};
        for (int h = molecule.hOn(i); h > 0; --h) group(hydrogenWays, QStringLiteral("H"));
        if (!ok) {
            assert(false && "ran out of directions");
            return {};
        }
    }
    return out;
}

int shownLocant(const Molecule& molecule, int number) {
    return molecule.reversed() ? molecule.chain - number + 1 : number;
}

// ---- the tables ----

Molecule molecule(OrganicSeries series, int chain, int position, QList<int> methyls) {
    return Molecule{series, chain, position, std::move(methyls), {}, QStringLiteral("Cl")};
}

namespace {
using S = OrganicSeries;
} // namespace

const std::vector<IsomerSet>& isomerSets() {
    static const std::vector<IsomerSet> sets{
        {QStringLiteral("butanes"), QStringLiteral("Butanes"), {molecule(S::alkane, 4, 1), molecule(S::alkane, 3, 1, {2})},
         QStringLiteral("A straight chain and a branched one.")},
        {QStringLiteral("pentanes"), QStringLiteral("Pentanes"),
         {molecule(S::alkane, 5, 1), molecule(S::alkane, 4, 1, {2}), molecule(S::alkane, 3, 1, {2, 2})},
         QStringLiteral("The more branched, the lower the boiling point.")},
        {QStringLiteral("hexanes"), QStringLiteral("Hexanes"),
         {molecule(S::alkane, 6, 1), molecule(S::alkane, 5, 1, {2}), molecule(S::alkane, 5, 1, {3}), molecule(S::alkane, 4, 1, {2, 2}),
          molecule(S::alkane, 4, 1, {2, 3})},
         QStringLiteral("Five chains, each named from its longest chain.")},
        {QStringLiteral("butenes"), QStringLiteral("Butenes"),
         {molecule(S::alkene, 4, 1), molecule(S::alkene, 4, 2), molecule(S::alkene, 3, 1, {2})},
         QStringLiteral("Position isomers of the double bond, and a branched chain. But-2-ene also has cis and trans "
                        "forms; cyclobutane and methylcyclopropane are ring isomers.")},
        {QStringLiteral("butanols"), QStringLiteral("Butanols"),
         {molecule(S::alkanol, 4, 1), molecule(S::alkanol, 4, 2), molecule(S::alkanol, 3, 1, {2}), molecule(S::alkanol, 3, 2, {2})},
         QStringLiteral("Two primary, one secondary and one tertiary alcohol. Ethers such as ethoxyethane share the "
                        "formula: functional group isomers.")},
        {QStringLiteral("chloropropanes"), QStringLiteral("Chloropropanes"),
         {molecule(S::haloalkane, 3, 1), molecule(S::haloalkane, 3, 2)},
         QStringLiteral("The chlorine on an end carbon or on the middle one.")},
    };
    return sets;
}

const IsomerSet* isomerSet(const QString& id) {
    for (const IsomerSet& s : isomerSets())
        if (s.id == id) return &s;
    return nullptr;
}

const std::vector<OrganicReaction>& organicReactions() {
    const Molecule methane = molecule(S::alkane, 1, 1);
    const Molecule chloromethane = molecule(S::haloalkane, 1, 1);
    const Molecule ethene = molecule(S::alkene, 2, 1);
    const Molecule ethane = molecule(S::alkane, 2, 1);
    const Molecule ethanol = molecule(S::alkanol, 2, 2);
    const Molecule ethanoic = molecule(S::acid, 2, 1);
    const Molecule dibromoethane{S::haloalkane, 2, 1, {}, {1, 2}, QStringLiteral("Br")};
    const Molecule decane = molecule(S::alkane, 10, 1);
    const Molecule octane = molecule(S::alkane, 8, 1);
    using Q = QString;
    const auto text = [](const char* s) { return QString::fromUtf8(s); };
    const std::optional<Q> none;
    static const std::vector<OrganicReaction> reactions{
        {text("combustion"), text("Burning methane"), text("CH₄ + 2O₂ → CO₂ + 2H₂O"), text("combustion"),
         text("Combustion (oxidation)"),
         text("Burns in air or oxygen; too little air gives carbon monoxide and soot."),
         text("A clean blue flame; the gas turns lime water milky, and water condenses on a cold surface."),
         text("oxygen, and a flame to light it"), text("methane to burn"), {methane}, {}, std::nullopt,
         std::nullopt, none, false, true},
        {text("chlorine"), text("Methane and chlorine"), text("CH₄ + Cl₂ → CH₃Cl + HCl"), text("substitution"),
         text("Substitution"),
         text("In ultraviolet light (sunlight); nothing happens in the dark. More chlorine replaces more hydrogen: "
              "CH₂Cl₂, CHCl₃, CCl₄."),
         text("The greenish-yellow colour of chlorine fades; misty fumes of hydrogen chloride."),
         text("ultraviolet light (sunlight)"), text("methane to react with chlorine"), {methane}, {chloromethane},
         0xFFD9F99Du, 0xFFF8FAFCu, text("greenish-yellow → colourless"), false, false},
        {text("bromine"), text("Bromine water"), text("C₂H₄ + Br₂ → C₂H₄Br₂"), text("addition"), text("Addition"),
         text("Shake the gas with bromine water at room temperature."),
         text("Reddish-brown bromine water turns colourless: the test for a C=C double bond (unsaturation). An "
              "alkane leaves it brown."),
         none, none, {ethene}, {dibromoethane}, 0xFFC2410Cu, 0xFFF8FAFCu, text("reddish-brown → colourless"), false,
         false},
        {text("hydrogen"), text("Hydrogenation"), text("C₂H₄ + H₂ → C₂H₆"), text("addition"),
         text("Addition (hydrogenation)"),
         text("A nickel catalyst at about 150–200 °C. The same reaction hardens vegetable oils into margarine."),
         text("Nothing to see: the unsaturated gas becomes saturated ethane."), text("a nickel catalyst"),
         text("ethene to react with hydrogen"), {ethene}, {ethane}, std::nullopt, std::nullopt, none, false, false},
        {text("steam"), text("Hydration"), text("C₂H₄ + H₂O → C₂H₅OH"), text("addition"), text("Addition (hydration)"),
         text("Steam with a phosphoric(V) acid catalyst at about 300 °C and 60–70 atmospheres: how ethanol is made "
              "from ethene."),
         text("Ethanol condenses out of the gases."), text("a phosphoric acid catalyst"),
         text("ethene to react with steam"), {ethene}, {ethanol}, std::nullopt, std::nullopt, none, false, false},
        {text("polymer"), text("Polymerisation"), text("nCH₂=CH₂ → (–CH₂–CH₂–)_{n}"), text("polymerisation"),
         text("Addition polymerisation"),
         text("High pressure and heat, with a catalyst: many ethene molecules join into one long chain."),
         text("A white solid: poly(ethene), for bags, bottles and pipes."), text("high pressure and a catalyst"),
         text("ethene to polymerise"), {ethene}, {}, std::nullopt, std::nullopt, none, false, false},
        {text("permanganate"), text("Permanganate"), text("C₂H₄ + [O] + H₂O → HOCH₂CH₂OH"), text("oxidation"),
         text("Oxidation"), text("Shake the gas with acidified potassium permanganate(VII) solution."),
         text("Purple turns colourless: another test for a C=C double bond."), none, none, {ethene}, {},
         0xFF7E22CEu, 0xFFF8FAFCu, text("purple → colourless"), false, false},
        {text("fermentation"), text("Fermentation"), text("C₆H₁₂O₆ → 2C₂H₅OH + 2CO₂"), text("fermentation"),
         text("Fermentation"), text("Yeast (its enzyme zymase) in sugar solution at about 30–40 °C, with no air."),
         text("Froth: carbon dioxide bubbles off and turns lime water milky."), text("yeast (the enzyme zymase)"),
         text("glucose to ferment into ethanol"), {}, {ethanol}, 0xFFFDE68Au, 0xFFFEF3C7u,
         text("frothing as carbon dioxide forms"), true, false},
        {text("sodium"), text("Ethanol and sodium"), text("2C₂H₅OH + 2Na → 2C₂H₅ONa + H₂"),
         text("reaction with sodium"), text("Reaction with sodium"), text("Drop a small piece of sodium into dry ethanol."),
         text("Steady fizzing; the hydrogen burns with a squeaky pop. Sodium ethoxide stays in solution."), none, none,
         {ethanol}, {}, 0xFFF8FAFCu, 0xFFF8FAFCu, text("fizzing: hydrogen"), true, false},
        {text("dichromate"), text("Oxidising ethanol"), text("C₂H₅OH + 2[O] → CH₃COOH + H₂O"), text("oxidation"),
         text("Oxidation"), text("Warm with acidified potassium dichromate(VI)."),
         text("Orange turns green, and there is a smell of vinegar."), text("acidified potassium dichromate"),
         text("ethanol to be oxidised to ethanoic acid"), {ethanol}, {ethanoic}, 0xFFF97316u, 0xFF16A34Au,
         text("orange → green"), false, false},
        {text("ester"), text("Esterification"), text("CH₃COOH + C₂H₅OH ⇌ CH₃COOC₂H₅ + H₂O"), text("esterification"),
         text("Esterification (condensation)"),
         text("Warm with a few drops of concentrated sulphuric acid as the catalyst; the reaction is reversible."),
         text("A sweet, fruity smell: ethyl ethanoate, an ester."), text("concentrated sulphuric acid"),
         text("ethanoic acid and ethanol to form an ester"), {ethanoic, ethanol}, {}, std::nullopt, std::nullopt,
         none, false, false},
        {text("carbonate"), text("Acid and carbonate"), text("2CH₃COOH + Na₂CO₃ → 2CH₃COONa + H₂O + CO₂"),
         text("neutralisation"), text("Neutralisation"),
         text("Add ethanoic acid to sodium carbonate (or sodium hydrogencarbonate)."),
         text("Effervescence: the carbon dioxide turns lime water milky. Ethanoic acid is a weak acid."), none, none,
         {ethanoic}, {}, 0xFFF8FAFCu, 0xFFF8FAFCu, text("effervescence: carbon dioxide"), true, false},
        {text("cracking"), text("Cracking"), text("C₁₀H₂₂ → C₈H₁₈ + C₂H₄"), text("cracking"), text("Cracking"),
         text("Heat (about 500 °C) with a catalyst of aluminium oxide or silica."),
         text("Smaller molecules: alkanes the size of petrol, and alkenes such as ethene for plastics."),
         text("heat and an aluminium oxide catalyst"), text("long-chain alkanes to crack"), {decane},
         {octane, ethene}, std::nullopt, std::nullopt, none, false, false},
    };
    return reactions;
}

const OrganicReaction* organicReaction(const QString& id) {
    for (const OrganicReaction& r : organicReactions())
        if (r.id == id) return &r;
    return nullptr;
}

QString firstUpper(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString observationHeadline(const OrganicReaction& reaction) {
    if (reaction.change) return firstUpper(*reaction.change);
    const QString& o = reaction.observation;
    qsizetype end = o.size();
    for (const QChar stop : {QLatin1Char(':'), QLatin1Char(';'), QLatin1Char('.')}) {
        const qsizetype at = o.indexOf(stop);
        if (at >= 0) end = std::min(end, at);
    }
    return o.left(end);
}

QString conditionsHeadline(const OrganicReaction& reaction) {
    return reaction.need ? firstUpper(*reaction.need) : QStringLiteral("No special conditions");
}

QString alcoholLine(const std::optional<QString>& alcoholClass) {
    if (!alcoholClass) return {};
    QString joined = QStringLiteral("three other carbons");
    if (*alcoholClass == QStringLiteral("primary")) joined = QStringLiteral("one other carbon (or none)");
    else if (*alcoholClass == QStringLiteral("secondary")) joined = QStringLiteral("two other carbons");
    return QStringLiteral("The carbon with the –OH is joined to ") + joined + QLatin1Char('.');
}

} // namespace qb::organic

namespace qb::organic {

Grid isomerGrid(int members) {
    if (members <= 0) return {};
    const int columns = members <= 2 ? members : members <= 4 ? 2 : 3;
    return {columns, (members + columns - 1) / columns};
}

ReactionBands reactionBands(const OrganicReaction& reaction, double width, double height) {
    ReactionBands out;
    const bool apparatus = reaction.flame || reaction.colourBefore.has_value();
    const double a = apparatus ? 0.66 * width : width;
    if (!reaction.products.isEmpty() && !reaction.reactants.isEmpty()) {
        const double m = (height - 30) / 2;
        out.reactants = QRectF(0, 0, a, m);
        out.products = QRectF(QPointF(0, m + 30), QPointF(a, height));
        out.arrowX = a / 2;
    } else if (!reaction.products.isEmpty()) {
        out.products = QRectF(QPointF(0, 0.2 * height), QPointF(a, 0.8 * height));
    } else if (!reaction.reactants.isEmpty()) {
        out.reactants = QRectF(0, 0, a, 0.6 * height);
    }
    if (apparatus) out.apparatus = QRectF(QPointF(a + 10, 0), QPointF(width, height));
    return out;
}

std::uint32_t tubeColour(const OrganicReaction& reaction, double t) {
    const std::uint32_t before = reaction.colourBefore.value_or(0);
    const std::uint32_t after = reaction.colourAfter.value_or(before);
    const double k = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double from = double((before >> shift) & 0xFF);
        const double to = double((after >> shift) & 0xFF);
        out |= std::uint32_t(std::lround(from + (to - from) * k)) << shift;
    }
    return out;
}

double flameHeight(double t) {
    const double k = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
    return (0.35 + 0.65 * k) * 120;
}

} // namespace qb::organic
