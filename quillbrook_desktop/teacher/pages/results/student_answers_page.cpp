#include "quillbrook_desktop/teacher/pages/results/student_answers_page.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"
#include "quillbrook_desktop/teacher/pages/results/result_tables.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/back_bar.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace qb {

namespace {

constexpr QRgb kRightInk = 0xFF067647;
constexpr QRgb kRightFill = 0xFFECFDF3;
constexpr QRgb kRoseInk = 0xFFC01048;
constexpr QRgb kRoseFill = 0xFFFFF1F3;
constexpr QRgb kWaitInk = 0xFFB54708;
constexpr QRgb kWaitFill = 0xFFFFFAEB;
constexpr QRgb kMarkFill = 0xFFEFF4FF;
constexpr QRgb kErrorInk = 0xFFB42318;

Chip* chip(const QString& text, QRgb fill, QRgb ink, const char* name) {
    auto* c = new Chip(text, QColor::fromRgba(fill), QColor::fromRgba(ink));
    c->setObjectName(QLatin1String(name));
    return c;
}

QString withPictureWords(QString text) {
    static const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    return text.replace(picture, QStringLiteral("[picture]"));
}

} // namespace

StudentAnswersPage::StudentAnswersPage(TeacherApp& app, TAssessment assessment, TResult result, QWidget* parent)
    : View(parent), app_(app), assessment_(std::move(assessment)), result_(std::move(result)) {
    setObjectName(QStringLiteral("StudentAnswersPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto [bar, barRow] = makeBackBar(this);
    title_ = new StyledLabel(QString(), Qb::h1());
    title_->setObjectName(QStringLiteral("answersTitle"));
    title_->setElide(Qt::ElideRight);
    barRow->addWidget(title_, 1);
    auto* change = new QPushButton(glyphIcon(QStringLiteral("edit"), Qt::white, 18), QStringLiteral("Change marks"));
    change->setObjectName(QStringLiteral("changeMarks"));
    setButtonKind(change, ButtonKind::filled);
    connect(change, &QPushButton::clicked, this, [this] { setEditing(true); });
    barRow->addWidget(change);
    change_ = change;
    column->addWidget(bar);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(32, 16, 32, 36);
    body_->setSpacing(14);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    bottom_ = new QWidget;
    bottom_->setObjectName(QStringLiteral("editBar"));
    auto* bottomRow = new QHBoxLayout(bottom_);
    bottomRow->setContentsMargins(32, 10, 32, 14);
    bottomRow->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelEdit"));
    setButtonKind(cancel, ButtonKind::text);
    connect(cancel, &QPushButton::clicked, this, [this] { setEditing(false); });
    bottomRow->addWidget(cancel);
    auto* saveButton = new QPushButton(QStringLiteral("Save marks"));
    saveButton->setObjectName(QStringLiteral("saveMarks"));
    setButtonKind(saveButton, ButtonKind::filled);
    QPointer<StudentAnswersPage> self(this);
    connect(saveButton, &QPushButton::clicked, this,
            guard([self](auto&&...) { if (self) spawn(self->save(), "save marks"); }, "save marks"));
    bottomRow->addWidget(saveButton);
    column->addWidget(bottom_);

    reason_ = new QLineEdit(this);
    reason_->setObjectName(QStringLiteral("reasonBox"));
    reason_->setPlaceholderText(QStringLiteral("Both answers are acceptable"));
    reason_->hide();
    markNeedsRebuild();
}

void StudentAnswersPage::setEditing(bool on) {
    editing_ = on;
    markNeedsRebuild();
}

QLineEdit* StudentAnswersPage::marksBox(const QuestionRef& ref) const { return boxes_.value(ref).edit; }

QString StudentAnswersPage::boxError(const QuestionRef& ref) const {
    const Box box = boxes_.value(ref);
    return box.error && !box.error->isHidden() ? box.error->text() : QString();
}

std::optional<double> StudentAnswersPage::outOf(const QuestionRef& ref) const {
    if (ref.uuid) {
        const std::optional<TQuestion> q = app_.question(*ref.uuid);
        if (!q) return std::nullopt;
        return q->countedMarks();
    }
    return 1.0;
}

std::optional<TAnswer> StudentAnswersPage::answerTo(const QuestionRef& ref) const {
    std::optional<TAnswer> found;
    for (const TAnswer& a : result_.answers)
        if (a.ref == ref) found = a; // the later one counts
    return found;
}

void StudentAnswersPage::rebuild() {
    const Roster roster = app_.roster();
    const std::optional<RosterStudent> student = roster.student(result_.studentId);
    title_->setText((student ? student->name : QStringLiteral("Student %1").arg(result_.studentId)) +
                    QStringLiteral(" · ") + assessment_.title);
    change_->setVisible(app_.canMark(assessment_) && !editing_);
    bottom_->setVisible(editing_);

    // Kept boxes leave the old cards before these go.
    for (const Box& box : std::as_const(boxes_)) {
        box.edit->parentWidget()->layout()->removeWidget(box.edit);
        box.edit->setParent(this);
        box.edit->hide();
        box.error->setParent(this);
        box.error->hide();
    }
    reason_->setParent(this);
    reason_->hide();
    while (QLayoutItem* item = body_->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(8, 8, chips);
    wrap->addWidget(chip(QStringLiteral("Score ") + scorePercent(result_.score), kMarkFill, palette::primary, "scoreChip"));
    wrap->addWidget(chip(marksLine(result_), kMarkFill, palette::primary, "marksChip"));
    if (result_.late) wrap->addWidget(chip(QStringLiteral("Handed in late"), kWaitFill, kWaitInk, "lateChip"));
    for (const QString& note : ownNotes(result_)) wrap->addWidget(chip(note, kWaitFill, kWaitInk, "noteChip"));
    body_->addWidget(chips);

    if (editing_) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* help = new StyledLabel(
            QStringLiteral("Give marks by hand where the marking was wrong (halves are fine). Leave a box empty to keep it "
                           "marked automatically. Marks set by hand stay when the assessment is marked again."),
            Qb::text());
        help->setWordWrap(true);
        column->addWidget(help);
        column->addWidget(new StyledLabel(QStringLiteral("Why the marks changed (optional)"), Qb::label()));
        column->addWidget(reason_);
        reason_->show();
        body_->addWidget(new Panel(inner, QMargins(16, 14, 16, 14)));
    }

    int number = 0;
    for (const QuestionRef& ref : assessment_.questions) body_->addWidget(card(++number, ref, answerTo(ref)));
    body_->addStretch(1);
}

QWidget* StudentAnswersPage::card(int number, const QuestionRef& ref, const std::optional<TAnswer>& answer) {
    std::optional<TQuestion> teacher;
    std::optional<Question> pack;
    if (ref.uuid) teacher = app_.question(*ref.uuid);
    if (ref.id && app_.bank()) pack = app_.bank()->load(*ref.id);

    DiagramMap pictures;
    if (teacher)
        pictures = app_.diagramsOf(*teacher);
    else if (pack)
        pictures = pack->assets;
    QList<std::pair<QString, QString>> options;
    if (teacher)
        options = teacher->options;
    else if (pack)
        for (const QuestionOption& o : pack->options) options.append({o.label, o.bodyQbm});
    std::optional<QString> right;
    if (teacher && teacher->correct)
        right = teacher->correct;
    else if (pack)
        right = pack->correctLabel();
    const QString stem = teacher ? teacher->stem : pack ? pack->stemQbm : missingQuestionText(ref);
    const double most = outOf(ref).value_or(1);

    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("answerCard"));
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(new StyledLabel(QStringLiteral("%1.").arg(number), Qb::title()), 0, Qt::AlignTop);
    auto* text = new QbmView(stem);
    text->setAssets(pictures);
    text->setMaximumHeight(180);
    first->addWidget(text, 1);
    Chip* status = nullptr;
    const bool theory = teacher && teacher->type == QLatin1String("theory");
    if (!answer)
        status = chip(QStringLiteral("Not answered"), palette::page, palette::muted, "statusChip");
    else if (!answer->marks && !theory)
        status = answer->correct ? chip(QStringLiteral("Right"), kRightFill, kRightInk, "statusChip")
                                 : chip(QStringLiteral("Wrong"), kRoseFill, kRoseInk, "statusChip");
    else if (!answer->marks)
        status = chip(QStringLiteral("To mark"), kWaitFill, kWaitInk, "statusChip");
    else
        status = chip(teacherMarkText(*answer->marks) + QLatin1Char('/') + teacherMarkText(most), kMarkFill,
                      palette::primary, "statusChip");
    first->addWidget(status, 0, Qt::AlignTop);
    column->addLayout(first);

    if (answer && answer->chosen) {
        QString optionText;
        for (const auto& [label, body] : options)
            if (label == *answer->chosen) optionText = body;
        QString line = QStringLiteral("Chose ") + *answer->chosen + QStringLiteral(": ") + withPictureWords(optionText);
        if (right && *right != *answer->chosen) line += QStringLiteral("  ·  the answer is ") + *right;
        auto* chose = new StyledLabel(line, Qb::text());
        chose->setObjectName(QStringLiteral("choseLine"));
        chose->setWordWrap(true);
        column->addWidget(chose);
    } else if (answer && answer->text && !answer->text->isEmpty()) {
        auto* typed = new StyledLabel(*answer->text, Qb::text());
        typed->setObjectName(QStringLiteral("typedAnswer"));
        typed->setWordWrap(true);
        typed->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(new Panel(typed, QMargins(12, 10, 12, 10), QColor::fromRgba(palette::page)));
    }
    if (answer && answer->feedback && !answer->feedback->isEmpty()) {
        auto* comment = new StyledLabel(QStringLiteral("Comment: ") + *answer->feedback, Qb::small());
        comment->setObjectName(QStringLiteral("commentLine"));
        comment->setWordWrap(true);
        column->addWidget(comment);
    }

    if (answer) {
        Box& box = boxes_[ref];
        if (!box.edit) {
            box.edit = new QLineEdit(this);
            box.edit->setObjectName(QStringLiteral("marksBox"));
            box.edit->setFixedWidth(150);
            box.edit->setText(answer->marks ? teacherMarkText(*answer->marks) : QString());
            box.error = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kErrorInk)), this);
            box.error->setObjectName(QStringLiteral("boxError"));
        }
        if (editing_) {
            auto* line = new QHBoxLayout;
            line->setSpacing(10);
            auto* labelText = new StyledLabel(QStringLiteral("Marks (of ") + teacherMarkText(most) + QLatin1Char(')'),
                                              Qb::label());
            labelText->setObjectName(QStringLiteral("marksLabel"));
            line->addWidget(labelText);
            line->addWidget(box.edit);
            box.edit->show();
            line->addWidget(new StyledLabel(QStringLiteral("Empty: marked automatically"), Qb::small()));
            line->addStretch(1);
            column->addLayout(line);
            column->addWidget(box.error);
            box.error->setVisible(!box.error->text().isEmpty());
        }
    }
    return new Panel(inner, QMargins(18, 14, 18, 14));
}

QCoro::Task<void> StudentAnswersPage::save() {
    // Every box is read and checked first: nothing goes while one is wrong.
    Json marks = Json::array();
    bool wrong = false;
    for (const QuestionRef& ref : assessment_.questions) {
        const Box box = boxes_.value(ref);
        const std::optional<TAnswer> answer = answerTo(ref);
        if (!box.edit || !answer) continue;
        box.error->clear();
        box.error->hide();
        const QString typed = box.edit->text().trimmed();
        if (typed.isEmpty() && !answer->marks) continue;
        Json entry = ref.toJson();
        if (typed.isEmpty()) {
            entry["marks"] = nullptr;
        } else {
            const std::optional<double> most = outOf(ref);
            const std::optional<double> value = readMark(typed, most.value_or(std::numeric_limits<double>::max()));
            if (!value) {
                box.error->setText(most ? QStringLiteral("Between 0 and ") + teacherMarkText(*most)
                                        : QStringLiteral("0 or more"));
                box.error->show();
                wrong = true;
                continue;
            }
            entry["marks"] = *value;
        }
        marks.push_back(std::move(entry));
    }
    if (wrong) co_return;

    Json body{{"student_id", result_.studentId}};
    if (result_.attemptNo) body["attempt_no"] = *result_.attemptNo;
    body["marks"] = std::move(marks);
    body["reason"] = reason_->text().trimmed();

    TeacherApp& app = app_;
    const QString uuid = assessment_.uuid;
    QPointer<StudentAnswersPage> self(this);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<Json>(this, QStringLiteral("Saving the marks…"), [&app, uuid, body]() -> QCoro::Task<Json> {
        // Called before the co_await: GCC 12 destroys a lambda made in one twice.
        auto started = app.onServer<Json>([uuid, body](ApiClient& api) { return api.regradeAnswers(uuid, body); },
                                               true);
        Json out = co_await std::move(started);
        co_await app.sync(false);
        co_return out;
    });
    const std::optional<Json> reply = co_await std::move(started);
    if (!reply || !self) co_return;
    const auto word = [&](const char* key) {
        if (!reply->is_object() || !reply->contains(key)) return QString();
        const Json& v = (*reply)[key];
        return v.is_string() ? v.get<QString>() : QString::fromStdString(v.dump());
    };
    const bool none = reply->is_object() && reply->contains("changed") && (*reply)["changed"].is_number() &&
                      (*reply)["changed"].get<double>() == 0;
    showMessageToast(none ? QStringLiteral("Nothing changed.")
                          : QStringLiteral("Saved: %1 answers changed. The score is now %2.")
                                .arg(word("changed"), word("score")),
                     self->window());
    if (PageStack* stack = PageStack::of(self)) stack->pop();
}

} // namespace qb
