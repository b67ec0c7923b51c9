#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/marking/mark_text.h"
#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/back_bar.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QBoxLayout>
#include <QDoubleValidator>
#include <QFrame>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kGreen = 0xFF067647;
constexpr QRgb kAmber = 0xFFB54708;
constexpr QRgb kRed = 0xFFB42318;

QString marksWord(qint64 marks) { return marks == 1 ? QStringLiteral(" mark") : QStringLiteral(" marks"); }

} // namespace

// ---- MarkRow ----------------------------------------------------------------------------

MarkRow::MarkRow(TheoryAnswer answer, qint64 max, std::function<void()> onSaved, QWidget* parent)
    : QWidget(parent), answer_(std::move(answer)), max_(max), onSaved_(std::move(onSaved)) {
    setObjectName(QStringLiteral("mark-") + answer_.answerId);
    blocks_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    blocks_->setContentsMargins(0, 8, 0, 8);
    blocks_->setSpacing(16);

    left_ = new QWidget;
    auto* leftColumn = new QVBoxLayout(left_);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(6);
    TextStyle semi = Qb::text(QColor::fromRgba(palette::ink));
    semi.weight = 600;
    name_ = new StyledLabel(QString(), semi);
    name_->setObjectName(QStringLiteral("student"));
    name_->setWordWrap(true);
    leftColumn->addWidget(name_);
    chip_ = new QLabel;
    chip_->setObjectName(QStringLiteral("markChip"));
    leftColumn->addWidget(chip_, 0, Qt::AlignLeft);
    leftColumn->addStretch(1);

    text_ = new QLabel;
    text_->setObjectName(QStringLiteral("answerText"));
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    right_ = new QWidget;
    auto* rightColumn = new QVBoxLayout(right_);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(6);
    auto* marksLabel = new StyledLabel(QStringLiteral("Marks"), Qb::small());
    rightColumn->addWidget(marksLabel);
    auto* marksRow = new QHBoxLayout;
    marksRow->setSpacing(8);
    marks_ = new QLineEdit;
    marks_->setObjectName(QStringLiteral("marksBox"));
    marks_->setFixedWidth(92);
    marks_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    marksLabel->setBuddy(marks_);
    if (answer_.marks) marks_->setText(teacherMarkText(*answer_.marks));
    marksRow->addWidget(marks_);
    suffix_ = new QLabel;
    suffix_->setObjectName(QStringLiteral("marksSuffix"));
    marksRow->addWidget(suffix_);
    save_ = new QPushButton(QStringLiteral("Save"));
    save_->setObjectName(QStringLiteral("saveMark"));
    setButtonKind(save_, ButtonKind::tonal);
    marksRow->addWidget(save_);
    marksRow->addStretch(1);
    rightColumn->addLayout(marksRow);
    error_ = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kRed)));
    error_->setObjectName(QStringLiteral("markError"));
    error_->hide();
    rightColumn->addWidget(error_);
    auto* commentLabel = new StyledLabel(QStringLiteral("Comment (optional)"), Qb::small());
    rightColumn->addWidget(commentLabel);
    comment_ = new QPlainTextEdit;
    comment_->setObjectName(QStringLiteral("commentBox"));
    comment_->setTabChangesFocus(true);
    comment_->setPlainText(answer_.feedback.value_or(QString()));
    // One line, growing with its text: the box is as tall as the lines its
    // text wraps to at the width it has, with the document's margins and the
    // box's own frame and padding, so no letter is cut, typed or saved, at
    // any width. Enter saves as in the marks box; Shift+Enter starts a new
    // line.
    comment_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    comment_->installEventFilter(this);
    connect(comment_->document(), &QTextDocument::contentsChanged, this, &MarkRow::fitComment);
    fitComment();
    commentLabel->setBuddy(comment_);
    rightColumn->addWidget(comment_);

    connect(marks_, &QLineEdit::returnPressed, this, [this] { guarded([this] { save(); }, "saving a mark"); });
    // The error goes as soon as the box holds a mark it takes.
    connect(marks_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!error_->isHidden() && readMark(text, double(max_))) {
            error_->clear();
            error_->hide();
        }
    });
    connect(save_, &QPushButton::clicked, this, [this] { guarded([this] { save(); }, "saving a mark"); });

    // The keys go marks, comment, then "Save"; the page goes on from "Save"
    // to the next answer's marks.
    setTabOrder(marks_, comment_);
    setTabOrder(comment_, save_);

    draw();
    layOut(true);
}

void MarkRow::setAnswer(const TheoryAnswer& answer, qint64 max) {
    answer_ = answer;
    max_ = max;
    draw();
}

void MarkRow::draw() {
    name_->setText(answer_.student);
    if (answer_.marks) {
        chip_->setText(answer_.local ? QStringLiteral("Marked here · not sent yet")
                                     : QStringLiteral("Marked %1/%2").arg(teacherMarkText(*answer_.marks)).arg(max_));
        chip_->setStyleSheet(tintedLabelStyle(answer_.local ? kAmber : kGreen, 26,
                                              QStringLiteral("border-radius:10px;padding:2px 8px;font-size:12px;")));
        chip_->show();
    } else {
        chip_->hide();
    }
    const QString text = answer_.text.value_or(QString()).trimmed();
    text_->setText(text.isEmpty() ? QStringLiteral("No answer") : text);
    text_->setStyleSheet(text.isEmpty()
                             ? QStringLiteral("QLabel{background:#F3F5FF;border-radius:10px;padding:10px;color:#8A90B0;}")
                             : QStringLiteral("QLabel{background:#F3F5FF;border-radius:10px;padding:10px;color:#3B4170;}"));
    suffix_->setText(QStringLiteral("/%1").arg(max_));
}

QString MarkRow::error() const { return error_->isHidden() ? QString() : error_->text(); }
QString MarkRow::chipText() const { return chip_->isHidden() ? QString() : chip_->text(); }

void MarkRow::save() {
    const std::optional<double> mark = readMark(marks_->text(), double(max_));
    if (!mark) {
        error_->setText(QStringLiteral("Between 0 and %1").arg(max_));
        error_->show();
        return;
    }
    TeacherApp& app = TeacherScope::read(this);
    app.markAnswer(answer_.answerId, comment_->toPlainText(), *mark);
    // The box shows the mark as it was kept (to the nearest half).
    if (const std::optional<double> kept = app.markOf(answer_.answerId, std::nullopt, std::nullopt).marks)
        marks_->setText(teacherMarkText(*kept));
    error_->clear();
    error_->hide();
    if (onSaved_) onSaved_();
}

void MarkRow::fitComment() {
    // The lines the text wraps to at the box's width now (the box lays out
    // only what it paints, so its own count lags behind a new width). The
    // frame, the theme's padding and the margins are measured, as the box
    // has them now, around its viewport.
    const double margin = comment_->document()->documentMargin();
    const QWidget* view = comment_->viewport();
    const int width = view->width() - int(std::ceil(2 * margin));
    const QFontMetrics metrics(comment_->font());
    const int line = metrics.lineSpacing();
    int lines = 1;
    if (width > 0 && !comment_->toPlainText().isEmpty()) {
        const QRect used = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                                comment_->toPlainText());
        lines = (used.height() + line - 1) / line;
    }
    lines = qBound(1, lines, kCommentLines);
    const int around = view->height() > 0 ? comment_->height() - view->height()
                                          : 2 * comment_->frameWidth() + comment_->contentsMargins().top() +
                                                comment_->contentsMargins().bottom();
    // The box's own lines are as tall as the font's, fractions and all.
    const double lineHeight = std::max<double>(line, QFontMetricsF(comment_->font()).lineSpacing());
    const int height = int(std::ceil(lines * lineHeight)) + around + int(std::ceil(2 * margin)) + 4;
    if (comment_->height() != height || comment_->minimumHeight() != height) comment_->setFixedHeight(height);
}

bool MarkRow::eventFilter(QObject* watched, QEvent* event) {
    // A new width wraps the comment otherwise.
    if (watched == comment_ && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // Once the box has placed its viewport at the new width.
        if (resize->size().width() != resize->oldSize().width())
            QMetaObject::invokeMethod(this, &MarkRow::fitComment, Qt::QueuedConnection);
    }
    // The theme's padding arrives with the polish.
    if (watched == comment_ && (event->type() == QEvent::Polish || event->type() == QEvent::Show)) fitComment();
    if (watched == comment_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            guarded([this] { save(); }, "saving a mark");
            return true;
        }
        if (enter) {
            comment_->insertPlainText(QStringLiteral("\n"));
            comment_->ensureCursorVisible();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MarkRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    if (wide != wide_) layOut(wide);
}

void MarkRow::layOut(bool wide) {
    wide_ = wide;
    while (blocks_->count()) blocks_->takeAt(0);
    blocks_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (wide) {
        left_->setFixedWidth(170);
        right_->setFixedWidth(280);
    } else {
        left_->setMinimumWidth(0);
        left_->setMaximumWidth(QWIDGETSIZE_MAX);
        right_->setMinimumWidth(0);
        right_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    blocks_->addWidget(left_);
    blocks_->addWidget(text_, wide ? 1 : 0, wide ? Qt::AlignTop : Qt::Alignment());
    blocks_->addWidget(right_);
}

// ---- MarkingPage --------------------------------------------------------------------------

MarkingPage::MarkingPage(TAssessment assessment, QWidget* parent) : View(parent), assessment_(std::move(assessment)) {
    setObjectName(QStringLiteral("MarkingPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto [bar, barRow] = makeBackBar(this);
    bar->setObjectName(QStringLiteral("markingBar"));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    title_ = new StyledLabel(QStringLiteral("Mark: ") + assessment_.title, Qb::h1());
    title_->setObjectName(QStringLiteral("markingTitle"));
    title_->setElide(Qt::ElideRight);
    titles->addWidget(title_);
    count_ = new StyledLabel(QString(), Qb::small());
    count_->setObjectName(QStringLiteral("waitingLine"));
    titles->addWidget(count_);
    barRow->addLayout(titles, 1);
    filter_ = new ChoiceChip(QStringLiteral("Only those waiting"));
    filter_->setObjectName(QStringLiteral("onlyWaiting"));
    filter_->setCheckable(true);
    filter_->setChecked(true);
    connect(filter_, &QAbstractButton::toggled, this, [this](bool on) { setOnlyWaiting(on); });
    barRow->addWidget(filter_);
    column->addWidget(bar);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("markingScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll_ = scroll;
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(32, 16, 32, 36);
    body_->setSpacing(18);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);
    markNeedsRebuild();
}

void MarkingPage::setOnlyWaiting(bool on) {
    onlyWaiting_ = on;
    if (filter_->isChecked() != on) filter_->setChecked(on);
    markNeedsRebuild();
}

QList<MarkRow*> MarkingPage::rows() const {
    QList<MarkRow*> out;
    for (MarkRow* row : findChildren<MarkRow*>())
        if (row->parentWidget() && row->isVisibleTo(this)) out.append(row);
    return out;
}

void MarkingPage::rebuild() {
    TeacherApp& app = TeacherScope::of(this);
    const QList<TheoryGroup> groups = theoryAnswers(app, assessment_);
    qint64 waiting = 0;
    for (const TheoryGroup& g : groups)
        for (const TheoryAnswer& a : g.answers)
            if (!a.marks) ++waiting;
    title_->setText(QStringLiteral("Mark: ") + assessment_.title);
    count_->setText(waiting == 0 ? QStringLiteral("Every answer is marked.")
                                 : QStringLiteral("%1 %2 to be marked.")
                                       .arg(waiting)
                                       .arg(waiting == 1 ? QStringLiteral("answer waits") : QStringLiteral("answers wait")));

    // The rows that stay keep their boxes; the rest are made anew.
    for (const QPointer<MarkRow>& row : std::as_const(kept_))
        if (row) row->setParent(nullptr);
    while (QLayoutItem* item = body_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QHash<QString, QPointer<MarkRow>> still;
    QStringList order;

    if (groups.isEmpty()) {
        auto* none = new StyledLabel(QStringLiteral("This assessment has no theory questions."), Qb::text());
        none->setObjectName(QStringLiteral("noTheory"));
        none->setAlignment(Qt::AlignCenter);
        body_->addStretch(1);
        body_->addWidget(none);
        body_->addStretch(1);
    } else {
        auto* guidance = new StyledLabel(
            QStringLiteral("Give each answer its marks, in halves if you like, and a comment if you want the student to "
                           "read one. Marks count here at once and go up at the next sync; students see them once you "
                           "release the results."),
            Qb::text());
        guidance->setWordWrap(true);
        body_->addWidget(guidance);
        QPointer<MarkingPage> self(this);
        for (const TheoryGroup& group : groups) {
            const qint64 max = group.question.marks;
            auto* inner = new QWidget;
            inner->setObjectName(QStringLiteral("question-%1").arg(group.number));
            auto* column = new QVBoxLayout(inner);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(10);
            qint64 groupWaiting = 0;
            for (const TheoryAnswer& a : group.answers)
                if (!a.marks) ++groupWaiting;
            auto* head = new QHBoxLayout;
            auto* heading = new StyledLabel(
                QStringLiteral("Question %1 · %2").arg(group.number).arg(max) + marksWord(max), Qb::title());
            heading->setObjectName(QStringLiteral("questionHeading"));
            head->addWidget(heading, 1);
            auto* counts = new StyledLabel(
                QStringLiteral("%1 of %2 waiting").arg(groupWaiting).arg(group.answers.size()),
                Qb::small(QColor::fromRgba(palette::hint)));
            counts->setObjectName(QStringLiteral("questionWaiting"));
            head->addWidget(counts);
            column->addLayout(head);
            column->addWidget(new QbmView(withoutPictureLines(group.question.stem)));
            const QString model = group.question.explanation.value_or(QString());
            if (!model.trimmed().isEmpty()) {
                auto* toggle = new QToolButton;
                toggle->setObjectName(QStringLiteral("modelAnswer"));
                toggle->setText(QStringLiteral("Model answer"));
                toggle->setCheckable(true);
                toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                toggle->setArrowType(Qt::RightArrow);
                toggle->setAutoRaise(true);
                auto* shown = new QbmView(model);
                shown->setObjectName(QStringLiteral("modelAnswerText"));
                shown->hide();
                connect(toggle, &QToolButton::toggled, shown, [toggle, shown](bool open) {
                    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
                    shown->setVisible(open);
                });
                column->addWidget(toggle, 0, Qt::AlignLeft);
                column->addWidget(shown);
            }
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background:#E3E7F7;"));
            column->addWidget(divider);
            if (group.answers.isEmpty()) {
                auto* nobody = new StyledLabel(QStringLiteral("Nobody has answered it yet."), Qb::small());
                nobody->setObjectName(QStringLiteral("nobodyAnswered"));
                column->addWidget(nobody);
            }
            for (const TheoryAnswer& answer : group.answers) {
                if (onlyWaiting_ && answer.marks) continue;
                MarkRow* row = kept_.value(answer.answerId);
                if (row) {
                    row->setAnswer(answer, max);
                } else {
                    row = new MarkRow(answer, max, [self, id = answer.answerId] {
                        if (self) self->saved(id);
                    });
                }
                still.insert(answer.answerId, row);
                order.append(answer.answerId);
                column->addWidget(row);
            }
            if (onlyWaiting_ && !group.answers.isEmpty() && groupWaiting == 0) {
                auto* done = new StyledLabel(QStringLiteral("Every answer to this question is marked."),
                                             Qb::small(QColor::fromRgba(kGreen)));
                done->setObjectName(QStringLiteral("allMarked"));
                column->addWidget(done);
            }
            auto* panel = new Panel(inner, QMargins(20, 18, 20, 18));
            body_->addWidget(panel);
        }
        body_->addStretch(1);
    }
    // A row that left the list loses what was typed in it.
    for (auto it = kept_.cbegin(); it != kept_.cend(); ++it)
        if (it.value() && !still.contains(it.key())) delete it.value();
    kept_ = std::move(still);
    // From one row's "Save" the keys go on to the next answer's marks.
    QWidget* previous = nullptr;
    for (const QString& id : std::as_const(order)) {
        MarkRow* row = kept_.value(id);
        if (previous) setTabOrder(previous, row->marksBox());
        setTabOrder(row->marksBox(), row->commentBox());
        setTabOrder(row->commentBox(), row->saveButton());
        previous = row->saveButton();
    }
    order_ = std::move(order);
    // Once the rows placed again are shown.
    if (const QString next = std::exchange(focusNext_, QString()); !next.isEmpty())
        if (const QPointer<MarkRow> row = kept_.value(next))
            QMetaObject::invokeMethod(
                this,
                [row] {
                    if (row && row->isVisible()) row->marksBox()->setFocus(Qt::TabFocusReason);
                },
                Qt::QueuedConnection);
}

void MarkingPage::saved(const QString& answerId) {
    // The focus goes on to the next answer listed, or back to the first one
    // still listed when the last was saved; the saved row may leave the list.
    const qsizetype at = order_.indexOf(answerId);
    focusNext_.clear();
    if (at >= 0 && at + 1 < order_.size()) focusNext_ = order_.at(at + 1);
    else if (!order_.isEmpty() && order_.first() != answerId) focusNext_ = order_.first();
    // Nothing left to go on to: the focus stays in the page's content (its
    // arrows scroll it), never passing to the back arrow when the saved row
    // goes, where the next Space would leave the page.
    if (focusNext_.isEmpty()) scroll_->setFocus(Qt::OtherFocusReason);
    markNeedsRebuild();
}

} // namespace qb
