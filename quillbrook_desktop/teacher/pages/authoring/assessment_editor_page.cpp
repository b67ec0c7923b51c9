#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/bank/assessment_preview_page.h"
#include "quillbrook_desktop/teacher/pages/bank/pickers.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/ui/dialog_frame.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/authoring/ask_dialog.h"
#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"
#include "quillbrook_desktop/widgets/number_field.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_details.h"
#include "quillbrook_desktop/teacher/pages/authoring/editor_frame.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_section.h"
#include "quillbrook_desktop/teacher/pages/draw/draw_dialog.h"
#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/teacher/theory_answers.h"
#include "quillbrook_desktop/teacher/views/browser_link.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <utility>

namespace qb {

namespace {

constexpr QRgb kAmber = 0xFFB54708;
constexpr QRgb kGrey = 0xFF5F6690;
constexpr int kWideBody = 1100;

struct ButtonLook {
    const char* name;
    const char* text;
    const char* icon; // none when empty
    ButtonKind kind;
};

// The actions bar's buttons, by the names editorButtons gives.
const ButtonLook kButtons[] = {
    {"delete", "Delete", "delete", ButtonKind::text},
    {"copy", "Copy", "content_copy", ButtonKind::outlined},
    {"close", "Close now", "stop_circle", ButtonKind::outlined},
    {"release", "Release results", "mark_email_read", ButtonKind::outlined},
    {"print", "Print the paper", "description", ButtonKind::outlined},
    {"unpublish", "Unpublish", "", ButtonKind::outlined},
    {"publish", "Publish", "", ButtonKind::tonal},
    {"save", "Save", "check", ButtonKind::filled},
    {"ownCopy", "Make my own copy", "content_copy", ButtonKind::filled},
};

QScrollArea* scrolling(QWidget* inner) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(inner);
    return area;
}

} // namespace

AssessmentEditorPage::AssessmentEditorPage(const TAssessment& assessment, bool isNew, QWidget* parent)
    : View(parent), a_(TAssessment::fromJson(assessment.toJson())), isNew_(isNew) {
    a_.dirty = assessment.dirty;
    const EditorFrame frame = editorFrame(this);
    QVBoxLayout* column = frame.column;
    QHBoxLayout* barRow = frame.barRow;
    QWidget* bar = barRow->parentWidget();
    QPalette white = bar->palette();
    connect(frame.back, &QPushButton::clicked, this, [this] { spawn(leave(), "assessment editor leave"); });
    kindTile_ = new QWidget(bar);
    kindTile_->setObjectName(QStringLiteral("kindTile"));
    kindTile_->setFixedSize(42, 42);
    auto* tileRow = new QHBoxLayout(kindTile_);
    tileRow->setContentsMargins(0, 0, 0, 0);
    kindIcon_ = new Icon(kindLook(a_.kind).icon, 22, QColor(), kindTile_);
    tileRow->addWidget(kindIcon_, 0, Qt::AlignCenter);
    barRow->addWidget(kindTile_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    heading_ = new StyledLabel(QString(), Qb::h2(), bar);
    heading_->setObjectName(QStringLiteral("editorTitle"));
    heading_->setElide(Qt::ElideRight);
    subheading_ = new StyledLabel(QString(), Qb::small(), bar);
    subheading_->setObjectName(QStringLiteral("editorSubtitle"));
    subheading_->setElide(Qt::ElideRight);
    lines->addStretch(1);
    lines->addWidget(heading_);
    lines->addWidget(subheading_);
    lines->addStretch(1);
    barRow->addLayout(lines, 1);
    marks_ = new QHBoxLayout;
    marks_->setSpacing(10);
    barRow->addLayout(marks_);

    // Body: the details (title, instructions and the details form) and the
    // question section.
    auto* detailsColumn = new QWidget;
    auto* detailsLayout = new QVBoxLayout(detailsColumn);
    detailsLayout->setContentsMargins(24, 18, 12, 18);
    detailsLayout->setSpacing(10);
    detailsLayout->addWidget(new StyledLabel(QStringLiteral("Title"), Qb::small(), detailsColumn));
    title_ = new QLineEdit(a_.title, detailsColumn);
    title_->setObjectName(QStringLiteral("titleBox"));
    title_->setPlaceholderText(QStringLiteral("e.g. SS2 Chemistry: First Term Examination"));
    connect(title_, &QLineEdit::textEdited, this, [this] { edit({}); });
    detailsLayout->addWidget(title_);
    details_ = new QWidget(detailsColumn);
    details_->setObjectName(QStringLiteral("detailsSection"));
    new QVBoxLayout(details_);
    details_->layout()->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(details_);
    detailsLayout->addWidget(new StyledLabel(QStringLiteral("Instructions (optional)"), Qb::small(), detailsColumn));
    instructions_ = new QPlainTextEdit(a_.instructions.value_or(QString()), detailsColumn);
    instructions_->setObjectName(QStringLiteral("instructionsBox"));
    instructions_->setPlaceholderText(QStringLiteral("e.g. Answer all questions. Each question carries one mark."));
    instructions_->setMinimumHeight(90);
    // Programmatic changes (the starting text) do not count as edits.
    connect(instructions_, &QPlainTextEdit::textChanged, this, [this] {
        if (instructions_->hasFocus() || instructions_->document()->isModified()) edit({});
    });
    detailsLayout->addWidget(instructions_);
    detailsLayout->addStretch(1);

    questions_ = new QWidget;
    questions_->setObjectName(QStringLiteral("questionSection"));
    auto* questionsLayout = new QVBoxLayout(questions_);
    questionsLayout->setContentsMargins(12, 18, 24, 18);

    // Wide, the details and the questions scroll side by side; narrower, they
    // make one scrolling column, the questions 14 below the details.
    detailsColumn_ = detailsColumn;
    oneColumn_ = new QWidget;
    oneColumn_->setObjectName(QStringLiteral("oneColumn"));
    auto* oneLayout = new QVBoxLayout(oneColumn_);
    oneLayout->setContentsMargins(0, 0, 0, 0);
    oneLayout->setSpacing(14);
    body_ = new QBoxLayout(QBoxLayout::LeftToRight);
    body_->setSpacing(14);
    detailsScroll_ = scrolling(new QWidget);
    detailsScroll_->setObjectName(QStringLiteral("detailsScroll"));
    questionsScroll_ = scrolling(new QWidget);
    questionsScroll_->setObjectName(QStringLiteral("questionsScroll"));
    body_->addWidget(detailsScroll_, 5);
    body_->addWidget(questionsScroll_, 6);
    column->addLayout(body_, 1);
    arrange(false);

    // Actions bar.
    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("actionsBar"));
    actions->setAutoFillBackground(true);
    actions->setPalette(white);
    auto* actionsRow = new QHBoxLayout(actions);
    actionsRow->setContentsMargins(20, 10, 20, 10);
    actionsRow->setSpacing(8);
    status_ = new StyledLabel(QString(), Qb::small(), actions);
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setWordWrap(true);
    status_->setMaximumHeight(2 * status_->fontMetrics().lineSpacing() + 4);
    actionsRow->addWidget(status_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(8);
    actionsRow->addLayout(buttons_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("actionsLine"));
    column->addWidget(line);
    column->addWidget(actions);
    markNeedsRebuild();
}

QWidget* AssessmentEditorPage::make(const TAssessment& assessment, bool isNew) {
    return new AssessmentEditorPage(assessment, isNew);
}

void AssessmentEditorPage::install() { setAssessmentEditor(&AssessmentEditorPage::make); }

TeacherApp& AssessmentEditorPage::app() { return TeacherScope::read(this); }

void AssessmentEditorPage::edit(const std::function<void(TAssessment&)>& change, bool keepForm) {
    keepForm_ = keepForm;
    if (change) change(a_);
    if (!a_.locked) a_.questions = app().paperOrder(a_.questions);
    changed_ = true;
    markNeedsRebuild();
}

void AssessmentEditorPage::save(const std::optional<QString>& message, bool quiet) {
    a_.title = title_->text().trimmed();
    const QString instructions = instructions_->toPlainText().trimmed();
    a_.instructions = instructions.isEmpty() ? std::nullopt : std::optional<QString>(instructions);
    app().saveAssessment(a_);
    changed_ = false;
    opened_ = leaveState();
    isNew_ = false;
    markNeedsRebuild();
    if (!quiet) toast(message.value_or(QStringLiteral("Saved on this computer. It goes up at the next sync.")));
}

QStringList AssessmentEditorPage::problems() { return publishProblems(app(), a_, title_->text()); }

EditorState AssessmentEditorPage::state() {
    TeacherApp& teacher = app();
    return EditorState{teacher.canChange(a_.authorId), isNew_, changed_, a_.statusAt(teacher.trustedNow()),
                       problems(), teacher.authorName(a_.authorId)};
}

void AssessmentEditorPage::setFlag(const std::function<void(TAssessment&)>& flag, const QString& message) {
    flag(a_);
    save(message);
}

void AssessmentEditorPage::publish() {
    if (!problems().isEmpty()) return;
    setFlag([](TAssessment& a) { a.publish = true; }, QStringLiteral("Published. Students see it after the next sync."));
}

void AssessmentEditorPage::unpublish() {
    setFlag([](TAssessment& a) { a.publish = false; }, QStringLiteral("Back to a draft."));
}

QCoro::Task<void> AssessmentEditorPage::closeNow() {
    // Closing cannot be undone: asked once.
    QPointer<AssessmentEditorPage> self(this);
    const std::optional<bool> answer = co_await askDialog(
        this, QStringLiteral("Close it now?"),
        QStringLiteral("Nobody new can start, and it cannot be opened again. Anyone writing keeps their time."),
        QStringLiteral("Keep it open"), QStringLiteral("Close now"));
    if (!self || answer != true) co_return;
    setFlag([](TAssessment& a) { a.close = true; },
            QStringLiteral("Closed: nobody new can start. Anyone writing keeps their time."));
}

QCoro::Task<void> AssessmentEditorPage::release() {
    QPointer<AssessmentEditorPage> self(this);
    const qint64 waiting = waitingToMark(app(), a_);
    if (waiting > 0) {
        const std::optional<bool> answer = co_await askDialog(this, QStringLiteral("Release before marking?"),
                                                              releaseQuestion(waiting), QStringLiteral("Mark them first"),
                                                              QStringLiteral("Release now"));
        if (!self || answer != true) co_return;
    } else {
        // Released results cannot be taken back: asked once.
        const std::optional<bool> answer = co_await askDialog(this, QStringLiteral("Release the results?"),
                                                              releaseLine(), QStringLiteral("Not yet"),
                                                              QStringLiteral("Release results"));
        if (!self || answer != true) co_return;
    }
    setFlag([](TAssessment& a) { a.release = true; },
            QStringLiteral("Results released. Students see their scores after the next sync."));
}

QCoro::Task<void> AssessmentEditorPage::remove() {
    QPointer<AssessmentEditorPage> self(this);
    const std::optional<bool> answer = co_await askDialog(this, QStringLiteral("Delete this draft?"), QString(),
                                                          QStringLiteral("Keep it"), QStringLiteral("Delete"));
    if (!self || answer != true) co_return;
    app().deleteAssessment(a_);
    changed_ = false;
    pop();
}

void AssessmentEditorPage::copy() {
    const TAssessment copied = app().copyAssessment(a_);
    PageStack* stack = PageStack::of(this);
    if (!stack) return;
    QWidget* page = make(copied, false);
    page->setObjectName(QStringLiteral("assessmentEditor"));
    // This page goes with the replacement; its unsaved changes are dropped.
    (void)stack->replace(page);
}

QCoro::Task<void> AssessmentEditorPage::printPaper() {
    if (a_.dirty || a_.version == 0) {
        toast(QStringLiteral("Save and sync first: the paper is printed from the copy Quillbrook or the exam server has."));
        co_return;
    }
    QPointer<AssessmentEditorPage> self(this);
    TeacherApp* teacher = &app();
    const QString uuid = a_.uuid;
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = withProgress<Json>(this, QStringLiteral("Preparing the paper\u2026"), [teacher, uuid] {
        return teacher->onServer<Json>([uuid](ApiClient& api) { return api.printPaperLink(uuid); }, true);
    });
    const std::optional<Json> reply = co_await std::move(started);
    if (!self || !reply) co_return;
    QString address;
    if (reply->is_object() && reply->contains("url") && (*reply)["url"].is_string())
        address = QString::fromStdString((*reply)["url"].get<std::string>());
    // Only a web address may be opened: a reply is not trusted to start a
    // program or open a local file.
    // Made before the co_await: GCC 12 destroys an aggregate made in one twice.
    BrowserLink link{address, a_.title, QStringLiteral("paper"),
                     QStringLiteral("The paper could not be opened in the browser.")};
    co_await openInBrowser(this, *teacher, std::move(link));
}

Json AssessmentEditorPage::leaveState() const {
    Json state = a_.toJson();
    state["title"] = title_->text().trimmed();
    state["instructions"] = instructions_->toPlainText().trimmed();
    return state;
}

QCoro::Task<void> AssessmentEditorPage::leave() {
    // Only what differs from what is stored asks: an edit undone does not.
    QPointer<AssessmentEditorPage> self(this);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = leaveEditor(this, leaveState() != opened_ && app().canChange(a_.authorId), [self] {
        if (!self) return;
        self->changed_ = false;
        self->pop();
    });
    co_await std::move(started);
}

void AssessmentEditorPage::pop() {
    PageStack* stack = PageStack::of(this);
    if (stack && stack->top() == this) stack->pop();
}

void AssessmentEditorPage::toast(const QString& message) { showMessageToast(message, this); }

void AssessmentEditorPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    arrange(width() > kWideBody);
}

void AssessmentEditorPage::arrange(bool wide) {
    if (arranged_ && wide == wide_) return;
    arranged_ = true;
    wide_ = wide;
    const int top = detailsScroll_->verticalScrollBar()->value();
    // The columns move between the scroll areas; only the empty holders the
    // areas start with go.
    if (QWidget* was = detailsScroll_->takeWidget(); was != oneColumn_ && was != detailsColumn_) delete was;
    if (QWidget* was = questionsScroll_->takeWidget(); was != questions_) delete was;
    auto* details = static_cast<QVBoxLayout*>(detailsColumn_->layout());
    auto* questions = static_cast<QVBoxLayout*>(questions_->layout());
    if (wide) {
        details->setContentsMargins(24, 18, 12, 18);
        questions->setContentsMargins(12, 18, 24, 18);
        detailsScroll_->setWidget(detailsColumn_);
        questionsScroll_->setWidget(questions_);
        questionsScroll_->show();
        oneColumn_->setParent(this);
        oneColumn_->hide();
    } else {
        details->setContentsMargins(24, 18, 24, 0);
        questions->setContentsMargins(24, 0, 24, 18);
        oneColumn_->layout()->addWidget(detailsColumn_);
        oneColumn_->layout()->addWidget(questions_);
        detailsScroll_->setWidget(oneColumn_);
        questionsScroll_->hide();
    }
    detailsColumn_->show();
    questions_->show();
    detailsScroll_->verticalScrollBar()->setValue(top);
}

AssessmentEditorPage::Place AssessmentEditorPage::place() const {
    Place out;
    out.details = detailsScroll_->verticalScrollBar()->value();
    out.questions = questionsScroll_->verticalScrollBar()->value();
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) {
        out.focusName = focused->objectName();
        // A control's own field (a drop-down's or spin box's) names nothing:
        // the control it belongs to does.
        for (QWidget* w = focused; out.focusName.isEmpty() && w && w != this; w = w->parentWidget())
            out.focusName = w->objectName();
    }
    return out;
}

void AssessmentEditorPage::restore(const Place& where) {
    // The new form's size is known once its layouts have run.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    detailsScroll_->verticalScrollBar()->setValue(where.details);
    questionsScroll_->verticalScrollBar()->setValue(where.questions);
    if (where.focusName.isEmpty()) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused) && focused->objectName() == where.focusName) return;
    if (auto* again = findChild<QWidget*>(where.focusName); again && again->isVisible())
        again->setFocus(Qt::OtherFocusReason);
}

void AssessmentEditorPage::rebuild() {
    TeacherApp& teacher = TeacherScope::of(this);
    if (opened_.is_null()) opened_ = leaveState();
    const EditorState s = state();
    const KindLook look = kindLook(a_.kind);
    kindTile_->setStyleSheet(QStringLiteral("QWidget#kindTile{background:%1;border-radius:12px;}")
                                 .arg(QColor::fromRgba(look.background).name(QColor::HexArgb)));
    kindIcon_->setName(look.icon);
    kindIcon_->setColor(QColor::fromRgba(look.ink));
    const QString typeName = assessmentTypeName(a_.kind);
    const QString title = title_->text().trimmed();
    heading_->setText(isNew_ ? QStringLiteral("New ") + typeName.toLower()
                             : title.isEmpty() ? QStringLiteral("Untitled") : title_->text());
    subheading_->setText(s.mayChange ? typeName + QStringLiteral(" \u00b7 ") + teacher.subjectName(a_.subjectId)
                                     : QStringLiteral("Set by ") + s.authorName +
                                           QStringLiteral(": you can look, and make your own copy"));
    while (QLayoutItem* item = marks_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (a_.dirty) marks_->addWidget(new PendingMark(a_.refused, teacher.heldBy(a_)));
    marks_->addWidget(new TeacherStatusPill(s.status));

    // The form is built afresh, except after typing in one of its boxes; the
    // teacher's place (both scrolls, the focused box) stays where it was.
    const Place where = place();
    if (!std::exchange(keepForm_, false) || !details_->layout()->count()) {
        // What the teacher typed and the form refused was never stored: the
        // new form shows it again.
        const RefusedTexts refused = refusedTexts(details_);
        while (QLayoutItem* item = details_->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        QPointer<AssessmentEditorPage> self(this);
        details_->layout()->addWidget(
            assessmentDetails(teacher, a_, s.mayChange, EditStep{[self](const AssessmentChange& change, bool keepForm) {
                                  if (self) self->edit(change, keepForm);
                              }},
                              refused));
    }
    while (QLayoutItem* item = questions_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    {
        QPointer<AssessmentEditorPage> self(this);
        questions_->layout()->addWidget(qb::questionSection(teacher, a_, s.mayChange, EditStep{[self](const AssessmentChange& change, bool) {
                                                            if (self) self->edit(change);
                                                        }},
                                                        [self](const QuestionRef& ref) {
                                                            if (self) spawn(self->changeQuestion(ref), "change question");
                                                        },
                                                        addButtons(), previewButton()));
    }
    title_->setReadOnly(!s.mayChange);
    instructions_->setReadOnly(!s.mayChange);

    status_->setText(statusLine(a_, s));
    status_->setTextStyle(Qb::small(QColor::fromRgba(statusLineWarns(s) ? kAmber : kGrey)));
    buildActions(s);
    restore(where);
}

QPushButton* AssessmentEditorPage::actionButton(const QString& name) {
    for (const ButtonLook& look : kButtons) {
        if (name != QLatin1String(look.name)) continue;
        const QString text = QString::fromUtf8(look.text);
        auto* button = *look.icon ? new QPushButton(glyphIcon(QString::fromUtf8(look.icon),
                                                              look.kind == ButtonKind::filled
                                                                  ? QColor(Qt::white)
                                                                  : QColor::fromRgba(palette::primary),
                                                              18),
                                                    text)
                                  : new QPushButton(text);
        button->setObjectName(QStringLiteral("action-") + name);
        setButtonKind(button, look.kind);
        return button;
    }
    return nullptr;
}

void AssessmentEditorPage::buildActions(const EditorState& s) {
    while (QLayoutItem* item = buttons_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A number box that refuses what it holds keeps Save and Publish off.
    const bool refused = anyNumberRefused(details_);
    for (const QString& name : editorButtons(a_, s)) {
        QPushButton* button = actionButton(name);
        buttons_->addWidget(button);
        if (name == QLatin1String("delete"))
            connect(button, &QPushButton::clicked, this, [this] { spawn(remove(), "delete assessment"); });
        else if (name == QLatin1String("copy") || name == QLatin1String("ownCopy"))
            connect(button, &QPushButton::clicked, this, [this] { copy(); });
        else if (name == QLatin1String("close"))
            connect(button, &QPushButton::clicked, this, [this] { spawn(closeNow(), "close assessment"); });
        else if (name == QLatin1String("release"))
            connect(button, &QPushButton::clicked, this, [this] { spawn(release(), "release results"); });
        else if (name == QLatin1String("print"))
            connect(button, &QPushButton::clicked, this, [this] { spawn(printPaper(), "print paper"); });
        else if (name == QLatin1String("unpublish"))
            connect(button, &QPushButton::clicked, this, [this] { unpublish(); });
        else if (name == QLatin1String("publish")) {
            button->setEnabled(s.problems.isEmpty() && !refused);
            connect(button, &QPushButton::clicked, this, [this] { publish(); });
        } else if (name == QLatin1String("save")) {
            button->setEnabled(!refused);
            connect(button, &QPushButton::clicked, this, [this] { save(); });
        }
    }
}

// ---- Adding questions ---------------------------------------------------------------

QWidget* AssessmentEditorPage::addButtons() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("addButtons"));
    auto* wrap = new WrapLayout(8, 8, box);
    const auto add = [&](const char* name, const QString& text, const QString& icon, ButtonKind kind,
                         std::function<void()> act) {
        auto* b = new QPushButton(glyphIcon(icon, QColor::fromRgba(palette::primary), 18), text);
        b->setObjectName(QString::fromUtf8(name));
        setButtonKind(b, kind);
        connect(b, &QPushButton::clicked, this, [act] { act(); });
        wrap->addWidget(b);
    };
    add("addFromBank", QStringLiteral("From the school's bank"), QStringLiteral("inventory_2"), ButtonKind::tonal, [this] {
        spawn([](QPointer<AssessmentEditorPage> page) -> QCoro::Task<void> {
            const QList<QuestionRef>& held = page->a_.questions;
            const auto picked = co_await BankPicker::pick(page, page->app(), page->a_.subjectId, {held.begin(), held.end()});
            if (page && picked) page->appendPicked(*picked);
        }(QPointer<AssessmentEditorPage>(this)), "bank picker");
    });
    add("addFromPool", QStringLiteral("Quillbrook past questions"), QStringLiteral("menu_book"), ButtonKind::tonal, [this] {
        spawn(addFromPool(), "past questions");
    });
    add("writeNew", QStringLiteral("Write a new one"), QStringLiteral("edit_note"), ButtonKind::outlined, [this] { writeNew(); });
    add("addMany", QStringLiteral("Many at once: Word, Excel or paste"), QStringLiteral("stacks"), ButtonKind::outlined, [this] {
        const QString label = title_->text().trimmed();
        QPointer<AssessmentEditorPage> self(this);
        QuestionImportPage::Setup setup{a_.subjectId, label.isEmpty() ? QStringLiteral("this ") + assessmentTypeName(a_.kind).toLower() : label,
                                        [self](const QStringList& uuids) { if (self) self->addImported(uuids); },
                                        [self](qint64 n) { if (self) self->takeAnswerAny(n); }, &WordClipboard::read};
        if (PageStack* stack = PageStack::of(this)) (void)stack->push(new QuestionImportPage(std::move(setup)));
    });
    add("draw", QStringLiteral("Draw at random"), QStringLiteral("casino"), ButtonKind::outlined, [this] {
        spawn([](QPointer<AssessmentEditorPage> page) -> QCoro::Task<void> {
            const QList<QuestionRef>& held = page->a_.questions;
            const auto drawn = co_await DrawDialog::draw(page, page->app(), page->a_.subjectId, {held.begin(), held.end()});
            if (page && drawn) page->appendPicked(*drawn);
        }(QPointer<AssessmentEditorPage>(this)), "draw");
    });
    return box;
}

QWidget* AssessmentEditorPage::previewButton() {
    auto* preview = new QPushButton(glyphIcon(QStringLiteral("visibility"), QColor::fromRgba(palette::primary), 18),
                                    QStringLiteral("Preview"));
    preview->setObjectName(QStringLiteral("previewButton"));
    setButtonKind(preview, ButtonKind::text);
    // The paper as it stands in the editor, saved or not.
    connect(preview, &QPushButton::clicked, this, [this] {
        TAssessment shown = a_;
        shown.title = title_->text().trimmed();
        if (PageStack* stack = PageStack::of(this)) (void)stack->push(new AssessmentPreviewPage(app(), shown));
    });
    return preview;
}

void AssessmentEditorPage::writeNew() {
    const QString label = title_->text().trimmed();
    const QString target = label.isEmpty() ? QStringLiteral("this ") + assessmentTypeName(a_.kind).toLower()
                                           : QStringLiteral("\"") + label + QStringLiteral("\"");
    QPointer<AssessmentEditorPage> self(this);
    QuestionEditorPage::Setup setup{std::nullopt, QStringLiteral("For ") + target + QStringLiteral(": it goes into the bank and into it"),
                                    [self](const TQuestion& saved) {
                                        if (self) self->addWritten(saved);
                                    }};
    auto* page = new QuestionEditorPage(app().newQuestion(a_.subjectId), true, std::move(setup));
    page->setObjectName(QStringLiteral("questionEditor"));
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(page);
    else delete page;
}

void AssessmentEditorPage::addWritten(const TQuestion& question) {
    const QuestionRef ref = QuestionRef::ofUuid(question.uuid);
    if (a_.questions.contains(ref)) return;
    edit([ref](TAssessment& w) { w.questions.append(ref); });
    save(std::nullopt, true);
}

void AssessmentEditorPage::addImported(const QStringList& uuids) {
    edit([uuids](TAssessment& w) {
        for (const QString& uuid : uuids)
            if (!w.questions.contains(QuestionRef::ofUuid(uuid))) w.questions.append(QuestionRef::ofUuid(uuid));
    });
    save(std::nullopt, true);
}

void AssessmentEditorPage::takeAnswerAny(qint64 n) {
    const Json& settings = a_.settings;
    const bool unset = !settings.is_object() || !settings.contains("answer_any") || !settings["answer_any"].is_number() ||
                       settings["answer_any"].get<double>() == 0;
    if (!unset) return;
    edit([n](TAssessment& w) { setSetting(w, "answer_any", n); });
}

void AssessmentEditorPage::appendPicked(const QList<QuestionRef>& refs) {
    if (refs.isEmpty()) return;
    edit([refs](TAssessment& w) {
        for (const QuestionRef& ref : refs)
            if (!w.questions.contains(ref)) w.questions.append(ref);
    });
}

QCoro::Task<void> AssessmentEditorPage::addFromPool() {
    QPointer<AssessmentEditorPage> self(this);
    const bool here = co_await pastQuestionsHere();
    if (!self || !here) co_return;
    const QList<QuestionRef>& held = self->a_.questions;
    const auto picked = co_await PoolPicker::pick(self, self->app(), self->a_.subjectId, {held.begin(), held.end()});
    if (self && picked) self->appendPicked(*picked);
}

QCoro::Task<bool> AssessmentEditorPage::pastQuestionsHere() {
    QPointer<AssessmentEditorPage> self(this);
    TeacherApp& teacher = app();
    if (pastQuestionsOnComputer(teacher, a_.subjectId)) co_return true;
    const qint64 subjectId = a_.subjectId;
    const std::optional<bool> answer = co_await askDialog(
        this, teacher.subjectName(subjectId) + QStringLiteral(" is not on this computer yet"),
        QStringLiteral("Quillbrook past questions come with the subject's download. Download it now? It needs the "
                       "internet once; after that it works offline."),
        QStringLiteral("Not now"), QStringLiteral("Download it"));
    if (!self || answer != true) co_return false;
    // Once the subject's packs are in, the picker the teacher asked for
    // opens (only while this page is on top and no dialog is over it: a
    // teacher who went elsewhere meanwhile is not interrupted).
    TeacherApp& app = self->app();
    QObject::disconnect(self->awaitingPool_);
    self->awaitingPool_ = connect(&app, &Notifier::changed, self, [page = self.data(), &app, subjectId] {
        if (!pastQuestionsOnComputer(app, subjectId)) return;
        QObject::disconnect(page->awaitingPool_);
        PageStack* stack = PageStack::of(page);
        if (page->a_.subjectId != subjectId || !stack || stack->top() != page || dialogShownOver(page->window())) return;
        spawn(page->addFromPool(), "past questions");
    });
    QSet<qint64> subjects = app.downloadSubjects();
    subjects.insert(subjectId);
    app.setDownloadSubjects(subjects);
    co_return false;
}

QCoro::Task<void> AssessmentEditorPage::changeQuestion(QuestionRef ref) {
    QPointer<AssessmentEditorPage> self(this);
    TeacherApp& teacher = app();
    std::pair<TQuestion, std::optional<QuestionImage>> draft;
    if (ref.uuid) {
        const std::optional<TQuestion> original = teacher.question(*ref.uuid);
        if (!original) co_return;
        draft = teacher.draftCopyOf(*original);
    } else {
        const std::optional<Question> past = ref.id && teacher.bank() ? teacher.bank()->load(*ref.id) : std::nullopt;
        if (!past) co_return;
        for (const QuestionOption& option : past->options)
            if (option.bodyQbm.contains(QStringLiteral("asset:"))) {
                toast(QStringLiteral("This question's options are pictures, so it cannot be changed here yet."));
                co_return;
            }
        draft = teacher.draftFromPool(*past);
    }
    QuestionEditorPage::Setup setup{draft.second, QStringLiteral("Your own copy: the original stays in the bank as it is"), {}};
    auto* page = new QuestionEditorPage(draft.first, true, std::move(setup));
    page->setObjectName(QStringLiteral("questionEditor"));
    PageStack* stack = PageStack::of(this);
    if (!stack) {
        delete page;
        co_return;
    }
    const QVariant result = co_await stack->push(page);
    if (!self || !result.isValid()) co_return;
    const std::optional<TQuestion> saved = self->app().question(result.toString());
    if (saved) self->replaceChanged(ref, *saved);
}

void AssessmentEditorPage::replaceChanged(const QuestionRef& ref, const TQuestion& saved) {
    const QuestionRef copy = QuestionRef::ofUuid(saved.uuid);
    edit([ref, copy](TAssessment& w) {
        for (QuestionRef& r : w.questions)
            if (r == ref) r = copy;
    });
    toast(QStringLiteral("Your changed copy is in the bank and in this assessment. The original is unchanged."));
}

} // namespace qb
