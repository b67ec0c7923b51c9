#include "quillbrook_desktop/teacher/pages/import/edit_dialog.h"

#include "quillbrook/ui/dialogs.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace qb {

namespace {

const struct {
    const char* type;
    const char* label;
} kKinds[] = {{"single_choice", "Objective"}, {"gap", "Fill in the gap"}, {"theory", "Theory"}};

QPlainTextEdit* textArea(const QString& text, int minLines, int maxLines, QWidget* parent) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setTabChangesFocus(true);
    const int line = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(minLines * line + 16);
    box->setMaximumHeight(maxLines * line + 16);
    return box;
}

StyledLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new StyledLabel(text, Qb::small(), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

EditDialog::EditDialog(const ImportItem& item, QWidget* parent) : QDialog(parent) {
    const EditFields start = EditFields::of(item);
    type_ = start.type;
    setObjectName(QStringLiteral("editDialog"));
    setWindowTitle(QStringLiteral("Edit this question"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 18);
    outer->setSpacing(12);
    outer->addWidget(new StyledLabel(QStringLiteral("Edit this question"), Qb::title(), this));

    auto* content = new QWidget;
    content->setFixedWidth(640);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(10);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    kinds_ = new QButtonGroup(this);
    kinds_->setExclusive(true);
    for (const auto& kind : kKinds) {
        auto* b = new QPushButton(QString::fromUtf8(kind.label), content);
        b->setObjectName(QStringLiteral("kind_") + QString::fromUtf8(kind.type));
        b->setCheckable(true);
        b->setChecked(type_ == QLatin1String(kind.type));
        b->setAutoDefault(false);
        setButtonKind(b, ButtonKind::outlined);
        b->setProperty("kindKey", QString::fromUtf8(kind.type));
        kinds_->addButton(b);
        segments->addWidget(b);
    }
    segments->addStretch(1);
    column->addLayout(segments);

    column->addWidget(caption(QStringLiteral("Question"), content));
    stem_ = textArea(start.stem, 3, 10, content);
    stem_->setObjectName(QStringLiteral("editStem"));
    stem_->setAccessibleName(QStringLiteral("Question"));
    column->addWidget(stem_);
    column->addWidget(caption(QStringLiteral("x² and H₂O stay as they are; **bold**, ++underline++, $maths$, and ![Figure](…) "
                                           "for a picture. For a gap, type ____ where the answer goes."),
                            content));

    objective_ = new QWidget(content);
    auto* rows = new QVBoxLayout(objective_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    answers_ = new QButtonGroup(this);
    answers_->setExclusive(true);
    for (const QString& letter : importLetters()) {
        auto* row = new QHBoxLayout;
        auto* radio = new QRadioButton(letter, objective_);
        radio->setObjectName(QStringLiteral("answer_") + letter);
        radio->setChecked(start.answer == letter);
        answers_->addButton(radio);
        radios_.insert(letter, radio);
        auto* box = new QLineEdit(start.options.value(letter), objective_);
        box->setObjectName(QStringLiteral("option_") + letter);
        box->setPlaceholderText(QStringLiteral("Option ") + letter);
        box->setAccessibleName(QStringLiteral("Option ") + letter);
        options_.insert(letter, box);
        row->addWidget(radio);
        row->addWidget(box, 1);
        rows->addLayout(row);
    }
    column->addWidget(objective_);

    gap_ = new QWidget(content);
    auto* gapColumn = new QVBoxLayout(gap_);
    gapColumn->setContentsMargins(0, 0, 0, 0);
    gapColumn->addWidget(caption(QStringLiteral("Accepted answers, separated by |"), gap_));
    accepted_ = new QLineEdit(start.accepted, gap_);
    accepted_->setObjectName(QStringLiteral("editAccepted"));
    accepted_->setAccessibleName(QStringLiteral("Accepted answers, separated by |"));
    gapColumn->addWidget(accepted_);
    column->addWidget(gap_);

    theory_ = new QWidget(content);
    auto* theoryColumn = new QVBoxLayout(theory_);
    theoryColumn->setContentsMargins(0, 0, 0, 0);
    theoryColumn->addWidget(caption(QStringLiteral("Marks"), theory_));
    marks_ = new QLineEdit(start.marks, theory_);
    marks_->setObjectName(QStringLiteral("editMarks"));
    marks_->setAccessibleName(QStringLiteral("Marks"));
    marks_->setInputMethodHints(Qt::ImhDigitsOnly);
    marks_->setFixedWidth(140);
    theoryColumn->addWidget(marks_);
    column->addWidget(theory_);

    explanationLabel_ = caption(QString(), content);
    explanationLabel_->setObjectName(QStringLiteral("explanationLabel"));
    column->addWidget(explanationLabel_);
    explanation_ = textArea(start.explanation, 2, 6, content);
    explanation_->setObjectName(QStringLiteral("editExplanation"));
    column->addWidget(explanation_);
    column->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    scroll->setMinimumWidth(660);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("editCancel"));
    cancel_->setAutoDefault(false);
    setButtonKind(cancel_, ButtonKind::text);
    save_ = new QPushButton(QStringLiteral("Save this question"), this);
    save_->setObjectName(QStringLiteral("editSave"));
    save_->setAutoDefault(false);
    setButtonKind(save_, ButtonKind::filled);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    outer->addLayout(buttons);

    connect(kinds_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        type_ = b->property("kindKey").toString();
        showKind();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(save_, &QPushButton::clicked, this, &QDialog::accept);
    showKind();
}

QAbstractButton* EditDialog::kindButton(const QString& type) const {
    for (QAbstractButton* b : kinds_->buttons())
        if (b->property("kindKey").toString() == type) return b;
    return nullptr;
}

void EditDialog::showKind() {
    for (QAbstractButton* b : kinds_->buttons()) {
        b->setChecked(b->property("kindKey").toString() == type_);
        setButtonKind(b, b->isChecked() ? ButtonKind::filled : ButtonKind::outlined);
    }
    objective_->setVisible(type_ == QLatin1String("single_choice"));
    gap_->setVisible(type_ == QLatin1String("gap"));
    theory_->setVisible(type_ == QLatin1String("theory"));
    explanationLabel_->setText(type_ == QLatin1String("theory") ? QStringLiteral("Marking guide (optional)")
                                                                : QStringLiteral("Explanation (optional)"));
    explanation_->setAccessibleName(explanationLabel_->text());
}

EditFields EditDialog::fields() const {
    EditFields f;
    f.type = type_;
    f.stem = stem_->toPlainText();
    for (const QString& letter : importLetters()) {
        f.options.insert(letter, options_.value(letter)->text());
        if (radios_.value(letter)->isChecked()) f.answer = letter;
    }
    f.accepted = accepted_->text();
    f.marks = marks_->text();
    f.explanation = explanation_->toPlainText();
    return f;
}

QCoro::Task<std::optional<Json>> EditDialog::edit(QWidget* context, const ImportItem& item) {
    auto* dialog = new EditDialog(item, context);
    auto result = std::make_shared<std::optional<Json>>();
    connect(dialog, &QDialog::accepted, dialog, [dialog, result] { *result = dialog->fields().result(); });
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted) co_return std::nullopt;
    co_return *result;
}

} // namespace qb
