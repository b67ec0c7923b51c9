#include "quillbrook_desktop/teacher/pages/import/question_import_page.h"
#include "quillbrook_desktop/teacher/views/browser_link.h"

#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/effect_hold.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/teacher/pages/import/card_face.h"
#include "quillbrook_desktop/teacher/pages/import/edit_dialog.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr QRgb kGreen = 0xFF15803D;
constexpr QRgb kGreenFill = 0xFFDCFCE7;
constexpr QRgb kAmber = 0xFFB54708;
constexpr QRgb kAmberFill = 0xFFFEF0C7;
constexpr QRgb kGrey = 0xFF5F6690;
constexpr QRgb kGreyFill = 0xFFEEF0F6;
constexpr QRgb kRed = 0xFFB42318;
constexpr QRgb kPink = 0xFFFEE4E2;
constexpr QRgb kDarkBlue = 0xFF1E3A8A;
constexpr QRgb kLightBlue = 0xFFE0EDFF;
constexpr QRgb kPurple = 0xFF7C3AED;
constexpr QRgb kBlueBar = 0xFF1668FF;
constexpr int kWideWays = 820;
constexpr int kFadeMs = 260;

const QString kNothingCopied = QStringLiteral(
    "Nothing is copied yet. In Word, select the questions (Ctrl+A) and copy them (Ctrl+C), then press this again.");
const QString kUnreachable = QStringLiteral("The server that read this file cannot be reached now. Try again when connected.");
// A paper of questions with its pictures is well below this; a larger file
// is refused before it is read into memory.
constexpr qint64 kMaxImportBytes = 20 * 1024 * 1024;
const QString kImportTooLarge = QStringLiteral(
    "That file is larger than 20 MB. Save it with smaller pictures, or split it, and choose it again.");

QColor rgb(QRgb c) { return QColor::fromRgba(c); }

StyledLabel* words(const QString& text, const TextStyle& style, QWidget* parent = nullptr) {
    auto* label = new StyledLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

QbmView* markup(const QString& text, const DiagramMap& diagrams, double size = 14) {
    auto* view = new QbmView(text);
    QbmTextStyle style;
    style.size = size;
    view->setBaseStyle(style);
    view->setAssets(diagrams);
    return view;
}

QPushButton* button(const QString& text, const QString& icon, ButtonKind kind, const char* name, QColor ink = rgb(palette::primary)) {
    auto* b = new QPushButton(icon.isEmpty() ? QIcon() : glyphIcon(icon, kind == ButtonKind::filled ? QColor(Qt::white) : ink, 18), text);
    b->setObjectName(QString::fromLatin1(name));
    setButtonKind(b, kind);
    b->setAutoDefault(false);
    return b;
}

QWidget* column(QVBoxLayout** layout, int spacing = 10) {
    auto* box = new QWidget;
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return box;
}

// A panel of one icon and a text, in a fill and ink.
QWidget* notice(const QString& icon, const QString& text, QRgb fill, QRgb ink, const char* name) {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new Icon(icon, 20, rgb(ink)), 0, Qt::AlignTop);
    row->addWidget(words(text, Qb::text(rgb(ink))), 1);
    auto* panel = new Panel(inner, QMargins(14, 10, 14, 10), rgb(fill), rgb(fill), 12);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// Fades a body in over the cross-fade time while motion is on.
void fadeIn(QWidget* widget) {
    if (PlatformMotion::instance().disableAnimations()) return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    holdInnerEffects(widget, effect);
    auto* anim = new QPropertyAnimation(effect, "opacity", widget);
    anim->setDuration(kFadeMs);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(anim, &QPropertyAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

// An option's row: a green border and a light green fill while it holds
// the answer. The change animates over 160 ms while motion is on; `changed`
// hears of each new look (the card's face is painted from a picture).
class OptionRow : public QWidget {
public:
    explicit OptionRow(std::function<void()> changed) : changed_(std::move(changed)) {
        anim_.setDuration(160);
        anim_.setStartValue(0.0);
        anim_.setEndValue(1.0);
        QObject::connect(&anim_, &QVariantAnimation::valueChanged, this, [this] { repaint(); });
    }
    void setMarked(bool marked) {
        if (marked == marked_) return;
        marked_ = marked;
        anim_.stop();
        if (PlatformMotion::instance().disableAnimations() || !isVisible()) {
            shown_ = marked ? 1 : 0;
            repaint();
            return;
        }
        anim_.setDirection(marked ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        anim_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double t = anim_.state() == QAbstractAnimation::Running ? anim_.currentValue().toDouble() : shown_ = marked_ ? 1 : 0;
        if (t <= 0) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = rgb(kGreenFill), border = rgb(kGreen);
        fill.setAlphaF(t);
        border.setAlphaF(t);
        p.setPen(QPen(border, 1.5));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
    }

private:
    void repaint() {
        update();
        changed_();
    }

    std::function<void()> changed_;
    bool marked_ = false;
    double shown_ = 0;
    QVariantAnimation anim_;
};

// Two cards side by side above 820 px, one above the other at or below.
class WaysRow : public QWidget {
public:
    explicit WaysRow(QBoxLayout* layout) : layout_(layout) { setLayout(layout); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        layout_->setDirection(event->size().width() > kWideWays ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }

private:
    QBoxLayout* layout_;
};

} // namespace

// ---- One item's card ----------------------------------------------------------------

ImportItemCard::ImportItemCard(const ImportItem& item, const DiagramMap& diagrams, bool first, bool fromWord, QWidget* parent)
    : QWidget(parent), item_(item) {
    setObjectName(QStringLiteral("item_%1").arg(item.row));
    QVBoxLayout* col = nullptr;
    QWidget* inner = column(&col, 10);

    auto* titleRow = new QHBoxLayout;
    keep_ = new FaceCheckBox(inner);
    keep_->setObjectName(QStringLiteral("keep"));
    keep_->setAccessibleName(QStringLiteral("Keep"));
    keep_->setChecked(true);
    title_ = new StyledLabel(importCardTitle(item, fromWord), Qb::text(rgb(palette::ink)).withWeight(600), inner);
    title_->setObjectName(QStringLiteral("cardTitle"));
    title_->setWordWrap(true);
    status_ = new Chip(QString(), {}, {}, {}, inner);
    status_->setObjectName(QStringLiteral("statusChip"));
    showAttention(item.status == QLatin1String("draft"));
    titleRow->addWidget(keep_);
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(status_);
    col->addLayout(titleRow);

    QbmView* stem = markup(item.viewStem.value_or(item.stem), diagrams, 16);
    stem->setObjectName(QStringLiteral("stem"));
    col->addWidget(stem);

    if (item.type == QLatin1String("single_choice")) {
        QStringList shown;
        for (const QString& letter : importLetters()) {
            const QString text = item.viewOptions.value(letter);
            if (text.isEmpty()) continue;
            shown.append(letter);
            auto* rowBox = new OptionRow([this] {
                if (face_) face_->invalidate();
            });
            auto* row = new QHBoxLayout(rowBox);
            row->setContentsMargins(10, 6, 10, 6);
            row->addWidget(new StyledLabel(letter, Qb::text(rgb(palette::ink)).withWeight(700)));
            row->addWidget(markup(text, diagrams), 1);
            auto* answerWord = new StyledLabel(QStringLiteral("answer"), Qb::small(rgb(kGreen)));
            answerWord->setObjectName(QStringLiteral("answerWord"));
            row->addWidget(answerWord);
            rowBox->setObjectName(QStringLiteral("option_") + letter);
            rows_.insert(letter, rowBox);
            answerWords_.insert(letter, answerWord);
            col->addWidget(rowBox);
        }
        auto* answerRow = new QHBoxLayout;
        answerRow->addWidget(new StyledLabel(QStringLiteral("Answer"), Qb::small()));
        answerBox_ = new QComboBox(inner);
        answerBox_->setObjectName(QStringLiteral("answerBox"));
        answerBox_->setAccessibleName(QStringLiteral("Answer"));
        answerBox_->addItem(QStringLiteral("Not chosen"));
        for (const QString& letter : shown) answerBox_->addItem(letter, letter);
        answerBox_->setEnabled(item.status != QLatin1String("skip"));
        answerRow->addWidget(answerBox_);
        if (item.keepOrder) answerRow->addWidget(new StyledLabel(QStringLiteral("Options stay in this order when shuffled"), Qb::small()));
        answerRow->addStretch(1);
        col->addLayout(answerRow);
        connect(answerBox_, &QComboBox::activated, this, [this](int index) {
            const QVariant letter = answerBox_->itemData(index);
            emit answerChosen(item_.row, letter.isValid() ? std::optional<QString>(letter.toString()) : std::nullopt);
        });
    } else if (item.type == QLatin1String("gap")) {
        auto* accepted = words(QStringLiteral("Accepted answers: ") +
                                   (item.accepted.isEmpty() ? QStringLiteral("—") : item.accepted.join(QStringLiteral(" · "))),
                               Qb::text());
        accepted->setObjectName(QStringLiteral("accepted"));
        col->addWidget(accepted);
    }
    if (item.explanation && !item.explanation->isEmpty()) {
        auto* panel = new Panel(markup(*item.explanation, diagrams), QMargins(12, 8, 12, 8), rgb(kLightBlue), rgb(kLightBlue), 10);
        panel->setObjectName(QStringLiteral("explanation"));
        col->addWidget(panel);
    }
    for (const QString& problem : item.problems) {
        StyledLabel* line = words(QStringLiteral("• ") + problem, Qb::small(rgb(kAmber)).withSize(12.5));
        line->setObjectName(QStringLiteral("problemLine"));
        problems_.append(line);
        col->addWidget(line);
    }
    for (const QString& note : item.notes) col->addWidget(words(QStringLiteral("· ") + note, Qb::small(rgb(kGrey)).withSize(12.5)));

    auto* actions = new QHBoxLayout;
    edit_ = button(QStringLiteral("Edit"), QStringLiteral("edit"), ButtonKind::text, "editButton");
    actions->addWidget(edit_);
    if (fromWord && !first) {
        join_ = button(QStringLiteral("Join to the question before"), QStringLiteral("merge"), ButtonKind::text, "joinButton");
        actions->addWidget(join_);
        connect(join_, &QPushButton::clicked, this, [this] { emit joinAsked(item_.row); });
    }
    actions->addStretch(1);
    col->addLayout(actions);
    connect(edit_, &QPushButton::clicked, this, [this] { emit editAsked(item_.row); });
    connect(keep_, &QCheckBox::clicked, this, [this](bool on) { emit keepToggled(item_.row, on); });

    auto* card = new Panel(inner, QMargins(16, 14, 16, 12), rgb(palette::white), rgb(palette::cardBorder), 16);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    face_ = new CardFace(this, card, {static_cast<FaceCheckBox*>(keep_)});
    setAnswer(item.answer);
}

bool ImportItemCard::marked(const QString& letter) const {
    const QWidget* word = answerWords_.value(letter);
    return word && !word->isHidden();
}

double ImportItemCard::opacity() const { return kept_ ? 1.0 : 0.55; }

void ImportItemCard::setKept(bool kept, bool animate) {
    if (kept == kept_) return;
    kept_ = kept;
    keep_->setChecked(kept);
    face_->fadeTo(kept ? 0.0 : 0.45, animate && !PlatformMotion::instance().disableAnimations());
}

void ImportItemCard::setAnswer(const std::optional<QString>& answer) {
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        const bool on = answer == it.key();
        static_cast<OptionRow*>(it.value())->setMarked(on);
        answerWords_.value(it.key())->setVisible(on);
    }
    if (answerBox_) {
        const int index = std::max(0, answer ? answerBox_->findData(*answer) : 0);
        if (index != answerBox_->currentIndex() && face_) face_->invalidate();
        answerBox_->setCurrentIndex(index);
    }
}

void ImportItemCard::setNeedsAttention(bool needs) {
    if (item_.status != QLatin1String("draft") || needs == needsAttention_) return;
    showAttention(needs);
    if (face_) face_->invalidate();
}

void ImportItemCard::showAttention(bool needs) {
    needsAttention_ = needs;
    const bool ready = item_.status == QLatin1String("ready") || (item_.status == QLatin1String("draft") && !needs);
    status_->setLook(ready ? QStringLiteral("Ready") : needs ? QStringLiteral("Needs attention") : QStringLiteral("Left out"),
                     rgb(ready ? kGreenFill : needs ? kAmberFill : kGreyFill), rgb(ready ? kGreen : needs ? kAmber : kGrey));
    // What kept the row a draft is mended: its problems no longer stand.
    for (StyledLabel* line : problems_) line->setVisible(needs || item_.status != QLatin1String("draft"));
}

void ImportItemCard::setBusy(bool busy) {
    keep_->setEnabled(!busy && item_.status != QLatin1String("skip"));
    edit_->setEnabled(!busy);
    if (join_) join_->setEnabled(!busy);
}

// ---- The page -------------------------------------------------------------------------

QuestionImportPage::QuestionImportPage(Setup setup, QWidget* parent) : View(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("questionImport"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, rgb(palette::page));
    setPalette(colours);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("titleBar"));
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 20, 10);
    barRow->setSpacing(12);
    auto* back = new QPushButton(glyphIcon(QStringLiteral("arrow_back"), rgb(palette::ink), 20), QString(), bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setToolTip(QStringLiteral("Back"));
    setButtonKind(back, ButtonKind::text);
    connect(back, &QPushButton::clicked, this, [this] { close(); });
    barRow->addWidget(back);
    auto* tile = new Panel(new Icon(QStringLiteral("local_library"), 24, rgb(palette::primary)), QMargins(10, 10, 10, 10),
                           rgb(kLightBlue), rgb(kLightBlue), 12);
    barRow->addWidget(tile);
    QVBoxLayout* titles = nullptr;
    QWidget* titleBox = column(&titles, 2);
    title_ = new StyledLabel(QString(), Qb::title(), titleBox);
    title_->setObjectName(QStringLiteral("importTitle"));
    subtitle_ = new StyledLabel(setup_.into ? QStringLiteral("Into \"") + *setup_.into + QStringLiteral("\" and the question bank")
                                            : QStringLiteral("Into the question bank"),
                                Qb::small(), titleBox);
    subtitle_->setObjectName(QStringLiteral("importSubtitle"));
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    barRow->addWidget(titleBox, 1);
    page->addWidget(bar);

    auto* holder = new QWidget(this);
    holder_ = new QVBoxLayout(holder);
    holder_->setContentsMargins(0, 0, 0, 0);
    page->addWidget(holder, 1);

    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("importFooter"));
    footer_->setAutoFillBackground(true);
    footer_->setPalette(white);
    auto* footRow = new QHBoxLayout(footer_);
    footRow->setContentsMargins(24, 12, 24, 12);
    aside_ = button(QStringLiteral("Set this file aside"), QStringLiteral("close"), ButtonKind::text, "asideButton");
    add_ = button(QString(), QStringLiteral("check"), ButtonKind::filled, "addButton");
    footRow->addWidget(aside_);
    footRow->addStretch(1);
    footRow->addWidget(add_);
    footer_->hide();
    page->addWidget(footer_);
    connect(aside_, &QPushButton::clicked, this, [this] { spawn(setAside(), "set aside"); });
    connect(add_, &QPushButton::clicked, this, [this] { spawn(add(), "add questions"); });
    markNeedsRebuild();
}

TeacherApp& QuestionImportPage::app() { return TeacherScope::read(this); }

QuestionImportPage::State QuestionImportPage::state() const {
    if (!file_) return busy_ ? State::reading : State::start;
    return busy_ ? State::reviewBusy : State::review;
}

ImportItemCard* QuestionImportPage::card(qint64 row) const { return cards_.value(row); }
QList<ImportItemCard*> QuestionImportPage::cards() const { return cards_.values(); }

bool QuestionImportPage::waysSideBySide() const {
    return ways_ && ways_->direction() == QBoxLayout::LeftToRight;
}

void QuestionImportPage::rebuild() {
    TeacherApp& teacher = TeacherScope::of(this);
    if (!started_) {
        if (setup_.subjectId) subject_ = setup_.subjectId;
        else {
            const QList<SchoolSubject> subjects = teacher.subjects();
            if (!subjects.isEmpty()) subject_ = subjects.first().id;
        }
        started_ = true;
    }
    // Only the start screen shows what the teacher object holds (its subjects).
    if (state() == State::start) shownBody_ = -1;
    showBody();
}

void QuestionImportPage::showBody() {
    title_->setText(file_ ? QStringLiteral("Check the questions") : QStringLiteral("Add many questions at once"));
    const int wanted = file_ ? 2 : busy_ ? 1 : 0;
    if (wanted == shownBody_ && wanted != 0) {
        if (progress_) progress_->setVisible(busy_.has_value());
        for (ImportItemCard* c : std::as_const(cards_)) c->setBusy(busy_.has_value());
        updateFooter();
        return;
    }
    shownBody_ = wanted;
    if (body_) delete body_;
    cards_.clear();
    readyChip_ = attentionChip_ = nullptr;
    ways_ = nullptr;
    progress_ = nullptr;
    body_ = wanted == 0 ? startScreen() : wanted == 1 ? waitScreen() : review();
    holder_->addWidget(body_);
    fadeIn(body_);
    footer_->setVisible(file_ != nullptr);
    updateFooter();
}

QWidget* QuestionImportPage::startScreen() {
    auto* body = new PageBody;
    body->setObjectName(QStringLiteral("startScreen"));
    body->addChild(words(QStringLiteral("A paper typed in Word, an Excel sheet, or questions copied in Word: superscript and "
                                        "subscript (x², H₂O), bold, underline, equations and pictures come across as typed, and "
                                        "each set's instruction (synonyms, antonyms, a passage) stays with its questions. You "
                                        "check every question before anything is added."),
                         Qb::text()));
    if (!setup_.subjectId) {
        QVBoxLayout* col = nullptr;
        QWidget* box = column(&col, 4);
        col->addWidget(new StyledLabel(QStringLiteral("Subject"), Qb::small()));
        auto* subjects = new QComboBox;
        subjects->setObjectName(QStringLiteral("subjectBox"));
        subjects->setAccessibleName(QStringLiteral("Subject"));
        subjects->setFixedWidth(300);
        subjects->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        for (const SchoolSubject& s : app().subjects()) subjects->addItem(s.name, s.id);
        if (subject_) subjects->setCurrentIndex(subjects->findData(*subject_));
        connect(subjects, &QComboBox::activated, this, [this, subjects](int index) {
            subject_ = subjects->itemData(index).toLongLong();
        });
        col->addWidget(subjects, 0, Qt::AlignLeft);
        body->addChild(box);
    }
    if (error_) body->addChild(notice(QStringLiteral("error"), *error_, kPink, kRed, "errorPanel"));

    ways_ = new QBoxLayout(QBoxLayout::TopToBottom);
    ways_->setContentsMargins(0, 4, 0, 4);
    ways_->setSpacing(16);
    const auto way = [&](const QString& icon, QRgb ink, const QString& heading, const QString& text, QPushButton* action,
                         std::function<void()> tap) {
        QVBoxLayout* col = nullptr;
        QWidget* inner = column(&col, 10);
        col->addWidget(new Icon(icon, 30, rgb(ink)));
        col->addWidget(new StyledLabel(heading, Qb::title()));
        col->addWidget(words(text, Qb::text()));
        col->addStretch(1);
        col->addWidget(action, 0, Qt::AlignLeft);
        connect(action, &QPushButton::clicked, this, [tap] { tap(); });
        auto* card = new Panel(inner, QMargins(20, 20, 20, 20));
        return new HoverLift(card, tap);
    };
    auto* chooseButton = button(QStringLiteral("Choose a file"), QStringLiteral("folder_open"), ButtonKind::filled, "chooseButton");
    auto* pasteButton = button(QStringLiteral("Paste what I copied"), QStringLiteral("content_paste"), ButtonKind::filled, "pasteButton");
    QPalette purple = pasteButton->palette();
    purple.setColor(QPalette::Button, rgb(kPurple));
    pasteButton->setPalette(purple);
    pasteButton->setStyleSheet(QStringLiteral("QPushButton { background: #7C3AED; color: white; }"));
    ways_->addWidget(way(QStringLiteral("description"), palette::primary, QStringLiteral("A Word or Excel file"),
                         QStringLiteral("Choose the paper (.docx) or the sheet (.xlsx). Numbered questions, options down the "
                                        "page or along a line, tables, answer keys and pictures are all read."),
                         chooseButton, [this] { spawn(chooseFile(), "choose a file"); }),
                     1);
    ways_->addWidget(way(QStringLiteral("content_paste"), kPurple, QStringLiteral("Paste from Word"),
                         QStringLiteral("In Word, select the questions (Ctrl+A) and copy them (Ctrl+C). Then press Paste: the "
                                        "words, equations and pictures come with them."),
                         pasteButton, [this] { spawn(paste(), "paste"); }),
                     1);
    waysBox_ = new WaysRow(ways_);
    waysBox_->setObjectName(QStringLiteral("ways"));
    body->addChild(waysBox_);

    QVBoxLayout* how = nullptr;
    QWidget* howBox = column(&how, 8);
    how->addWidget(new StyledLabel(QStringLiteral("How to type a paper so it comes in perfectly"), Qb::title()));
    how->addWidget(words(QStringLiteral("Number each question (1. 2. 3.), give its options as A. B. C. D., and put the answer "
                                        "under it (Ans: B) or a key at the end (1. B  2. C). Put each instruction above its set "
                                        "of questions, and a passage under its instruction. Answers in bold on your own copy are "
                                        "read too, and the bold is taken off."),
                         Qb::text()));
    auto* links = new QHBoxLayout;
    auto* sample = button(QStringLiteral("Word sample paper"), QStringLiteral("download"), ButtonKind::outlined, "sampleButton");
    auto* sheet = button(QStringLiteral("Excel template"), QStringLiteral("download"), ButtonKind::outlined, "templateButton");
    const QString site = app().api().baseUrl();
    // Without a browser, each is offered as a file, as papers and slips are.
    const auto offer = [this, site](const char* file, const char* kind, const char* name) {
        const BrowserLink link{site + QStringLiteral("/templates/") + QLatin1String(file), QStringLiteral("Quillbrook Questions"),
                               QLatin1String(kind),
                               QStringLiteral("The %1 could not be opened in the browser.").arg(QLatin1String(name))};
        spawn(openInBrowser(this, app(), link), "open a template");
    };
    connect(sample, &QPushButton::clicked, this,
            [offer] { offer("Quillbrook-Questions-Sample.docx", "sample", "Word sample paper"); });
    connect(sheet, &QPushButton::clicked, this,
            [offer] { offer("Quillbrook-Questions-Template.xlsx", "template", "Excel template"); });
    links->addWidget(sample);
    links->addWidget(sheet);
    links->addStretch(1);
    how->addLayout(links);
    auto* howPanel = new Panel(howBox, QMargins(20, 18, 20, 18));
    howPanel->setObjectName(QStringLiteral("howPanel"));
    body->addChild(howPanel);
    return body;
}

QWidget* QuestionImportPage::waitScreen() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("waitScreen"));
    auto* col = new QVBoxLayout(box);
    col->addStretch(1);
    auto* spinner = new QProgressBar(box);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    col->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* text = new StyledLabel(busy_.value_or(QString()), Qb::text(), box);
    text->setObjectName(QStringLiteral("waitText"));
    col->addWidget(text, 0, Qt::AlignHCenter);
    col->addStretch(1);
    return box;
}

QWidget* QuestionImportPage::groupPanel(const ImportGroup& group, const DiagramMap& diagrams) {
    QVBoxLayout* col = nullptr;
    QWidget* inner = column(&col, 8);
    auto* heading = words(group.heading(), Qb::label(rgb(kDarkBlue)));
    heading->setObjectName(QStringLiteral("groupHeading"));
    col->addWidget(heading);
    if (group.instruction && !group.instruction->isEmpty()) {
        QString shown = *group.instruction;
        shown.replace(QStringLiteral("{questions}"), QStringLiteral("the questions that follow"));
        QbmView* view = markup(shown, diagrams);
        QbmTextStyle italic;
        italic.size = 14;
        italic.italic = true;
        view->setBaseStyle(italic);
        col->addWidget(new Panel(view, QMargins(12, 8, 12, 8), rgb(kLightBlue), rgb(kLightBlue), 10));
    }
    if (group.viewPassage && !group.viewPassage->isEmpty())
        col->addWidget(new Panel(markup(*group.viewPassage, diagrams), QMargins(12, 10, 12, 10), rgb(0xFFF7F8FB),
                                 rgb(palette::outline), 10));
    for (const QString& note : group.notes) col->addWidget(words(note, Qb::small(rgb(kAmber))));
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* bar = new QWidget;
    bar->setFixedWidth(4);
    bar->setAutoFillBackground(true);
    QPalette blue = bar->palette();
    blue.setColor(QPalette::Window, rgb(kBlueBar));
    bar->setPalette(blue);
    line->addWidget(bar);
    line->addWidget(inner, 1);
    auto* panel = new Panel(row, QMargins(0, 12, 14, 12));
    panel->setObjectName(QStringLiteral("groupPanel"));
    return panel;
}

QWidget* QuestionImportPage::review() {
    view_ = ImportFileView::of(file_->data());
    const ImportFileView& view = view_;
    DiagramMap diagrams;
    try {
        diagrams = file_->diagrams();
    } catch (const std::exception&) {
        // Pictures that cannot be read show as missing; the review goes on.
    }
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("review"));
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    progress_ = new QProgressBar(box);
    progress_->setObjectName(QStringLiteral("reviewProgress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(3);
    progress_->setVisible(busy_.has_value());
    outer->addWidget(progress_);
    auto* body = new PageBody({}, 14);
    outer->addWidget(body, 1);

    int drafts = 0, skipped = 0;
    for (const ImportItem& item : view.items) {
        if (item.status == QLatin1String("draft")) ++drafts;
        else if (item.status == QLatin1String("skip")) ++skipped;
    }
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("countChips"));
    auto* wrap = new WrapLayout(8, 8, chips);
    const auto chip = [&](const QString& text, QRgb fill, QRgb ink, const QString& icon = {}) {
        auto* c = new Chip(text, rgb(fill), rgb(ink), icon);
        wrap->addWidget(c);
        return c;
    };
    readyChip_ = chip(QString(), kGreenFill, kGreen);
    attentionChip_ = drafts > 0 ? chip(QString(), kAmberFill, kAmber) : nullptr;
    if (skipped > 0) chip(QStringLiteral("%1 left out").arg(skipped), kGreyFill, kGrey);
    const QString place = file_->reader() ? QStringLiteral("Read on this computer")
                          : file_->onExamServer() ? QStringLiteral("Read on the school's exam server")
                                                  : QStringLiteral("Read on Quillbrook online");
    chip(place, kLightBlue, kDarkBlue, QStringLiteral("dns"))->setObjectName(QStringLiteral("placeChip"));
    body->addChild(chips);

    for (const QString& note : view.notes)
        body->addChild(importNoteWarns(note) ? notice(QStringLiteral("error"), note, kPink, kRed, "warningNote")
                                             : notice(QStringLiteral("lightbulb"), note, kLightBlue, kDarkBlue, "adviceNote"));

    std::optional<QString> lastGroup;
    bool first = true;
    for (const ImportItem& item : view.items) {
        if (item.group) {
            if (item.group != lastGroup && view.groups.contains(*item.group)) {
                body->addChild(groupPanel(view.groups.value(*item.group), diagrams));
                lastGroup = item.group;
            }
        } else {
            lastGroup.reset();
        }
        auto* card = new ImportItemCard(item, diagrams, first, view.fromWord());
        first = false;
        card->setKept(importKept(item, dropped_), false);
        card->setAnswer(importAnswer(item, answers_));
        card->setNeedsAttention(importNeedsAttention(item, answers_));
        card->setBusy(busy_.has_value());
        cards_.insert(item.row, card);
        connect(card, &ImportItemCard::keepToggled, this, [this](qint64 row, bool on) { keep(row, on); });
        connect(card, &ImportItemCard::answerChosen, this,
                [this](qint64 row, std::optional<QString> answer) { choose(row, answer); });
        connect(card, &ImportItemCard::editAsked, this, [this](qint64 row) { spawn(edit(row), "edit an item"); });
        connect(card, &ImportItemCard::joinAsked, this, [this](qint64 row) { spawn(join(row), "join an item"); });
        if (item.group) {
            auto* indented = new QWidget;
            auto* pad = new QHBoxLayout(indented);
            pad->setContentsMargins(22, 0, 0, 0);
            pad->addWidget(card);
            body->addChild(indented);
        } else {
            body->addChild(card);
        }
    }

    updateCounts();

    if (!view.unused.isEmpty()) {
        QVBoxLayout* col = nullptr;
        QWidget* inner = column(&col, 8);
        col->addWidget(new StyledLabel(QStringLiteral("Not added"), Qb::title()));
        col->addWidget(words(QStringLiteral("These lines are not part of any question, so nothing is lost without you seeing it. "
                                            "If one belongs to a question, edit that question and add it."),
                             Qb::text()));
        for (const auto& [text, why] : view.unused) {
            auto* row = new QHBoxLayout;
            const bool amber = why == QLatin1String("unplaced") || why == QLatin1String("passage");
            row->addWidget(new Chip(unusedLabel(why).value_or(QStringLiteral("Not added")), rgb(amber ? kAmberFill : kGreyFill),
                                    rgb(amber ? kAmber : kGrey)),
                           0, Qt::AlignTop);
            row->addWidget(words(text, Qb::text()), 1);
            col->addLayout(row);
        }
        auto* panel = new Panel(inner, QMargins(18, 16, 18, 16));
        panel->setObjectName(QStringLiteral("unusedPanel"));
        body->addChild(panel);
    }
    return box;
}

void QuestionImportPage::updateFooter() {
    if (!file_) return;
    int kept = 0;
    for (const ImportItem& item : view_.items)
        if (importKept(item, dropped_)) ++kept;
    const QString text = importAddText(kept, setup_.into);
    if (text != add_->text()) {
        add_->setText(text);
        // The button holds its size: a count of the same width (a tick)
        // then lays nothing out again. Its size for a text is kept, as
        // measuring the text again cost as much as the rest of a tick's
        // own work.
        if (add_->font() != addHints_.font || add_->style() != addHints_.style) addHints_ = {add_->font(), add_->style(), {}};
        auto hint = addHints_.sizes.constFind(text);
        if (hint == addHints_.sizes.cend()) hint = addHints_.sizes.insert(text, add_->sizeHint());
        if (add_->minimumSize() != *hint || add_->maximumSize() != *hint) add_->setFixedSize(*hint);
    }
    add_->setEnabled(kept > 0 && !busy_);
    aside_->setEnabled(!busy_);
}

void QuestionImportPage::keep(qint64 row, bool kept) {
    if (kept) dropped_.remove(row);
    else dropped_.insert(row);
    if (ImportItemCard* c = card(row)) c->setKept(importKept(c->item(), dropped_));
    updateFooter();
}

void QuestionImportPage::choose(qint64 row, const std::optional<QString>& answer) {
    if (answer) answers_.insert(row, *answer);
    else answers_.remove(row);
    if (ImportItemCard* c = card(row)) {
        c->setAnswer(importAnswer(c->item(), answers_));
        c->setNeedsAttention(importNeedsAttention(c->item(), answers_));
    }
    updateCounts();
}

// The count chips follow the answers picked: a draft made whole counts ready.
void QuestionImportPage::updateCounts() {
    if (!readyChip_) return;
    int ready = 0, attention = 0;
    for (const ImportItem& item : view_.items) {
        if (item.status == QLatin1String("ready")) ++ready;
        else if (item.status == QLatin1String("draft")) ++(importNeedsAttention(item, answers_) ? attention : ready);
    }
    readyChip_->setLook(QStringLiteral("%1 ready").arg(ready), rgb(kGreenFill), rgb(kGreen));
    if (attentionChip_) {
        attentionChip_->setLook(QStringLiteral("%1 need attention").arg(attention), rgb(kAmberFill), rgb(kAmber));
        attentionChip_->setVisible(attention > 0);
    }
}

void QuestionImportPage::setBusy(std::optional<QString> text) {
    busy_ = std::move(text);
    showBody();
}

void QuestionImportPage::snack(const QString& message) { showMessageToast(message, this); }

void QuestionImportPage::close(const QVariant& result) {
    PageStack* stack = PageStack::of(this);
    if (stack && stack->top() == this) stack->pop(result);
}

QString QuestionImportPage::waitText() {
    TeacherApp& teacher = app();
    if (teacher.reader().available()) return QStringLiteral("Reading the questions…");
    if (teacher.examLink()) return QStringLiteral("Reading the questions on the school's exam server…");
    return QStringLiteral("Reading the questions on Quillbrook online…");
}

QCoro::Task<void> QuestionImportPage::chooseFile() {
    QPointer<QuestionImportPage> self(this);
    FileChoice choice;
    choice.title = QStringLiteral("Choose a Word or Excel file");
    choice.nameFilters = {QStringLiteral("Word or Excel (*.docx *.doc *.xlsx)")};
    const std::optional<QString> path = co_await FileChooser::choose(this, choice);
    if (!self || !path) co_return;
    const auto refuse = [&](const QString& why) {
        self->error_ = why;
        self->shownBody_ = -1;
        self->showBody();
    };
    // Judged before reading, and again by what was read (it may have grown).
    if (QFileInfo(*path).size() > kMaxImportBytes) {
        refuse(kImportTooLarge);
        co_return;
    }
    QFile f(*path);
    if (!f.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("The file could not be opened: ") + f.errorString());
        co_return;
    }
    QuestionImportInput input;
    input.bytes = f.read(kMaxImportBytes + 1);
    if (input.bytes->size() > kMaxImportBytes) {
        refuse(kImportTooLarge);
        co_return;
    }
    input.fileName = QFileInfo(*path).fileName();
    co_await self->read(std::move(input));
}

QCoro::Task<void> QuestionImportPage::paste() {
    const WordClipboard clip = setup_.readClipboard ? setup_.readClipboard() : WordClipboard::read();
    if (clip.isEmpty()) {
        error_ = kNothingCopied;
        shownBody_ = -1;
        showBody();
        co_return;
    }
    QuestionImportInput input;
    input.html = clip.html;
    input.rtf = clip.rtf;
    input.text = clip.text;
    co_await read(std::move(input));
}

QCoro::Task<void> QuestionImportPage::read(QuestionImportInput input) {
    if (busy_ || file_) co_return;
    QPointer<QuestionImportPage> self(this);
    TeacherApp& teacher = app();
    input.subjectId = subject_;
    error_.reset();
    setBusy(waitText());
    std::optional<QString> failure;
    try {
        QuestionFile read = co_await teacher.readQuestions(std::move(input));
        if (!self) co_return;
        self->file_ = std::make_shared<QuestionFile>(std::move(read));
        self->dropped_.clear();
        self->answers_.clear();
    } catch (const OfflineException&) {
        failure = QStringLiteral("Reading a Word or Excel file needs the school's exam server or Quillbrook online, and neither "
                                 "can be reached. Connect to the school network or the internet and try again, or use the website.");
    } catch (const SignedOutException&) {
        failure = QStringLiteral("You were signed out of Quillbrook online. Sign in again, then read the file.");
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        if (self) self->setBusy(std::nullopt);
        throw;
    }
    if (!self) co_return;
    self->error_ = failure;
    self->setBusy(std::nullopt);
}

QCoro::Task<bool> QuestionImportPage::attempt(std::function<QCoro::Task<void>()> work) {
    QPointer<QuestionImportPage> self(this);
    try {
        co_await work();
        co_return true;
    } catch (const OfflineException&) {
        if (self) self->snack(kUnreachable);
    } catch (const ApiException& e) {
        if (self) self->snack(e.message());
    } catch (...) {
        if (self) self->setBusy(std::nullopt);
        throw;
    }
    co_return false;
}

QCoro::Task<void> QuestionImportPage::call(std::function<QCoro::Task<void>(QuestionFile&)> change) {
    QPointer<QuestionImportPage> self(this);
    const std::shared_ptr<QuestionFile> file = file_;
    if (!file || busy_) co_return;
    setBusy(QStringLiteral("Saving…"));
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = attempt([change, file] { return change(*file); });
    co_await std::move(started);
    if (!self) co_return;
    // The file may have new items: draw the review again.
    self->shownBody_ = -1;
    self->setBusy(std::nullopt);
}

QCoro::Task<void> QuestionImportPage::join(qint64 row) {
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = call([row](QuestionFile& file) { return file.join(row); });
    co_await std::move(started);
}

QCoro::Task<void> QuestionImportPage::edit(qint64 row) {
    if (!file_ || busy_) co_return;
    QPointer<QuestionImportPage> self(this);
    const ImportFileView view = ImportFileView::of(file_->data());
    std::optional<ImportItem> item;
    for (const ImportItem& i : view.items)
        if (i.row == row) item = i;
    if (!item) co_return;
    const std::optional<Json> data = co_await EditDialog::edit(this, *item);
    if (!self || !data) co_return;
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = self->call([row, data](QuestionFile& file) { return file.edit(row, *data); });
    co_await std::move(started);
}

QCoro::Task<void> QuestionImportPage::setAside() {
    QPointer<QuestionImportPage> self(this);
    co_await call([](QuestionFile& file) { return file.discard(); });
    if (self) self->close();
}

QCoro::Task<void> QuestionImportPage::add() {
    if (!file_ || busy_) co_return;
    QPointer<QuestionImportPage> self(this);
    TeacherApp& teacher = app();
    const std::shared_ptr<QuestionFile> file = file_;
    const ImportFileView view = ImportFileView::of(file->data());
    QList<qint64> rows;
    for (const ImportItem& item : view.items)
        if (importKept(item, dropped_)) rows.append(item.row);
    const QMap<qint64, QString> answers = answers_;
    const std::optional<QString> into = setup_.into;
    const auto onAdded = setup_.onAdded;
    const auto onAnswerAny = setup_.onAnswerAny;
    setBusy(QStringLiteral("Adding the questions…"));
    auto counts = std::make_shared<std::optional<AddedCounts>>();
    // Called before the co_await: GCC 12 destroys a lambda made in one twice.
    auto started = attempt([&teacher, file, rows, answers, counts]() -> QCoro::Task<void> {
        *counts = AddedCounts::fromJson(co_await teacher.addQuestions(*file, rows, answers));
    });
    co_await std::move(started);
    if (!*counts) {
        if (self) self->setBusy(std::nullopt);
        co_return;
    }
    const AddedCounts added = **counts;
    if (onAdded) onAdded(added.ready);
    if (view.answerAny > 0 && onAnswerAny) onAnswerAny(view.answerAny);
    if (!self) co_return;
    const ReadPlace place = file->reader() ? ReadPlace::here : file->onExamServer() ? ReadPlace::examServer : ReadPlace::online;
    self->snack(importAddedNotice(added, into, place, teacher.syncProblem()));
    self->busy_.reset();
    self->close(QVariant(added.ready));
}

} // namespace qb
