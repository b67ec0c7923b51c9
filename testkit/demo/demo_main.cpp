// qb_demo_service: the local demo service as a program of its own, for
// scripts/run and for trying Quillbrook on one computer. Stops cleanly on
// SIGINT and SIGTERM.
#include "testkit/demo/demo_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onStopSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// A signal only writes a byte; the event loop reads it and quits, so the
// servers close their sockets the ordinary way.
bool quitOnStopSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return false;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
        app.quit();
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool readPort(const QCommandLineParser& parser, const QString& name, quint16& port) {
    if (!parser.isSet(name)) return true;
    bool ok = false;
    const uint value = parser.value(name).toUInt(&ok);
    if (!ok || value > 65535) return false;
    port = quint16(value);
    return true;
}

// The option when given, else the environment variable, else a random one.
QString passwordSetting(const QCommandLineParser& parser, const QString& option, const char* variable) {
    if (parser.isSet(option) && !parser.value(option).isEmpty()) return parser.value(option);
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return qb::test::DemoService::randomPassword();
}

} // namespace

int main(int argc, char** argv) {
    // The sample pictures are drawn with text, which needs a GUI application;
    // the service shows no window, so the off-screen platform does.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qb_demo_service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The local demo service of Quillbrook: the online service and a school's exam server on this computer, "
        "with sample content. Passwords come from the options, else from QB_DEMO_STUDENT_PASSWORD and "
        "QB_DEMO_TEACHER_PASSWORD, else they are made up at random; they are printed at start."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port of the online service on 127.0.0.1 (default 8787)."),
         QStringLiteral("port")},
        {QStringLiteral("exam-port"), QStringLiteral("Port of the exam server on 127.0.0.1 (default 8788)."),
         QStringLiteral("port")},
        {QStringLiteral("discovery-port"),
         QStringLiteral("UDP port of the exam server's discovery responder on 127.0.0.1 (default 47820)."),
         QStringLiteral("port")},
        {QStringLiteral("student-password"), QStringLiteral("Password of the demo student."),
         QStringLiteral("password")},
        {QStringLiteral("teacher-password"), QStringLiteral("Password of the demo teacher."),
         QStringLiteral("password")},
        {QStringLiteral("data"),
         QStringLiteral("Folder where sign-ins and received work are kept across restarts (default: demo-data beside "
                        "the program)."),
         QStringLiteral("folder")},
    });
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    qb::test::DemoOptions options;
    if (!readPort(parser, QStringLiteral("port"), options.servicePort)
        || !readPort(parser, QStringLiteral("exam-port"), options.examServerPort)
        || !readPort(parser, QStringLiteral("discovery-port"), options.discoveryPort)) {
        err << "qb_demo_service: a port must be a number from 0 to 65535.\n";
        return 2;
    }
    options.studentPassword = passwordSetting(parser, QStringLiteral("student-password"), "QB_DEMO_STUDENT_PASSWORD");
    options.teacherPassword = passwordSetting(parser, QStringLiteral("teacher-password"), "QB_DEMO_TEACHER_PASSWORD");
    options.dataDir = parser.isSet(QStringLiteral("data")) && !parser.value(QStringLiteral("data")).isEmpty()
        ? parser.value(QStringLiteral("data"))
        : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("demo-data"));

    if (!quitOnStopSignals(app)) {
        err << "qb_demo_service: could not set up the stop signals.\n";
        return 1;
    }

    qb::test::DemoService demo(options);
    try {
        demo.start();
    } catch (const std::exception& e) {
        err << "qb_demo_service: " << e.what() << "\n";
        return 1;
    }
    QObject::connect(&demo, &qb::test::DemoService::signedIn, &app, [&out](const QString& login) {
        out << "signed in: " << login << Qt::endl;
    });
    for (const QString& line : demo.banner()) out << line << "\n";
    out << "  data            " << QDir::toNativeSeparators(options.dataDir) << "\n";
    out << "Stop it with Ctrl+C." << Qt::endl;

    const int code = app.exec();
    out << "qb_demo_service: stopped." << Qt::endl;
    return code;
}
