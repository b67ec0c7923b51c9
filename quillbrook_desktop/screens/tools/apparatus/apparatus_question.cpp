#include "quillbrook_desktop/screens/tools/apparatus/apparatus_question.h"

#include <array>

namespace qb::apparatus {

namespace {

// A fact of the practice tables: its question, answer (the first option),
// the four options and the explanation.
struct Fact {
    const char* question;
    const char* options[4];
    const char* why;
};

const std::array<Fact, 6> kReadingFacts{{
    {"Reading a measuring cylinder with your eye above the level of the liquid gives a reading that is",
     {"too high", "too low", "correct", "half the true value"},
     "Looking down, the line of sight meets the scale above the meniscus, where the numbers are larger."},
    {"Reading a burette with your eye above the level of the liquid gives a reading that is",
     {"too low", "too high", "correct", "half the true value"},
     "The line of sight meets the scale above the meniscus; a burette's numbers get smaller going up."},
    {"Reading a thermometer with your eye below the top of the mercury gives a reading that is",
     {"too low", "too high", "correct", "half the true value"},
     "Looking up, the line of sight meets the scale below the mercury, where the numbers are smaller."},
    {"For water in a measuring cylinder, you read",
     {"the bottom of the meniscus", "the top of the meniscus", "where the water touches the glass", "the highest mark"},
     "Water curves down in the middle: read the bottom of the curve, at eye level."},
    {"For mercury in a thermometer, you read",
     {"the top of the mercury's curve", "the bottom of the mercury's curve", "the bottom of the bulb",
      "the nearest whole mark"},
     "Mercury curves up in the middle: read the top of the curve."},
    {"A burette reading is written to the nearest",
     {"0.05 cm³", "0.5 cm³", "1 cm³", "0.005 cm³"},
     "Its divisions are 0.1 cm³; you can tell when the meniscus is halfway between two marks."},
}};

const std::array<Fact, 4> kDryingFacts{{
    {"Which drying agent is used for ammonia?",
     {"quicklime (calcium oxide)", "concentrated sulphuric acid", "anhydrous calcium chloride", "water"},
     "Ammonia is a base: it reacts with sulphuric acid and combines with calcium chloride."},
    {"Why is ammonia not dried with concentrated sulphuric acid?",
     {"Ammonia is a base and reacts with it", "The acid is too weak", "Ammonia is denser than the acid",
      "The acid gives off ammonia"},
     "2NH₃ + H₂SO₄ → (NH₄)₂SO₄: the ammonia would be absorbed."},
    {"Why is chlorine passed through water before concentrated sulphuric acid?",
     {"To remove hydrogen chloride", "To dry it", "To make it denser", "To bleach it"},
     "Hydrogen chloride from the concentrated acid dissolves in the water; the sulphuric acid then dries the chlorine."},
    {"Most gases made in the laboratory are dried by bubbling them through",
     {"concentrated sulphuric acid", "quicklime (calcium oxide)", "dilute hydrochloric acid", "lime water"},
     "It absorbs water but not acidic or neutral gases; ammonia is the exception."},
}};

struct Task {
    const char* task;
    const char* apparatus;
};
const std::array<Task, 4> kTasks{{
    {"measure exactly 25.0 cm³ of alkali into a conical flask", "Pipette"},
    {"add acid from a known reading until the indicator just changes colour", "Burette"},
    {"make up exactly 250 cm³ of a standard solution", "Volumetric flask"},
    {"measure out about 50 cm³ of water to dissolve a solid", "Measuring cylinder"},
}};

ApparatusQuestion question(int kind, QString text, const QString& correct, QStringList options, QStringList working) {
    ApparatusQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.correct = correct;
    q.choices = std::move(options);
    q.working = std::move(working);
    return q;
}

// The right option and the first three of the shuffled wrong ones, shuffled.
QStringList withThreeOthers(SeededRandom& rng, const QString& right, QStringList others) {
    rng.shuffle(others);
    return shuffledChoices(rng, QStringList{right} + others.mid(0, 3));
}

ApparatusQuestion fromFact(int kind, const Fact& fact, bool colon, SeededRandom& rng) {
    QStringList options;
    for (const char* option : fact.options) options.append(utf8(option));
    return question(kind, utf8(fact.question) + (colon ? QStringLiteral(":") : QString()), options.first(),
                    shuffledChoices(rng, options), {utf8(fact.why)});
}

// Two decimals of a whole number of hundredths, exactly.
QString hundredths(int h) {
    return QString::number(h / 100) + u'.' + QStringLiteral("%1").arg(h % 100, 2, 10, QLatin1Char('0'));
}

QString testPhrase(const QString& id) {
    if (id == QLatin1String("hydrogen")) return utf8("burns with a squeaky pop");
    if (id == QLatin1String("oxygen")) return utf8("relights a glowing splint");
    if (id == QLatin1String("co2")) return utf8("turns lime water milky");
    if (id == QLatin1String("ammonia")) return utf8("turns damp red litmus paper blue");
    if (id == QLatin1String("chlorine")) return utf8("bleaches damp litmus paper");
    if (id == QLatin1String("hcl")) return utf8("forms dense white fumes with ammonia");
    return utf8("turns orange acidified potassium dichromate(VI) green");
}

} // namespace

std::optional<QString> partnerOf(const QString& id) {
    if (id == QLatin1String("testtube")) return QStringLiteral("boilingtube");
    if (id == QLatin1String("boilingtube")) return QStringLiteral("testtube");
    return std::nullopt;
}

ApparatusQuestion ApparatusQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

ApparatusQuestion ApparatusQuestion::aboutPiece(int kind, int piece, SeededRandom& rng) {
    const auto& table = apparatusTable();
    const Apparatus& a = table[std::size_t(piece)];
    const bool byName = kind == 0;
    const auto partner = partnerOf(a.id);
    QStringList others;
    for (const Apparatus& other : table)
        if (other.id != a.id && other.id != partner) others.append(byName ? other.name : other.use);
    const QString right = byName ? a.name : a.use;
    const QString text = byName ? utf8("Which apparatus is used for this? ") + a.use
                                : utf8("What is a ") + a.name.toLower() + utf8(" used for?");
    return question(byName ? 0 : 1, text, right, withThreeOthers(rng, right, others),
                    {a.name + utf8(": ") + a.use + u' ' + a.note});
}

ApparatusQuestion ApparatusQuestion::burette(int n, int m, SeededRandom& rng) {
    // Whole hundredths, so every text is exact.
    const int initial = (n + 20) * 5;
    const int volume = (m + 200) * 5;
    const int final = initial + volume;
    const auto cm3 = [](int h) { return hundredths(h) + utf8(" cm³"); };
    return question(2,
                    utf8("A burette reads ") + cm3(initial) + utf8(" at the start of a titration and ") + cm3(final) +
                        utf8(" at the end. What volume was run out?"),
                    cm3(volume), shuffledChoices(rng, QStringList{cm3(volume), cm3(final + initial), cm3(final), cm3(volume + 50)}),
                    {utf8("Volume run out = final reading − initial reading = ") + hundredths(final) + utf8(" − ") +
                     hundredths(initial) + utf8(" = ") + hundredths(volume) + utf8(" cm³.")});
}

ApparatusQuestion ApparatusQuestion::collecting(const LabGas& gas, SeededRandom& rng) {
    const Collect method = gas.collect(false);
    QStringList labels;
    for (const Collect c : kCollects) labels.append(collectLabel(c));
    return question(4,
                    utf8("How is ") + gas.name.toLower() + utf8(" usually collected in the laboratory?"), collectLabel(method),
                    shuffledChoices(rng, labels),
                    {gas.name + utf8(" (") + gas.formula + utf8(", Mr ") + mrText(gas.mr) + utf8(") is ") +
                         solubilityWords(gas.solubility) + utf8(" in water and ") + densityWords(gas.mr) +
                         utf8(" air (Mr about 29)."),
                     collectLabel(method) + utf8(": ") + collectNote(method) + u'.'});
}

ApparatusQuestion ApparatusQuestion::testing(const LabGas& gas, SeededRandom& rng) {
    QStringList others;
    for (const LabGas& other : labGases())
        if (other.id != gas.id) others.append(other.name);
    return question(6, utf8("Which gas ") + testPhrase(gas.id) + utf8("?"), gas.name, withThreeOthers(rng, gas.name, others),
                    {gas.name + utf8(": ") + gas.test});
}

ApparatusQuestion ApparatusQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0:
    case 1: return aboutPiece(kind, int(rng.nextInt(std::uint32_t(apparatusTable().size()))), rng);
    case 2: {
        const int n = int(rng.nextInt(281));
        const int m = int(rng.nextInt(401));
        return burette(n, m, rng);
    }
    case 3: return fromFact(3, pick(rng, kReadingFacts), true, rng);
    case 4: return collecting(pick(rng, labGases()), rng);
    case 5: return fromFact(5, pick(rng, kDryingFacts), false, rng);
    case 6: {
        std::vector<LabGas> testable;
        for (const LabGas& gas : labGases())
            if (gas.id != QLatin1String("nitrogen")) testable.push_back(gas);
        return testing(pick(rng, testable), rng);
    }
    default: {
        const Task& task = pick(rng, kTasks);
        return question(7, utf8("Which would you use to ") + utf8(task.task) + utf8("?"), utf8(task.apparatus),
                        shuffledChoices(rng, QStringList{utf8("Pipette"), utf8("Burette"), utf8("Volumetric flask"), utf8("Measuring cylinder")}),
                        {utf8("Pipette: one fixed volume, accurately. Burette: a variable volume, accurately. Volumetric "
                            "flask: a solution of exact volume. Measuring cylinder: rough volumes.")});
    }
    }
}

bool ApparatusQuestion::check(const QString& option) const { return choiceCheck(option, correct); }

} // namespace qb::apparatus
