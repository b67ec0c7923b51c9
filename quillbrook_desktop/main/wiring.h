#pragma once

#include <QList>
#include <QString>

namespace qb {

class Clock;

// The program's composition root. Lower libraries reach the pages and
// services above them only through hooks (the assistant's card openers, the
// editors of the teacher views, the lesson pages' tool catalogue, the video
// player, the lesson web view, the exam room's result page, the message
// sink); every hook the program needs is filled here and nowhere else, so a
// hook left empty shows in the test of the real root instead of hiding
// behind tests that fill it themselves.

// One hook: what it is called and whether something fills it now.
struct WiredHook {
    QString name;
    bool filled = false;
};

// Fills the hooks of the screens: the card openers (the student's pages,
// the lessons, the videos, the tool catalogue, the teacher window), the
// moment card's runner, the teacher views' editors and the lesson pages'
// tools, the study guide's exam-date prompt (on `clock`) and the exam room's
// result page. The root view runs it when it is made.
void wireScreens(const Clock& clock);
QList<WiredHook> screenHooks();

} // namespace qb
