#include "quillbrook/tessel/face.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

const QColor kInk = QColor::fromRgba(0xFF0B1530);
constexpr double kStroke = 3.2;

std::function<bool()>& platformReader() {
    static std::function<bool()> reader;
    return reader;
}

void strokeQuad(QPainter& p, QPointF from, QPointF control, QPointF to) {
    QPainterPath path(from);
    path.quadTo(control, to);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void arcs(QPainter& p, bool up) {
    for (double x : {20.0, 36.0}) {
        if (up) strokeQuad(p, {x, 30.5}, {x + 4, 24.5}, {x + 8, 30.5});
        else strokeQuad(p, {x, 29}, {x + 4, 32.5}, {x + 8, 29});
    }
}

void openEyes(QPainter& p, double dx, double dy, double openness) {
    p.setPen(Qt::NoPen);
    for (double x : {24.0, 40.0}) {
        p.setBrush(kInk);
        p.drawEllipse(QRectF(QPointF(x + dx - 3.6, 29 + dy - 4.4 * openness),
                             QPointF(x + dx + 3.6, 29 + dy + 4.4 * openness)));
        if (openness > 0.6) {
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(x + dx + 1.2, 27.4 + dy), 1.2, 1.2);
        }
    }
}

} // namespace

void paintTesselFace(QPainter& p, double size, const QString& mood, double t, bool speaking) {
    const double b = 2 * std::numbers::pi * t;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    const double s = std::sin(1.3 * b);
    p.translate(32, 40);
    p.scale(1 + 0.015 * s, 1 + 0.015 * s);
    p.translate(-32, -40 - 1.2 * s);

    // Head and face plate.
    const QRectF head(QPointF(3, 3), QPointF(61, 61));
    QLinearGradient gradient(head.topLeft(), head.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(0xFF2F7BFF));
    gradient.setColorAt(1, QColor::fromRgba(0xFF7A5CFF));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(head, 17, 17);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(QPointF(10, 10), QPointF(54, 54)), 12, 12);

    double openness = 1;
    if (t > 0.94 && t < 0.99) openness = std::clamp(1 - std::sin(((t - 0.94) / 0.05) * std::numbers::pi), 0.1, 1.0);

    const bool cheer = mood == QLatin1String("cheer"), proud = mood == QLatin1String("proud"),
               calm = mood == QLatin1String("calm"), think = mood == QLatin1String("think"),
               encourage = mood == QLatin1String("encourage");

    if (cheer || proud) arcs(p, true);
    else if (calm) arcs(p, false);
    else if (think) openEyes(p, 2, -2.5, openness);
    else openEyes(p, 0, 0, openness);

    if (encourage)
        for (double x : {19.5, 35.5}) strokeQuad(p, {x, 21.5}, {x + 4.5, 18.5}, {x + 9, 21.5});

    if (speaking) {
        const double h = 7.2 * (0.35 + 0.75 * (0.5 + 0.5 * std::sin(24 * b)));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(32, 41), 5, h / 2);
    } else if (cheer || encourage) {
        QPainterPath smile(QPointF(22.5, 37.5));
        smile.lineTo(41.5, 37.5);
        smile.quadTo(QPointF(40, 47), QPointF(32, 47));
        smile.quadTo(QPointF(24, 47), QPointF(22.5, 37.5));
        smile.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawPath(smile);
    } else if (calm) {
        strokeQuad(p, {27.5, 40}, {32, 43.5}, {36.5, 40});
    } else if (think) {
        strokeQuad(p, {28, 41.5}, {31, 39.9}, {36, 41.5});
    } else {
        strokeQuad(p, {24, 39}, {32, 46}, {40, 39});
    }

    if (proud) {
        p.save();
        p.translate(51, 14);
        const double k = 0.8 + 0.3 * std::sin(3 * b);
        p.scale(k, k);
        p.rotate(0.5 * b * 180 / std::numbers::pi);
        QPainterPath star;
        const QPointF points[] = {{0, -5}, {1.5, -1.5}, {5, 0}, {1.5, 1.5}, {0, 5}, {-1.5, 1.5}, {-5, 0}, {-1.5, -1.5}};
        star.moveTo(points[0]);
        for (int i = 1; i < 8; ++i) star.lineTo(points[i]);
        star.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(0xFFFFC83D));
        p.drawPath(star);
        p.restore();
    }

    if (think) {
        QColor dot = QColor::fromRgba(0xFFC9D5F0);
        p.setPen(Qt::NoPen);
        dot.setAlphaF(0.35 + 0.65 * (0.5 + 0.5 * std::sin(4 * b)));
        p.setBrush(dot);
        p.drawEllipse(QPointF(47, 8), 2.0, 2.0);
        dot.setAlphaF(0.35 + 0.65 * (0.5 + 0.5 * std::sin(4 * b - 1.2)));
        p.setBrush(dot);
        p.drawEllipse(QPointF(53, 5), 2.6, 2.6);
    }
    p.restore();
}

// ---- TesselFaceView ----------------------------------------------------------

TesselFaceView::TesselFaceView(QString mood, int size, bool speaking, std::optional<bool> motion, QWidget* parent)
    : QWidget(parent), mood_(std::move(mood)), size_(size), speaking_(speaking), motion_(motion) {
    setFixedSize(size_, size_);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyMotion();
}

void TesselFaceView::setPlatformDisablesAnimations(std::function<bool()> reader) {
    platformReader() = std::move(reader);
}

void TesselFaceView::setMood(const QString& mood) {
    if (mood == mood_) return;
    mood_ = mood;
    update();
}

void TesselFaceView::setSpeaking(bool speaking) {
    if (speaking == speaking_) return;
    speaking_ = speaking;
    update();
}

void TesselFaceView::setFaceSize(int size) {
    if (size == size_) return;
    size_ = size;
    setFixedSize(size_, size_);
    update();
}

void TesselFaceView::setMotion(std::optional<bool> motion) {
    motion_ = motion;
    applyMotion();
}

void TesselFaceView::applyMotion() {
    const bool wanted = motion_.value_or(!(platformReader() && platformReader()()));
    const bool ticking = clock_ && clock_->state() == QAbstractAnimation::Running;
    if (wanted == animate_ && ticking == wanted) return;
    animate_ = wanted;
    if (wanted) {
        if (!clock_) {
            clock_ = new QVariantAnimation(this);
            clock_->setStartValue(0.0);
            clock_->setEndValue(1.0);
            clock_->setDuration(kPeriodMs);
            clock_->setLoopCount(-1);
            connect(clock_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        }
        if (clock_->state() == QAbstractAnimation::Paused) clock_->resume();
        else clock_->start();
    } else if (clock_ && clock_->state() == QAbstractAnimation::Running) {
        clock_->pause(); // keeps its value for when motion comes back
    }
    update();
}

double TesselFaceView::phase() const {
    if (!animate_ || !clock_) return 0;
    return clock_->currentValue().toDouble();
}

void TesselFaceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTesselFace(p, size_, mood_, phase(), speaking_ && animate_);
}

} // namespace qb
