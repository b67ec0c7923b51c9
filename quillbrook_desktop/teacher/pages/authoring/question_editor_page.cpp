#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/group_panel.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/authoring/ask_dialog.h"
#include "quillbrook_desktop/teacher/pages/authoring/editor_frame.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_preview.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/number_field.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/qbm_input.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCryptographicHash>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kWarning = 0xFFB54708;
constexpr QRgb kPreviewGround = 0xFFEEF1FB;
constexpr int kSideBySide = 1050; // wider than this, the preview stands beside the form
constexpr QRgb kRightFill = 0xFF12B76A; // the right letter's badge
constexpr QRgb kOtherFill = 0xFFE8ECFA; // the other letters'
const QStringList kKinds{QStringLiteral("single_choice"), QStringLiteral("gap"), QStringLiteral("theory")};
const QStringList kLevels{QStringLiteral("JSS1"), QStringLiteral("JSS2"), QStringLiteral("JSS3"),
                          QStringLiteral("SS1"),  QStringLiteral("SS2"),  QStringLiteral("SS3")};

QWidget* group(QVBoxLayout*& column, const QString& title = QString()) {
    auto* inner = new QWidget;
    column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!title.isEmpty()) column->addWidget(new StyledLabel(title, Qb::title()));
    return new Panel(inner, QMargins(16, 14, 16, 14));
}

StyledLabel* note(const QString& text) {
    auto* label = new StyledLabel(text, Qb::small());
    label->setWordWrap(true);
    return label;
}

QString kindOf(const TQuestion& q) { return q.isGap() ? QStringLiteral("gap") : q.isTheory() ? QStringLiteral("theory") : QStringLiteral("single_choice"); }

} // namespace

// ---- OptionBadge -----------------------------------------------------------

OptionBadge::OptionBadge(const QString& letter, QWidget* parent) : QWidget(parent), letter_(letter) {
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor OptionBadge::fillOf(bool right) { return QColor::fromRgba(right ? kRightFill : kOtherFill); }

QColor OptionBadge::inkOf(bool right) { return QColor::fromRgba(right ? palette::white : palette::ink); }

void OptionBadge::setRight(bool right, bool animate) {
    if (right == right_) return;
    // From the colours on screen now, so a change during a change does not jump.
    const QColor fromFill = shownFill();
    const QColor fromInk = shownInk();
    right_ = right;
    if (change_) change_->stop();
    if (animate) {
        fromFill_ = fromFill;
        fromInk_ = fromInk;
        auto* anim = new QVariantAnimation(this);
        anim->setDuration(kChangeMs);
        anim->setStartValue(0.0);
        anim->setEndValue(1.0);
        connect(anim, &QVariantAnimation::valueChanged, this, [this] { update(); });
        anim->start(QAbstractAnimation::DeleteWhenStopped);
        change_ = anim;
    }
    update();
}

QVariantAnimation* OptionBadge::colourChange() const {
    return change_ && change_->state() != QAbstractAnimation::Stopped ? change_.data() : nullptr;
}

QColor OptionBadge::shownFill() const {
    const QVariantAnimation* anim = colourChange();
    return anim ? palette::mix(fromFill_, fillOf(right_), anim->currentValue().toDouble()) : fillOf(right_);
}

QColor OptionBadge::shownInk() const {
    const QVariantAnimation* anim = colourChange();
    return anim ? palette::mix(fromInk_, inkOf(right_), anim->currentValue().toDouble()) : inkOf(right_);
}

void OptionBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shownFill());
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setFont(Qb::title().font());
    p.setPen(shownInk());
    p.drawText(rect(), Qt::AlignCenter, letter_);
}

// ---- QuestionEditorPage ----------------------------------------------------

QuestionEditorPage::QuestionEditorPage(const TQuestion& question, bool isNew, Setup setup, QWidget* parent)
    : View(parent), q_(TQuestion::fromJson(question.toJson())), isNew_(isNew), setup_(std::move(setup)) {
    q_.dirty = question.dirty;
    if (setup_.picture) newImage_ = setup_.picture->bytes;
    const QuestionForm start = formOf(q_);
    const EditorFrame frame = editorFrame(this);
    QVBoxLayout* column = frame.column;
    QHBoxLayout* barRow = frame.barRow;
    QWidget* bar = barRow->parentWidget();
    connect(frame.back, &QPushButton::clicked, this, [this] { spawn(leave(), "question editor leave"); });
    barRow->addWidget(new Icon(QStringLiteral("edit_note"), 26, QColor::fromRgba(palette::primary), bar));
    auto* lines = new QVBoxLayout;
    title_ = new StyledLabel(QString(), Qb::h2(), bar);
    title_->setObjectName(QStringLiteral("editorTitle"));
    subtitle_ = new StyledLabel(QString(), Qb::small(), bar);
    subtitle_->setObjectName(QStringLiteral("editorSubtitle"));
    subtitle_->setElide(Qt::ElideRight);
    lines->addStretch(1);
    lines->addWidget(title_);
    lines->addWidget(subtitle_);
    lines->addStretch(1);
    barRow->addLayout(lines, 1);
    pending_ = new QHBoxLayout;
    barRow->addLayout(pending_);

    // The form.
    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("questionForm"));
    auto* formColumn = new QVBoxLayout(form_);
    formColumn->setContentsMargins(24, 18, 24, 18);
    formColumn->setSpacing(14);
    const auto refresh = [this] { markNeedsRebuild(); };

    QVBoxLayout* p = nullptr;
    formColumn->addWidget(group(p));
    // Side by side, wrapping when the column is narrow.
    auto* firstRowBox = new QWidget;
    auto* firstRow = new WrapLayout(16, 10, firstRowBox);
    subject_ = new QComboBox;
    subject_->setObjectName(QStringLiteral("subjectBox"));
    subject_->setFixedWidth(240);
    connect(subject_, &QComboBox::activated, this, [this](int i) {
        q_.subjectId = subject_->itemData(i).toLongLong();
        markNeedsRebuild();
    });
    topic_ = new QLineEdit(start.topic);
    topic_->setObjectName(QStringLiteral("topicBox"));
    topic_->setPlaceholderText(QStringLiteral("e.g. Chemical bonding"));
    topic_->setFixedWidth(260);
    // Suggestions as typed: the matching topics, at most 12, in order. The
    // box sets nothing else; the next redraw collects it.
    topicModel_ = new QStringListModel(this);
    topicCompleter_ = new QCompleter(topicModel_, this);
    topicCompleter_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    topicCompleter_->setMaxVisibleItems(12);
    topic_->setCompleter(topicCompleter_);
    connect(topic_, &QLineEdit::textEdited, this, [this] { offerTopics(); });
    level_ = new QComboBox;
    level_->setObjectName(QStringLiteral("levelBox"));
    level_->setFixedWidth(150);
    level_->addItem(QStringLiteral("Any"), QVariant());
    for (const QString& level : kLevels) level_->addItem(level, level);
    connect(level_, &QComboBox::activated, this, [this](int i) {
        const QVariant value = level_->itemData(i);
        q_.classLevel = value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
        markNeedsRebuild();
    });
    for (auto [caption, control] : {std::pair<QString, QWidget*>{QStringLiteral("Subject"), subject_},
                                    {QStringLiteral("Topic"), topic_}, {QStringLiteral("Class level"), level_}}) {
        auto* field = new QWidget;
        auto* box = new QVBoxLayout(field);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new StyledLabel(caption, Qb::small()));
        box->addWidget(control);
        firstRow->addWidget(field);
    }
    p->addWidget(firstRowBox);

    // The set it belongs to comes before the question: a passage is read
    // before the questions on it.
    formColumn->addWidget(group(p));
    groupPanel_ = new GroupPanel(q_, refresh);
    p->addWidget(groupPanel_);

    formColumn->addWidget(group(p, QStringLiteral("The question")));
    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(0);
    const QStringList kindNames{QStringLiteral("Objective"), QStringLiteral("Fill in the gap"), QStringLiteral("Theory")};
    for (int i = 0; i < 3; ++i) {
        kinds_[i] = new QPushButton(kindNames[i]);
        kinds_[i]->setObjectName(QStringLiteral("kind-") + kKinds[i]);
        kinds_[i]->setCheckable(true);
        connect(kinds_[i], &QPushButton::clicked, this, [this, i] { setKind(kKinds[i]); });
        kinds->addWidget(kinds_[i]);
    }
    kinds->addStretch(1);
    p->addLayout(kinds);
    stem_ = new QbmInput({3, 8, QStringLiteral("Type the question. The buttons above give symbols, equations and chemistry; "
                                               "**word** is bold."),
                          QString(), false});
    stem_->setObjectName(QStringLiteral("stemBox"));
    stem_->setText(start.stem);
    connect(stem_, &QbmInput::changed, this, refresh);
    p->addWidget(stem_);
    auto* pictureRow = new QHBoxLayout;
    pickButton_ = new QPushButton(glyphIcon(QStringLiteral("image"), QColor::fromRgba(palette::primary), 18), QString());
    pickButton_->setObjectName(QStringLiteral("pictureButton"));
    setButtonKind(pickButton_, ButtonKind::outlined);
    connect(pickButton_, &QPushButton::clicked, this, [this] { spawn(pickPicture(), "question picture"); });
    removeButton_ = new QPushButton(QStringLiteral("Remove it"));
    removeButton_->setObjectName(QStringLiteral("removePicture"));
    setButtonKind(removeButton_, ButtonKind::text);
    connect(removeButton_, &QPushButton::clicked, this, [this] { removePicture(); });
    pictureRow->addWidget(pickButton_);
    pictureRow->addWidget(removeButton_);
    pictureRow->addWidget(note(QStringLiteral("PNG or JPEG, up to 1 MB. It shows above the question, as in exam papers.")), 1);
    p->addLayout(pictureRow);
    altRow_ = new QWidget;
    auto* altColumn = new QVBoxLayout(altRow_);
    altColumn->setContentsMargins(0, 0, 0, 0);
    altColumn->addWidget(new StyledLabel(QStringLiteral("What the picture shows"), Qb::small()));
    alt_ = new QLineEdit(start.alt);
    alt_->setObjectName(QStringLiteral("altBox"));
    alt_->setPlaceholderText(QStringLiteral("A few words, read aloud to students who need it"));
    connect(alt_, &QLineEdit::textEdited, this, refresh);
    altColumn->addWidget(alt_);
    p->addWidget(altRow_);

    gapPanel_ = group(p, QStringLiteral("Accepted answers"));
    p->addWidget(note(QStringLiteral("One on each line. Capital letters, extra spaces, a full stop at the end and small "
                                     "digits (H\u2082O for H2O) make no difference. Add every form you would accept, "
                                     "such as both 2.5 and 2.50.")));
    answers_ = new QbmInput({2, 6, QStringLiteral("H2O\nwater"), QString(), false});
    answers_->setObjectName(QStringLiteral("answersBox"));
    answers_->setText(start.answers);
    connect(answers_, &QbmInput::changed, this, refresh);
    p->addWidget(answers_);
    formColumn->addWidget(gapPanel_);

    theoryPanel_ = group(p);
    auto* marksRow = new QHBoxLayout;
    auto* marksColumn = new QVBoxLayout;
    marksColumn->addWidget(new StyledLabel(QStringLiteral("Marks"), Qb::small()));
    marks_ = new QLineEdit(start.marks);
    marks_->setObjectName(QStringLiteral("marksBox"));
    marks_->setFixedWidth(140);
    // Digits alone go in; a number outside 1 to 100 says why under the box
    // and keeps Save off.
    StyledLabel* marksWhy = numberRefusalLine("marksWhy");
    marksColumn->addWidget(marks_);
    marksColumn->addWidget(marksWhy);
    limitNumberBox(marks_, marksWhy, numberBetween(1, 100, QStringLiteral("Marks from 1 to 100")));
    connect(marks_, &QLineEdit::textEdited, this, refresh);
    marksRow->addLayout(marksColumn);
    marksRow->addWidget(note(QStringLiteral("What the question carries, 1 to 100. You give each answer up to this, in "
                                            "halves if you like, and students see it once you release the results.")),
                        1);
    p->addLayout(marksRow);
    formColumn->addWidget(theoryPanel_);

    optionsPanel_ = group(p, QStringLiteral("Options"));
    p->addWidget(note(QStringLiteral("Four or five. Choose the right one.")));
    keepOptions_ = new QCheckBox(QStringLiteral("Keep the options in this order when options are shuffled"));
    keepOptions_->setObjectName(QStringLiteral("keepOptions"));
    connect(keepOptions_, &QCheckBox::clicked, this, [this](bool on) {
        q_.keepOptions = on;
        markNeedsRebuild();
    });
    p->addWidget(keepOptions_);
    p->addWidget(note(QStringLiteral("For \"All of the above\", \"Both A and C\" and the like.")));
    for (int i = 0; i < 5; ++i) {
        const QString letter(QChar(u'A' + i));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // One right letter at a time, kept by the working copy rather than
        // by an exclusive group: Qt takes every unchosen button of an
        // exclusive group out of the Tab chain, and each letter must be
        // reachable by Tab (after the option boxes) and chosen by Space.
        right_[i] = new QRadioButton;
        right_[i]->setObjectName(QStringLiteral("right-") + letter);
        right_[i]->setAutoExclusive(false);
        right_[i]->setAccessibleName(letter + QStringLiteral(" is the right option"));
        right_[i]->setToolTip(QStringLiteral("Make ") + letter + QStringLiteral(" the right option"));
        connect(right_[i], &QRadioButton::clicked, this, [this, letter] {
            q_.correct = letter;
            for (int j = 0; j < 5; ++j) right_[j]->setChecked(q_.correct == QString(QChar(u'A' + j)));
            markNeedsRebuild();
        });
        row->addWidget(right_[i]);
        badges_[i] = new OptionBadge(letter);
        badges_[i]->setObjectName(QStringLiteral("badge-") + letter);
        row->addWidget(badges_[i]);
        options_[i] = new QbmInput({1, 1, i == 4 ? QStringLiteral("A fifth option, if you want one") : QStringLiteral("Option ") + letter,
                                    QString(), true});
        options_[i]->setObjectName(QStringLiteral("option-") + letter);
        options_[i]->setText(start.options[i]);
        connect(options_[i], &QbmInput::changed, this, refresh);
        row->addWidget(options_[i], 1);
        p->addLayout(row);
    }
    formColumn->addWidget(optionsPanel_);

    formColumn->addWidget(group(p));
    explanationTitle_ = new StyledLabel(QString(), Qb::title());
    explanationTitle_->setObjectName(QStringLiteral("explanationTitle"));
    p->addWidget(explanationTitle_);
    explanationNote_ = note(QString());
    explanationNote_->setObjectName(QStringLiteral("explanationNote"));
    p->addWidget(explanationNote_);
    explanation_ = new QbmInput({2, 6, QString(), QString(), false});
    explanation_->setObjectName(QStringLiteral("explanationBox"));
    explanation_->setText(start.explanation);
    connect(explanation_, &QbmInput::changed, this, refresh);
    p->addWidget(explanation_);
    // Tab goes from option to option, so the five are typed straight
    // through, and then along the right-option buttons, each chosen by Space:
    // the buttons move from their rows to after the last option box (the
    // boxes stay whole in the chain, the tools inside them left out).
    QWidget* previous = options_[4]->editor();
    for (QRadioButton* right : right_) {
        QWidget::setTabOrder(previous, right);
        previous = right;
    }
    QWidget::setTabOrder(previous, explanation_->editor());

    // The form and the preview: side by side when wide, else one column
    // (arrange()).
    const auto scrollArea = [](const char* name) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QString::fromUtf8(name));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return scroll;
    };
    auto* body = new QWidget(this);
    auto* sides = new QHBoxLayout(body);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(0);
    formScroll_ = scrollArea("formColumn");
    auto* formPane = new QWidget;
    formPane_ = new QVBoxLayout(formPane);
    formPane_->setContentsMargins(0, 0, 0, 0);
    formPane_->setSpacing(0);
    formPane_->addWidget(form_);
    formPane_->addStretch(1);
    formScroll_->setWidget(formPane);
    sides->addWidget(formScroll_, 6);
    rule_ = new QFrame;
    rule_->setFixedWidth(1);
    rule_->setAutoFillBackground(true);
    QPalette ruleColour = rule_->palette();
    ruleColour.setColor(QPalette::Window, QColor::fromRgba(palette::cardBorder));
    rule_->setPalette(ruleColour);
    sides->addWidget(rule_);
    previewScroll_ = scrollArea("previewColumn");
    previewScroll_->viewport()->setAutoFillBackground(true);
    QPalette tint = previewScroll_->viewport()->palette();
    tint.setColor(QPalette::Window, QColor::fromRgba(kPreviewGround));
    previewScroll_->viewport()->setPalette(tint);
    sides->addWidget(previewScroll_, 5);
    previewHolder_ = new QWidget;
    previewHolder_->setPalette(tint);
    auto* holderColumn = new QVBoxLayout(previewHolder_);
    holderColumn->setContentsMargins(24, 18, 24, 24);
    preview_ = new QuestionPreview;
    holderColumn->addWidget(preview_);
    holderColumn->addStretch(1);
    column->addWidget(body, 1);
    arrange();

    // Bottom bar.
    auto* bottom = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(20, 10, 20, 10);
    problems_ = new StyledLabel(QString(), Qb::small(QColor::fromRgba(kWarning)), bottom);
    problems_->setObjectName(QStringLiteral("problemsLine"));
    problems_->setWordWrap(true);
    problems_->setMaxLines(2);
    bottomRow->addWidget(problems_, 1);
    buttons_ = new QHBoxLayout;
    bottomRow->addLayout(buttons_);
    column->addWidget(bottom);
    markNeedsRebuild();
}

QWidget* QuestionEditorPage::make(const TQuestion& question, bool isNew) { return new QuestionEditorPage(question, isNew); }

void QuestionEditorPage::install() { setQuestionEditor(&QuestionEditorPage::make); }

TeacherApp& QuestionEditorPage::app() { return TeacherScope::read(this); }

bool QuestionEditorPage::canChange() { return app().canChange(q_.authorId); }

QuestionForm QuestionEditorPage::form() const {
    QuestionForm f;
    f.stem = stem_->text();
    f.topic = topic_->text();
    f.explanation = explanation_->text();
    f.alt = alt_->text();
    f.answers = answers_->text();
    f.marks = marks_->text();
    for (int i = 0; i < 5; ++i) f.options[i] = options_[i]->text();
    return f;
}

void QuestionEditorPage::collect() { collectForm(q_, form(), !newImage_ && !pictureRemoved_); }

std::optional<QByteArray> QuestionEditorPage::currentPicture() {
    if (pictureRemoved_) return std::nullopt;
    if (newImage_) return newImage_;
    return app().imageOf(q_.uuid);
}

void QuestionEditorPage::setKind(const QString& type) {
    q_.type = type;
    markNeedsRebuild();
}

void QuestionEditorPage::takePicture(const QByteArray& bytes) {
    if (const std::optional<QString> refusal = pictureRefusal(bytes)) {
        showMessageToast(*refusal, this, 4000);
        return;
    }
    newImage_ = bytes;
    pictureRemoved_ = false;
    markNeedsRebuild();
}

QCoro::Task<void> QuestionEditorPage::pickPicture() {
    QPointer<QuestionEditorPage> self(this);
    // The choice is made before the co_await: GCC 12 cannot keep a braced
    // list's backing array in a coroutine's frame.
    FileChoice choice{.title = QStringLiteral("Choose a picture"),
                      .nameFilters = {QStringLiteral("Pictures (*.png *.jpg *.jpeg)")}};
    const std::optional<QString> path = co_await FileChooser::choose(this, std::move(choice));
    if (!self || !path) co_return;
    QFile file(*path);
    // Read no more than one byte past the limit: a larger file is refused anyway.
    if (!file.open(QIODevice::ReadOnly)) {
        showMessageToast(QStringLiteral("That file could not be read."), this);
        co_return;
    }
    const QByteArray bytes = file.read(kMaxPictureBytes + 1);
    takePicture(bytes);
}

void QuestionEditorPage::removePicture() {
    newImage_.reset();
    pictureRemoved_ = true;
    markNeedsRebuild();
}

void QuestionEditorPage::save(bool another) {
    collect();
    if (pictureRemoved_) q_.imageKey.reset();
    if (q_.status == QLatin1String("retired")) q_.status = QStringLiteral("draft");
    TeacherApp& teacher = app();
    teacher.saveQuestion(q_, newImage_ ? std::optional<QuestionImage>(QuestionImage{*newImage_}) : std::nullopt,
                         pictureRemoved_);
    if (setup_.onSaved) setup_.onSaved(q_);
    showMessageToast(questionSavedNotice(q_.localProblems(), bool(setup_.onSaved)), this);
    if (another) {
        TQuestion next = teacher.newQuestion(q_.subjectId);
        next.topic = q_.topic;
        next.classLevel = q_.classLevel;
        // The next question of a passage belongs to it too ("questions 1 to
        // 3" is written once for them all); its place in the set is its own.
        if (q_.group) {
            next.group = TGroup::fromJson(q_.group->toJson());
            next.groupChanged = true;
        }
        replaceWith(new QuestionEditorPage(next, true, Setup{std::nullopt, setup_.note, setup_.onSaved}));
        return;
    }
    // The opener's wait ends with the saved question's uuid.
    closePage(QVariant(q_.uuid));
}

Json QuestionEditorPage::leaveState() {
    collect();
    Json state = q_.toJson();
    const QuestionForm boxes = form();
    Json texts = Json::array({boxes.stem, boxes.topic, boxes.explanation, boxes.alt, boxes.answers, boxes.marks});
    for (const QString& option : boxes.options) texts.push_back(option);
    state["boxes"] = std::move(texts);
    state["picture"] = newImage_ ? QString::fromLatin1(QCryptographicHash::hash(*newImage_, QCryptographicHash::Sha256).toHex())
                                 : QString();
    state["pictureRemoved"] = pictureRemoved_;
    return state;
}

QCoro::Task<void> QuestionEditorPage::leave() {
    // Only what differs from what is stored asks: an edit undone does not.
    QPointer<QuestionEditorPage> self(this);
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = leaveEditor(this, canChange() && leaveState() != opened_, [self] {
        if (self) self->closePage();
    });
    co_await std::move(started);
}

void QuestionEditorPage::retire() {
    app().retireQuestion(q_);
    closePage();
}

void QuestionEditorPage::ownCopy() {
    const TQuestion copy = app().copyQuestion(q_);
    replaceWith(new QuestionEditorPage(copy, false));
}

void QuestionEditorPage::replaceWith(QWidget* page) {
    page->setObjectName(QStringLiteral("questionEditor"));
    if (PageStack* stack = PageStack::of(this)) {
        (void)stack->replace(page);
        return;
    }
    delete page;
}

void QuestionEditorPage::closePage(const QVariant& result) {
    PageStack* stack = PageStack::of(this);
    if (stack && stack->top() == this) stack->pop(result);
}

bool QuestionEditorPage::sideBySide() const { return previewScroll_->isVisibleTo(this); }

void QuestionEditorPage::arrange() {
    const bool wide = width() > kSideBySide;
    if (arranged_ && wide == sideBySide()) return;
    arranged_ = true;
    if (wide) {
        formPane_->removeWidget(previewHolder_);
        previewScroll_->setWidget(previewHolder_);
    } else {
        (void)previewScroll_->takeWidget();
        previewHolder_->setAutoFillBackground(false); // the scroll area had set it
        formPane_->insertWidget(1, previewHolder_);
    }
    previewHolder_->show();
    rule_->setVisible(wide);
    previewScroll_->setVisible(wide);
}

void QuestionEditorPage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    arrange();
}

QStringList QuestionEditorPage::topicsOffered() const { return topicModel_->stringList(); }

void QuestionEditorPage::offerTopics() { topicModel_->setStringList(matchingTopics(topics_, topic_->text())); }

void QuestionEditorPage::rebuild() {
    TeacherApp& teacher = TeacherScope::of(this);
    const QList<SchoolSubject> subjects = teacher.subjects();
    if (!std::exchange(subjectDefaulted_, true)) {
        if (q_.subjectId == 0 && !subjects.isEmpty()) q_.subjectId = subjects.first().id;
        // A sync may bring new topics: read them again at the next redraw.
        connect(&teacher, &Notifier::changed, this, [this] { topicsSubject_.reset(); });
    }
    // The suggestions are read when the subject changes, not at every keystroke.
    if (topicsSubject_ != q_.subjectId) {
        topicsSubject_ = q_.subjectId;
        QuestionBank* bank = teacher.bank();
        topics_ = topicSuggestions(teacher.roster().topics, bank ? bank->topics(q_.subjectId) : QList<TopicInfo>{},
                                   q_.subjectId);
        offerTopics();
    }
    const bool mayChange = canChange();
    collect();
    if (opened_.is_null()) opened_ = leaveState();
    const QStringList problems = q_.localProblems();
    const QString kind = kindOf(q_);

    title_->setText(setup_.note ? QStringLiteral("Change a question")
                    : isNew_    ? QStringLiteral("Write a question")
                    : mayChange ? QStringLiteral("Change a question")
                                : QStringLiteral("A question"));
    subtitle_->setText(setup_.note ? *setup_.note
                       : !mayChange ? QStringLiteral("Written by ") + teacher.authorName(q_.authorId)
                       : kind == QLatin1String("gap") ? QStringLiteral("Fill in the gap: students type it; marked at once")
                       : kind == QLatin1String("theory") ? QStringLiteral("Theory: students write it; you mark it")
                                                         : QStringLiteral("Objective: four or five options, one right"));
    // A keystroke redraws the page: what did not change is left as it is.
    if (std::exchange(pendingShown_, q_.dirty) != q_.dirty) {
        while (QLayoutItem* item = pending_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (q_.dirty) pending_->addWidget(new PendingMark(std::nullopt, 0));
    }

    QList<std::pair<qint64, QString>> subjectNames;
    for (const SchoolSubject& s : subjects) subjectNames.append({s.id, s.name});
    if (subjectNames != shownSubjects_) {
        shownSubjects_ = subjectNames;
        subject_->clear();
        for (const auto& [id, name] : subjectNames) subject_->addItem(name, id);
    }
    subject_->setCurrentIndex(subject_->findData(q_.subjectId));
    level_->setCurrentIndex(q_.classLevel ? level_->findData(*q_.classLevel) : 0);
    if (std::exchange(shownKind_, kind) != kind)
        for (int i = 0; i < 3; ++i) {
            kinds_[i]->setChecked(kKinds[i] == kind);
            setButtonKind(kinds_[i], kKinds[i] == kind ? ButtonKind::filled : ButtonKind::outlined);
        }
    const std::optional<QByteArray> picture = currentPicture();
    const bool hasPicture = picture.has_value();
    pickButton_->setText(hasPicture ? QStringLiteral("Change the picture") : QStringLiteral("Add a picture"));
    removeButton_->setVisible(hasPicture);
    altRow_->setVisible(hasPicture);
    gapPanel_->setVisible(kind == QLatin1String("gap"));
    theoryPanel_->setVisible(kind == QLatin1String("theory"));
    optionsPanel_->setVisible(kind == QLatin1String("single_choice"));
    keepOptions_->setChecked(q_.keepOptions);
    const bool motion = PrefsScope::motionIfProvided(this);
    for (int i = 0; i < 5; ++i) {
        const bool right = q_.correct == QString(QChar(u'A' + i));
        right_[i]->setChecked(right);
        badges_[i]->setRight(right, motion);
    }
    const bool theory = kind == QLatin1String("theory");
    explanationTitle_->setText(theory ? QStringLiteral("Model answer (optional)") : QStringLiteral("Explanation (optional)"));
    explanationNote_->setText(theory ? QStringLiteral("What a full answer says. You see it while marking; students see it "
                                                      "in practice, and once results are released.")
                                     : QStringLiteral("Why the answer is right. Students see it in practice, and once "
                                                      "results are released."));
    groupPanel_->present(teacher);
    form_->setEnabled(mayChange);

    preview_->present({q_, stem_->text(), picture, problems, teacher.diagramsOf(q_)});

    problems_->setText(mayChange && !problems.isEmpty() ? QStringLiteral("Still a draft: ") + problems.join(QLatin1Char(' '))
                                                        : QString());
    const QString buttons = !mayChange ? QStringLiteral("copy")
                            : isNew_   ? QStringLiteral("new")
                                       : QStringLiteral("change ") + q_.status;
    // Save stays off while the marks box refuses what it holds.
    const bool refused = numberRefused(marks_) && marks_->isVisibleTo(this);
    if (std::exchange(shownButtons_, buttons) == buttons) {
        for (const char* name : {"saveButton", "saveAnotherButton"})
            if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(!refused);
        return;
    }
    while (QLayoutItem* item = buttons_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto button = [this, refused](const QString& text, const char* name, ButtonKind look,
                                        std::function<void()> act, bool saves = false) {
        auto* b = new QPushButton(text);
        if (saves) b->setEnabled(!refused);
        b->setObjectName(QString::fromUtf8(name));
        setButtonKind(b, look);
        connect(b, &QPushButton::clicked, this, [act] { act(); });
        buttons_->addWidget(b);
    };
    if (!mayChange) {
        button(QStringLiteral("Make my own copy"), "ownCopyButton", ButtonKind::filled, [this] { ownCopy(); });
        return;
    }
    if (!isNew_ && q_.status != QLatin1String("retired"))
        button(QStringLiteral("Retire"), "retireButton", ButtonKind::text, [this] { retire(); });
    if (isNew_ && (!setup_.note || setup_.onSaved))
        button(QStringLiteral("Save and write another"), "saveAnotherButton", ButtonKind::outlined, [this] { save(true); },
               true);
    button(QStringLiteral("Save"), "saveButton", ButtonKind::filled, [this] { save(false); }, true);
}

} // namespace qb
