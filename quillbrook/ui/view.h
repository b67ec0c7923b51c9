#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace qb {

// The base of every view. A view holds no long-lived data: it watches the
// notifiers that do and refreshes its children in rebuild().
//
// Rebuilds are coalesced: every markNeedsRebuild() (and every changed() of a
// watched notifier) in one event-loop turn leads to one rebuild() in a later
// turn. Around rebuild() the view keeps keyboard focus and the scroll
// positions of its scroll areas, so a rebuild never jumps the user. When
// the focused widget comes back unable to take the focus (a button that
// switches itself off while its work runs) or gone, the view holds the
// focus, so the page's keys and the window's shortcuts still reach it; a
// widget switched off gets it back once it takes it again. A
// rebuild() that replaces children should delete the old ones at once (not
// with deleteLater()), so the new ones take their place by objectName.
//
// Whatever rebuild() throws is reported through the guard; the view lives on.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    // Asks for one rebuild in a later turn of the event loop.
    Q_INVOKABLE void markNeedsRebuild();

    // Rebuild whenever notifier emits changed(). Watching the same notifier
    // again changes nothing. Throws std::logic_error when the object has no
    // changed() signal.
    void watch(QObject* notifier);

    // How many rebuilds have run: for tests and diagnostics.
    int rebuildCount() const { return rebuildCount_; }

    // Used by Scope<T>::of: depend on the object a scope hands down, and on
    // the scope's slot, which signals when a new object is handed down. A
    // replaced object is no longer watched.
    void dependOnScope(QObject* slot, QObject* object);

protected:
    // Refreshes the children from the watched notifiers. The default does
    // nothing.
    virtual void rebuild();

private:
    void runRebuild();
    QMetaObject::Connection connectChanged(QObject* notifier);

    struct ScrollMemory;
    std::vector<ScrollMemory> rememberScroll() const;
    void restoreScroll(const std::vector<ScrollMemory>& memory);

    bool rebuildPending_ = false;
    int rebuildCount_ = 0;
    QList<QPointer<QObject>> watched_;
    struct ScopeDependency {
        QPointer<QObject> object;
        QMetaObject::Connection connection;
    };
    QHash<QObject*, ScopeDependency> scopeDeps_; // by scope slot
    QList<QMetaObject::Connection> pendingScrollRestores_;
    // Where the focus goes back to once it can: the path below the view
    // of a widget that could not take it after a rebuild.
    QStringList parkedFocus_;
};

} // namespace qb
