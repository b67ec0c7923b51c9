#include "quillbrook_desktop/screens/tools/magnet/magnet_question.h"

#include "quillbrook_desktop/screens/tools/magnet/magnet_model.h"

#include <QList>

#include <array>
#include <cmath>
#include <numbers>

namespace qb::magnet {

namespace {

const QString kTimes = QStringLiteral(" \u00D7 ");
const QString kOver = QStringLiteral(" \u00F7 ");

QString g(double x) { return groupedText(x); }

MagnetQuestion numeric(int kind, QString text, double answer, QString unit, QStringList working) {
    MagnetQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.answer = answer;
    q.unit = std::move(unit);
    q.working = std::move(working);
    return q;
}

MagnetQuestion choice(int kind, SeededRandom& rng, QString text, const QStringList& rightFirst, QStringList working) {
    MagnetQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = std::move(working);
    auto [options, right] = MagnetQuestion::shuffle(rng, rightFirst);
    q.correct = options[right];
    q.correctIndex = right;
    q.choices = std::move(options);
    return q;
}

struct Theory {
    const char* question;
    const char* right;
    const char* wrong[3];
    const char* why;
};
const std::array<Theory, 4> kTheory{{
    {"Which of these would NOT make a d.c. motor turn faster?", "Reversing the current",
     {"Using a stronger magnet", "Putting more turns on the coil", "Increasing the current"},
     "Reversing the current only reverses the force, so the motor turns the other way at the same speed."},
    {"Why does a transformer not work on steady d.c.?", "A steady current makes no changing magnetic field",
     {"D.c. is too weak", "The iron core blocks d.c.", "D.c. flows only in the secondary"},
     "A voltage is induced only while the magnetic field through the secondary is changing; steady d.c. gives a field "
     "that does not change."},
    {"Why is electricity sent over long distances at a very high voltage?",
     "The current is smaller, so less power is lost as heat",
     {"High voltage travels faster", "The cables need no insulation", "The power station makes more power"},
     "For the same power, a higher voltage means a smaller current, and the heat lost in the cables, I\u00B2R, falls "
     "with the square of the current."},
    {"What is the core of a transformer made of laminated (layered) soft iron for?", "To cut energy lost to eddy currents",
     {"To make the transformer lighter", "To keep the coils apart", "To raise the output voltage"},
     "Soft iron is easily magnetised and demagnetised; thin insulated layers stop large eddy currents flowing round the "
     "core and wasting energy as heat."},
}};

struct Fleming {
    const char* field;
    const char* current;
    const char* motion;
};
const std::array<Fleming, 4> kFleming{{
    {"to the right", "into the page", "downwards"},
    {"to the right", "out of the page", "upwards"},
    {"to the left", "into the page", "upwards"},
    {"to the left", "out of the page", "downwards"},
}};

} // namespace

std::pair<QStringList, int> MagnetQuestion::shuffle(SeededRandom& rng, const QStringList& options) {
    QList<int> order;
    for (int i = 0; i < options.size(); ++i) order << i;
    rng.shuffle(order);
    QStringList shuffled;
    int right = 0;
    for (int i = 0; i < order.size(); ++i) {
        shuffled << options[order[i]];
        if (order[i] == 0) right = i;
    }
    return {shuffled, right};
}

MagnetQuestion MagnetQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

MagnetQuestion MagnetQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double np = pick(rng, {100.0, 200.0, 500.0, 1000.0, 2000.0});
        const double r = pick(rng, {0.05, 0.1, 0.25, 0.5, 2.0, 4.0, 10.0});
        const double ns = np * r;
        const double vp = pick(rng, {120.0, 240.0});
        const double vs = vp * ns / np;
        return numeric(0,
                       QStringLiteral("A transformer has ") + g(np) + QStringLiteral(" turns on its primary coil and ") +
                           g(ns) + QStringLiteral(" on its secondary. The primary is connected to ") + g(vp) +
                           QStringLiteral(" V a.c. Find the secondary voltage."),
                       vs, QStringLiteral("V"),
                       {QStringLiteral("Vs \u00F7 Vp = Ns \u00F7 Np, so Vs = Vp \u00D7 Ns \u00F7 Np"),
                        QStringLiteral("= ") + g(vp) + kTimes + g(ns) + kOver + g(np) + QStringLiteral(" = ") + g(vs) +
                            QStringLiteral(" V")});
    }
    case 1: {
        const double vp = pick(rng, {240.0, 120.0});
        const double vs = pick(rng, {6.0, 12.0, 24.0, 48.0, 60.0});
        const double np = pick(rng, {800.0, 1200.0, 2400.0, 4800.0});
        const double ns = np * vs / vp;
        return numeric(1,
                       QStringLiteral("A transformer steps ") + g(vp) + QStringLiteral(" V down to ") + g(vs) +
                           QStringLiteral(" V. Its primary has ") + g(np) +
                           QStringLiteral(" turns. How many turns are on its secondary?"),
                       ns, QStringLiteral("turns"),
                       {QStringLiteral("Ns \u00F7 Np = Vs \u00F7 Vp, so Ns = Np \u00D7 Vs \u00F7 Vp"),
                        QStringLiteral("= ") + g(np) + kTimes + g(vs) + kOver + g(vp) + QStringLiteral(" = ") + g(ns) +
                            QStringLiteral(" turns")});
    }
    case 2: {
        const double vp = pick(rng, {240.0, 220.0});
        const double vs = pick(rng, {12.0, 24.0, 60.0, 110.0});
        const double ip = pick(rng, {0.2, 0.5, 1.0, 2.0});
        const double is = vp * ip / vs;
        return numeric(2,
                       QStringLiteral("An ideal transformer takes ") + g(ip) + QStringLiteral(" A from a ") + g(vp) +
                           QStringLiteral(" V supply and gives ") + g(vs) +
                           QStringLiteral(" V. Find the current in its secondary."),
                       is, QStringLiteral("A"),
                       {QStringLiteral("An ideal transformer wastes nothing: Vp \u00D7 Ip = Vs \u00D7 Is"),
                        QStringLiteral("Is = ") + g(vp) + kTimes + g(ip) + kOver + g(vs) + QStringLiteral(" = ") + v(is) +
                            QStringLiteral(" A")});
    }
    case 3: {
        const double pin = pick(rng, {200.0, 400.0, 500.0, 1000.0});
        const double e = pick(rng, {0.75, 0.8, 0.9, 0.95});
        return numeric(3,
                       QStringLiteral("A transformer takes in ") + g(pin) + QStringLiteral(" W and gives out ") +
                           g(pin * e) + QStringLiteral(" W. What is its efficiency?"),
                       100 * e, QStringLiteral("%"),
                       {QStringLiteral("Efficiency = power out \u00F7 power in \u00D7 100"),
                        QStringLiteral("= ") + g(pin * e) + kOver + g(pin) + QStringLiteral(" \u00D7 100 = ") +
                            g(100 * e) + QStringLiteral("%")});
    }
    case 4: {
        const double b = pick(rng, {0.1, 0.2, 0.4, 0.5, 1.5});
        const double i = pick(rng, {2.0, 3.0, 5.0, 10.0});
        const double l = pick(rng, {0.05, 0.1, 0.2, 0.25, 0.5});
        const double f = b * i * l;
        return numeric(4,
                       QStringLiteral("A wire ") + g(100 * l) + QStringLiteral(" cm long carries a current of ") + g(i) +
                           QStringLiteral(" A at right angles to a magnetic field of ") + g(b) +
                           QStringLiteral(" T. Find the force on it."),
                       f, QStringLiteral("N"),
                       {QStringLiteral("F = BIL (the field and current at right angles)"),
                        QStringLiteral("= ") + g(b) + kTimes + g(i) + kTimes + g(l) + QStringLiteral(" = ") + v(f) +
                            QStringLiteral(" N")});
    }
    case 5: {
        const double b = pick(rng, {0.2, 0.4, 0.5});
        const double i = pick(rng, {2.0, 4.0, 5.0});
        const double l = pick(rng, {0.1, 0.2, 0.5});
        const double theta = pick(rng, {30.0, 60.0});
        const double bil = b * i * l, s = std::sin(theta * std::numbers::pi / 180);
        const double f = bil * s;
        return numeric(5,
                       QStringLiteral("A wire ") + g(100 * l) + QStringLiteral(" cm long carrying ") + g(i) +
                           QStringLiteral(" A lies at ") + g(theta) + QStringLiteral("\u00B0 to a magnetic field of ") +
                           g(b) + QStringLiteral(" T. Find the force on it."),
                       f, QStringLiteral("N"),
                       {QStringLiteral("F = BIL sin \u03B8"),
                        QStringLiteral("= ") + g(b) + kTimes + g(i) + kTimes + g(l) + QStringLiteral(" \u00D7 sin ") +
                            g(theta) + QStringLiteral("\u00B0 = ") + groupedText(bil, 3) + kTimes + groupedText(s, 3) +
                            QStringLiteral(" = ") + v(f) + QStringLiteral(" N")});
    }
    case 6: {
        const double p = pick(rng, {20000.0, 50000.0, 100000.0});
        const double volts = pick(rng, {5000.0, 10000.0, 20000.0});
        const double r = pick(rng, {2.0, 4.0, 5.0, 10.0});
        const double i = p / volts, loss = i * i * r;
        return numeric(6,
                       g(p / 1000) + QStringLiteral(" kW is sent along cables of total resistance ") + g(r) +
                           QStringLiteral(" \u03A9 at ") + g(volts) +
                           QStringLiteral(" V. How much power is wasted as heat in the cables?"),
                       loss, QStringLiteral("W"),
                       {QStringLiteral("The current: I = P \u00F7 V = ") + g(p) + kOver + g(volts) + QStringLiteral(" = ") +
                            g(i) + QStringLiteral(" A"),
                        QStringLiteral("Power lost = I\u00B2R = ") + g(i) + QStringLiteral("\u00B2 \u00D7 ") + g(r) +
                            QStringLiteral(" = ") + v(loss) + QStringLiteral(" W")});
    }
    case 7: {
        const Fleming& c = pick(rng, kFleming);
        const QString motion = QString::fromUtf8(c.motion);
        QStringList options{motion};
        for (const char* other : {"upwards", "downwards", "to the right", "to the left"})
            if (motion != QLatin1String(other)) options << QString::fromUtf8(other);
        return choice(7, rng,
                      QStringLiteral("A wire carrying a current ") + QString::fromUtf8(c.current) +
                          QStringLiteral(" lies in a magnetic field pointing ") + QString::fromUtf8(c.field) +
                          QStringLiteral(" across the page. Which way is it pushed?"),
                      options,
                      {QStringLiteral("Fleming's left-hand rule: First finger along the Field (") +
                       QString::fromUtf8(c.field) + QStringLiteral("), seCond finger along the Current (") +
                       QString::fromUtf8(c.current) + QStringLiteral("); the thuMb gives the Motion: ") + motion +
                       QStringLiteral(".")});
    }
    default: {
        const Theory& t = pick(rng, kTheory);
        QStringList options{QString::fromUtf8(t.right)};
        for (const char* wrong : t.wrong) options << QString::fromUtf8(wrong);
        return choice(8, rng, QString::fromUtf8(t.question), options, {QString::fromUtf8(t.why)});
    }
    }
}

bool MagnetQuestion::check(const QString& typed) const {
    return answer && numericCheck(typed, *answer, Tolerance{0.005, 0.005});
}

QString MagnetQuestion::answerText() const {
    if (isChoice()) return correct;
    QString text = v(answer.value_or(0));
    if (unit == QLatin1String("%")) return text + unit;
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

} // namespace qb::magnet
