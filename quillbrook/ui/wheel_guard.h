#pragma once

class QApplication;
class QWidget;

namespace qb {

// The wheel scrolls, it never edits. A drop-down, spin box or slider that
// sits inside a scrolling page takes the wheel only while it has the keyboard
// focus and the page is not being scrolled; otherwise the wheel scrolls the
// page it sits in. The wheel never gives such a control the focus either
// (a click or Tab does). Controls outside any scrolling page keep the wheel.
// Installed once on the application, before any window shows.
void installWheelGuard(QApplication& app);

// The control the guard stands in front of for a wheel over `widget`:
// `widget` or the drop-down, spin box or slider it is part of, when that sits
// inside a scrolling page; null otherwise.
QWidget* wheelGuardedControl(QWidget* widget);

} // namespace qb
