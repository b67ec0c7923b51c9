#include "quillbrook_desktop/teacher/pages/authoring/ask_dialog.h"

#include "quillbrook/ui/dialogs.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr int kNo = 2; // beside Accepted (yes) and Rejected (closed)

} // namespace

QCoro::Task<std::optional<bool>> askDialog(QWidget* context, const QString& title, const QString& text,
                                           const QString& no, const QString& yes) {
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("askDialog"));
    dialog->setMinimumWidth(360);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(12);
    auto* heading = new StyledLabel(title, Qb::title(), dialog);
    heading->setObjectName(QStringLiteral("askTitle"));
    column->addWidget(heading);
    if (!text.isEmpty()) {
        auto* body = new StyledLabel(text, Qb::text(), dialog);
        body->setObjectName(QStringLiteral("askText"));
        body->setWordWrap(true);
        column->addWidget(body);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* noButton = new QPushButton(no, dialog);
    noButton->setObjectName(QStringLiteral("answerNo"));
    setButtonKind(noButton, ButtonKind::text);
    auto* yesButton = new QPushButton(yes, dialog);
    yesButton->setObjectName(QStringLiteral("answerYes"));
    setButtonKind(yesButton, ButtonKind::filled);
    buttons->addWidget(noButton);
    buttons->addWidget(yesButton);
    column->addLayout(buttons);
    QObject::connect(noButton, &QPushButton::clicked, dialog, [dialog] { dialog->done(kNo); });
    QObject::connect(yesButton, &QPushButton::clicked, dialog, &QDialog::accept);
    const int code = co_await awaitDialog(dialog);
    if (code == QDialog::Accepted) co_return true;
    if (code == kNo) co_return false;
    co_return std::nullopt;
}

QCoro::Task<bool> askToLeave(QWidget* context) {
    const std::optional<bool> answer =
        co_await askDialog(context, QStringLiteral("Leave without saving your changes?"),
                           QStringLiteral("What you changed here since it was last saved is lost."),
                           QStringLiteral("Keep editing"), QStringLiteral("Leave"));
    co_return answer == true;
}

QCoro::Task<void> leaveEditor(QWidget* page, bool differs, std::function<void()> close) {
    const QPointer<QWidget> alive(page);
    if (differs && !co_await askToLeave(page)) co_return; // "Keep editing", or closed without a choice
    if (alive) close();
}

} // namespace qb
