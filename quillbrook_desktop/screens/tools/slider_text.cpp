#include "quillbrook_desktop/screens/tools/slider_text.h"

#include "quillbrook/core/number_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace qb::slider_text {
namespace {

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

} // namespace

std::optional<double> parse(const QString& text) {
    QString t = text;
    t.replace(QChar(0x2212), QLatin1Char('-'));
    QString compact;
    compact.reserve(t.size());
    for (QChar c : t)
        if (c != QLatin1Char(',') && !c.isSpace() && c != QChar(0x20A6)) compact.append(c);

    static const QRegularExpression minutes(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    if (const auto m = minutes.match(compact); m.hasMatch())
        return m.captured(1).toDouble() + m.captured(2).toDouble() / 60.0;

    static const QRegularExpression number(
        QStringLiteral("^([+-]?(?:\\d+\\.?\\d*|\\.\\d+))(?:/(\\d+\\.?\\d*|\\.\\d+))?[^\\d./]*$"));
    const auto m = number.match(compact);
    if (!m.hasMatch()) return std::nullopt;
    const double top = m.captured(1).toDouble();
    double bottom = 1;
    if (m.hasCaptured(2) && !m.captured(2).isEmpty()) bottom = m.captured(2).toDouble();
    if (bottom == 0) return std::nullopt;
    return top / bottom;
}

QString unitOf(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral("^[+\\x{2212}-]?[\\d,]*\\.?\\d+ *([^\\d=/:]*)$"));
    const auto m = shape.match(text.trimmed());
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QString plain(double value) {
    const double v = fixedText(value, 6).toDouble();
    QString out;
    if (whole(v))
        out = fixedText(v, 0);
    else if (whole(v * 10))
        out = fixedText(v, 1);
    else {
        // fixedText drops trailing zeros; two decimals are kept here.
        out = fixedText(v, 2);
        const qsizetype point = out.indexOf(QLatin1Char('.'));
        if (point < 0)
            out += QStringLiteral(".00");
        else
            while (out.size() - point - 1 < 2) out += QLatin1Char('0');
    }
    if (out == QLatin1String("-0")) out = QStringLiteral("0");
    if (out.startsWith(QLatin1Char('-'))) out.replace(0, 1, QChar(0x2212));
    return out;
}

QString show(const SliderRange& range, double value) {
    const QString number = plain(value * range.scale);
    const QString unit = range.compass ? QStringLiteral("\u00B0") : range.unit;
    if (unit.isEmpty()) return number;
    if (unit == QStringLiteral("\u00B0") || unit == QLatin1String("%")) return number + unit;
    return number + QLatin1Char(' ') + unit;
}

SliderCommit commit(const SliderRange& range, const QString& text) {
    std::optional<double> v = parse(text);
    if (v && range.compass) {
        const QString t = text.trimmed();
        if (!t.isEmpty() && QStringLiteral("SsWw").contains(t.back())) v = -std::abs(*v);
    }
    if (!v) {
        if (text.trimmed().isEmpty()) return {};
        return {std::nullopt, QStringLiteral("Type a number from ") + show(range, range.min) +
                                  QStringLiteral(" to ") + show(range, range.max) + QLatin1Char('.')};
    }
    const double d = *v / range.scale;
    const double g = std::clamp(d, range.min, range.max);
    const double step = range.divisions != 0 ? (range.max - range.min) / range.divisions : 0;
    double snapped = g;
    if (step != 0)
        snapped = std::clamp(range.min + std::round((g - range.min) / step) * step, range.min, range.max);

    QString message;
    if (d < range.min - 1e-9)
        message = show(range, range.min) + QStringLiteral(" is the least it goes to here.");
    else if (d > range.max + 1e-9)
        message = show(range, range.max) + QStringLiteral(" is the most it goes to here.");
    else if (std::abs(snapped - d) > (std::abs(d) + 1) * 1e-9) {
        QString stepText = show(range, step);
        if (stepText.startsWith(QChar(0x2212))) stepText.remove(0, 1);
        message = QStringLiteral("It goes in steps of ") + stepText + QStringLiteral(": ") +
                  show(range, snapped) + QLatin1Char('.');
    }
    return {snapped, message};
}

} // namespace qb::slider_text
