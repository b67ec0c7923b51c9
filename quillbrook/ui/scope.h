#pragma once

#include "quillbrook/ui/view.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace qb {

// A string literal usable as a template argument: Scope<DeskPrefs, "PrefsScope">.
template <std::size_t N>
struct FixedString {
    char value[N]{};
    constexpr FixedString(const char (&text)[N]) { std::copy_n(text, N, value); }
    constexpr const char* c_str() const { return value; }
};

// Thrown by Scope<T>::of and read() when no widget above provides the scope,
// or the one that does hands down nothing: a programming error, caught and
// logged by the guard.
class ScopeMissing : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

// The object a widget hands down for one scope. It lives as a child of the
// providing widget and signals changed() when a new object is handed down,
// so dependents rebuild against the new one.
class ScopeSlot : public QObject {
    Q_OBJECT
public:
    explicit ScopeSlot(QObject* parent) : QObject(parent) {}

    QObject* object() const { return object_; }
    void setObject(QObject* object) {
        if (object_ == object) return;
        object_ = object;
        emit changed();
    }

signals:
    void changed();

private:
    QPointer<QObject> object_;
};

// The nearest slot named `key` on w and its parents, or null.
ScopeSlot* findScopeSlot(const QWidget* w, const char* key);

// Creates the slot on host when it has none.
ScopeSlot* ensureScopeSlot(QWidget* host, const char* key);

// Makes the view that is or contains w depend on the slot and its object.
void dependOnScope(QWidget* w, ScopeSlot* slot);

[[noreturn]] void throwScopeMissing(const char* scopeName, const QWidget* w);

} // namespace detail

// An inherited scope: a widget provides an object, and every widget below it
// finds the nearest one.
//
//   using PrefsScope = qb::Scope<DeskPrefs, "PrefsScope">;
//   PrefsScope::provide(root, prefs);
//   void SettingsPage::rebuild() { motion_->setChecked(PrefsScope::of(this).motion()); }
//   connect(button, &QPushButton::clicked, this, [this] { PrefsScope::read(this).setMotion(false); });
//
// of() is for building a view: the view that is or contains the widget
// rebuilds when the object signals changed() and when a new object is handed
// down. read() is for callbacks and adds no dependency. Both throw
// ScopeMissing when nothing is provided; maybeOf() and maybeRead() give null
// instead, for scopes that may be absent.
template <class T, FixedString Name>
class Scope {
    static_assert(std::is_base_of_v<QObject, T>, "a scope hands down a QObject with a changed() signal");
    static_assert(requires { &T::changed; }, "a scope hands down a QObject with a changed() signal");

public:
    static constexpr const char* name() { return Name.c_str(); }

    // Provides object to host and everything below it. Calling it again
    // hands down a new object; views that depend on the scope rebuild.
    static void provide(QWidget* host, T* object) { detail::ensureScopeSlot(host, key())->setObject(object); }

    static T& of(QWidget* w) {
        T* object = maybeOf(w);
        if (!object) detail::throwScopeMissing(name(), w);
        return *object;
    }

    static T& read(QWidget* w) {
        T* object = maybeRead(w);
        if (!object) detail::throwScopeMissing(name(), w);
        return *object;
    }

    static T* maybeOf(QWidget* w) {
        detail::ScopeSlot* slot = detail::findScopeSlot(w, key());
        if (!slot) return nullptr;
        detail::dependOnScope(w, slot);
        return dynamic_cast<T*>(slot->object());
    }

    static T* maybeRead(QWidget* w) {
        detail::ScopeSlot* slot = detail::findScopeSlot(w, key());
        return slot ? dynamic_cast<T*>(slot->object()) : nullptr;
    }

private:
    static const char* key() {
        static const QByteArray k = QByteArray("qb.scope.") + Name.c_str();
        return k.constData();
    }
};

} // namespace qb
