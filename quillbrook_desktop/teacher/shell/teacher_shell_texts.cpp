#include "quillbrook_desktop/teacher/shell/teacher_shell_texts.h"

#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/data/date_texts.h"


#include <cmath>

namespace qb {

TeacherBarTitle teacherBarTitle(TeacherSection section, const QDateTime& nowUtc,
                                const std::optional<StaffInfo>& staff) {
    if (section != TeacherSection::home) return {teacherSectionLabel(section), std::nullopt};
    const QDateTime local = lagos(nowUtc);
    const int hour = local.time().hour();
    const QString greeting = hour < 12   ? QStringLiteral("Good morning")
                             : hour < 17 ? QStringLiteral("Good afternoon")
                                         : QStringLiteral("Good evening");
    const QString name = staff ? staff->firstName() : QStringLiteral("teacher");
    return {greeting + QStringLiteral(", ") + name, dayAndMonth(local.date())};
}

QString teacherRoleLine(const std::optional<StaffInfo>& staff) {
    const QString role = staff && staff->role == QLatin1String("school_admin") ? QStringLiteral("School admin")
                                                                               : QStringLiteral("Teacher");
    return role + QStringLiteral(" · ") + (staff ? staff->schoolName : QString());
}

int resultsBadge(const QList<TAssessment>& assessments) {
    int n = 0;
    for (const TAssessment& a : assessments)
        if (a.kind != QLatin1String("practice") && a.sat >= 1 && !a.released()) ++n;
    return n;
}

int scoresBadge(const QList<ScoreDraft>& drafts) {
    int n = 0;
    for (const ScoreDraft& d : drafts) {
        const bool waiting = d.hasWork() && !d.queued && !d.inflight;
        const bool conflicted = d.conflicts.is_object() && !d.conflicts.empty();
        if (waiting || conflicted) ++n;
    }
    return n;
}

TeacherPillLook teacherPillLook(const TeacherSyncState& s, const QDateTime& nowUtc) {
    TeacherPillLook look;
    if (s.status == SyncStatus::syncing) {
        look = {0xFFEEF4FF, 0xFF1D3A8A, QStringLiteral("sync"),
                QStringLiteral("Syncing ") + QString::number(static_cast<long long>(std::round(s.fraction * 100))) +
                    QLatin1Char('%'),
                {}};
    } else if (s.status == SyncStatus::offline) {
        look = {0xFFFFF1E0, 0xFFB54708, QStringLiteral("cloud_off"),
                s.pending < 1 ? QStringLiteral("Offline")
                              : QStringLiteral("Offline · ") + QString::number(s.pending) + QStringLiteral(" to send"),
                {}};
    } else if (s.status == SyncStatus::error) {
        look = {0xFFFFF1F3, 0xFFC01048, QStringLiteral("error_outline"), QStringLiteral("Sync stopped"), {}};
    } else if (s.pending > 0) {
        look = {0xFFFFF1E0, 0xFFB54708, QStringLiteral("cloud_upload"),
                QString::number(s.pending) + QStringLiteral(" to send"), {}};
    } else if (s.syncedOnServer && s.lastSyncedAt) {
        look = {0xFFECFDF3, 0xFF05603A, QStringLiteral("dns"),
                QStringLiteral("Saved on the exam server ") + ago(*s.lastSyncedAt, nowUtc), {}};
    } else {
        look = {0xFFECFDF3, 0xFF05603A, QStringLiteral("cloud_done"),
                s.lastSyncedAt ? QStringLiteral("Synced ") + ago(*s.lastSyncedAt, nowUtc)
                               : QStringLiteral("Not synced yet"),
                {}};
    }
    if (s.status == SyncStatus::syncing) look.tooltip = QStringLiteral("Now: ") + s.step;
    else if (s.problem) look.tooltip = *s.problem;
    else look.tooltip = QStringLiteral("Sync now");
    return look;
}

} // namespace qb
