#include "quillbrook_desktop/shell/shell_texts.h"

#include "quillbrook/core/time_text.h"
#include "quillbrook_desktop/data/date_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace qb {

QString greetingAt(const QDateTime& nowUtc) {
    const int hour = lagos(nowUtc).time().hour();
    if (hour < 12) return QStringLiteral("Good morning");
    if (hour < 17) return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

BarTitle barTitle(Section section, const QDateTime& nowUtc, const std::optional<StudentInfo>& student,
                  const std::optional<QString>& schoolName) {
    if (section == Section::home) {
        QString title = greetingAt(nowUtc);
        if (student) title += QStringLiteral(", ") + student->firstName();
        return {title, dayAndMonth(lagos(nowUtc).date())};
    }
    if (section == Section::school && schoolName)
        return {sectionLabel(section), QStringLiteral("Set by your teachers at ") + *schoolName};
    return {sectionLabel(section), std::nullopt};
}

SyncLook syncLook(SyncStatus status, double fraction, const std::optional<QDateTime>& lastSynced,
                  const QDateTime& nowUtc) {
    switch (status) {
    case SyncStatus::idle:
        return {0xFFECFDF3, 0xFF05603A, QStringLiteral("cloud_done"),
                lastSynced ? QStringLiteral("Synced ") + ago(*lastSynced, nowUtc) : QStringLiteral("Not synced yet")};
    case SyncStatus::syncing:
        return {0xFFEEF4FF, 0xFF1D3A8A, QStringLiteral("sync"),
                QStringLiteral("Syncing ") + QString::number(static_cast<long long>(std::round(fraction * 100))) +
                    QLatin1Char('%')};
    case SyncStatus::offline:
        return {0xFFF7F8FD, 0xFF3B4170, QStringLiteral("cloud_off"),
                lastSynced ? QStringLiteral("Offline · synced ") + ago(*lastSynced, nowUtc)
                           : QStringLiteral("Offline")};
    case SyncStatus::error:
        break;
    }
    return {0xFFFFF1E0, 0xFFB54708, QStringLiteral("error_outline"), QStringLiteral("Sync did not finish")};
}

QString syncTooltip(SyncStatus status, const std::optional<QString>& step, const std::optional<QString>& problem,
                    int pending) {
    QStringList lines;
    if (status == SyncStatus::syncing && step && !step->isEmpty()) lines << QStringLiteral("Now: ") + *step;
    if (problem) lines << *problem;
    if (pending > 0) lines << QString::number(pending) + QStringLiteral(" waiting to upload");
    lines << QStringLiteral("Click to sync now. Past questions download from Settings.");
    return lines.join(QLatin1Char('\n'));
}

} // namespace qb
