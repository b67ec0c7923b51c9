#include "quillbrook_desktop/screens/tools/magnet/magnet_model.h"

#include "quillbrook/core/number_text.h"

#include <array>
#include <cmath>
#include <numbers>

namespace qb::magnet {

namespace {

// A field smaller than this has no direction: a line stops, no compass sits.
constexpr double kNoField = 0.000000001;

// Lengths of field vectors and world steps, far from overflow: hypot's
// care would cost a third of a trace.
double length(QPointF p) { return std::sqrt(p.x() * p.x() + p.y() * p.y()); }

struct SourceRow {
    FieldSource source;
    const char* key;
    const char* label;
};
constexpr std::array<SourceRow, kSources> kSourceRows{{
    {FieldSource::magnet, "magnet", "Bar magnet"},
    {FieldSource::attract, "attract", "N facing S"},
    {FieldSource::repel, "repel", "N facing N"},
    {FieldSource::wire, "wire", "Straight wire"},
    {FieldSource::solenoid, "solenoid", "Solenoid"},
}};

} // namespace

QString groupedText(double x, int places) { return qb::groupedText(x, places); }

QString v(double x) { return groupedText(x, std::abs(x) >= 1 ? 2 : 3); }

QString sourceKey(FieldSource source) { return QString::fromUtf8(kSourceRows[std::size_t(source)].key); }
QString sourceLabel(FieldSource source) { return QString::fromUtf8(kSourceRows[std::size_t(source)].label); }
std::optional<FieldSource> sourceFromKey(const QString& key) {
    for (const SourceRow& row : kSourceRows)
        if (key == QLatin1String(row.key)) return row.source;
    return std::nullopt;
}

namespace {

std::vector<Pole> polesOf(FieldSource source, bool currentOut) {
    switch (source) {
    case FieldSource::magnet: return {{1.5, 0, 1}, {-1.5, 0, -1}};
    case FieldSource::attract: return {{-4, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {4, 0, 1}};
    case FieldSource::repel: return {{-4, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {4, 0, -1}};
    case FieldSource::solenoid:
        return currentOut ? std::vector<Pole>{{-1.6, 0, 1}, {1.6, 0, -1}} : std::vector<Pole>{{1.6, 0, 1}, {-1.6, 0, -1}};
    case FieldSource::wire: return {};
    }
    return {};
}

std::vector<Current> currentsOf(FieldSource source, bool currentOut) {
    const double c = currentOut ? 1 : -1;
    if (source == FieldSource::wire) return {{0, 0, c}};
    if (source != FieldSource::solenoid) return {};
    std::vector<Current> out;
    for (int k = 0; k < 5; ++k) {
        const double x = 0.6 * k - 1.2;
        out.push_back({x, -0.7, c});
        out.push_back({x, 0.7, -c});
    }
    return out;
}

} // namespace

MagneticField::MagneticField(FieldSource source, bool currentOut)
    : source_(source), currentOut_(currentOut), poles_(polesOf(source, currentOut)),
      currents_(currentsOf(source, currentOut)) {}

QPointF MagneticField::at(double x, double y) const {
    if (source_ == FieldSource::solenoid && std::abs(x) < 1.6 && std::abs(y) < 0.7)
        return {currentOut_ ? -0.5 : 0.5, 0};
    double bx = 0, by = 0;
    for (const Pole& p : poles_) {
        const double dx = x - p.x, dy = y - p.y;
        const double r2 = dx * dx + dy * dy + 0.000001;
        const double r3 = r2 * std::sqrt(r2);
        bx += p.strength * dx / r3;
        by += p.strength * dy / r3;
    }
    if (source_ == FieldSource::wire) {
        for (const Current& c : currents_) {
            const double dx = x - c.x, dy = y - c.y;
            const double r2 = dx * dx + dy * dy + 0.000001;
            bx += -c.current * dy / r2;
            by += c.current * dx / r2;
        }
    }
    return {bx, by};
}

std::vector<QPointF> traceLine(const MagneticField& field, QPointF start, const WorldBounds& bounds, int most,
                               double step) {
    std::vector<QPointF> points{start};
    std::vector<QPointF> souths;
    for (const Pole& p : field.poles())
        if (p.strength < 0) souths.emplace_back(p.x, p.y);
    QPointF p = start;
    for (int i = 0; i < most; ++i) {
        const QPointF a = field.at(p.x(), p.y());
        const double la = length(a);
        if (!(la >= kNoField)) break;
        const QPointF m = p + a / la * (step / 2);
        const QPointF w = field.at(m.x(), m.y());
        const double lw = length(w);
        if (!(lw >= kNoField)) break;
        p += w / lw * step;
        points.push_back(p);
        if (p.x() < bounds.left || p.x() >= bounds.right || p.y() < bounds.bottom || p.y() >= bounds.top) break;
        if (i > 20 && length(p - start) < 1.5 * step) break;
        bool atSouth = false;
        for (const QPointF& s : souths) atSouth = atSouth || length(p - s) < 0.18;
        if (atSouth) break;
    }
    return points;
}

QPointF CatapultField::at(double x, double y) const {
    const double r2 = x * x + y * y + 0.0001;
    return {2 * b_ - 0.9 * current_ * y / r2, 0.9 * current_ * x / r2};
}

std::vector<QPointF> fieldSeeds(const MagneticField& field) {
    std::vector<QPointF> seeds;
    const bool solenoid = field.source() == FieldSource::solenoid;
    for (const Pole& pole : field.poles()) {
        if (pole.strength <= 0) continue;
        for (int j = 0; j < 16; ++j) {
            const double angle = j * 2 * std::numbers::pi / 16;
            if (solenoid && !(std::cos(angle) * pole.x > 0.6)) continue;
            seeds.emplace_back(pole.x + 0.2 * std::cos(angle), pole.y + 0.2 * std::sin(angle));
        }
        if (solenoid) {
            const double x = pole.x + 0.05 * (pole.x < 0 ? -1 : 1);
            for (double y : {-0.55, -0.3, 0.3, 0.55}) seeds.emplace_back(x, y);
        }
    }
    if (field.source() == FieldSource::wire)
        for (int j = 0; 0.6 + 0.55 * j < 3.6; ++j) seeds.emplace_back(0.6 + 0.55 * j, 0);
    return seeds;
}

bool insideObject(FieldSource source, double x, double y) {
    const double ax = std::abs(x), ay = std::abs(y);
    switch (source) {
    case FieldSource::magnet: return ax < 1.8 && ay < 0.5;
    case FieldSource::attract:
    case FieldSource::repel: return ax > 0.8 && ax < 4.3 && ay < 0.5;
    case FieldSource::solenoid: return ax < 1.8 && ay < 1.0;
    case FieldSource::wire: return ax < 0.5 && ay < 0.5;
    }
    return false;
}

std::vector<Compass> compasses(const MagneticField& field) {
    std::vector<Compass> out;
    for (int i = 0; i <= 8; ++i) {
        const double x = -5 + 1.25 * i;
        for (double y : {-3.5, -1.75, 0.0, 1.75, 3.5}) {
            const QPointF b = field.at(x, y);
            if (!(length(b) >= kNoField) || insideObject(field.source(), x, y)) continue;
            out.push_back({{x, y}, b});
        }
    }
    return out;
}

QString fieldExplanation(FieldSource source, bool currentOut) {
    switch (source) {
    case FieldSource::magnet:
        return QStringLiteral("Field lines leave the north pole and enter the south pole; they never cross, and they crowd "
                              "together where the field is strongest, at the poles. A compass needle points along them.");
    case FieldSource::attract:
        return QStringLiteral("Unlike poles attract: the lines run straight across from N to S between the magnets, "
                              "pulling them together.");
    case FieldSource::repel:
        return QStringLiteral("Like poles repel: the lines from the two north poles push apart, and between them is a "
                              "neutral point (X), where the fields cancel and a compass would not settle.");
    case FieldSource::wire:
        return QStringLiteral("Around a straight wire the field lines are circles. The right-hand grip rule: grip the "
                              "wire with your thumb along the current; your fingers curl the way the field goes, here ") +
               (currentOut ? QStringLiteral("anticlockwise") : QStringLiteral("clockwise")) +
               QStringLiteral(". The field weakens farther from the wire.");
    case FieldSource::solenoid:
        return QStringLiteral("A solenoid (a long coil) is cut through here: dots are current coming out of the page, "
                              "crosses current going in. Inside, the field is strong and uniform; outside, it is like a "
                              "bar magnet's, with the north pole on the ") +
               (currentOut ? QStringLiteral("left") : QStringLiteral("right")) +
               QStringLiteral(". An iron core makes it an electromagnet.");
    }
    return {};
}

QString northEndText(FieldSource source, bool currentOut) {
    if (source != FieldSource::solenoid) return QStringLiteral("no solenoid shown");
    return QStringLiteral("on the ") + (currentOut ? QStringLiteral("left") : QStringLiteral("right"));
}

QString circlesText(FieldSource source, bool currentOut) {
    if (source != FieldSource::wire) return QStringLiteral("no wire shown");
    return currentOut ? QStringLiteral("anticlockwise") : QStringLiteral("clockwise");
}

double forceNewtons(double b, double i, double l, double angleDegrees) {
    return i * b * l * std::sin(angleDegrees * std::numbers::pi / 180);
}

QString pushedText(bool wireOut, double angleDegrees) {
    if (angleDegrees == 0) return QStringLiteral("not at all");
    return wireOut ? QStringLiteral("upwards") : QStringLiteral("downwards");
}

QString forceCaption(bool wireOut) {
    return wireOut ? QStringLiteral("Current out of the page: the wire is pushed up")
                   : QStringLiteral("Current into the page: the wire is pushed down");
}

QString PowerTransformer::vsLabel() const {
    if (ns > np) return QStringLiteral("Step-up: Vs");
    if (ns < np) return QStringLiteral("Step-down: Vs");
    return QStringLiteral("Vs");
}

QString PowerTransformer::heading() const {
    if (np < ns) return QStringLiteral("A step-up transformer");
    if (np > ns) return QStringLiteral("A step-down transformer");
    return QStringLiteral("Equal turns: the voltage stays the same");
}

QString Transmission::text() const {
    return QStringLiteral("current ") + groupedText(current(), 3) + QStringLiteral(" A, ") + groupedText(heat(), 1) +
           QStringLiteral(" W lost as heat (") + groupedText(heat() / 1000, 3) + QStringLiteral("% of what is sent)");
}

QString voltsChip(double volts) {
    if (volts >= 1000) return groupedText(volts / 1000) + QStringLiteral(" kV");
    return groupedText(volts) + QStringLiteral(" V");
}

} // namespace qb::magnet
