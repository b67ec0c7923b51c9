#pragma once

#include <QWidget>

namespace qb::host {

// The window's first frame, shown before the application code is loaded:
// the splash's empty page, which the application's splash then paints over.
// `painted` is emitted once, on the event-loop turn after the first paint,
// so that what follows it runs with the frame already on the screen.
class OpeningFrame : public QWidget {
    Q_OBJECT
public:
    explicit OpeningFrame(QWidget* parent = nullptr);

signals:
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool painted_ = false;
};

} // namespace qb::host
