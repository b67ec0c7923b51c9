#include "quillbrook/ui/view.h"

#include "quillbrook/core/guard.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace qb {

namespace {

// A widget's place below `root`, written as objectName and the index among
// the siblings with the same objectName, level by level. Rebuilt children
// that carry the names (or come in the same order) get the same path.
QStringList pathBelow(const QWidget* root, const QWidget* w) {
    QStringList path;
    while (w && w != root) {
        const QWidget* parent = w->parentWidget();
        if (!parent) return {};
        int index = 0;
        for (QObject* sibling : parent->children()) {
            if (sibling == w) break;
            if (sibling->isWidgetType() && sibling->objectName() == w->objectName()) ++index;
        }
        path.prepend(w->objectName() + QLatin1Char('#') + QString::number(index));
        w = parent;
    }
    return w == root ? path : QStringList{};
}

QWidget* widgetAtPath(QWidget* root, const QStringList& path) {
    QWidget* w = root;
    for (const QString& step : path) {
        const qsizetype hash = step.lastIndexOf(QLatin1Char('#'));
        const QString name = step.left(hash);
        const int wanted = step.mid(hash + 1).toInt();
        QWidget* next = nullptr;
        int index = 0;
        for (QObject* child : w->children()) {
            if (!child->isWidgetType() || child->objectName() != name) continue;
            if (index++ == wanted) {
                next = static_cast<QWidget*>(child);
                break;
            }
        }
        if (!next) return nullptr;
        w = next;
    }
    return w;
}

bool isInside(const QWidget* root, const QWidget* w) { return w && (w == root || root->isAncestorOf(w)); }

} // namespace

struct View::ScrollMemory {
    QPointer<QAbstractScrollArea> area;
    QStringList path;
    int horizontal = 0;
    int vertical = 0;
};

View::View(QWidget* parent) : QWidget(parent) {}

View::~View() {
    for (const auto& c : std::as_const(pendingScrollRestores_)) disconnect(c);
}

void View::rebuild() {}

void View::markNeedsRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    // Queued to this object, so a view deleted meanwhile simply never runs it.
    QMetaObject::invokeMethod(this, &View::runRebuild, Qt::QueuedConnection);
}

QMetaObject::Connection View::connectChanged(QObject* notifier) {
    const int index = notifier->metaObject()->indexOfSignal("changed()");
    if (index < 0) {
        throw std::logic_error(std::string("View::watch: ") + notifier->metaObject()->className() +
                               " has no changed() signal");
    }
    static const QMetaMethod slot =
        View::staticMetaObject.method(View::staticMetaObject.indexOfMethod("markNeedsRebuild()"));
    return connect(notifier, notifier->metaObject()->method(index), this, slot);
}

void View::watch(QObject* notifier) {
    if (!notifier) return;
    watched_.removeAll(QPointer<QObject>());
    for (const auto& w : std::as_const(watched_)) {
        if (w == notifier) return;
    }
    connectChanged(notifier);
    watched_.append(notifier);
}

void View::dependOnScope(QObject* slot, QObject* object) {
    watch(slot);
    ScopeDependency& dep = scopeDeps_[slot];
    if (dep.object == object && (object == nullptr || dep.connection)) return;
    if (dep.connection) disconnect(dep.connection);
    dep.connection = {};
    dep.object = object;
    if (object) dep.connection = connectChanged(object);
}

std::vector<View::ScrollMemory> View::rememberScroll() const {
    std::vector<ScrollMemory> memory;
    const auto areas = findChildren<QAbstractScrollArea*>();
    for (QAbstractScrollArea* area : areas) {
        memory.push_back(ScrollMemory{area, pathBelow(this, area), area->horizontalScrollBar()->value(),
                                      area->verticalScrollBar()->value()});
    }
    return memory;
}

void View::restoreScroll(const std::vector<ScrollMemory>& memory) {
    if (memory.empty()) return;
    // New contents only get their size when their layouts run; run them now so
    // the scroll bars have their ranges before the values go back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const ScrollMemory& m : memory) {
        QAbstractScrollArea* area = m.area;
        if (!isInside(this, area)) area = qobject_cast<QAbstractScrollArea*>(widgetAtPath(this, m.path));
        if (!area) continue;
        const std::pair<QScrollBar*, int> bars[] = {{area->horizontalScrollBar(), m.horizontal},
                                                   {area->verticalScrollBar(), m.vertical}};
        for (auto [bar, value] : bars) {
            bar->setValue(value);
            if (bar->value() == value) continue;
            // The contents are not laid out yet (a hidden view, say): put the
            // value back as soon as the range allows, unless the user scrolls
            // first.
            auto rangeConn = std::make_shared<QMetaObject::Connection>();
            auto userConn = std::make_shared<QMetaObject::Connection>();
            *rangeConn = connect(bar, &QScrollBar::rangeChanged, bar, [bar, value, rangeConn, userConn](int, int max) {
                bar->setValue(std::min(value, max));
                if (max >= value) {
                    disconnect(*rangeConn);
                    disconnect(*userConn);
                }
            });
            *userConn = connect(bar, &QScrollBar::actionTriggered, bar, [rangeConn, userConn](int) {
                disconnect(*rangeConn);
                disconnect(*userConn);
            });
            pendingScrollRestores_.append(*rangeConn);
            pendingScrollRestores_.append(*userConn);
        }
    }
}

void View::runRebuild() {
    rebuildPending_ = false;
    for (const auto& c : std::as_const(pendingScrollRestores_)) disconnect(c);
    pendingScrollRestores_.clear();

    // The window's focus child: where focus is, or where it goes back to
    // when the window is activated again.
    QWidget* focused = window()->focusWidget();
    const bool hadFocus = isInside(this, focused);
    // The view holding the focus for a widget that could not take it.
    const bool parked = hadFocus && focused == this && !parkedFocus_.isEmpty();
    const QPointer<QWidget> focusBefore = hadFocus && !parked ? focused : nullptr;
    const QStringList focusPath = parked ? parkedFocus_ : hadFocus ? pathBelow(this, focused) : QStringList{};
    parkedFocus_.clear();
    const std::vector<ScrollMemory> scroll = rememberScroll();

    ++rebuildCount_;
    guarded([this] { rebuild(); }, metaObject()->className());

    guarded(
        [&] {
            restoreScroll(scroll);
            if (hadFocus) {
                QWidget* target = isInside(this, focusBefore) ? focusBefore.data() : widgetAtPath(this, focusPath);
                const bool takes = target && target->isEnabled() && target->focusPolicy() != Qt::NoFocus;
                if (takes && window()->focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
                if (!takes && !isInside(this, window()->focusWidget())) {
                    setFocus(Qt::OtherFocusReason);
                    // A widget switched off gets the focus back when it is
                    // on again; one gone from the page does not.
                    if (target) parkedFocus_ = focusPath;
                }
            }
        },
        "keeping focus and scroll across a rebuild");
}

} // namespace qb
