#pragma once

#include <QString>

class QWidget;

namespace qb {

// How long a toast stays, in milliseconds.
inline constexpr int kMessageToastMs = 4000;

// Shows a user-facing message briefly at the bottom of the active window.
void showMessageToast(const QString& message);
// The same in the window of `keepClear`, placed so that it does not cover
// that widget (the view the message is about); as above when it is null.
void showMessageToast(const QString& message, const QWidget* keepClear);

// Makes the guard show QbException messages as toasts.
void installToastMessageSink();

} // namespace qb
