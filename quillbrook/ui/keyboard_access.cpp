#include "quillbrook/ui/keyboard_access.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace qb {

namespace {

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x0085);
}

constexpr const char* kPassEnter = "qbPassEnter";

class KeyboardAccess : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: return enterOnButton(watched, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress: forgetKeyboardFocus(watched); return false;
        case QEvent::Polish:
            if (auto* field = qobject_cast<QLineEdit*>(watched); field && !field->validator()
                && field->inputMask().isEmpty())
                field->setValidator(new SingleLineValidator(field));
            return false;
        default: return false;
        }
    }

private:
    // A click ends keyboard navigation: the focus it gives shows no ring
    // (Tab brings the rings back).
    static void forgetKeyboardFocus(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return;
        QWidget* window = widget->window();
        if (!window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        if (QWidget* focused = window->focusWidget()) focused->update();
    }

    static bool enterOnButton(QObject* watched, QKeyEvent* key) {
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat()) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !takesEnter(button)) return false;
        button->click();
        return true;
    }
};

} // namespace

QValidator::State SingleLineValidator::validate(QString& input, int& pos) const {
    if (std::none_of(input.cbegin(), input.cend(), isLineBreak)) return Acceptable;
    const QString before = input.left(pos);
    input = oneLine(input);
    pos = int(oneLine(before).size());
    return Acceptable;
}

QString SingleLineValidator::oneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isLineBreak(c)) out.append(c);
    return out;
}

void passEnterOn(QAbstractButton* button) {
    if (button) button->setProperty(kPassEnter, true);
}

bool takesEnter(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->hasFocus() && button->isEnabled() && button->isVisible() &&
           !button->property(kPassEnter).toBool();
}

void installKeyboardAccess(QApplication& app) {
    static QPointer<KeyboardAccess> installed;
    if (installed) return;
    installed = new KeyboardAccess(&app);
    app.installEventFilter(installed);
}

} // namespace qb
