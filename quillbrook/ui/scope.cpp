#include "quillbrook/ui/scope.h"
#include "quillbrook/ui/scope_links.h"

#include <QList>

namespace qb::detail {

namespace {

// The slot hangs on its host as a dynamic property; a QPointer, so a slot
// being deleted with its host is never handed out.
ScopeSlot* slotOn(const QWidget* w, const char* key) {
    const QVariant v = w->property(key);
    if (!v.isValid()) return nullptr;
    return qobject_cast<ScopeSlot*>(v.value<QPointer<QObject>>().data());
}

QString describe(const QWidget* w) {
    if (!w) return QStringLiteral("a null widget");
    QString text = QString::fromUtf8(w->metaObject()->className());
    if (!w->objectName().isEmpty()) text += QStringLiteral(" \"%1\"").arg(w->objectName());
    return text;
}

constexpr const char* kOpenerProperty = "qb.scopeOpener";

const QWidget* openerOf(const QWidget* w) {
    const QVariant v = w->property(kOpenerProperty);
    if (!v.isValid()) return nullptr;
    return qobject_cast<QWidget*>(v.value<QPointer<QObject>>().data());
}

QList<QPointer<QWidget>>& roots() {
    static QList<QPointer<QWidget>> list;
    return list;
}

} // namespace

ScopeSlot* findScopeSlot(const QWidget* w, const char* key) {
    const QWidget* top = nullptr;
    // Opener links never form a loop in a sane tree; the bound keeps a
    // careless one from hanging the lookup.
    int jumps = 0;
    while (w) {
        if (ScopeSlot* slot = slotOn(w, key)) return slot;
        const QWidget* opener = openerOf(w);
        if (opener && opener != w && ++jumps < 16) {
            w = opener;
            continue;
        }
        top = w;
        w = w->parentWidget();
    }
    // The walk ended at a window: go on in the root view inside it (once;
    // the root's own parents lead back to the same window).
    for (const QPointer<QWidget>& root : roots()) {
        if (!root || root == top || root->window() != top) continue;
        for (const QWidget* r = root; r && r != top; r = r->parentWidget())
            if (ScopeSlot* slot = slotOn(r, key)) return slot;
    }
    return nullptr;
}

ScopeSlot* ensureScopeSlot(QWidget* host, const char* key) {
    if (!host) throw std::invalid_argument(std::string("cannot provide ") + key + " on a null widget");
    if (ScopeSlot* slot = slotOn(host, key)) return slot;
    auto* slot = new ScopeSlot(host);
    host->setProperty(key, QVariant::fromValue(QPointer<QObject>(slot)));
    return slot;
}

void dependOnScope(QWidget* w, ScopeSlot* slot) {
    for (; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<View*>(w)) {
            view->dependOnScope(slot, slot->object());
            return;
        }
    }
}

void throwScopeMissing(const char* scopeName, const QWidget* w) {
    throw ScopeMissing(QStringLiteral("No %1 above %2").arg(QString::fromUtf8(scopeName), describe(w)).toStdString());
}

} // namespace qb::detail

namespace qb {

void setScopeParent(QWidget* overlay, QWidget* opener) {
    if (!overlay) return;
    overlay->setProperty(detail::kOpenerProperty, QVariant::fromValue(QPointer<QObject>(opener)));
}

void markRootView(QWidget* root) {
    if (!root) return;
    auto& list = detail::roots();
    list.removeIf([](const QPointer<QWidget>& r) { return r.isNull(); });
    if (!list.contains(root)) list.append(root);
}

} // namespace qb
