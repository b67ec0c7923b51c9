#include "quillbrook_desktop/screens/tools/geometry/bearings.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/geometry/construction.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qb::geometry {

namespace {


const std::array<const char*, 5> kWho{"A man walks", "A ship sails", "A girl cycles", "A boy runs", "A plane flies"};

QString one(double x) { return placesText(x, 1); }

} // namespace

QString bearing(double degrees) {
    if (!std::isfinite(degrees)) return QStringLiteral("—");
    const double n = mod360(std::round(degrees));
    return QString::number(int(n)).rightJustified(3, QLatin1Char('0')) + QStringLiteral("°");
}

QString legText(double d) { return fixedText(d, 1); }

QPointF Journey::leg(double distance, double b) { return {distance * std::sin(b * kRadian), distance * std::cos(b * kRadian)}; }

Journey Journey::random(SeededRandom& rng) {
    for (;;) {
        Journey j;
        j.d1 = 3 + rng.nextInt(10);
        j.b1 = 5.0 * rng.nextInt(72);
        j.d2 = 3 + rng.nextInt(10);
        j.b2 = 5.0 * rng.nextInt(72);
        const double q = j.angleQ();
        if (q >= 20 && q <= 160) return j;
    }
}

QPointF Journey::q() const { return leg(d1, b1); }
QPointF Journey::r() const { return q() + leg(d2, b2); }
double Journey::distance() const { return std::hypot(r().x(), r().y()); }
double Journey::bearingOfR() const { return mod360(std::atan2(r().x(), r().y()) / kRadian); }
double Journey::backBearing() const { return mod360(bearingOfR() + 180); }

double Journey::angleQ() const {
    const double m = mod360(b2 - mod360(b1 + 180));
    return m > 180 ? 360 - m : m;
}

double Journey::angleP() const {
    const double pr = distance();
    if (pr < 1e-9 || !(d1 > 0)) return 0;
    return std::acos(std::clamp((d1 * d1 + pr * pr - d2 * d2) / (2 * d1 * pr), -1.0, 1.0)) / kRadian;
}

bool Journey::clockwise() const {
    const QPointF qq = q(), rr = r();
    return qq.x() * rr.y() - qq.y() * rr.x() < 0;
}

QList<std::pair<QString, QString>> Journey::working() const {
    const QString minus = QStringLiteral("−");
    const double back = mod360(b1 + 180);
    const QPointF rr = r();
    const double pr2 = rr.x() * rr.x() + rr.y() * rr.y();
    const QString d1t = legText(d1), d2t = legText(d2);
    return {
        {QStringLiteral("Bearing of P from Q"),
         bearing(b1) + (b1 >= 180 ? QStringLiteral(" − 180° = ") : QStringLiteral(" + 180° = ")) + bearing(back)},
        {QStringLiteral("∠PQR"), QStringLiteral("between ") + bearing(back) + QStringLiteral(" and ") + bearing(b2) +
                                     QStringLiteral(": ") + one(angleQ()) + QStringLiteral("°")},
        {QStringLiteral("PR² = PQ² + QR² − 2·PQ·QR·cos ∠PQR"),
         d1t + QStringLiteral("² + ") + d2t + QStringLiteral("² − 2 × ") + d1t + QStringLiteral(" × ") + d2t +
             QStringLiteral(" × cos ") + one(angleQ()) + QStringLiteral("° = ") + placesText(pr2, 2)},
        {QStringLiteral("PR"), QStringLiteral("√") + placesText(pr2, 2) + QStringLiteral(" = ") + placesText(distance(), 2) +
                                   QStringLiteral(" km")},
        {QStringLiteral("cos ∠QPR = (PQ² + PR² − QR²) / (2·PQ·PR)"), QStringLiteral("∠QPR = ") + one(angleP()) + QStringLiteral("°")},
        {QStringLiteral("Bearing of R from P"), bearing(b1) + (clockwise() ? QStringLiteral(" + ") : QStringLiteral(" ") + minus + QStringLiteral(" ")) +
                                                    one(angleP()) + QStringLiteral("° = ") + bearing(bearingOfR())},
        {QStringLiteral("Bearing of P from R"), bearing(bearingOfR()) +
                                                    (bearingOfR() >= 180 ? QStringLiteral(" − 180° = ") : QStringLiteral(" + 180° = ")) +
                                                    bearing(backBearing())},
    };
}

BearingQuestion BearingQuestion::random(SeededRandom& rng) {
    BearingQuestion q;
    q.journey = Journey::random(rng);
    q.kind = int(rng.nextInt(3));
    q.who = QString::fromLatin1(kWho[rng.nextInt(5)]);
    return q;
}

QString BearingQuestion::text() const {
    static const std::array<const char*, 3> targets{"the distance PR, to one decimal place",
                                                    "the bearing of R from P, to the nearest degree",
                                                    "the bearing of P from R, to the nearest degree"};
    return who + QStringLiteral(" ") + fixedText(std::round(journey.d1), 0) + QStringLiteral(" km from P to Q on a bearing of ") +
           bearing(journey.b1) + QStringLiteral(", then ") + fixedText(std::round(journey.d2), 0) +
           QStringLiteral(" km to R on a bearing of ") + bearing(journey.b2) + QStringLiteral(". Find ") +
           QString::fromLatin1(targets[std::size_t(std::clamp(kind, 0, 2))]) + QStringLiteral(".");
}

double BearingQuestion::answer() const {
    if (kind == 1) return journey.bearingOfR();
    if (kind == 2) return journey.backBearing();
    return journey.distance();
}

QString BearingQuestion::answerText() const {
    if (kind == 0) return placesText(answer(), 1) + QStringLiteral(" km");
    return bearing(answer());
}

std::optional<bool> BearingQuestion::check(const QString& typed) const {
    QString text = typed;
    text.remove(QLatin1Char(','));
    const auto number = firstNumber(text);
    if (!number) return std::nullopt;
    if (!std::isfinite(*number)) return false;
    if (kind == 0) return std::abs(*number - answer()) <= std::max(0.01 * answer(), 0.051);
    const double t = mod360(*number - answer());
    return std::min(t, 360 - t) <= 1.01;
}

BearingPractice BearingPractice::make(const BearingQuestion& q) {
    BearingPractice p;
    p.question = q;
    p.kind = q.kind;
    p.text = q.text();
    p.answer = q.answer();
    p.unit = q.kind == 0 ? QStringLiteral("km") : QStringLiteral("°");
    for (const auto& [label, text] : q.journey.working()) p.working << label + QStringLiteral(": ") + text;
    return p;
}

BearingPractice BearingPractice::random(SeededRandom& rng, std::optional<int>) { return make(BearingQuestion::random(rng)); }

} // namespace qb::geometry
