#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/hall/exam_pages.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/exam/jb_skin.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

QWidget* heading(const QString& text) {
    return namedText(text, Jb::text(21, Jb::navy, 700), QStringLiteral("readyHeading"));
}

QWidget* field(const QString& label, QWidget* value, const QString& name) {
    auto* box = columnOf({namedText(label, Jb::text(13.5, Jb::muted)), value}, 4);
    box->setObjectName(name);
    return box;
}

QWidget* valueText(const QString& text, const QString& name) {
    return namedText(text, Jb::text(15, Jb::ink), name, true);
}

QWidget* ends(QWidget* left, QWidget* right) { return rowOf({left, nullptr, right}, 12); }

} // namespace

JambReadyScreen::JambReadyScreen(QList<UtmePlanEntry> subjects, UtmeFormat format, QWidget* parent)
    : View(parent), subjects_(std::move(subjects)), format_(std::move(format)) {
    setObjectName(QStringLiteral("jambReady"));
    setFocusPolicy(Qt::StrongFocus);
    Jb::wear(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    markNeedsRebuild();
}

QString JambReadyScreen::subjectsText(const QList<UtmePlanEntry>& subjects) {
    QStringList parts;
    for (const UtmePlanEntry& e : subjects) parts.append(QStringLiteral("%1 (%2)").arg(e.subject.name).arg(e.count));
    return parts.join(QStringLiteral(", "));
}

QStringList JambReadyScreen::items(const UtmeFormat& format, const QList<UtmePlanEntry>& subjects, const ExamKeys& keys) {
    int total = 0;
    for (const UtmePlanEntry& e : subjects) total += e.count;
    const QString first = keys.select.isEmpty() ? QString() : keys.select.first();
    const QString last = keys.select.isEmpty() ? QString() : keys.select.last();
    return {
        QStringLiteral("You have **%1 minutes** for all %2 questions. The timer starts when you press **Start exam** "
                       "and does not stop, even if you leave the app.")
            .arg(format.minutes)
            .arg(total),
        QStringLiteral("Move between subjects with the subject tabs at the top. Each subject is numbered from 1."),
        QStringLiteral("Choose an answer by clicking it or pressing its letter (**%1** to **%2**). Press **%3** for the "
                       "next question and **%4** for the one before; Ctrl+%3, Ctrl+%4 and the arrow keys work too. "
                       "Click a number in the question grid to jump to it.")
            .arg(first, last, keys.next, keys.previous),
        QStringLiteral("A calculator is available from the **Calculator** button."),
        QStringLiteral("You can change any answer until you submit. Press **%1** or **Submit** when you are done; when "
                       "asked, **%2** submits and **%3** goes back.")
            .arg(keys.submit, keys.confirm, keys.cancel),
        QStringLiteral("When the time runs out, your answers are submitted automatically."),
        QStringLiteral("Your answers are kept on this computer as you go. No internet is needed: they upload the next "
                       "time you are online."),
    };
}

QString JambReadyScreen::bold(const QString& text) {
    const QStringList pieces = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString escaped = pieces[i].toHtmlEscaped();
        html += i % 2 == 1 ? QStringLiteral("<b>") + escaped + QStringLiteral("</b>") : escaped;
    }
    return html;
}

void JambReadyScreen::showInstructions(bool shown) {
    instructions_ = shown;
    markNeedsRebuild();
}

void JambReadyScreen::close() {
    if (PageStack* stack = PageStack::of(this); stack && stack->top() == this) stack->pop();
}

void JambReadyScreen::back() {
    if (instructions_) showInstructions(false);
    else close();
}

void JambReadyScreen::start() {
    StudyApp& app = AppScope::read(this);
    QList<qint64> ids;
    for (qsizetype i = 1; i < subjects_.size(); ++i) ids.append(subjects_[i].subject.subjectId);
    Sitting sitting;
    try {
        sitting = app.startUtme(ids, format_.key);
    } catch (const UtmeChoiceException& e) {
        showMessageToast(e.message());
        close();
        return;
    }
    PageStack* stack = PageStack::of(this);
    if (!stack) return;
    // Pages are deleted later, so this may run inside this screen's own click.
    stack->popUntilFirst();
    (void)stack->push(examPageFor(sitting));
}

void JambReadyScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        guarded([this] { back(); }, "ready screen back");
        event->accept();
        return;
    }
    // Enter, where no button has the focus to take it, presses the page's
    // own button: "Yes, continue", then "Start exam".
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        guarded([this] {
            if (instructions_) start();
            else showInstructions(true);
        }, "ready screen enter");
        event->accept();
        return;
    }
    View::keyPressEvent(event);
}

void JambReadyScreen::showEvent(QShowEvent* event) {
    View::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

QWidget* JambReadyScreen::details(const QString& name, const QString& candidateNo) {
    auto* number = rowOf({namedText(candidateNo, Jb::text(16, Jb::ink, 700), QStringLiteral("candidateNumber")),
                            namedText(QStringLiteral("  (practice number, not a JAMB registration number)"),
                                      Jb::text(13, Jb::note)),
                            nullptr},
                           0);
    auto* no = new JbButton(QStringLiteral("No, change"), [this] { close(); }, Jb::grey);
    no->setObjectName(QStringLiteral("noChange"));
    auto* yes = new JbButton(QStringLiteral("Yes, continue"), [this] { showInstructions(true); }, Jb::blue);
    yes->setObjectName(QStringLiteral("yesContinue"));
    return columnOf({heading(QStringLiteral("Candidate details")),
                       field(QStringLiteral("Name"), valueText(name, QStringLiteral("nameValue")), QStringLiteral("nameField")),
                       field(QStringLiteral("Candidate number"), number, QStringLiteral("numberField")),
                       field(QStringLiteral("Examination"),
                             valueText(QStringLiteral("UTME practice — ") + format_.label, QStringLiteral("examValue")),
                             QStringLiteral("examField")),
                       field(QStringLiteral("Subjects"), valueText(subjectsText(subjects_), QStringLiteral("subjectsValue")),
                             QStringLiteral("subjectsField")),
                       field(QStringLiteral("Duration"), valueText(format_.duration(), QStringLiteral("durationValue")),
                             QStringLiteral("durationField")),
                       namedText(QStringLiteral("Are these details correct?"), Jb::text(15, Jb::ink, 600)),
                       ends(no, yes)},
                      16);
}

QWidget* JambReadyScreen::instructionsPanel(const ExamKeys& keys) {
    QList<QWidget*> parts{heading(QStringLiteral("Instructions"))};
    const QStringList texts = items(format_, subjects_, keys);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* text = new QLabel(bold(texts[i]));
        text->setObjectName(QStringLiteral("readyItem"));
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setFont(Jb::text(14.5, Jb::ink).font());
        auto* numberLabel = namedText(QString::number(i + 1) + u'.', Jb::text(14.5, Jb::ink, 600));
        numberLabel->setFixedWidth(26);
        auto* line = rowOf({numberLabel, text}, 4);
        static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
        line->layout()->setAlignment(numberLabel, Qt::AlignTop);
        parts.append(line);
    }
    auto* backButton = new JbButton(QStringLiteral("Back"), [this] { showInstructions(false); }, Jb::grey);
    backButton->setObjectName(QStringLiteral("instructionsBack"));
    auto* startButton = new JbButton(QStringLiteral("Start exam"), [this] { start(); }, Jb::blue);
    startButton->setObjectName(QStringLiteral("startExam"));
    parts.append(ends(backButton, startButton));
    return columnOf(parts, 12);
}

void JambReadyScreen::rebuild() {
    StudyApp& app = AppScope::of(this);
    const QString name = app.student() ? app.student()->name : QString();
    const QString candidateNo = app.candidateNo();

    delete content_;
    content_ = nullptr;
    auto* box = columnOf({}, 0);
    auto* header = new JbHeader(name, candidateNo);
    box->layout()->addWidget(header);
    QWidget* panel = new JbPanel(instructions_ ? instructionsPanel(app.rules().utme.keys) : details(name, candidateNo));
    panel->setObjectName(instructions_ ? QStringLiteral("instructionsPanel") : QStringLiteral("detailsPanel"));
    panel->setMaximumWidth(820);
    // Centred, as wide as it may be: the stretches take only what is left.
    auto* centred = rowOf({nullptr, panel, nullptr}, 0);
    static_cast<QHBoxLayout*>(centred->layout())->setStretch(1, 100);
    auto* inner = columnOf({centred, new JbFootNote}, 12);
    inner->layout()->setContentsMargins(24, 24, 24, 24);
    static_cast<QVBoxLayout*>(inner->layout())->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("readyBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
    scroll->setWidget(inner);
    box->layout()->addWidget(scroll);
    static_cast<QVBoxLayout*>(box->layout())->setStretch(1, 1);
    content_ = box;
    column_->addWidget(content_);
}

} // namespace qb
