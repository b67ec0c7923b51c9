#include "quillbrook_desktop/widgets/splash_screen.h"

#include "quillbrook/ui/fonts.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/brand.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/splash_backdrop.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/made_by_talvero.h"

#include <QEasingCurve>
#include <QResizeEvent>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace qb {

namespace {

constexpr double kMark = 96;
constexpr double kMarkRadius = 28;

QColor alpha(QRgb rgb, double a) {
    QColor c = QColor::fromRgba(rgb);
    c.setAlphaF(float(a));
    return c;
}

TextStyle wordMarkStyle(const QColor& color) {
    return TextStyle{40, 800, std::nullopt, -0.6, QString::fromUtf8(kHeadingFamily), color};
}

TextStyle taglineStyle() { return Qb::text(QColor::fromRgba(0xFFC5CAF0)).withSize(16); }

TextStyle versionStyle() {
    return TextStyle{11.5, 400, std::nullopt, std::nullopt, {}, QColor::fromRgba(0xFF8A92C9)};
}

} // namespace

SplashScreen::SplashScreen(QString version, QWidget* parent) : View(parent), version_(std::move(version)) {
    setAutoFillBackground(false);
    entrance_ = new QVariantAnimation(this);
    entrance_->setStartValue(0.0);
    const int total = kDelaysMs.back() + kRiseMs;
    entrance_->setEndValue(double(total));
    entrance_->setDuration(total);
    connect(entrance_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        elapsedMs_ = v.toDouble();
        update();
    });
    // The credit is painted; screen readers find it through this stand-in,
    // kept over the painted credit.
    credit_ = new QWidget(this);
    credit_->setObjectName(QStringLiteral("splashCredit"));
    credit_->setAttribute(Qt::WA_TransparentForMouseEvents);
    credit_->setAccessibleName(MadeByTalvero::spokenLabel());
    markNeedsRebuild();
}

void SplashScreen::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    const QSizeF size = MadeByTalvero::measure(false);
    credit_->setGeometry(QRectF(QPointF((width() - size.width()) / 2, height() - 48 - size.height()), size)
                             .toAlignedRect());
}

double SplashScreen::riseProgress(Element element, double elapsedMs) {
    const double t = std::clamp((elapsedMs - kDelaysMs[std::size_t(element)]) / kRiseMs, 0.0, 1.0);
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

double SplashScreen::progress(Element element) const { return riseProgress(element, elapsedMs_); }

bool SplashScreen::rising() const { return entrance_->state() == QAbstractAnimation::Running; }

bool SplashScreen::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) markNeedsRebuild();
    return View::event(event);
}

void SplashScreen::rebuild() {
    const bool motion = PrefsScope::motion(this);
    if (!motion) {
        // Everything in place at once (also when motion goes off mid-rise).
        entrance_->stop();
        elapsedMs_ = kDelaysMs.back() + kRiseMs;
        started_ = true;
        update();
        return;
    }
    if (started_) return;
    started_ = true;
    elapsedMs_ = 0;
    entrance_->start();
}

void SplashScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    paintSplashBackdrop(p, area);

    // The centre column: mark, 22, word mark, 8, tagline.
    const QSizeF first = wordMarkStyle(Qt::white).measure(wordMarkFirst());
    const QSizeF second = wordMarkStyle(Qt::white).measure(wordMarkSecond());
    const QSizeF tag = taglineStyle().measure(tagline());
    const double wordHeight = std::max(first.height(), second.height());
    const double columnHeight = kMark + 22 + wordHeight + 8 + tag.height();
    double y = (area.height() - columnHeight) / 2;
    const double cx = area.width() / 2;

    const auto rise = [&](Element e, const std::function<void()>& draw) {
        const double t = progress(e);
        if (t <= 0) return;
        p.save();
        p.setOpacity(t);
        p.translate(0, (1 - t) * kRisePx);
        draw();
        p.restore();
    };

    const QRectF markBox(cx - kMark / 2, y, kMark, kMark);
    rise(mark, [&] {
        BoxShadow{alpha(palette::primary, 0.45), QPointF(0, 14), 40}.paint(p, markBox, kMarkRadius);
        QPainterPath clip;
        clip.addRoundedRect(markBox, kMarkRadius, kMarkRadius);
        p.setClipPath(clip);
        const QPixmap image = brandMark(int(kMark), devicePixelRatioF());
        if (!image.isNull()) p.drawPixmap(markBox.topLeft(), image);
    });
    y += kMark + 22;

    const double wordLeft = cx - (first.width() + second.width()) / 2;
    rise(wordMark, [&] {
        wordMarkStyle(Qt::white).draw(p, QPointF(wordLeft, y), wordMarkFirst());
        wordMarkStyle(QColor::fromRgba(kWordMarkSecondColor))
            .draw(p, QPointF(wordLeft + first.width(), y), wordMarkSecond());
    });
    y += wordHeight + 8;

    rise(taglineText, [&] { taglineStyle().draw(p, QPointF(cx - tag.width() / 2, y), tagline()); });

    const QSizeF credit = MadeByTalvero::measure(false);
    rise(Element::credit, [&] {
        MadeByTalvero::paint(p, QRectF(QPointF(cx - credit.width() / 2, area.height() - 48 - credit.height()), credit),
                             false, Qt::AlignHCenter);
    });

    // The version never animates.
    const TextStyle vs = versionStyle();
    const QSizeF v = vs.measure(versionText());
    vs.draw(p, QPointF(area.width() - 24 - v.width(), area.height() - 20 - v.height()), versionText());
}

} // namespace qb
