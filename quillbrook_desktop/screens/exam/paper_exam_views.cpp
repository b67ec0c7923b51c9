#include "quillbrook_desktop/screens/exam/paper_exam_views.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kCoverShade = 0xF00E1438; // night at 94 %
constexpr QRgb kFlagAmber = 0xFFF79009;
constexpr QRgb kWatchRed = 0xFFF04438;
constexpr QRgb kAnsweredBlue = 0xFF1668FF;
constexpr QRgb kNotYetGrey = 0xFFEEF0F8;
constexpr QRgb kChosenTint = 0xFFEEF4FF;

const QString kPauseWait =
    QStringLiteral("Please wait. Your answers are saved, and the time you wait is given back.");

// The dark cover: takes every press, so nothing under it can be touched.
class CoverShade : public QWidget {
public:
    explicit CoverShade(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pausedShade")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(kCoverShade));
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

// A legend's swatch: a rounded square or a dot.
class LegendSwatch : public QWidget {
public:
    LegendSwatch(QColor color, bool dot, QWidget* parent) : QWidget(parent), color_(color), dot_(dot) {
        setFixedSize(dot ? 8 : 12, dot ? 8 : 12);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        const double r = dot_ ? width() / 2.0 : 3;
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    QColor color_;
    bool dot_;
};

} // namespace

// ---- WatchNotice -------------------------------------------------------------------

WatchNotice::WatchNotice(const QString& text, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("watchNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(34, 10, 18, 10);
    TextStyle style = Qb::text(Qt::white);
    style.weight = 700;
    label_ = new StyledLabel(text, style, this);
    row->addWidget(label_);
}

void WatchNotice::setText(const QString& text) {
    label_->setText(text);
    adjustSize();
}

QString WatchNotice::text() const { return label_->text(); }

QSize WatchNotice::sizeHint() const { return layout()->totalSizeHint(); }

void WatchNotice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
    const double radius = box.height() / 2;
    BoxShadow{QColor(0, 0, 0, 60), QPointF(0, 2), 6}.paint(p, box, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(palette::night));
    p.drawRoundedRect(box, radius, radius);
    p.setBrush(QColor::fromRgba(kWatchRed));
    p.drawEllipse(QPointF(box.left() + 16, box.center().y()), 4, 4);
}

// ---- PausedCover -------------------------------------------------------------------

PausedCover::PausedCover(QWidget* page) : QWidget(page) {
    setObjectName(QStringLiteral("pausedCover"));
    notice_ = new WatchNotice(QString(), this);
    notice_->hide();
    shade_ = new CoverShade(this);
    auto* column = new QVBoxLayout(shade_);
    column->addStretch(1);
    auto* icon = new Icon(QStringLiteral("pause_circle"), 72, QColor::fromRgba(kFlagAmber), shade_);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new StyledLabel(QStringLiteral("Paused by your invigilator"), Qb::big(30, Qt::white), shade_);
    title->setObjectName(QStringLiteral("pausedTitle"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    message_ = new StyledLabel(kPauseWait, Qb::text(QColor(0xD6, 0xDA, 0xF0)), shade_);
    message_->setObjectName(QStringLiteral("pausedMessage"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignHCenter);
    message_->setFixedWidth(460);
    column->addWidget(message_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    shade_->hide();
    // Only the shade takes the pointer; the notice lets it through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    page->installEventFilter(this);
    place();
}

void PausedCover::setState(bool paused, const std::optional<QString>& message,
                           const std::optional<QString>& watchNotice) {
    paused_ = paused;
    message_->setText(message.value_or(kPauseWait));
    notice_->setVisible(watchNotice.has_value());
    if (watchNotice) notice_->setText(*watchNotice);
    shade_->setVisible(paused);
    setAttribute(Qt::WA_TransparentForMouseEvents, !paused);
    place();
    raise();
}

QString PausedCover::messageText() const { return message_->text(); }

bool PausedCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void PausedCover::place() {
    auto* page = parentWidget();
    if (!page) return;
    setGeometry(page->rect());
    shade_->setGeometry(rect());
    const QSize hint = notice_->sizeHint();
    notice_->setGeometry(width() - kInset - hint.width(), height() - kInset - hint.height(), hint.width(),
                         hint.height());
    shade_->raise();
}

// ---- GridBox ------------------------------------------------------------------------

GridBox::GridBox(int number, std::function<void()> onTap, QWidget* parent) : QAbstractButton(parent) {
    setText(QString::number(number));
    setObjectName(QStringLiteral("gridBox %1").arg(number));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

void GridBox::setState(bool answered, bool flagged, bool onScreen) {
    if (answered == answered_ && flagged == flagged_ && onScreen == onScreen_) return;
    answered_ = answered;
    flagged_ = flagged;
    onScreen_ = onScreen;
    setAccessibleName(QStringLiteral("Question ") + text() + (answered ? QStringLiteral(", answered") : QString()) +
                      (flagged ? QStringLiteral(", flagged") : QString()));
    update();
}

void GridBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(answered_ ? kAnsweredBlue : kNotYetGrey));
    p.drawRoundedRect(box, 7, 7);
    if (onScreen_) {
        p.setPen(QPen(QColor::fromRgba(palette::ink), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    }
    TextStyle s = Qb::small(answered_ ? Qt::white : QColor::fromRgba(palette::ink));
    s.weight = 700;
    p.setFont(s.font());
    p.setPen(s.color);
    p.drawText(rect(), Qt::AlignCenter, text());
    if (flagged_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kFlagAmber));
        p.drawEllipse(QPointF(box.right() - 5, box.top() + 5), 3.5, 3.5);
    }
}

// ---- ChoiceTile ----------------------------------------------------------------------

ChoiceTile::ChoiceTile(const QString& label, QWidget* body, bool chosen, double from, bool animate, QWidget* parent)
    : QAbstractButton(parent), label_(label), chosen_(chosen), from_(std::clamp(from, 0.0, 1.0)),
      to_(chosen ? 1.0 : 0.0) {
    setObjectName(QStringLiteral("option ") + label);
    setAccessibleName(QStringLiteral("Option ") + label);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(56, 12, 14, 12);
    body->setParent(this);
    body->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(body, 1);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const double distance = std::abs(to_ - from_);
    fade_ = colourFade(this, t_, std::max(1, int(std::lround(kFadeMs * distance))));
    if (!animate || distance == 0) {
        from_ = to_;
        return;
    }
    t_ = 0;
    fade_->start();
}

bool ChoiceTile::fading() const { return fade_->state() == QAbstractAnimation::Running; }

int ChoiceTile::heightForWidth(int width) const { return std::max(52, layout()->totalHeightForWidth(width)); }

QSize ChoiceTile::sizeHint() const {
    const QSize s = layout()->totalSizeHint();
    return {s.width(), std::max(52, s.height())};
}

QSize ChoiceTile::minimumSizeHint() const { return layout()->totalMinimumSize(); }

void ChoiceTile::paintEvent(QPaintEvent*) {
    const double h = highlight();
    const auto mix = [h](QRgb plain, QRgb chosen) {
        return palette::mix(QColor::fromRgba(plain), QColor::fromRgba(chosen), h);
    };
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(mix(palette::cardBorder, kAnsweredBlue), 1 + h));
    p.setBrush(mix(palette::white, kChosenTint));
    p.drawRoundedRect(box, 12, 12);
    const QRectF badge(14, 12, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(mix(kNotYetGrey, kAnsweredBlue));
    p.drawRoundedRect(badge, 8, 8);
    TextStyle s = Qb::text(mix(palette::ink, palette::white));
    s.weight = 700;
    p.setFont(s.font());
    p.setPen(s.color);
    p.drawText(badge, Qt::AlignCenter, label_);
}

// ---- Legend --------------------------------------------------------------------------

Legend::Legend(QColor color, const QString& label, bool dot, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("legend ") + label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* swatch = new LegendSwatch(color, dot, this);
    row->addWidget(swatch, 0, Qt::AlignVCenter);
    row->addWidget(new StyledLabel(label, Qb::small(), this));
}

} // namespace qb
