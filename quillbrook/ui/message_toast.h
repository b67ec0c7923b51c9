#pragma once

#include <QString>

namespace qb {

// Shows a user-facing message briefly at the bottom of the active window.
void showMessageToast(const QString& message);

// Makes the guard show QbException messages as toasts.
void installToastMessageSink();

} // namespace qb
