#pragma once

#include <QApplication>

namespace qb::host {

// The process's QApplication. Its notify() is the last net under the event
// loop: an exception that escaped every guard is logged and the event
// dropped, so the program stays up.
class HostApplication : public QApplication {
public:
    HostApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qb::host
