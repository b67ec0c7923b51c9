#pragma once

#include <QDialog>

#include <qcoro/qcorotask.h>

namespace qb {

// Opens dialog with open() in the application window's dialog frame (see
// dialog_frame.h) and completes with its result code
// (QDialog::Accepted, Rejected or a done() value) when it finishes. Never
// exec(): a nested event loop would re-enter timers and half-done work. The
// dialog is deleted later; a dialog deleted before it finishes counts as
// rejected.
QCoro::Task<int> awaitDialog(QDialog* dialog);

} // namespace qb
