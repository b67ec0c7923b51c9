#include "quillbrook/core/time_text.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace qb {
namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

QDateTime lagos(const QDateTime& time) {
    return time.toUTC().addSecs(3600);
}

QString timeOfDay(const QTime& t) {
    if (!t.isValid()) return {};
    return QStringLiteral("%1:%2").arg(t.hour()).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString clockTime(const QDateTime& time) { return timeOfDay(lagos(time).time()); }

QString whenText(const QDateTime& time) {
    const QDate d = lagos(time).date();
    if (!d.isValid()) return {};
    return QStringLiteral("%1 %2 %3, %4")
        .arg(QLatin1String(kWeekdays[size_t(d.dayOfWeek() - 1)]))
        .arg(d.day())
        .arg(QLatin1String(kMonths[size_t(d.month() - 1)]))
        .arg(clockTime(time));
}

QString windowText(const std::optional<QDateTime>& opens, const std::optional<QDateTime>& closes) {
    if (opens && closes && lagos(*opens).date() == lagos(*closes).date())
        return whenText(*opens) + QStringLiteral("–") + clockTime(*closes);
    QStringList parts;
    if (opens) parts << whenText(*opens);
    if (closes) parts << QStringLiteral("closes ") + whenText(*closes);
    return parts.join(QStringLiteral(", "));
}

int minutesUsed(const QDateTime& start, const QDateTime& handIn, const QDateTime& end) {
    const qint64 seconds = start.secsTo(std::min(handIn, end));
    if (seconds <= 0) return 0;
    return int((seconds + 59) / 60);
}

} // namespace qb
