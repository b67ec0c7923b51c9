// The yardstick of first_window_bench: the least a Qt Widgets program does
// before its window is on the screen, one label shown as the program shows
// its window (maximised). It stays until it is stopped.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quillbrook"));
    label.setAlignment(Qt::AlignCenter);
    label.setWindowTitle(QStringLiteral("Quillbrook"));
    label.resize(1280, 800);
    label.showMaximized();
    return QApplication::exec();
}
