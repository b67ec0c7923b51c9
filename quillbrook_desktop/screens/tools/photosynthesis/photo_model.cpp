#include "quillbrook_desktop/screens/tools/photosynthesis/photo_model.h"

#include "quillbrook/core/number_text.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace qb::photo {

QString num(double value, int places) { return fixedText(value, places); }

double Pondweed::light() const {
    const double q = 10 / distance;
    return q * q * 100;
}

double Pondweed::byLight() const { return light() * 0.6; }

double Pondweed::cap() const { return (co2 + 0.05) * 40; }

double Pondweed::warmth() const {
    if (temperature <= 32) return std::pow(2.0, (temperature - 32) / 10);
    const double over = (temperature - 32) / 16;
    return std::max(0.0, 1 - over * over);
}

double Pondweed::least() const { return std::min(std::min(byLight(), cap()), 48.0); }

double Pondweed::rate() const { return warmth() * least(); }

double Pondweed::rateAt(double x) const { return warmth() * std::min(std::min(x * 0.6, cap()), 48.0); }

QString Pondweed::limiting() const {
    if (temperature > 40) return QStringLiteral("Too hot: the enzymes are being damaged, and the rate falls whatever the light");
    const double m = least();
    if (m == byLight()) return QStringLiteral("Light is the limiting factor: move the lamp closer");
    if (m != cap())
        return QStringLiteral(
            "Temperature is the limiting factor: light and carbon dioxide are plentiful, so the enzymes set the pace");
    return QStringLiteral("Carbon dioxide is the limiting factor: add more hydrogencarbonate");
}

double Enzyme::activity(double celsius, double ph) const {
    double warm = 0;
    if (celsius <= 37) {
        warm = std::pow(2.0, (celsius - 37) / 10);
    } else {
        const double over = (celsius - 37) / 13;
        warm = std::max(0.0, 1 - over * over);
    }
    const double off = (ph - bestPh) / 1.5;
    return warm * std::exp(-off * off);
}

bool Enzyme::denatured(double celsius, double ph) const { return celsius >= 50 || std::abs(ph - bestPh) > 4; }

std::optional<double> Enzyme::digestTime(double celsius, double ph) const {
    const double a = activity(celsius, ph);
    if (!(a >= 0.02)) return std::nullopt;
    return 60 / a;
}

const std::array<Enzyme, 4>& enzymeTable() {
    static const std::array<Enzyme, 4> table{{
        {QStringLiteral("amylase"), QStringLiteral("Salivary amylase"), QStringLiteral("the mouth"), QStringLiteral("starch"),
         QStringLiteral("maltose"), 7},
        {QStringLiteral("pepsin"), QStringLiteral("Pepsin"), QStringLiteral("the stomach"), QStringLiteral("protein"),
         QStringLiteral("polypeptides"), 2},
        {QStringLiteral("trypsin"), QStringLiteral("Trypsin"), QStringLiteral("the small intestine"), QStringLiteral("protein"),
         QStringLiteral("polypeptides"), 8},
        {QStringLiteral("lipase"), QStringLiteral("Lipase"), QStringLiteral("the small intestine"), QStringLiteral("fats and oils"),
         QStringLiteral("fatty acids and glycerol"), 8},
    }};
    return table;
}

namespace {

struct Limit {
    const char* question;
    const char* answer;
    const char* reason;
};

const std::array<Limit, 3> kLimits{{
    {"At a low light intensity, adding more hydrogencarbonate does not change the rate of photosynthesis. What is the limiting "
     "factor?",
     "Light intensity",
     "Only the factor in shortest supply can raise the rate. Here more carbon dioxide made no difference, so light was holding it "
     "back."},
    {"In bright light, moving the lamp even closer does not change the rate of photosynthesis, but adding hydrogencarbonate raises "
     "it. What was the limiting factor?",
     "Carbon dioxide concentration", "The rate rose only when carbon dioxide was added, so carbon dioxide was in shortest supply."},
    {"In bright light with plenty of carbon dioxide, warming the water from 15 \u00B0C to 25 \u00B0C raises the rate. What was "
     "the limiting factor?",
     "Temperature", "Light and carbon dioxide were plentiful; warming speeded the enzymes, so temperature was limiting."},
}};

PhotoQuestion choice(int kind, QString text, const QStringList& options, QString why, SeededRandom& rng) {
    PhotoQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.working = {std::move(why)};
    auto [choices, index] = PhotoQuestion::shuffle(rng, options);
    q.correctIndex = index;
    q.correct = choices[index];
    q.choices = std::move(choices);
    return q;
}

} // namespace

std::pair<QStringList, int> PhotoQuestion::shuffle(SeededRandom& rng, const QStringList& options) {
    QList<int> order;
    for (int i = 0; i < options.size(); ++i) order << i;
    rng.shuffle(order);
    QStringList shown;
    for (int i : order) shown << options[i];
    return {shown, int(order.indexOf(0))};
}

PhotoQuestion PhotoQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

PhotoQuestion PhotoQuestion::make(int kind, SeededRandom& rng) {
    switch (kind) {
    case 0: {
        const double b = pick(rng, {8.0, 12.0, 15.0, 20.0, 25.0});
        const double t = pick(rng, {2.0, 3.0, 4.0, 5.0});
        return numericQuestion<PhotoQuestion>(
            0,
            QStringLiteral("A piece of pondweed under a lamp gave off ") + num(b * t) + QStringLiteral(" bubbles of gas in ") + num(t) +
                QStringLiteral(" minutes. What was the rate of photosynthesis, in bubbles per minute?"),
            {QStringLiteral("Rate = bubbles \u00F7 time"),
             QStringLiteral("= ") + num(b * t) + QStringLiteral(" \u00F7 ") + num(t) + QStringLiteral(" = ") + num(b) +
                 QStringLiteral(" bubbles per minute")},
            b, QStringLiteral("bubbles per minute"));
    }
    case 1: {
        const double d1 = pick(rng, {20.0, 30.0, 40.0, 60.0});
        const double k = pick(rng, {2.0, 3.0, 4.0});
        const double d2 = d1 / k;
        return numericQuestion<PhotoQuestion>(
            1,
            QStringLiteral("A lamp is moved from ") + num(d1) + QStringLiteral(" cm to ") + num(d2) +
                QStringLiteral(" cm from a pondweed. How many times brighter is the light at the plant? (Light intensity varies as "
                               "1/d\u00B2.)"),
            {QStringLiteral("Intensity \u221D 1/d\u00B2: new \u00F7 old = (old distance \u00F7 new distance)\u00B2"),
             QStringLiteral("= (") + num(d1) + QStringLiteral(" \u00F7 ") + num(d2) + QStringLiteral(")\u00B2 = ") + num(k) +
                 QStringLiteral("\u00B2 = ") + num(k * k) + QStringLiteral(" times")},
            k * k, {});
    }
    case 2: {
        const double t = pick(rng, {20.0, 25.0, 40.0, 50.0, 80.0});
        return numericQuestion<PhotoQuestion>(
            2,
            QStringLiteral("In the starch\u2013iodine test, amylase took ") + num(t) +
                QStringLiteral(" s to digest all the starch. Taking the rate of reaction as 1 \u00F7 time, find the rate in "
                               "s\u207B\u00B9."),
            {QStringLiteral("Rate = 1 \u00F7 time"),
             QStringLiteral("= 1 \u00F7 ") + num(t) + QStringLiteral(" = ") + num(1 / t, 4) + QStringLiteral(" s\u207B\u00B9")},
            1 / t, QStringLiteral("s\u207B\u00B9"));
    }
    case 3: {
        const double r = pick(rng, {10.0, 12.0, 16.0, 20.0, 24.0});
        const double p = pick(rng, {25.0, 50.0, 75.0, 100.0});
        const double r2 = (p / 100 + 1) * r;
        return numericQuestion<PhotoQuestion>(
            3,
            QStringLiteral("Moving the lamp closer raised the rate from ") + num(r) + QStringLiteral(" to ") + num(r2) +
                QStringLiteral(" bubbles per minute. What was the percentage increase?"),
            {QStringLiteral("Increase = ") + num(r2) + QStringLiteral(" \u2212 ") + num(r) + QStringLiteral(" = ") + num(r2 - r),
             QStringLiteral("Percentage increase = ") + num(r2 - r) + QStringLiteral(" \u00F7 ") + num(r) +
                 QStringLiteral(" \u00D7 100 = ") + num(p) + QStringLiteral("%")},
            p, QStringLiteral("%"));
    }
    case 4: {
        const Limit& row = pick(rng, kLimits);
        QStringList options{QString::fromUtf8(row.answer)};
        for (const char* other : {"Light intensity", "Carbon dioxide concentration", "Temperature", "Water"})
            if (QString::fromUtf8(other) != options.front()) options << QString::fromUtf8(other);
        return choice(4, QString::fromUtf8(row.question), options, QString::fromUtf8(row.reason), rng);
    }
    case 5: {
        const Enzyme& e = enzymeTable()[rng.nextInt(3)];
        const QString phrase = e.bestPh < 6   ? QStringLiteral("which is acidic (hydrochloric acid)")
                               : e.bestPh > 7 ? QStringLiteral("which is slightly alkaline (bile and pancreatic juice)")
                                              : QStringLiteral("where saliva is about neutral");
        QStringList options{QStringLiteral("pH ") + num(e.bestPh)};
        for (double v : {2.0, 7.0, 8.0, 11.0})
            if (v != e.bestPh && options.size() < 4) options << QStringLiteral("pH ") + num(v);
        return choice(5,
                      QStringLiteral("At about which pH does ") + e.name.toLower() + QStringLiteral(", which works in ") + e.place +
                          QStringLiteral(", work best?"),
                      options,
                      e.name + QStringLiteral(" works in ") + e.place + QStringLiteral(", ") + phrase +
                          QStringLiteral(": its best pH is about ") + num(e.bestPh) + QStringLiteral("."),
                      rng);
    }
    case 6:
        return choice(6, QStringLiteral("Amylase that has been boiled and then cooled no longer digests starch. Why?"),
                      {QStringLiteral("Its active site has lost its shape"), QStringLiteral("It has been used up"),
                       QStringLiteral("The substrate has changed"), QStringLiteral("It has become more acidic")},
                      QStringLiteral("Heat breaks the bonds that hold the enzyme's shape: the active site no longer fits the "
                                     "substrate. It is denatured, and cooling does not bring the shape back."),
                      rng);
    default: break;
    }
    return choice(7, QStringLiteral("Which gas is in the bubbles given off by pondweed in the light?"),
                  {QStringLiteral("Oxygen"), QStringLiteral("Carbon dioxide"), QStringLiteral("Nitrogen"), QStringLiteral("Hydrogen")},
                  QStringLiteral("6CO\u2082 + 6H\u2082O \u2192 C\u2086H\u2081\u2082O\u2086 + 6O\u2082: the gas made is oxygen, which "
                                 "relights a glowing splint."),
                  rng);
}

bool PhotoQuestion::check(const QString& typed) const {
    if (isChoice() || !answer) return false;
    return numericCheck(typed, *answer, Tolerance{0.005, 0.0005});
}

QString PhotoQuestion::answerText() const {
    if (isChoice() || !answer) return choices ? choices->value(correctIndex) : correct;
    QString text = num(*answer, 4);
    if (unit == QStringLiteral("%")) return text + unit;
    if (!unit.isEmpty()) text += u' ' + unit;
    return text;
}

} // namespace qb::photo
