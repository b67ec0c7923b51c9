#pragma once

#include <QString>
#include <QValidator>

class QAbstractButton;
class QApplication;

namespace qb {

// Keeps a single-line field on one line: line breaks in what is typed or
// pasted are dropped (a password copied with its line break still signs in).
class SingleLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The text without its line breaks.
    static QString oneLine(const QString& text);
};

// What the keyboard does everywhere in the application:
//   - Enter, like Space, activates the focused button;
//   - every single-line field (one without a validator of its own) drops
//     line breaks (SingleLineValidator).
// Installed once on the application, before any window shows.
void installKeyboardAccess(QApplication& app);

// Enter on `button` is not a press: it goes on to the page, whose own
// meaning of Enter (check the answer, go on) holds while the button has the
// focus. For the option tiles of a question, which Tab can reach.
void passEnterOn(QAbstractButton* button);

// Whether Enter on `widget` presses it, as installKeyboardAccess has it: a
// focused, enabled, shown button not passing Enter on. Whoever watches
// the keys of a whole page leaves such an Enter to the button.
bool takesEnter(const QWidget* widget);

} // namespace qb
