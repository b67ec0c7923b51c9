#include "quillbrook/teacher/record_time.h"

#include <QRegularExpression>


namespace qb {

namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

const QRegularExpression& isoPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"));
    return pattern;
}

} // namespace

RecordTime::RecordTime(QDate date, qint64 microsOfDay, bool utc) : date_(date), micros_(microsOfDay), utc_(utc) {}

std::optional<RecordTime> RecordTime::parse(QStringView input) {
    const QRegularExpressionMatch m = isoPattern().match(input.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    if (!date.isValid()) return std::nullopt;
    const int hour = m.capturedView(4).isEmpty() ? 0 : m.capturedView(4).toInt();
    const int minute = m.capturedView(5).isEmpty() ? 0 : m.capturedView(5).toInt();
    const int second = m.capturedView(6).isEmpty() ? 0 : m.capturedView(6).toInt();
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    qint64 fraction = 0;
    if (const QStringView digits = m.capturedView(7); !digits.isEmpty()) {
        const QString six = digits.left(6).toString().leftJustified(6, QLatin1Char('0'));
        fraction = six.toLongLong();
    }
    qint64 micros = ((hour * 60LL + minute) * 60 + second) * 1'000'000 + fraction;
    const QStringView zone = m.capturedView(8);
    if (zone.isEmpty()) return RecordTime(date, micros, false);

    qint64 offsetMinutes = 0;
    if (zone != u"Z" && zone != u"z") {
        const QString digits = zone.mid(1).toString().remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() > 2 ? digits.mid(2).toInt() : 0;
        if (hours > 23 || minutes > 59) return std::nullopt;
        offsetMinutes = (hours * 60 + minutes) * (zone.front() == u'-' ? -1 : 1);
    }
    // To UTC: subtract the offset, carrying into the date.
    micros -= offsetMinutes * 60'000'000;
    QDate day = date;
    while (micros < 0) {
        micros += kMicrosPerDay;
        day = day.addDays(-1);
    }
    while (micros >= kMicrosPerDay) {
        micros -= kMicrosPerDay;
        day = day.addDays(1);
    }
    return RecordTime(day, micros, true);
}

RecordTime RecordTime::utc(const QDateTime& time) {
    const QDateTime u = time.toUTC();
    return RecordTime(u.date(), qint64(u.time().msecsSinceStartOfDay()) * 1000, true);
}

QString RecordTime::text() const {
    const qint64 seconds = micros_ / 1'000'000;
    const int rest = int(micros_ % 1'000'000);
    QString out = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                      .arg(date_.year(), 4, 10, QLatin1Char('0'))
                      .arg(date_.month(), 2, 10, QLatin1Char('0'))
                      .arg(date_.day(), 2, 10, QLatin1Char('0'))
                      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                      .arg(rest / 1000, 3, 10, QLatin1Char('0'));
    if (rest % 1000 != 0) out += QStringLiteral("%1").arg(rest % 1000, 3, 10, QLatin1Char('0'));
    if (utc_) out += QLatin1Char('Z');
    return out;
}

QDateTime RecordTime::toUtc() const {
    const QTime clock = QTime::fromMSecsSinceStartOfDay(int(micros_ / 1000));
    if (utc_) return QDateTime(date_, clock, Qt::UTC);
    return QDateTime(date_, clock, Qt::LocalTime).toUTC();
}

} // namespace qb
