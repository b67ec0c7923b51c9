#include "quillbrook_desktop/tessel/panel.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/tessel/audio.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "quillbrook_desktop/tessel/face.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/tessel_buttons.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEasingCurve>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace qb {

namespace {

// The picture a student attaches, through the program's one file chooser.
QCoro::Task<void> choosePicture(QWidget* parent, std::function<void(QString)> chosen) {
    FileChoice choice;
    choice.title = QStringLiteral("Choose a picture");
    choice.nameFilters = {QStringLiteral("Pictures (*.jpg *.jpeg *.png *.webp)")};
    auto asked = FileChooser::choose(parent, choice);
    const std::optional<QString> path = co_await std::move(asked);
    if (path) chosen(*path);
}

const QString kExplain = QStringLiteral("Explain this question.");
const QString kMark = QStringLiteral("Mark my answer like a WAEC examiner.");
const QStringList kToolPrompts = {QStringLiteral("Show me how this tool works."),
                                  QStringLiteral("Explain what I am seeing now."),
                                  QStringLiteral("Give me an experiment to try.")};
constexpr int kBubbleWidth = 320;
constexpr int kRiseMs = 380;
const QColor kAccent = QColor::fromRgba(palette::primary);
const QColor kWarning = QColor(0xFF, 0xF4, 0xE5);

// The panel's hands-free action as TesselUi holds it, so a panel can tell
// whether the hook is still its own.
struct HandsFreeHook {
    QPointer<TesselPanel> panel;
    void operator()() const {
        if (panel) panel->handsFree();
    }
};

const QString kMicNotAllowed = QStringLiteral("Allow Quillbrook to use the microphone in Windows Settings, Privacy, Microphone.");
const QString kMicBroken = QStringLiteral("The microphone could not start. Is one plugged in?");
const QColor kRecordingRed = QColor(0xD3, 0x2F, 0x2F);

QToolButton* iconButton(const QString& icon, const QString& tip, QWidget* parent) {
    return tesselIconButton(icon, tip, parent);
}

void setActive(QToolButton* b, const QString& icon, bool active) {
    b->setIcon(glyphIcon(icon, active ? Qt::white : QColor::fromRgba(palette::ink), 20));
    b->setStyleSheet(active ? QStringLiteral("QToolButton{background:%1;border-radius:10px;padding:4px;}").arg(kAccent.name())
                            : QStringLiteral("QToolButton{padding:4px;}"));
}

QPushButton* textButton(const QString& text, const QString& icon, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    if (!icon.isEmpty()) b->setIcon(glyphIcon(icon, kAccent, 18));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Three dots that bounce in turn while a reply is being written.
class TypingDots : public QWidget {
public:
    explicit TypingDots(bool motion, QWidget* parent) : QWidget(parent) {
        setFixedSize(58, 34);
        if (!motion) return;
        clock_ = new QVariantAnimation(this);
        clock_->setStartValue(0.0);
        clock_->setEndValue(1.0);
        clock_->setDuration(1100);
        clock_->setLoopCount(-1);
        connect(clock_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        clock_->start();
    }

    // How far dot i is raised at controller value v.
    static double lift(int i, double v) {
        const double phase = std::fmod(v - 0.15 * i + 1.0, 1.0);
        return phase < 0.4 ? 5 * std::sin(std::numbers::pi * phase / 0.4) : 0;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        const double v = clock_ ? clock_->currentValue().toDouble() : 0;
        p.setBrush(QColor::fromRgba(palette::hint));
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(17 + 12 * i, 18 - lift(i, v)), 3.2, 3.2);
    }

private:
    QVariantAnimation* clock_ = nullptr;
};

// A bubble's frame: the speaker's lower corner less rounded.
class BubbleFrame : public QWidget {
public:
    BubbleFrame(bool mine, QWidget* parent) : QWidget(parent), mine_(mine) {
        setMaximumWidth(kBubbleWidth);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        const double big = 16, small = 4;
        const double bl = mine_ ? big : small, br = mine_ ? small : big;
        path.moveTo(r.left() + big, r.top());
        path.lineTo(r.right() - big, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + big));
        path.lineTo(r.right(), r.bottom() - br);
        path.quadTo(r.bottomRight(), QPointF(r.right() - br, r.bottom()));
        path.lineTo(r.left() + bl, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bl));
        path.lineTo(r.left(), r.top() + big);
        path.quadTo(r.topLeft(), QPointF(r.left() + big, r.top()));
        p.fillPath(path, mine_ ? kAccent : Qt::white);
        if (!mine_) p.strokePath(path, QPen(QColor::fromRgba(palette::cardBorder), 1));
    }

private:
    bool mine_;
};

// The "Copy" line under a message, shown while the pointer is over it; a
// right click anywhere on the message copies too.
class Copyable : public QWidget {
public:
    Copyable(QString text, bool mine, QWidget* bubbleRow, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(bubbleRow);
        copy_ = new QPushButton(glyphIcon(QStringLiteral("content_copy"), QColor::fromRgba(palette::muted), 14),
                                QStringLiteral("Copy"), this);
        copy_->setFlat(true);
        copy_->setCursor(Qt::PointingHandCursor);
        copy_->setStyleSheet(QStringLiteral("QPushButton{border:none;color:%1;font-size:12px;padding:0 4px;}")
                                 .arg(QColor::fromRgba(palette::muted).name()));
        opacity_ = new QGraphicsOpacityEffect(copy_);
        opacity_->setOpacity(0);
        copy_->setGraphicsEffect(opacity_);
        column->addWidget(copy_, 0, mine ? Qt::AlignRight : Qt::AlignLeft);
        connect(copy_, &QPushButton::clicked, this, guard([this](auto&&...) { copyText(); }, "copy"));
    }

    void copyText() {
        QGuiApplication::clipboard()->setText(text_);
        showMessageToast(QStringLiteral("Copied"), this, 1000);
    }

protected:
    void enterEvent(QEnterEvent*) override { fade(1); }
    void leaveEvent(QEvent*) override { fade(0); }
    void contextMenuEvent(QContextMenuEvent* event) override {
        event->accept();
        copyText();
    }

private:
    void fade(double to) {
        if (!PrefsScope::motionIfProvided(this)) {
            opacity_->setOpacity(to);
            return;
        }
        auto* a = new QPropertyAnimation(opacity_, "opacity", this);
        a->setDuration(150);
        a->setEndValue(to);
        a->start(QAbstractAnimation::DeleteWhenStopped);
    }

    QString text_;
    QPushButton* copy_;
    QGraphicsOpacityEffect* opacity_;
};

StyledLabel* label(const QString& text, const TextStyle& style, QWidget* parent, bool wrap = true) {
    auto* l = new StyledLabel(text, style, parent);
    l->setWordWrap(wrap);
    return l;
}

bool webAddress(const QString& address) {
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Fetches a question's photo with the active assistant's client (the token
// goes to the service's own origin only) and shows it, or the missing-picture
// icon.
QCoro::Task<void> loadPhoto(QPointer<QLabel> target, QString address) {
    QPixmap pixmap;
    TesselUi* active = TesselUi::active();
    if (active && webAddress(address)) {
        try {
            const RawReply reply = co_await active->tessel().client().getBytes(address);
            pixmap.loadFromData(reply.body);
        } catch (const QbException&) {
        }
    }
    if (!target) co_return;
    if (pixmap.isNull()) {
        target->setPixmap(glyphIcon(QStringLiteral("broken_image"), QColor::fromRgba(palette::hint), 48).pixmap(48, 48));
    } else {
        target->setPixmap(pixmap.scaled(QSize(kBubbleWidth - 24, 220), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

} // namespace

QByteArray photoForUpload(const QByteArray& file) {
    if (file.size() <= TesselPanel::kShrinkAbove) return file;
    QBuffer source;
    source.setData(file);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0) return file;
    const int width = std::min(size.width(), TesselPanel::kShrinkWidth);
    const int height = std::max(1, int(std::lround(double(size.height()) * width / size.width())));
    reader.setScaledSize(QSize(width, height));
    const QImage image = reader.read();
    if (image.isNull()) return file;
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, "PNG") || png.isEmpty()) return file;
    return png;
}

QString TesselPanel::moodLine(const QString& mood) {
    if (mood == QLatin1String("cheer")) return QStringLiteral("So happy for you");
    if (mood == QLatin1String("proud")) return QStringLiteral("Proud of you");
    if (mood == QLatin1String("calm")) return QStringLiteral("Take a breath");
    if (mood == QLatin1String("think")) return QStringLiteral("Thinking…");
    if (mood == QLatin1String("encourage")) return QStringLiteral("You can do this");
    return QStringLiteral("Here for you");
}

TesselPanel::TesselPanel(TesselUi& ui, std::optional<TesselTool> tool, std::function<void()> onClose, QWidget* parent)
    : View(parent), ui_(&ui), tool_(std::move(tool)), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("TesselPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TesselPanel{background:%1;}").arg(QColor::fromRgba(palette::page).name()));
    picker_ = [](QWidget* parent, std::function<void(QString)> chosen) {
        spawn(choosePicture(parent, std::move(chosen)), "photo");
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHead(column);
    buildBody(column);
    buildFoot(column);
    watch(ui_);
    watch(&ui_->tessel());
    connect(&ui_->tessel(), &Notifier::changed, this, [this] { follow(); });
    // The newest panel answers hands-free turns; the one before gets them
    // back when it goes.
    earlierHandsFree_ = ui_->onHandsFree;
    ui_->onHandsFree = HandsFreeHook{this};
    connect(ui_, &Notifier::changed, this, guard([this] {
                // Ending the conversation drops a hands-free turn unsent.
                if (ui_ && recording_ && handsFreeTurn_ && !ui_->conversation()) spawn(stopTalk(true), "talk");
            }, "conversation ended"));
    // A panel built closed (the host keeps one ready) leaves the focus where
    // it is: the shell's own controls keep it.
    // Its session can end under it (a sign-out): from then on it reaches
    // for nothing.
    connect(ui_, &QObject::destroyed, this, [this] {
        setEnabled(false);
        send_->setEnabled(false);
    });
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) input_->setFocus();
    });
    markNeedsRebuild();
}

TesselPanel::~TesselPanel() { disposeVoice(); }

QString TesselPanel::moodText() const { return mood_->text(); }

// ---- Head ------------------------------------------------------------------------

void TesselPanel::buildHead(QVBoxLayout* column) {
    auto* head = new QWidget(this);
    head->setObjectName(QStringLiteral("TesselHead"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(16, 14, 12, 14);
    row->setSpacing(12);
    headFace_ = new TesselFace(ui_->tessel().mood(), 44, false, head);
    row->addWidget(headFace_);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    name_ = label(ui_->tessel().name(), Qb::title(), head, false);
    mood_ = label(QString(), Qb::small(), head, false);
    mood_->setGraphicsEffect(new QGraphicsOpacityEffect(mood_));
    names->addWidget(name_);
    names->addWidget(mood_);
    row->addLayout(names, 1);
    voice_ = iconButton(QStringLiteral("volume_up"), QString(), head);
    restart_ = iconButton(QStringLiteral("add"), QStringLiteral("New conversation"), head);
    close_ = iconButton(QStringLiteral("close"), QStringLiteral("Close"), head);
    row->addWidget(voice_);
    row->addWidget(restart_);
    row->addWidget(close_);
    connect(voice_, &QToolButton::clicked, this, guard([this](auto&&...) {
                if (!ui_) return;
                const bool on = !ui_->tessel().voiceOn();
                spawn(ui_->tessel().setVoice(on), "voice");
                if (!on) ui_->hush();
            }, "voice"));
    connect(restart_, &QToolButton::clicked, this, guard([this](auto&&...) {
                if (ui_) ui_->tessel().restart();
            }, "restart"));
    connect(close_, &QToolButton::clicked, this, guard([this](auto&&...) {
                if (onClose_) onClose_();
                else if (ui_) ui_->hide();
            }, "close"));
    column->addWidget(head);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:%1;").arg(QColor::fromRgba(palette::cardBorder).name()));
    column->addWidget(rule);
}

void TesselPanel::rebuildHead() {
    const Tessel& t = ui_->tessel();
    headFace_->setMood(t.mood());
    headFace_->setSpeaking(ui_->playing());
    name_->setText(t.name());
    const QString line = t.thinking() ? QStringLiteral("Thinking…") : moodLine(t.mood());
    if (line != moodShown_) {
        const bool fade = !moodShown_.isEmpty() && PrefsScope::motionIfProvided(this);
        moodShown_ = line;
        mood_->setText(line);
        auto* effect = static_cast<QGraphicsOpacityEffect*>(mood_->graphicsEffect());
        if (fade) {
            auto* a = new QPropertyAnimation(effect, "opacity", mood_);
            a->setDuration(200);
            a->setStartValue(0.0);
            a->setEndValue(1.0);
            a->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            effect->setOpacity(1);
        }
    }
    voice_->setVisible(t.voiceAvailable());
    setActive(voice_, t.voiceOn() ? QStringLiteral("volume_up") : QStringLiteral("volume_off"), t.voiceOn());
    voice_->setToolTip(t.voiceOn() ? QStringLiteral("Reading replies aloud") : QStringLiteral("Read replies aloud"));
    voice_->setAccessibleName(voice_->toolTip());
}

// ---- Body ------------------------------------------------------------------------

void TesselPanel::buildBody(QVBoxLayout* column) {
    bodyStack_ = new QStackedWidget(this);

    auto* waking = new QWidget(bodyStack_);
    auto* w = new QVBoxLayout(waking);
    w->setContentsMargins(28, 28, 28, 28);
    w->setSpacing(12);
    w->addStretch(1);
    wakeFace_ = new TesselFace(tessel_mood::think, 72, false, waking);
    w->addWidget(wakeFace_, 0, Qt::AlignHCenter);
    wakeTitle_ = label(QString(), Qb::h2(), waking);
    wakeTitle_->setAlignment(Qt::AlignHCenter);
    w->addWidget(wakeTitle_);
    wakeText_ = label(QStringLiteral("Everything else works offline. Connect, and I will be right here."), Qb::text(),
                      waking);
    wakeText_->setAlignment(Qt::AlignHCenter);
    w->addWidget(wakeText_);
    tryAgain_ = textButton(QStringLiteral("Try again"), QStringLiteral("refresh"), waking);
    w->addWidget(tryAgain_, 0, Qt::AlignHCenter);
    w->addStretch(1);
    connect(tryAgain_, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (ui_) runAssistantChain(ui_->tessel().load(), "assistant load");
            }, "load"));
    bodyStack_->addWidget(waking);

    auto* unavailable = new QWidget(bodyStack_);
    auto* u = new QVBoxLayout(unavailable);
    u->setContentsMargins(28, 28, 28, 28);
    resting_ = label(QString(), Qb::text(), unavailable);
    resting_->setAlignment(Qt::AlignCenter);
    u->addWidget(resting_, 1);
    bodyStack_->addWidget(unavailable);

    scroll_ = new QScrollArea(bodyStack_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll_);
    content->setObjectName(QStringLiteral("TesselList"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#TesselList{background:transparent;}"));
    list_ = new QVBoxLayout(content);
    list_->setContentsMargins(16, 16, 16, 16);
    list_->setSpacing(12);
    list_->addStretch(1);
    scroll_->setWidget(content);
    scroll_->viewport()->setAutoFillBackground(false);
    // A new message takes its height only once laid out, and grows as it
    // rises in: the end is followed as the list grows, not only once.
    QScrollBar* bar = scroll_->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        if (!followEnd_) return;
        if (scrollAnimation_ && scrollAnimation_->state() == QAbstractAnimation::Running)
            scrollAnimation_->setEndValue(max);
        else
            bar->setValue(max);
    });
    connect(bar, &QAbstractSlider::actionTriggered, this, [this](int) {
        followEnd_ = false;
        if (scrollAnimation_) scrollAnimation_->stop();
    });
    bodyStack_->addWidget(scroll_);
    column->addWidget(bodyStack_, 1);
}

QWidget* TesselPanel::rise(QWidget* child, bool animate) {
    if (!animate || !PrefsScope::motionIfProvided(this)) return child;
    auto* effect = new QGraphicsOpacityEffect(child);
    effect->setOpacity(0);
    child->setGraphicsEffect(effect);
    auto* a = new QVariantAnimation(child);
    a->setDuration(kRiseMs);
    a->setStartValue(0.0);
    a->setEndValue(1.0);
    a->setEasingCurve(QEasingCurve::OutCubic);
    QPointer<QWidget> target(child);
    connect(a, &QVariantAnimation::valueChanged, child, [effect, target](const QVariant& v) {
        const double t = v.toDouble();
        effect->setOpacity(t);
        if (target) target->setContentsMargins(0, int(std::lround(10 * (1 - t))), 0, 0);
    });
    connect(a, &QVariantAnimation::finished, child, [target] {
        if (target) target->setGraphicsEffect(nullptr);
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
    return child;
}

QWidget* TesselPanel::makeHello() {
    const Tessel& t = ui_->tessel();
    auto* hello = new QWidget;
    auto* c = new QVBoxLayout(hello);
    c->setContentsMargins(0, 12, 0, 0);
    c->setSpacing(10);
    c->addWidget(new TesselFace(tessel_mood::cheer, 72, false, hello), 0, Qt::AlignHCenter);
    auto* hi = label(QStringLiteral("Hi ") + t.firstName() + QStringLiteral("!"), Qb::h2(), hello);
    hi->setAlignment(Qt::AlignHCenter);
    c->addWidget(hi);
    const QString intro = tool_ ? QStringLiteral("I know the ") + tool_->title +
                                      QStringLiteral(" inside out. Ask me anything about it, or I can work it for you while I explain:")
                                : QStringLiteral("I know your work on Quillbrook. Ask me anything, or start here:");
    auto* text = label(intro, Qb::text(QColor::fromRgba(palette::muted)), hello);
    text->setAlignment(Qt::AlignHCenter);
    c->addWidget(text);
    const QStringList suggestions = tool_ ? kToolPrompts : t.suggestions();
    for (const QString& s : suggestions) {
        auto* b = new QPushButton(s, hello);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:10px 14px;background:white;border:1px solid %1;"
                                        "border-radius:12px;color:%2;}")
                             .arg(QColor::fromRgba(palette::cardBorder).name(), QColor::fromRgba(palette::ink).name()));
        connect(b, &QPushButton::clicked, this, guard([this, s](auto&&...) { send(s); }, "suggestion"));
        c->addWidget(b);
    }
    return rise(hello, true);
}

QWidget* TesselPanel::makeBubble(const TesselMessage& m, bool speaking) {
    const bool mine = m.fromUser();
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    auto* frame = new BubbleFrame(mine, row);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(14, 10, 14, 10);
    inner->setSpacing(8);
    if (mine) {
        if (m.photo || m.photoUrl) {
            auto* picture = new QLabel(frame);
            picture->setAlignment(Qt::AlignCenter);
            picture->setObjectName(QStringLiteral("TesselPhoto"));
            if (m.photo) {
                QPixmap pixmap;
                if (pixmap.loadFromData(*m.photo))
                    picture->setPixmap(pixmap.scaled(QSize(kBubbleWidth - 28, 220), Qt::KeepAspectRatio, Qt::SmoothTransformation));
                else
                    picture->setPixmap(glyphIcon(QStringLiteral("broken_image"), Qt::white, 48).pixmap(48, 48));
            } else {
                spawn(loadPhoto(picture, *m.photoUrl), "assistant photo");
            }
            inner->addWidget(picture);
        }
        auto* text = label(m.text, Qb::text(Qt::white), frame);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        inner->addWidget(text);
        h->addStretch(1);
        h->addWidget(frame);
    } else {
        auto* face = new TesselFace(m.mood, 28, speaking, row);
        face->setObjectName(QStringLiteral("BubbleFace"));
        h->addWidget(face, 0, Qt::AlignBottom);
        auto* text = new QbmView(m.text, frame);
        text->setBaseStyle(qbmStyle(Qb::text()));
        text->setAlignment(Qt::AlignLeft);
        text->setSelectable(true);
        inner->addWidget(text);
        h->addWidget(frame);
        h->addStretch(1);
    }
    auto* copyable = new Copyable(m.text, mine, row, nullptr);
    return rise(copyable, m.fresh);
}

// The cards row under an assistant message that has cards, lined up with
// its bubble (the face's width and gap).
QWidget* TesselPanel::makeCards(const TesselMessage& m) {
    if (m.fromUser() || m.cards.isEmpty()) return nullptr;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("TesselCardsRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(36, 0, 0, 0);
    h->addWidget(new TesselCards(m.cards, m.fresh, m.id, row));
    return rise(row, m.fresh);
}

void TesselPanel::syncList() {
    const Tessel& t = ui_->tessel();
    const QList<TesselMessage>& messages = t.messages();
    int at = 0; // index in the list layout, after the hello
    // The greeting, only while the conversation is empty.
    const QString helloKey = t.firstName() + QChar(0) + t.suggestions().join(QChar(0));
    if (hello_ && (!messages.isEmpty() || helloKey != helloKey_)) {
        delete hello_;
        hello_ = nullptr;
    }
    if (messages.isEmpty() && !hello_) {
        helloKey_ = helloKey;
        hello_ = makeHello();
        list_->insertWidget(0, hello_);
    }
    if (hello_) at = 1;

    // Rows stay while their message does; from the first that differs on.
    std::size_t same = 0;
    while (same < rows_.size() && int(same) < messages.size()) {
        const TesselMessage& m = messages[int(same)];
        const Row& r = rows_[same];
        if (r.role != m.role || r.text != m.text || r.id != m.id || r.hasPhoto != (m.photo || m.photoUrl)) break;
        ++same;
    }
    while (rows_.size() > same) {
        delete rows_.back().bubble;
        delete rows_.back().cards;
        rows_.pop_back();
    }
    const bool playing = ui_->playing();
    int next = at;
    for (const Row& r : rows_) next += r.cards ? 2 : 1;
    for (int i = int(same); i < messages.size(); ++i) {
        const TesselMessage& m = messages[i];
        Row r{m.role, m.text, m.id, bool(m.photo || m.photoUrl)};
        r.bubble = makeBubble(m, false);
        r.face = r.bubble->findChild<TesselFace*>(QStringLiteral("BubbleFace"));
        list_->insertWidget(next++, r.bubble);
        r.cards = makeCards(m);
        if (r.cards) list_->insertWidget(next++, r.cards);
        rows_.push_back(r);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].face) rows_[i].face->setSpeaking(playing && i + 1 == rows_.size());

    if (t.thinking() && !typing_) {
        typing_ = new QWidget;
        auto* h = new QHBoxLayout(typing_);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        h->addWidget(new TesselFace(tessel_mood::think, 28, false, typing_), 0, Qt::AlignBottom);
        h->addWidget(new TypingDots(PrefsScope::motionIfProvided(this), typing_));
        h->addStretch(1);
        list_->insertWidget(next, typing_);
    } else if (!t.thinking() && typing_) {
        delete typing_;
        typing_ = nullptr;
    }
    if (typing_) ++next;

    const bool retry = t.retryQuestion().has_value() && !t.thinking();
    const QString errorText = t.error().value_or(QString());
    if (error_ && (!t.error() || errorText != errorShown_ || retry != errorRetry_)) {
        delete error_;
        error_ = nullptr;
    }
    if (t.error() && !error_) {
        errorShown_ = errorText;
        errorRetry_ = retry;
        error_ = new QWidget;
        error_->setObjectName(QStringLiteral("TesselError"));
        error_->setAttribute(Qt::WA_StyledBackground);
        error_->setStyleSheet(QStringLiteral("#TesselError{background:%1;border:1px solid #F5C27A;border-radius:14px;}")
                                  .arg(kWarning.name()));
        auto* c = new QVBoxLayout(error_);
        c->setContentsMargins(14, 12, 14, 12);
        c->addWidget(label(errorText, Qb::text(QColor(0x8A, 0x4B, 0x00)), error_));
        if (retry) {
            auto* again = textButton(QStringLiteral("Try again"), QStringLiteral("refresh"), error_);
            again->setObjectName(QStringLiteral("TesselRetry"));
            connect(again, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (ui_) runAssistantChain(ui_->retry(), "assistant retry");
            }, "retry"));
            c->addWidget(again, 0, Qt::AlignLeft);
        }
        list_->insertWidget(next, rise(error_, true));
    }
}

void TesselPanel::rebuildBody() {
    const Tessel& t = ui_->tessel();
    if (!t.loaded() || t.offline()) {
        bodyStack_->setCurrentIndex(0);
        wakeFace_->setMood(t.offline() ? tessel_mood::calm : tessel_mood::think);
        wakeTitle_->setText(t.name() + (t.offline() ? QStringLiteral(" needs the internet") : QString()));
        if (!t.offline()) wakeTitle_->setText(QStringLiteral("Waking up…"));
        wakeText_->setVisible(t.offline());
        tryAgain_->setVisible(t.offline());
        tryAgain_->setEnabled(!t.loading());
    } else if (!t.available()) {
        bodyStack_->setCurrentIndex(1);
        resting_->setText(t.message().value_or(t.name() + QStringLiteral(" is resting just now.")));
    } else {
        bodyStack_->setCurrentIndex(2);
    }
    syncList();
}

void TesselPanel::follow() {
    if (!ui_) return;
    const Tessel& t = ui_->tessel();
    const int count = int(t.messages().size()) + (t.thinking() ? 1 : 0) + (t.error() ? 1 : 0);
    if (count == shown_) return;
    shown_ = count;
    followEnd_ = true;
    QPointer<TesselPanel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        QScrollBar* bar = self->scroll_->verticalScrollBar();
        if (!PrefsScope::motionIfProvided(self)) {
            bar->setValue(bar->maximum());
            return;
        }
        delete self->scrollAnimation_;
        auto* a = new QVariantAnimation(self);
        self->scrollAnimation_ = a;
        a->setDuration(300);
        a->setEasingCurve(QEasingCurve::OutCubic);
        a->setStartValue(bar->value());
        a->setEndValue(bar->maximum());
        connect(a, &QVariantAnimation::valueChanged, bar, [bar](const QVariant& v) { bar->setValue(v.toInt()); });
        a->start();
    });
}

// ---- Foot ------------------------------------------------------------------------

void TesselPanel::buildFoot(QVBoxLayout* column) {
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color:%1;").arg(QColor::fromRgba(palette::cardBorder).name()));
    column->addWidget(rule);
    auto* foot = new QWidget(this);
    auto* c = new QVBoxLayout(foot);
    c->setContentsMargins(12, 10, 12, 12);
    c->setSpacing(8);

    prompts_ = new QWidget(foot);
    auto* wrap = new WrapLayout(6, 6, prompts_);
    const QStringList chips = {QStringLiteral("Show me"), QStringLiteral("What am I seeing?"), QStringLiteral("Something to try")};
    for (int i = 0; i < 3; ++i) {
        auto* chip = textButton(chips[i], i == 0 ? QStringLiteral("play_arrow") : QStringLiteral("lightbulb"), prompts_);
        const QString prompt = kToolPrompts[i];
        connect(chip, &QPushButton::clicked, this, guard([this, prompt](auto&&...) { send(prompt); }, "prompt"));
        wrap->addWidget(chip);
    }
    c->addWidget(prompts_);

    banner_ = new QWidget(foot);
    auto* b = new QHBoxLayout(banner_);
    b->setContentsMargins(10, 6, 6, 6);
    bannerIcon_ = new Icon(QStringLiteral("record_voice_over"), 18, kAccent, banner_);
    b->addWidget(bannerIcon_);
    bannerText_ = label(QString(), Qb::small(), banner_);
    b->addWidget(bannerText_, 1);
    auto* end = textButton(QStringLiteral("End"), QString(), banner_);
    connect(end, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (ui_) ui_->endConversation();
            }, "end"));
    b->addWidget(end);
    c->addWidget(banner_);

    preview_ = new QWidget(foot);
    auto* p = new QHBoxLayout(preview_);
    p->setContentsMargins(0, 0, 0, 0);
    thumb_ = new QLabel(preview_);
    thumb_->setFixedSize(48, 48);
    p->addWidget(thumb_);
    auto* explain = textButton(QStringLiteral("Explain this question"), QString(), preview_);
    auto* mark = textButton(QStringLiteral("Mark my answer"), QString(), preview_);
    auto* remove = iconButton(QStringLiteral("close"), QStringLiteral("Remove the photo"), preview_);
    p->addWidget(explain);
    p->addWidget(mark);
    p->addStretch(1);
    p->addWidget(remove);
    connect(explain, &QPushButton::clicked, this, guard([this](auto&&...) {
                const QString typed = input_->toPlainText().trimmed();
                send(typed.isEmpty() ? kExplain : typed);
            }, "explain"));
    connect(mark, &QPushButton::clicked, this, guard([this](auto&&...) {
                const QString typed = input_->toPlainText().trimmed();
                send(typed.isEmpty() ? kMark : typed);
            }, "mark"));
    connect(remove, &QToolButton::clicked, this, guard([this](auto&&...) { setPhoto(std::nullopt); }, "remove photo"));
    c->addWidget(preview_);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    photoButton_ = iconButton(QStringLiteral("photo_camera"),
                              QStringLiteral("Send a photo of a question, or of your answer to mark"), foot);
    connect(photoButton_, &QToolButton::clicked, this, guard([this](auto&&...) { pickPhoto(); }, "photo"));
    row->addWidget(photoButton_, 0, Qt::AlignBottom);
    input_ = new BoundedTextEdit(foot);
    input_->setLines(1, 5);
    input_->setMaxLength(kMaxInput);
    input_->setAcceptRichText(false);
    input_->installEventFilter(this);
    connect(input_, &BoundedTextEdit::edited, this, [this] { updateSend(); });
    row->addWidget(input_, 1);
    mic_ = iconButton(QStringLiteral("mic_none"), QString(), foot);
    mic_->setObjectName(QStringLiteral("TesselMic"));
    connect(mic_, &QToolButton::clicked, this, guard([this](auto&&...) { toggleTalk(); }, "microphone"));
    row->addWidget(mic_, 0, Qt::AlignBottom);
    send_ = new QPushButton(glyphIcon(QStringLiteral("send"), Qt::white, 18), QString(), foot);
    send_->setToolTip(QStringLiteral("Send"));
    send_->setAccessibleName(QStringLiteral("Send"));
    send_->setCursor(Qt::PointingHandCursor);
    send_->setStyleSheet(QStringLiteral("QPushButton{background:%1;border-radius:12px;padding:8px 12px;}"
                                        "QPushButton:disabled{background:%2;}")
                             .arg(kAccent.name(), QColor::fromRgba(palette::outline).name()));
    connect(send_, &QPushButton::clicked, this, guard([this](auto&&...) { send(); }, "send"));
    row->addWidget(send_, 0, Qt::AlignBottom);
    c->addLayout(row);
    column->addWidget(foot);
}

void TesselPanel::rebuildFoot() {
    const Tessel& t = ui_->tessel();
    prompts_->setVisible(tool_ && !t.messages().isEmpty() && !t.thinking() && !t.offline() && t.available() &&
                         !ui_->conversation());
    banner_->setVisible(ui_->conversation());
    bannerIcon_->setName(recording_ ? QStringLiteral("graphic_eq") : QStringLiteral("record_voice_over"));
    bannerText_->setText(QStringLiteral("Talking with ") + t.name() +
                         QStringLiteral(", hands-free. Say \"bye\" when you are done."));
    preview_->setVisible(photo_.has_value());
    const bool usable = t.available() && !t.offline();
    photoButton_->setEnabled(usable && !t.thinking());
    input_->setEnabled(usable);
    if (recording_ && handsFreeTurn_) input_->setPlaceholderText(QStringLiteral("Listening… just talk"));
    else if (recording_) input_->setPlaceholderText(QStringLiteral("Listening… (tap the mic to send)"));
    else if (transcribing_) input_->setPlaceholderText(QStringLiteral("Turning your words into text…"));
    else input_->setPlaceholderText(QStringLiteral("Ask ") + t.name() + QStringLiteral(" anything…"));
    mic_->setVisible(t.listenServer());
    mic_->setEnabled(usable && !t.thinking() && !transcribing_);
    if (recording_) {
        mic_->setIcon(glyphIcon(QStringLiteral("mic"), Qt::white, 20));
        mic_->setToolTip(QStringLiteral("Stop and send"));
        mic_->setStyleSheet(QStringLiteral("QToolButton{background:%1;border-radius:12px;}").arg(kRecordingRed.name()));
    } else {
        mic_->setIcon(glyphIcon(QStringLiteral("mic_none"), QColor::fromRgba(palette::ink), 20));
        mic_->setToolTip(QStringLiteral("Talk to ") + t.name());
        mic_->setStyleSheet(QString());
    }
    updateSend();
}

void TesselPanel::updateSend() {
    const bool something = !input_->toPlainText().trimmed().isEmpty() || photo_.has_value();
    send_->setEnabled(ui_ && something && !ui_->tessel().thinking());
}

void TesselPanel::rebuild() {
    if (!ui_) {
        // Its session is gone: nothing here can reach the assistant.
        setEnabled(false);
        return;
    }
    rebuildHead();
    rebuildBody();
    rebuildFoot();
}

bool TesselPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            guarded([this] { send(); }, "send");
            return true;
        }
    }
    return View::eventFilter(watched, event);
}

// ---- Sending and photos -------------------------------------------------------------

void TesselPanel::send(std::optional<QString> text, bool spoken) {
    if (!ui_) return;
    const QString trimmed = text.value_or(input_->toPlainText()).trimmed();
    if ((trimmed.isEmpty() && !photo_) || ui_->tessel().thinking()) return;
    std::optional<QByteArray> photo = std::move(photo_);
    photo_.reset();
    input_->clear();
    markNeedsRebuild();
    runAssistantChain(ui_->send(trimmed.isEmpty() ? kExplain : trimmed, std::move(photo), spoken), "assistant question");
}

void TesselPanel::setPhoto(std::optional<QByteArray> photo) {
    photo_ = std::move(photo);
    if (photo_) {
        QPixmap pixmap;
        pixmap.loadFromData(*photo_);
        if (!pixmap.isNull())
            thumb_->setPixmap(pixmap.scaled(thumb_->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                  .copy(QRect(QPoint(0, 0), thumb_->size())));
        else
            thumb_->setPixmap(glyphIcon(QStringLiteral("image"), QColor::fromRgba(palette::hint), 40).pixmap(40, 40));
    }
    markNeedsRebuild();
}

void TesselPanel::pickPhoto() {
    QPointer<TesselPanel> self(this);
    picker_(this, [self](const QString& path) {
        if (!self || path.isEmpty()) return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = photoForUpload(file.readAll());
        if (!self || !self->isVisible()) return;
        self->setPhoto(bytes);
        self->input_->setFocus();
    });
}

// ---- Talking ------------------------------------------------------------------------

void TesselPanel::setVoiceSeams(std::function<std::unique_ptr<AudioRecorder>()> recorders, Clock* clock) {
    recorders_ = std::move(recorders);
    clock_ = clock;
}

qint64 TesselPanel::nowMs() const { return (clock_ ? *clock_ : Clock::system()).monotonicMs(); }

void TesselPanel::holdTalking(bool on) {
    if (HeyTessel* listener = HeyTessel::active()) listener->hold(QStringLiteral("talking"), on);
}

void TesselPanel::toggleTalk() {
    if (!ui_) return;
    if (recording_) spawn(stopTalk(), "talk");
    else startTalk(ui_->conversation());
}

void TesselPanel::handsFree() { startTalk(true); }

void TesselPanel::startTalk(bool handsFree) {
    if (!ui_ || ui_->tessel().thinking() || transcribing_ || recording_) return;
    handsFreeTurn_ = handsFree;
    heardSpeech_ = false;
    holdTalking(true);
    if (!recorder_) recorder_ = recorders_ ? recorders_() : AudioRecorder::make();
    auto refuse = [this, handsFree](const QString& why) {
        holdTalking(false);
        showMessageToast(why, this);
        if (handsFree && ui_) ui_->endConversation();
    };
    try {
        if (!recorder_->mayUse()) {
            refuse(kMicNotAllowed);
            return;
        }
        recorder_->startFile();
    } catch (const std::exception&) {
        refuse(kMicBroken);
        return;
    }
    recording_ = true;
    markNeedsRebuild();
    startedAt_ = loudAt_ = nowMs();
    levels_ = connect(recorder_.get(), &AudioRecorder::level, this, guard([this](double db) { onLevel(db); }, "level"));
}

void TesselPanel::onLevel(double db) {
    const qint64 now = nowMs();
    if (db > kSpeechDb) {
        heardSpeech_ = true;
        loudAt_ = now;
    }
    const bool done = (heardSpeech_ && now - loudAt_ > kSilenceAfterSpeechMs) || now - startedAt_ > kLongestMs ||
                      (!heardSpeech_ && now - startedAt_ > kNoSpeechMs);
    if (done) spawn(stopTalk(), "talk");
}

QCoro::Task<void> TesselPanel::stopTalk(bool discard) {
    if (!recording_) co_return;
    QObject::disconnect(levels_); // no sample arrives once a stop began
    QPointer<TesselPanel> self(this);
    std::optional<QString> path;
    try {
        path = recorder_->stop();
    } catch (const std::exception&) {
    }
    const bool worth = !discard && path && heardSpeech_;
    recording_ = false;
    transcribing_ = worth;
    markNeedsRebuild();
    std::optional<QString> text;
    if (path) {
        QFile file(*path);
        const QByteArray bytes = worth && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        QFile::remove(*path); // the recording lives no longer than its reading
        if (worth && bytes.size() >= kShortestFile && ui_) {
            try {
                text = co_await ui_->tessel().transcribe(bytes);
            } catch (const std::exception&) {
                text.reset();
            }
            if (!self) co_return; // its disposal released the hold
        }
    }
    holdTalking(false);
    transcribing_ = false;
    markNeedsRebuild();
    if (discard || !ui_) co_return;
    const QString heard = text.value_or(QString()).trimmed();
    if (!heard.isEmpty()) {
        const QString typed = input_->toPlainText().trimmed();
        send(typed.isEmpty() ? heard : typed + u' ' + heard, handsFreeTurn_ && ui_->conversation());
    } else if (handsFreeTurn_) {
        runAssistantChain(ui_->heardNothing(), "heard nothing");
    }
}

void TesselPanel::disposeVoice() {
    if (!ui_) return;
    if (const auto* hook = ui_->onHandsFree.target<HandsFreeHook>(); hook && hook->panel == this)
        ui_->onHandsFree = earlierHandsFree_;
    ui_->disconnect(this);
    holdTalking(false);
    QObject::disconnect(levels_);
    recorder_.reset(); // a running recording ends unsent, its file with it
}

} // namespace qb
