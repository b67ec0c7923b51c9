#include "quillbrook_desktop/screens/tools/lab/lab_find.h"

#include "quillbrook_desktop/screens/tools/lab/lab_labelled.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QWidget>

namespace qb {

namespace {

QString plainTextOf(const QLabel* label) {
    const QString text = label->text();
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

bool showsText(const QObject* w, const QString& text) {
    for (const QObject* child : w->children()) {
        if (!child->isWidgetType()) continue;
        const auto* cw = static_cast<const QWidget*>(child);
        if (cw->isHidden()) continue;
        // A script text answers with its raw text, whatever it draws.
        if (const auto* raw = dynamic_cast<const LabRawText*>(cw)) {
            if (raw->labRawText() == text) return true;
        } else if (const auto* label = qobject_cast<const QLabel*>(cw)) {
            if (plainTextOf(label) == text) return true;
        }
        if (showsText(cw, text)) return true;
    }
    return false;
}

QWidget* walk(QWidget* w, unsigned kind, const QString& label) {
    for (QObject* child : w->children()) {
        if (!child->isWidgetType()) continue;
        auto* cw = static_cast<QWidget*>(child);
        if (cw->isHidden()) continue;
        if (labMatches(cw, kind, label)) return cw;
        if (QWidget* found = walk(cw, kind, label)) return found;
    }
    return nullptr;
}

} // namespace

bool labShowsText(const QWidget* w, const QString& text) { return w && showsText(w, text); }

bool labMatches(const QWidget* w, unsigned kind, const QString& label) {
    if (const auto* labelled = dynamic_cast<const LabLabelled*>(w))
        return (labelled->labKinds() & kind) != 0 && labelled->labLabel() == label;
    switch (kind) {
    case LabLabelled::Choice:
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            return button->text() == label || labShowsText(button, label);
        if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText() == label;
        return false;
    case LabLabelled::Toggle:
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            return (button->isCheckable() || qobject_cast<const QCheckBox*>(w)) && button->text() == label;
        return false;
    case LabLabelled::Action:
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            if (button->text() == label || labShowsText(button, label)) return true;
        return !w->toolTip().isEmpty() && w->toolTip() == label;
    case LabLabelled::Text:
        if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return w->accessibleName() == label;
        return false;
    default:
        // Numbers and readings are found only through widgets that say so.
        return false;
    }
}

QWidget* findLabWidget(QWidget* root, unsigned kind, const QString& label) {
    return root ? walk(root, kind, label) : nullptr;
}

} // namespace qb
