#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace qb {

// Leaves the page that holds `inside`: pops the page stack when that page is
// on top of it (and is not the stack's first page). True when it popped.
bool leavePage(QWidget* inside);

// Whether `event` asks to go back a page: Alt+Left or the keyboard's Back
// key, or Esc without modifiers when `escape` is true.
bool isBackKey(const QKeyEvent& event, bool escape);

// Whether `w` is a text the student can type into (a line, a text box, a
// spin box, an editable list box): Esc inside one belongs to the text.
bool isEditableText(const QWidget* w);

// When the window's focus is in an editable text inside `within`, the text
// lets go of it and `taker` takes it, so that a second Esc reaches the page.
// True when it did; what was typed stays as it is.
bool releaseTypedText(QWidget* within, QWidget* taker);

// The ways back every pushed page has: Esc, Alt+Left (and a keyboard's Back
// key) and the mouse's back button, from whatever in the page has the focus
// or is under the pointer, and from the window itself when nothing has the
// focus. Esc in an editable text only lets go of the text; the next one goes
// back. Esc comes to the page last: a control of the page that takes Esc
// keeps it.
//
// Made as a child of the page; it watches the whole application only while
// the page is on screen (a page under a newer one is hidden and leaves the
// gestures to that page). Going back pops the page off its stack, unless
// the page gives an action of its own (a page that asks before it goes, or
// steps back within itself first).
class BackGestures : public QObject {
    Q_OBJECT
public:
    explicit BackGestures(QWidget* page, std::function<void()> back = {});
    ~BackGestures() override;

    // Whether Esc goes back (the default); without it Esc is left to the
    // page and what holds it.
    void setEscape(bool on) { escape_ = on; }
    bool escape() const { return escape_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchApp(bool on);
    // Whether the page is the one on screen, at the top of its stack.
    bool onTop() const;
    bool inPage(const QObject* watched) const;
    bool goBack();

    QWidget* page_;
    std::function<void()> back_;
    bool escape_ = true;
    bool watching_ = false;
};

} // namespace qb
