#include "quillbrook_desktop/screens/practice/study_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/screens/study/mistakes_view.h"
#include "quillbrook_desktop/screens/study/topic_map.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/reflow_row.h"
#include "quillbrook_desktop/widgets/step_title.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace qb {

namespace {

// The right column's width, and the row's width below which it goes under
// the left column (whose topic tiles and cards need about 520 px).
constexpr int kBuilderRightWidth = 330;
constexpr int kBuilderSideBySideFrom = kBuilderRightWidth + 14 + 520;

const QString kOwnQuestions = QStringLiteral("Quillbrook");

QColor studyInk() { return QColor::fromRgba(palette::ink); }

// One tab of the strip: an icon, the label and an optional pink badge.
class StudyTab : public QAbstractButton {
public:
    // `animate`: the tab has just become selected or unselected, and its
    // look moves to the new state over 200 ms.
    StudyTab(QString icon, QString label, bool selected, int badge, bool animate)
        : icon_(std::move(icon)), selected_(selected), badge_(badge), raise_(selected ? 1.0 : 0.0) {
        setText(label);
        // The badge is painted; readers hear it with the label.
        setAccessibleName(badge_ > 0 ? QStringLiteral("%1, %2 due").arg(label).arg(badge_) : label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(40);
        if (animate) {
            auto* animation = new QVariantAnimation(this);
            animation->setStartValue(1.0 - raise_);
            animation->setEndValue(raise_);
            animation->setDuration(200);
            connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                raise_ = value.toDouble();
                update();
            });
            raise_ = 1.0 - raise_;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    bool selected() const { return selected_; }
    int badge() const { return badge_; }

    QSize sizeHint() const override {
        double width = 16 + 20 + 8 + style().measure(text()).width() + 16;
        if (badge_ > 0) width += 8 + badgeWidth();
        return {int(std::ceil(width)), 40};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (raise_ > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(14, 18, 51, int(18 * raise_)));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 1), 10, 10);
            QColor fill(Qt::white);
            fill.setAlphaF(raise_);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        const TextStyle label = style();
        paintIcon(painter, QRectF(16, (height() - 20) / 2.0, 20, 20), icon_, label.color);
        const QSizeF size = label.measure(text());
        label.draw(painter, QPointF(44, (height() - size.height()) / 2), text());
        if (badge_ > 0) {
            const QRectF pill(44 + size.width() + 8, (height() - 20) / 2.0, badgeWidth(), 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(0xFFFF5E8A));
            painter.drawRoundedRect(pill, 10, 10);
            const TextStyle digits = Qb::small(Qt::white).withWeight(700).withSize(11.5);
            const QString count = QString::number(badge_);
            const QSizeF countSize = digits.measure(count);
            digits.draw(painter,
                        QPointF(pill.center().x() - countSize.width() / 2, pill.center().y() - countSize.height() / 2),
                        count);
        }
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(palette::primary), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
    }

private:
    TextStyle style() const {
        const QColor muted = QColor::fromRgba(palette::muted);
        const QColor ink = studyInk();
        const auto mix = [&](int a, int b) { return int(a + (b - a) * raise_); };
        const QColor color(mix(muted.red(), ink.red()), mix(muted.green(), ink.green()), mix(muted.blue(), ink.blue()));
        return Qb::text(color).withWeight(selected_ ? 600 : 500);
    }
    double badgeWidth() const {
        return std::max(20.0, Qb::small().withWeight(700).withSize(11.5).measure(QString::number(badge_)).width() + 12);
    }

    QString icon_;
    bool selected_;
    int badge_;
    double raise_;
};

// A topic of the grid: a check box, the name (two lines at most) and the
// topic's mastery pill.
class StudyTopicTile : public QAbstractButton {
public:
    StudyTopicTile(const TopicInfo& topic, bool chosen, std::optional<AceState> state, std::optional<double> accuracy,
                   bool fresh)
        : chosen_(chosen) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setCheckable(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(58);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(42, 6, 10, 6);
        row->setSpacing(8);
        auto* name = new StyledLabelForTile(topic.name);
        name->setObjectName(QStringLiteral("topicName"));
        row->addWidget(name, 1);
        auto* pill = new AcePill(state, accuracy, fresh ? std::optional<QString>(QStringLiteral("New")) : std::nullopt);
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pill, 0, Qt::AlignVCenter);
    }
    bool chosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(chosen_ ? QPen(QColor::fromRgba(0xFFB9D0FF), 1)
                               : QPen(QColor::fromRgba(palette::cardBorder), 1));
        painter.setBrush(QColor::fromRgba(chosen_ ? 0xFFEEF4FF : 0xFFFFFFFF));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QRectF box(14, (height() - 18) / 2.0, 18, 18);
        paintCheckBox(painter, box, chosen_);
        if (hasFocus()) {
            painter.setPen(QPen(QColor::fromRgba(palette::primary), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        }
    }

private:
    // The name: at most two lines, cut with an ellipsis.
    class StyledLabelForTile : public QWidget {
    public:
        explicit StyledLabelForTile(QString text) : text_(std::move(text)) {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            setToolTip(text_);
        }
        QString text() const { return text_; }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            const TextStyle style = Qb::small(studyInk()).withWeight(500).withSize(13);
            painter.setFont(style.font());
            painter.setPen(style.color);
            const QFontMetricsF metrics(style.font());
            // Two lines: the first as much as fits at a word break, the rest elided.
            const QStringList words = text_.split(u' ', Qt::SkipEmptyParts);
            QString first;
            int used = 0;
            for (; used < words.size(); ++used) {
                const QString next = first.isEmpty() ? words[used] : first + u' ' + words[used];
                if (metrics.horizontalAdvance(next) > width() && !first.isEmpty()) break;
                first = next;
            }
            const QString rest = QStringList(words.mid(used)).join(u' ');
            const double line = metrics.lineSpacing();
            const double top = (height() - (rest.isEmpty() ? line : 2 * line)) / 2;
            painter.drawText(QPointF(0, top + metrics.ascent()), metrics.elidedText(first, Qt::ElideRight, width()));
            if (!rest.isEmpty())
                painter.drawText(QPointF(0, top + line + metrics.ascent()),
                                 metrics.elidedText(rest, Qt::ElideRight, width()));
        }

    private:
        QString text_;
    };

    bool chosen_;
};

// One of the three "What to practise" cards: a title over a description
// that wraps, in the look of a choice box.
class StudySourceCard : public QAbstractButton {
public:
    StudySourceCard(QString title, QString text, bool selected)
        : title_(std::move(title)), text_(std::move(text)), selected_(selected) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // As tall as the title and the description wrapped at the card's
        // width, at least three lines of it: narrow cards grow downwards.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setToolTip(text_);
        setAccessibleName(title_);
    }
    bool selected() const { return selected_; }

    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {60, heightForWidth(60)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        const TextStyle body = Qb::small();
        const QRect text = QFontMetrics(body.font()).boundingRect(QRect(0, 0, std::max(1, width - 32), 10000),
                                                                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
        const double lines = std::max(3.0, std::ceil(text.height() / QFontMetricsF(body.font()).lineSpacing()));
        return int(std::ceil(descriptionTop() + lines * QFontMetricsF(body.font()).lineSpacing() + 10));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) painter.setOpacity(0.45);
        const QRectF box = QRectF(rect()).adjusted(ChoiceBox::kBorder / 2, ChoiceBox::kBorder / 2,
                                                   -ChoiceBox::kBorder / 2, -ChoiceBox::kBorder / 2);
        painter.setPen(QPen(ChoiceBox::borderFor(selected_ || hasFocus()), ChoiceBox::kBorder));
        painter.setBrush(ChoiceBox::fillFor(selected_));
        painter.drawRoundedRect(box, ChoiceBox::kRadius, ChoiceBox::kRadius);
        const TextStyle title = Qb::text(studyInk()).withWeight(600);
        title.draw(painter, QPointF(16, 12),
                   QFontMetricsF(title.font()).elidedText(title_, Qt::ElideRight, width() - 32));
        const TextStyle body = Qb::small();
        painter.setFont(body.font());
        painter.setPen(body.color);
        const double top = descriptionTop();
        painter.drawText(QRectF(16, top, width() - 32, height() - top - 8),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text_);
    }

private:
    static double descriptionTop() { return 12 + Qb::text().withWeight(600).lineHeight() + 2; }

public:

private:
    QString title_;
    QString text_;
    bool selected_;
};

QWidget* studyStep(int number, const QString& title, QWidget* content, QMargins padding = QMargins(18, 16, 18, 18)) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new StepTitle(number, title));
    column->addWidget(content);
    auto* panel = new Panel(inner, padding);
    panel->setObjectName(QStringLiteral("step%1").arg(number));
    return panel;
}

// One line of text that ends in "…" where it does not fit.
StyledLabel* oneLineText(const QString& text, const TextStyle& style) {
    auto* label = new StyledLabel(text, style);
    label->setElide(Qt::ElideRight);
    return label;
}

// A choice box of one line of text.
ChoiceBox* studyChoice(const QString& name, const QString& text, bool selected, std::function<void()> onTap,
                       QMargins padding = QMargins(14, 10, 14, 10),
                       const TextStyle& style = Qb::text(studyInk()).withWeight(500)) {
    auto* label = oneLineText(text, style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* box = new ChoiceBox(selected, std::move(onTap), label, padding);
    box->setObjectName(name);
    return box;
}

// Boxes side by side, sharing the width equally.
QWidget* studyEqualRow(const QList<QWidget*>& boxes, int spacing = 8) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* box : boxes) {
        // Only the width changes: a height that follows the width stays so.
        QSizePolicy policy = box->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        box->setSizePolicy(policy);
        layout->addWidget(box, 1);
    }
    return row;
}

QWidget* studyColumn(const QList<QWidget*>& children, int spacing) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) layout->addWidget(child);
    return widget;
}

QWidget* studyWrap(const QList<QWidget*>& children) {
    auto* widget = new QWidget;
    auto* flow = new WrapLayout(8, 8, widget);
    flow->setFitToWidth(true);
    for (QWidget* child : children) flow->addWidget(child);
    return widget;
}

} // namespace

// ---- SessionBuilderView ----------------------------------------------------

SessionBuilderView::SessionBuilderView(std::optional<qint64> subjectId, std::optional<qint64> topicId,
                                       std::function<void(qint64)> onSubject, QWidget* parent)
    : View(parent), subjectId_(subjectId), topicId_(topicId), onSubject_(std::move(onSubject)) {
    setObjectName(QStringLiteral("builder"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

SessionBuilderView::~SessionBuilderView() = default;

BuilderInputs SessionBuilderView::inputsFor(StudyApp& app, const SubjectInfo& subject) {
    BuilderInputs inputs;
    if (QuestionBank* bank = app.bank()) inputs.metas = bank->metas(QSet<qint64>{subject.subjectId});
    if (app.student()) inputs.classLevel = app.student()->classLevel;
    inputs.progress = app.progress();
    AppCatalogueSource source(app);
    inputs.topics = Catalogue::shared().topics(source, subject);
    inputs.papers = Catalogue::shared().papers(source, subject);
    return inputs;
}

void SessionBuilderView::choose(const std::function<void()>& change) {
    change();
    markNeedsRebuild();
}

void SessionBuilderView::rebuild() {
    StudyApp& app = AppScope::of(this);
    const QList<SubjectInfo> subjects = app.subjects();

    if (!started_) {
        started_ = true;
        std::optional<SubjectInfo> subject;
        for (const SubjectInfo& s : subjects)
            if (subjectId_ && s.subjectId == *subjectId_) subject = s;
        if (!subject && !subjects.isEmpty()) subject = subjects.first();
        builder_.state().subject = subject;
        if (subject) builder_.setInputs(inputsFor(app, *subject));
        if (topicId_) builder_.state().topicIds.insert(*topicId_);
        builder_.pickBody();
    } else if (builder_.state().subject) {
        // The subject may have been hidden or removed since.
        const qint64 id = builder_.state().subject->subjectId;
        const auto it =
            std::find_if(subjects.cbegin(), subjects.cend(), [&](const SubjectInfo& s) { return s.subjectId == id; });
        if (it == subjects.cend()) {
            if (subjects.isEmpty())
                builder_.state().subject.reset();
            else
                builder_.chooseSubject(subjects.first(), inputsFor(app, subjects.first()));
        } else {
            builder_.state().subject = *it;
            builder_.setInputs(inputsFor(app, *it));
        }
    } else if (!subjects.isEmpty()) {
        builder_.chooseSubject(subjects.first(), inputsFor(app, subjects.first()));
    }

    delete content_;
    content_ = nullptr;
    delete startBar_;
    startBar_ = nullptr;
    if (!builder_.state().subject) {
        auto* text = styledText(QStringLiteral("Your subjects are not on this computer yet. Sync to download them."),
                                Qb::text(), true);
        text->setObjectName(QStringLiteral("noSubjects"));
        auto* panel = new Panel(text, QMargins(20, 18, 20, 18));
        content_ = new PageBody({panel}, 14, this);
    } else {
        // In a small window the right column goes under the left one at full
        // width, so topic names, the cards' titles and the pills keep their room.
        auto* row = new ReflowRow(kBuilderSideBySideFrom, 14);
        QBoxLayout* rowLayout = row->columns();
        rowLayout->addWidget(stepsLeft(app), 1, Qt::AlignTop);
        QWidget* right = stepsRight();
        rowLayout->addWidget(right, 0, Qt::AlignTop);
        row->fixWidthBeside(right, kBuilderRightWidth);
        auto* body = new PageBody({row}, 14, this);
        body->list()->setContentsMargins(0, 4, 0, 24);
        // The bar's room is always kept (it shows only when there is more
        // to see), so the columns do not jump sideways when it appears.
        body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        content_ = body;
        // Stacked, the summary ends far below the fold: its count and its
        // start stay pinned under the steps.
        startBar_ = startBar();
        const auto pin = [bar = startBar_](bool stacked) { bar->setVisible(stacked); };
        pin(row->stacked());
        row->onStacked(pin);
    }
    content_->setObjectName(QStringLiteral("builderScroll"));
    static_cast<QVBoxLayout*>(layout())->addWidget(content_);
    if (startBar_) static_cast<QVBoxLayout*>(layout())->addWidget(startBar_);
}

QWidget* SessionBuilderView::startBar() {
    QColor soft(Qt::white);
    soft.setAlphaF(0.75);
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(styledText(QString::number(builder_.sessionCount()), Qb::big(28, Qt::white)), 0, Qt::AlignVCenter);
    row->addWidget(styledText(builder_.caption(), Qb::small(soft), true), 1, Qt::AlignVCenter);
    auto* button = new BoxButton(QStringLiteral("Start practising"), QStringLiteral("play_arrow"),
                                 QColor::fromRgba(palette::primary), Qt::white, false, 44);
    button->setObjectName(QStringLiteral("startBarButton"));
    button->setEnabled(builder_.canStart());
    connect(button, &QAbstractButton::clicked, this, [this] { start(); });
    row->addWidget(button, 0, Qt::AlignVCenter);
    auto* panel = new NightPanel(inner, QMargins(20, 10, 12, 10));
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("startBar"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 8, 0, 14);
    column->addWidget(panel);
    return holder;
}

QWidget* SessionBuilderView::stepsLeft(StudyApp& app) {
    const BuilderState& state = builder_.state();
    QList<QWidget*> steps;

    // 1. Subject
    QList<QWidget*> subjectBoxes;
    for (const SubjectInfo& subject : app.subjects()) {
        auto* child = new QWidget;
        auto* row = new QHBoxLayout(child);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new SubjectBadge(subject.code, 28));
        row->addWidget(oneLineText(subject.name, Qb::text(studyInk()).withWeight(500)), 1);
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* box = new ChoiceBox(
            state.subject && state.subject->subjectId == subject.subjectId,
            [this, subject] {
                choose([&] {
                    StudyApp& session = AppScope::read(this);
                    builder_.chooseSubject(subject, inputsFor(session, subject));
                    if (onSubject_) onSubject_(subject.subjectId);
                });
            },
            child, QMargins(8, 6, 14, 6));
        box->setObjectName(QStringLiteral("subject:%1").arg(subject.subjectId));
        subjectBoxes.append(box);
    }
    steps.append(studyStep(1, QStringLiteral("Subject"), studyWrap(subjectBoxes)));

    // 2. Exam
    const QList<ExamBodyRange> bodies = builder_.bodies();
    QList<QWidget*> bodyBoxes;
    if (bodies.size() > 1)
        bodyBoxes.append(studyChoice(QStringLiteral("body:all"), QStringLiteral("All exams"), state.examBody == u"all",
                                     [this] { choose([&] { builder_.chooseBody(QStringLiteral("all")); }); }));
    for (const ExamBodyRange& body : bodies) {
        const QString suffix = body.key == kOwnQuestions ? QStringLiteral("  our own questions")
                               : body.from == body.to    ? QStringLiteral("  %1").arg(body.from)
                                                         : QStringLiteral("  %1–%2").arg(body.from).arg(body.to);
        auto* child = new QWidget;
        auto* row = new QHBoxLayout(child);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(styledText(body.key, Qb::text(studyInk()).withWeight(700)));
        row->addWidget(styledText(suffix, Qb::small()), 0, Qt::AlignVCenter);
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* box = new ChoiceBox(
            state.examBody == body.key, [this, key = body.key] { choose([&] { builder_.chooseBody(key); }); }, child);
        box->setObjectName(QStringLiteral("body:") + body.key);
        bodyBoxes.append(box);
    }
    steps.append(studyStep(2, QStringLiteral("Exam"), studyWrap(bodyBoxes)));

    // 3. What to practise
    const bool own = state.examBody == kOwnQuestions;
    const struct {
        QString key, title, text;
    } sources[] = {
        {QStringLiteral("paper"), QStringLiteral("A whole past paper"),
         QStringLiteral("One year, every question, in printed order")},
        {QStringLiteral("topics"), QStringLiteral("Chosen topics"), QStringLiteral("Only the topics you pick")},
        {QStringLiteral("mix"), QStringLiteral("A random mix"), QStringLiteral("Questions from every topic, shuffled")},
    };
    QList<QWidget*> cards;
    for (const auto& source : sources) {
        auto* card = new StudySourceCard(source.title, source.text, state.source == source.key);
        card->setObjectName(QStringLiteral("source:") + source.key);
        connect(card, &QAbstractButton::clicked, this,
                [this, key = source.key] { choose([&] { builder_.chooseSource(key); }); });
        if (source.key == u"paper" && own) card->setEnabled(false);
        cards.append(card);
    }
    QList<QWidget*> practise{studyEqualRow(cards, 10)};

    if (state.source == u"paper") {
        // The app's own questions come in no papers.
        const QList<PaperInfo> papers = own ? QList<PaperInfo>() : builder_.offeredPapers();
        if (papers.isEmpty()) {
            practise.append(
                styledText(QStringLiteral("No whole papers of this exam on this computer."), Qb::small(), true));
        } else {
            QList<QWidget*> paperBoxes;
            for (const PaperInfo& paper : papers)
                paperBoxes.append(studyChoice(QStringLiteral("paper:%1").arg(paper.paperId), builder_.paperLabel(paper),
                                              state.paper && state.paper->paperId == paper.paperId,
                                              [this, paper] { choose([&] { builder_.choosePaper(paper); }); }));
            practise.append(studyWrap(paperBoxes));
        }
    } else if (state.source == u"topics") {
        const ProgressView& progress = builder_.inputs().progress;
        auto* grid = new QWidget;
        grid->setObjectName(QStringLiteral("topicGrid"));
        auto* gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setHorizontalSpacing(14);
        gridLayout->setVerticalSpacing(6);
        gridLayout->setColumnStretch(0, 1);
        gridLayout->setColumnStretch(1, 1);
        const QList<TopicInfo> shown = builder_.shownTopics();
        for (int i = 0; i < shown.size(); ++i) {
            const TopicInfo& topic = shown[i];
            const QString results = progress.topicResults(topic.id);
            std::optional<double> accuracy;
            if (!results.isEmpty()) accuracy = double(results.count(u'1')) / double(results.size());
            auto* tile = new StudyTopicTile(topic, state.topicIds.contains(topic.id), progress.topicState(topic.id),
                                            accuracy, results.isEmpty());
            tile->setObjectName(QStringLiteral("topic:%1").arg(topic.id));
            connect(tile, &QAbstractButton::clicked, this,
                    [this, id = topic.id] { choose([&] { builder_.toggleTopic(id); }); });
            gridLayout->addWidget(tile, i / 2, i % 2);
        }
        practise.append(grid);
        auto* line = new QWidget;
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        auto* count = styledText(builder_.topicsLine(), Qb::small());
        count->setObjectName(QStringLiteral("topicsLine"));
        lineRow->addWidget(count, 1);
        if (builder_.hasMoreTopics()) {
            auto* more =
                new BoxButton(state.showAllTopics ? QStringLiteral("Show fewer") : QStringLiteral("Show all topics"),
                              QString(), Qt::transparent, QColor::fromRgba(palette::primary), false, 32);
            more->setObjectName(QStringLiteral("showAllTopics"));
            connect(more, &QAbstractButton::clicked, this,
                    [this] { choose([&] { builder_.state().showAllTopics = !builder_.state().showAllTopics; }); });
            lineRow->addWidget(more);
        }
        practise.append(line);
    } else if (state.source == u"mix" && !own) {
        QList<QWidget*> years;
        for (const auto& [value, text] :
             {std::pair{0, QStringLiteral("All years")}, std::pair{5, QStringLiteral("Last 5 years")},
              std::pair{10, QStringLiteral("Last 10 years")}})
            years.append(studyChoice(QStringLiteral("years:%1").arg(value), text, state.years == value,
                                     [this, value] { choose([&] { builder_.state().years = value; }); }));
        practise.append(studyWrap(years));
    }
    if (own && state.source == u"paper")
        practise.append(styledText(QStringLiteral("Quillbrook questions have no past papers: choose topics or a mix."),
                                   Qb::small(), true));

    if (const std::optional<QString> level = builder_.classChoice(); level && state.source != u"paper") {
        practise.append(styledText(QStringLiteral("Classes"), Qb::label()));
        practise.append(
            studyWrap({studyChoice(QStringLiteral("classes:mine"), SessionBuilder::classBoxText(*level),
                                   !state.allClasses, [this] { choose([&] { builder_.state().allClasses = false; }); }),
                       studyChoice(QStringLiteral("classes:all"), QStringLiteral("All classes"), state.allClasses,
                                   [this] { choose([&] { builder_.state().allClasses = true; }); })}));
    }
    steps.append(studyStep(3, QStringLiteral("What to practise"), studyColumn(practise, 14)));

    return studyColumn(steps, 14);
}

QWidget* SessionBuilderView::stepsRight() {
    const BuilderState& state = builder_.state();
    const bool paper = state.source == u"paper";
    QList<QWidget*> steps;
    // The right column is narrow: smaller type and padding in its boxes.
    const TextStyle compact = Qb::small(studyInk()).withWeight(500).withSize(13);
    const QMargins narrow(14, 16, 14, 16);

    // 4. How many
    if (paper) {
        steps.append(studyStep(
            4, QStringLiteral("How many"),
            styledText(QStringLiteral("The whole paper: every question of that year."), Qb::small(), true), narrow));
    } else {
        QList<QWidget*> counts;
        for (int value : {10, 20, 30, 50, 100})
            counts.append(studyChoice(
                QStringLiteral("count:%1").arg(value), QString::number(value), state.count == value,
                [this, value] { choose([&] { builder_.state().count = value; }); }, QMargins(8, 10, 4, 10), compact));
        QList<QWidget*> orders;
        for (const auto& [key, text] : {std::pair{QStringLiteral("any"), QStringLiteral("Any")},
                                        std::pair{QStringLiteral("new"), QStringLiteral("New to me")},
                                        std::pair{QStringLiteral("mistakes"), QStringLiteral("My mistakes")}})
            orders.append(studyChoice(
                QStringLiteral("order:") + key, text, state.order == key,
                [this, key] { choose([&] { builder_.state().order = key; }); }, QMargins(8, 10, 4, 10), compact));
        steps.append(studyStep(4, QStringLiteral("How many"),
                               studyColumn({studyEqualRow(counts, 6), studyEqualRow(orders, 6)}, 8), narrow));
    }

    // 5. How it runs
    QList<QWidget*> feedback;
    for (const auto& [key, text] : {std::pair{QStringLiteral("each"), QStringLiteral("Answer after each")},
                                    std::pair{QStringLiteral("end"), QStringLiteral("Answers at the end")}}) {
        const bool selected = paper ? key == u"each" : state.feedback == key;
        ChoiceBox* box = studyChoice(
            QStringLiteral("feedback:") + key, text, selected,
            [this, key] { choose([&] { builder_.state().feedback = key; }); }, QMargins(8, 10, 4, 10), compact);
        box->setEnabled(!paper);
        feedback.append(box);
    }
    steps.append(
        studyStep(5, QStringLiteral("How it runs"),
                  studyColumn({studyEqualRow(feedback, 8),
                               styledText(QStringLiteral("To sit a past paper with the clock running, use Exam Mode."),
                                          Qb::small(), true)},
                              10),
                  narrow));

    steps.append(summary());
    return studyColumn(steps, 14);
}

QWidget* SessionBuilderView::summary() {
    const BuilderState& state = builder_.state();
    QColor soft(Qt::white);
    soft.setAlphaF(0.75);

    QList<QWidget*> parts;
    parts.append(styledText(QStringLiteral("YOUR SESSION"), Qb::label(soft)));
    auto* count = styledText(QString::number(builder_.sessionCount()), Qb::big(44, Qt::white));
    count->setObjectName(QStringLiteral("sessionCount"));
    parts.append(count);
    auto* caption = styledText(builder_.caption(), Qb::small(soft), true);
    caption->setObjectName(QStringLiteral("sessionCaption"));
    parts.append(caption);

    const QStringList lines = builder_.summaryLines();
    const std::optional<int> open = builder_.openLine();
    for (int i = 0; i < lines.size(); ++i) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // A tick only for what is settled; the line still waiting for a choice
        // shows an empty ring.
        auto* mark = open == i ? new Icon(QStringLiteral("radio_button_unchecked"), 16, QColor::fromRgba(0xFFFEC84B))
                               : new Icon(QStringLiteral("check_circle"), 16, QColor::fromRgba(0xFF7CE0A8));
        mark->setObjectName(QStringLiteral("summaryMark%1").arg(i + 1));
        row->addWidget(mark, 0, Qt::AlignTop);
        auto* text = styledText(lines[i], Qb::small(Qt::white), true);
        text->setObjectName(QStringLiteral("summaryLine%1").arg(i + 1));
        row->addWidget(text, 1);
        parts.append(line);
    }

    auto* startButton = new BoxButton(QStringLiteral("Start practising"), QStringLiteral("play_arrow"),
                                      QColor::fromRgba(palette::primary), Qt::white, false, 52);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    startButton->setEnabled(builder_.canStart());
    connect(startButton, &QAbstractButton::clicked, this, [this] { start(); });
    parts.append(startButton);

    auto* column = studyColumn(parts, 8);
    static_cast<QVBoxLayout*>(column->layout())->insertSpacing(parts.size() - 1, 8);
    const QColor glow = QColor::fromRgba(SubjectLook::of(state.subject ? state.subject->code : QString()).color);
    auto* panel = new NightPanel(column, QMargins(22, 20, 22, 22), glow);
    panel->setObjectName(QStringLiteral("sessionSummary"));
    return panel;
}

void SessionBuilderView::start() {
    const BuilderState& state = builder_.state();
    if (!state.subject) return;
    StudyApp& app = AppScope::read(this);
    std::optional<Sitting> sitting = app.startPractice(*state.subject, builder_.practiceChoice());
    if (!sitting) {
        showMessageToast(QStringLiteral("No questions match those choices yet."));
        return;
    }
    sitting->criteria["feedback"] = builder_.feedbackCriterion();
    app.saveActive(*sitting);
    if (PageStack* stack = PageStack::of(this)) stack->push(new PracticePage(*sitting));
}

// ---- StudyPage -------------------------------------------------------------

StudyPage::StudyPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("studyPage"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(32, 20, 32, 0);
    column_->setSpacing(16);
    markNeedsRebuild();
}

StudyPage::~StudyPage() = default;

void StudyPage::takeArgument(const std::any& arg) {
    if (const auto* id = std::any_cast<qint64>(&arg)) {
        subjectId_ = *id;
    } else if (const auto* small = std::any_cast<int>(&arg)) {
        subjectId_ = *small;
    } else if (const auto* preset = std::any_cast<StudyPreset>(&arg)) {
        subjectId_ = preset->subjectId;
        topicId_ = preset->topicId;
    } else if (const auto* text = std::any_cast<QString>(&arg); text && *text == u"mistakes") {
        tab_ = QStringLiteral("mistakes");
    }
}

void StudyPage::selectTab(const QString& tab) {
    if (tab == tab_) return;
    tab_ = tab;
    markNeedsRebuild();
}

void StudyPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(palette::page));
}

void StudyPage::rebuild() {
    if (!tookArgument_) {
        // Taken once, when the page is first built inside the shell.
        tookArgument_ = true;
        if (Nav* nav = NavScope::maybeRead(this))
            if (std::optional<std::any> arg = nav->takeAny()) takeArgument(*arg);
    }
    StudyApp& app = AppScope::of(this);
    const int due = app.dueCount();
    const bool motion = PrefsScope::maybeRead(this) && PrefsScope::motion(this);

    delete strip_;
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("studyTabs"));
    auto* tabs = new QHBoxLayout(strip_);
    tabs->setContentsMargins(4, 4, 4, 4);
    tabs->setSpacing(4);
    const struct {
        QString key, icon, label;
    } entries[] = {{QStringLiteral("build"), QStringLiteral("tune"), QStringLiteral("Build a session")},
                   {QStringLiteral("map"), QStringLiteral("grid_view"), QStringLiteral("Year × topic map")},
                   {QStringLiteral("mistakes"), QStringLiteral("replay"), QStringLiteral("My mistakes")}};
    for (const auto& entry : entries) {
        const bool changed = shownTab_ && *shownTab_ != tab_ && (entry.key == tab_ || entry.key == *shownTab_);
        auto* tab = new StudyTab(entry.icon, entry.label, tab_ == entry.key, entry.key == u"mistakes" ? due : 0,
                                 changed && motion);
        tab->setObjectName(QStringLiteral("tab:") + entry.key);
        connect(tab, &QAbstractButton::clicked, this, [this, key = entry.key] { selectTab(key); });
        tabs->addWidget(tab);
    }
    auto* strip =
        new Panel(strip_, QMargins(0, 0, 0, 0), QColor::fromRgba(0xFFE8ECFA), QColor::fromRgba(0xFFE8ECFA), 14);
    strip->setObjectName(QStringLiteral("studyTabStrip"));
    strip_ = strip;
    column_->insertWidget(0, strip_, 0, Qt::AlignLeft);
    shownTab_ = tab_;

    if (bodyTab_ != tab_ || !body_) showBody();
}

void StudyPage::showBody() {
    delete body_;
    bodyTab_ = tab_;
    if (tab_ == u"map") {
        body_ = new TopicMap(subjectId_, [this](qint64 id) { subjectId_ = id; });
    } else if (tab_ == u"mistakes") {
        body_ = new MistakesView;
    } else {
        body_ = new SessionBuilderView(subjectId_, topicId_, [this](qint64 id) { subjectId_ = id; });
    }
    // The page already keeps 32 on each side: the panels line up with the
    // tab strip, as the builder's steps do.
    if (auto* page = qobject_cast<PageBody*>(body_)) page->list()->setContentsMargins(0, 4, 0, 24);
    body_->setObjectName(QStringLiteral("studyBody:") + tab_);
    column_->addWidget(body_, 1);
}

} // namespace qb
