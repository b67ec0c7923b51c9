#include "quillbrook_desktop/exam_server/exam_server_dialog.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <exception>
#include <functional>

namespace qb {

namespace {

constexpr int kContentWidth = 480;
constexpr QRgb kSuccess = 0xFF12B76A;

QColor errorColor() {
    static const QColor color = QColor::fromRgba(deskTheme().colors.error);
    return color;
}

QPushButton* serverDialogButton(const QString& text, ButtonKind kind, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonKind(button, kind);
    // Enter in the address field runs the check, never a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

constexpr int kButtonIconSize = 18;
constexpr int kButtonIconGap = 8;

// An icon-font glyph, or a quarter-open progress arc turned by `spinDeg`, as
// a button icon, with the gap before the button's text on its right.
QIcon serverButtonIcon(const QString& glyph, std::optional<double> spinDeg) {
    constexpr int size = kButtonIconSize;
    QPixmap pixmap((size + kButtonIconGap) * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (spinDeg) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(2, 2, size - 4, size - 4), static_cast<int>(-*spinDeg * 16), 270 * 16);
    } else {
        paintIcon(p, QRectF(0, 0, size, size), glyph, Qt::white);
    }
    return QIcon(pixmap);
}

// The dialog's content: rebuilds when the account manager it reads changes.
class ServerDialogBody : public View {
public:
    ServerDialogBody(std::function<void()> onRebuild, QWidget* parent) : View(parent), onRebuild_(std::move(onRebuild)) {}

protected:
    void rebuild() override { onRebuild_(); }

private:
    std::function<void()> onRebuild_;
};

// A scroll area as tall as its content, up to most of the screen's height.
class ServerDialogScroll : public QScrollArea {
public:
    explicit ServerDialogScroll(QWidget* parent) : QScrollArea(parent) {}

    QSize sizeHint() const override {
        const QWidget* content = widget();
        int contentHeight = 0;
        if (content) {
            contentHeight = content->hasHeightForWidth() ? content->heightForWidth(kContentWidth) : -1;
            if (contentHeight < 0) contentHeight = content->sizeHint().height();
        }
        int limit = 640;
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            limit = std::max(240, screen->availableGeometry().height() - 220);
        const int bar = verticalScrollBar()->sizeHint().width();
        return {kContentWidth + bar, std::min(contentHeight, limit)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

// ---- ExamServerTile ---------------------------------------------------------

ExamServerTile::ExamServerTile(ExamServer server, QWidget* trailing, QString caption, QWidget* parent)
    : QWidget(parent), server_(std::move(server)), trailing_(trailing), caption_(std::move(caption)) {
    setObjectName(QStringLiteral("serverTile"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new Icon(QStringLiteral("shield"), 24, QColor::fromRgba(kSuccess), this), 0, Qt::AlignVCenter);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    auto* first = new StyledLabel(firstLine(server_), Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), this);
    first->setObjectName(QStringLiteral("serverTileName"));
    first->setWordWrap(true);
    auto* second = new StyledLabel(secondLine(server_, caption_), Qb::small(), this);
    second->setObjectName(QStringLiteral("serverTileAddress"));
    second->setWordWrap(true);
    lines->addWidget(first);
    lines->addWidget(second);
    row->addLayout(lines, 1);
    if (trailing_) {
        trailing_->setParent(this);
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
}

QString ExamServerTile::firstLine(const ExamServer& server) {
    return server.schoolName() + QStringLiteral(" · ") + server.name();
}

QString ExamServerTile::secondLine(const ExamServer& server, const QString& caption) {
    return server.url() + QStringLiteral(" · ") + caption;
}

void ExamServerTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    BoxDecoration{QColor(Qt::white), QColor::fromRgba(palette::cardBorder), 1, 14}.paint(p, QRectF(rect()));
}

// ---- ExamServerDialog -------------------------------------------------------

QString ExamServerDialog::introText(bool teacher) {
    if (teacher)
        return QStringLiteral(
            "Linked to the exam server, your school tests reach the students' computers with no internet, you watch "
            "them live and their hand-ins come back to you through it. Your other work still syncs with Quillbrook "
            "online.");
    return QStringLiteral(
        "Linked to the exam server, a student can sign in on this computer for the first time with no internet, "
        "and school tests come down, are watched by the invigilator and are handed in through it. Practice still "
        "syncs with Quillbrook online.");
}

QString ExamServerDialog::nothingFoundText() {
    return QStringLiteral(
        "No exam server answered on this network. Type its address: it is on the exam server's own screen.");
}

QString ExamServerDialog::linkedText(const QString& schoolName) {
    return QStringLiteral("This computer is linked to ") + schoolName + QStringLiteral("'s exam server.");
}

ExamServerDialog::ExamServerDialog(QWidget* parent) : QDialog(parent), context_(parent) {
    setObjectName(QStringLiteral("examServerDialog"));
    setWindowTitle(titleText());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(16);
    // The dialog follows its content's size as tiles come and go.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(new StyledLabel(titleText(), Qb::title(), this));

    scroll_ = new ServerDialogScroll(this);
    QScrollArea* scroll = scroll_;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Tab moves between the controls; the area around them is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    body_ = new ServerDialogBody([this] { refresh(); }, scroll);
    body_->setObjectName(QStringLiteral("examServerContent"));
    // The scroll area takes its height from the content: every change of
    // the content's layout (a tile shown, a sentence wrapped) sizes it anew.
    body_->installEventFilter(this);
    body_->setFixedWidth(kContentWidth);
    scroll->setWidget(body_);
    // setWidget() turns it on; the dialog's own white shows through.
    body_->setAutoFillBackground(false);
    column->addWidget(scroll);

    auto* content = new QVBoxLayout(body_);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    intro_ = new StyledLabel(introText(), Qb::text(), body_);
    intro_->setWordWrap(true);
    content->addWidget(intro_);
    content->addSpacing(16);

    linkedBox_ = new QWidget(body_);
    linkedBox_->setObjectName(QStringLiteral("linkedServerBox"));
    auto* linkedColumn = new QVBoxLayout(linkedBox_);
    linkedColumn->setContentsMargins(0, 0, 0, 16);
    content->addWidget(linkedBox_);

    findButton_ = serverDialogButton(QString(), ButtonKind::filled, "findServers", body_);
    findButton_->setIconSize(QSize(kButtonIconSize + kButtonIconGap, kButtonIconSize));
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(900);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, findButton_, [this](const QVariant& v) {
        findButton_->setIcon(serverButtonIcon(QString(), v.toDouble()));
    });
    connect(findButton_, &QPushButton::clicked, this, guard([this](auto&&...) { spawn(find(), "find exam servers"); },
                                                            "find exam servers"));
    content->addWidget(findButton_, 0, Qt::AlignLeft);
    content->addSpacing(20);

    content->addWidget(
        new StyledLabel(QStringLiteral("Or type its address"), Qb::text(QColor::fromRgba(palette::ink)).withWeight(700),
                        body_));
    content->addSpacing(8);
    auto* addressRow = new QHBoxLayout();
    addressRow->setSpacing(10);
    address_ = new QLineEdit(body_);
    address_->setObjectName(QStringLiteral("serverAddress"));
    address_->setPlaceholderText(QStringLiteral("e.g. 192.168.1.20"));
    address_->setMinimumHeight(46);
    connect(address_, &QLineEdit::returnPressed, this,
            guard([this](auto&&...) { spawn(check(), "check exam server"); }, "check exam server"));
    addressRow->addWidget(address_, 1);
    checkButton_ = serverDialogButton(QString(), ButtonKind::outlined, "checkServer", body_);
    connect(checkButton_, &QPushButton::clicked, this,
            guard([this](auto&&...) { spawn(check(), "check exam server"); }, "check exam server"));
    addressRow->addWidget(checkButton_);
    content->addLayout(addressRow);

    errorText_ = new StyledLabel(QString(), Qb::text(errorColor()), body_);
    errorText_->setObjectName(QStringLiteral("examServerError"));
    errorText_->setWordWrap(true);
    errorText_->setContentsMargins(0, 10, 0, 0);
    content->addWidget(errorText_);

    foundBox_ = new QWidget(body_);
    foundBox_->setObjectName(QStringLiteral("foundServers"));
    auto* foundColumn = new QVBoxLayout(foundBox_);
    foundColumn->setContentsMargins(0, 12, 0, 0);
    foundColumn->setSpacing(10);
    content->addWidget(foundBox_);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    close_ = serverDialogButton(QStringLiteral("Close"), ButtonKind::text, "closeExamServerDialog", this);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close_);
    column->addLayout(actions);

    refresh();
}

ExamServerDialog::~ExamServerDialog() = default;

void ExamServerDialog::rebuildTiles(AccountManager& accounts, const std::optional<ExamServer>& linked) {
    // Replaced at once, not later, so the new tiles take the old ones' place.
    for (QWidget* old : linkedBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete old;
    if (linked) {
        auto* unlink = serverDialogButton(QStringLiteral("Unlink"), ButtonKind::text, "unlinkServer", linkedBox_);
        QPointer<AccountManager> manager(&accounts);
        connect(unlink, &QPushButton::clicked, this, guard([manager](auto&&...) {
                    if (manager) spawn(manager->unlinkExamServer(), "unlink exam server");
                }, "unlink exam server"));
        auto* tile = new ExamServerTile(*linked, unlink, QStringLiteral("Linked now"), linkedBox_);
        tile->setObjectName(QStringLiteral("linkedServer"));
        linkedBox_->layout()->addWidget(tile);
        // Shown now rather than on the next turn, so the sizes below count it.
        tile->show();
    }
    linkedBox_->setVisible(linked.has_value());

    for (QWidget* old : foundBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete old;
    const std::optional<ExamServer>& offered = accounts.offeredServer();
    for (const ExamServer& server : listed(accounts)) {
        // The same server at the same address; a new key there is another
        // machine, which takes a fresh link.
        const bool isLinked = linked && linked->serverId() == server.serverId() && linked->url() == server.url()
                              && linked->publicKey() == server.publicKey();
        QWidget* trailing;
        if (isLinked) {
            trailing = new StyledLabel(QStringLiteral("Linked"), Qb::text(QColor::fromRgba(kSuccess)).withWeight(600),
                                       foundBox_);
            trailing->setObjectName(QStringLiteral("linkedMark"));
        } else {
            auto* link = serverDialogButton(QStringLiteral("Link"), ButtonKind::filled, "linkServer", foundBox_);
            connect(link, &QPushButton::clicked, this,
                    guard([this, server](auto&&...) { this->link(server); }, "link exam server"));
            trailing = link;
        }
        // What the watch found is offered, never linked by itself: the user
        // checks the names and the address first.
        const bool isOffered = offered && offered->sameAs(server);
        const bool isChecked = checked_ && checked_->sameAs(server);
        auto* tile = new ExamServerTile(server, trailing,
                                        isChecked   ? checkedCaption()
                                        : isOffered ? QStringLiteral("Found on this network: check it, then link it")
                                                    : QStringLiteral("Certified by Quillbrook"),
                                        foundBox_);
        tile->setObjectName(isOffered ? QStringLiteral("offeredServer") : QStringLiteral("foundServer"));
        foundBox_->layout()->addWidget(tile);
        tile->show();
    }
}

void ExamServerDialog::refresh() {
    AccountManager& accounts = AccountScope::of(body_);
    intro_->setText(introText(accounts.teacherApp() != nullptr));
    const std::optional<ExamServer>& linked = accounts.examServer();
    // The controls in the order they are seen.
    QList<QWidget*> tabOrder;

    // The tiles are made anew only when what they show changed, so a
    // notification does not take the focus off a tile's button.
    const QList<ExamServer> tiles = listed(accounts);
    const bool sameTiles =
        shownTiles_ && shownTiles_->first == tiles && shownTiles_->second == linked && shownChecked_ == checked_;
    shownTiles_.emplace(tiles, linked);
    shownChecked_ = checked_;
    if (!sameTiles) rebuildTiles(accounts, linked);
    foundBox_->setVisible(!tiles.isEmpty());

    findButton_->setText(searching_ ? QStringLiteral("Looking on this network…")
                                    : QStringLiteral("Find it on this network"));
    findButton_->setEnabled(!searching_);
    showSpinner(searching_);
    // As wide as its longer text, so "Checking…" never narrows the field.
    checkButton_->ensurePolished();
    int checkWidth = 0;
    for (const QString& text : {QStringLiteral("Checking…"), QStringLiteral("Check")}) {
        checkButton_->setText(text);
        checkWidth = std::max(checkWidth, checkButton_->sizeHint().width());
    }
    checkButton_->setMinimumWidth(checkWidth);
    checkButton_->setText(checking_ ? QStringLiteral("Checking…") : QStringLiteral("Check"));
    checkButton_->setEnabled(!checking_);
    const std::optional<QString> sentence = error_ ? error_ : accounts.serverConflict();
    errorText_->setText(sentence.value_or(QString()));
    errorText_->setVisible(sentence.has_value());

    for (QPushButton* unlink : linkedBox_->findChildren<QPushButton*>()) tabOrder << unlink;
    tabOrder << findButton_ << address_ << checkButton_;
    for (QPushButton* link : foundBox_->findChildren<QPushButton*>()) tabOrder << link;
    tabOrder << close_;
    for (qsizetype i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    body_->layout()->invalidate();
    scroll_->updateGeometry();
}

bool ExamServerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::LayoutRequest) scroll_->updateGeometry();
    return QDialog::eventFilter(watched, event);
}

void ExamServerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Opens ready for an address to be typed.
    if (!event->spontaneous()) address_->setFocus(Qt::OtherFocusReason);
}

void ExamServerDialog::showSpinner(bool on) {
    if (on) {
        if (spin_->state() != QAbstractAnimation::Running) spin_->start();
        findButton_->setIcon(serverButtonIcon(QString(), spin_->currentValue().toDouble()));
    } else {
        spin_->stop();
        findButton_->setIcon(serverButtonIcon(QStringLiteral("wifi_find"), std::nullopt));
    }
}

QCoro::Task<void> ExamServerDialog::find() {
    searching_ = true;
    error_.reset();
    checked_.reset();
    found_.clear();
    refresh();

    AccountManager& accounts = AccountScope::read(this);
    QPointer<ExamServerDialog> self(this);
    auto search = accounts.findExamServers();
    const QList<ExamServer> servers = co_await std::move(search);
    if (!self) co_return;
    searching_ = false;
    // One server id answering from two computers: neither is offered.
    const FoundServers sorted = FoundServers::sortOut(servers);
    found_ = sorted.servers;
    if (!sorted.conflicts.isEmpty()) error_ = FoundServers::conflictText(sorted.conflicts.first().schoolName());
    else if (found_.isEmpty()) error_ = nothingFoundText();
    refresh();
}

QCoro::Task<void> ExamServerDialog::check() {
    checking_ = true;
    error_.reset();
    refresh();

    AccountManager& accounts = AccountScope::read(this);
    QPointer<ExamServerDialog> self(this);
    std::exception_ptr failure;
    try {
        auto checking = accounts.checkExamServer(address_->text());
        const ExamServer server = co_await std::move(checking);
        if (self) {
            found_ = {server};
            // Its tile says so: a server already listed (offered by the
            // watch) would otherwise look the same after the check.
            checked_ = server;
        }
    } catch (const ExamServerException& e) {
        if (self) error_ = e.message();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        checking_ = false;
        refresh();
    }
    if (failure) std::rethrow_exception(failure);
}

QList<ExamServer> ExamServerDialog::listed(const AccountManager& accounts) const {
    QList<ExamServer> servers;
    if (const auto& offered = accounts.offeredServer()) servers.append(*offered);
    for (const ExamServer& server : found_)
        if (servers.isEmpty() || !servers.first().sameAs(server)) servers.append(server);
    return servers;
}

void ExamServerDialog::link(const ExamServer& server) {
    AccountManager& accounts = AccountScope::read(this);
    if (const auto refusal = accounts.linkRefusal(server)) {
        error_ = refusal;
        refresh();
        return;
    }
    const QString school = server.schoolName();
    // The view that opened the dialog (the line that now names the server)
    // stays in sight above the snack bar.
    QPointer<QWidget> opener = context_;
    spawn(accounts.linkExamServer(server), "link exam server");
    accept();
    showMessageToast(linkedText(school), opener);
}

QCoro::Task<void> showExamServerDialog(QWidget* context) {
    auto shown = awaitDialog(new ExamServerDialog(context));
    co_await std::move(shown);
}

} // namespace qb
