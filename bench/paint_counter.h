#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace qb::bench {

// Counts the paint events the application delivers while it lives: how many
// widgets a frame repaints.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    long paints = 0;
};

} // namespace qb::bench
