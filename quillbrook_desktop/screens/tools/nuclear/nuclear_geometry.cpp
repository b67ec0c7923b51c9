#include "quillbrook_desktop/screens/tools/nuclear/nuclear_geometry.h"

#include "quillbrook_desktop/screens/tools/elements.h"

#include <algorithm>
#include <cmath>

namespace qb::nuclear {

namespace {

QString signedNumber(int n) { return n < 0 ? QStringLiteral("\u2212") + QString::number(-n) : QString::number(n); }

} // namespace

QPointF DecayLayout::nucleus(int i) const {
    const double c = cell();
    return {grid.left() + (i % 20 + 0.5) * c, grid.top() + (i / 20 + 0.5) * c};
}

QPointF DecayLayout::graph(double t, double n) const {
    return {box.left() + t * box.width() / 6, box.bottom() - n * box.height() / Sample::kCount};
}

std::optional<DecayLayout> decayLayout(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    DecayLayout l;
    l.wide = w > 1.2 * h;
    if (l.wide) {
        const double s = std::min(h - 60, 0.4 * w);
        l.grid = QRectF(10, (h - s) / 2 + 10, s, s);
        l.box = QRectF(QPointF(10 + s + 70, 50), QPointF(w - 20, h - 50));
    } else {
        const double s = std::min(w - 20, 0.42 * h);
        l.grid = QRectF((w - s) / 2, 34, s, s);
        l.box = QRectF(QPointF(56, 34 + s + 56), QPointF(w - 20, h - 40));
    }
    if (!(l.grid.width() > 0) || !(l.box.width() > 0) || !(l.box.height() > 0)) return std::nullopt;
    return l;
}

QString decayCaption(const Sample& sample, double t) {
    return QString::number(sample.left(t)) + QStringLiteral(" of ") + QString::number(sample.count()) +
           QStringLiteral(" nuclei not yet decayed");
}

EquationTexts equationTexts(const std::vector<Nuclide>& steps, const std::vector<Decay>& decays) {
    EquationTexts e;
    if (steps.empty()) return e;
    if (decays.empty() || steps.size() < 2) {
        const Nuclide& n = steps.front();
        e.parent = {n.massNumber, n.atomicNumber, n.element().symbol, n.name()};
        e.startLine = n.name() + QStringLiteral(": ") + QString::number(n.massNumber - n.atomicNumber) +
                      QStringLiteral(" neutrons and ") + QString::number(n.atomicNumber) + QStringLiteral(" protons");
        return e;
    }
    const Decay last = decays.back();
    const Nuclide& before = steps[steps.size() - 2];
    const Nuclide& after = steps.back();
    const Particle particle = particleOf(last);
    e.equation = true;
    e.parent = {before.massNumber, before.atomicNumber,
                before.element().symbol + (last == Decay::gamma ? QStringLiteral("*") : QString()), before.name()};
    e.daughter = {after.massNumber, after.atomicNumber, after.element().symbol, after.name()};
    const QString named = namedOf(last);
    e.particle = {particle.massNumber, particle.atomicNumber, particle.symbol, named.mid(named.indexOf(u' ') + 1)};
    const auto term = [](int n) { return n < 0 ? u'(' + signedNumber(n) + u')' : QString::number(n); };
    e.massLine = QStringLiteral("Mass numbers: ") + signedNumber(before.massNumber) + QStringLiteral(" = ") +
                 signedNumber(after.massNumber) + QStringLiteral(" + ") + term(particle.massNumber);
    e.atomicLine = QStringLiteral("Atomic numbers: ") + signedNumber(before.atomicNumber) + QStringLiteral(" = ") +
                   signedNumber(after.atomicNumber) + QStringLiteral(" + ") + term(particle.atomicNumber);
    return e;
}

std::optional<ChartRows> chartRows(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    ChartRows r;
    r.c = 0.52 * h;
    r.d = std::min((h - r.c - 40) / 3, 56.0);
    const double length = w - 90;
    if (!(r.d > 0) || !(length > 0)) return std::nullopt;
    r.paper = 60 + 0.3 * length;
    r.aluminium = 60 + 0.55 * length;
    r.lead = 60 + 0.8 * length;
    return r;
}

} // namespace qb::nuclear
