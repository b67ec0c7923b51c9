#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/nav.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qb {

// "Good morning" before 12:00 Lagos time, "Good afternoon" before 17:00,
// else "Good evening", for the moment nowUtc whatever the computer's zone.
QString greetingAt(const QDateTime& nowUtc);

// The top bar's title and subtitle on a section.
struct BarTitle {
    QString title;
    std::optional<QString> subtitle;
};
// On home: the greeting, then ", " and the first name when there is a
// student, over "Wednesday 5 March" (Lagos); on school: the label over "Set
// by your teachers at " and the school's name when known; elsewhere the
// label alone.
BarTitle barTitle(Section section, const QDateTime& nowUtc, const std::optional<StudentInfo>& student,
                  const std::optional<QString>& schoolName);

// What the sync pill shows for a sync state.
struct SyncLook {
    QRgb fill;
    QRgb ink;
    QString icon;
    QString text;
};
SyncLook syncLook(SyncStatus status, double fraction, const std::optional<QDateTime>& lastSynced,
                  const QDateTime& nowUtc);
// The pill's tooltip lines, joined by line breaks.
QString syncTooltip(SyncStatus status, const std::optional<QString>& step, const std::optional<QString>& problem,
                    int pending);

} // namespace qb
