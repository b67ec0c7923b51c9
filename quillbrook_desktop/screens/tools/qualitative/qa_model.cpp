#include "quillbrook_desktop/screens/tools/qualitative/qa_model.h"

#include <QtGlobal>

namespace qb::qa {
namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr Argb kIodineBrown = 0xFF9A5A1Cu;
constexpr Argb kYellowPrecipitate = 0xFFF2D22Eu;

const Heating& heatingRow(int row) {
    static const Heating rows[12] = {
        {t("Colourless droplets condense on the cooler part of the tube and turn white anhydrous copper(II) sulfate blue."),
         t("Water of crystallisation: a hydrated salt"), true, false, false, false, false, false, {}, {}},
        {t("A brown gas is given off and a glowing splint is rekindled. The residue is yellow when hot and white when cold."),
         t("NO₂ and O₂: a nitrate; the residue is ZnO"), false, false, true, true, false, false, 0xFFF2D24Bu, 0xFFF7F7F2u},
        {t("The crystals crackle. A brown gas is given off and a glowing splint is rekindled. The residue is reddish-brown when hot and yellow when cold."),
         t("NO₂ and O₂: a nitrate; the residue is PbO"), false, false, true, true, false, false, 0xFF9C3B1Bu, 0xFFF2D22Eu},
        {t("The blue crystals turn white, and colourless droplets condense on the cooler part of the tube."),
         t("Water of crystallisation: a hydrated salt"), true, false, false, false, false, false, 0xFFF2F2EEu, 0xFFF2F2EEu},
        {t("A brown gas is given off and a glowing splint is rekindled. A black residue is left."),
         t("NO₂ and O₂: a nitrate; the residue is CuO"), false, false, true, true, false, false, 0xFF222222u, 0xFF222222u},
        {t("Colourless droplets condense on the cooler part of the tube. On stronger heating the residue turns reddish-brown."),
         t("Water of crystallisation: a hydrated salt"), true, false, false, false, false, false, 0xFF8B3A1Au, 0xFF8B3A1Au},
        {t("The solid sublimes: a white solid collects on the cooler part of the tube."),
         t("Sublimation: ammonium chloride"), false, true, false, false, false, false, {}, {}},
        {t("A gas with a pungent smell turns damp red litmus paper blue."),
         t("NH₃: an ammonium salt"), false, false, false, false, true, false, {}, {}},
        {t("The solid disappears completely. A gas turns damp red litmus paper blue, and a gas turns lime water milky."),
         t("NH₃ and CO₂: ammonium carbonate"), false, false, false, false, true, true, {}, {}},
        {t("A brown gas is given off and a glowing splint is rekindled. A white residue is left."),
         t("NO₂ and O₂: a nitrate"), false, false, true, true, false, false, 0xFFF7F7F2u, 0xFFF7F7F2u},
        {t("No visible change."), t("Sodium carbonate is not decomposed by heat"), false, false, false, false, false, false, {}, {}},
        {t("The solid melts, and a colourless gas rekindles a glowing splint. No brown gas."),
         t("O₂ only: a nitrate of sodium or potassium"), false, false, false, true, false, false, {}, {}},
    };
    return rows[row - 1];
}

Outcome outcome(QString observation, QString inference, QList<TubeView> tubes) {
    Outcome o;
    o.observation = std::move(observation);
    o.inference = std::move(inference);
    o.tubes = std::move(tubes);
    return o;
}

TubeView tube(const char* label, Argb liquid, std::optional<Argb> precipitate = {}, bool bubbles = false) {
    return TubeView{t(label), liquid, precipitate, bubbles, {}};
}

// NaOH and NH₃ share the hydroxide outcome: a precipitate in drops, then
// either dissolving in excess or staying.
Outcome hydroxideOutcome(const Salt& s, bool soluble, bool brownsOnStanding, QString inference) {
    const Hydroxide h = hydroxide(s.cation);
    QString observation = h.words + t(" precipitate, ")
                          + (soluble ? t("soluble in excess to give a colourless solution") : t("insoluble in excess"));
    if (brownsOnStanding) observation += t(" (it turns brown on standing)");
    observation += QLatin1Char('.');
    return outcome(observation, std::move(inference),
                   {tube("A few drops", s.solutionColour, h.colour),
                    soluble ? tube("In excess", kColourless) : tube("In excess", s.solutionColour, h.colour)});
}

Outcome carbonateGas(const Salt& s, const char* observation, const char* label) {
    Outcome o = outcome(t(observation), t("CO₃²⁻ present (CO₂ given off)"), {tube(label, s.solutionColour, {}, true)});
    o.limeWater = true;
    return o;
}

Outcome runNaoh(const Salt& s) {
    switch (s.cation) {
    case Cation::nh4: {
        Outcome o = outcome(t("No precipitate. On warming, a gas with a pungent smell is given off; it turns damp red litmus paper blue."),
                            t("NH₄⁺ present (NH₃ given off)"), {tube("In excess, warm", s.solutionColour, {}, true)});
        o.litmus = true;
        return o;
    }
    case Cation::na:
        return outcome(t("No precipitate, even in excess. No gas on warming."), t("Na⁺ or K⁺ may be present"),
                       {tube("A few drops", s.solutionColour), tube("In excess", s.solutionColour)});
    case Cation::ca: return hydroxideOutcome(s, false, false, t("Ca²⁺ present"));
    case Cation::cu: return hydroxideOutcome(s, false, false, t("Cu²⁺ present"));
    case Cation::fe2: return hydroxideOutcome(s, false, true, t("Fe²⁺ present"));
    case Cation::fe3: return hydroxideOutcome(s, false, false, t("Fe³⁺ present"));
    case Cation::zn:
    case Cation::al:
    case Cation::pb: return hydroxideOutcome(s, true, false, t("Zn²⁺, Al³⁺ or Pb²⁺ present"));
    }
    return {};
}

Outcome runNh3(const Salt& s) {
    switch (s.cation) {
    case Cation::na:
    case Cation::nh4:
    case Cation::ca:
        return outcome(t("No precipitate, even in excess."), t("Ca²⁺, Na⁺ or NH₄⁺ may be present"),
                       {tube("A few drops", s.solutionColour), tube("In excess", s.solutionColour)});
    case Cation::cu:
        return outcome(t("A pale blue precipitate, which dissolves in excess to give a deep blue solution."), t("Cu²⁺ confirmed"),
                       {tube("A few drops", s.solutionColour, 0xFF8EC3EEu), tube("In excess", 0xFF1F4FB5u)});
    case Cation::zn: return hydroxideOutcome(s, true, false, t("Zn²⁺ present"));
    case Cation::fe2: return hydroxideOutcome(s, false, false, t("Fe²⁺ confirmed"));
    case Cation::fe3: return hydroxideOutcome(s, false, false, t("Fe³⁺ confirmed"));
    case Cation::al:
    case Cation::pb: return hydroxideOutcome(s, false, false, t("Al³⁺ or Pb²⁺ present"));
    }
    return {};
}

Outcome runKi(const Salt& s) {
    if (s.cation == Cation::pb)
        return outcome(t("A yellow precipitate."), t("Pb²⁺ confirmed"), {tube("KI(aq)", kColourless, kYellowPrecipitate)});
    if (s.cation == Cation::cu)
        return outcome(t("A brown solution forms (iodine is set free) with a white precipitate."), t("Cu²⁺ present (iodine set free)"),
                       {tube("KI(aq)", kIodineBrown, kWhitePrecipitate)});
    if (s.cation == Cation::fe3)
        return outcome(t("A brown solution forms: iodine is set free."), t("Fe³⁺ present (an oxidising agent)"),
                       {tube("KI(aq)", kIodineBrown)});
    return outcome(t("No visible change."), t("Pb²⁺ absent"), {tube("KI(aq)", s.solutionColour)});
}

Outcome runHcl(const Salt& s) {
    if (s.anion == Anion::co3)
        return carbonateGas(s, "Effervescence: a colourless, odourless gas turns lime water milky.", "Dilute HCl");
    if (s.cation == Cation::pb)
        return outcome(t("A white precipitate, which dissolves on warming."), t("Pb²⁺ present (PbCl₂)"),
                       {tube("Dilute HCl", kColourless, kWhitePrecipitate)});
    return outcome(t("No visible change."), t("Pb²⁺ and CO₃²⁻ absent"), {tube("Dilute HCl", s.solutionColour)});
}

Outcome runAgno3(const Salt& s) {
    if (s.anion == Anion::co3)
        return carbonateGas(s, "Effervescence on adding the acid (the gas turns lime water milky); no precipitate with AgNO₃(aq).",
                            "AgNO₃(aq)");
    if (s.anion == Anion::cl)
        return outcome(t("A white precipitate, which dissolves in excess NH₃(aq)."), t("Cl⁻ present"),
                       {tube("AgNO₃(aq)", s.solutionColour, kWhitePrecipitate), tube("+ excess NH₃(aq)", kColourless)});
    return outcome(t("No visible change."), t("Cl⁻ absent"), {tube("AgNO₃(aq)", s.solutionColour)});
}

Outcome runBacl2(const Salt& s) {
    if (s.anion == Anion::co3)
        return carbonateGas(s, "Effervescence on adding the acid (the gas turns lime water milky); no precipitate with BaCl₂(aq).",
                            "BaCl₂(aq)");
    // The dilute hydrochloric acid added first already precipitates lead chloride.
    if (s.cation == Cation::pb)
        return outcome(t("A white precipitate on adding dilute HCl, before any BaCl₂(aq)."), t("Pb²⁺ present (PbCl₂), not SO₄²⁻"),
                       {tube("Dilute HCl", kColourless, kWhitePrecipitate)});
    if (s.anion == Anion::so4)
        return outcome(t("A white precipitate, insoluble in dilute HCl."), t("SO₄²⁻ present"),
                       {tube("BaCl₂(aq)", s.solutionColour, kWhitePrecipitate)});
    return outcome(t("No visible change."), t("SO₄²⁻ absent"), {tube("BaCl₂(aq)", s.solutionColour)});
}

Outcome runBrownRing(const Salt& s) {
    TubeView ring = tube("Brown ring test", 0xFFDDEFCFu);
    if (s.anion == Anion::no3) {
        ring.ring = 0xFF6B3410u;
        return outcome(t("A brown ring forms where the two liquids meet."), t("NO₃⁻ present"), {ring});
    }
    return outcome(t("No brown ring."), t("NO₃⁻ absent"), {ring});
}

Outcome runAcidSolid(const Salt& s) {
    if (s.anion == Anion::co3)
        return carbonateGas(s, "Effervescence: a colourless, odourless gas turns lime water milky.", "Dilute HCl on X");
    if (s.cation == Cation::pb)
        return outcome(t("No effervescence; a white precipitate forms."), t("Pb²⁺ present (PbCl₂); CO₃²⁻ absent"),
                       {tube("Dilute HCl on X", kColourless, kWhitePrecipitate)});
    return outcome(t("No effervescence; the solid dissolves."), t("CO₃²⁻ absent"), {tube("Dilute HCl on X", s.solutionColour)});
}

Outcome runFlame(const Salt& s) {
    Outcome o;
    switch (s.cation) {
    case Cation::na: o = outcome(t("A golden-yellow flame."), t("Na⁺ present"), {}); o.flame = 0xFFF7B500u; break;
    case Cation::ca: o = outcome(t("A brick-red flame."), t("Ca²⁺ present"), {}); o.flame = 0xFFD2482Bu; break;
    case Cation::cu: o = outcome(t("A bluish-green flame."), t("Cu²⁺ present"), {}); o.flame = 0xFF2BB3A0u; break;
    default:
        o = outcome(t("No characteristic flame colour."), t("Na⁺, Ca²⁺ and Cu²⁺ absent"), {});
        o.flame = 0xFF7EAEFFu;  // the burner's own blue flame
    }
    return o;
}

Outcome runHeat(const Salt& s) {
    Q_ASSERT_X(s.heating, "qa::run", "heating is only offered for salts with a heating result");
    if (!s.heating) return {};
    Outcome o = outcome(s.heating->observation, s.heating->inference, {});
    o.litmus = s.heating->ammonia;
    o.limeWater = s.heating->carbonDioxide;
    o.heating = s.heating;
    return o;
}

} // namespace

const QList<Cation>& allCations() {
    static const QList<Cation> all{Cation::na, Cation::nh4, Cation::ca, Cation::zn, Cation::al,
                                   Cation::pb, Cation::cu, Cation::fe2, Cation::fe3};
    return all;
}

const QList<Anion>& allAnions() {
    static const QList<Anion> all{Anion::cl, Anion::so4, Anion::co3, Anion::no3};
    return all;
}

const QList<QaTest>& allTests() {
    static const QList<QaTest> all{QaTest::naoh,  QaTest::nh3,       QaTest::ki,        QaTest::hcl,   QaTest::agno3,
                                   QaTest::bacl2, QaTest::brownRing, QaTest::acidSolid, QaTest::flame, QaTest::heat};
    return all;
}

QString nameOf(Cation c) {
    static const char* names[] = {"na", "nh4", "ca", "zn", "al", "pb", "cu", "fe2", "fe3"};
    return QString::fromLatin1(names[int(c)]);
}

QString labelOf(Cation c) {
    static const char* labels[] = {"Na⁺", "NH₄⁺", "Ca²⁺", "Zn²⁺", "Al³⁺", "Pb²⁺", "Cu²⁺", "Fe²⁺", "Fe³⁺"};
    return t(labels[int(c)]);
}

QString nameOf(Anion a) {
    static const char* names[] = {"cl", "so4", "co3", "no3"};
    return QString::fromLatin1(names[int(a)]);
}

QString labelOf(Anion a) {
    static const char* labels[] = {"Cl⁻", "SO₄²⁻", "CO₃²⁻", "NO₃⁻"};
    return t(labels[int(a)]);
}

QString nameOf(QaTest test) {
    static const char* names[] = {"naoh", "nh3", "ki", "hcl", "agno3", "bacl2", "brownRing", "acidSolid", "flame", "heat"};
    return QString::fromLatin1(names[int(test)]);
}

QString labelOf(QaTest test) {
    static const char* labels[] = {"NaOH(aq): a few drops, then in excess, then warm",
                                   "NH₃(aq): a few drops, then in excess",
                                   "KI(aq)",
                                   "Dilute HCl",
                                   "Dilute HNO₃, then AgNO₃(aq)",
                                   "Dilute HCl, then BaCl₂(aq)",
                                   "FeSO₄(aq), then conc. H₂SO₄ down the side",
                                   "Dilute HCl on the solid",
                                   "Flame test",
                                   "Heat the solid"};
    return t(labels[int(test)]);
}

const QList<Salt>& salts() {
    static const QList<Salt> table{
        {t("ZnSO₄·7H₂O"), Cation::zn, Anion::so4, t("white crystals"), t("colourless"), kColourless, &heatingRow(1)},
        {t("ZnCl₂"), Cation::zn, Anion::cl, t("a white solid"), t("colourless"), kColourless, nullptr},
        {t("Zn(NO₃)₂"), Cation::zn, Anion::no3, t("white crystals"), t("colourless"), kColourless, &heatingRow(2)},
        {t("Al₂(SO₄)₃"), Cation::al, Anion::so4, t("white crystals"), t("colourless"), kColourless, &heatingRow(1)},
        {t("Pb(NO₃)₂"), Cation::pb, Anion::no3, t("white crystals"), t("colourless"), kColourless, &heatingRow(3)},
        {t("CuSO₄·5H₂O"), Cation::cu, Anion::so4, t("blue crystals"), t("blue"), 0xFF7DB4ECu, &heatingRow(4)},
        {t("Cu(NO₃)₂"), Cation::cu, Anion::no3, t("blue crystals"), t("blue"), 0xFF7DB4ECu, &heatingRow(5)},
        {t("CuCl₂"), Cation::cu, Anion::cl, t("green crystals"), t("blue-green"), 0xFF7CC4B8u, nullptr},
        {t("FeSO₄·7H₂O"), Cation::fe2, Anion::so4, t("pale green crystals"), t("pale green"), 0xFFD3E9BEu, &heatingRow(6)},
        {t("FeCl₃"), Cation::fe3, Anion::cl, t("a yellowish-brown solid"), t("yellowish-brown"), 0xFFDDAE4Fu, nullptr},
        {t("NH₄Cl"), Cation::nh4, Anion::cl, t("white crystals"), t("colourless"), kColourless, &heatingRow(7)},
        {t("(NH₄)₂SO₄"), Cation::nh4, Anion::so4, t("white crystals"), t("colourless"), kColourless, &heatingRow(8)},
        {t("(NH₄)₂CO₃"), Cation::nh4, Anion::co3, t("a white solid"), t("colourless"), kColourless, &heatingRow(9)},
        {t("Ca(NO₃)₂"), Cation::ca, Anion::no3, t("white crystals"), t("colourless"), kColourless, &heatingRow(10)},
        {t("CaCl₂"), Cation::ca, Anion::cl, t("a white solid"), t("colourless"), kColourless, nullptr},
        {t("Na₂CO₃"), Cation::na, Anion::co3, t("a white powder"), t("colourless"), kColourless, &heatingRow(11)},
        {t("NaNO₃"), Cation::na, Anion::no3, t("white crystals"), t("colourless"), kColourless, &heatingRow(12)},
    };
    return table;
}

Hydroxide hydroxide(Cation c) {
    switch (c) {
    case Cation::zn:
    case Cation::al: return {kWhitePrecipitate, t("A white gelatinous")};
    case Cation::cu: return {0xFF3F86D6u, t("A blue gelatinous")};
    case Cation::fe2: return {0xFF5F7F45u, t("A dirty-green gelatinous")};
    case Cation::fe3: return {0xFF8B3A1Au, t("A reddish-brown gelatinous")};
    default: return {kWhitePrecipitate, t("A white")};
    }
}

Outcome run(const Salt& salt, QaTest test) {
    switch (test) {
    case QaTest::naoh: return runNaoh(salt);
    case QaTest::nh3: return runNh3(salt);
    case QaTest::ki: return runKi(salt);
    case QaTest::hcl: return runHcl(salt);
    case QaTest::agno3: return runAgno3(salt);
    case QaTest::bacl2: return runBacl2(salt);
    case QaTest::brownRing: return runBrownRing(salt);
    case QaTest::acidSolid: return runAcidSolid(salt);
    case QaTest::flame: return runFlame(salt);
    case QaTest::heat: return runHeat(salt);
    }
    return {};
}

QList<QaTest> testsFor(const Salt& salt) {
    QList<QaTest> tests = allTests();
    if (!salt.heating) tests.removeAll(QaTest::heat);
    return tests;
}

QStringList choices(const Salt& salt, QaTest test, SeededRandom& rng) {
    const QString right = run(salt, test).inference;
    QStringList others;
    for (const Salt& s : salts()) {
        if (test == QaTest::heat && !s.heating) continue;
        const QString inference = run(s, test).inference;
        if (inference != right && !others.contains(inference)) others.append(inference);
    }
    rng.shuffle(others);
    QStringList offered{right};
    offered.append(others.mid(0, 3));
    rng.shuffle(offered);
    return offered;
}

QString asciiFormula(const QString& formula) {
    QString out;
    out.reserve(formula.size());
    for (const QChar ch : formula) {
        if (ch.unicode() >= 0x2080 && ch.unicode() <= 0x2089)
            out.append(QChar(u'0' + (ch.unicode() - 0x2080)));
        else if (ch == QChar(0x00B7))
            out.append(QLatin1Char('.'));
        else
            out.append(ch);
    }
    return out;
}

QString actionId(QaTest test) {
    QString id = QStringLiteral("do_");
    for (const QChar ch : nameOf(test)) {
        if (ch.isUpper()) {
            id.append(QLatin1Char('_'));
            id.append(ch.toLower());
        } else {
            id.append(ch);
        }
    }
    return id;
}

} // namespace qb::qa
