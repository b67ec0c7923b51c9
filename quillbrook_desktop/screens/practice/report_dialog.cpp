#include "quillbrook_desktop/screens/practice/report_dialog.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

QPushButton* dialogButton(const QString& text, ButtonKind kind, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    setButtonKind(button, kind);
    button->setAutoDefault(false);
    return button;
}

// "A question from your school": nothing is reported for these.
QDialog* schoolQuestionDialog(QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("schoolQuestionDialog"));
    const QString title = QStringLiteral("A question from your school");
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(16);
    column->addWidget(new StyledLabel(title, Qb::title(), dialog));
    auto* text = new StyledLabel(
        QStringLiteral("Your teacher wrote this question. If something is wrong with it, tell your teacher."),
        Qb::text(), dialog);
    text->setWordWrap(true);
    text->setFixedWidth(420);
    column->addWidget(text);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    auto* ok = dialogButton(QStringLiteral("OK"), ButtonKind::filled, "schoolQuestionOk", dialog);
    ok->setDefault(true);
    actions->addWidget(ok);
    column->addLayout(actions);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

} // namespace

QString reportThanksText() { return QStringLiteral("Thank you. The report goes at your next sync."); }

ReportDialog::ReportDialog(QList<std::pair<QString, QString>> reasons, QWidget* parent)
    : QDialog(parent), reasons_(std::move(reasons)) {
    setObjectName(QStringLiteral("reportDialog"));
    const QString title = QStringLiteral("Report a problem");
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 18);
    column->setSpacing(0);
    column->addWidget(new StyledLabel(title, Qb::title(), this));
    column->addSpacing(16);

    auto* content = new QWidget(this);
    content->setFixedWidth(480);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    auto* question = new StyledLabel(QStringLiteral("What is wrong with this question?"), Qb::text(), content);
    question->setWordWrap(true);
    inner->addWidget(question);
    inner->addSpacing(12);
    auto* chipBox = new QWidget(content);
    chipBox->setObjectName(QStringLiteral("reportReasons"));
    auto* wrap = new WrapLayout(8, 8, chipBox);
    wrap->setCentredRows(true);
    for (int i = 0; i < reasons_.size(); ++i) {
        auto* chip = new ChoiceChip(reasons_[i].second, chipBox);
        chip->setObjectName(QStringLiteral("reason_") + reasons_[i].first);
        wrap->addWidget(chip);
        chips_.append(chip);
        connect(chip, &QAbstractButton::clicked, this, [this, i] { choose(i); });
    }
    inner->addWidget(chipBox);
    inner->addSpacing(14);
    note_ = new BoundedTextEdit(content);
    note_->setObjectName(QStringLiteral("reportNote"));
    note_->setAcceptRichText(false);
    note_->setPlaceholderText(QStringLiteral("Anything else we should know (optional)"));
    note_->setLines(1, 3);
    note_->setMaxLength(kNoteLimit);
    inner->addWidget(note_);
    counter_ = new QLabel(content);
    counter_->setObjectName(QStringLiteral("reportCounter"));
    counter_->setAlignment(Qt::AlignRight);
    counter_->setFont(Qb::small().font());
    inner->addWidget(counter_);
    column->addWidget(content);
    column->addSpacing(18);

    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    cancel_ = dialogButton(QStringLiteral("Cancel"), ButtonKind::text, "reportCancel", this);
    send_ = dialogButton(QStringLiteral("Send the report"), ButtonKind::filled, "reportSend", this);
    send_->setEnabled(false);
    // Enter sends once a reason is chosen (a disabled default does nothing).
    send_->setDefault(true);
    actions->addWidget(cancel_);
    actions->addWidget(send_);
    column->addLayout(actions);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(send_, &QPushButton::clicked, this, [this] {
        if (reason_) accept();
    });
    connect(note_, &BoundedTextEdit::edited, this, [this] { updateCounter(); });
    updateCounter();
}

QString ReportDialog::note() const { return note_->toPlainText(); }

void ReportDialog::choose(int index) {
    // Choosing the chosen chip again keeps it: there is no way back to none.
    reason_ = reasons_[index].first;
    for (int i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(i == index);
    send_->setEnabled(true);
}

void ReportDialog::updateCounter() {
    counter_->setText(QString::number(BoundedTextEdit::characterCount(note_->toPlainText())) + QLatin1Char('/') +
                      QString::number(kNoteLimit));
}

QCoro::Task<void> reportQuestion(QWidget* context, qint64 questionId) {
    QPointer<QWidget> caller(context);
    StudyApp& app = AppScope::read(context);
    QPointer<StudyApp> session(&app);
    if (questionId < 0) {
        auto shown = awaitDialog(schoolQuestionDialog(context->window()));
        co_await std::move(shown);
        co_return;
    }
    QPointer<ReportDialog> dialog = new ReportDialog(app.rules().reportReasons, context->window());
    auto shown = awaitDialog(dialog);
    const int answer = co_await std::move(shown);
    // The dialog is deleted later: read it before anything else runs.
    if (answer != QDialog::Accepted || !dialog || !dialog->reason()) co_return;
    const QString reason = *dialog->reason();
    const QString note = dialog->note();
    if (!session) co_return;
    session->report(questionId, reason, note);
    if (caller && caller->isVisible()) showMessageToast(reportThanksText());
}

} // namespace qb
