#include "quillbrook_desktop/screens/tools/electrolysis/electrolysis_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>

namespace qb::electrolysis {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QString ionText(const Metal& m) {
    return m.symbol + (m.charge == 1 ? u8("⁺") : m.charge == 2 ? u8("²⁺") : u8("³⁺"));
}

} // namespace

const std::vector<Cell>& cells() {
    static const std::vector<Cell> all = {
        {u8("Acidified water (dilute H₂SO₄)"), u8("acidified water (dilute H₂SO₄)"), u8("platinum (inert)"),
         u8("H⁺, OH⁻ (from water), SO₄²⁻"), u8("hydrogen gas"), u8("4H⁺ + 4e⁻ → 2H₂"), u8("oxygen gas"),
         u8("4OH⁻ → 2H₂O + O₂ + 4e⁻"),
         u8("OH⁻ is discharged before SO₄²⁻: it is lower in the electrochemical series. Two volumes of hydrogen form for "
            "each volume of oxygen."),
         u8("Water is used up, so the acid slowly becomes more concentrated."), true, true, false},
        {u8("CuSO₄(aq), inert electrodes"), u8("copper(II) sulphate solution"), u8("carbon or platinum (inert)"),
         u8("Cu²⁺, H⁺, SO₄²⁻, OH⁻"), u8("copper, a pink-brown coat"), u8("Cu²⁺ + 2e⁻ → Cu"), u8("oxygen gas"),
         u8("4OH⁻ → 2H₂O + O₂ + 4e⁻"),
         u8("Cu²⁺ is discharged before H⁺: copper is lower in the electrochemical series than hydrogen."),
         u8("The blue colour fades as Cu²⁺ is used up, and the solution becomes acidic (H⁺ and SO₄²⁻ are left)."), false,
         true, false},
        {u8("CuSO₄(aq), copper electrodes"), u8("copper(II) sulphate solution"), u8("copper (active)"),
         u8("Cu²⁺, H⁺, SO₄²⁻, OH⁻"), u8("copper, deposited"), u8("Cu²⁺ + 2e⁻ → Cu"), u8("the copper anode dissolves"),
         u8("Cu → Cu²⁺ + 2e⁻"),
         u8("A copper anode gives up its own atoms as ions more readily than any anion is discharged. This is how copper "
            "is purified and objects are electroplated."),
         u8("The anode loses as much copper as the cathode gains: the blue colour stays the same."), false, false, true},
        {u8("Brine (concentrated NaCl)"), u8("concentrated sodium chloride solution (brine)"), u8("carbon (inert)"),
         u8("Na⁺, H⁺, Cl⁻, OH⁻"), u8("hydrogen gas"), u8("2H⁺ + 2e⁻ → H₂"), u8("chlorine gas"), u8("2Cl⁻ → Cl₂ + 2e⁻"),
         u8("H⁺ is discharged before Na⁺ (sodium is far up the series). At the anode, Cl⁻ is discharged before OH⁻ "
            "because it is so concentrated: concentration can change the order."),
         u8("Na⁺ and OH⁻ are left: the solution becomes sodium hydroxide, made this way in industry."), true, true, false},
        {u8("Molten lead(II) bromide"), u8("molten lead(II) bromide"), u8("carbon (inert)"), u8("Pb²⁺, Br⁻ (no water)"),
         u8("lead, a silvery liquid"), u8("Pb²⁺ + 2e⁻ → Pb"), u8("bromine, red-brown vapour"), u8("2Br⁻ → Br₂ + 2e⁻"),
         u8("A molten salt has only its own two ions, so they are the ones discharged. The solid does not conduct: its "
            "ions cannot move until it melts."),
         u8("The lead bromide is used up as lead and bromine."), false, true, false},
    };
    return all;
}

const QStringList& cellIds() {
    static const QStringList ids = {QStringLiteral("acid_water"), QStringLiteral("cuso4_inert"), QStringLiteral("cuso4_copper"),
                                    QStringLiteral("brine"), QStringLiteral("lead_bromide")};
    return ids;
}

std::optional<int> cellIndex(const QString& key) {
    const qsizetype i = cellIds().indexOf(key);
    if (i < 0) return std::nullopt;
    return int(i);
}

std::uint32_t electrolyteColour(const Cell& cell) {
    if (cell.name.startsWith(QStringLiteral("Molten"))) return 0xFFFDE68A;
    if (cell.name.startsWith(QStringLiteral("CuSO"))) return 0xFF93C5FD;
    return 0xFFE0F2FE;
}

const std::vector<Metal>& metals() {
    static const std::vector<Metal> all = {
        {QStringLiteral("copper"), QStringLiteral("Cu"), 64, 2},   {QStringLiteral("silver"), QStringLiteral("Ag"), 108, 1},
        {QStringLiteral("zinc"), QStringLiteral("Zn"), 65, 2},     {QStringLiteral("aluminium"), QStringLiteral("Al"), 27, 3},
        {QStringLiteral("nickel"), QStringLiteral("Ni"), 59, 2},
    };
    return all;
}

std::optional<int> metalIndex(const QString& name) {
    for (std::size_t i = 0; i < metals().size(); ++i)
        if (metals()[i].name == name) return int(i);
    return std::nullopt;
}

Faraday faraday(const Metal& metal, double current, double minutes) {
    Faraday f{};
    f.charge = current * minutes * 60;
    f.electrons = f.charge / kFaraday;
    f.moles = f.electrons / metal.charge;
    f.mass = f.moles * metal.mass;
    return f;
}

QString e3(double x) {
    // The kinematics tools' number text, with the ASCII minus of this tool.
    QString text = g3(x);
    text.replace(QChar(0x2212), u'-');
    return text;
}

QString fourPlaces(double x) { return QString::number(x, 'f', 4); }

QString metalWords(const Metal& metal) {
    QString name = metal.name;
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name + QStringLiteral(" (") + metal.symbol + QStringLiteral(" = ") + e3(metal.mass) + QStringLiteral(", ion charge ") +
           QString::number(metal.charge) + QStringLiteral("+)");
}

QString withoutRemarks(const QString& text) {
    QString out = text;
    for (;;) {
        const qsizetype open = out.indexOf(QStringLiteral(" ("));
        if (open < 0) return out;
        const qsizetype close = out.lastIndexOf(u')');
        if (close < open) return out;
        out.remove(open, close - open + 1);
    }
}

ElectroQuestion ElectroQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

ElectroQuestion ElectroQuestion::make(int kind, SeededRandom& rng) {
    const QString F = QStringLiteral("F = 96,500 C/mol.)");
    const QString times = QStringLiteral(" × ");
    if (kind == 0) {
        const Metal& m = pick(rng, metals());
        const double I = pick(rng, {0.5, 1.0, 2.0, 2.5, 5.0});
        const double t = pick(rng, {10.0, 20.0, 30.0, 60.0});
        const Faraday f = faraday(m, I, t);
        const double answer = m.mass * f.moles;
        const QString z = QString::number(m.charge);
        return numericQuestion<ElectroQuestion>(
            0,
            QStringLiteral("A current of ") + e3(I) + QStringLiteral(" A is passed for ") + e3(t) +
                QStringLiteral(" minutes through a solution of a ") + m.name + QStringLiteral(" salt. What mass of ") + m.name +
                QStringLiteral(" is deposited? (") + m.symbol + QStringLiteral(" = ") + e3(m.mass) + QStringLiteral("; the ion is ") +
                ionText(m) + QStringLiteral("; ") + F,
            {QStringLiteral("Charge Q = It = ") + e3(I) + times + e3(t) + QStringLiteral(" × 60 = ") + e3(f.charge) + QStringLiteral(" C"),
             QStringLiteral("Moles of electrons = ") + e3(f.charge) + QStringLiteral(" ÷ 96,500 = ") + fourPlaces(f.electrons) +
                 QStringLiteral(" mol"),
             ionText(m) + QStringLiteral(" needs ") + z + QStringLiteral(" mol of electrons per mole: moles of ") + m.name +
                 QStringLiteral(" = ") + fourPlaces(f.moles) + QStringLiteral(" mol"),
             QStringLiteral("Mass = ") + fourPlaces(f.moles) + times + e3(m.mass) + QStringLiteral(" = ") + e3(answer) + QStringLiteral(" g")},
            answer, QStringLiteral("g"));
    }
    if (kind == 1) {
        const Metal& m = pick(rng, metals());
        const double mass = pick(rng, {0.5, 1.0, 2.0, 5.4, 6.4, 10.8});
        const double moles = mass / m.mass;
        const double electrons = moles * m.charge;
        const double answer = electrons * kFaraday;
        const QString z = QString::number(m.charge);
        return numericQuestion<ElectroQuestion>(
            1,
            QStringLiteral("How many coulombs of electricity are needed to deposit ") + e3(mass) + QStringLiteral(" g of ") + m.name +
                QStringLiteral("? (") + m.symbol + QStringLiteral(" = ") + e3(m.mass) + QStringLiteral("; charge on the ion ") + z +
                QStringLiteral("+; ") + F,
            {QStringLiteral("Moles of ") + m.name + QStringLiteral(" = ") + e3(mass) + QStringLiteral(" ÷ ") + e3(m.mass) +
                 QStringLiteral(" = ") + fourPlaces(moles) + QStringLiteral(" mol"),
             QStringLiteral("Each needs ") + z + QStringLiteral(" mol of electrons: ") + fourPlaces(electrons) + QStringLiteral(" mol"),
             QStringLiteral("Charge = ") + fourPlaces(electrons) + QStringLiteral(" × 96,500 = ") + e3(answer) + QStringLiteral(" C")},
            answer, QStringLiteral("C"));
    }
    if (kind == 2) {
        const Metal& m = pick(rng, metals());
        const double I = pick(rng, {1.0, 2.0, 4.0, 5.0});
        const double mass = pick(rng, {1.0, 2.0, 3.2, 5.4});
        const double charge = mass / m.mass * m.charge * kFaraday;
        const double answer = charge / I;
        const QString z = QString::number(m.charge);
        return numericQuestion<ElectroQuestion>(
            2,
            QStringLiteral("For how many seconds must a current of ") + e3(I) + QStringLiteral(" A flow to deposit ") + e3(mass) +
                QStringLiteral(" g of ") + m.name + QStringLiteral("? (") + m.symbol + QStringLiteral(" = ") + e3(m.mass) +
                QStringLiteral("; charge on the ion ") + z + QStringLiteral("+; ") + F,
            {QStringLiteral("Charge needed = ") + e3(mass) + QStringLiteral(" ÷ ") + e3(m.mass) + times + z +
                 QStringLiteral(" × 96,500 = ") + e3(answer * I) + QStringLiteral(" C"),
             QStringLiteral("t = Q ÷ I = ") + e3(answer * I) + QStringLiteral(" ÷ ") + e3(I) + QStringLiteral(" = ") + e3(answer) +
                 QStringLiteral(" s")},
            answer, QStringLiteral("s"));
    }
    if (kind == 3) {
        const double mass = pick(rng, {0.32, 0.64, 1.28, 3.2});
        const double copper = mass / 64;
        const double electrons = 2 * copper;
        const double answer = 108 * electrons;
        return numericQuestion<ElectroQuestion>(
            3,
            QStringLiteral("The same current flows through copper(II) sulphate and silver nitrate cells in series. If ") + e3(mass) +
                QStringLiteral(" g of copper is deposited, what mass of silver is deposited? (Cu = 64, Ag = 108.)"),
            {QStringLiteral("Moles of copper = ") + e3(mass) + QStringLiteral(" ÷ 64 = ") + fourPlaces(copper) +
                 QStringLiteral(" mol; each took 2 mol of electrons: ") + fourPlaces(electrons) + QStringLiteral(" mol"),
             u8("The same electrons deposit Ag⁺ + e⁻ → Ag: ") + fourPlaces(electrons) + QStringLiteral(" mol of silver"),
             QStringLiteral("Mass = ") + fourPlaces(electrons) + QStringLiteral(" × 108 = ") + e3(answer) + QStringLiteral(" g")},
            answer, QStringLiteral("g"));
    }
    // Kind 4: what forms at an electrode.
    const Cell& cell = pick(rng, cells());
    const bool anode = rng.nextBool();
    const QString right = anode ? cell.anodeProduct : cell.cathodeProduct;
    QStringList candidates;
    for (const QString& c : {cell.cathodeProduct, cell.anodeProduct, QStringLiteral("oxygen gas"), QStringLiteral("hydrogen gas"),
                             QStringLiteral("chlorine gas"), QStringLiteral("copper, deposited"), QStringLiteral("sodium metal")})
        if (!candidates.contains(c)) candidates << c;
    QStringList options{right};
    for (const QString& c : candidates)
        if (c != right && options.size() < 4) options << c;
    rng.shuffle(options);
    ElectroQuestion q;
    q.kind = 4;
    q.text = QStringLiteral("In the electrolysis of ") + cell.electrolyte + QStringLiteral(" using ") + withoutRemarks(cell.electrodes) +
             QStringLiteral(" electrodes, what is formed at the ") + (anode ? QStringLiteral("anode") : QStringLiteral("cathode")) +
             QStringLiteral("?");
    q.working = {(anode ? QStringLiteral("Anode: ") + cell.anodeEquation : QStringLiteral("Cathode: ") + cell.cathodeEquation), cell.why};
    q.answer = double(options.indexOf(right));
    q.choices = options;
    q.correct = right;
    return q;
}

bool ElectroQuestion::check(const QString& typed) const {
    if (isChoice() || !answer) return choiceCheck(typed, correct);
    return numericCheck(typed, *answer, Tolerance{.fraction = 0.01, .floor = 0.005});
}

QString ElectroQuestion::answerText() const {
    if (isChoice()) {
        const qsizetype i = qsizetype(std::llround(answer.value_or(0)));
        return i >= 0 && i < choices->size() ? choices->at(i) : correct;
    }
    return e3(answer.value_or(0)) + u' ' + unit;
}

} // namespace qb::electrolysis
