#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qb {

// The dialog's text for n pieces of unsent work.
QString signOutText(int unsent);

// Asks "Sign out?" (warning about work not yet sent) and signs out when the
// user confirms. `context` must be under an AccountScope.
QCoro::Task<void> confirmSignOut(QWidget* context);

} // namespace qb
