#include "quillbrook_desktop/tessel/entry_points.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/tessel/face.h"
#include "quillbrook_desktop/tessel/hey_tessel.h"
#include "quillbrook_desktop/tessel/host.h"
#include "quillbrook_desktop/theme/focus_ring.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kCardFill = 0xFF171E52;   // the sidebar's raised boxes
constexpr QRgb kCardHover = 0xFF222A66;
constexpr QRgb kCardMuted = 0xFFA9AFDD;
constexpr QRgb kPillFill = 0xFFEEF4FF;
constexpr QRgb kPillHover = 0xFFDDE8FF;

void toggleAssistant(TesselUi* ui) {
    if (!ui) return;
    if (ui->open()) ui->hide();
    else ui->show();
}

// What the button and the card share: they follow the controller and its
// state, show or hide by entryShows, and carry its face and "Ask <name>".
// Returns the controller, or null when there is none.
TesselUi* showEntry(View* view, TesselFace* face, QWidget* pressable) {
    TesselUi* ui = TesselScope::maybeOf(view);
    if (ui) view->watch(&ui->tessel());
    view->setVisible(entryShows(ui));
    if (!ui) return nullptr;
    const Tessel& t = ui->tessel();
    face->setMood(entryFaceMood(t));
    face->setSpeaking(ui->playing());
    pressable->setToolTip(QStringLiteral("Ask ") + t.name() + QStringLiteral(" (Ctrl J)"));
    pressable->setAccessibleName(QStringLiteral("Ask ") + t.name());
    return ui;
}

} // namespace

QString entryFaceMood(const Tessel& tessel) {
    return tessel.mood() == tessel_mood::think && !tessel.thinking() ? tessel_mood::warm : tessel.mood();
}

bool entryShows(const TesselUi* ui) {
    if (!ui) return false;
    const Tessel& t = ui->tessel();
    return !(t.loaded() && !t.offline() && !t.available());
}

// ---- EntryBox ---------------------------------------------------------------------

EntryBox::EntryBox(QColor fill, QColor hoverFill, double radius, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), fill_(fill), hoverFill_(hoverFill), radius_(radius), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void EntryBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(border_ ? QPen(*border_, 1) : QPen(Qt::NoPen));
    p.setBrush(hover_ ? hoverFill_ : fill_);
    p.drawRoundedRect(box, radius_, radius_);
    paintFocusRingIfFocused(p, this, box, radius_, fill_.lightnessF() < 0.5);
}

void EntryBox::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hover_ = true;
    hoverChanged(true);
    update();
}

void EntryBox::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hover_ = false;
    hoverChanged(false);
    update();
}

void EntryBox::tap() {
    if (onTap_) guarded(onTap_, "assistant");
}

void EntryBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void EntryBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- TesselTarget -------------------------------------------------------------------

TesselTarget::TesselTarget(std::optional<QString> id, QWidget* child, QWidget* parent)
    : View(parent), id_(std::move(id)), child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child_);
    setSizePolicy(child_->sizePolicy());
    markNeedsRebuild();
}

void TesselTarget::rebuild() {
    // Read once the view is in place: the host hands its controller down
    // after the shell is built.
    const bool marked = id_ && !id_->isEmpty() && TesselScope::maybeRead(this);
    child_->setProperty("tourId", marked ? QVariant(*id_) : QVariant());
}

// ---- AskTesselButton -----------------------------------------------------------------

AskTesselButton::AskTesselButton(bool compact, QWidget* parent) : View(parent), compact_(compact) {
    setObjectName(QStringLiteral("AskTesselButton"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pill_ = new EntryBox(QColor::fromRgba(kPillFill), QColor::fromRgba(kPillHover), 21, [this] {
        toggleAssistant(TesselScope::maybeRead(this));
    });
    pill_->setObjectName(QStringLiteral("askTesselPill"));
    pill_->setFixedHeight(42);
    auto* row = new QHBoxLayout(pill_);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    face_ = new TesselFace(tessel_mood::warm, 34, false, pill_);
    row->addWidget(face_);
    label_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(palette::primary)).withWeight(600), pill_);
    row->addWidget(label_);
    layout->addWidget(new TesselTarget(QStringLiteral("ask-tessel"), pill_, this));
    hide();
    markNeedsRebuild();
}

void AskTesselButton::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    markNeedsRebuild();
}

QString AskTesselButton::labelText() const { return label_->isHidden() ? QString() : label_->text(); }

void AskTesselButton::rebuild() {
    TesselUi* ui = showEntry(this, face_, pill_);
    if (!ui) return;
    label_->setText(QStringLiteral("Ask ") + ui->tessel().name());
    label_->setVisible(!compact_);
    pill_->layout()->setContentsMargins(4, 0, compact_ ? 4 : 16, 0);
}

// ---- TesselMenuCard --------------------------------------------------------------------

TesselMenuCard::TesselMenuCard(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("TesselMenuCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    box_ = new EntryBox(QColor::fromRgba(kCardFill), QColor::fromRgba(kCardHover), 16, [this] {
        toggleAssistant(TesselScope::maybeRead(this));
    }, this);
    box_->setObjectName(QStringLiteral("tesselMenuBox"));
    auto* row = new QHBoxLayout(box_);
    row->setContentsMargins(10, 10, 12, 10);
    row->setSpacing(10);
    face_ = new TesselFace(tessel_mood::warm, 36, false, box_);
    row->addWidget(face_);
    // The hint shares the title's line, so the subtitle has the width.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    title_ = new StyledLabel(QString(), Qb::text(Qt::white).withSize(13.5).withWeight(600), box_);
    title_->setElide(Qt::ElideRight);
    titleRow->addWidget(title_, 1);
    auto* hint = new StyledLabel(QStringLiteral("Ctrl J"), Qb::text(QColor::fromRgba(kCardMuted)).withSize(11).withWeight(600), box_);
    hint->setObjectName(QStringLiteral("tesselMenuHint"));
    titleRow->addWidget(hint);
    texts->addLayout(titleRow);
    subtitle_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(kCardMuted)).withSize(11.5).withWeight(400), box_);
    subtitle_->setElide(Qt::ElideRight);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    layout->addWidget(box_);
    hide();
    markNeedsRebuild();
}

QString TesselMenuCard::title() const { return title_->text(); }
QString TesselMenuCard::subtitle() const { return subtitle_->text(); }

void TesselMenuCard::rebuild() {
    TesselUi* ui = showEntry(this, face_, box_);
    if (!ui) return;
    const Tessel& t = ui->tessel();
    title_->setText(QStringLiteral("Ask ") + t.name());
    HeyTessel* listener = HeyTessel::active();
    if (listener) watch(listener);
    if (listener && listener->state() == HeyState::listening)
        subtitle_->setText(QStringLiteral("Say \"Hey ") + t.name() + QStringLiteral("\""));
    else
        subtitle_->setText(ui->teacher() ? QStringLiteral("Your teaching assistant") : QStringLiteral("Your study companion"));
}

// ---- AskTesselAboutButton ---------------------------------------------------------------

AskTesselAboutButton::AskTesselAboutButton(qint64 questionId, QString question, QWidget* parent)
    : QWidget(parent), questionId_(questionId), question_(std::move(question)) {
    setObjectName(QStringLiteral("AskTesselAboutButton"));
    TesselUi* ui = TesselUi::active();
    if (!ui || questionId_ < 1) {
        hide();
        setFixedSize(0, 0);
        return;
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("askAbout"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    const QString text = QStringLiteral("Ask ") + ui->tessel().name() + QStringLiteral(" about this");
    button->setAccessibleName(text);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:2px 6px;text-align:left;}"));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(6);
    auto* face = new TesselFace(tessel_mood::think, 22, false, button);
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(face);
    auto* label = new StyledLabel(text, Qb::small(QColor::fromRgba(palette::primary)).withWeight(600), button);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    button->setMinimumSize(row->sizeHint());
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, guard([this](auto&&...) { press(); }, "ask about"));
}

void AskTesselAboutButton::press() {
    TesselUi* ui = TesselUi::active();
    if (!ui || questionId_ < 1) return;
    std::optional<QCoro::Task<void>> before;
    // The teacher's window has no student session to sync first.
    if (StudyApp* app = AppScope::maybeRead(this)) before = app->sync();
    spawn(showTesselBeside(this, *ui, question_, std::move(before), questionId_), "ask about");
}

// ---- TesselSwitchTile --------------------------------------------------------------------

TesselSwitchTile::TesselSwitchTile(Tessel* tessel, bool teacher, QWidget* parent)
    : View(parent), tessel_(tessel), teacher_(teacher) {
    setObjectName(QStringLiteral("TesselSwitchTile"));
    if (!tessel_) {
        hide();
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), this);
    subtitle_ = new StyledLabel(QString(), Qb::small(), this);
    subtitle_->setWordWrap(true);
    texts->addWidget(title_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    switch_ = new QCheckBox(this);
    switch_->setObjectName(QStringLiteral("tesselSwitch"));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    connect(switch_, &QCheckBox::clicked, this, guard([this](bool on) { spawn(change(on), "assistant switch"); }, "switch"));
    watch(tessel_);
    markNeedsRebuild();
}

QString TesselSwitchTile::subtitleFor(const Tessel& t, bool teacher) {
    const QString& name = t.name();
    if (t.lockedBy() == QStringLiteral("parent")) return QStringLiteral("Your parent has switched ") + name + QStringLiteral(" off for you.");
    if (t.lockedBy() == QStringLiteral("school")) return QStringLiteral("Your school has switched ") + name + QStringLiteral(" off.");
    if (t.offline()) return name + QStringLiteral(" needs the internet.");
    if (teacher) return QStringLiteral("Your teaching assistant: it helps you plan, set and mark your classes' work.");
    return QStringLiteral("Your study companion: it explains, plans and cheers you on.");
}

QString TesselSwitchTile::subtitle() const { return subtitle_ ? subtitle_->text() : QString(); }

void TesselSwitchTile::rebuild() {
    if (!tessel_ || !switch_) return;
    const Tessel& t = *tessel_;
    title_->setText(t.name());
    subtitle_->setText(subtitleFor(t, teacher_));
    switch_->setAccessibleName(t.name());
    switch_->setChecked(t.selfOn() && !t.lockedBy());
    switch_->setEnabled(!t.lockedBy() && !t.offline() && t.loaded());
}

QCoro::Task<void> TesselSwitchTile::change(bool on) {
    QPointer<TesselSwitchTile> self(this);
    QPointer<Tessel> tessel = tessel_;
    if (!tessel) co_return;
    co_await tessel->setOn(on);
    // Taken: the reload redraws it; refused: it goes back to where it was.
    if (self) markNeedsRebuild();
}

} // namespace qb
