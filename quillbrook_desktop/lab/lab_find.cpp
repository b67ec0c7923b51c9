#include "quillbrook_desktop/lab/lab_find.h"

#include "quillbrook_desktop/lab/lab_labelled.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstddef>
#include <typeinfo>
#include <vector>

namespace qb {

namespace {

// Whether a widget's type implements the lab's interfaces. A dynamic_cast
// across to an interface costs far more than a step of the walk, and nearly
// every widget of a tool is of a type that implements neither, so the answer
// is remembered per dynamic type (the walk runs on the UI thread only).
struct LabTraits {
    bool labelled = false;
    bool rawText = false;
};

struct TraitsEntry {
    const std::type_info* type = nullptr;
    LabTraits traits;
};
// The type met last, checked before the table: siblings are mostly of one
// type.
TraitsEntry lastTraits;

LabTraits traitsLookup(const QWidget* w, const std::type_info* type) {
    static std::array<TraitsEntry, 48> cache{};
    static std::size_t used = 0;
    for (std::size_t i = 0; i < used; ++i) {
        if (cache[i].type == type) {
            lastTraits = cache[i];
            return cache[i].traits;
        }
    }
    const LabTraits traits{dynamic_cast<const LabLabelled*>(w) != nullptr, dynamic_cast<const LabRawText*>(w) != nullptr};
    if (used < cache.size()) cache[used++] = {type, traits};
    lastTraits = {type, traits};
    return traits;
}

inline LabTraits traitsOf(const QWidget* w) {
    const std::type_info* type = &typeid(*w);
    return type == lastTraits.type ? lastTraits.traits : traitsLookup(w, type);
}

const LabLabelled* asLabelled(const QWidget* w) {
    return traitsOf(w).labelled ? dynamic_cast<const LabLabelled*>(w) : nullptr;
}

const LabRawText* asRawText(const QWidget* w) { return traitsOf(w).rawText ? dynamic_cast<const LabRawText*>(w) : nullptr; }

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
        if (const auto* raw = asRawText(cw)) {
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
    if (const auto* labelled = asLabelled(w))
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

namespace {

// Where a widget below root stands in a depth-first walk: the indexes of
// its ancestors among their siblings, from root's child down. Empty when it
// is not below root or something on the way is hidden.
std::vector<int> walkPosition(const QWidget* root, const QWidget* w) {
    std::vector<int> path;
    for (const QWidget* p = w; p != root; p = p->parentWidget()) {
        if (!p || p->isHidden()) return {};
        const QObject* parent = p->parent();
        if (!parent) return {};
        path.push_back(int(parent->children().indexOf(const_cast<QWidget*>(p))));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Numbers and readings are shown only by LabLabelled widgets: the first of
// those below root that matches, in walk order (an ancestor before its
// descendants, so a match's children never win), is what the walk would
// find, without visiting every widget.
QWidget* findLabelled(QWidget* root, unsigned kind, const QString& label) {
    QWidget* best = nullptr;
    std::vector<int> bestPosition;
    for (LabLabelled* labelled : LabLabelled::live()) {
        auto* w = dynamic_cast<QWidget*>(labelled);
        if (!w || w == root || !root->isAncestorOf(w)) continue;
        if (!(labelled->labKinds() & kind) || labelled->labLabel() != label) continue;
        std::vector<int> position = walkPosition(root, w);
        if (position.empty()) continue;
        if (!best || position < bestPosition) {
            best = w;
            bestPosition = std::move(position);
        }
    }
    return best;
}

} // namespace

QWidget* findLabWidget(QWidget* root, unsigned kind, const QString& label) {
    if (!root) return nullptr;
    if (kind == LabLabelled::Number || kind == LabLabelled::Reading) return findLabelled(root, kind, label);
    return walk(root, kind, label);
}

} // namespace qb
