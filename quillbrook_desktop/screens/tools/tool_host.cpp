#include "quillbrook_desktop/screens/tools/tool_host.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/lab/lab_ring.h"
#include "quillbrook_desktop/screens/tools/tool_frame.h"
#include "quillbrook_desktop/tessel/face.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

const QColor kNarrationAccent = QColor::fromRgba(palette::primary);

// A thin bar whose filled share the narration sets.
class ProgressLine : public QWidget {
public:
    explicit ProgressLine(QWidget* parent) : QWidget(parent) { setFixedHeight(4); }
    void setValue(double v) {
        value_ = v;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(palette::cardBorder));
        p.drawRoundedRect(QRectF(rect()), 2, 2);
        if (value_ <= 0) return;
        p.setBrush(kNarrationAccent);
        p.drawRoundedRect(QRectF(0, 0, width() * std::clamp(value_, 0.0, 1.0), height()), 2, 2);
    }

private:
    double value_ = 0;
};

// The said words: the old ones fade out over the first half of the change
// and the new ones fade in over the second, so two sentences are never
// drawn over each other; at once without motion.
class NarrationWords : public QWidget {
public:
    explicit NarrationWords(QWidget* parent) : QWidget(parent) {
        current_ = makeView();
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(ToolNarration::kFadeMs);
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setCrossing(v.toDouble()); });
        connect(fade_, &QVariantAnimation::finished, this, [this] { dropOutgoing(); });
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    QbmView* current() const { return current_; }
    QbmView* outgoing() const { return outgoing_; }

    void setWords(const QString& markup, bool motion) {
        fade_->stop();
        dropOutgoing();
        if (!motion || current_->markup().isEmpty()) {
            current_->setMarkup(markup);
            setCrossing(1);
        } else {
            outgoing_ = current_;
            current_ = makeView();
            current_->setMarkup(markup);
            setCrossing(0);
            fade_->start();
        }
        place();
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        int h = current_->heightForWidth(width);
        if (outgoing_) h = std::max(h, outgoing_->heightForWidth(width));
        return h;
    }
    QSize sizeHint() const override {
        const int w = std::max(current_->sizeHint().width(), 1);
        return {w, heightForWidth(width() > 0 ? width() : w)};
    }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    QbmView* makeView() {
        auto* view = new QbmView(this);
        view->setBaseStyle(qbmStyle(Qb::text()));
        view->setAlignment(Qt::AlignLeading);
        view->setGraphicsEffect(new QGraphicsOpacityEffect(view));
        view->show();
        return view;
    }
    void setCrossing(double t) {
        const double in = outgoing_ ? std::clamp(2 * t - 1, 0.0, 1.0) : t;
        static_cast<QGraphicsOpacityEffect*>(current_->graphicsEffect())->setOpacity(in);
        current_->setVisible(in > 0);
        if (outgoing_) {
            const double out = std::clamp(1 - 2 * t, 0.0, 1.0);
            static_cast<QGraphicsOpacityEffect*>(outgoing_->graphicsEffect())->setOpacity(out);
            outgoing_->setVisible(out > 0);
        }
    }
    void dropOutgoing() {
        delete outgoing_;
        outgoing_ = nullptr;
        current_->show();
        updateGeometry();
    }
    void place() {
        for (QbmView* v : {current_, outgoing_})
            if (v) v->setGeometry(0, 0, width(), v->heightForWidth(width()));
    }

    QbmView* current_ = nullptr;
    QbmView* outgoing_ = nullptr;
    QVariantAnimation* fade_;
};

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::TouchBegin ||
           type == QEvent::TabletPress;
}

} // namespace

// ---- Narration ----------------------------------------------------------------------

ToolNarration::ToolNarration(LabController& controller, TesselUi* ui, QWidget* parent)
    : QWidget(parent), controller_(&controller), ui_(ui) {
    setObjectName(QStringLiteral("lab-narration"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(10);

    auto* row = new QHBoxLayout();
    row->setSpacing(12);
    face_ = new TesselFace(controller.mood(), 40, false, this);
    row->addWidget(face_, 0, Qt::AlignTop);

    auto* words = new QVBoxLayout();
    words->setSpacing(4);
    auto* head = new QHBoxLayout();
    head->setSpacing(8);
    title_ = new StyledLabel(QString(), Qb::title(kNarrationAccent), this);
    title_->setElide(Qt::ElideRight);
    count_ = new StyledLabel(QString(), Qb::small(), this);
    head->addWidget(title_, 1);
    head->addWidget(count_, 0);
    words->addLayout(head);
    said_ = new NarrationWords(this);
    words->addWidget(said_);
    row->addLayout(words, 1);

    stop_ = new QPushButton(QStringLiteral("Stop"), this);
    stop_->setIcon(glyphIcon(QStringLiteral("stop"), kNarrationAccent, 18));
    stop_->setToolTip(QStringLiteral("Take the wheel back"));
    stop_->setFlat(true);
    stop_->setCursor(Qt::PointingHandCursor);
    connect(stop_, &QPushButton::clicked, this, [this] {
        if (controller_) controller_->stop();
    });
    row->addWidget(stop_, 0, Qt::AlignTop);
    column->addLayout(row);

    bar_ = new ProgressLine(this);
    column->addWidget(bar_);
    barMove_ = new QVariantAnimation(this);
    barMove_->setDuration(kBarMs);
    connect(barMove_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        barValue_ = v.toDouble();
        static_cast<ProgressLine*>(bar_)->setValue(barValue_);
    });

    if (ui_) connect(ui_, &Notifier::changed, this, [this] { syncFace(); });
    sync();
}

void ToolNarration::syncFace() {
    if (!controller_) return;
    face_->setMood(controller_->mood());
    face_->setSpeaking(ui_ && ui_->playing());
}

void ToolNarration::sync() {
    if (!controller_) return;
    const LabController& c = *controller_;
    const int n = c.steps() ? int(c.steps()->size()) : 0;
    const int i = c.stepIndex();
    const bool motion = c.motion();
    syncFace();
    QString title;
    if (c.title() && !c.title()->isEmpty()) {
        title = *c.title();
    } else {
        const QString name = ui_ ? ui_->tessel().name() : QStringLiteral("Tessel");
        title = name + QStringLiteral(" is showing you");
    }
    title_->setText(title);
    count_->setText(QString::number(i + 1) + QStringLiteral(" of ") + QString::number(n));

    const QString said = c.said().value_or(QString());
    const QString key = QString::number(i) + QLatin1Char('\n') + said;
    if (key != saidKey_) {
        saidKey_ = key;
        static_cast<NarrationWords*>(said_)->setWords(said, motion);
    }

    const double target = n > 0 ? double(i + 1) / n : 0;
    if (target != barMove_->endValue().toDouble() || barMove_->state() != QAbstractAnimation::Running) {
        barMove_->stop();
        if (motion && std::abs(target - barValue_) > 1e-9) {
            barMove_->setStartValue(barValue_);
            barMove_->setEndValue(target);
            barMove_->start();
        } else {
            barMove_->setEndValue(target);
            barValue_ = target;
            static_cast<ProgressLine*>(bar_)->setValue(target);
        }
    }
    updateGeometry();
}

QString ToolNarration::titleText() const { return title_->text(); }
QString ToolNarration::countText() const { return count_->text(); }
QbmView* ToolNarration::saidView() const { return static_cast<NarrationWords*>(said_)->current(); }
bool ToolNarration::crossing() const { return static_cast<NarrationWords*>(said_)->outgoing() != nullptr; }
QString ToolNarration::saidMarkup() const { return saidView()->markup(); }
double ToolNarration::progress() const { return barValue_; }

int ToolNarration::heightForWidth(int width) const { return layout() ? layout()->totalHeightForWidth(width) : 0; }

void ToolNarration::paintEvent(QPaintEvent*) {
    // A raised card: a soft shadow under a white rounded box.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(3, 2, -3, -5);
    p.setPen(Qt::NoPen);
    for (int k = 3; k >= 1; --k) {
        p.setBrush(QColor(14, 18, 51, 10 * (4 - k)));
        p.drawRoundedRect(box.adjusted(-k, -k + 2, k, k + 2), 18 + k, 18 + k);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
    p.drawRoundedRect(box, 18, 18);
}

// ---- Ring layer ---------------------------------------------------------------------

ToolRingLayer::ToolRingLayer(QWidget* tool, QWidget* parent) : QWidget(parent), tool_(tool) {
    setObjectName(QStringLiteral("lab-ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void ToolRingLayer::setRing(std::optional<QRectF> rect, double pulse, bool motion) {
    const bool moved = rect != rect_;
    const bool repaint = moved || pulse != pulse_;
    rect_ = rect;
    pulse_ = pulse;
    motion_ = motion;
    if (!rect_) {
        hide();
        return;
    }
    if (moved) {
        const QRect band = rect_->adjusted(-kReach, -kReach, kReach, kReach).toAlignedRect() &
                           (parentWidget() ? parentWidget()->rect() : QRect());
        if (band.isEmpty()) {
            hide();
            return;
        }
        // The target itself stays uncovered: its inside, up to the ring's
        // line, is left out of the layer.
        const QRectF in = rect_->adjusted(2, 2, -2, -2);
        QRegion region(QRect(QPoint(0, 0), band.size()));
        if (in.width() > 0 && in.height() > 0) {
            const QRect inner(QPoint(int(std::ceil(in.left())), int(std::ceil(in.top()))),
                              QPoint(int(std::floor(in.right())) - 1, int(std::floor(in.bottom())) - 1));
            region -= QRegion(inner.translated(-band.topLeft()));
        }
        // So are the tool's widgets that lie wholly under the band: Qt would
        // give them no paint event to say they changed, since the band hides
        // them, and the copy would go stale. They show as they are, without
        // the glow.
        if (tool_) {
            const auto all = tool_->findChildren<QWidget*>();
            for (QWidget* w : all) {
                if (!w->isVisible()) continue;
                const QRect at(w->mapTo(parentWidget(), QPoint(0, 0)), w->size());
                if (band.contains(at)) region -= QRegion(at.translated(-band.topLeft()));
            }
        }
        setGeometry(band);
        setMask(region);
        refreshCopy();
        // Made after the tool and before the narration, the layer sits
        // between them.
        show();
    }
    if (repaint) update();
}

void ToolRingLayer::refreshCopy() {
    if (!rect_ || !tool_ || copying_) return;
    copying_ = true;
    const qreal dpr = devicePixelRatioF();
    // The same pixels are reused while the band keeps its size.
    if (copy_.size() != size() * dpr || copy_.devicePixelRatio() != dpr) {
        copy_ = QPixmap(size() * dpr);
        copy_.setDevicePixelRatio(dpr);
    }
    // Only what the layer shows is copied: the masked-out target and the
    // widgets wholly inside the band show through as they are.
    const QRegion shown = mask().isEmpty() ? QRegion(rect()) : mask();
    {
        QPainter fill(&copy_);
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : shown) fill.fillRect(r, tool_->palette().color(QPalette::Window));
    }
    // The tool fills the stack from its top-left corner.
    const QPoint at = tool_->mapFrom(parentWidget(), geometry().topLeft());
    tool_->render(&copy_, QPoint(), shown.translated(at), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    copying_ = false;
    update();
}

QRegion ToolRingLayer::shownEdge() const {
    const QRegion shown = mask().isEmpty() ? QRegion(rect()) : mask();
    QRegion edge;
    for (const QRect& r : shown) edge += r.adjusted(-1, -1, 1, 1);
    return edge.translated(pos());
}

void ToolRingLayer::queueRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        refreshQueued_ = false;
        refreshCopy();
    }, Qt::QueuedConnection);
}

void ToolRingLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, copy_);
    if (!rect_) return;
    p.translate(-geometry().topLeft());
    LabRing{.rect = rect_, .pulse = pulse_, .motion = motion_}.paint(p);
}

// ---- Host ---------------------------------------------------------------------------

ToolHost::ToolHost(QString id, QString title, QWidget* view, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), title_(std::move(title)), tool_(view),
      controller_(new LabController(this)) {
    setObjectName(QStringLiteral("toolHost"));
    // The host takes the keys its tool leaves, but Tab never stops on it.
    setFocusPolicy(Qt::NoFocus);
    LabScope::provide(this, controller_);

    stack_ = new QWidget(this);
    stack_->setObjectName(QStringLiteral("toolStack"));
    if (view) view->setParent(stack_);
    ringLayer_ = new ToolRingLayer(view, stack_);

    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0.0);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(kPulseMs);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { pulseFrame(); });

    connect(controller_, &Notifier::changed, this, [this] { changed(); });

    ui_ = TesselUi::active();
    if (ui_ && !ui_->teacher()) {
        QPointer<ToolHost> self(this);
        registration_ = TesselTool{id_, title_, controller_, [self] {
                                       if (self) self->open(true);
                                   }};
        previous_ = ui_->tool;
        ui_->tool = registration_;
        controller_->setOnAsk([self] {
            if (self) self->open(!self->panelOpen_);
        });
    }
    if (ui_) {
        // The controller belongs to the shell's assistant host: when that
        // goes with its session, the side panel beside the tool goes too.
        connect(ui_, &QObject::destroyed, this, [this] { dropPanel(); });
    }
    narration_ = new ToolNarration(*controller_, ui_, stack_);
    narration_->hide();

    connect(&PlatformMotion::instance(), &Notifier::changed, this, [this] { followMotion(); });
    followMotion();

    QTimer::singleShot(kFocusDelayMs, this, [this] { takeFocus(); });
}

void ToolHost::takeFocus() {
    QWidget* focus = window()->focusWidget();
    if (focus != this && !isAncestorOf(focus)) setFocus(Qt::OtherFocusReason);
}

ToolHost::~ToolHost() {
    watchPresses(false);
    // Qt destroys children after the parent's destructor body: delete the
    // tool first so that it still detaches from a live controller, which
    // ends a playing script quietly.
    delete tool_.data();
    if (ui_ && ui_->tool && registration_ && ui_->tool->controller == controller_) {
        ui_->tool = previous_;
        if (controller_->playing()) ui_->hush();
    }
    disconnect(controller_, &Notifier::changed, this, nullptr);
    controller_->dispose();
    pulse_->stop();
}

bool ToolHost::wide() const { return window()->width() >= kWideFrom; }

bool ToolHost::panelShown() const {
    if (!ui_ || !panelOpen_) return false;
    return wide() || !controller_->playing();
}

void ToolHost::open(bool show) {
    if (!ui_) return;
    panelOpen_ = show;
    if (show) ensurePanel();
    layoutParts();
    controller_->setTesselOpen(show);
    if (show) ui_->askWhenReady(std::nullopt);
}

void ToolHost::ensurePanel() {
    if (panelBox_ || !ui_) return;
    panelBox_ = new QWidget(this);
    panelBox_->setObjectName(QStringLiteral("toolPanel"));
    panelBox_->setAutoFillBackground(true);
    TesselScope::provide(panelBox_, ui_);
    auto* row = new QHBoxLayout(panelBox_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QWidget* divider = makeToolRule(Qt::Vertical, panelBox_);
    divider->setObjectName(QStringLiteral("toolPanelDivider"));
    row->addWidget(divider);
    QPointer<ToolHost> self(this);
    panel_ = new TesselPanel(*ui_, registration_, [self] {
        if (self) self->open(false);
    }, panelBox_);
    row->addWidget(panel_, 1);
    panelBox_->hide();
}

void ToolHost::dropPanel() {
    panelOpen_ = false;
    if (panelBox_) {
        panelBox_->hide();
        delete panelBox_;
        panelBox_ = nullptr;
        panel_ = nullptr;
    }
    controller_->setOnAsk({});
    controller_->setTesselOpen(false);
    layoutParts();
}

void ToolHost::changed() {
    const bool playing = controller_->playing();
    if (playing && pulse_->state() != QAbstractAnimation::Running) {
        pulse_->start();
    } else if (!playing) {
        pulse_->stop();
    }
    watchPresses(playing);
    narration_->sync();
    layoutParts();
}

void ToolHost::followMotion() {
    DeskPrefs* prefs = PrefsScope::maybeRead(this);
    disconnect(prefsConnection_);
    if (prefs) prefsConnection_ = connect(prefs, &Notifier::changed, this, [this] { followMotion(); });
    const bool motion = prefs ? PrefsScope::motion(this) : !PlatformMotion::instance().disableAnimations();
    controller_->setMotion(motion);
}

std::optional<QRectF> ToolHost::ring() const {
    if (!controller_->pointed() || !stack_->isVisible()) return std::nullopt;
    const auto g = controller_->rectOf(*controller_->pointed());
    if (!g) return std::nullopt;
    const QPointF corner = QPointF(stack_->mapFromGlobal(g->topLeft().toPoint())) +
                           (g->topLeft() - QPointF(g->topLeft().toPoint()));
    return QRectF(corner, g->size()).adjusted(-kRingGrow, -kRingGrow, kRingGrow, kRingGrow);
}

void ToolHost::pulseFrame() {
    if (!controller_->playing()) {
        ringLayer_->setRing(std::nullopt, 0, controller_->motion());
        return;
    }
    ringLayer_->setRing(ring(), pulse_->currentValue().toDouble(), controller_->motion());
}

void ToolHost::layoutParts() {
    const int w = width(), h = height();
    const bool shown = panelShown();
    const bool besides = shown && wide();
    stack_->setGeometry(0, 0, besides ? std::max(0, w - kPanelWidth) : w, h);
    const bool playing = controller_->playing();
    const bool bubble = playing && controller_->said().has_value();
    narration_->setVisible(bubble);
    QRect toolArea = stack_->rect();
    if (bubble) {
        narration_->raise();
        toolArea.setHeight(std::max(0, toolArea.height() - layoutBubble()));
    } else {
        band_ = 0;
    }
    if (tool_ && tool_->geometry() != toolArea) tool_->setGeometry(toolArea);
    if (panelBox_) {
        panelBox_->setGeometry(std::max(0, w - kPanelWidth), 0, std::min(w, kPanelWidth), h);
        panelBox_->findChild<QWidget*>(QStringLiteral("toolPanelDivider"))->setVisible(besides);
        panelBox_->setVisible(shown);
        if (shown) panelBox_->raise();
    }
    if (playing) pulseFrame();
    else ringLayer_->setRing(std::nullopt, 0, controller_->motion());
}

int ToolHost::layoutBubble() {
    const int c = stack_->width(), h = stack_->height();
    const int a = c > 820 ? 410 : 0;
    const QRect area(a + 16, 84, std::max(0, c - a - 32), std::max(0, h - 84 - kBubbleBottom));
    const int width = std::min(kBubbleMaxWidth, area.width());
    const int height = std::min(area.height(), narration_->heightForWidth(width));
    const int x = area.left() + (area.width() - width) / 2;
    narration_->setGeometry(x, area.top() + area.height() - height, width, height);
    band_ = std::max(band_, height + kBubbleBottom + kBubbleGap);
    return band_;
}

void ToolHost::watchPresses(bool on) {
    if (on == watchingPresses_) return;
    watchingPresses_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool ToolHost::eventFilter(QObject* watched, QEvent* event) {
    // Never consumes: the press goes on to the tool. Presses on the bubble
    // and the panel are not the tool's.
    if (isPress(event->type()) && controller_->playing()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && tool_ && (w == tool_ || tool_->isAncestorOf(w))) controller_->stop();
    } else if (event->type() == QEvent::Paint && !ringLayer_->copying() && ringLayer_->isVisible()) {
        // The tool repainted next to the ring's band: what changed may reach
        // under the band, which Qt leaves out of the tool's paint since the
        // band is opaque. Copy the pixels below the band again.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && tool_ && (w == tool_ || tool_->isAncestorOf(w))) {
            const QRegion painted = static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(stack_, QPoint(0, 0)));
            // Paints well inside the layer's holes (the target, widgets
            // wholly inside the band) change nothing it shows.
            if (painted.intersects(ringLayer_->shownEdge())) ringLayer_->queueRefresh();
        }
    }
    return false;
}

void ToolHost::keyPressEvent(QKeyEvent* event) {
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_J && mods == Qt::ControlModifier && ui_) {
        open(!panelOpen_);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // One step at a time: a playing demonstration ends (whatever has the
        // focus), then a text typed into in the tool lets go, then the panel
        // closes, then the page goes. (The panel's own box keeps its text
        // when the panel closes.)
        if (controller_->playing()) {
            controller_->stop();
        } else if (!releaseTypedText(tool_, this)) {
            if (panelOpen_) open(false);
            else leavePage(this);
        }
        event->accept();
        return;
    }
    if (isBackKey(*event, false) && leavePage(this)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToolHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void ToolHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layoutParts();
    if (firstShown_) return;
    firstShown_ = true;
    // After the first frame: a script an assistant card left for this tool
    // starts now.
    if (registration_ && ui_)
        QTimer::singleShot(0, this, [this] {
            if (ui_ && isVisible()) ui_->playPending(id_);
        });
}

bool ToolHost::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) followMotion();
    return QWidget::event(event);
}

} // namespace qb
