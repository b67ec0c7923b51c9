#include "quillbrook/config/app_config.h"
#include "quillbrook/core/app_start.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/method_channel.h"
#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/keyboard_access.h"
#include "quillbrook/ui/wheel_guard.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/main/desk_app.h"
#include "quillbrook_desktop/main/startup.h"
#include "quillbrook_desktop/main/program_wiring.h"

#include <QApplication>
#include <QLocale>
#include <QtGlobal>

extern "C" Q_DECL_EXPORT QWidget* qb_app_start(int argc, char** argv, qb::ChannelRegistry* registry) {
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    // A shipped build must not trust the demo key nor speak plain http to the
    // service; the build refuses such settings, and so does the program.
    if (const auto refusal = qb::AppConfig::startRefusal(qb::AppConfig::serviceUrl(), qb::AppConfig::signingPublicKey(),
                                                         qb::AppConfig::demoBuild())) {
        qCritical().noquote() << *refusal;
        return nullptr;
    }
    qb::ChannelRegistry::setCurrent(registry);
    qb::wireProgram();
    // Before any widget exists, so every view starts in the shipped fonts.
    // Without them the program still runs, in the system fonts.
    qb::loadFonts(qb::fontsDirBesideProgram());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qb::wireApplication(*app);
        qb::installKeyboardAccess(*app);
        qb::installWheelGuard(*app);
    }
    // The account manager, the preferences and the credential store live as
    // long as the process and are never disposed: destroying them after the
    // application object at exit would tear down Qt objects too late.
    auto* started = new qb::StartedApp(qb::startApplication(qb::StartupSteps::program(), qb::DeskApp::kSplashMs));
    return started->view;
}

// Checked at compile time: the exported function has the type the host expects.
static_assert(std::is_same_v<decltype(&qb_app_start), QbAppStartFn>);
