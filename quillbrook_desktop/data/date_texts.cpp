#include "quillbrook_desktop/data/date_texts.h"

#include "quillbrook/core/time_text.h"

#include <array>

namespace qb {

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

QString weekday(const QDate& d) { return QString::fromLatin1(kWeekdays[std::size_t(d.dayOfWeek() - 1)]); }
QString month(const QDate& d) { return QString::fromLatin1(kMonths[std::size_t(d.month() - 1)]); }

} // namespace

QString shortDate(const QDateTime& time) {
    const QDate d = time.date();
    if (!d.isValid()) return {};
    return QStringLiteral("%1 %2 %3").arg(weekday(d).left(3)).arg(d.day()).arg(month(d).left(3));
}

QString longDate(const QDateTime& time) { return longDate(time.date()); }

QString longDate(const QDate& d) {
    if (!d.isValid()) return {};
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(month(d)).arg(d.year());
}

QString dayAndMonth(const QDate& d) {
    if (!d.isValid()) return {};
    return QStringLiteral("%1 %2 %3").arg(weekday(d)).arg(d.day()).arg(month(d));
}

QString dateAndTime(const QDateTime& time) {
    if (!time.date().isValid() || !time.time().isValid()) return {};
    return shortDate(time) + QStringLiteral(", ") + timeOfDay(time.time());
}

QString ago(const QDateTime& when, const QDateTime& now) {
    // Whole units, each rounded toward zero, as the difference in
    // milliseconds divided by the unit.
    const qint64 ms = when.msecsTo(now);
    const qint64 minutes = ms / 60'000;
    const qint64 hours = ms / 3'600'000;
    const qint64 days = ms / 86'400'000;
    if (minutes < 1) return QStringLiteral("just now");
    if (minutes < 60) return QStringLiteral("%1 min ago").arg(minutes);
    if (hours < 24) return QStringLiteral("%1 h ago").arg(hours);
    if (days == 1) return QStringLiteral("yesterday");
    return QStringLiteral("%1 days ago").arg(days);
}

} // namespace qb
