#include "quillbrook/ui/scope.h"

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

} // namespace

ScopeSlot* findScopeSlot(const QWidget* w, const char* key) {
    for (; w; w = w->parentWidget()) {
        if (ScopeSlot* slot = slotOn(w, key)) return slot;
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
