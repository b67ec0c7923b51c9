#include "host/host_application.h"
#include "host/host_window.h"
#include "host/opening_frame.h"
#include "host/platform/process_setup.h"
#include "host/platform/window_platform.h"
#include "host/single_instance.h"
#include "host/window_channel.h"
#include "quillbrook/core/app_start.h"
#include "quillbrook/core/method_channel.h"

#include <QDebug>
#include <QDir>
#include <QLibrary>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int kStartUndrawnMs = 1000;

} // namespace

int main(int argc, char** argv) {
    qb::host::attachConsole();
    qb::host::HostApplication app(argc, argv);
    {
        // The embedded web view shares its OpenGL context with the window.
        // Asked for before the application object, Qt would load the OpenGL
        // driver and make that context ahead of the first window; asked for
        // now, the web view makes it with its first profile. Qt's warning
        // that the request comes late is therefore not shown.
        const QtMessageHandler shown = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(shown);
    }
    QApplication::setApplicationName(QStringLiteral("Quillbrook"));
    QApplication::setApplicationVersion(QStringLiteral("0.9.43"));

    // One copy for each user: a later one brings the first forward and ends
    // before it touches the keyring or the databases.
    using qb::host::SingleInstance;
    qb::host::keepUserDataPrivate(SingleInstance::userFolder());
    SingleInstance instance(SingleInstance::userFolder());
    switch (instance.claim(5000)) {
    case SingleInstance::Claim::first: break;
    case SingleInstance::Claim::handedOver: qInfo().noquote() << SingleInstance::handedOverNote(); return 0;
    case SingleInstance::Claim::refused: {
        qCritical().noquote() << SingleInstance::refusal();
        QMessageBox box(QMessageBox::Information, QStringLiteral("Quillbrook"), SingleInstance::refusal(),
                        QMessageBox::Ok);
        QObject::connect(&box, &QDialog::finished, &app, &QCoreApplication::quit);
        box.open();
        QApplication::exec();
        return 1;
    }
    }
    const qb::host::ComScope com;
    qb::host::markRunning();

    // The application's entry arguments: UTF-8, without the program path.
    std::vector<std::string> arguments = qb::host::entryArguments(argc, argv);
    std::vector<char*> entryArgv;
    for (std::string& a : arguments) entryArgv.push_back(a.data());
    entryArgv.push_back(nullptr);

    // The host owns the window and the window channel's handler; the
    // application reaches the window only through the channel.
    qb::ChannelRegistry channels;
    const std::unique_ptr<qb::host::WindowPlatform> platform = qb::host::createWindowPlatform();
    qb::host::HostWindow window(*platform);
    qb::host::installWindowChannel(channels, &window);
    // Forward, as it stands: a window held full screen for an exam stays so.
    instance.onRaise = [&window] {
        if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
        window.activateWindow();
    };

    // The window comes up first, on the splash's empty page: loading the
    // application code and starting it take most of start-up, and the
    // application's splash then paints over the same page.
    auto* opening = new qb::host::OpeningFrame;
    window.setContent(opening);
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(qb::kAppLibraryPath));
    QLibrary library(path);
    bool started = false;
    const auto startApplication = [&] {
        if (started) return;
        started = true;
        auto start = reinterpret_cast<QbAppStartFn>(library.resolve(qb::kAppStartSymbol));
        if (!start) {
            qCritical().noquote() << "Quillbrook could not load its application code from" << path << ":"
                                  << library.errorString();
            QCoreApplication::exit(1);
            return;
        }
        QWidget* root = start(static_cast<int>(arguments.size()), entryArgv.data(), &channels);
        if (!root) {
            qCritical().noquote() << "Quillbrook's application code did not start.";
            QCoreApplication::exit(1);
            return;
        }
        window.setContent(root);
    };
    // Queued: the opening frame is replaced (deleted) by the root view.
    QObject::connect(opening, &qb::host::OpeningFrame::painted, &window, startApplication, Qt::QueuedConnection);
    // A window the system never draws (placed on another desktop, say)
    // still starts the application.
    QTimer::singleShot(kStartUndrawnMs, &window, startApplication);
    window.showWhenReady();
    const int code = QApplication::exec();

    // The application's widgets and the window state go while the library is
    // still loaded; the channel closes before the window does.
    channels.removeHandler(QString::fromLatin1(qb::host::kWindowChannel));
    window.setContent(nullptr);
    return code;
}
