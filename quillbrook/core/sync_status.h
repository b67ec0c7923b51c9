#pragma once

namespace qb {

// Where a session's sync stands: the student's and the teacher's session
// objects both publish it, and the sync pills and settings pages read it.
enum class SyncStatus { idle, syncing, offline, error };

} // namespace qb
