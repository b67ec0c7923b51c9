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

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int digitsAt(QStringView s, qsizetype at, qsizetype count) {
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) value = value * 10 + (s[i].unicode() - u'0');
    return value;
}

// A UTC time of the form times are stored in, "2026-03-02T10:00:00.123Z",
// read without the pattern (a record read holds several): the day and the
// microseconds into it, or `valid` false for a date or time that does not
// exist. Nothing when the text has another form; then the pattern reads it.
struct StoredForm {
    bool valid = false;
    QDate date;
    qint64 micros = 0;
};
std::optional<StoredForm> readStoredForm(QStringView s) {
    if (s.size() < 20 || (s.back() != u'Z' && s.back() != u'z')) return std::nullopt;
    for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (!isDigit(s[i])) return std::nullopt;
    if (s[4] != u'-' || s[7] != u'-' || (s[10] != u'T' && s[10] != u' ') || s[13] != u':' || s[16] != u':')
        return std::nullopt;
    const qsizetype zone = s.size() - 1;
    qint64 fraction = 0;
    if (zone != 19) {
        if ((s[19] != u'.' && s[19] != u',') || zone == 20) return std::nullopt;
        int taken = 0;
        for (qsizetype i = 20; i < zone; ++i) {
            if (!isDigit(s[i])) return std::nullopt;
            if (taken < 6) {
                fraction = fraction * 10 + (s[i].unicode() - u'0');
                ++taken;
            }
        }
        for (; taken < 6; ++taken) fraction *= 10;
    }
    const QDate date(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
    const int hour = digitsAt(s, 11, 2);
    const int minute = digitsAt(s, 14, 2);
    const int second = digitsAt(s, 17, 2);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return StoredForm{};
    return StoredForm{true, date, ((hour * 60LL + minute) * 60 + second) * 1'000'000 + fraction};
}

} // namespace

RecordTime::RecordTime(QDate date, qint64 microsOfDay, bool utc) : date_(date), micros_(microsOfDay), utc_(utc) {}

std::optional<RecordTime> RecordTime::parse(QStringView input) {
    if (const auto stored = readStoredForm(input.trimmed()))
        return stored->valid ? std::optional(RecordTime(stored->date, stored->micros, true)) : std::nullopt;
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
