#include "quillbrook_desktop/teacher/views/teacher_question_card.h"

#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kGreyFill = 0xFFF2F4F7;
constexpr QRgb kGreyInk = 0xFF475467;

Chip* cardChip(const QString& text, QRgb fill, QRgb ink, const QString& icon, QWidget* parent) {
    auto* chip = new Chip(text, QColor::fromRgba(fill), QColor::fromRgba(ink), icon, parent);
    chip->setObjectName(QStringLiteral("cardChip"));
    return chip;
}

} // namespace

QString TeacherQuestionCard::stemOf(const TQuestion& question) {
    QString stem = question.stem;
    if (question.imageKey) stem.remove(pictureLine(*question.imageKey));
    return stem.trimmed();
}

QString TeacherQuestionCard::answerText(const TQuestion& question) {
    if (question.isGap() || question.isTheory()) return question.answerLine();
    const bool known = question.correct && question.option(*question.correct);
    return QString::number(question.options.size()) + QStringLiteral(" options · ") +
           (known ? *question.correct : QStringLiteral("?")) + QStringLiteral(" right");
}

QString TeacherQuestionCard::statusText(const TQuestion& question) {
    if (question.retired()) return QStringLiteral("Retired");
    if (question.ready()) return QStringLiteral("Ready");
    const QStringList problems = question.localProblems();
    return problems.isEmpty() ? QStringLiteral("Draft") : QStringLiteral("Draft: ") + problems.first();
}

TeacherQuestionCard::TeacherQuestionCard(TQuestion question, TeacherApp& app, QWidget* trailing,
                                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), question_(std::move(question)) {
    setObjectName(QStringLiteral("questionCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    if (std::optional<QByteArray> bytes = app.imageOf(question_.uuid)) {
        QPixmap picture;
        if (picture.loadFromData(*bytes)) {
            auto* thumb = new QLabel(content);
            thumb->setObjectName(QStringLiteral("thumbnail"));
            thumb->setFixedSize(56, 56);
            // Cropped to fill the square.
            const QPixmap scaled = picture.scaled(56, 56, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            thumb->setPixmap(scaled.copy((scaled.width() - 56) / 2, (scaled.height() - 56) / 2, 56, 56));
            top->addWidget(thumb, 0, Qt::AlignTop);
            thumbnail_ = thumb;
        }
    }
    stem_ = stemOf(question_);
    if (stem_.isEmpty()) stem_ = QStringLiteral("*No question text yet*");
    auto* stem = new QbmView(stem_, content);
    stem->setObjectName(QStringLiteral("stem"));
    stem->setBaseStyle(qbmStyle(Qb::text()));
    stem->setAssets(app.diagramsOf(question_));
    stem->setMaximumHeight(kStemHeight);
    top->addWidget(stem, 1, Qt::AlignTop);
    if (trailing) top->addWidget(trailing, 0, Qt::AlignTop);
    column->addLayout(top);

    chips_ = new QWidget(content);
    chips_->setObjectName(QStringLiteral("cardChips"));
    auto* wrap = new WrapLayout(6, 6, chips_);
    wrap->setCentredRows(true);
    if (question_.retired())
        wrap->addWidget(cardChip(statusText(question_), kGreyFill, kGreyInk, {}, chips_));
    else if (question_.ready())
        wrap->addWidget(cardChip(statusText(question_), 0xFFECFDF3, 0xFF05603A, {}, chips_));
    else
        wrap->addWidget(cardChip(statusText(question_), 0xFFFFF1E0, 0xFFB54708, {}, chips_));
    if (question_.group)
        wrap->addWidget(cardChip(question_.group->label(), kGreyFill, kGreyInk, QStringLiteral("article"), chips_));
    if (question_.topic) wrap->addWidget(cardChip(*question_.topic, kGreyFill, kGreyInk, {}, chips_));
    if (question_.classLevel) wrap->addWidget(cardChip(*question_.classLevel, kGreyFill, kGreyInk, {}, chips_));
    if (question_.isTheory())
        wrap->addWidget(cardChip(answerText(question_), 0xFFF4F3FF, 0xFF5925DC, {}, chips_));
    else
        wrap->addWidget(cardChip(answerText(question_), kGreyFill, kGreyInk, {}, chips_));
    auto* author = new StyledLabel(app.authorName(question_.authorId), Qb::small(), chips_);
    author->setObjectName(QStringLiteral("author"));
    wrap->addWidget(author);
    if (question_.dirty) wrap->addWidget(new PendingMark(question_.refused, 0, chips_));
    column->addWidget(chips_);

    std::function<void()> tap = std::move(onTap);
    if (!tap) {
        QPointer<TeacherApp> session(&app);
        tap = [this, session] {
            std::optional<TQuestion> stored = session ? session->question(question_.uuid) : std::nullopt;
            openQuestionEditor(this, stored ? *stored : question_, false);
        };
    }
    lift_ = new HoverLift(new Panel(content, QMargins(16, 14, 16, 14)), std::move(tap), 3, 20, QString(), this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(lift_);
}

QStringList TeacherQuestionCard::chipTexts() const {
    QStringList out;
    for (QObject* child : chips_->children()) {
        if (auto* chip = qobject_cast<Chip*>(child)) out << chip->text();
        else if (auto* label = qobject_cast<StyledLabel*>(child)) out << label->text();
    }
    return out;
}

} // namespace qb
