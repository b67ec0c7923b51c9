#include "quillbrook_desktop/screens/tools/circuit/bridge.h"

#include "quillbrook_desktop/screens/tools/circuit/network.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qb {

namespace bridge {
double balancePoint(double box, double x) { return 100 * box / (box + x); }

double readingX(double box, double jockey) { return box * (100 - jockey) / jockey; }

double stepJockey(double jockey, double by) { return std::round(10 * (jockey + by)) / 10; }

double needleAngle(double offBalance) {
    const double lean = -0.08 * offBalance;
    if (!std::isfinite(lean)) return 0;
    return std::clamp(lean, -kNeedleStop, kNeedleStop);
}
} // namespace bridge

namespace {
double drawUnknown(SeededRandom& rng) { return bridge::kUnknowns[rng.nextInt(std::size(bridge::kUnknowns))]; }
QString fixed(double v, int places) { return QString::number(v, 'f', places); }
} // namespace

BridgeState::BridgeState(SeededRandom& rng) : x_(drawUnknown(rng)) {}

bool BridgeState::balanced() const { return std::abs(jockey - balance()) < bridge::kWithin; }

bool BridgeState::recorded() const {
    return std::any_of(readings_.begin(), readings_.end(), [this](const Reading& r) { return r.first == box; });
}

bool BridgeState::farFromMiddle() const { return balance() < 30 || balance() > 70; }

double BridgeState::mean() const {
    if (readings_.empty()) return 0;
    double sum = 0;
    for (const auto& [r, l] : readings_) sum += bridge::readingX(r, l);
    return sum / double(readings_.size());
}

void BridgeState::record() {
    if (!balanced() || recorded()) return;
    readings_.emplace_back(box, jockey);
}

void BridgeState::anotherResistor(SeededRandom& rng) {
    double next = drawUnknown(rng);
    while (next == x_) next = drawUnknown(rng);
    x_ = next;
    readings_.clear();
    revealed = false;
}

void BridgeState::toBalance() { jockey = std::round(10 * balance()) / 10; }

void BridgeState::setJockey(double l) { jockey = std::round(10 * std::clamp(l, 0.0, 100.0)) / 10; }

QString BridgeState::towards() const { return jockey >= balance() ? QStringLiteral("R") : QStringLiteral("X"); }

QString BridgeState::balanceLine() const {
    if (balanced()) return QStringLiteral("Balanced: the galvanometer reads zero.");
    return QStringLiteral("Not balanced: the needle is off zero. Move the jockey towards the %1 end.").arg(towards());
}

QString BridgeState::galvanometerText() const {
    if (balanced()) return QStringLiteral("reads zero: balanced");
    return QStringLiteral("off zero: move the jockey towards the %1 end").arg(towards());
}

QString BridgeState::balanceAtText() const { return fixed(std::round(10 * balance()) / 10, 1) + QStringLiteral(" cm"); }

QString BridgeState::readingsText() const {
    if (readings_.empty()) return QStringLiteral("none yet");
    QStringList parts;
    for (const auto& [r, l] : readings_)
        parts << QStringLiteral("R %1 Ω, l %2 cm, X %3 Ω").arg(sig3(r), fixed(l, 1), fixed(bridge::readingX(r, l), 2));
    return parts.join(QStringLiteral("; ")) + QStringLiteral("; mean X ") + fixed(mean(), 2) + QStringLiteral(" Ω");
}

QString BridgeState::xText() const {
    return revealed ? sig3(x_) + QStringLiteral(" Ω") : QStringLiteral("hidden until they reveal it");
}

QString BridgeState::meanLine() const {
    QString line = QStringLiteral("Mean X = ") + fixed(mean(), 2) + QStringLiteral(" Ω");
    if (readings_.size() < 3) line += QStringLiteral(". Take three or more readings with different R.");
    return line;
}

QString BridgeState::revealLine() const {
    return QStringLiteral("X is %1 Ω. Your mean is %2 % off.")
        .arg(sig3(x_), fixed(std::abs(mean() - x_) / x_ * 100, 1));
}

QString BridgeState::farText() {
    return QStringLiteral("This balance point is far from the middle of the wire. Change R to bring it between 30 cm "
                          "and 70 cm, where the reading is most accurate.");
}

QString BridgeState::recordedText() { return QStringLiteral("Recorded for this R. Change R for another reading."); }

} // namespace qb
