#pragma once

#include <QString>

namespace qb::teacher_kv {

// Entries of teacher.db's key-value table that the session and its sync use.
inline const QString kStaff = QStringLiteral("staff");
inline const QString kTrustedTime = QStringLiteral("trusted_time");
// The computer's clock when the trusted time was taken.
inline const QString kTrustedTimeWall = QStringLiteral("trusted_time_wall");
inline const QString kLastSync = QStringLiteral("last_sync_at");
inline const QString kSyncErrors = QStringLiteral("sync_errors");

} // namespace qb::teacher_kv
