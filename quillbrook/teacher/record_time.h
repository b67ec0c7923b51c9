#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace qb {

// A time as a teacher record keeps it: the fields the text gave, down to the
// microsecond, and whether they are UTC or this computer's local time. It is
// written back the way it was read (QDateTime holds milliseconds only, and a
// local time read and written through it could shift across a clock change).
class RecordTime {
public:
    // Reads ISO-8601: a date, optionally "T" or a blank and a time
    // (HH:MM[:SS[.fraction]]), and optionally "Z" or a numeric offset
    // (±HH, ±HHMM or ±HH:MM). A time with a zone is held in UTC, one without
    // as local time. Digits of the fraction past microseconds are cut. Text
    // that does not read gives none.
    static std::optional<RecordTime> parse(QStringView text);
    // A UTC moment, to the millisecond.
    static RecordTime utc(const QDateTime& time);

    // "2026-03-02T10:00:00.000Z": milliseconds, three more digits when the
    // time has microseconds, and "Z" only when held in UTC.
    QString text() const;
    // The moment it names, in UTC (local times through the computer's zone).
    QDateTime toUtc() const;
    bool isUtc() const { return utc_; }
    int microsecond() const { return micros_ % 1000; }

    friend bool operator==(const RecordTime&, const RecordTime&) = default;

private:
    RecordTime(QDate date, qint64 microsOfDay, bool utc);

    QDate date_;
    qint64 micros_ = 0; // microseconds since midnight
    bool utc_ = true;
};

} // namespace qb
