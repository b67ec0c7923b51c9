#include "host/host_application.h"

#include <QDebug>

#include <exception>

namespace qb::host {

bool HostApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        qCritical().noquote() << "uncaught exception in an event handler:" << e.what();
    } catch (...) {
        qCritical().noquote() << "uncaught exception of unknown type in an event handler";
    }
    return false;
}

} // namespace qb::host
