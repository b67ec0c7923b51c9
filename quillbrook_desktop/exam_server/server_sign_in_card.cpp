#include "quillbrook_desktop/exam_server/server_sign_in_card.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qb {

namespace {

// The card's face: raised, rounded and white.
class CardFace : public QWidget {
public:
    explicit CardFace(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("serverSignInFace")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(QColor::fromRgba(palette::cardBorder), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 18, 18);
    }
};

} // namespace

ServerSignInCard::ServerSignInCard(QWidget* parent)
    : View(parent), face_(new CardFace(this)), fade_(new QGraphicsOpacityEffect(face_)),
      slide_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("serverSignInCard"));
    setFixedWidth(kWidth);
    face_->setGraphicsEffect(fade_);
    auto* column = new QVBoxLayout(face_);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new IconTile(QStringLiteral("dns"), QColor::fromRgba(0xFFEEF4FF), 40, 12, 22,
                                 QColor::fromRgba(palette::primary), face_),
                    0, Qt::AlignVCenter);
    title_ = new StyledLabel(QString(), Qb::title(), face_);
    title_->setObjectName(QStringLiteral("serverSignInTitle"));
    title_->setWordWrap(true);
    head->addWidget(title_, 1, Qt::AlignVCenter);
    column->addLayout(head);
    auto* text = new StyledLabel(ServerSignInCard::text(), Qb::small(QColor::fromRgba(palette::body)), face_);
    text->setWordWrap(true);
    column->addWidget(text);
    password_ = new QLineEdit(face_);
    password_->setObjectName(QStringLiteral("serverPassword"));
    password_->setPlaceholderText(QStringLiteral("Your password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    column->addWidget(password_);
    errorText_ = new StyledLabel(QString(), Qb::small(QColor::fromRgba(0xFFD92D20)), face_);
    errorText_->setObjectName(QStringLiteral("serverSignInError"));
    errorText_->setWordWrap(true);
    errorText_->hide();
    column->addWidget(errorText_);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    notNow_ = new QPushButton(QStringLiteral("Not now"), face_);
    notNow_->setObjectName(QStringLiteral("serverNotNow"));
    setButtonKind(notNow_, ButtonKind::text);
    connect_ = new QPushButton(QStringLiteral("Connect"), face_);
    connect_->setObjectName(QStringLiteral("serverConnect"));
    setButtonKind(connect_, ButtonKind::filled);
    actions->addWidget(notNow_);
    actions->addWidget(connect_);
    column->addLayout(actions);

    const auto start = [this] {
        if (!busy_) spawn(connectNow(), "connect to the exam server");
    };
    connect(connect_, &QPushButton::clicked, this, guard([start](auto&&...) { start(); }, "connect"));
    connect(password_, &QLineEdit::returnPressed, this, guard([start] { start(); }, "connect"));
    connect(notNow_, &QPushButton::clicked, this,
            guard([this](auto&&...) { AccountScope::read(this).dismissServerPrompt(); }, "not now"));

    slide_->setDuration(kSlideMs);
    slide_->setEasingCurve(QEasingCurve::Linear);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setAmount(v.toDouble()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (!wanted_) hide();
    });
    hide();
    setAmount(0);
    markNeedsRebuild();
}

QString ServerSignInCard::title() const { return title_->text(); }

QString ServerSignInCard::error() const { return error_.value_or(QString()); }

void ServerSignInCard::rebuild() {
    const AccountManager* accounts = AccountScope::maybeOf(this);
    const std::optional<ExamServer>& server = accounts ? accounts->examServer() : std::nullopt;
    title_->setText(QStringLiteral("You're at ") + (server ? server->schoolName() : QStringLiteral("school")));
    // The session forgets a sign-in the exam server refused; the card comes
    // back with that session's notice, not only with the manager's.
    AppScope::maybeOf(this);
    TeacherScope::maybeOf(this);
    const bool wanted = accounts && accounts->serverSignInNeeded();
    if (wanted != wanted_) slideTo(wanted);
    refresh();
}

void ServerSignInCard::refresh() {
    password_->setEnabled(!busy_);
    notNow_->setEnabled(!busy_);
    connect_->setEnabled(!busy_);
    connect_->setText(busy_ ? QStringLiteral("Connecting…") : QStringLiteral("Connect"));
    errorText_->setText(error_.value_or(QString()));
    errorText_->setVisible(error_.has_value());
    face_->adjustSize();
    setFixedHeight(face_->sizeHint().height());
    face_->resize(kWidth, height());
    setAmount(amount_);
}

void ServerSignInCard::slideTo(bool shown) {
    wanted_ = shown;
    if (!shown) {
        // The password never outlives the card on screen.
        password_->clear();
        error_.reset();
    }
    slide_->stop();
    const bool motion = PrefsScope::motionIfProvided(this);
    if (shown) show();
    if (!motion || !isVisible()) {
        setAmount(shown ? 1 : 0);
        if (!shown) hide();
        return;
    }
    slide_->setStartValue(amount_);
    slide_->setEndValue(shown ? 1.0 : 0.0);
    slide_->start();
}

void ServerSignInCard::setAmount(double amount) {
    amount_ = amount;
    fade_->setOpacity(amount);
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(amount);
    face_->move(0, int(std::lround((1 - eased) * 0.3 * height())));
}

void ServerSignInCard::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    face_->resize(kWidth, height());
    setAmount(amount_);
}

void ServerSignInCard::paintEvent(QPaintEvent*) {}

QCoro::Task<void> ServerSignInCard::connectNow() {
    QPointer<ServerSignInCard> self(this);
    AccountManager& accounts = AccountScope::read(this);
    busy_ = true;
    error_.reset();
    refresh();
    std::exception_ptr other;
    try {
        co_await accounts.connectToServer(password_->text());
        if (self) {
            password_->clear();
            if (self->wanted_ || self->isVisible()) {
                const std::optional<ExamServer>& server = accounts.examServer();
                showMessageToast(QStringLiteral("Connected to ")
                                     + (server ? server->schoolName() : QStringLiteral("your school"))
                                     + QStringLiteral("'s exam server."),
                                 self.data());
            }
        }
    } catch (const SignInException& e) {
        if (self) error_ = e.message();
    } catch (...) {
        other = std::current_exception();
    }
    if (self) {
        busy_ = false;
        refresh();
        if (error_) password_->setFocus();
    }
    if (other) std::rethrow_exception(other);
}

} // namespace qb
