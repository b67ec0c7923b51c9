#include "quillbrook/practice/engine/study_day.h"

#include <QRegularExpression>

namespace qb {

QDate studyDay(const QDateTime& trustedNow, int dayStartHour) {
    const QDateTime shifted = trustedNow.toUTC().addSecs(3600 - qint64(dayStartHour) * 3600);
    return shifted.date();
}

QString dayText(const QDate& day) { return day.toString(Qt::ISODate); }

std::optional<QDate> parseDay(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (!day.isValid()) return std::nullopt;
    return day;
}

} // namespace qb
