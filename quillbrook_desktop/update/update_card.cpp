#include "quillbrook_desktop/update/update_card.h"

#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/update/updater.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/update/update_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kGreenTop = 0xFF12A150;
constexpr QRgb kGreenBottom = 0xFF0B7A3B;
constexpr QRgb kGlowColour = 0xFF22C55E;
constexpr QRgb kErrorRed = 0xFFC62828;

QPushButton* cardButton(const QString& text, const char* name, ButtonKind kind, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonKind(button, kind);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void openDownloads() { WebLinks::open(WebLinks::sitePage(QStringLiteral("/app"))); }

// The icon square that bobs with the pulse.
class BobbingIcon : public QWidget {
public:
    explicit BobbingIcon(QWidget* parent) : QWidget(parent) { setFixedSize(44, 52); }
    void setOffset(double offset) {
        if (offset == offset_) return;
        offset_ = offset;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF square(0, 4 + offset_, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 46));
        p.drawRoundedRect(square, 12, 12);
        paintIcon(p, square.adjusted(10, 10, -10, -10), QStringLiteral("system_update"), Qt::white);
    }

private:
    double offset_ = 0;
};

} // namespace

// ---- UpdateCard ----------------------------------------------------------------

UpdateCard::UpdateCard(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("UpdateCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    // An install ends the program: never offered while a test holds the
    // exam lock and full screen.
    watch(&AppWindow::isExamMode());
    markNeedsRebuild();
}

bool UpdateCard::shows(const Updater* updater) {
    return updater && updater->offer() && (!updater->laterChosen() || updater->state() != UpdateState::idle);
}

bool UpdateCard::transitioning() const { return transition_ && transition_->state() == QAbstractAnimation::Running; }

QSize UpdateCard::sizeHint() const {
    if (body_) return body_->sizeHint();
    if (transitioning()) return lastSize_;
    return QSize(0, 0);
}

void UpdateCard::rebuild() {
    Updater* updater = UpdateScope::maybeOf(this);
    const bool shown = shows(updater) && !AppWindow::isExamMode().value();
    const QString key = shown ? QStringLiteral("card") : QStringLiteral("none");
    if (key == key_) return;
    key_ = key;
    if (key == QLatin1String("card")) {
        auto* body = new UpdateCardBody(*updater, this);
        body->setObjectName(QStringLiteral("card"));
        body_ = body;
        lastSize_ = body->sizeHint();
        body->setGeometry(QRect(QPoint(0, 0), lastSize_));
        animate(true);
    } else {
        if (body_) {
            lastSize_ = body_->size();
            snapshot_ = body_->grab();
            delete body_;
        }
        animate(false);
    }
    updateGeometry();
}

void UpdateCard::animate(bool entering) {
    delete transition_;
    entering_ = entering;
    const bool motion = PrefsScope::motionIfProvided(this);
    if (!motion || (!entering && snapshot_.isNull())) {
        snapshot_ = QPixmap();
        if (body_) body_->show();
        update();
        return;
    }
    if (entering && body_) {
        body_->resize(lastSize_);
        snapshot_ = body_->grab();
        body_->hide();
    }
    auto* animation = new QVariantAnimation(this);
    transition_ = animation;
    animation->setDuration(kTransitionMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        snapshot_ = QPixmap();
        if (body_) body_->show();
        updateGeometry();
        update();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void UpdateCard::paintEvent(QPaintEvent*) {
    if (!transitioning() || snapshot_.isNull()) return;
    const double raw = transition_->currentTime() / double(kTransitionMs);
    const double eased = entering_ ? QEasingCurve(QEasingCurve::OutElastic).valueForProgress(raw)
                                   : 1.0 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(raw);
    const double opacity = entering_ ? std::min(1.0, raw / 0.4) : 1.0 - raw;
    const QSizeF size = snapshot_.deviceIndependentSize();
    const double scale = 0.85 + 0.15 * eased;
    const double drop = 0.45 * size.height() * (1.0 - eased);
    QPainter p(this);
    p.setOpacity(std::clamp(opacity, 0.0, 1.0));
    p.translate(width(), height() + drop);
    p.scale(scale, scale);
    p.drawPixmap(QPointF(-size.width(), -size.height()), snapshot_);
}

// ---- UpdateCardBody --------------------------------------------------------------

QSize UpdateCardBody::sizeHint() const {
    const int width = kWidth + 2 * kGlow;
    if (layout() && layout()->hasHeightForWidth()) return QSize(width, layout()->totalHeightForWidth(width));
    return QSize(width, View::sizeHint().height());
}

UpdateCardBody::UpdateCardBody(Updater& updater, QWidget* parent) : View(parent), updater_(&updater) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(kWidth + 2 * kGlow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kGlow + 18, kGlow + 16, kGlow + 18, kGlow + 16);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    iconBox_ = new BobbingIcon(this);
    head->addWidget(iconBox_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new StyledLabel(QString(), Qb::title(Qt::white), this);
    title_->setObjectName(QStringLiteral("updateTitle"));
    title_->setWordWrap(true);
    subtitle_ = new StyledLabel(QString(), Qb::small(QColor(255, 255, 255, 220)), this);
    subtitle_->setObjectName(QStringLiteral("updateSubtitle"));
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    head->addLayout(texts, 1);
    column->addLayout(head);

    notes_ = new StyledLabel(QString(), Qb::small(Qt::white), this);
    notes_->setObjectName(QStringLiteral("updateNotes"));
    notes_->setWordWrap(true);
    column->addWidget(notes_);

    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("updateProgress"));
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    column->addWidget(bar_);
    downloading_ = new StyledLabel(QString(), Qb::small(Qt::white), this);
    downloading_->setObjectName(QStringLiteral("updateDownloading"));
    column->addWidget(downloading_);
    installing_ = new StyledLabel(QStringLiteral("Installing. Quillbrook closes and opens again by itself."),
                                  Qb::small(Qt::white), this);
    installing_->setObjectName(QStringLiteral("updateInstalling"));
    installing_->setWordWrap(true);
    column->addWidget(installing_);
    error_ = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kErrorRed)), this);
    error_->setObjectName(QStringLiteral("updateError"));
    error_->setWordWrap(true);
    error_->setMargin(10);
    error_->setStyleSheet(QStringLiteral("background: white; border-radius: 10px;"));
    column->addWidget(error_);

    buttonRow_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    later_ = cardButton(QStringLiteral("Later"), "updateLater", ButtonKind::text, buttonRow_);
    later_->setStyleSheet(QStringLiteral("color: white;"));
    website_ = cardButton(QStringLiteral("Get it from the website"), "updateWebsite", ButtonKind::text, buttonRow_);
    website_->setStyleSheet(QStringLiteral("color: white;"));
    install_ = cardButton(QString(), "updateInstall", ButtonKind::filled, buttonRow_);
    install_->setIcon(glyphIcon(QStringLiteral("download"), Qt::white));
    open_ = cardButton(QStringLiteral("Open the website"), "updateOpenWebsite", ButtonKind::filled, buttonRow_);
    open_->setIcon(glyphIcon(QStringLiteral("open_in_new"), Qt::white));
    for (QPushButton* button : {later_, website_, install_, open_}) buttons->addWidget(button);
    column->addWidget(buttonRow_);

    QPointer<Updater> target = updater_;
    connect(later_, &QPushButton::clicked, this, guard([target](auto&&...) {
                if (target) target->later();
            }, "update later"));
    connect(website_, &QPushButton::clicked, this, guard([](auto&&...) { openDownloads(); }, "update website"));
    connect(open_, &QPushButton::clicked, this, guard([](auto&&...) { openDownloads(); }, "update website"));
    connect(install_, &QPushButton::clicked, this, guard([target](auto&&...) {
                if (target) spawn(target->install(), "update install");
            }, "update install"));

    auto* animation = new QVariantAnimation(this);
    animation_ = animation;
    animation->setDuration(kPulseMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setLoopCount(-1);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setPulse(v.toDouble()); });

    watch(&updater);
    rebuild();
}

double UpdateCardBody::bobOffset(double t) { return -8.0 * (0.5 - std::abs(0.5 - t)); }

bool UpdateCardBody::pulsing() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void UpdateCardBody::setPulse(double t) {
    pulse_ = t;
    static_cast<BobbingIcon*>(iconBox_)->setOffset(bobOffset(t));
    update();
}

QString UpdateCardBody::title() const { return title_->text(); }
QString UpdateCardBody::subtitle() const { return subtitle_->text(); }

QStringList UpdateCardBody::buttons() const {
    QStringList shown;
    for (QPushButton* button : {later_, website_, install_, open_})
        if (!button->isHidden()) shown.append(button->text());
    return shown;
}

void UpdateCardBody::rebuild() {
    if (!updater_ || !updater_->offer()) return;
    const Updater& updater = *updater_;
    const ReleaseNotice& offer = *updater.offer();
    const bool canInstall = updater.canInstall();
    const UpdateState state = updater.state();
    const bool busy = updater.busy();

    title_->setText(QStringLiteral("Quillbrook ") + offer.version + QStringLiteral(" is ready"));
    subtitle_->setText(canInstall ? QStringLiteral("Update now: it takes a minute, and everything stays.")
                                  : QStringLiteral("Get it from the website."));
    const QString notes = offer.notes.value_or(QString()).trimmed();
    notes_->setText(notes);
    notes_->setVisible(!notes.isEmpty());
    const bool downloading = state == UpdateState::downloading;
    bar_->setVisible(downloading);
    downloading_->setVisible(downloading);
    bar_->setValue(int(std::round(updater.progress() * 1000)));
    downloading_->setText(QStringLiteral("Downloading… ") + QString::number(qint64(std::round(updater.progress() * 100))) +
                          QStringLiteral("%"));
    installing_->setVisible(state == UpdateState::installing);
    const bool showError = state == UpdateState::failed && updater.error();
    error_->setVisible(showError);
    error_->setText(showError ? *updater.error() : QString());

    later_->setVisible(!busy);
    website_->setVisible(state == UpdateState::failed && canInstall);
    install_->setVisible(canInstall);
    install_->setText(state == UpdateState::failed ? QStringLiteral("Try again") : QStringLiteral("Update now"));
    install_->setEnabled(!busy);
    open_->setVisible(!canInstall);

    // The pulse rests while an update is under way, and without motion.
    const bool pulse = !busy && PrefsScope::motionIfProvided(this);
    if (pulse && !pulsing()) animation_->start();
    if (!pulse && pulsing()) {
        animation_->stop();
        setPulse(0);
    }
    adjustSize();
    if (parentWidget()) parentWidget()->updateGeometry();
}

void UpdateCardBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    // The glow widens by up to 10 pixels as it fades from 55% to nothing.
    const double widen = kGlow * pulse_;
    QColor glow = QColor::fromRgba(kGlowColour);
    glow.setAlphaF(0.55 * (1.0 - pulse_));
    if (glow.alphaF() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(card.adjusted(-widen, -widen, widen, widen), 20 + widen, 20 + widen);
    }
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    fill.setColorAt(0, QColor::fromRgba(kGreenTop));
    fill.setColorAt(1, QColor::fromRgba(kGreenBottom));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(card, 20, 20);
}

} // namespace qb
