#include "quillbrook_desktop/screens/tools/slider_text.h"

#include "quillbrook/core/number_text.h"

#include <QRegularExpression>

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

} // namespace qb::slider_text
