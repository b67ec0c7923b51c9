#pragma once

// A splash timer for tests of the root view, which ends the splash when the
// test says so, at once; and the root view shown in a window with its
// splash over, where such a test begins.
#include "quillbrook_desktop/main/desk_app.h"
#include "testkit/async.h"

#include <QApplication>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace qb::test {

class SplashAtOnce : public SplashTimer {
public:
    void start(int, std::function<void()> fire) override { fire_ = std::move(fire); }
    void cancel() override {}
    void fire() {
        if (fire_) std::exchange(fire_, nullptr)();
    }

private:
    std::function<void()> fire_;
};

// The root view over the whole of a new window of `size`, shown and active,
// its accounts started and its splash over. The window, which the caller
// deletes, owns the view.
inline DeskApp* showRootView(QWidget*& window, AccountManager& manager, DeskPrefs& prefs, const Clock& clock,
                             QSize size) {
    auto timer = std::make_unique<SplashAtOnce>();
    SplashAtOnce* splash = timer.get();
    window = new QWidget;
    window->resize(size);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* app = new DeskApp(manager, prefs, DeskApp::kSplashMs, std::move(timer), clock);
    layout->addWidget(app);
    window->show();
    QApplication::setActiveWindow(window);
    runTask(app->startAccounts());
    splash->fire();
    return app;
}

} // namespace qb::test
