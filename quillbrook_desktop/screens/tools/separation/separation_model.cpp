#include "quillbrook_desktop/screens/tools/separation/separation_model.h"

#include "quillbrook/core/number_text.h"

#include <array>
#include <cmath>

namespace qb::separation {
namespace {

QString t(const char* utf8) { return QString::fromUtf8(utf8); }

using M = SepMethod;

} // namespace

const QList<SepMethod>& allMethods() {
    static const QList<SepMethod> all{M::filtration,   M::decanting, M::centrifuge,     M::evaporation,
                                      M::crystallisation, M::distillation, M::fractional, M::funnel,
                                      M::chromatography, M::sublimation,  M::magnet};
    return all;
}

QString nameOf(SepMethod m) {
    static const char* names[] = {"filtration",   "decanting", "centrifuge",     "evaporation", "crystallisation", "distillation",
                                  "fractional",   "funnel",    "chromatography", "sublimation", "magnet"};
    return QString::fromLatin1(names[int(m)]);
}

QString labelOf(SepMethod m) {
    static const char* labels[] = {"Filtration",   "Decanting",          "Centrifugation",    "Evaporation",
                                   "Crystallisation", "Simple distillation", "Fractional distillation",
                                   "Separating funnel", "Chromatography", "Sublimation",     "Magnetic separation"};
    return QString::fromLatin1(labels[int(m)]);
}

QString summaryOf(SepMethod m) {
    static const char* summaries[] = {
        "separates a solid that does not dissolve from a liquid",
        "pours a liquid off a heavy solid that has settled",
        "spins tiny suspended particles to the bottom of a tube",
        "drives off the solvent and leaves a dissolved solid behind",
        "gets a dissolved solid as crystals from a hot saturated solution as it cools",
        "boils off a liquid and condenses it, leaving what is dissolved",
        "separates liquids that mix, by their boiling points, in a fractionating column",
        "runs off the lower of two liquids that do not mix",
        "separates dissolved substances, such as dyes, by how far a solvent carries each up the paper",
        "turns a solid straight to vapour on heating and back to solid on a cool surface",
        "pulls a magnetic solid out of a mixture",
    };
    return QString::fromLatin1(summaries[int(m)]);
}

std::optional<SepMethod> methodNamed(const QString& name) {
    for (SepMethod m : allMethods())
        if (nameOf(m) == name) return m;
    return std::nullopt;
}

std::pair<bool, QString> SepMixture::tryWith(SepMethod method) const {
    for (const MethodNote& note : works)
        if (note.first == method) return {true, note.second};
    for (const MethodNote& note : fails)
        if (note.first == method) return {false, note.second};
    QString reason = why;
    if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
    QString text = labelOf(method) + QLatin1Char(' ') + summaryOf(method) + QStringLiteral(". ") + reason;
    if (!wanted.isEmpty()) text += QStringLiteral(", and we want ") + wanted;
    return {false, text + QLatin1Char('.')};
}

QString SepMixture::worksText(SepMethod method) const {
    for (const MethodNote& note : works)
        if (note.first == method) return note.second;
    return {};
}

const QList<SepMixture>& mixtures() {
    static const QList<SepMixture> table{
        {t("sand"), t("Sand and water"), t("Sand does not dissolve in water."), M::filtration,
         {{M::filtration, t("The filter paper holds back the sand (the residue) and lets the water through (the filtrate).")},
          {M::decanting, t("Once the sand settles, the water can be poured off: quick, but some water stays with the sand.")},
          {M::centrifuge, t("Spinning packs the sand at the bottom, but for this much sand filtering is simpler.")}},
         {}, {}},
        {t("salt"), t("Salt solution, to get the salt"), t("Salt is dissolved in the water: there is no solid to hold back."),
         M::evaporation,
         {{M::evaporation, t("Heating drives the water off as steam and leaves the salt in the evaporating dish.")},
          {M::crystallisation, t("Heat until it is saturated and leave it to cool: salt crystals form.")},
          {M::distillation,
           t("The water boils off and is collected; the salt stays in the flask. It works, but needs more apparatus than evaporation.")}},
         {}, t("the salt")},
        {t("copper"), t("Copper(II) sulphate solution, to get crystals"),
         t("Blue copper(II) sulphate is dissolved in the water, and strong heat would drive off its water of crystallisation."),
         M::crystallisation,
         {{M::crystallisation,
           t("Heat to a saturated solution (a drop on a cold glass rod crystallises), then leave it to cool: blue crystals of CuSO₄·5H₂O form.")}},
         {{M::evaporation,
           t("Evaporating to dryness drives off the water of crystallisation too, leaving white anhydrous powder, not blue crystals.")}},
         t("the crystals")},
        {t("sea"), t("Sea water, to get pure water"), t("Salts are dissolved in the water, and it is the water we want."),
         M::distillation,
         {{M::distillation,
           t("The water boils off, condenses in the Liebig condenser and is collected pure as the distillate; the salts stay behind.")}},
         {{M::evaporation, t("Evaporation gives the salt, but the water goes off into the air, and the water is what we want.")},
          {M::filtration, t("The salts are dissolved: they pass straight through the filter paper, so the filtrate is still salty.")}},
         t("the water")},
        {t("ethanol"), t("Ethanol and water"), t("They mix completely (they are miscible) and boil at 78 °C and 100 °C."),
         M::fractional,
         {{M::fractional,
           t("In the fractionating column the vapour condenses and boils again many times: ethanol, with the lower boiling point, distils first at 78 °C.")}},
         {{M::funnel, t("They mix completely: there are no layers to run off.")},
          {M::distillation,
           t("Simple distillation gives impure ethanol: both liquids boil off together when their boiling points are this close.")}},
         {}},
        {t("kerosene"), t("Kerosene and water"),
         t("They do not mix (they are immiscible): kerosene, less dense, floats on the water."), M::funnel,
         {{M::funnel,
           t("Let the two layers settle, then open the tap: the denser water runs off from the bottom and the kerosene stays behind.")}},
         {{M::filtration, t("Both are liquids: both run through the filter paper.")}},
         {}},
        {t("ink"), t("Black ink"), t("It is several dyes dissolved together."), M::chromatography,
         {{M::chromatography,
           t("As the solvent soaks up the paper, each dye travels its own distance and the ink splits into coloured spots.")}},
         {{M::filtration, t("The dyes are dissolved: they all go through the paper together.")},
          {M::evaporation, t("Evaporating leaves all the dyes together as one dark solid.")}},
         {}},
        {t("ammonium"), t("Ammonium chloride and salt"), t("Ammonium chloride sublimes on heating; salt does not."),
         M::sublimation,
         {{M::sublimation,
           t("Heat the mixture under an inverted funnel: ammonium chloride turns to vapour and collects as a white solid on the cool funnel; the salt stays in the dish.")}},
         {{M::filtration, t("Both dissolve in water, so filtering does not part them.")}},
         {}},
        {t("iron"), t("Iron filings and sulphur"), t("Iron is magnetic; sulphur is not."), M::magnet,
         {{M::magnet,
           t("A magnet drawn over the mixture (wrapped in paper, so the filings come off easily) lifts the iron out and leaves the yellow sulphur.")}},
         {}, {}},
        {t("crude"), t("Crude oil"), t("A mixture of many hydrocarbons with a range of boiling points."), M::fractional,
         {{M::fractional,
           t("Heated crude oil vapour rises up the fractionating tower and each fraction condenses at its own height: refinery gas at the top, bitumen at the bottom.")}},
         {}, {}},
        {t("blood"), t("Blood: cells and plasma"), t("Tiny blood cells are suspended in the plasma, too fine to settle quickly."),
         M::centrifuge,
         {{M::centrifuge,
           t("Spinning fast throws the denser cells to the bottom of the tube; the clear plasma can be poured off the top.")}},
         {{M::filtration, t("The cells are too small and soft to be held back cleanly by filter paper.")}},
         {}},
    };
    return table;
}

std::optional<int> mixtureIndex(const QString& key) {
    const QList<SepMixture>& all = mixtures();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].key == key) return i;
    return std::nullopt;
}

QString n(double value, int places) { return fixedText(value, places); }

const QList<ChromaSample>& chromaSamples() {
    static const Dye yellow{t("yellow"), 0xFFEAB308u, 0.3};
    static const Dye red{t("red"), 0xFFDC2626u, 0.8};
    static const Dye blue{t("blue"), 0xFF2563EBu, 0.5};
    static const Dye green{t("green"), 0xFF16A34Au, 0.65};
    static const QList<ChromaSample> samples{
        {t("X"), {yellow, red}},  {t("P"), {yellow}}, {t("Q"), {blue}},
        {t("R"), {red}},          {t("S"), {green}},  {t("Ink"), {yellow, blue, red}},
    };
    return samples;
}

QString spotRowText(const Dye& dye, double front) {
    if (front == 0) return t("on the base line");
    return n(front * dye.rf) + t(" cm ÷ ") + n(front) + t(" cm = Rf ") + n(dye.rf);
}

QString spotsReading(double front) {
    if (front == 0) return t("still on the base line");
    QStringList samples;
    for (const ChromaSample& sample : chromaSamples()) {
        QStringList dyes;
        for (const Dye& dye : sample.dyes)
            dyes.append(dye.name + QLatin1Char(' ') + n(front * dye.rf) + t(" cm (Rf ") + n(dye.rf) + QLatin1Char(')'));
        samples.append(sample.name + QStringLiteral(": ") + dyes.join(QStringLiteral(", ")));
    }
    return samples.join(QStringLiteral("; "));
}

DistilState distilAt(double m) {
    // Written so that NaN fails every bound and lands on the last row.
    if (m <= 4) return {t("nothing yet: the mixture is warming up"), 0, 25 + 53 * m / 4, 0};
    if (m <= 14) return {t("ethanol (about 95% pure)"), 5 * (m - 4), 78, 0};
    if (m <= 17) return {t("nothing much: the column fills with water vapour"), 50, 78 + 22 * (m - 14) / 3, 0};
    if (m <= 27) return {t("water"), 50, 100, 5 * (m - 17)};
    return {t("nothing: the flask is dry, stop heating"), 50, 100, 50};
}

const QList<Fraction>& crudeFractions() {
    static const QList<Fraction> fractions{
        {t("Refinery gas"), t("below 40 °C"), t("cooking gas (LPG), fuel gas")},
        {t("Petrol"), t("40–75 °C"), t("fuel for cars")},
        {t("Naphtha"), t("75–150 °C"), t("raw material for plastics and chemicals")},
        {t("Kerosene"), t("150–240 °C"), t("jet fuel, lamps and stoves")},
        {t("Diesel"), t("220–250 °C"), t("lorries, buses and generators")},
        {t("Lubricating oil"), t("250–350 °C"), t("engine oil, grease and wax")},
        {t("Bitumen"), t("above 350 °C"), t("roads and roofing")},
    };
    return fractions;
}

double toHalf(double value) { return std::floor(value * 2 + 0.5) / 2; }

namespace {

struct Principle {
    const char* stem;
    const char* right;
    const char* wrong[3];
    const char* reason;
};

const std::array<Principle, 4> kPrinciples{{
    {"Fractional distillation separates two miscible liquids because they have different", "boiling points",
     {"densities", "colours", "solubilities"}, "The liquid with the lower boiling point boils off and condenses first."},
    {"A separating funnel separates two immiscible liquids because they have different", "densities",
     {"boiling points", "colours", "melting points"},
     "They form two layers, the denser one below, which is run off through the tap."},
    {"Paper chromatography separates dyes because they differ in", "how far the solvent carries them",
     {"their boiling points", "their densities", "their magnetism"},
     "Each dye sticks to the paper and dissolves in the solvent to a different degree, so each travels its own distance."},
    {"Sublimation can separate ammonium chloride from sodium chloride because ammonium chloride", "sublimes on heating",
     {"is magnetic", "is insoluble in water", "is denser"},
     "Heated, it turns straight to vapour and collects as a solid on a cool surface; the salt stays behind."},
}};

} // namespace

SeparationQuestion makeQuestion(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double front = pick(rng, {8.0, 10.0, 12.0, 15.0});
        const double rf = pick(rng, {0.2, 0.25, 0.4, 0.5, 0.6, 0.75});
        const double moved = front * rf;
        return numericQuestion(0,
                               t("In a paper chromatography experiment the solvent front moved ") + n(front)
                                   + t(" cm from the base line and a dye moved ") + n(moved)
                                   + t(" cm. Calculate the Rf value of the dye."),
                               {t("Rf = distance moved by the dye ÷ distance moved by the solvent front"),
                                t("= ") + n(moved) + t(" ÷ ") + n(front) + t(" = ") + n(rf)},
                               rf, QString());
    }
    case 1: {
        const double front = pick(rng, {8.0, 10.0, 12.0, 16.0});
        const double rf = pick(rng, {0.25, 0.4, 0.5, 0.75});
        return numericQuestion(1,
                               t("A dye has an Rf value of ") + n(rf) + t(" in a solvent. If the solvent front moves ")
                                   + n(front) + t(" cm, how far does the dye move from the base line?"),
                               {t("Distance moved by the dye = Rf × distance moved by the solvent"),
                                t("= ") + n(rf) + t(" × ") + n(front) + t(" = ") + n(rf * front) + t(" cm")},
                               rf * front, t("cm"));
    }
    case 2: {
        const SepMixture& mixture = pick(rng, mixtures());
        QStringList wrong;
        for (SepMethod m : allMethods())
            if (m != mixture.best && mixture.worksText(m).isEmpty()) wrong.append(labelOf(m));
        rng.shuffle(wrong);
        QStringList options{labelOf(mixture.best)};
        options.append(wrong.mid(0, 3));
        rng.shuffle(options);
        return choiceQuestion<SeparationQuestion>(2, t("Which method is best for separating this mixture: ") + mixture.name.toLower() + t("?"),
                              {mixture.why, labelOf(mixture.best) + t(": ") + mixture.worksText(mixture.best)}, options,
                              labelOf(mixture.best));
    }
    case 3:
        return choiceQuestion<SeparationQuestion>(3, t("A mixture of chalk and water is filtered. What is the chalk left on the filter paper called?"),
                              {t("What the filter paper holds back is the residue; the liquid that passes through is the filtrate.")},
                              shuffledChoices(rng, {t("Residue"), t("Filtrate"), t("Distillate"), t("Solute")}), t("Residue"));
    case 4:
        return choiceQuestion<SeparationQuestion>(
            4,
            t("A mixture of ethanol (boiling point 78 °C) and water is separated by fractional distillation. At what temperature "
              "does the thermometer at the top of the column stay while the first fraction is collected?"),
            {t("The liquid with the lower boiling point distils first, and the thermometer stays at its boiling point while it "
               "does: ethanol, at 78 °C.")},
            shuffledChoices(rng, {t("78 °C"), t("100 °C"), t("89 °C"), t("25 °C")}), t("78 °C"));
    default: {
        const Principle& p = pick(rng, kPrinciples);
        return choiceQuestion<SeparationQuestion>(5, t(p.stem) + t(" …"), {t(p.reason)},
                              shuffledChoices(rng, {t(p.right), t(p.wrong[0]), t(p.wrong[1]), t(p.wrong[2])}), t(p.right));
    }
    }
}

SeparationQuestion randomQuestion(SeededRandom& rng, std::optional<int> previousKind) {
    return makeQuestion(drawKind(rng, kQuestionKinds, previousKind), rng);
}

QString questionAnswerText(const SeparationQuestion& q) { return answerText(q, 2); }

bool checkAnswer(const SeparationQuestion& q, const QString& given) {
    if (q.isChoice()) return choiceCheck(given, q.correct);
    return q.answer && numericCheck(given, *q.answer, Tolerance{0.01, 0.005});
}

} // namespace qb::separation
