#pragma once

#include "quillbrook_desktop/main/desk_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>
#include <stdexcept>

namespace qb {
class AccountManager;
class DeskApp;
class ToolHost;
namespace test {
class DemoService;
}
} // namespace qb

namespace qb::screens {

// A scene could not reach the screen it wanted; the message says which.
class SceneFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a scene works with: the demo service running in this process, the
// program's account manager against it, and the real root view in a window,
// driven with QTest as a user would drive it.
class ScreensContext {
public:
    ScreensContext(test::DemoService& demo, AccountManager& accounts, DeskApp& app, QString outDir,
                   std::function<void()> endSplash);

    test::DemoService& demo() { return demo_; }
    AccountManager& accounts() { return accounts_; }
    DeskApp& app() { return app_; }

    // The root's screen key: "loading", "signed-out", "student", "teacher".
    QString screenKey() const;
    // Ends the splash now (the splash timer is the tool's own).
    void endSplash();
    // Runs the event loop until `done` holds; throws SceneFailed naming
    // `what` after timeoutMs.
    void waitFor(const std::function<bool()>& done, const QString& what, int timeoutMs = 30000);
    // Runs the event loop for ms (lets animations settle).
    void pause(int ms);
    // Types the login and password into the sign-in page and presses the
    // sign-in button.
    void signIn(const QString& login, const QString& password);
    void signInAsStudent();
    // The demo teacher's window after its first sync: signs in from the
    // sign-in page unless a teacher is already there.
    void teacherSignedIn();
    // A widget of the window (or of a dialog above it) by class and name.
    template <class T>
    T* find(const QString& objectName = QString()) const {
        return app_.findChild<T*>(objectName);
    }

    // The window as the user sees it: its own pixels, dialogs included.
    QImage picture() const;

    // The sizes scenes are shot at: every scene at kWide, the pages that
    // must also fit a small laptop at kNarrow too.
    static constexpr QSize kWide{1280, 800};
    static constexpr QSize kNarrow{1024, 700};
    // Resizes the window and lets it lay out again.
    void resizeWindow(const QSize& size);
    // Saves `name` at kWide, then "<name>-1024" at kNarrow, and goes back.
    void saveBothSizes(const QString& name);
    // Saves picture() as "<name>.png" in the output folder.
    void save(const QString& name);
    const QStringList& saved() const { return saved_; }

private:
    test::DemoService& demo_;
    AccountManager& accounts_;
    DeskApp& app_;
    QString outDir_;
    std::function<void()> endSplash_;
    QStringList saved_;
};

// One screen to photograph. Scenes run in ascending `order`, all in one
// session, so a scene finds the program as the scenes before it left it:
//   100 splash, 200 sign-in page, 300 student shell (signed in, synced),
//   900 sign-out confirmation (signs out at the end), 910 the sign-in page
//   after signing out.
// Scenes of the signed-in student go between 300 and 900.
struct Scene {
    int order;
    QString name;
    std::function<void(ScreensContext&)> run;
};

QList<Scene>& scenes();

// The named child of `in`, or the scene fails naming it.
template <class T = QAbstractButton>
T* need(QWidget* in, const QString& name) {
    T* found = in ? in->findChild<T*>(name) : nullptr;
    if (!found) throw SceneFailed(("no " + name).toStdString());
    return found;
}

// A click in the middle of `w`, then a moment for what it opens.
inline void click(ScreensContext& c, QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    c.pause(400);
}

// Clicks the tile of `id` on the tools page and waits for its host.
ToolHost* openTool(ScreensContext& c, const QString& id);
// Stops the tool's script, leaves it and waits for the tools page again.
void closeTool(ScreensContext& c, ToolHost* host);

struct SceneRegistration {
    SceneRegistration(int order, const char* name, std::function<void(ScreensContext&)> run);
};

} // namespace qb::screens

// Registers a scene from its own file in tools/screens (list the file in
// tools/screens/CMakeLists.txt):
//   QB_SCREEN_SCENE(450, "study-page", [](qb::screens::ScreensContext& c) { ...; c.save("study-page"); });
#define QB_SCREEN_SCENE_JOIN2(a, b) a##b
#define QB_SCREEN_SCENE_JOIN(a, b) QB_SCREEN_SCENE_JOIN2(a, b)
#define QB_SCREEN_SCENE(order, name, ...)                                                                      \
    static const ::qb::screens::SceneRegistration QB_SCREEN_SCENE_JOIN(qbScreenScene, __COUNTER__)(order, name, \
                                                                                                 __VA_ARGS__)
