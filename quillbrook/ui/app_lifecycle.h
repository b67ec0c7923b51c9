#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace qb {

// Where the application stands for a page that must react to being left:
// in front and active, in the background, minimised, or suspended.
enum class Lifecycle {
    resumed,  // a window of the application is active
    inactive, // the window shows, but no window of the application is active
    hidden,   // the main window is minimised or not exposed
    paused,   // the platform suspended the application
};

// Tells its listeners when the application's lifecycle state changes. Pages
// take one from their owner, so tests can drive the states by hand.
class LifecycleSource : public QObject {
    Q_OBJECT
public:
    explicit LifecycleSource(QObject* parent = nullptr) : QObject(parent) {}
    Lifecycle state() const { return state_; }

signals:
    void changed(qb::Lifecycle state);

protected:
    // Stores the state and signals, only when it differs.
    void setState(Lifecycle state);

private:
    Lifecycle state_ = Lifecycle::resumed;
};

// The program's source: QGuiApplication's application state and the main
// window's visibility. Inactive means no window of the application is
// active (the application's own dialogs count as active); hidden means the
// main window is minimised or not exposed.
class AppLifecycle : public LifecycleSource {
    Q_OBJECT
public:
    explicit AppLifecycle(QWidget* mainWindow, QObject* parent = nullptr);

    // The state for these readings; the strongest wins (paused, hidden,
    // inactive, resumed).
    static Lifecycle stateFor(Qt::ApplicationState application, bool minimised, bool exposed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QPointer<QWidget> window_;
};

// A source the test sets by hand.
class ManualLifecycle : public LifecycleSource {
    Q_OBJECT
public:
    using LifecycleSource::LifecycleSource;
    void set(Lifecycle state) { setState(state); }
};

} // namespace qb
