#pragma once

#include "quillbrook/core/sync_status.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

// The teacher top bar's title and subtitle. On home: "Good morning",
// "Good afternoon" or "Good evening" by the hour in UTC+1, ", " and the
// staff member's first name ("teacher" with no account), over the UTC+1
// date as "Monday 14 December"; elsewhere the section's label alone.
struct TeacherBarTitle {
    QString title;
    std::optional<QString> subtitle;
};
TeacherBarTitle teacherBarTitle(TeacherSection section, const QDateTime& nowUtc,
                                const std::optional<StaffInfo>& staff);

// The person row's second line: the role word, " · " and the school.
QString teacherRoleLine(const std::optional<StaffInfo>& staff);

// Assessments that wait for their results to be released: not practice,
// sat by someone, not released.
int resultsBadge(const QList<TAssessment>& assessments);
// Score drafts that need the teacher: work neither queued nor in flight,
// or conflicts.
int scoresBadge(const QList<ScoreDraft>& drafts);

// The teacher's sync state as the pill reads it.
struct TeacherSyncState {
    SyncStatus status = SyncStatus::idle;
    double fraction = 0;
    QString step;
    std::optional<QString> problem;
    bool syncedOnServer = false;
    std::optional<QDateTime> lastSyncedAt;
    int pending = 0;
};
struct TeacherPillLook {
    QRgb fill;
    QRgb ink;
    QString icon;
    QString text;
    QString tooltip;
};
TeacherPillLook teacherPillLook(const TeacherSyncState& state, const QDateTime& nowUtc);

} // namespace qb
