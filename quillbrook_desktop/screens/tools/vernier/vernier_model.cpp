#include "quillbrook_desktop/screens/tools/vernier/vernier_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qb::vernier {

int mod(long long a, int m) {
    const long long r = a % m;
    return int(r < 0 ? r + m : r);
}

namespace {
// The whole part of a ÷ m rounded down, times m: the part a mod m leaves.
long long floorTo(long long a, int m) { return a - mod(a, m); }

QString oneDecimal(long long hundredthsValue) {
    // A multiple of 10 hundredths, written with one decimal.
    const long long tenths = hundredthsValue / 10;
    const QString sign = tenths < 0 ? QStringLiteral("\u2212") : QString();
    const long long size = std::llabs(tenths);
    return sign + QString::number(size / 10) + u'.' + QString::number(size % 10);
}
} // namespace

QString Gauge::hundredths(long long n) {
    const long long size = std::llabs(n);
    const QString text = QString::number(size / 100) + u'.' + QStringLiteral("%1").arg(size % 100, 2, 10, QChar(u'0'));
    return n < 0 ? QStringLiteral("\u2212") + text : text;
}

QString Gauge::signedText(long long n) { return n < 1 ? hundredths(n) : u'+' + hundredths(n); }

std::optional<long long> Gauge::parse(const QString& typed) const {
    static const QRegularExpression pattern(QStringLiteral(R"(^(-?\d*\.?\d+)(mm|cm)?$)"));
    QString text = typed.trimmed().toLower();
    text.remove(u' ');
    text.replace(QChar(0x2212), u'-');
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool ok = false;
    double value = match.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    const QString typedUnit = match.captured(2);
    if (typedUnit == u"mm" && !micrometer) value /= 10;
    if (typedUnit == u"cm" && micrometer) value *= 10;
    const double scaled = std::round(value * 100);  // halves away from zero
    if (!(std::abs(scaled) <= 1e12)) return std::nullopt;
    return static_cast<long long>(scaled);
}

QString Gauge::readingSteps(int a) const {
    if (!micrometer) {
        const long long d = floorTo(a, 10);
        const int e = mod(a, 10);
        return QStringLiteral("Main scale: the vernier's 0 is just past ") + oneDecimal(d) +
               QStringLiteral(" cm. Vernier line ") + QString::number(e) +
               QStringLiteral(" lines up with a main-scale line, ") + QString::number(e) + QStringLiteral(" \u00D7 0.01 = ") +
               hundredths(e) + QStringLiteral(" cm. Reading: ") + oneDecimal(d) + QStringLiteral(" + ") + hundredths(e) +
               QStringLiteral(" = ") + hundredths(a) + QStringLiteral(" cm.");
    }
    const long long d = floorTo(a, 50);
    const int e = mod(a, 50);
    return QStringLiteral("Sleeve: ") + hundredths(d) +
           QStringLiteral(" mm shows (the last line before the thimble). Thimble: line ") + QString::number(e) +
           QStringLiteral(" is on the datum line, ") + QString::number(e) + QStringLiteral(" \u00D7 0.01 = ") + hundredths(e) +
           QStringLiteral(" mm. Reading: ") + hundredths(d) + QStringLiteral(" + ") + hundredths(e) + QStringLiteral(" = ") +
           hundredths(a) + QStringLiteral(" mm.");
}

QString Gauge::zeroSteps() const {
    const int z = zeroError;
    if (micrometer) {
        if (z > 0)
            return QStringLiteral("Closed, the thimble's line ") + QString::number(z) +
                   QStringLiteral(" sits on the datum line: a zero error of +") + hundredths(z) + QStringLiteral(" mm.");
        return QStringLiteral("Closed, the thimble stops ") + QString::number(-z) + QStringLiteral(" line") +
               (z == -1 ? QString() : QStringLiteral("s")) + QStringLiteral(" short of 0 (line ") + QString::number(z + 50) +
               QStringLiteral(" on the datum line): a zero error of \u2212") + hundredths(-z) + QStringLiteral(" mm.");
    }
    if (z < 0)
        return QStringLiteral("Closed, the vernier's 0 is before the main 0 and line ") + QString::number(z + 10) +
               QStringLiteral(" lines up: a zero error of \u2212(10 \u2212 ") + QString::number(z + 10) +
               QStringLiteral(") \u00D7 0.01 = \u2212") + hundredths(-z) + QStringLiteral(" cm.");
    return QStringLiteral("Closed, the vernier's 0 is past the main 0 and line ") + QString::number(z) +
           QStringLiteral(" lines up: a zero error of +") + hundredths(z) + QStringLiteral(" cm.");
}

QString Gauge::correctedText() const {
    return QStringLiteral("Corrected: ") + hundredths(shown()) + QStringLiteral(" \u2212 (") + signedText(zeroError) +
           QStringLiteral(") = ") + hundredths(size) + u' ' + unit() + u'.';
}

Gauge nextGauge(SeededRandom& rng, bool micrometer, bool withZeroError) {
    Gauge g;
    g.micrometer = micrometer;
    if (withZeroError) {
        const int size = int(rng.nextInt(5)) + 1;
        g.zeroError = rng.nextBool() ? size : -size;
    }
    g.size = micrometer ? int(rng.nextInt(2300)) + 100 : int(rng.nextInt(900)) + 50;
    return g;
}

std::optional<Gauge> measuredGauge(bool micrometer, const QString& typed) {
    const Gauge reader{micrometer, 0, 0};
    const auto value = reader.parse(typed);
    if (!value) return std::nullopt;
    const long long size =
        std::clamp<long long>(*value, Gauge::minSize(micrometer), Gauge::maxSize(micrometer));
    return Gauge{micrometer, int(size), 0};
}

} // namespace qb::vernier
