#include "quillbrook_desktop/screens/tools/forces/force_question.h"

#include "quillbrook_desktop/screens/tools/forces/forces_model.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>
#include <vector>

namespace qb::forces {

namespace {

QString n(double value, int places = 2) { return forceText(value, places); }

ForceQuestion numeric(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<ForceQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

struct ChoiceRow {
    const char* stem;
    const char* correct;
    const char* wrong[3];
    const char* why;
};

const ChoiceRow kChoiceRows[] = {
    {"A passenger lurches forward when a bus stops suddenly. This is explained by", "Newton's first law",
     {"Newton's second law", "Newton's third law", "the principle of moments"},
     "The body keeps moving (inertia) until a force stops it: the first law."},
    {"A rocket moves forward as hot gas is pushed out backwards. This shows", "Newton's third law",
     {"Newton's first law", "the law of gravitation", "Hooke's law"},
     "The rocket pushes the gas back; the gas pushes the rocket forward with an equal and opposite force."},
    {"The rate of change of momentum of a body is proportional to", "the resultant force on it",
     {"its mass", "its speed", "its weight"}, "Newton's second law: F = Δ(mv) ÷ t, which gives F = ma."},
    {"In a perfectly elastic collision", "both momentum and kinetic energy are kept",
     {"only momentum is kept", "only kinetic energy is kept", "neither is kept"},
     "Momentum is conserved in every collision; kinetic energy only in a perfectly elastic one."},
    {"A body moving in a circle at a steady speed", "is accelerating towards the centre",
     {"has no acceleration", "is accelerating along its path", "has no force on it"},
     "Its direction keeps changing, so its velocity changes: a = v² ÷ r towards the centre."},
    {"Friction between two surfaces", "opposes the motion of one over the other",
     {"always helps motion", "does not depend on the normal reaction", "is the same as the weight"},
     "Friction acts against sliding; its limit is μR."},
};

ForceQuestion resultantAtRightAngles(SeededRandom& rng) {
    static const std::vector<std::pair<double, double>> pairs = {{3, 4}, {6, 8}, {5, 12}, {9, 12}, {8, 15}, {12, 16}};
    const auto [f1, f2] = pick(rng, pairs);
    const double sum = f1 * f1 + f2 * f2;
    const double r = std::sqrt(sum);
    return numeric(0,
                   QStringLiteral("Forces of %1 N and %2 N act on a body at right angles to each other. "
                                  "What is the size of their resultant?")
                       .arg(n(f1), n(f2)),
                   {QStringLiteral("At right angles: R² = F₁² + F₂² (Pythagoras)"),
                    QStringLiteral("R = √(%1² + %2²) = √%3 = %4 N").arg(n(f1), n(f2), n(sum), n(r)),
                    QStringLiteral("Its direction: tan α = %1 ÷ %2, α = %3° from the %2 N force.")
                        .arg(n(f2), n(f1), n(std::atan2(f2, f1) / kDegree, 1))},
                   r, QStringLiteral("N"));
}

ForceQuestion resultantAtAngle(SeededRandom& rng) {
    const double f1 = pick(rng, {5.0, 6.0, 8.0, 10.0});
    const double f2 = pick(rng, {4.0, 7.0, 9.0, 12.0});
    const double theta = pick(rng, {30.0, 45.0, 60.0, 120.0});
    const double r = forceResultant(f1, f2, theta).size;
    return numeric(1,
                   QStringLiteral("Two forces of %1 N and %2 N act at a point with %3° between them. "
                                  "Find the size of their resultant.")
                       .arg(n(f1), n(f2), n(theta)),
                   {QStringLiteral("R² = F₁² + F₂² + 2F₁F₂ cos θ (the parallelogram of forces)"),
                    QStringLiteral("R² = %1 + %2 + 2 × %3 × %4 × cos %5° = %6")
                        .arg(n(f1 * f1), n(f2 * f2), n(f1), n(f2), n(theta), n(r * r)),
                    QStringLiteral("R = %1 N").arg(n(r))},
                   r, QStringLiteral("N"));
}

ForceQuestion component(SeededRandom& rng) {
    const double f = pick(rng, {20.0, 40.0, 50.0, 80.0, 100.0});
    const double theta = pick(rng, {30.0, 37.0, 45.0, 60.0});
    const bool vertical = rng.nextBool();
    const double value = vertical ? f * std::sin(theta * kDegree) : f * std::cos(theta * kDegree);
    return numeric(2,
                   QStringLiteral("A force of %1 N pulls at %2° above the horizontal. What is its %3 component?")
                       .arg(n(f), n(theta), vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal")),
                   {vertical ? QStringLiteral("Vertical component = F sin θ")
                             : QStringLiteral("Horizontal component = F cos θ"),
                    QStringLiteral("= %1 × %2 %3° = %4 N")
                        .arg(n(f), vertical ? QStringLiteral("sin") : QStringLiteral("cos"), n(theta), n(value))},
                   value, QStringLiteral("N"));
}

ForceQuestion forceAndAcceleration(SeededRandom& rng) {
    const double m = pick(rng, {2.0, 4.0, 5.0, 8.0, 50.0, 1200.0});
    const double a = pick(rng, {0.5, 1.5, 2.0, 3.0, 4.0});
    const double f = m * a;
    if (rng.nextBool())
        return numeric(3,
                       QStringLiteral("What force gives a mass of %1 kg an acceleration of %2 m/s²?").arg(n(m), n(a)),
                       {QStringLiteral("F = ma"), QStringLiteral("= %1 × %2 = %3 N").arg(n(m), n(a), n(f))}, f,
                       QStringLiteral("N"));
    return numeric(3,
                   QStringLiteral("A resultant force of %1 N acts on a mass of %2 kg. What is its acceleration?")
                       .arg(n(f), n(m)),
                   {QStringLiteral("a = F ÷ m"), QStringLiteral("= %1 ÷ %2 = %3 m/s²").arg(n(f), n(m), n(a))}, a,
                   QStringLiteral("m/s²"));
}

ForceQuestion frictionOnTheFloor(SeededRandom& rng) {
    const double m = pick(rng, {2.0, 4.0, 5.0, 10.0});
    const double mu = pick(rng, {0.1, 0.2, 0.25, 0.3});
    const double friction = kG * mu * m;
    std::vector<double> pulls;
    for (double pull : {30.0, 40.0, 60.0, 80.0})
        if (pull > friction + 5) pulls.push_back(pull);
    const double pull = pick(rng, pulls);
    const double a = PulledBlock{.mass = m, .pull = pull, .mu = mu, .slope = 0}.acceleration();
    return numeric(4,
                   QStringLiteral("A block of mass %1 kg is pulled along a rough horizontal floor by a horizontal "
                                  "force of %2 N. The coefficient of friction is %3. Find its acceleration. "
                                  "(g = 10 m/s²)")
                       .arg(n(m), n(pull), n(mu)),
                   {QStringLiteral("Friction = μR = μmg = %1 × %2 × 10 = %3 N").arg(n(mu), n(m), n(friction)),
                    QStringLiteral("Net force = %1 − %2 = %3 N").arg(n(pull), n(friction), n(pull - friction)),
                    QStringLiteral("a = net force ÷ m = %1 ÷ %2 = %3 m/s²").arg(n(pull - friction), n(m), n(a))},
                   a, QStringLiteral("m/s²"));
}

ForceQuestion smoothSlope(SeededRandom& rng) {
    const double theta = pick(rng, {30.0, 37.0, 45.0, 53.0, 60.0});
    const double a = kG * std::sin(theta * kDegree);
    return numeric(5,
                   QStringLiteral("A box slides down a smooth (frictionless) slope inclined at %1° to the horizontal. "
                                  "What is its acceleration? (g = 10 m/s²)")
                       .arg(n(theta)),
                   {QStringLiteral("Along the slope only the part of the weight mg sin θ acts, so a = g sin θ"),
                    QStringLiteral("= 10 × sin %1° = %2 m/s² (whatever its mass)").arg(n(theta), n(a))},
                   a, QStringLiteral("m/s²"));
}

ForceQuestion moveOffTogether(SeededRandom& rng) {
    const double m1 = pick(rng, {1.0, 2.0, 3.0, 4.0});
    const double u1 = pick(rng, {3.0, 4.0, 6.0, 8.0});
    const double m2 = pick(rng, {1.0, 2.0, 4.0});
    const double v = Collision{.massA = m1, .velocityA = u1, .massB = m2, .velocityB = 0, .elastic = false}.v1();
    return numeric(6,
                   QStringLiteral("A trolley of mass %1 kg moving at %2 m/s hits a stationary trolley of mass %3 kg, "
                                  "and they move off together. What is their common velocity?")
                       .arg(n(m1), n(u1), n(m2)),
                   {QStringLiteral("Momentum is conserved: m₁u₁ + m₂u₂ = (m₁ + m₂)v"),
                    QStringLiteral("%1 × %2 + %3 × 0 = (%1 + %3)v").arg(n(m1), n(u1), n(m2)),
                    QStringLiteral("v = %1 ÷ %2 = %3 m/s").arg(n(m1 * u1), n(m1 + m2), n(v))},
                   v, QStringLiteral("m/s"));
}

ForceQuestion recoil(SeededRandom& rng) {
    const double gun = pick(rng, {2.0, 3.0, 4.0, 5.0});
    const double bullet = pick(rng, {0.01, 0.02, 0.05});
    const double speed = pick(rng, {200.0, 300.0, 400.0, 500.0});
    const double p = bullet * speed;
    const double v = p / gun;
    return numeric(7,
                   QStringLiteral("A gun of mass %1 kg fires a bullet of mass %2 kg at %3 m/s. "
                                  "With what speed does the gun recoil?")
                       .arg(n(gun), n(bullet), n(speed)),
                   {QStringLiteral("Before firing, the total momentum is zero; so it is zero after: MV = mv, "
                                   "in opposite directions"),
                    QStringLiteral("%1 × V = %2 × %3 = %4").arg(n(gun), n(bullet), n(speed), n(p)),
                    QStringLiteral("V = %1 ÷ %2 = %3 m/s").arg(n(p), n(gun), n(v))},
                   v, QStringLiteral("m/s"));
}

ForceQuestion stoppingForce(SeededRandom& rng) {
    const double m = pick(rng, {0.2, 0.5, 0.4, 2.0});
    const double u = pick(rng, {10.0, 20.0, 30.0});
    const double t = pick(rng, {0.05, 0.1, 0.2});
    const double p = m * u;
    const double f = p / t;
    return numeric(8,
                   QStringLiteral("A ball of mass %1 kg moving at %2 m/s is brought to rest in %3 s. "
                                  "What is the average force that stops it?")
                       .arg(n(m), n(u), n(t)),
                   {QStringLiteral("Impulse = Ft = change of momentum = m(v − u)"),
                    QStringLiteral("Change of momentum = %1 × (0 − %2) = −%3 kg m/s").arg(n(m), n(u), n(p)),
                    QStringLiteral("F = %1 ÷ %2 = %3 N (against its motion)").arg(n(p), n(t), n(f))},
                   f, QStringLiteral("N"));
}

ForceQuestion tension(SeededRandom& rng) {
    const double m = pick(rng, {0.2, 0.5, 1.0, 2.0});
    const double v = pick(rng, {2.0, 3.0, 4.0, 5.0});
    const double r = pick(rng, {0.5, 1.0, 2.0});
    const double f = centripetalForce(m, v, r);
    return numeric(9,
                   QStringLiteral("A stone of mass %1 kg on a string is whirled in a horizontal circle of radius %2 m "
                                  "at a steady %3 m/s. What is the tension in the string?")
                       .arg(n(m), n(r), n(v)),
                   {QStringLiteral("The tension is the centripetal force: F = mv² ÷ r"),
                    QStringLiteral("= %1 × %2² ÷ %3 = %4 N").arg(n(m), n(v), n(r), n(f))},
                   f, QStringLiteral("N"));
}

ForceQuestion laws(SeededRandom& rng) {
    const ChoiceRow& row = kChoiceRows[rng.nextInt(std::uint32_t(std::size(kChoiceRows)))];
    ForceQuestion q;
    q.kind = ForceQuestion::kChoiceKind;
    q.text = QString::fromUtf8(row.stem);
    q.working = {QString::fromUtf8(row.why)};
    q.correct = QString::fromUtf8(row.correct);
    q.choices = shuffledChoices(rng, {q.correct, QString::fromUtf8(row.wrong[0]), QString::fromUtf8(row.wrong[1]),
                                      QString::fromUtf8(row.wrong[2])});
    return q;
}

} // namespace

ForceQuestion ForceQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

ForceQuestion ForceQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: return resultantAtRightAngles(rng);
    case 1: return resultantAtAngle(rng);
    case 2: return component(rng);
    case 3: return forceAndAcceleration(rng);
    case 4: return frictionOnTheFloor(rng);
    case 5: return smoothSlope(rng);
    case 6: return moveOffTogether(rng);
    case 7: return recoil(rng);
    case 8: return stoppingForce(rng);
    case 9: return tension(rng);
    default: return laws(rng);
    }
}

std::optional<double> readForceAnswer(const QString& typed) {
    static const QRegularExpression number(QStringLiteral(R"(\d*\.?\d+)"));
    QString text = typed;
    text.remove(u',');
    const auto match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

bool ForceQuestion::check(const QString& given) const {
    if (isChoice()) return choiceCheck(given, correct);
    const auto value = readForceAnswer(given);
    return value && answer && withinTolerance(*value, *answer, {.fraction = 0.01, .floor = 0.011});
}

QString ForceQuestion::answerText() const {
    if (isChoice() || !answer) return correct;
    QString text = forceText(*answer);
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

} // namespace qb::forces
