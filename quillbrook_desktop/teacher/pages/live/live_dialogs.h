#pragma once

#include "quillbrook_desktop/teacher/pages/live/live_rules.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace qb {

// The live page's dialogs, in the window's dialog frame. Closing one without
// a choice counts as no.

// "Cancel" or "Yes" for an action on a candidate: the question as the
// title, "<name>: <sentence>" under it. The dialog is "liveConfirm"; its
// buttons "confirmNo" and "confirmYes".
QCoro::Task<bool> confirmLiveAction(QWidget* context, QString name, LiveConfirmation confirmation);

// "More time for <name>": chips for 5, 10, 15 and 30 minutes over the box
// "Minutes (1 to 240)", which starts at 10; "Add" only for a whole number
// from 1 to 240. The dialog is "addTimeDialog" with "minutesBox",
// "minutes-<n>" chips, "addCancel" and "addMinutes".
QCoro::Task<std::optional<qint64>> askMinutes(QWidget* context, QString name);

// "Exit code for <name>": the code in large selectable type and how to use
// it; "Done" closes it. Nothing keeps the code. The dialog is
// "exitCodeDialog" with "exitCode" and "codeDone".
QCoro::Task<void> showExitCode(QWidget* context, QString name, QString code);

} // namespace qb
