#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_model.h"

#include "quillbrook/core/number_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <numbers>

namespace qb::electrostatics {

namespace {

const QString kMicro = QStringLiteral(" \u03BCC");
const QString kTimes = QStringLiteral(" \u00D7 ");

// A negative zero is zero: it reads and counts as one.
double plain(double x) { return x == 0 ? 0.0 : x; }

// Fixed notation keeping its trailing zeros, with the ASCII "-". Correctly
// rounded from the double, so an exact tie goes to the even digit: 442.5 pF
// (glass, 100 cm², 1 mm) reads 442, as the tables have it.
QString fixedKeeping(double x, int places) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, x);
    return QString::fromLatin1(buffer);
}

// Lengths here are of canvas vectors, far from overflow: hypot's care costs
// a third of a trace.
double length(const QPointF& v) { return std::sqrt(v.x() * v.x() + v.y() * v.y()); }

} // namespace

double coulomb(double q1, double q2, double r) { return q1 * 9e9 * 1e-6 * q2 * 1e-6 / (r * r); }

QString n(double x, int places) { return fixedText(x, places); }

QString ten(int power) {
    static const char16_t digits[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    QString text = QStringLiteral("10");
    for (const QChar c : QString::number(power)) {
        if (c == u'-') text += QChar(u'\u207B');
        else text += QChar(digits[c.digitValue()]);
    }
    return text;
}

QString sig(double x) {
    if (x == 0) return QStringLiteral("0");
    if (!std::isfinite(x)) return fixedText(x, 0);
    const int b = int(std::floor(std::log(std::fabs(x)) / 2.302585092994046));
    if (b >= -3 && b < 6) return fixedKeeping(x, std::max(2 - b, 0));
    const double scale = b >= 6 ? std::pow(10.0, b) : std::pow(10.0, double(b));
    return fixedKeeping(x / scale, 2) + kTimes + ten(b);
}

QString chargeText(double q) {
    q = plain(q);
    return (q > 0 ? QStringLiteral("+") : QString()) + n(q) + kMicro;
}

// ---------------------------------------------------------------- field lines

std::array<QPointF, 2> chargeCentres(double rCm, const QSizeF& size) {
    const double w = size.width();
    const QPointF c(w / 2, size.height() / 2);
    const double b = 0.12 * w + 0.3 * w * (rCm - 2) / 48;
    return {c - QPointF(b, 0), c + QPointF(b, 0)};
}

int linesFrom(double q) {
    if (q == 0) return 0;
    return int(std::lround(std::clamp(4 * std::fabs(q), 4.0, 24.0)));
}

FieldPicture traceField(double q1, double q2, double rCm, const QSizeF& size) {
    FieldPicture picture;
    picture.charges = {plain(q1), plain(q2)};
    const double w = size.width(), h = size.height();
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(rCm)) return picture;
    picture.centres = chargeCentres(rCm, size);
    const auto& centres = picture.centres;
    const auto& charges = picture.charges;

    auto field = [&](const QPointF& p) {
        QPointF e(0, 0);
        for (int i = 0; i < 2; ++i) {
            const QPointF d = p - centres[std::size_t(i)];
            const double d2 = d.x() * d.x() + d.y() * d.y();
            if (d2 < 1) continue;
            e += charges[std::size_t(i)] * d / (d2 * std::sqrt(d2));
        }
        return e;
    };
    const bool anyPositive = charges[0] > 0 || charges[1] > 0;
    for (int from = 0; from < 2; ++from) {
        const double q = charges[std::size_t(from)];
        if (q == 0 || (q < 0 && anyPositive)) continue;
        const double s = q > 0 ? 1 : -1;
        const int count = linesFrom(q);
        const QPointF c = centres[std::size_t(from)];
        const QPointF other = centres[std::size_t(1 - from)];
        for (int k = 0; k < count; ++k) {
            const double theta = (k + 0.5) * 2 * std::numbers::pi / count;
            QPointF p = c + 16 * QPointF(std::cos(theta), std::sin(theta));
            FieldLine line;
            line.from = from;
            line.points.push_back(p);
            for (int step = 1; step <= 900; ++step) {
                const QPointF e1 = field(p);
                const double l1 = length(e1);
                if (l1 == 0) break;
                const QPointF m = p + s * 1.5 * e1 / l1;
                const QPointF e2 = field(m);
                const double l2 = length(e2);
                if (l2 == 0) break;
                p += s * 3 * e2 / l2;
                line.points.push_back(p);
                if (step == 41) {
                    const QPointF e = field(p);
                    line.arrowAt = p;
                    line.arrowDirection = e / std::max(length(e), 1e-12);
                }
                if (p.x() < 0 || p.x() >= w || p.y() < 0 || p.y() >= h) break;
                const QPointF toOther = p - other;
                if (toOther.x() * toOther.x() + toOther.y() * toOther.y() < 144) break;  // 12 px
            }
            line.drawn = simplified(line.points, 0.25);
            picture.lines.push_back(std::move(line));
        }
    }
    return picture;
}

const FieldPicture& FieldCache::get(double q1, double q2, double rCm, const QSizeF& size) {
    const std::array<double, 5> key{plain(q1), plain(q2), rCm, size.width(), size.height()};
    if (!key_ || *key_ != key) {
        picture_ = traceField(q1, q2, rCm, size);
        key_ = key;
        ++traces_;
    }
    return picture_;
}

// ---------------------------------------------------------------- electroscope

QString signWord(int x) {
    if (x > 0) return QStringLiteral("positive");
    if (x < 0) return QStringLiteral("negative");
    return QStringLiteral("none");
}

double Electroscope::leaves() const { return earthed ? 0.0 : 0.6 * charge + 1.2 * rod; }

double Electroscope::spread() const { return std::min(std::fabs(leaves()) / 2.4, 1.0); }

QString Electroscope::leavesText() const {
    const double s = spread();
    if (s < 0.05) return QStringLiteral("closed");
    if (s < 0.45) return QStringLiteral("a little apart");
    return QStringLiteral("wide apart");
}

QString Electroscope::stateText() const {
    return charge == 0 ? QStringLiteral("uncharged") : signWord(charge) + QStringLiteral("ly charged");
}

QString Electroscope::explain() const {
    if (earthed && rod != 0)
        return QStringLiteral("Earthed with the rod near: charges like the rod's are driven to earth; the opposite "
                              "charge is held on the cap by the rod, and the leaves close.");
    if (earthed) return QStringLiteral("Earthed: any charge flows away to the earth, so the leaves close.");
    if (rod != 0 && charge != 0) {
        if ((rod > 0) == (charge > 0))
            return QStringLiteral("The rod has the same sign as the electroscope: it drives more charge down to the "
                                  "leaves, which diverge further. That increase is the sure test of the same sign.");
        return QStringLiteral("The rod is opposite to the electroscope: it draws the leaves' charge up to the cap, so "
                              "they ") +
               (spread() >= 0.05 ? QStringLiteral("come together") : QStringLiteral("close")) +
               QStringLiteral(". A collapse can also be caused by an uncharged object, so it is not a sure test.");
    }
    if (rod != 0)
        return QStringLiteral("The ") + signWord(rod) +
               QStringLiteral(" rod attracts opposite charge to the cap and drives like charge down to the leaves: "
                              "they diverge, by induction.");
    if (charge == 0) return QStringLiteral("No charge: the leaves hang together.");
    return QStringLiteral("The ") + signWord(charge) +
           QStringLiteral(" charge spreads over the cap and the leaves; like charges on the two leaves repel, so they "
                          "stand apart.");
}

Electroscope Electroscope::withCharge(int c) const { return {c, rod, false}; }

Electroscope Electroscope::withRod(int r) const {
    Electroscope next{charge, r, earthed};
    if (r == 0 && earthed) next.charge = 0;
    return next;
}

Electroscope Electroscope::withEarthed(bool on) const {
    Electroscope next = *this;
    if (earthed && !on && rod != 0) next.charge = -2 * rod;
    else if (on && rod == 0) next.charge = 0;
    next.earthed = on;
    return next;
}

// ---------------------------------------------------------------- capacitors

QString joinedKey(Joined joined) {
    switch (joined) {
    case Joined::Series: return QStringLiteral("series");
    case Joined::Parallel: return QStringLiteral("parallel");
    case Joined::Mixed: break;
    }
    return QStringLiteral("mixed");
}

QString joinedLabel(Joined joined) {
    switch (joined) {
    case Joined::Series: return QStringLiteral("Series");
    case Joined::Parallel: return QStringLiteral("Parallel");
    case Joined::Mixed: break;
    }
    return QStringLiteral("C1 with C2 and C3 in parallel");
}

const LabOptions& joinedOptions() {
    static const LabOptions options = [] {
        LabOptions o;
        for (Joined j : {Joined::Series, Joined::Parallel, Joined::Mixed}) o.emplace_back(joinedKey(j), joinedLabel(j));
        return o;
    }();
    return options;
}

std::optional<Joined> joinedFromKey(const QString& key) {
    for (Joined j : {Joined::Series, Joined::Parallel, Joined::Mixed})
        if (joinedKey(j) == key) return j;
    return std::nullopt;
}

double Bank::total() const {
    const auto& [c1, c2, c3] = caps;
    switch (joined) {
    case Joined::Series: return 1 / (1 / c1 + 1 / c2 + 1 / c3);
    case Joined::Parallel: return c1 + c2 + c3;
    case Joined::Mixed: break;
    }
    return 1 / (1 / c1 + 1 / (c2 + c3));
}

std::array<Bank::Share, 3> Bank::each() const {
    const double c = total();
    std::array<Share, 3> shares{};
    for (std::size_t i = 0; i < 3; ++i) {
        switch (joined) {
        case Joined::Series: shares[i] = {c * volts, c * volts / caps[i]}; break;
        case Joined::Parallel: shares[i] = {caps[i] * volts, volts}; break;
        case Joined::Mixed: {
            const double v1 = c * volts / caps[0];
            shares[i] = i == 0 ? Share{c * volts, v1} : Share{caps[i] * (volts - v1), volts - v1};
            break;
        }
        }
    }
    return shares;
}

// ---------------------------------------------------------------- plates

const std::array<Dielectric, 5>& dielectrics() {
    static const std::array<Dielectric, 5> table{{
        {QStringLiteral("air"), QStringLiteral("Air"), 1.0},
        {QStringLiteral("wax"), QStringLiteral("Paraffin wax"), 2.2},
        {QStringLiteral("paper"), QStringLiteral("Paper"), 3.5},
        {QStringLiteral("glass"), QStringLiteral("Glass"), 5.0},
        {QStringLiteral("mica"), QStringLiteral("Mica"), 6.0},
    }};
    return table;
}

const LabOptions& dielectricOptions() {
    static const LabOptions options = [] {
        LabOptions o;
        for (const Dielectric& d : dielectrics()) o.emplace_back(d.id, d.name);
        return o;
    }();
    return options;
}

std::optional<int> dielectricIndex(const QString& id) {
    for (int i = 0; i < int(dielectrics().size()); ++i)
        if (dielectrics()[std::size_t(i)].id == id) return i;
    return std::nullopt;
}

double plateCapacitance(double permittivity, double areaCm2, double gapMm) {
    return kEpsilon0 * permittivity * (areaCm2 * 1e-4) / (gapMm * 0.001);
}

// ---------------------------------------------------------------- practice

namespace {

StaticsQuestion question(int kind, QString text, double answer, const QString& unit, QString formula,
                         QString substitution) {
    StaticsQuestion q;
    q.kind = kind;
    q.text = std::move(text);
    q.answer = answer;
    q.unit = unit;
    q.working = {std::move(formula), std::move(substitution)};
    return q;
}

const QString kMuF = QStringLiteral("\u03BCF");

} // namespace

StaticsQuestion StaticsQuestion::random(SeededRandom& rng, std::optional<int> previous) {
    return make(drawKind(rng, kKinds, previous), rng);
}

StaticsQuestion StaticsQuestion::make(int kind, SeededRandom& rng) {
    const QString uF = QStringLiteral(" \u03BCF");
    switch (kind) {
    case 0: {
        const double q1 = pick(rng, {2.0, 3.0, 4.0, 5.0});
        const double q2 = pick(rng, {2.0, 3.0, 6.0});
        const double r = pick(rng, {0.1, 0.2, 0.3});
        const double f = coulomb(q1, q2, r);
        return question(0,
                        QStringLiteral("Two point charges of ") + n(q1) + QStringLiteral(" \u03BCC and ") + n(q2) +
                            QStringLiteral(" \u03BCC are ") + n(r * 100) +
                            QStringLiteral(" cm apart in air. Calculate the force between them. [1/(4\u03C0\u03B5\u2080) "
                                           "= 9 \u00D7 10\u2079 N m\u00B2 C\u207B\u00B2]"),
                        f, QStringLiteral("N"),
                        QStringLiteral("F = kq\u2081q\u2082 \u00F7 r\u00B2, with the charges in coulombs and r in metres"),
                        QStringLiteral("= 9 \u00D7 10\u2079 \u00D7 ") + n(q1) + QStringLiteral(" \u00D7 10\u207B\u2076 \u00D7 ") +
                            n(q2) + QStringLiteral(" \u00D7 10\u207B\u2076 \u00F7 ") + n(r) + QStringLiteral("\u00B2 = ") +
                            sig(f) + QStringLiteral(" N"));
    }
    case 1:
    case 2: {
        const bool series = kind == 1;
        const double c1 = series ? pick(rng, {2.0, 3.0, 6.0}) : pick(rng, {2.0, 3.0, 5.0});
        const double c2 = series ? pick(rng, {3.0, 6.0}) : pick(rng, {4.0, 6.0});
        const double c3 = series ? pick(rng, {4.0, 12.0}) : pick(rng, {1.0, 10.0});
        const Bank bank{series ? Joined::Series : Joined::Parallel, {c1, c2, c3}, 0};
        const double c = bank.total();
        return question(kind,
                        QStringLiteral("Capacitors of ") + n(c1) + QStringLiteral(" \u03BCF, ") + n(c2) +
                            QStringLiteral(" \u03BCF and ") + n(c3) +
                            (series ? QStringLiteral(" \u03BCF are connected in series. Find their combined capacitance.")
                                    : QStringLiteral(" \u03BCF are connected in parallel. Find their combined capacitance.")),
                        c, kMuF,
                        series ? QStringLiteral("1/C = 1/") + n(c1) + QStringLiteral(" + 1/") + n(c2) +
                                     QStringLiteral(" + 1/") + n(c3)
                               : QStringLiteral("In parallel the capacitances add: C = ") + n(c1) + QStringLiteral(" + ") +
                                     n(c2) + QStringLiteral(" + ") + n(c3),
                        QStringLiteral("C = ") + sig(c) + uF);
    }
    case 3: {
        const double c = pick(rng, {2.0, 5.0, 10.0, 20.0});
        const double v = pick(rng, {6.0, 12.0, 50.0, 100.0});
        const double q = c * v;
        return question(3,
                        QStringLiteral("A ") + n(c) + QStringLiteral(" \u03BCF capacitor is connected across a ") + n(v) +
                            QStringLiteral(" V supply. What charge does it store?"),
                        q, QStringLiteral("\u03BCC"), QStringLiteral("Q = CV"),
                        QStringLiteral("= ") + n(c) + QStringLiteral(" \u03BCF \u00D7 ") + n(v) + QStringLiteral(" V = ") +
                            sig(q) + QStringLiteral(" \u03BCC"));
    }
    case 4: {
        const double c = pick(rng, {2.0, 4.0, 10.0});
        const double v = pick(rng, {10.0, 20.0, 100.0});
        const double w = 0.5 * c * v * v;
        return question(4,
                        QStringLiteral("Find the energy stored in a ") + n(c) +
                            QStringLiteral(" \u03BCF capacitor charged to ") + n(v) + QStringLiteral(" V."),
                        w, QStringLiteral("\u03BCJ"), QStringLiteral("W = \u00BDCV\u00B2"),
                        QStringLiteral("= \u00BD \u00D7 ") + n(c) + QStringLiteral(" \u03BCF \u00D7 ") + n(v) +
                            QStringLiteral("\u00B2 = ") + sig(w) + QStringLiteral(" \u03BCJ"));
    }
    case 5: {
        const double a = pick(rng, {100.0, 200.0, 400.0});
        const double d = pick(rng, {1.0, 2.0, 0.5});
        const double c = plateCapacitance(1, a, d);
        return question(5,
                        QStringLiteral("A parallel-plate capacitor has plates of area ") + n(a) +
                            QStringLiteral(" cm\u00B2, ") + n(d) +
                            QStringLiteral(" mm apart in air. Find its capacitance. [\u03B5\u2080 = 8.85 \u00D7 "
                                           "10\u207B\u00B9\u00B2 F m\u207B\u00B9]"),
                        c, QStringLiteral("F"), QStringLiteral("C = \u03B5\u2080A \u00F7 d, with A in m\u00B2 and d in m"),
                        QStringLiteral("= 8.85 \u00D7 10\u207B\u00B9\u00B2 \u00D7 ") + n(a * 1e-4, 4) +
                            QStringLiteral(" \u00F7 ") + n(d * 0.001, 4) + QStringLiteral(" = ") + sig(c) +
                            QStringLiteral(" F"));
    }
    default: {
        const double q = pick(rng, {100.0, 240.0, 600.0});
        const double v = pick(rng, {12.0, 20.0, 50.0});
        const double c = q / v;
        return question(6,
                        QStringLiteral("A capacitor stores ") + n(q) + QStringLiteral(" \u03BCC when the p.d. across it is ") +
                            n(v) + QStringLiteral(" V. What is its capacitance?"),
                        c, kMuF, QStringLiteral("C = Q \u00F7 V"),
                        QStringLiteral("= ") + n(q) + QStringLiteral(" \u00F7 ") + n(v) + QStringLiteral(" = ") + sig(c) + uF);
    }
    }
}

std::optional<double> StaticsQuestion::read(const QString& typed) {
    static const char16_t supers[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    QString text;
    text.reserve(typed.size());
    for (const QChar c : typed) {
        // A superscript minus or the typographic one is a minus sign, as in
        // every other tool.
        if (c == u'\u207B' || c == u'\u2212') {
            text += u'-';
            continue;
        }
        bool super = false;
        for (int d = 0; d < 10; ++d)
            if (c == QChar(supers[d])) {
                text += QChar(u'0' + d);
                super = true;
            }
        if (super || c == u',' || c == u' ') continue;
        text += c;
    }
    for (const char16_t* times : {u"\u00D710^", u"x10^", u"\u00D710", u"x10"})
        text.replace(QString::fromUtf16(times), QStringLiteral("e"));
    // A capital E starts an exponent too, as the number reader everywhere
    // else takes it.
    static const QRegularExpression number(QStringLiteral("-?\\d*\\.?\\d+([eE][-+]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool StaticsQuestion::check(const QString& typed) const {
    if (!answer) return false;
    const std::optional<double> value = read(typed);
    return value && withinTolerance(*value, *answer, Tolerance{0.01, 0});
}

QString StaticsQuestion::answerText() const { return sig(answer.value_or(0)) + u' ' + unit; }

} // namespace qb::electrostatics
