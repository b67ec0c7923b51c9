#include "quillbrook_desktop/screens/practice/review_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/number_text.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/answer_judge.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kRightFill = 0xFFECFDF3;
constexpr QRgb kRightInk = 0xFF05603A;
constexpr QRgb kMarkingFill = 0xFFF4F3FF;
constexpr QRgb kMarkingInk = 0xFF6941C6;
constexpr QRgb kQuietFill = 0xFFF7F8FD;
constexpr QRgb kQuietInk = 0xFF5F6690;
constexpr QRgb kWrongFill = 0xFFFFF6ED;
constexpr QRgb kWrongInk = 0xFF93370D;

std::optional<double> markingMarks(const std::optional<Json>& marking) {
    if (!marking || !marking->is_object()) return std::nullopt;
    const auto it = marking->find("marks");
    if (it == marking->end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

QString markingFeedback(const std::optional<Json>& marking) {
    if (!marking || !marking->is_object()) return {};
    const auto it = marking->find("feedback");
    if (it == marking->end() || !it->is_string()) return {};
    return it->get<QString>().trimmed();
}

// The 28 px rounded badge of an option's label.
class ReviewOptionBadge : public QWidget {
public:
    ReviewOptionBadge(QString label, QRgb fill, QRgb ink) : label_(std::move(label)), fill_(fill), ink_(ink) {
        setFixedSize(28, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(fill_));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        const TextStyle style = Qb::small(QColor::fromRgba(ink_)).withWeight(700);
        const QSizeF size = style.measure(label_);
        style.draw(painter, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), label_);
    }

private:
    QString label_;
    QRgb fill_;
    QRgb ink_;
};

// One segment of the filter control.
class ReviewSegment : public QAbstractButton {
public:
    ReviewSegment(const QString& text, bool selected) : selected_(selected) {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(36);
    }
    bool selected() const { return selected_; }
    QSize sizeHint() const override {
        return {int(std::ceil(Qb::small().withWeight(600).measure(text()).width())) + 28, 36};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(palette::primary));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 9, 9);
        }
        const QColor ink = selected_ ? QColor(Qt::white) : QColor::fromRgba(palette::body);
        const TextStyle style = Qb::small(ink).withWeight(600);
        const QSizeF size = style.measure(text());
        style.draw(painter, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), text());
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(palette::primary), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
    }

private:
    bool selected_;
};

QbmView* reviewMarkup(const QString& markup, const TextStyle& style, const DiagramMap* assets) {
    auto* view = new QbmView(markup);
    view->setBaseStyle(qbmStyle(style));
    if (assets) view->setAssets(*assets);
    view->setSelectable(true);
    return view;
}

QWidget* reviewCard(const ReviewItem& item) {
    const Question& q = item.question;
    const AnswerDraft* draft = item.answer();
    const DiagramMap* assets = &q.assets;

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Header: number, source, status.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(styledText(QStringLiteral("Question %1").arg(item.number), Qb::title()));
    const QString source = q.source();
    if (!source.isEmpty()) {
        auto* chip = new Chip(source, QColor::fromRgba(palette::page), QColor::fromRgba(palette::muted));
        chip->setObjectName(QStringLiteral("sourceChip"));
        header->addWidget(chip);
    }
    header->addStretch(1);
    const ReviewStatus status = item.status();
    auto* statusChip = new Chip(status.text, QColor::fromRgba(status.fill), QColor::fromRgba(status.ink), status.icon);
    statusChip->setObjectName(QStringLiteral("statusChip"));
    header->addWidget(statusChip);
    if (q.kind != u"theory") header->addWidget(new AskTesselAboutButton(q.id, item.askPrompt()));
    column->addLayout(header);

    // Instruction, passage and stem.
    if (QbmView* instruction = instructionView(q, Qb::text(QColor::fromRgba(palette::muted)), nullptr, true))
        column->addWidget(instruction);
    if (q.passageBody && !q.passageBody->trimmed().isEmpty()) {
        auto* passage = new QWidget;
        auto* passageColumn = new QVBoxLayout(passage);
        passageColumn->setContentsMargins(0, 0, 0, 0);
        passageColumn->setSpacing(6);
        if (q.passageTitle && !q.passageTitle->isEmpty())
            passageColumn->addWidget(
                styledText(*q.passageTitle, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600), true));
        passageColumn->addWidget(reviewMarkup(*q.passageBody, Qb::text(), assets));
        column->addWidget(new Panel(passage, QMargins(14, 12, 14, 12), QColor::fromRgba(kQuietFill),
                                    QColor::fromRgba(palette::cardBorder), 12));
    }
    column->addWidget(reviewMarkup(q.stemQbm, Qb::text(QColor::fromRgba(palette::ink)), assets));

    // A typed answer, the accepted answers and the teacher's words.
    if (q.isTyped()) {
        column->addWidget(styledText(QStringLiteral("YOUR ANSWER"), Qb::label()));
        const bool answered = draft && draft->answered();
        const QString typed = draft && draft->text ? draft->text->trimmed() : QString();
        auto* answer = answered && !typed.isEmpty()
                           ? styledText(typed, Qb::text(QColor::fromRgba(palette::ink)), true)
                           : styledText(QStringLiteral("No answer"), Qb::text(QColor::fromRgba(palette::muted)), true);
        answer->setObjectName(QStringLiteral("typedAnswer"));
        column->addWidget(new Panel(answer, QMargins(14, 10, 14, 10), QColor::fromRgba(kQuietFill),
                                    QColor::fromRgba(palette::cardBorder), 12));
        if (q.kind == u"gap" && !q.acceptedAnswers.isEmpty()) {
            auto* accepted =
                styledText(QStringLiteral("Accepted: ") + QStringList(q.acceptedAnswers).join(QStringLiteral(", ")),
                           Qb::small(QColor::fromRgba(kRightInk)), true);
            accepted->setObjectName(QStringLiteral("acceptedAnswers"));
            column->addWidget(accepted);
        }
        const QString feedback = markingFeedback(item.marking);
        if (!feedback.isEmpty()) {
            auto* row = new QWidget;
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(10);
            rowLayout->addWidget(new Icon(QStringLiteral("chat_bubble"), 18, QColor::fromRgba(palette::primary)), 0,
                                 Qt::AlignTop);
            auto* words = styledText(QStringLiteral("Your teacher: ") + feedback, Qb::text(), true);
            words->setObjectName(QStringLiteral("teacherFeedback"));
            rowLayout->addWidget(words, 1);
            column->addWidget(new Panel(row, QMargins(14, 10, 14, 10), QColor::fromRgba(0xFFEEF4FF),
                                        QColor::fromRgba(0xFFD5E3FF), 12));
        }
    }

    // The options with their badges.
    const std::optional<QString> chosen = draft ? draft->chosenLabel : std::nullopt;
    for (const QuestionOption& option : q.options) {
        QRgb fill = kQuietFill, ink = palette::ink;
        if (option.isCorrect) {
            fill = 0xFF12B76A;
            ink = palette::white;
        } else if (chosen && *chosen == option.label) {
            fill = 0xFFF79009;
            ink = palette::white;
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("option:") + option.label);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto* badge = new ReviewOptionBadge(option.label, fill, ink);
        badge->setObjectName(QStringLiteral("badge"));
        badge->setProperty("fill", QVariant::fromValue<quint32>(fill));
        rowLayout->addWidget(badge, 0, Qt::AlignTop);
        // The option's first line stands on the badge's middle line.
        auto* text = new QWidget;
        text->setObjectName(QStringLiteral("optionText"));
        auto* textColumn = new QVBoxLayout(text);
        const int lift = std::max(0, int(std::round((badge->height() - Qb::text().lineHeight()) / 2)));
        textColumn->setContentsMargins(0, lift, 0, 0);
        textColumn->addWidget(reviewMarkup(option.bodyQbm, Qb::text(), assets));
        rowLayout->addWidget(text, 1);
        column->addWidget(row);
    }

    // The explanation and why the wrong options are wrong.
    const bool hasSummary = q.summaryQbm && !q.summaryQbm->isEmpty();
    // A school question often carries its teacher's one explanation as both
    // the summary and the detail: it is shown once.
    const bool hasDetailed = q.detailedQbm && !q.detailedQbm->isEmpty() &&
                             !(hasSummary && q.detailedQbm->trimmed() == q.summaryQbm->trimmed());
    if (hasSummary || hasDetailed) {
        auto* line = new QFrame;
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: #E3E7F7; border: none;"));
        column->addWidget(line);
        auto* explanation = new QWidget;
        explanation->setObjectName(QStringLiteral("explanation"));
        auto* explanationColumn = new QVBoxLayout(explanation);
        explanationColumn->setContentsMargins(0, 0, 0, 0);
        explanationColumn->setSpacing(8);
        if (q.kind == u"theory")
            explanationColumn->addWidget(styledText(QStringLiteral("THE MODEL ANSWER"), Qb::label()));
        if (hasSummary)
            explanationColumn->addWidget(
                reviewMarkup(*q.summaryQbm, Qb::text(QColor::fromRgba(palette::ink)).withWeight(700), nullptr));
        if (hasDetailed) explanationColumn->addWidget(reviewMarkup(*q.detailedQbm, Qb::text(), assets));
        for (const QuestionOption& option : q.options) {
            if (option.isCorrect || !option.whyWrongQbm || option.whyWrongQbm->isEmpty()) continue;
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("whyWrong:") + option.label);
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(10);
            auto* label = styledText(option.label, Qb::small(QColor::fromRgba(kWrongInk)).withWeight(700));
            label->setFixedWidth(24);
            rowLayout->addWidget(label, 0, Qt::AlignTop);
            rowLayout->addWidget(reviewMarkup(*option.whyWrongQbm, Qb::small(QColor::fromRgba(palette::body)), nullptr),
                                 1);
            explanationColumn->addWidget(row);
        }
        column->addWidget(explanation);
    }

    auto* card = new Panel(inner, QMargins(20, 18, 20, 20));
    card->setObjectName(QStringLiteral("reviewCard:%1").arg(item.number));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setMaximumWidth(980);
    return card;
}

} // namespace

bool ReviewItem::skipped() const { return !draft || !draft->answered(); }

bool ReviewItem::wrong() const {
    if (skipped()) return false;
    const std::optional<bool> judged = AnswerJudge::judge(question, answer());
    return judged.has_value() && !*judged;
}

QString ReviewItem::askPrompt() const {
    if (!skipped() && AnswerJudge::judge(question, answer()) == true)
        return QStringLiteral("Question %1: I got it right. Can you show me why, and a faster way?").arg(number);
    if (draft && draft->chosenLabel)
        return QStringLiteral("Help me understand question %1: I chose %2.").arg(number).arg(*draft->chosenLabel);
    return QStringLiteral("Help me understand question %1.").arg(number);
}

ReviewStatus ReviewItem::status() const {
    if (question.kind == u"theory") {
        const std::optional<double> marks = markingMarks(marking);
        if (!marks) return {QStringLiteral("Being marked"), kMarkingFill, kMarkingInk, {}};
        const QString text = QStringLiteral("%1 of %2 marks").arg(markText(*marks), markText(question.marks));
        if (*marks >= question.marks) return {text, kRightFill, kRightInk, {}};
        return {text, kMarkingFill, kMarkingInk, {}};
    }
    if (skipped()) return {QStringLiteral("Skipped"), kQuietFill, kQuietInk, {}};
    if (AnswerJudge::judge(question, answer()) == true)
        return {QStringLiteral("Right"), kRightFill, kRightInk, QStringLiteral("check")};
    if (question.kind == u"gap") return {QStringLiteral("Not right"), kWrongFill, kWrongInk, {}};
    return {QStringLiteral("You chose ") + draft->chosenLabel.value_or(QString()), kWrongFill, kWrongInk, {}};
}

QList<ReviewItem> reviewItems(const QList<Question>& questions, const Sitting& sitting) {
    QList<ReviewItem> items;
    const Json* marking = nullptr;
    if (sitting.criteria.is_object()) {
        const auto it = sitting.criteria.find("marking");
        if (it != sitting.criteria.end() && it->is_object()) marking = &*it;
    }
    int number = 0;
    for (const Question& question : questions) {
        ReviewItem item;
        item.number = ++number;
        item.question = question;
        const auto answer = sitting.answers.constFind(question.id);
        if (answer != sitting.answers.cend()) item.draft = *answer;
        if (marking) {
            const auto entry = marking->find(std::to_string(question.id));
            if (entry != marking->end() && entry->is_object()) item.marking = *entry;
        }
        items.append(std::move(item));
    }
    return items;
}

QList<ReviewItem> filterReview(const QList<ReviewItem>& items, const QString& filter) {
    if (filter == u"wrong") {
        QList<ReviewItem> kept;
        for (const ReviewItem& item : items)
            if (item.wrong()) kept.append(item);
        return kept;
    }
    if (filter == u"skipped") {
        QList<ReviewItem> kept;
        for (const ReviewItem& item : items)
            if (item.skipped()) kept.append(item);
        return kept;
    }
    return items;
}

QString markText(double value) {
    if (std::isfinite(value) && value == std::round(value)) return fixedText(value, 0);
    return numberText(value);
}

ReviewPage::ReviewPage(Sitting sitting, std::optional<QString> title, QWidget* parent)
    : View(parent), sitting_(std::move(sitting)), title_(std::move(title)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("reviewPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    AppWindow::protect(true);
    markNeedsRebuild();
}

ReviewPage::~ReviewPage() { AppWindow::protect(false); }

QString ReviewPage::title() const { return title_ ? *title_ : QStringLiteral("Review: ") + sitting_.title; }

void ReviewPage::setFilter(const QString& filter) {
    if (filter_ == filter) return;
    filter_ = filter;
    markNeedsRebuild();
}

void ReviewPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(palette::page));
}

void ReviewPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    QList<Question> questions;
    if (QuestionBank* bank = app.bank()) questions = bank->loadMany(sitting_.questionIds);
    const QList<ReviewItem> items = reviewItems(questions, sitting_);
    int wrong = 0, skipped = 0;
    for (const ReviewItem& item : items) {
        if (item.wrong()) ++wrong;
        if (item.skipped()) ++skipped;
    }

    delete content_;
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("reviewContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    static_cast<QVBoxLayout*>(layout())->addWidget(content_);

    auto* bar = new PageAppBar(title(), content_);
    auto* segments = new QWidget;
    segments->setObjectName(QStringLiteral("reviewFilter"));
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(2, 2, 2, 2);
    segmentRow->setSpacing(2);
    const struct {
        QString key;
        QString text;
    } choices[] = {{QStringLiteral("all"), QStringLiteral("All %1").arg(items.size())},
                   {QStringLiteral("wrong"), QStringLiteral("Not right %1").arg(wrong)},
                   {QStringLiteral("skipped"), QStringLiteral("Skipped %1").arg(skipped)}};
    for (const auto& choice : choices) {
        auto* segment = new ReviewSegment(choice.text, filter_ == choice.key);
        segment->setObjectName(QStringLiteral("segment:") + choice.key);
        connect(segment, &QAbstractButton::clicked, this, [this, key = choice.key] { setFilter(key); });
        segmentRow->addWidget(segment);
    }
    bar->addAction(new Panel(segments, QMargins(0, 0, 0, 0), QColor::fromRgba(palette::page),
                             QColor::fromRgba(palette::cardBorder), 12));
    column->addWidget(bar);

    auto* body = new PageBody({}, 14, content_);
    body->setObjectName(QStringLiteral("reviewBody"));
    for (const ReviewItem& item : filterReview(items, filter_)) {
        // Centred, at most 980 wide: the spare width goes to the sides.
        auto* lane = new QWidget;
        auto* laneRow = new QHBoxLayout(lane);
        laneRow->setContentsMargins(0, 0, 0, 0);
        laneRow->setSpacing(0);
        laneRow->addStretch(1);
        laneRow->addWidget(reviewCard(item), 1000);
        laneRow->addStretch(1);
        body->addChild(lane);
    }
    column->addWidget(body, 1);
}

} // namespace qb
