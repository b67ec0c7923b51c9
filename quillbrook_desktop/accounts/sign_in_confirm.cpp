#include "quillbrook_desktop/accounts/sign_in_confirm.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook_desktop/data/account_scope.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

QString signOutText(int unsent, int scoreSheets) {
    // "Saved on your account" only while nothing waits to go up; otherwise say what waits.
    if (unsent <= 0 && scoreSheets <= 0)
        return QStringLiteral("Your work is saved on your account. Sign in again any time.");
    QStringList waiting;
    if (unsent > 0)
        waiting << QString::number(unsent) + QLatin1Char(' ') +
                       (unsent == 1 ? QStringLiteral("piece") : QStringLiteral("pieces")) + QStringLiteral(" of work");
    if (scoreSheets > 0)
        waiting << QString::number(scoreSheets) + QLatin1Char(' ') +
                       (scoreSheets == 1 ? QStringLiteral("score sheet") : QStringLiteral("score sheets")) +
                       QStringLiteral(" for Scoreloft");
    return QStringLiteral("You have ") + waiting.join(QStringLiteral(" and ")) +
           QStringLiteral(" not yet sent. It stays safe on this computer and goes up the next time you "
                          "sign in here with the internet.");
}

QCoro::Task<void> confirmSignOut(QWidget* context) {
    AccountManager& accounts = AccountScope::read(context);
    int unsent = 0;
    int scoreSheets = 0;
    if (StudyApp* app = accounts.studyApp()) {
        unsent = app->pendingCount();
    } else if (TeacherApp* teacher = accounts.teacherApp()) {
        unsent = teacher->pendingCount();
        scoreSheets = teacher->scoreSheetsWaiting();
    }

    auto* dialog = new QDialog(context->window());
    dialog->setObjectName(QStringLiteral("signOutDialog"));
    dialog->setWindowTitle(QStringLiteral("Sign out?"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(16);
    column->addWidget(new StyledLabel(QStringLiteral("Sign out?"), Qb::title(), dialog));
    auto* text = new StyledLabel(signOutText(unsent, scoreSheets), Qb::text(), dialog);
    text->setObjectName(QStringLiteral("signOutText"));
    text->setWordWrap(true);
    text->setFixedWidth(420);
    column->addWidget(text);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    auto* stay = new QPushButton(QStringLiteral("Stay signed in"), dialog);
    stay->setObjectName(QStringLiteral("staySignedIn"));
    setButtonKind(stay, ButtonKind::text);
    auto* leave = new QPushButton(QStringLiteral("Sign out"), dialog);
    leave->setObjectName(QStringLiteral("confirmSignOut"));
    setButtonKind(leave, ButtonKind::filled);
    stay->setAutoDefault(false);
    leave->setAutoDefault(false);
    leave->setDefault(true);
    actions->addWidget(stay);
    actions->addWidget(leave);
    column->addLayout(actions);
    QObject::connect(stay, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(leave, &QPushButton::clicked, dialog, &QDialog::accept);

    auto shown = awaitDialog(dialog);
    const int result = co_await std::move(shown);
    if (result != QDialog::Accepted) co_return;
    auto leaving = accounts.signOut();
    co_await std::move(leaving);
}

} // namespace qb
