#include "quillbrook_desktop/screens/tools/apparatus/apparatus_model.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <cmath>

namespace qb::apparatus {

namespace {

const QString kAbove = QStringLiteral("above");

// The index of the row with this id in one of the tables.
template <typename Row>
std::optional<int> indexOf(const std::vector<Row>& table, const QString& id) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id) return int(i);
    return std::nullopt;
}
const QString kBelow = QStringLiteral("below");

} // namespace

const std::vector<Apparatus>& apparatusTable() {
    static const std::vector<Apparatus> table = [] {
        const char* rows[][4] = {
            {"beaker", "Beaker", "Holding, mixing and heating liquids; its marks give only rough volumes.",
             "Not for measuring: use a measuring cylinder, pipette or burette."},
            {"conical", "Conical flask", "Holding the solution being titrated, so that it can be swirled without spilling.",
             "Also called an Erlenmeyer flask."},
            {"round", "Round-bottomed flask", "Heating liquids strongly and evenly, as in distillation.",
             "It cannot stand on its own: clamp it."},
            {"flat", "Flat-bottomed flask", "Preparing gases without strong heating: it stands on the bench.",
             "Its flat base is weaker under strong heating."},
            {"testtube", "Test tube", "Carrying out small-scale reactions and tests.",
             "Heat it pointing away from people, shaking gently."},
            {"boilingtube", "Boiling tube", "Heating substances strongly: it is wider and thicker than a test tube.",
             "Less likely to spit its contents out when heated."},
            {"cylinder", "Measuring cylinder", "Measuring rough volumes of liquid, to about 0.5 cm³.",
             "Read the bottom of the meniscus at eye level."},
            {"burette", "Burette", "Delivering a variable volume accurately, to 0.05 cm³, as in titration.",
             "Its scale reads 0 at the top: the volume run out is final minus initial."},
            {"pipette", "Pipette", "Measuring and delivering one fixed volume accurately, such as 25.0 cm³.",
             "Filled with a pipette filler to the mark, never by mouth."},
            {"volumetric", "Volumetric flask", "Making up a standard solution of an exact volume, such as 250 cm³.",
             "Filled to the mark on its neck, then shaken."},
            {"funnel", "Filter funnel", "Holding filter paper to separate an insoluble solid from a liquid.",
             "The solid left is the residue; the liquid through is the filtrate."},
            {"thistle", "Thistle funnel",
             "Adding acid to a flask while a gas is made; its end under the liquid keeps the gas in.",
             "Its long stem must dip below the liquid."},
            {"separating", "Separating funnel", "Separating two liquids that do not mix, such as oil and water.",
             "The denser liquid is run off first through the tap."},
            {"condenser", "Liebig condenser", "Cooling vapour back to liquid in distillation.",
             "Cold water goes in at the lower end and out at the top."},
            {"dish", "Evaporating dish", "Evaporating a solution to concentrate it or to dryness.",
             "Made of porcelain, so it can be heated directly."},
            {"crucible", "Crucible and lid", "Heating solids very strongly, as in heating to constant mass.",
             "Porcelain; held with tongs on a pipe-clay triangle."},
            {"watchglass", "Watch glass", "Covering a beaker, or evaporating a few drops of solution.",
             "Also used to hold a solid while it is weighed."},
            {"bunsen", "Bunsen burner", "Heating: with the air hole open it gives a hot, blue, non-luminous flame.",
             "Light it with the air hole closed: a yellow, luminous, sooty flame."},
            {"tripod", "Tripod and gauze", "Supporting a beaker or dish over a burner; the gauze spreads the heat.",
             "The gauze stops the flame touching the glass."},
            {"stand", "Retort stand and clamp", "Holding apparatus such as a burette or condenser firmly in place.",
             "The boss head fixes the clamp to the rod."},
            {"desiccator", "Desiccator", "Keeping substances dry over a drying agent such as silica gel.",
             "Hot crucibles cool in it without taking in water from the air."},
            {"gasjar", "Gas jar", "Collecting and storing a gas.", "Covered with a greased glass plate."},
            {"beehive", "Beehive shelf", "Supporting the gas jar in the trough when a gas is collected over water.",
             "The delivery tube goes into its side opening."},
            {"spatula", "Spatula", "Transferring small amounts of a solid.", "Keep it clean between substances."},
            {"thermometer", "Thermometer", "Measuring temperature.", "Read it at eye level, with the bulb in the liquid."},
            {"mortar", "Pestle and mortar", "Grinding a solid into a powder.", "A powder reacts faster than lumps."},
            {"dropper", "Dropper", "Adding a liquid a drop at a time, such as an indicator.", "Also called a teat pipette."},
        };
        std::vector<Apparatus> list;
        for (const auto& r : rows) list.push_back({utf8(r[0]), utf8(r[1]), utf8(r[2]), utf8(r[3])});
        return list;
    }();
    return table;
}

std::optional<int> apparatusIndex(const QString& id) { return indexOf(apparatusTable(), id); }

QRectF galleryCell(const QSizeF& canvas, int index) {
    const double w = canvas.width() / kGalleryColumns;
    const double h = canvas.height() / kGalleryRows;
    return {(index % kGalleryColumns) * w, (index / kGalleryColumns) * h, w, h};
}

std::optional<int> galleryHit(const QSizeF& canvas, const QPointF& point) {
    for (int i = 0; i < int(apparatusTable().size()); ++i) {
        const QRectF cell = galleryCell(canvas, i);
        if (cell.left() <= point.x() && point.x() < cell.right() && cell.top() <= point.y() && point.y() < cell.bottom())
            return i;
    }
    return std::nullopt;
}

QString LabScale::show(double value) const { return placesText(value, decimals) + u' ' + unit; }

double LabScale::read(const QString& eye, double level) const {
    const double shift = topZero ? -parallax : parallax;
    if (eye == kAbove) return level + shift;
    if (eye == kBelow) return level - shift;
    return level;
}

QString LabScale::how() const {
    if (mercury) return utf8("Read the top of the mercury's curved surface, with your eye level with it.");
    QString text = utf8("Read the bottom of the meniscus (the curved surface of the water), with your eye level with it.");
    if (topZero) text += utf8(" A burette reads 0 at the top and is read to 0.05 cm³.");
    return text;
}

const std::vector<LabScale>& labScales() {
    static const std::vector<LabScale> scales{
        {.id = utf8("cylinder"), .name = utf8("Measuring cylinder"), .unit = utf8("cm³"), .min = 0, .max = 50, .division = 1,
         .step = 0.5, .decimals = 1, .parallax = 1.0},
        {.id = utf8("burette"), .name = utf8("Burette"), .unit = utf8("cm³"), .min = 0, .max = 50, .division = 0.1, .step = 0.05,
         .decimals = 2, .parallax = 0.2, .topZero = true},
        {.id = utf8("thermometer"), .name = utf8("Thermometer"), .unit = utf8("°C"), .min = -10, .max = 110, .division = 1,
         .step = 0.5, .decimals = 1, .parallax = 1.0, .mercury = true},
    };
    return scales;
}

std::optional<int> scaleIndex(const QString& id) { return indexOf(labScales(), id); }

LevelRange levelRange(const LabScale& scale) {
    if (scale.topZero) return {utf8("Burette reading"), 0.5, 49.5, 980, 0.05};
    if (scale.mercury) return {utf8("Temperature"), -5, 105, 220, 0.5};
    return {utf8("Liquid in the cylinder"), 2, 48, 92, 0.5};
}

double storedLevel(const LabScale& scale, double value) {
    const LevelRange range = levelRange(scale);
    if (!std::isfinite(value)) return range.min;
    // Whole steps per unit (2 or 20), so 23.4673 is stored as exactly 469 / 20.
    const double perUnit = std::round(1 / range.step);
    return safeClamp(std::round(value * perUnit) / perUnit, range.min, range.max);
}

QString readingNote(const LabScale& scale, const QString& eye, double level) {
    if (eye != kAbove && eye != kBelow)
        return utf8("Eye level with the ") + (scale.mercury ? utf8("top of the mercury") : utf8("bottom of the meniscus")) +
               utf8(": the reading is right.");
    const double seen = scale.read(eye, level);
    return utf8("Eye ") + eye + utf8(" the level: the reading is ") + (seen > level ? utf8("too high") : utf8("too low")) + utf8(" by ") +
           scale.show(std::abs(seen - level)) + utf8(". This is parallax error.");
}

QString collectLabel(Collect method) {
    switch (method) {
    case Collect::water: return utf8("Over water");
    case Collect::upward: return utf8("Upward delivery (downward displacement of air)");
    case Collect::downward: return utf8("Downward delivery (upward displacement of air)");
    case Collect::syringe: return utf8("In a gas syringe");
    }
    return {};
}

QString collectNote(Collect method) {
    switch (method) {
    case Collect::water: return utf8("for gases that do not dissolve much in water");
    case Collect::upward: return utf8("for soluble gases lighter than air");
    case Collect::downward: return utf8("for soluble gases denser than air");
    case Collect::syringe: return utf8("when the gas is about as dense as air, or its volume is wanted");
    }
    return {};
}

Collect LabGas::collect(bool dry) const {
    if (!dry && solubility <= 1) return Collect::water;
    if (mr > 31) return Collect::downward;
    if (mr >= 26) return Collect::syringe;
    return Collect::upward;
}

const std::vector<LabGas>& labGases() {
    static const std::vector<LabGas> gases{
        {.id = utf8("hydrogen"), .name = utf8("Hydrogen"), .formula = utf8("H₂"), .mr = 2, .solubility = 0,
         .reagents = utf8("Zinc granules and dilute hydrochloric acid."), .equation = utf8("Zn + 2HCl → ZnCl₂ + H₂"),
         .drier = utf8("concentrated sulphuric acid"),
         .test = utf8("Burns with a squeaky pop when a lighted splint is held to it.")},
        {.id = utf8("oxygen"), .name = utf8("Oxygen"), .formula = utf8("O₂"), .mr = 32, .solubility = 1,
         .reagents = utf8("Hydrogen peroxide with manganese(IV) oxide as a catalyst."), .equation = utf8("2H₂O₂ → 2H₂O + O₂"),
         .drier = utf8("concentrated sulphuric acid"), .test = utf8("Relights a glowing splint.")},
        {.id = utf8("co2"), .name = utf8("Carbon dioxide"), .formula = utf8("CO₂"), .mr = 44, .solubility = 2,
         .reagents = utf8("Marble chips (calcium carbonate) and dilute hydrochloric acid."),
         .equation = utf8("CaCO₃ + 2HCl → CaCl₂ + H₂O + CO₂"), .drier = utf8("concentrated sulphuric acid"),
         .test = utf8("Turns lime water milky."),
         .note = utf8("It can also be collected over water, losing a little that dissolves.")},
        {.id = utf8("ammonia"), .name = utf8("Ammonia"), .formula = utf8("NH₃"), .mr = 17, .solubility = 3,
         .reagents = utf8("Ammonium chloride heated with calcium hydroxide."),
         .equation = utf8("2NH₄Cl + Ca(OH)₂ → CaCl₂ + 2H₂O + 2NH₃"), .drier = utf8("quicklime (calcium oxide)"),
         .test = utf8("Turns damp red litmus paper blue; dense white fumes with hydrogen chloride."), .heated = true,
         .solidsInTube = true,
         .note = utf8("Not dried with concentrated sulphuric acid (ammonia is a base and reacts with it) or calcium chloride "
                    "(they combine).")},
        {.id = utf8("chlorine"), .name = utf8("Chlorine"), .formula = utf8("Cl₂"), .mr = 71, .solubility = 2,
         .reagents = utf8("Manganese(IV) oxide heated with concentrated hydrochloric acid."),
         .equation = utf8("MnO₂ + 4HCl → MnCl₂ + 2H₂O + Cl₂"), .drier = utf8("concentrated sulphuric acid"),
         .test = utf8("Bleaches damp litmus paper (blue litmus turns red, then white)."), .heated = true,
         .colour = 0xFFBEF264u,
         .note = utf8("Passed through water first to remove hydrogen chloride. Poisonous: made in a fume cupboard.")},
        {.id = utf8("hcl"), .name = utf8("Hydrogen chloride"), .formula = utf8("HCl"), .mr = 36.5, .solubility = 3,
         .reagents = utf8("Sodium chloride and concentrated sulphuric acid, warmed."),
         .equation = utf8("NaCl + H₂SO₄ → NaHSO₄ + HCl"), .drier = utf8("concentrated sulphuric acid"),
         .test = utf8("Dense white fumes with ammonia; turns damp blue litmus red."), .heated = true},
        {.id = utf8("so2"), .name = utf8("Sulphur dioxide"), .formula = utf8("SO₂"), .mr = 64, .solubility = 3,
         .reagents = utf8("Sodium sulphite and dilute hydrochloric acid."),
         .equation = utf8("Na₂SO₃ + 2HCl → 2NaCl + H₂O + SO₂"), .drier = utf8("concentrated sulphuric acid"),
         .test = utf8("Turns orange acidified potassium dichromate(VI) green.")},
        {.id = utf8("nitrogen"), .name = utf8("Nitrogen"), .formula = utf8("N₂"), .mr = 28, .solubility = 0,
         .reagents = utf8("Ammonium chloride and sodium nitrite solution, warmed."),
         .equation = utf8("NH₄Cl + NaNO₂ → NaCl + 2H₂O + N₂"), .drier = utf8("concentrated sulphuric acid"),
         .test = utf8("No positive test: it puts out a lighted splint and does not turn lime water milky."), .heated = true,
         .note = utf8("About as dense as air, so it is not collected by displacing air.")},
    };
    return gases;
}

std::optional<int> gasIndex(const QString& id) { return indexOf(labGases(), id); }

QString solubilityWords(int solubility) {
    switch (solubility) {
    case 0: return utf8("almost insoluble");
    case 1: return utf8("only slightly soluble");
    case 2: return utf8("fairly soluble");
    default: return utf8("very soluble");
    }
}

QString densityWords(double mr) {
    if (mr < 26) return utf8("lighter than");
    if (mr > 31) return utf8("denser than");
    return utf8("about as dense as");
}

QString mrText(double mr) {
    return mr == std::round(mr) ? placesText(mr, 0) : placesText(mr, 1);
}

QString gasMethodNote(const LabGas& gas, bool dry) {
    QString text = gas.name + utf8(" is ") + solubilityWords(gas.solubility) + utf8(" in water and ") + densityWords(gas.mr) +
                   utf8(" air (Mr ") + mrText(gas.mr) + utf8(" against about 29): ") + collectNote(gas.collect(dry)) + u'.';
    if (dry && gas.collect(false) == Collect::water) text += utf8(" Collected over water it would be wet.");
    return text;
}

QString testHeadline(const QString& test) {
    qsizetype cut = test.size();
    for (const QChar stop : {u';', u':', u'('}) {
        const qsizetype at = test.indexOf(stop);
        if (at >= 0 && at < cut) cut = at;
    }
    return test.left(cut).trimmed();
}

QString firstUpper(const QString& text) { return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1); }

} // namespace qb::apparatus
