#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace qb {

// The dialog's text for n pieces of unsent work and the score sheets still
// to go to Scoreloft.
QString signOutText(int unsent, int scoreSheets = 0);

// Asks "Sign out?" (warning about work not yet sent) and signs out when the
// user confirms. `context` must be under an AccountScope.
QCoro::Task<void> confirmSignOut(QWidget* context);

} // namespace qb
