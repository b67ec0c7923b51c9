#include "host/host_application.h"
#include "quillbrook/core/app_start.h"
#include "quillbrook/core/method_channel.h"

#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    qb::host::HostApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbrook"));
    QApplication::setApplicationVersion(QStringLiteral("0.9.43"));

    // The host owns the window channel's handlers; the application reaches
    // the window only through them.
    qb::ChannelRegistry channels;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillbrook"));
    window.setGeometry(10, 10, 1280, 800);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(qb::kAppLibraryPath));
    QLibrary library(path);
    auto start = reinterpret_cast<QbAppStartFn>(library.resolve(qb::kAppStartSymbol));
    if (!start) {
        qCritical().noquote() << "Quillbrook could not load its application code from" << path << ":"
                              << library.errorString();
        return 1;
    }
    QWidget* root = start(argc, argv, &channels);
    if (!root) {
        qCritical().noquote() << "Quillbrook's application code did not start.";
        return 1;
    }
    layout->addWidget(root);
    window.show();
    const int code = QApplication::exec();
    // The application's widgets are owned by the window; destroy them while
    // the library is still loaded.
    delete root;
    return code;
}
