#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"

#include <cmath>

namespace qb {

QString teacherMarkText(double mark) {
    if (std::isfinite(mark) && std::floor(mark) == mark && std::abs(mark) < 1e15)
        return QString::number(qint64(mark));
    return QString::number(mark, 'f', 1);
}

std::optional<double> readMark(const QString& typed, double max) {
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > max) return std::nullopt;
    return value;
}

QString releaseLine() {
    return QStringLiteral("Students see their scores after the next sync. Released results cannot be taken back.");
}

} // namespace qb
