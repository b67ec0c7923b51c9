#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>

namespace qb {

QString placesText(double x, int places) {
    QString text = fixedText(x, places);
    if (!std::isfinite(x) || places <= 0) return text;
    qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        text += u'.';
        point = text.size() - 1;
    }
    const qsizetype have = text.size() - point - 1;
    if (have < places) text += QString(places - have, u'0');
    return text;
}

QString threeFigures(double x) {
    if (!std::isfinite(x)) return fixedText(x, 0);
    if (x == 0) return QStringLiteral("0");
    const int places = std::max(0, 2 - int(std::floor(std::log10(std::abs(x)))));
    QString text = placesText(x, places);
    text.replace(QChar(0x2212), u'-');
    return text;
}

QString g3(double x) {
    if (!std::isfinite(x)) return fixedText(x, 0);
    const double whole = std::round(x);
    if (std::abs(x - whole) <= 1e-9) return fixedText(whole, 0);
    const QString figures = significantText(x, 3);
    // The size after rounding decides, so 999.6 (rounded to 1000) counts as
    // large; read back from the text so both use the same rounding.
    const double size = std::abs(readNumber(figures).value_or(x));
    if (size >= 1000 || size < 1e-6) return placesText(x, 1);
    return figures;
}

QString g3Trimmed(double x) {
    QString text = g3(x);
    if (!text.contains(u'.')) return text;
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

double safeClamp(double x, double lo, double hi) {
    if (std::isnan(x)) return lo;
    return std::max(lo, std::min(x, hi));
}

} // namespace qb
