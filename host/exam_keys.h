#pragma once

#include <QObject>

namespace qb::host {

// Whether a key, with the modifiers held, is one of those that switch away
// from the window or close it: Alt+Tab and Alt+Shift+Tab, Alt+F4, the
// Windows/Super key on either side, and Esc with Alt or Ctrl (Alt+Esc,
// Ctrl+Esc, Ctrl+Shift+Esc). Plain Tab, Esc and F4 are not.
bool isSwitchingKey(int key, Qt::KeyboardModifiers modifiers);

// While the exam lock holds, the keyboard is grabbed for the window (X11), so
// the switching keys reach the application instead of the window manager.
// Installed on the application, this filter swallows them on press and on
// release, so no widget acts on them either.
class ExamKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qb::host
