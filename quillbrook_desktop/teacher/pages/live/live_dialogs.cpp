#include "quillbrook_desktop/teacher/pages/live/live_dialogs.h"

#include "quillbrook/ui/dialogs.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

QDialog* newDialog(QWidget* context, const char* name, const QString& title, QVBoxLayout*& column) {
    auto* dialog = new QDialog(context);
    dialog->setObjectName(QString::fromUtf8(name));
    column = new QVBoxLayout(dialog);
    column->setSpacing(14);
    auto* heading = new StyledLabel(title, Qb::title(), dialog);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    return dialog;
}

QPushButton* button(QDialog* dialog, const QString& text, const char* name, ButtonKind kind) {
    auto* b = new QPushButton(text, dialog);
    b->setObjectName(QString::fromUtf8(name));
    setButtonKind(b, kind);
    return b;
}

} // namespace

QCoro::Task<bool> confirmLiveAction(QWidget* context, QString name, LiveConfirmation confirmation) {
    QVBoxLayout* column = nullptr;
    QDialog* dialog = newDialog(context, "liveConfirm", confirmation.question, column);
    auto* body = new StyledLabel(name + QStringLiteral(": ") + confirmation.sentence, Qb::text(), dialog);
    body->setObjectName(QStringLiteral("confirmText"));
    body->setWordWrap(true);
    body->setFixedWidth(420);
    column->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* no = button(dialog, QStringLiteral("Cancel"), "confirmNo", ButtonKind::text);
    QPushButton* yes = button(dialog, QStringLiteral("Yes"), "confirmYes", ButtonKind::filled);
    const QColor fill = QColor::fromRgba(confirmation.blueYes ? palette::primary : 0xFFB42318);
    yes->setProperty("yesColor", fill.name());
    yes->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;}").arg(fill.name()));
    row->addWidget(no);
    row->addWidget(yes);
    column->addLayout(row);
    QObject::connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
    co_return co_await awaitDialog(dialog) == QDialog::Accepted;
}

QCoro::Task<std::optional<qint64>> askMinutes(QWidget* context, QString name) {
    QVBoxLayout* column = nullptr;
    QDialog* dialog = newDialog(context, "addTimeDialog", QStringLiteral("More time for ") + name, column);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    QList<std::pair<qint64, ChoiceChip*>> choices;
    for (const qint64 n : kMinuteChoices) {
        auto* chip = new ChoiceChip(QStringLiteral("%1 minutes").arg(n), dialog);
        chip->setObjectName(QStringLiteral("minutes-%1").arg(n));
        chip->setCheckable(true);
        chips->addWidget(chip);
        choices.append({n, chip});
    }
    chips->addStretch(1);
    column->addLayout(chips);
    auto* label = new StyledLabel(QStringLiteral("Minutes (1 to 240)"), Qb::small(), dialog);
    column->addWidget(label);
    auto* box = new QLineEdit(QStringLiteral("10"), dialog);
    box->setObjectName(QStringLiteral("minutesBox"));
    box->setFixedWidth(200);
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    label->setBuddy(box);
    column->addWidget(box);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancel = button(dialog, QStringLiteral("Cancel"), "addCancel", ButtonKind::text);
    QPushButton* add = button(dialog, QStringLiteral("Add"), "addMinutes", ButtonKind::filled);
    add->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(add);
    column->addLayout(row);

    // Every change of the box redraws the chips and the button.
    auto redraw = [box, add, choices] {
        const std::optional<qint64> value = liveMinutesFrom(box->text());
        for (const auto& [n, chip] : choices) chip->setChecked(value == n);
        add->setEnabled(value.has_value());
    };
    for (const auto& [n, chip] : choices)
        QObject::connect(chip, &QAbstractButton::clicked, box, [box, n = n, redraw] {
            box->setText(QString::number(n));
            redraw();
        });
    QObject::connect(box, &QLineEdit::textChanged, dialog, redraw);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(add, &QPushButton::clicked, dialog, [dialog, box] {
        if (liveMinutesFrom(box->text())) dialog->accept();
    });
    redraw();
    QPointer<QLineEdit> kept(box);
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted || !kept) co_return std::nullopt;
    co_return liveMinutesFrom(kept->text());
}

QCoro::Task<void> showExitCode(QWidget* context, QString name, QString code) {
    QVBoxLayout* column = nullptr;
    QDialog* dialog = newDialog(context, "exitCodeDialog", QStringLiteral("Exit code for ") + name, column);
    TextStyle big = Qb::big(44);
    big.weight = 800;
    big.letterSpacing = 6;
    auto* shown = new StyledLabel(code, big, dialog);
    shown->setObjectName(QStringLiteral("exitCode"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setAlignment(Qt::AlignCenter);
    column->addWidget(shown);
    auto* how = new StyledLabel(QStringLiteral("Read it to %1. They press \"Need to leave?\" and type it. It works once, "
                                               "on their exam only, and is used up when they come back.")
                                    .arg(name),
                                Qb::text(), dialog);
    how->setObjectName(QStringLiteral("exitHow"));
    how->setWordWrap(true);
    how->setFixedWidth(420);
    column->addWidget(how);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* done = button(dialog, QStringLiteral("Done"), "codeDone", ButtonKind::filled);
    done->setDefault(true);
    row->addWidget(done);
    column->addLayout(row);
    QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await awaitDialog(dialog);
}

} // namespace qb
