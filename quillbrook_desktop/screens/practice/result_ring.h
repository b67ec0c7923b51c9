#pragma once

#include <QString>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace qb {

// Paints the score ring into a square of side `side` at the painter's
// origin: a faint white track and, from the top clockwise, an amber arc of
// `fraction` (0..1) of the circle, both 16 px wide, inset 10 px.
void paintScoreRing(QPainter& painter, double side, double fraction);

// The 170 px score ring: the number right over "of <N> right", with the
// ring behind them. The arc grows from 0 to the fraction over 1100 ms
// (ease-out cubic) when the ring is first shown, while motion is on;
// otherwise it shows the whole fraction at once. The texts do not count up.
class ScoreRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 170;
    static constexpr int kDurationMs = 1100;

    ScoreRing(double fraction, QString bigText, QString smallText, QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    // The fraction painted at this frame.
    double painted() const { return painted_; }
    const QString& bigText() const { return big_; }
    const QString& smallText() const { return small_; }
    bool animating() const;

    QSize sizeHint() const override { return {kSide, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setPainted(double value);

    double fraction_;
    QString big_;
    QString small_;
    double painted_ = 0;
    bool shown_ = false;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace qb
