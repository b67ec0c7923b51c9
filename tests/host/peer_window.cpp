// Another program's window for the X11 tests: it shows itself, prints its
// window id on standard output and stays until it is killed.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("another program"));
    window.setWindowTitle(QStringLiteral("Quillbrook test peer"));
    window.resize(400, 300);
    window.show();
    QTimer::singleShot(0, [&] {
        std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });
    return QApplication::exec();
}
