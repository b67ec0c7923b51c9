#pragma once

class QApplication;
class QWidget;

namespace qb {

// The wheel scrolls, it never edits. A closed drop-down, a spin box or a
// slider that sits inside a scrolling page never takes the wheel, focused or
// not: the wheel scrolls the page it sits in. An open drop-down's list is a
// window of its own and scrolls its list. The wheel never gives such a
// control the focus either (a click or Tab does). Controls outside any
// scrolling page (a dialog's own small form) keep the wheel.
// Installed once on the application, before any window shows.
void installWheelGuard(QApplication& app);

// The control the guard stands in front of for a wheel over `widget`:
// `widget` or the drop-down, spin box or slider it is part of, when that sits
// inside a scrolling page; null otherwise.
QWidget* wheelGuardedControl(QWidget* widget);

} // namespace qb
