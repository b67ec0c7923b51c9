#include "quillbrook_desktop/screens/tools/osmosis/osmosis_model.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::osmosis {

QString num(double value, int places) { return fixedText(value, places); }

double fold(double value) {
    double v = std::fmod(value, 2.0);
    if (v < 0) v += 2;
    if (v > 1) v = 2 - v;
    return std::clamp(v, 0.0, 1.0);
}

Diffusion::Diffusion() {
    SeededRandom rng(7);
    start_.reserve(kCount);
    push_.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        const double x = 0.2 * rng.nextDouble();
        const double y = rng.nextDouble();
        start_.emplace_back(x, y);
    }
    // Box-Muller, one pair of draws for each component; 1 − u keeps the
    // logarithm finite.
    const auto normal = [&rng] {
        const double u1 = rng.nextDouble();
        const double u2 = rng.nextDouble();
        return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * std::numbers::pi * u2);
    };
    for (int i = 0; i < kCount; ++i) {
        const double x = normal();
        const double y = normal();
        push_.emplace_back(x, y);
    }
}

double Diffusion::spread(double seconds, double celsius) {
    constexpr double eta20 = 1.0158910329171396;
    const double eta = 1.79 / (1 + 0.0337 * celsius + 0.00022 * celsius * celsius);
    const double d = ((273 + celsius) / 293) * (eta20 / eta);
    return std::sqrt(std::max(0.0, 0.0018 * seconds * d));
}

std::vector<QPointF> Diffusion::at(double seconds, double celsius) const {
    const double s = spread(seconds, celsius);
    std::vector<QPointF> points;
    points.reserve(start_.size());
    for (std::size_t i = 0; i < start_.size(); ++i)
        points.emplace_back(fold(start_[i].x() + push_[i].x() * s), fold(start_[i].y() + push_[i].y() * s * 0.6));
    return points;
}

double Diffusion::rightHalfOf(const std::vector<QPointF>& points) {
    if (points.empty()) return 0;
    const auto right = std::count_if(points.begin(), points.end(), [](const QPointF& p) { return p.x() > 0.5; });
    return double(right) / double(points.size());
}

double Diffusion::rightHalf(double seconds, double celsius) const { return rightHalfOf(at(seconds, celsius)); }

double osmometerRise(double inside, double outside, double minutes) {
    return (inside - outside) * 60 * (1 - std::exp(-minutes / 15));
}

double Potato::change(double c) const {
    const double d = sap - c;
    return d >= 0 ? 32 * std::tanh(2.2 * d) : 30 * std::tanh(2.6 * d);
}

double Potato::finalMass(double c) const { return std::round((change(c) / 100 + 1) * kStripMass * 100) / 100; }

double Potato::recorded(double c) const { return (finalMass(c) - kStripMass) / kStripMass * 100; }

QString cellKey(CellKind kind) { return kind == CellKind::plant ? QStringLiteral("plant") : QStringLiteral("blood"); }

QString cellLabel(CellKind kind) {
    return kind == CellKind::plant ? QStringLiteral("Plant cell") : QStringLiteral("Red blood cell");
}

QString bathedKey(Bathed bathed) {
    switch (bathed) {
    case Bathed::water: return QStringLiteral("water");
    case Bathed::isotonic: return QStringLiteral("isotonic");
    case Bathed::strong: return QStringLiteral("strong");
    }
    return {};
}

QString bathedLabel(Bathed bathed) {
    switch (bathed) {
    case Bathed::water: return QStringLiteral("Distilled water");
    case Bathed::isotonic: return QStringLiteral("An isotonic solution");
    case Bathed::strong: return QStringLiteral("A concentrated salt solution");
    }
    return {};
}

QString tonicity(Bathed bathed) {
    switch (bathed) {
    case Bathed::water: return QStringLiteral("hypotonic: less concentrated than the cell");
    case Bathed::isotonic: return QStringLiteral("isotonic: the same concentration as the cell");
    case Bathed::strong: return QStringLiteral("hypertonic: more concentrated than the cell");
    }
    return {};
}

CellState cellIn(CellKind kind, Bathed bathed) {
    if (kind == CellKind::plant) {
        switch (bathed) {
        case Bathed::water:
            return {QStringLiteral("turgid"),
                    QStringLiteral("Water enters by osmosis and the vacuole swells, pressing the cytoplasm against the cell wall. "
                                   "The wall stops it bursting: the cell is firm, which holds young plants upright.")};
        case Bathed::isotonic:
            return {QStringLiteral("flaccid"),
                    QStringLiteral("No net movement of water: the cell is soft but its cytoplasm still touches the wall.")};
        case Bathed::strong:
            return {QStringLiteral("plasmolysed"),
                    QStringLiteral("Water leaves the vacuole by osmosis; the cytoplasm shrinks and pulls away from the cell wall. "
                                   "The salt solution fills the gap, through the fully permeable wall.")};
        }
    }
    switch (bathed) {
    case Bathed::water:
        return {QStringLiteral("burst (haemolysis)"),
                QStringLiteral("Water enters by osmosis and, with no cell wall, the cell swells until it bursts.")};
    case Bathed::isotonic:
        return {QStringLiteral("normal"),
                QStringLiteral("No net movement of water: blood plasma is isotonic with the cells, which is why drips use "
                               "isotonic saline.")};
    case Bathed::strong:
        return {QStringLiteral("crenated (shrivelled)"),
                QStringLiteral("Water leaves the cell by osmosis and it shrinks, its surface wrinkling.")};
    }
    return {};
}

namespace {

const QString kConcentration = QStringLiteral("mol/dm\u00B3");

OsmosisQuestion choice(int kind, QString text, QStringList options, QString why, SeededRandom& rng) {
    OsmosisQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = {std::move(why)};
    q.correct = options.front();
    q.choices = shuffledChoices(rng, std::move(options));
    return q;
}

struct Idea {
    const char* opening;
    const char* right;
    std::array<const char*, 3> wrong;
    const char* why;
};

const std::array<Idea, 3> kIdeas{{
    {"Osmosis is the movement of",
     "water molecules from a dilute solution to a concentrated one through a partially permeable membrane",
     {"any molecules from a high to a low concentration", "solute particles through a fully permeable membrane",
      "water molecules against a concentration gradient using energy"},
     "Osmosis is a special case of diffusion: water only, through a partially permeable membrane, from where there is more "
     "water (dilute) to less (concentrated)."},
    {"Which of these increases the rate of diffusion?",
     "A higher temperature",
     {"A smaller concentration gradient", "A thicker membrane", "Larger particles"},
     "Warmer particles move faster. A steeper gradient, a thinner surface and smaller particles also speed it up."},
    {"Active transport differs from diffusion because it",
     "uses energy to move substances against a concentration gradient",
     {"needs no membrane", "moves only water", "happens only in dead cells"},
     "Diffusion and osmosis are passive; active transport uses energy from respiration, as when root hairs take in mineral "
     "salts."},
}};

// Kind 1: the estimate from the strips either side of the sap.
OsmosisQuestion sapQuestion(SeededRandom& rng) {
    const Potato potato{pick(rng, kSaps)};
    double below = kSolutions.front();
    double above = kSolutions.back();
    for (double c : kSolutions)
        if (c < potato.sap) below = c;
    for (auto it = kSolutions.rbegin(); it != kSolutions.rend(); ++it)
        if (*it > potato.sap) above = *it;
    const double r1 = potato.recorded(below);
    const double r2 = potato.recorded(above);
    const double fell = -r2;
    const double e = r1 / (r1 - r2) * (above - below) + below;
    const QString text = QStringLiteral("In a potato strips experiment, the mass rose by ") + num(r1, 1) + QStringLiteral("% in ") +
                         num(below, 1) + QStringLiteral(" mol/dm\u00B3 sucrose and fell by ") + num(fell, 1) +
                         QStringLiteral("% in ") + num(above, 1) +
                         QStringLiteral(" mol/dm\u00B3. Taking the change as steady between them, estimate the concentration of "
                                        "the cell sap, in mol/dm\u00B3, to two decimal places.");
    const QStringList working{
        QStringLiteral("The cell sap is isotonic with the solution that causes no change in mass: where the line crosses 0%."),
        QStringLiteral("From ") + num(below, 1) + QStringLiteral(": ") + num(r1, 1) + QStringLiteral(" \u00F7 (") + num(r1, 1) +
            QStringLiteral(" + ") + num(fell, 1) + QStringLiteral(") of the way to ") + num(above, 1) + QStringLiteral(" = ") +
            num(e, 2) + QStringLiteral(" mol/dm\u00B3")};
    return numericQuestion<OsmosisQuestion>(1, text, working, num(e, 2).replace(QChar(0x2212), u'-').toDouble(), kConcentration);
}

} // namespace

OsmosisQuestion OsmosisQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

OsmosisQuestion OsmosisQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double m = pick(rng, {2.0, 2.5, 4.0, 5.0});
        const double p = pick(rng, {-20.0, -12.0, -8.0, 6.0, 10.0, 16.0});
        const double final = (p / 100 + 1) * m;
        return numericQuestion<OsmosisQuestion>(
            0,
            QStringLiteral("A potato strip of mass ") + num(m) + QStringLiteral(" g was left in a sucrose solution for an hour. Its mass "
                                                                             "became ") +
                num(final) + QStringLiteral(" g. Calculate the percentage change in its mass (a loss is negative)."),
            {QStringLiteral("Percentage change = (final \u2212 initial) \u00F7 initial \u00D7 100"),
             QStringLiteral("= (") + num(final) + QStringLiteral(" \u2212 ") + num(m) + QStringLiteral(") \u00F7 ") + num(m) +
                 QStringLiteral(" \u00D7 100 = ") + num(p, 1) + QStringLiteral("%")},
            p, QStringLiteral("%"));
    }
    case 1: return sapQuestion(rng);
    case 2:
        return choice(2, QStringLiteral("Red blood cells are placed in distilled water. What happens to them?"),
                      {QStringLiteral("They burst (haemolysis)"), QStringLiteral("They become plasmolysed"),
                       QStringLiteral("They shrink and crenate"), QStringLiteral("They stay the same")},
                      QStringLiteral("Distilled water is hypotonic to the cells: water enters by osmosis, and with no cell wall they "
                                     "swell and burst."),
                      rng);
    case 3:
        return choice(3,
                      QStringLiteral("A plant cell is placed in a concentrated salt solution. Its cytoplasm shrinks away from the "
                                     "cell wall. This is called"),
                      {QStringLiteral("plasmolysis"), QStringLiteral("turgidity"), QStringLiteral("haemolysis"),
                       QStringLiteral("diffusion")},
                      QStringLiteral("Water leaves the vacuole by osmosis; the cytoplasm pulls away from the wall: plasmolysis."),
                      rng);
    case 4: {
        const Idea& idea = pick(rng, kIdeas);
        QStringList options{QString::fromUtf8(idea.right)};
        for (const char* wrong : idea.wrong) options << QString::fromUtf8(wrong);
        return choice(4, QString::fromUtf8(idea.opening) + QStringLiteral(" \u2026"), options, QString::fromUtf8(idea.why), rng);
    }
    default: break;
    }
    const double rise = pick(rng, {12.0, 18.0, 24.0, 30.0});
    const double time = pick(rng, {10.0, 20.0, 30.0});
    const QString rate = num(rise / time, 1);
    return numericQuestion<OsmosisQuestion>(
        5,
        QStringLiteral("In an osmometer the level of sugar solution in the capillary tube rose ") + num(rise) + QStringLiteral(" mm in ") +
            num(time) + QStringLiteral(" minutes. What was the average rate of rise in mm per minute?"),
        {QStringLiteral("Rate = rise \u00F7 time"),
         QStringLiteral("= ") + num(rise) + QStringLiteral(" \u00F7 ") + num(time) + QStringLiteral(" = ") + rate +
             QStringLiteral(" mm per minute")},
        rate.toDouble(), QStringLiteral("mm/min"));
}

bool OsmosisQuestion::check(const QString& typed) const {
    if (isChoice()) return choiceCheck(typed, correct);
    if (!answer) return false;
    const Tolerance tolerance = unit == kConcentration ? Tolerance{0, 0.011} : Tolerance{0.01, 0.051};
    return numericCheck(typed, *answer, tolerance);
}

QString OsmosisQuestion::answerText() const {
    if (isChoice() || !answer) return correct;
    QString text = num(*answer, unit == kConcentration ? 2 : 1);
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

} // namespace qb::osmosis
