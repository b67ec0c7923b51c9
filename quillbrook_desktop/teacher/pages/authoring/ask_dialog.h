#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace qb {

// A question with two answers in the window's dialog frame, opened with
// open() and awaited: true for `yes`, false for `no`, none when it was
// closed without a choice (Esc, a click beside it, or its context gone).
// The dialog is "askDialog"; its buttons "answerNo" and "answerYes".
QCoro::Task<std::optional<bool>> askDialog(QWidget* context, const QString& title, const QString& text,
                                           const QString& no, const QString& yes);

// What an editor asks before its page is left with changes that are not
// stored: true for "Leave", false for "Keep editing" or a dialog closed
// without a choice.
QCoro::Task<bool> askToLeave(QWidget* context);

// An editor's way out: when `differs` (what it holds is not what is stored)
// asks first; then `close` runs unless the teacher keeps editing or the
// page went meanwhile.
QCoro::Task<void> leaveEditor(QWidget* page, bool differs, std::function<void()> close);

} // namespace qb
