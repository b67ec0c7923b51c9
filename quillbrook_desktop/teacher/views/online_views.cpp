#include "quillbrook_desktop/teacher/views/online_views.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

QString serverError(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error)) return api->message();
    if (dynamic_cast<const SignedOutException*>(&error))
        return QStringLiteral("You were signed out of Quillbrook online. Sign in again, then try once more.");
    if (dynamic_cast<const OfflineException*>(&error))
        return QStringLiteral("Quillbrook online cannot be reached. Connect to the internet and try again.");
    if (const auto* qb = dynamic_cast<const QbException*>(&error))
        return QStringLiteral("Something went wrong: ") + qb->message();
    return QStringLiteral("Something went wrong: ") + QString::fromUtf8(error.what());
}

QString serverError(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return serverError(e);
    } catch (...) {
    }
    return QStringLiteral("Something went wrong: unknown error");
}

namespace {

QWidget* busyIndicator(QWidget* parent, int width = 48) {
    auto* busy = new QProgressBar(parent);
    busy->setObjectName(QStringLiteral("busy"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(width, 6);
    return busy;
}

} // namespace

// ---- withProgress -------------------------------------------------------------------

ProgressDialog::ProgressDialog(const QString& text, QWidget* parent) : QDialog(parent), text_(text) {
    setObjectName(QStringLiteral("progressDialog"));
    setModal(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 22, 24, 22);
    row->setSpacing(16);
    row->addWidget(busyIndicator(this), 0, Qt::AlignVCenter);
    auto* label = new StyledLabel(text, Qb::text(), this);
    label->setObjectName(QStringLiteral("progressText"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
}

void ProgressDialog::finish() {
    finishing_ = true;
    done(QDialog::Accepted);
}

void ProgressDialog::reject() {
    // Esc and a click on the dimmed page do nothing: the request runs on.
    if (finishing_) QDialog::reject();
}

namespace detail {

ProgressDialog* openProgress(QWidget* context, const QString& text) {
    auto* dialog = new ProgressDialog(text, context ? context->window() : nullptr);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    openInFrame(dialog);
    return dialog;
}

void endProgress(QPointer<ProgressDialog> dialog, QPointer<QWidget> context, const std::optional<QString>& failure) {
    // Only the dialog this request opened is closed, never whatever is on
    // top: a dialog left open would hold the window.
    if (dialog) dialog->finish();
    if (failure && context && context->isVisible()) showMessageToast(*failure, context->window());
}

} // namespace detail

QCoro::Task<bool> withProgress(QWidget* context, QString text, std::function<QCoro::Task<void>()> work) {
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<bool>(
        context, std::move(text), [work = std::move(work)]() -> QCoro::Task<bool> {
            co_await work();
            co_return true;
        });
    std::optional<bool> done = co_await std::move(started);
    co_return done.has_value();
}

// ---- OnlineLoader ---------------------------------------------------------------------

OnlineLoader::OnlineLoader(Load load, Builder builder, Below below, QWidget* parent)
    : View(parent), load_(std::move(load)), builder_(std::move(builder)), below_(std::move(below)) {
    setObjectName(QStringLiteral("onlineLoader"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

void OnlineLoader::reload() {
    state_ = State::pending;
    started_ = true;
    const int generation = ++generation_;
    markNeedsRebuild();
    spawn(run(generation), "loading a page");
}

QCoro::Task<void> OnlineLoader::run(int generation) {
    QPointer<OnlineLoader> self(this);
    Load load = load_;
    std::optional<Json> reply;
    QString failure;
    try {
        reply = co_await load();
    } catch (...) {
        failure = serverError(std::current_exception());
    }
    // A loader that went, or a later reload, leaves this answer unused.
    if (!self || generation != self->generation_) co_return;
    if (reply) {
        self->reply_ = std::move(*reply);
        self->state_ = State::done;
    } else {
        self->failure_ = failure;
        self->state_ = State::failed;
    }
    self->markNeedsRebuild();
}

void OnlineLoader::rebuild() {
    if (!started_) {
        // The first build starts the one load.
        reload();
        return;
    }
    delete shown_;
    shown_ = nullptr;
    retry_ = nullptr;
    QWidget* shown = nullptr;
    switch (state_) {
    case State::pending: {
        shown = new QWidget(this);
        shown->setObjectName(QStringLiteral("loading"));
        auto* centre = new QVBoxLayout(shown);
        centre->addStretch(1);
        centre->addWidget(busyIndicator(shown, 120), 0, Qt::AlignHCenter);
        centre->addStretch(1);
        break;
    }
    case State::done:
        shown = builder_(this, reply_, [self = QPointer<OnlineLoader>(this)] {
            if (self) self->reload();
        });
        break;
    case State::failed: {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(new Icon(QStringLiteral("cloud_off"), 24, QColor::fromRgba(palette::muted)), 0, Qt::AlignTop);
        auto* words = new StyledLabel(failure_, Qb::text(), content);
        words->setObjectName(QStringLiteral("failureText"));
        words->setWordWrap(true);
        row->addWidget(words, 1);
        column->addLayout(row);
        retry_ = new QPushButton(glyphIcon(QStringLiteral("refresh"), Qt::white, 18), QStringLiteral("Try again"), content);
        retry_->setObjectName(QStringLiteral("tryAgain"));
        setButtonKind(retry_, ButtonKind::filled);
        connect(retry_, &QPushButton::clicked, this, [this] { reload(); });
        column->addWidget(retry_, 0, Qt::AlignLeft);
        auto* body = new PageBody({new Panel(content, QMargins(18, 18, 18, 18))}, 18, this);
        if (below_) body->addChild(below_());
        shown = body;
        break;
    }
    }
    if (shown) {
        if (shown->objectName().isEmpty()) shown->setObjectName(QStringLiteral("loaded"));
        layout()->addWidget(shown);
        shown_ = shown;
    }
}

} // namespace qb
