#include "quillbrook_desktop/screens/tools/circuit/network.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qb {

namespace {
const QString kOhmUnit = QStringLiteral(" Ω");

QString name(std::size_t index) { return QStringLiteral("R%1").arg(index + 1); }

QString joined(const std::vector<double>& values, const QString& prefix, const QString& separator) {
    QStringList parts;
    for (double v : values) parts << prefix + sig3(v);
    return parts.join(separator);
}
} // namespace

QString layoutName(Layout layout) {
    switch (layout) {
    case Layout::Series: return QStringLiteral("series");
    case Layout::Parallel: return QStringLiteral("parallel");
    case Layout::Mixed: return QStringLiteral("mixed");
    }
    return {};
}

QString layoutLabel(Layout layout) {
    switch (layout) {
    case Layout::Series: return QStringLiteral("Series");
    case Layout::Parallel: return QStringLiteral("Parallel");
    case Layout::Mixed: return QStringLiteral("Series and parallel");
    }
    return {};
}

QString sig3(double x) {
    if (!std::isfinite(x)) return QStringLiteral("—");
    const double whole = std::round(x);  // halves away from zero
    if (std::abs(x - whole) <= 1e-9) return QString::number(whole, 'f', 0);
    // Three significant figures; the exponent is read after rounding, so
    // 99.96 counts as 1.00e2.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2e", x);
    const char* e = std::strchr(buffer, 'e');
    const int exponent = e ? std::atoi(e + 1) : 0;
    if (exponent < -6 || exponent > 2) return QString::number(x, 'f', 1);
    QString text = QString::number(x, 'f', 2 - exponent);
    if (text.contains(QLatin1Char('.'))) {
        static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
        text.remove(trailing);
    }
    return text;
}

Network::Network(Layout layout, double emf, double internal, std::vector<double> resistors)
    : layout_(layout), emf_(emf), internal_(internal), resistors_(std::move(resistors)) {}

double Network::pair() const {
    if (resistors_.size() < 3) return 0;
    const double r2 = resistors_[1], r3 = resistors_[2];
    return r2 * r3 / (r2 + r3);
}

double Network::external() const {
    switch (layout_) {
    case Layout::Series: {
        double sum = 0;
        for (double r : resistors_) sum += r;
        return sum;
    }
    case Layout::Parallel: {
        double sum = 0;
        for (double r : resistors_) sum += 1 / r;
        return 1 / sum;
    }
    case Layout::Mixed: return resistors_.at(0) + pair();
    }
    return 0;
}

double Network::current() const { return emf_ / (external() + internal_); }

double Network::terminal() const { return emf_ / (external() + internal_) * external(); }

double Network::lost() const { return emf_ / (external() + internal_) * internal_; }

std::vector<Network::Pair> Network::each() const {
    const double i = current();
    std::vector<Pair> out;
    switch (layout_) {
    case Layout::Series:
        for (double r : resistors_) out.emplace_back(i, r * i);
        break;
    case Layout::Parallel: {
        const double v = terminal();
        for (double r : resistors_) out.emplace_back(v / r, v);
        break;
    }
    case Layout::Mixed: {
        const double vp = pair() * i;
        out.emplace_back(i, resistors_.at(0) * i);
        out.emplace_back(vp / resistors_.at(1), vp);
        out.emplace_back(vp / resistors_.at(2), vp);
        break;
    }
    }
    return out;
}

std::vector<Network::Flow> Network::flows() const {
    std::vector<Flow> out{{QStringLiteral("main"), current()}};
    const auto pairs = each();
    switch (layout_) {
    case Layout::Series: break;
    case Layout::Parallel: {
        const std::size_t n = pairs.size();
        for (std::size_t k = 0; k < n; ++k) out.emplace_back(QStringLiteral("b%1").arg(k), pairs[k].first);
        for (std::size_t k = 1; k < n; ++k) {
            double sum = 0;
            for (std::size_t j = k; j < n; ++j) sum += pairs[j].first;
            out.emplace_back(QStringLiteral("span%1").arg(k), sum);
        }
        break;
    }
    case Layout::Mixed:
        out.emplace_back(QStringLiteral("b0"), pairs.at(1).first);
        out.emplace_back(QStringLiteral("b1"), pairs.at(2).first);
        out.emplace_back(QStringLiteral("span1"), pairs.at(2).first);
        break;
    }
    return out;
}

std::vector<Network::Line> Network::working() const {
    const double big = external(), i = current(), v = terminal();
    std::vector<Line> lines;
    QStringList names;
    for (std::size_t k = 0; k < resistors_.size(); ++k) names << name(k);
    switch (layout_) {
    case Layout::Series:
        lines.emplace_back(QStringLiteral("R = ") + names.join(QStringLiteral(" + ")),
                           joined(resistors_, {}, QStringLiteral(" + ")) + QStringLiteral(" = ") + sig3(big) + kOhmUnit);
        break;
    case Layout::Parallel: {
        QStringList inverse;
        for (const QString& n : names) inverse << QStringLiteral("1/") + n;
        lines.emplace_back(QStringLiteral("1/R = ") + inverse.join(QStringLiteral(" + ")),
                           joined(resistors_, QStringLiteral("1/"), QStringLiteral(" + ")) + QStringLiteral(", so R = ") +
                               sig3(big) + kOhmUnit);
        break;
    }
    case Layout::Mixed: {
        const QString r1 = sig3(resistors_.at(0)), r2 = sig3(resistors_.at(1)), r3 = sig3(resistors_.at(2));
        lines.emplace_back(QStringLiteral("R2 and R3 in parallel = R2 × R3 / (R2 + R3)"),
                           QStringLiteral("%1 × %2 / (%1 + %2) = %3 Ω").arg(r2, r3, sig3(pair())));
        lines.emplace_back(QStringLiteral("R = R1 + that"),
                           QStringLiteral("%1 + %2 = %3 Ω").arg(r1, sig3(pair()), sig3(big)));
        break;
    }
    }
    lines.emplace_back(QStringLiteral("I = E / (R + r)"), QStringLiteral("%1 / (%2 + %3) = %4 A")
                                                               .arg(sig3(emf_), sig3(big), sig3(internal_), sig3(i)));
    lines.emplace_back(QStringLiteral("Terminal p.d. V = IR"),
                       QStringLiteral("%1 × %2 = %3 V").arg(sig3(i), sig3(big), sig3(v)));
    lines.emplace_back(QStringLiteral("Lost volts = Ir = E − V"),
                       QStringLiteral("%1 × %2 = %3 V").arg(sig3(i), sig3(internal_), sig3(lost())));
    const auto pairs = each();
    switch (layout_) {
    case Layout::Series:
        for (std::size_t k = 0; k < resistors_.size(); ++k)
            lines.emplace_back(QStringLiteral("p.d. across %1 = I × %1").arg(names[k]),
                               QStringLiteral("%1 × %2 = %3 V").arg(sig3(i), sig3(resistors_[k]), sig3(pairs[k].second)));
        break;
    case Layout::Parallel:
        for (std::size_t k = 0; k < resistors_.size(); ++k)
            lines.emplace_back(QStringLiteral("Current in %1 = V / %1").arg(names[k]),
                               QStringLiteral("%1 / %2 = %3 A").arg(sig3(v), sig3(resistors_[k]), sig3(pairs[k].first)));
        break;
    case Layout::Mixed: {
        const QString vp = sig3(pairs.at(1).second);
        lines.emplace_back(QStringLiteral("p.d. across R2 and R3 = I × ") + sig3(pair()),
                           QStringLiteral("%1 × %2 = %3 V").arg(sig3(i), sig3(pair()), vp));
        lines.emplace_back(QStringLiteral("Current in R2 = that / R2"),
                           QStringLiteral("%1 / %2 = %3 A").arg(vp, sig3(resistors_.at(1)), sig3(pairs.at(1).first)));
        lines.emplace_back(QStringLiteral("Current in R3 = that / R3"),
                           QStringLiteral("%1 / %2 = %3 A").arg(vp, sig3(resistors_.at(2)), sig3(pairs.at(2).first)));
        break;
    }
    }
    return lines;
}

double flowOf(const std::vector<Network::Flow>& flows, const QString& key) {
    for (const auto& [k, current] : flows)
        if (k == key) return current;
    return 0;
}

namespace dots {
namespace {
double scaleOf(const std::vector<Network::Flow>& flows) {
    const double main = flowOf(flows, QStringLiteral("main"));
    return main > 0 ? std::min(1.0, kFastest / (kPerAmpere * main)) : 0;
}
} // namespace

double speed(const std::vector<Network::Flow>& flows, const QString& key) {
    return kPerAmpere * flowOf(flows, key) * scaleOf(flows);
}

double wrap(double x) {
    if (!std::isfinite(x)) return 0;
    const double r = std::fmod(x, kGap);
    return r < 0 ? (r + kGap < kGap ? r + kGap : 0) : r;
}

bool advance(QHash<QString, double>& phases, const std::vector<Network::Flow>& flows, double dt) {
    if (!(dt > 0) || dt > kLongestStep) return false;
    const double scale = scaleOf(flows);
    for (const auto& [key, current] : flows) phases[key] = wrap(phases.value(key, 0) + kPerAmpere * current * scale * dt);
    return true;
}
} // namespace dots

} // namespace qb
