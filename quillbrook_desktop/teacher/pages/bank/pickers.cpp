#include "quillbrook_desktop/teacher/pages/bank/pickers.h"

#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook/teacher/teacher_db.h"
#include "quillbrook_desktop/teacher/views/teacher_question_card.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <tuple>

namespace qb {

namespace {

QLineEdit* wordsBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setPlaceholderText(QStringLiteral("Find by words: atom, moles, Newton…"));
    box->addAction(glyphIcon(QStringLiteral("search"), QColor::fromRgba(palette::muted), 18), QLineEdit::LeadingPosition);
    return box;
}

QScrollArea* listScroll(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("pickerList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

StyledLabel* centredLine(const QString& text, QWidget* parent) {
    auto* line = new StyledLabel(text, Qb::text(QColor::fromRgba(palette::muted)), parent);
    line->setObjectName(QStringLiteral("emptyLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    return line;
}

// "Cancel" and the main "Add N" at the end of `row`; "Add" is always enabled.
std::pair<QPushButton*, QPushButton*> closingButtons(QDialog* dialog, QHBoxLayout* row) {
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtonKind(cancel, ButtonKind::text);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(cancel);
    auto* add = new QPushButton(dialog);
    add->setObjectName(QStringLiteral("add"));
    setButtonKind(add, ButtonKind::filled);
    QObject::connect(add, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(add);
    return {cancel, add};
}

template <class Dialog>
QCoro::Task<std::optional<QList<QuestionRef>>> openPicker(Dialog* dialog) {
    auto picked = std::make_shared<QList<QuestionRef>>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, picked] { *picked = dialog->result(); });
    const int code = co_await awaitDialog(dialog);
    if (code != QDialog::Accepted) co_return std::nullopt;
    co_return *picked;
}

} // namespace

// ---- The school's bank ------------------------------------------------------------

QList<QuestionHead> bankCandidates(QList<QuestionHead> ready, const QSet<QuestionRef>& inAssessment) {
    ready.removeIf([&](const QuestionHead& q) { return inAssessment.contains(QuestionRef::ofUuid(q.uuid)); });
    return ready;
}

QStringList bankTopics(const QList<QuestionHead>& candidates) {
    QStringList topics;
    for (const QuestionHead& q : candidates)
        if (q.topic && !topics.contains(*q.topic)) topics.append(*q.topic);
    std::sort(topics.begin(), topics.end()); // by character codes
    return topics;
}

BankPicker::BankPicker(TeacherApp& app, qint64 subjectId, QSet<QuestionRef> inAssessment, QWidget* parent)
    : QDialog(parent), app_(app), subjectId_(subjectId), in_(std::move(inAssessment)) {
    setObjectName(QStringLiteral("bankPicker"));
    const QString title = QStringLiteral("From the school's bank: ") + app_.subjectName(subjectId_);
    setWindowTitle(title);
    setFixedSize(760, 560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(title, Qb::title(), this));

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    search_ = wordsBox(this);
    connect(search_, &QLineEdit::textChanged, this, [this] { redraw(); });
    row->addWidget(search_, 1);
    topicBox_ = new QComboBox(this);
    topicBox_->setObjectName(QStringLiteral("topicBox"));
    connect(topicBox_, &QComboBox::activated, this, [this](int index) {
        topic_ = index <= 0 ? std::nullopt : std::optional<QString>(topicBox_->itemData(index).toString());
        redraw();
    });
    row->addWidget(topicBox_);
    column->addLayout(row);

    scroll_ = listScroll(this);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("pickerCards"));
    column_ = new QVBoxLayout(list_);
    column_->setContentsMargins(0, 0, 8, 0);
    column_->setSpacing(10);
    column_->addStretch(1);
    scroll_->setWidget(list_); // parented before the cards need their scope
    // Until the cards fill the list, and again once it is scrolled to
    // (nearly) the end of what is made, the next cards are made.
    QScrollBar* bar = scroll_->verticalScrollBar();
    const auto nearEnd = [this] {
        if (growing_ || cards_.size() >= shown_.size()) return;
        growing_ = true;
        QMetaObject::invokeMethod(this, [this] { growCards(); }, Qt::QueuedConnection);
    };
    connect(bar, &QScrollBar::valueChanged, this, nearEnd);
    connect(bar, &QScrollBar::rangeChanged, this, nearEnd);
    column->addWidget(scroll_, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    tickAll_ = new QPushButton(this);
    tickAll_->setObjectName(QStringLiteral("tickAll"));
    setButtonKind(tickAll_, ButtonKind::text);
    connect(tickAll_, &QPushButton::clicked, this, [this] {
        const bool untick = allShownTicked();
        picked_.clear();
        if (!untick)
            for (const QuestionHead& q : shown_) picked_.append(q.uuid);
        showTicks();
    });
    actions->addWidget(tickAll_);
    actions->addStretch(1);
    std::tie(cancel_, add_) = closingButtons(this, actions);
    column->addLayout(actions);

    redraw();
    search_->setFocus();
}

QCoro::Task<std::optional<QList<QuestionRef>>> BankPicker::pick(QWidget* context, TeacherApp& app, qint64 subjectId,
                                                                QSet<QuestionRef> inAssessment) {
    return openPicker(new BankPicker(app, subjectId, std::move(inAssessment), context));
}

QList<QuestionRef> BankPicker::result() const {
    QList<QuestionRef> out;
    for (const QString& uuid : picked_) out.append(QuestionRef::ofUuid(uuid));
    return out;
}

QCheckBox* BankPicker::checkOf(const QString& uuid) const {
    for (const Card& card : cards_)
        if (card.uuid == uuid) return card.check;
    return nullptr;
}

void BankPicker::tapCard(const QString& uuid) {
    if (checkOf(uuid)) toggle(uuid);
}

void BankPicker::toggle(const QString& uuid) {
    toggleTick(picked_, uuid);
    showTicks();
}

// Every shown question ticked, and at least one shown: the button then
// takes the ticks off rather than offering to tick what already is.
bool BankPicker::allShownTicked() const {
    return !shown_.isEmpty() && std::all_of(shown_.cbegin(), shown_.cend(), [this](const QuestionHead& q) {
        return picked_.contains(q.uuid);
    });
}

void BankPicker::showTicks() {
    for (const Card& card : cards_) {
        const QSignalBlocker quiet(card.check);
        card.check->setChecked(picked_.contains(card.uuid));
    }
    tickAll_->setText((allShownTicked() ? QStringLiteral("Untick all ") : QStringLiteral("Tick all ")) +
                      QString::number(shown_.size()));
    add_->setText(QStringLiteral("Add ") + QString::number(picked_.size()));
}

void BankPicker::readQuestions() {
    candidates_ = bankCandidates(app_.readyQuestions(subjectId_), in_);
    // The cards show the records of the last read.
    for (const Card& card : std::as_const(cards_)) delete card.card;
    cards_.clear();

    const QStringList topics = bankTopics(candidates_);
    if (topics != topics_ || topicBox_->count() == 0) {
        topics_ = topics;
        topicBox_->clear();
        topicBox_->addItem(QStringLiteral("Every topic"));
        for (const QString& t : topics_) topicBox_->addItem(t, t);
    }
    topicBox_->setCurrentIndex(topic_ ? topicBox_->findData(*topic_) : 0);
}

void BankPicker::redraw() {
    // The dialog does not follow the teacher's state; it reads the stored
    // questions again whenever anything was written since it last did.
    const std::optional<std::int64_t> at = app_.db() ? std::optional(app_.db()->changeCount()) : std::nullopt;
    if (!readAt_ || !at || *at != *readAt_) {
        readQuestions();
        readAt_ = at;
    }
    const QStringList words = TQuestion::searchWords(search_->text());
    shown_.clear();
    for (const QuestionHead& q : std::as_const(candidates_))
        if ((!topic_ || q.topic == topic_) && TQuestion::hasWords(q.searchText, words)) shown_.append(q);
    placeCards();
    showTicks();
}

BankPicker::Card BankPicker::makeCard(const QuestionHead& question, int index) {
    auto* box = new QCheckBox;
    box->setObjectName(QStringLiteral("tick"));
    box->setAccessibleName(QStringLiteral("Pick this question"));
    const QString uuid = question.uuid;
    connect(box, &QCheckBox::clicked, this, [this, uuid] { toggle(uuid); });
    auto* card = new TeacherQuestionCard(question.record(), app_, box, [this, uuid] { toggle(uuid); }, list_);
    column_->insertWidget(index, card);
    card->show();
    return {uuid, card, box};
}

void BankPicker::placeCards() {
    // The cards of questions still among the first shown stay, in the new
    // order; the rest go.
    QHash<QString, Card> kept;
    for (const Card& card : std::as_const(cards_)) {
        column_->removeWidget(card.card);
        kept.insert(card.uuid, card);
    }
    cards_.clear();
    if (empty_) {
        delete empty_;
        empty_ = nullptr;
    }
    const int first = int(std::min<qsizetype>(kCardBatch, shown_.size()));
    for (int i = 0; i < first; ++i) {
        const QuestionHead& q = shown_[i];
        if (const auto it = kept.constFind(q.uuid); it != kept.cend()) {
            column_->insertWidget(i, it->card);
            cards_.append(*it);
            kept.erase(it);
        } else {
            cards_.append(makeCard(q, i));
        }
    }
    for (const Card& card : std::as_const(kept)) delete card.card;
    if (shown_.isEmpty()) {
        empty_ = centredLine(candidates_.isEmpty() ? QStringLiteral("No ready questions in this subject yet.")
                                                   : QStringLiteral("Nothing matches."),
                             list_);
        column_->insertWidget(0, empty_, 1);
    }
    column_->setStretch(column_->count() - 1, shown_.isEmpty() ? 0 : 1);
    // A new list starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void BankPicker::growCards() {
    growing_ = false;
    const QScrollBar* bar = scroll_->verticalScrollBar();
    if (cards_.size() >= shown_.size() || bar->maximum() - bar->value() > kGrowWithin) return;
    const int end = int(std::min<qsizetype>(shown_.size(), cards_.size() + kCardBatch));
    for (int i = int(cards_.size()); i < end; ++i) {
        cards_.append(makeCard(shown_[i], i));
        cards_.last().check->setChecked(picked_.contains(cards_.last().uuid));
    }
}

// ---- One past question ---------------------------------------------------------------

QString PoolLine::sourceLine(const Question& question) {
    QString line = question.source();
    if (const std::optional<QString> right = question.correctLabel())
        line += (line.isEmpty() ? QString() : QStringLiteral(" · ")) + *right + QStringLiteral(" is right");
    return line;
}

PoolLine::PoolLine(const Question& question, bool ticked, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), question_(question), ticked_(ticked), shown_(ticked ? 1 : 0) {
    setObjectName(QStringLiteral("poolLine"));
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    check_ = new QCheckBox(content);
    check_->setObjectName(QStringLiteral("tick"));
    check_->setAccessibleName(QStringLiteral("Pick this question"));
    check_->setChecked(ticked);
    connect(check_, &QCheckBox::clicked, this, [onTap] { onTap(); });
    row->addWidget(check_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    stem_ = new QbmView(question_.stemQbm, content);
    stem_->setObjectName(QStringLiteral("stem"));
    stem_->setBaseStyle(qbmStyle(Qb::text()));
    stem_->setAssets(question_.assets);
    stem_->setMaximumHeight(kStemHeight);
    texts->addWidget(stem_);
    source_ = new StyledLabel(sourceLine(question_), Qb::small(), content);
    source_->setObjectName(QStringLiteral("sourceLine"));
    texts->addWidget(source_);
    row->addLayout(texts, 1);
    content->setAttribute(Qt::WA_TranslucentBackground);

    lift_ = new HoverLift(content, std::move(onTap), 2, 14);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lift_);

    look_ = new QVariantAnimation(this);
    look_->setDuration(150);
    connect(look_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        update();
    });
}

void PoolLine::setQuestion(const Question& question, bool ticked) {
    look_->stop();
    ticked_ = ticked;
    shown_ = ticked ? 1 : 0;
    const QSignalBlocker quiet(check_);
    check_->setChecked(ticked);
    if (question.id != question_.id || question.stemQbm != question_.stemQbm || question.assets.keys() != question_.assets.keys()) {
        stem_->setAssets(question.assets);
        stem_->setMarkup(question.stemQbm);
    }
    source_->setText(sourceLine(question));
    question_ = question;
    update();
}

void PoolLine::setTicked(bool ticked) {
    if (ticked == ticked_) return;
    ticked_ = ticked;
    const QSignalBlocker quiet(check_);
    check_->setChecked(ticked);
    look_->stop();
    look_->setStartValue(shown_);
    look_->setEndValue(ticked ? 1.0 : 0.0);
    look_->start();
}

void PoolLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto mix = [this](QRgb from, QRgb to) {
        const QColor a = QColor::fromRgba(from);
        const QColor b = QColor::fromRgba(to);
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * shown_, a.greenF() + (b.greenF() - a.greenF()) * shown_,
                                a.blueF() + (b.blueF() - a.blueF()) * shown_);
    };
    const double width = 1 + shown_;
    painter.setPen(QPen(mix(palette::cardBorder, palette::primary), width));
    painter.setBrush(mix(palette::white, 0xFFEFF4FF));
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 14, 14);
}

// ---- The past questions ------------------------------------------------------------------

PoolPicker::PoolPicker(TeacherApp& app, qint64 subjectId, QSet<QuestionRef> inAssessment, QWidget* parent)
    : QDialog(parent), app_(app), subjectId_(subjectId), in_(std::move(inAssessment)) {
    setObjectName(QStringLiteral("poolPicker"));
    const QString title = QStringLiteral("Quillbrook past questions: ") + app_.subjectName(subjectId_);
    setWindowTitle(title);
    setFixedSize(820, 580);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(new StyledLabel(title, Qb::title(), this));

    search_ = wordsBox(this);
    clear_ = search_->addAction(glyphIcon(QStringLiteral("close"), QColor::fromRgba(palette::muted), 18),
                                QLineEdit::TrailingPosition);
    clear_->setToolTip(QStringLiteral("Clear"));
    clear_->setVisible(false);
    // Clearing keeps the page: the list without a search is at least as long.
    connect(clear_, &QAction::triggered, search_, &QLineEdit::clear);
    connect(search_, &QLineEdit::textEdited, this, [this] { page_ = 0; });
    connect(search_, &QLineEdit::textChanged, this, [this] { redraw(); });
    column->addWidget(search_);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    const auto box = [&](const char* name) {
        auto* b = new QComboBox(this);
        b->setObjectName(QLatin1String(name));
        filters->addWidget(b);
        return b;
    };
    examBox_ = box("examBox");
    connect(examBox_, &QComboBox::activated, this, [this](int index) {
        chooseExam(index <= 0 ? std::nullopt : std::optional<QString>(examBox_->itemData(index).toString()));
    });
    yearBox_ = box("yearBox");
    connect(yearBox_, &QComboBox::activated, this, [this](int index) {
        chooseYear(index <= 0 ? std::nullopt : std::optional<int>(yearBox_->itemData(index).toInt()));
    });
    topicBox_ = box("topicBox");
    topicBox_->setMaximumWidth(320);
    topicBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    topicBox_->setMinimumContentsLength(16);
    connect(topicBox_, &QComboBox::activated, this, [this](int index) {
        chooseTopic(index <= 0 ? std::nullopt : std::optional<qint64>(topicBox_->itemData(index).toLongLong()));
    });
    count_ = new StyledLabel(QString(), Qb::small(), this);
    count_->setObjectName(QStringLiteral("countLine"));
    filters->addWidget(count_);
    filters->addStretch(1);
    column->addLayout(filters);

    scroll_ = listScroll(this);
    column->addWidget(scroll_, 1);
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("pickerLines"));
    column_ = new QVBoxLayout(list_);
    column_->setContentsMargins(0, 0, 8, 0);
    column_->setSpacing(8);
    empty_ = centredLine(QString(), list_);
    empty_->hide();
    column_->addWidget(empty_, 1);
    column_->addStretch(1);
    scroll_->setWidget(list_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    tickedLine_ = new StyledLabel(QString(), Qb::small(), this);
    tickedLine_->setObjectName(QStringLiteral("tickedLine"));
    footer->addWidget(tickedLine_);
    footer->addStretch(1);
    previous_ = new QPushButton(glyphIcon(QStringLiteral("chevron_left"), QColor::fromRgba(palette::primary), 18), QString(), this);
    previous_->setObjectName(QStringLiteral("previousPage"));
    previous_->setToolTip(QStringLiteral("Previous page"));
    setButtonKind(previous_, ButtonKind::text);
    connect(previous_, &QPushButton::clicked, this, [this] { turn(-1); });
    footer->addWidget(previous_);
    pageLine_ = new StyledLabel(QString(), Qb::small(), this);
    pageLine_->setObjectName(QStringLiteral("pageLine"));
    footer->addWidget(pageLine_);
    next_ = new QPushButton(glyphIcon(QStringLiteral("chevron_right"), QColor::fromRgba(palette::primary), 18), QString(), this);
    next_->setObjectName(QStringLiteral("nextPage"));
    next_->setToolTip(QStringLiteral("Next page"));
    setButtonKind(next_, ButtonKind::text);
    connect(next_, &QPushButton::clicked, this, [this] { turn(1); });
    footer->addWidget(next_);
    column->addLayout(footer);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    std::tie(cancel_, add_) = closingButtons(this, actions);
    column->addLayout(actions);

    redraw();
    search_->setFocus();
}

QCoro::Task<std::optional<QList<QuestionRef>>> PoolPicker::pick(QWidget* context, TeacherApp& app, qint64 subjectId,
                                                                QSet<QuestionRef> inAssessment) {
    return openPicker(new PoolPicker(app, subjectId, std::move(inAssessment), context));
}

QList<QuestionRef> PoolPicker::result() const {
    QList<QuestionRef> out;
    for (qint64 id : picked_) out.append(QuestionRef::ofId(id));
    return out;
}

QList<PoolLine*> PoolPicker::lines() const { return lines_.mid(0, used_); }

StyledLabel* PoolPicker::emptyLine() const { return empty_->isHidden() ? nullptr : empty_; }

void PoolPicker::chooseExam(const std::optional<QString>& exam) {
    exam_ = exam;
    year_.reset();
    page_ = 0;
    redraw();
}

void PoolPicker::chooseYear(std::optional<int> year) {
    year_ = year;
    page_ = 0;
    redraw();
}

void PoolPicker::chooseTopic(std::optional<qint64> topic) {
    topic_ = topic;
    page_ = 0;
    redraw();
}

void PoolPicker::turn(int delta) {
    page_ = std::clamp(page_ + delta, 0, pageCount_ - 1);
    redraw();
}

void PoolPicker::showTicks() {
    for (PoolLine* line : lines()) line->setTicked(picked_.contains(line->question().id));
    tickedLine_->setText(QString::number(picked_.size()) + QStringLiteral(" ticked"));
    add_->setText(QStringLiteral("Add ") + QString::number(picked_.size()));
}

void PoolPicker::redraw() {
    QuestionBank* bank = app_.bank();
    const QString query = search_->text().trimmed();
    clear_->setVisible(!search_->text().isEmpty());
    if (bank && !query.isEmpty() && (!lastSearch_ || lastSearch_->second != query)) {
        lastSearch_ = std::make_pair(bank->search(subjectId_, query), query);
        ++searches_;
    }
    const QSet<qint64>* hits = query.isEmpty() || !lastSearch_ ? nullptr : &lastSearch_->first;

    // The bank's cached records, read in place.
    const QList<QuestionMeta> all = bank ? bank->metas(QSet<qint64>{subjectId_}) : QList<QuestionMeta>();
    const auto searched = [hits](const QuestionMeta& meta) { return !hits || hits->contains(meta.id); };

    QStringList exams;
    QList<int> years;
    for (const QuestionMeta& meta : all) {
        if (!searched(meta)) continue;
        if (meta.examBody && !exams.contains(*meta.examBody)) exams.append(*meta.examBody);
        if (meta.year && (!exam_ || meta.examBody == exam_) && !years.contains(*meta.year)) years.append(*meta.year);
    }
    std::sort(exams.begin(), exams.end());
    std::sort(years.begin(), years.end(), std::greater<>());

    matching_.clear();
    for (const QuestionMeta& meta : all) {
        if (!searched(meta)) continue;
        if (exam_ && meta.examBody != exam_) continue;
        if (year_ && meta.year != year_) continue;
        if (topic_ && !meta.topicIds.contains(*topic_)) continue;
        if (in_.contains(QuestionRef::ofId(meta.id))) continue;
        matching_.append(meta.id);
    }
    pageCount_ = std::clamp(int((matching_.size() + kPageSize - 1) / kPageSize), 1, 9999);

    // A chosen value the list no longer offers stays in force and the box
    // shows no entry. A box is filled again only when its list changed.
    if (exams != exams_) {
        examBox_->clear();
        examBox_->addItem(QStringLiteral("Every exam"));
        for (const QString& e : exams) examBox_->addItem(e, e);
        exams_ = exams;
    }
    examBox_->setCurrentIndex(exam_ ? examBox_->findData(*exam_) : 0);
    if (years != years_) {
        yearBox_->clear();
        yearBox_->addItem(QStringLiteral("Every year"));
        for (int y : years) yearBox_->addItem(QString::number(y), y);
        years_ = years;
    }
    yearBox_->setCurrentIndex(year_ ? yearBox_->findData(*year_) : 0);
    // Topics are never narrowed: read again only when the installed packs
    // changed.
    QList<std::pair<qint64, QString>> topics = topics_;
    if (bank && topicsAt_ != bank->packs().generation()) {
        topics.clear();
        for (const TopicInfo& t : bank->topics(subjectId_)) topics.append({t.id, t.name});
        topicsAt_ = bank->packs().generation();
    }
    if (topics != topics_ || topicBox_->count() == 0) {
        topicBox_->clear();
        topicBox_->addItem(QStringLiteral("Every topic"));
        const QFontMetrics metrics(topicBox_->font());
        for (const auto& [id, name] : topics) {
            topicBox_->addItem(metrics.elidedText(name, Qt::ElideRight, 280), id);
            topicBox_->setItemData(topicBox_->count() - 1, name, Qt::ToolTipRole);
        }
        topics_ = topics;
    }
    topicBox_->setCurrentIndex(topic_ ? topicBox_->findData(*topic_) : 0);
    count_->setText(QString::number(matching_.size()) + QStringLiteral(" questions"));

    const QList<qint64> pageIds = matching_.mid(qsizetype(page_) * kPageSize, kPageSize);
    const QList<Question> loaded = bank && !pageIds.isEmpty() ? bank->loadMany(pageIds) : QList<Question>();

    // The page's lines are kept and given the new questions, so a redraw
    // builds nothing and lays the list out once.
    while (lines_.size() < loaded.size()) {
        auto line = std::make_shared<PoolLine*>();
        *line = new PoolLine(loaded.at(lines_.size()), false, [this, line] {
            toggleTick(picked_, (*line)->question().id);
            showTicks();
        }, list_);
        column_->insertWidget(int(lines_.size()), *line);
        lines_.append(*line);
    }
    used_ = int(loaded.size());
    for (int i = 0; i < lines_.size(); ++i) {
        if (i < used_) lines_[i]->setQuestion(loaded.at(i), picked_.contains(loaded.at(i).id));
        lines_[i]->setVisible(i < used_);
    }
    if (loaded.isEmpty())
        empty_->setText(query.isEmpty() ? QStringLiteral("Nothing matches.")
                                        : QStringLiteral("No question here has \"") + query +
                                              QStringLiteral("\". Try fewer or other words."));
    empty_->setVisible(loaded.isEmpty());
    // The empty line takes the height; else the lines stand at the top.
    column_->setStretch(column_->count() - 1, loaded.isEmpty() ? 0 : 1);
    scroll_->verticalScrollBar()->setValue(0);

    pageLine_->setText(QStringLiteral("Page ") + QString::number(page_ + 1) + QStringLiteral(" of ") +
                       QString::number(pageCount_));
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(qsizetype(page_ + 1) * kPageSize < matching_.size());
    showTicks();
}

} // namespace qb
