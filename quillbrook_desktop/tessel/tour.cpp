#include "quillbrook_desktop/tessel/tour.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/effect_hold.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/tessel/face.h"
#include "quillbrook_desktop/tessel/tessel_buttons.h"
#include "quillbrook_desktop/theme/box_shadow.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

Q_LOGGING_CATEGORY(lcTour, "qb.tessel.tour")

// Named: this file shares a unity batch with the panel's own helpers.
namespace tour_view {

const QColor kAccent = QColor::fromRgba(palette::primary);
const QColor kDim = QColor(0x0B, 0x15, 0x30, 0x9E);

// A white rounded card over a soft shadow; the shadow is painted inside the
// widget's margin, so the card's box is the widget less `kShadow`.
class RaisedCard : public QWidget {
public:
    static constexpr int kShadow = 14;
    explicit RaisedCard(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
        BoxShadow{QColor(0x0B, 0x15, 0x30, 0x38), QPointF(0, 6), 18}.paint(p, box, 20);
        p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
};

// The tour's dim: the whole space in a dark veil with the hole cut out by
// the even-odd rule. It takes every pointer event, the hole's too.
class TourDim : public QWidget {
public:
    explicit TourDim(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("TourDim"));
        setMouseTracking(true);
    }
    void setHole(const std::optional<QRect>& hole) {
        if (hole == hole_) return;
        hole_ = hole;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addRect(rect());
        if (hole_) path.addRoundedRect(QRectF(*hole_), TesselTour::kHoleRadius, TesselTour::kHoleRadius);
        p.fillPath(path, kDim);
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

private:
    std::optional<QRect> hole_;
};

StyledLabel* label(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* l = new StyledLabel(text, style, parent);
    l->setWordWrap(true);
    return l;
}

QPushButton* button(const QString& text, ButtonKind kind, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    setButtonKind(b, kind);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// One dot a step, the current one wider and in the accent colour.
class ProgressDots : public QWidget {
public:
    ProgressDots(int count, int current, QWidget* parent) : QWidget(parent), count_(count), current_(current) {
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override { return QSize(count_ * 6 + 12 + std::max(0, count_ - 1) * 5, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        double x = 0;
        for (int i = 0; i < count_; ++i) {
            const double w = i == current_ ? 18 : 6;
            p.setBrush(i == current_ ? kAccent : QColor::fromRgba(palette::cardBorder));
            p.drawRoundedRect(QRectF(x, 1, w, 6), 3, 3);
            x += w + 5;
        }
    }

private:
    int count_;
    int current_;
};

QVariantAnimation* animate(QObject* owner, QVariant from, QVariant to, int ms, std::function<void(const QVariant&)> apply) {
    auto* a = new QVariantAnimation(owner);
    a->setStartValue(from);
    a->setEndValue(to);
    a->setDuration(ms);
    a->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(a, &QVariantAnimation::valueChanged, owner, [apply](const QVariant& v) { apply(v); });
    a->start(QAbstractAnimation::DeleteWhenStopped);
    return a;
}

TesselCardRunner& cardRunner() {
    static TesselCardRunner runner;
    return runner;
}

} // namespace tour_view

// ---- The tour --------------------------------------------------------------------------

QPoint TesselTour::cardPlace(QSize space, const std::optional<QRect>& hole) {
    const int W = space.width();
    const int H = space.height();
    if (!hole) return QPoint((W - kCardWidth) / 2, int(0.28 * H));
    const int right = hole->x() + hole->width(); // the hole's right edge
    if (right + kGap + kCardWidth < W) return QPoint(right + kGap, std::clamp(hole->y() - 20, 12, H - 260));
    return QPoint(std::clamp(right - kCardWidth, 12, W - 392), hole->y() + hole->height() + kGap);
}

TesselTour::TesselTour(TesselUi& ui, QWidget* parent) : View(parent), ui_(ui) {
    setObjectName(QStringLiteral("TesselTour"));
    dim_ = new tour_view::TourDim(this);
    card_ = new tour_view::RaisedCard(this);
    card_->setObjectName(QStringLiteral("TourCard"));
    auto* layout = new QVBoxLayout(card_);
    const int m = tour_view::RaisedCard::kShadow + 20;
    layout->setContentsMargins(m, m, m, m);
    watch(&ui_);
    watch(&ui_.tessel());
    buildCard();
    // The first step speaks as the tour appears.
    QPointer<TesselTour> self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->voice(); }, Qt::QueuedConnection);
}

TesselTour::~TesselTour() { delete move_.data(); }

void TesselTour::voice() {
    const Tessel& t = ui_.tessel();
    if (t.voiceAvailable() && t.voiceOn()) speak();
}

void TesselTour::speak() {
    TesselUi* ui = &ui_;
    const int index = index_;
    runAssistantChain([](TesselUi* ui, int index) -> QCoro::Task<void> {
        QPointer<TesselUi> guard(ui);
        auto address = co_await ui->tessel().tourVoice(index);
        if (!guard) co_return;
        co_await ui->say(address);
    }(ui, index), "tour voice");
}

void TesselTour::next() {
    if (index_ + 1 < ui_.tessel().tour().size()) {
        ++index_;
        buildCard();
        place(true);
        voice();
    } else {
        done();
    }
}

void TesselTour::done() {
    ui_.hush();
    runAssistantChain(ui_.tessel().markToured(), "tour seen");
    ui_.setTouring(false);
}

void TesselTour::buildCard() {
    const QList<TesselTourStep>& steps = ui_.tessel().tour();
    if (steps.isEmpty()) return;
    index_ = std::clamp(index_, 0, int(steps.size()) - 1);
    const TesselTourStep& step = steps[index_];
    const bool last = steps.size() == index_ + 1;
    const bool changed = builtIndex_ >= 0 && builtIndex_ != index_;
    builtIndex_ = index_;

    delete content_;
    content_ = new QWidget(card_);
    card_->layout()->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    face_ = new TesselFace(step.mood, 44, ui_.playing(), content_);
    head->addWidget(face_, 0, Qt::AlignTop);
    auto* title = tour_view::label(step.title, Qb::h2(), content_);
    title->setObjectName(QStringLiteral("TourTitle"));
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* text = tour_view::label(step.text, Qb::text(), content_);
    text->setObjectName(QStringLiteral("TourText"));
    column->addWidget(text);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new tour_view::ProgressDots(int(steps.size()), index_, content_), 0, Qt::AlignVCenter);
    row->addStretch(1);
    hear_ = nullptr;
    if (ui_.tessel().voiceAvailable()) {
        auto* hear = tesselIconButton(QStringLiteral("volume_up"), QStringLiteral("Hear it"), content_);
        connect(hear, &QToolButton::clicked, this, guard([this](auto&&...) { speak(); }, "Hear it"));
        row->addWidget(hear);
        hear_ = hear;
    }
    skip_ = nullptr;
    if (!last) {
        auto* skip = tour_view::button(QStringLiteral("Skip"), ButtonKind::text, content_);
        connect(skip, &QPushButton::clicked, this, guard([this](auto&&...) { done(); }, "Skip"));
        row->addWidget(skip);
        skip_ = skip;
    }
    auto* go = tour_view::button(last ? QStringLiteral("Let's go") : QStringLiteral("Next"), ButtonKind::filled, content_);
    connect(go, &QPushButton::clicked, this, guard([this](auto&&...) { next(); }, "Next"));
    row->addWidget(go);
    next_ = go;
    column->addLayout(row);

    if (changed && PrefsScope::motionIfProvided(this)) {
        auto* fade = new QGraphicsOpacityEffect(content_);
        fade->setOpacity(0);
        content_->setGraphicsEffect(fade);
        holdInnerEffects(content_, fade);
        auto* a = new QPropertyAnimation(fade, "opacity", fade);
        a->setDuration(kFadeMs);
        a->setStartValue(0.0);
        a->setEndValue(1.0);
        QPointer<QWidget> content(content_);
        connect(a, &QPropertyAnimation::finished, content_, [content] { if (content) content->setGraphicsEffect(nullptr); });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
    content_->show();
}

void TesselTour::rebuild() {
    // The step's face speaks while a voice plays; a voice that became
    // available brings "Hear it".
    if (face_) face_->setSpeaking(ui_.playing());
    if (bool(hear_) != ui_.tessel().voiceAvailable()) buildCard();
    place(true);
}

void TesselTour::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    place(false);
}

void TesselTour::place(bool animate) {
    dim_->setGeometry(rect());
    const QList<TesselTourStep>& steps = ui_.tessel().tour();
    std::optional<QRect> hole;
    if (index_ < steps.size()) {
        if (const auto target = ui_.rectOf(steps[index_].target)) {
            hole = QRect(mapFromGlobal(target->topLeft()), target->size())
                       .adjusted(-kHolePad, -kHolePad, kHolePad, kHolePad);
        }
    }
    hole_ = hole;
    static_cast<tour_view::TourDim*>(dim_)->setHole(hole_);

    const int w = kCardWidth + 2 * tour_view::RaisedCard::kShadow;
    const int h = card_->layout()->hasHeightForWidth() ? card_->layout()->totalHeightForWidth(w)
                                                       : card_->sizeHint().height();
    const QPoint at = cardPlace(size(), hole_) - QPoint(tour_view::RaisedCard::kShadow, tour_view::RaisedCard::kShadow);
    const QRect target(at, QSize(w, h));
    if (card_->geometry() == target && placed_) return;
    delete move_.data();
    if (animate && placed_ && PrefsScope::motionIfProvided(this)) {
        card_->resize(target.size());
        move_ = tour_view::animate(this, card_->pos(), target.topLeft(), kMoveMs, [this](const QVariant& v) {
            card_->move(v.toPoint());
        });
    } else {
        card_->setGeometry(target);
    }
    placed_ = true;
    card_->raise();
}

// ---- The moment card -------------------------------------------------------------------

namespace {

// A picture of a card that slides, grows and fades about its bottom-right
// corner: in (0 → 1) or out (1 → 0).
class MomentGhost : public QWidget {
public:
    MomentGhost(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setProgress(double t) {
        t_ = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(std::clamp(t_, 0.0, 1.0));
        const double scale = 0.9 + 0.1 * t_;
        const QSizeF size = QSizeF(picture_.deviceIndependentSize()) * scale;
        const QPointF corner(width(), height() + (1 - t_) * 24); // rises into place
        p.drawPixmap(QRectF(corner - QPointF(size.width(), size.height()), size), picture_, QRectF(picture_.rect()));
    }

private:
    QPixmap picture_;
    double t_ = 0;
};

} // namespace

void MomentCard::setCardRunner(TesselCardRunner runner) { tour_view::cardRunner() = std::move(runner); }
const TesselCardRunner& MomentCard::cardRunner() { return tour_view::cardRunner(); }

MomentCard::MomentCard(TesselUi& ui, QWidget* parent) : View(parent), ui_(ui) {
    setObjectName(QStringLiteral("MomentCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    watch(&ui_);
    watch(&ui_.tessel());
    if (parent) parent->installEventFilter(this);
    rebuild();
}

MomentCard::~MomentCard() = default;

QSize MomentCard::sizeHint() const {
    if (!card_) return QSize(0, 0);
    const int w = kWidth + 2 * tour_view::RaisedCard::kShadow;
    return QSize(w, card_->layout()->totalHeightForWidth(w));
}

void MomentCard::rebuild() {
    const auto& moment = ui_.moment();
    const bool show = moment && !ui_.open();
    const std::optional<qint64> key = show ? std::optional<qint64>(moment->id) : std::nullopt;
    const Tessel& t = ui_.tessel();
    const bool wantHear = show && moment->id > 0 && t.voiceAvailable() && t.voiceOn();
    if (shown_ == show && key == shownId_ && bool(hear_) == wantHear) {
        if (face_) face_->setSpeaking(ui_.playing());
        return;
    }
    QWidget* outgoing = card_;
    QWidget* host = parentWidget() ? parentWidget() : this;
    const QRect outgoingAt = outgoing ? QRect(outgoing->mapTo(host, QPoint(0, 0)), outgoing->size()) : QRect();
    card_ = nullptr;
    const bool sameCard = show && shown_ && key == shownId_; // only "Hear it" changed
    shown_ = show;
    shownId_ = key;
    if (show) build(*moment);
    else clear();
    placeInParent();
    if (sameCard) delete outgoing;
    else animateChange(outgoing, outgoingAt);
}

void MomentCard::placeInParent() {
    QWidget* host = parentWidget();
    const QSize size = sizeHint();
    if (!host || size.isEmpty()) {
        resize(0, 0);
        return;
    }
    // The card's box (not its shadow) sits 24 px from the right and bottom.
    setGeometry(host->width() - kMargin - size.width() + tour_view::RaisedCard::kShadow,
                host->height() - kMargin - size.height() + tour_view::RaisedCard::kShadow, size.width(), size.height());
    raise();
}

bool MomentCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) placeInParent();
    return View::eventFilter(watched, event);
}

void MomentCard::clear() {
    face_ = nullptr;
    close_ = nullptr;
    hear_ = nullptr;
    actions_.clear();
}

void MomentCard::build(const TesselMoment& moment) {
    clear();
    card_ = new tour_view::RaisedCard(this);
    card_->setObjectName(QStringLiteral("MomentCardBox"));
    auto* column = new QVBoxLayout(card_);
    const int m = tour_view::RaisedCard::kShadow + 16;
    column->setContentsMargins(m, m, m, m);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    face_ = new TesselFace(moment.mood, 40, ui_.playing(), card_);
    head->addWidget(face_, 0, Qt::AlignTop);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* title = tour_view::label(moment.title, Qb::title(), card_);
    title->setObjectName(QStringLiteral("MomentTitle"));
    words->addWidget(title);
    if (!moment.body.isEmpty()) {
        auto* body = tour_view::label(moment.body, Qb::text(), card_);
        body->setObjectName(QStringLiteral("MomentBody"));
        words->addWidget(body);
    }
    head->addLayout(words, 1);
    auto* close = tesselIconButton(QStringLiteral("close"), QStringLiteral("Not now"), card_);
    connect(close, &QToolButton::clicked, this, guard([this](auto&&...) { dismiss(); }, "Not now"));
    head->addWidget(close, 0, Qt::AlignTop);
    close_ = close;
    column->addLayout(head);

    const Tessel& t = ui_.tessel();
    const bool hear = moment.id > 0 && t.voiceAvailable() && t.voiceOn();
    if (!moment.actions.isEmpty() || hear) {
        auto* wrap = new WrapLayout(8, 8);
        for (int i = 0; i < moment.actions.size(); ++i) {
            auto* b = tour_view::button(moment.actions[i].label(), ButtonKind::outlined, card_);
            connect(b, &QPushButton::clicked, this, guard([this, i](auto&&...) { act(i); }, "moment action"));
            wrap->addWidget(b);
            actions_.append(b);
        }
        if (hear) {
            auto* b = tour_view::button(QStringLiteral("Hear it"), ButtonKind::text, card_);
            b->setIcon(glyphIcon(QStringLiteral("volume_up"), tour_view::kAccent, 18));
            connect(b, &QPushButton::clicked, this, guard([this](auto&&...) { this->hear(); }, "Hear it"));
            wrap->addWidget(b);
            hear_ = b;
        }
        column->addLayout(wrap);
    }
    const int w = kWidth + 2 * tour_view::RaisedCard::kShadow;
    card_->setGeometry(0, 0, w, column->totalHeightForWidth(w));
    card_->show();
}

void MomentCard::animateChange(QWidget* outgoing, QRect outgoingAt) {
    if (!PrefsScope::motionIfProvided(this)) {
        delete outgoing;
        return;
    }
    QWidget* host = parentWidget() ? parentWidget() : this;
    auto ghostOf = [host](QWidget* card, QRect at, bool in) {
        auto* ghost = new MomentGhost(card->grab(), host);
        ghost->setGeometry(at);
        ghost->setProgress(in ? 0 : 1);
        ghost->show();
        ghost->raise();
        QPointer<MomentGhost> g(ghost);
        auto* a = new QVariantAnimation(ghost);
        a->setStartValue(in ? 0.0 : 1.0);
        a->setEndValue(in ? 1.0 : 0.0);
        a->setDuration(kChangeMs);
        a->setEasingCurve(QEasingCurve::OutCubic);
        connect(a, &QVariantAnimation::valueChanged, ghost, [g](const QVariant& v) { if (g) g->setProgress(v.toDouble()); });
        return std::pair{ghost, a};
    };
    if (outgoing) {
        auto [ghost, a] = ghostOf(outgoing, outgoingAt, false);
        connect(a, &QVariantAnimation::finished, ghost, [ghost] {
            ghost->hide();
            ghost->deleteLater();
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
        delete outgoing;
    }
    if (card_) {
        auto [ghost, a] = ghostOf(card_, QRect(card_->mapTo(host, QPoint(0, 0)), card_->size()), true);
        QPointer<QWidget> card(card_);
        card_->setVisible(false);
        connect(a, &QVariantAnimation::finished, ghost, [ghost, card] {
            if (card) card->setVisible(true);
            ghost->hide();
            ghost->deleteLater();
        });
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void MomentCard::dismiss() {
    const auto moment = ui_.moment();
    if (!moment) return;
    if (moment->id > 0) runAssistantChain(ui_.tessel().momentSeen(moment->id, false), "moment dismissed");
    ui_.showMoment(std::nullopt);
}

void MomentCard::act(int index) {
    const auto moment = ui_.moment();
    if (!moment || index < 0 || index >= moment->actions.size()) return;
    const TesselCard card = moment->actions[index];
    if (moment->id > 0) runAssistantChain(ui_.tessel().momentSeen(moment->id, true), "moment opened");
    ui_.showMoment(std::nullopt);
    if (card.type() == QLatin1String("ask") && card.question() && !card.question()->trimmed().isEmpty()) {
        ui_.show(*card.question());
        return;
    }
    if (tour_view::cardRunner()) tour_view::cardRunner()(this, card);
    else qCWarning(lcTour) << "no card runner for the moment's action" << card.kind();
}

void MomentCard::hear() {
    const auto moment = ui_.moment();
    if (!moment) return;
    TesselUi* ui = &ui_;
    runAssistantChain([](TesselUi* ui, qint64 id) -> QCoro::Task<void> {
        QPointer<TesselUi> guard(ui);
        auto address = co_await ui->tessel().momentVoice(id);
        if (!guard) co_return;
        co_await ui->say(address);
    }(ui, moment->id), "moment voice");
}

} // namespace qb
