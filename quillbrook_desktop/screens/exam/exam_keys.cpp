#include "quillbrook_desktop/screens/exam/exam_keys.h"

#include "quillbrook/core/guard.h"

#include <QKeyEvent>

#include <algorithm>

namespace qb {

bool examMoveKey(int key, const std::function<void(int step)>& move, const std::function<void()>& leave) {
    switch (key) {
    case Qt::Key_Right:
        move(1);
        return true;
    case Qt::Key_Left:
        move(-1);
        return true;
    case Qt::Key_Escape:
        leave();
        return true;
    default:
        return false;
    }
}

bool hasOptionLabelled(const Question& question, const QString& label) {
    return std::any_of(question.options.cbegin(), question.options.cend(),
                       [&](const QuestionOption& o) { return o.label == label; });
}

void takeExamKey(QKeyEvent* event, const std::function<bool(const QKeyEvent&)>& onKey) {
    bool handled = false;
    guarded([&] { handled = onKey(*event); }, "exam keys");
    if (handled)
        event->accept();
    else
        event->ignore();
}

} // namespace qb
