#include "quillbrook_desktop/screens/tools/machines/machines_model.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb::machines {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

QString cm(double x) { return m2(x) + QStringLiteral(" cm"); }

MachineQuestion numeric(int kind, QString text, QStringList working, double answer, QString unit) {
    return numericQuestion<MachineQuestion>(kind, std::move(text), std::move(working), answer, std::move(unit));
}

} // namespace

QString m2(double x) {
    if (!std::isfinite(x)) return fixedText(x, 2);
    const double whole = std::round(x);
    if (std::abs(x - whole) < 1e-9) return whole == 0 ? QStringLiteral("0") : fixedText(whole, 0);
    QString text = fixedText(x, 2);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) return text + QStringLiteral(".00");
    while (text.size() - point - 1 < 2) text += u'0';
    return text;
}

double Beam::clockwise() const {
    double sum = 0;
    for (const Load& l : loads)
        if (l.position > 0) sum += l.weight * l.position;
    return sum;
}

double Beam::anticlockwise() const {
    double sum = 0;
    for (const Load& l : loads)
        if (l.position < 0) sum += l.weight * -l.position;
    return sum;
}

bool Beam::balanced() const { return std::abs(turn()) < 1e-9; }

double Beam::tiltTarget() const { return std::clamp(turn() / 600, -1.0, 1.0); }

BeamTexts beamTexts(const std::array<Load, 3>& loads) {
    const Beam beam{{loads.begin(), loads.end()}};
    const Load &a = loads[0], &b = loads[1], &c = loads[2];
    BeamTexts t;
    t.anticlockwise = m2(a.weight) + " × " + m2(std::abs(a.position)) + " + " + m2(b.weight) + " × "
        + m2(std::abs(b.position)) + " = " + m2(beam.anticlockwise()) + " N cm";
    t.clockwise = m2(c.weight) + " × " + m2(std::abs(c.position)) + " = " + m2(beam.clockwise()) + " N cm";
    if (beam.balanced()) {
        t.verdict = QStringLiteral("Balanced: the moments are equal.");
        t.verdictReading = QStringLiteral("balanced: the moments are equal");
        t.balanceReading = QStringLiteral("where it is: balanced");
        return t;
    }
    const QString way = beam.turn() > 0 ? QStringLiteral("clockwise") : QStringLiteral("anticlockwise");
    const QString by = m2(std::abs(beam.turn()));
    t.verdict = "The " + way + " moment is bigger by " + by + " N cm: the beam turns " + way + ".";
    t.verdictReading = "turns " + way + ": that moment is bigger by " + by + " N cm";
    if (c.weight > 0) {
        const double at = beam.anticlockwise() / c.weight;
        t.hint = "To balance, C would hang at " + cm(at) + ".";
        t.balanceReading = cm(at);
    } else {
        t.balanceReading = QStringLiteral("C has no load");
    }
    return t;
}

const MachineInfo& machineInfo(Machine machine) {
    static const std::array<MachineInfo, 5> table{{
        {QStringLiteral("lever"), QStringLiteral("Lever"), 60, 20, QString::fromUtf8("VR = effort arm ÷ load arm"),
         {QStringLiteral("Effort arm"), 5, 100, 95}, SizeSlider{QStringLiteral("Load arm"), 5, 100, 95}},
        {QStringLiteral("pulley"), QStringLiteral("Pulley system"), 4, 0,
         QStringLiteral("VR = number of strands holding up the load"),
         {QStringLiteral("Strands holding the load"), 1, 6, 5}, std::nullopt},
        {QStringLiteral("incline"), QStringLiteral("Inclined plane"), 30, 0,
         QString::fromUtf8("VR = length of the slope ÷ height = 1 ÷ sin θ"),
         {QStringLiteral("Angle of the slope"), 5, 60, 55}, std::nullopt},
        {QStringLiteral("wheel"), QStringLiteral("Wheel and axle"), 40, 8,
         QString::fromUtf8("VR = radius of the wheel ÷ radius of the axle"),
         {QStringLiteral("Wheel radius"), 10, 60, 50}, SizeSlider{QStringLiteral("Axle radius"), 2, 20, 18}},
        {QStringLiteral("screw"), QStringLiteral("Screw jack"), 35, 1,
         QString::fromUtf8("VR = 2π × length of the handle ÷ pitch"),
         {QStringLiteral("Handle length"), 10, 70, 60}, SizeSlider{QStringLiteral("Pitch"), 0.2, 2, 18}},
    }};
    return table[static_cast<std::size_t>(machine)];
}

std::optional<Machine> machineNamed(const QString& name) {
    for (Machine m : kMachines)
        if (machineInfo(m).name == name) return m;
    return std::nullopt;
}

double MachineSum::vr() const {
    switch (machine) {
    case Machine::lever: return first / second;
    case Machine::pulley: return first;
    case Machine::incline: return 1 / std::sin(first * kDegree);
    case Machine::wheel: return first / second;
    case Machine::screw: return 2 * std::numbers::pi * first / second;
    }
    return 0;
}

std::vector<std::pair<QString, QString>> MachineSum::working() const {
    const QString percent = m2(100 * efficiency);
    return {
        {machineInfo(machine).rule, "= " + m2(vr())},
        {QString::fromUtf8("MA = efficiency × VR"), percent + "% × " + m2(vr()) + " = " + m2(ma())},
        {QString::fromUtf8("Effort = load ÷ MA"), m2(load) + " ÷ " + m2(ma()) + " = " + m2(load / ma()) + " N"},
        {QString::fromUtf8("Work out ÷ work in"),
         QString::fromUtf8("load × its distance ÷ (effort × its distance) = MA ÷ VR = ") + percent + "%"},
    };
}

MachineQuestion MachineQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

MachineQuestion MachineQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double w = pick(rng, {10.0, 20.0, 30.0, 40.0});
        const double a = pick(rng, {20.0, 30.0, 40.0});
        const double b = pick(rng, {10.0, 15.0, 20.0, 25.0, 60.0});
        const double answer = w * a / b;
        return numeric(0,
                       "A uniform metre rule is balanced at its centre. A " + m2(w) + " N weight hangs " + m2(a)
                           + " cm to the left of the centre. What weight, " + m2(b)
                           + " cm to the right, balances it?",
                       {QStringLiteral("Principle of moments: anticlockwise moments = clockwise moments about the "
                                       "pivot."),
                        m2(w) + " × " + m2(a) + " = W × " + m2(b),
                        "W = " + m2(w * a) + " ÷ " + m2(b) + " = " + m2(answer) + " N"},
                       answer, QStringLiteral("N"));
    }
    case 1: {
        const double w = pick(rng, {12.0, 15.0, 20.0, 30.0});
        const double a = pick(rng, {20.0, 25.0, 40.0});
        const double v = pick(rng, {10.0, 20.0, 25.0, 40.0});
        const double answer = w * a / v;
        return numeric(1,
                       "On a see-saw pivoted at its middle, a " + m2(w) + " N load sits " + m2(a)
                           + " cm from the pivot. How far on the other side must a " + m2(v)
                           + " N load sit to balance it?",
                       {m2(w) + " × " + m2(a) + " = " + m2(v) + " × d",
                        "d = " + m2(w * a) + " ÷ " + m2(v) + " = " + m2(answer) + " cm"},
                       answer, QStringLiteral("cm"));
    }
    case 2: {
        const double r = pick(rng, {3.0, 4.0, 5.0, 6.0});
        const double e = pick(rng, {0.6, 0.75, 0.8, 0.9});
        const double load = pick(rng, {300.0, 600.0, 900.0, 1200.0});
        const double effort = load / (r * e);
        const double ma = load / effort;
        return numeric(2,
                       "A pulley system with a velocity ratio of " + m2(r) + " raises a load of " + m2(load)
                           + " N with an effort of " + m2(effort)
                           + " N. Find its efficiency (as a percentage).",
                       {QString::fromUtf8("MA = load ÷ effort = ") + m2(load) + " ÷ " + m2(effort) + " = " + m2(ma),
                        QString::fromUtf8("Efficiency = MA ÷ VR × 100% = ") + m2(ma) + " ÷ " + m2(r)
                            + " × 100% = " + m2(100 * e) + "%"},
                       100 * e, QStringLiteral("%"));
    }
    case 3: {
        const double theta = 30;
        const double load = pick(rng, {200.0, 500.0, 800.0});
        const double e = pick(rng, {0.5, 0.8, 1.0});
        const MachineSum sum{Machine::incline, theta, 0, load, e};
        return numeric(3,
                       "A load of " + m2(load) + " N is pulled up a slope inclined at " + m2(theta)
                           + "° to the horizontal. If the efficiency is " + m2(100 * e)
                           + "%, what effort is needed along the slope?",
                       {"VR = 1 ÷ sin " + m2(theta) + "° = " + m2(sum.vr()),
                        "MA = " + m2(100 * e) + "% × " + m2(sum.vr()) + " = " + m2(sum.ma()),
                        "Effort = " + m2(load) + " ÷ " + m2(sum.ma()) + " = " + m2(sum.effort()) + " N"},
                       sum.effort(), QStringLiteral("N"));
    }
    case 4: {
        const double wheel = pick(rng, {20.0, 30.0, 40.0, 50.0});
        const double axle = pick(rng, {4.0, 5.0, 8.0, 10.0});
        const double answer = wheel / axle;
        return numeric(4,
                       "A wheel and axle has a wheel of radius " + m2(wheel) + " cm and an axle of radius " + m2(axle)
                           + " cm. Find its velocity ratio.",
                       {QString::fromUtf8("VR = radius of the wheel ÷ radius of the axle"),
                        "= " + m2(wheel) + " ÷ " + m2(axle) + " = " + m2(answer)},
                       answer, QString());
    }
    default: {
        const double handle = pick(rng, {35.0, 42.0, 49.0, 70.0});
        const double pitch = pick(rng, {0.5, 1.0, 0.2});
        // The textbook's π: 2 × 22/7 = 44/7.
        const double answer = 44.0 / 7.0 * handle / pitch;
        return numeric(5,
                       "A screw jack has a handle " + m2(handle) + " cm long and a pitch of " + m2(pitch)
                           + " cm. Find its velocity ratio. (Take π = 22/7.)",
                       {"One turn of the handle moves the effort round a circle of radius " + m2(handle)
                            + " cm, and lifts the load by one pitch.",
                        "VR = 2πr ÷ p = 2 × 22/7 × " + m2(handle) + " ÷ " + m2(pitch) + " = " + m2(answer)},
                       answer, QString());
    }
    }
}

bool MachineQuestion::check(const QString& typed) const {
    return answer && numericCheck(typed, *answer, Tolerance{0.01, 0.02});
}

QString MachineQuestion::answerText() const {
    const QString value = m2(answer.value_or(0));
    return unit.isEmpty() ? value : value + " " + unit;
}

BeamFrame beamFrame(double width, double height, double tilt) {
    BeamFrame f;
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(tilt) || width <= 0 || height <= 0)
        return f;
    f.pivot = QPointF(width / 2, 0.45 * height);
    f.half = std::min(0.42 * width, 330.0);
    f.perCm = f.half / 50;
    f.angle = 0.26 * std::clamp(tilt, -2.0, 2.0);
    f.along = QPointF(std::cos(f.angle), std::sin(f.angle));
    return f;
}

InclineFrame inclineFrame(double width, double height, double angleDegrees) {
    InclineFrame f;
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(angleDegrees) || width <= 0 || height <= 0)
        return f;
    const double base = std::min(0.7 * width, 460.0);
    f.foot = QPointF(width / 2 - base / 2, 0.78 * height);
    f.corner = QPointF(f.foot.x() + base, f.foot.y());
    const double rise = std::clamp(base * std::tan(angleDegrees * kDegree), 0.0, 0.65 * height);
    f.top = QPointF(f.foot.x() + base, f.foot.y() - rise);
    const QPointF slope = f.top - f.foot;
    const double length = std::hypot(slope.x(), slope.y());
    if (!(length > 0) || !std::isfinite(length)) return f;
    f.up = slope / length;
    f.off = QPointF(f.up.y(), -f.up.x());
    f.middle = f.foot + f.up * (length / 2);
    f.drawable = true;
    return f;
}

} // namespace qb::machines
