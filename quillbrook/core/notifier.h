#pragma once

#include <QObject>

namespace qb {

// An observable object: long-lived state lives in a Notifier, and views that
// watch it rebuild when it calls notifyListeners().
class Notifier : public QObject {
    Q_OBJECT
public:
    explicit Notifier(QObject* parent = nullptr) : QObject(parent) {}

    void notifyListeners() { emit changed(); }

signals:
    void changed();
};

} // namespace qb
