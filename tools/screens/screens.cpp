#include "tools/screens/screens.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/accounts/sign_in_page.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_web_view.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_service.h"
#include "testkit/memory_secrets.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QStringList>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace qb::screens {

QList<Scene>& scenes() {
    static QList<Scene> list;
    return list;
}

SceneRegistration::SceneRegistration(int order, const char* name, std::function<void(ScreensContext&)> run) {
    scenes().append(Scene{order, QString::fromUtf8(name), std::move(run)});
}

ScreensContext::ScreensContext(test::DemoService& demo, AccountManager& accounts, DeskApp& app, QString outDir,
                               std::function<void()> endSplash)
    : demo_(demo), accounts_(accounts), app_(app), outDir_(std::move(outDir)), endSplash_(std::move(endSplash)) {}

QString ScreensContext::screenKey() const { return app_.screenKey(); }

void ScreensContext::endSplash() { endSplash_(); }

void ScreensContext::waitFor(const std::function<bool()>& done, const QString& what, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) throw SceneFailed(("timed out waiting for " + what).toStdString());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
}

void ScreensContext::pause(int ms) { QTest::qWait(ms); }

void ScreensContext::signIn(const QString& login, const QString& password) {
    waitFor([this] { return find<SignInPage>() != nullptr; }, QStringLiteral("the sign-in page"));
    auto* page = find<SignInPage>();
    QTest::mouseClick(page->loginField(), Qt::LeftButton);
    page->loginField()->clear();
    QTest::keyClicks(page->loginField(), login);
    QTest::keyClick(page->loginField(), Qt::Key_Return);
    QTest::keyClicks(page->passwordField(), password);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("signIn")), Qt::LeftButton);
}

void ScreensContext::signInAsStudent() {
    signIn(test::DemoService::studentLogin(), demo_.options().studentPassword);
}

void ScreensContext::teacherSignedIn() {
    if (screenKey() != QLatin1String("teacher")) {
        // Scenes run on their own (QB_SCENES) start from the student shell,
        // not from the sign-out scene.
        if (accounts_.studyApp() && screenKey() != QLatin1String("signed-out")) {
            spawn([](AccountManager& m) -> QCoro::Task<void> {
                auto out = m.signOut();
                co_await std::move(out);
            }(accounts_), "sign the student out");
        }
        waitFor([this] { return screenKey() == "signed-out"; }, QStringLiteral("the sign-in page"));
        signIn(test::DemoService::teacherLogin(), demo_.options().teacherPassword);
        waitFor([this] { return screenKey() == "teacher"; }, QStringLiteral("the teacher window"));
    }
    TeacherApp* app = accounts_.teacherApp();
    if (!app) throw SceneFailed("no teacher session is open");
    waitFor([app] { return app->lastSyncedAt().has_value() && app->syncStatus() != SyncStatus::syncing; },
            QStringLiteral("the teacher's first sync"), 60000);
}

QImage ScreensContext::picture() const {
    // The window's own pixels: dialogs, their scrim and every overlay are
    // drawn by the program inside it. An open menu or drop-down list is a
    // window of its own, laid over it where it shows.
    QImage picture = app_.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - app_.mapToGlobal(QPoint(0, 0)), popup->grab());
    }
    return picture;
}

void ScreensContext::resizeWindow(const QSize& size) {
    app_.resize(size);
    waitFor([&] { return app_.size() == size; }, QStringLiteral("the window's new size"));
    pause(300);
}

void ScreensContext::saveBothSizes(const QString& name) {
    save(name);
    resizeWindow(kNarrow);
    save(name + QStringLiteral("-1024"));
    resizeWindow(kWide);
}

void ScreensContext::save(const QString& name) {
    waitFor([this] { return !app_.crossFading(); }, QStringLiteral("the screens' cross-fade to end"));
    const QString path = QDir(outDir_).filePath(name + QStringLiteral(".png"));
    if (!picture().save(path, "PNG")) throw SceneFailed(("could not write " + path).toStdString());
    saved_ << path;
    std::printf("qb_screens: %s\n", qPrintable(path));
    std::fflush(stdout);
}

namespace {

// The tool ends the splash when a scene asks, not after a fixed time.
class SceneSplashTimer : public SplashTimer {
public:
    explicit SceneSplashTimer(std::function<void()>* fire) : fire_(fire) {}
    void start(int, std::function<void()> fire) override { *fire_ = std::move(fire); }
    void cancel() override { *fire_ = nullptr; }

private:
    std::function<void()>* fire_;
};

int runScenes(const QString& outDir) {
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "qb_screens: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    // The program's process-wide set-up, as start-up does it.
    const StartupSteps steps = StartupSteps::program();
    steps.trustRoots();
    steps.setClientTag();
    steps.sealChannel();
    steps.ensureSqlite();

    test::DemoOptions options = test::DemoOptions::onFreePorts();
    options.studentPassword = QStringLiteral("screens-student");
    options.teacherPassword = QStringLiteral("screens-teacher");
    test::DemoService demo(options);
    demo.start();

    // A computer of its own: a fresh data folder and credential store.
    QTemporaryDir data;
    test::MemorySecrets keystore;
    AccountManager::Options accountOptions;
    accountOptions.serviceUrl = demo.serviceUrl().toString();
    AccountManager accounts(QDir(data.path()).filePath(QStringLiteral("Quillbrook")), keystore,
                            demo.service().signingKey().publicKey, accountOptions);
    const std::unique_ptr<DeskPrefs> prefs = DeskPrefs::load(data.path());
    // Videos play in the program's window, its web view's data kept here too.
    VideoWindow::setDataFolder(data.path());
    VideoWindow::install();
    // Lessons play in the same web view; their page is installed here too.
    LessonPage::setDataFolder(data.path());
    LessonWebView::install();

    std::function<void()> fireSplash;
    auto* app = new DeskApp(accounts, *prefs, DeskApp::kSplashMs, std::make_unique<SceneSplashTimer>(&fireSplash));
    app->resize(ScreensContext::kWide);
    app->show();
    // The window the user works in, as on a desktop: the box being typed in
    // shows its focus (a virtual screen has no window manager to give it).
    app->activateWindow();
    spawn(app->startAccounts(), "start");

    ScreensContext context(demo, accounts, *app, outDir, [&fireSplash] {
        if (fireSplash) {
            auto fire = std::move(fireSplash);
            fireSplash = nullptr;
            fire();
        }
    });
    QList<Scene> list = scenes();
    std::stable_sort(list.begin(), list.end(), [](const Scene& a, const Scene& b) { return a.order < b.order; });
    // QB_SCENES="a,b" runs only the named scenes, after the splash, the
    // sign-in and the student shell that every scene starts from.
    const QStringList only = qEnvironmentVariable("QB_SCENES").split(u',', Qt::SkipEmptyParts);
    int status = 0;
    for (const Scene& scene : list) {
        if (!only.isEmpty() && scene.order > 300 && !only.contains(scene.name)) continue;
        try {
            scene.run(context);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "qb_screens: scene %s failed: %s\n", qPrintable(scene.name), e.what());
            status = 1;
            break;
        }
    }
    // Close the session before the service goes.
    if (accounts.studyApp() || accounts.teacherApp()) {
        bool closed = false;
        spawn([](AccountManager& m, bool& flag) -> QCoro::Task<void> {
            auto out = m.signOut();
            co_await std::move(out);
            flag = true;
        }(accounts, closed));
        QDeadlineTimer deadline(20000);
        while (!closed && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    delete app;
    QCoreApplication::processEvents();
    return status;
}

} // namespace

} // namespace qb::screens

int main(int argc, char** argv) {
    // The video window's web view shares its OpenGL context, as in the host.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString outDir = args.value(0, QStringLiteral("screenshots"));
    qb::loadFonts(qb::fontsDirBesideProgram());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qb::installDeskTheme(application);
    try {
        return qb::screens::runScenes(outDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qb_screens: %s\n", e.what());
        return 1;
    }
}
