#pragma once

#include "quillbrook/practice/question.h"

#include <QString>

#include <functional>

class QKeyEvent;

namespace qb {

// What the exam room and the paper exam page read the same way from the
// keyboard.

// Right shows the next question (`move(1)`), Left the one before
// (`move(-1)`), Escape leaves: true when `key` was one of them, after acting.
bool examMoveKey(int key, const std::function<void(int step)>& move, const std::function<void()>& leave);

// Whether `question` has an option labelled `label`.
bool hasOptionLabelled(const Question& question, const QString& label);

// A page's keyPressEvent: runs `onKey` guarded; the event is accepted when
// it acted and passed on otherwise.
void takeExamKey(QKeyEvent* event, const std::function<bool(const QKeyEvent&)>& onKey);

} // namespace qb
