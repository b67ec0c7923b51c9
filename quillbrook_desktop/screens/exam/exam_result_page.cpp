#include "quillbrook_desktop/screens/exam/exam_result_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/exam/utme_score.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <cmath>
#include <numbers>

namespace qb {

namespace {

constexpr QRgb kHero = 0xFF0E1438;
constexpr QRgb kOverline = 0xFF8FB8FF;
constexpr QRgb kPale = 0xFFC5CAF0;
constexpr QRgb kArc = 0xFFFFB020;
constexpr QRgb kTrack = 0xFFE3E7F7;
constexpr QRgb kListInk = 0xFF3B4170;

bool isPaper(const Sitting& s) {
    const auto it = s.criteria.find("kind");
    return it != s.criteria.end() && it->is_string() && it->get<std::string>() == "paper";
}

std::optional<std::string> formatOf(const Sitting& s) {
    const auto it = s.criteria.find("format");
    if (it == s.criteria.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

QList<ExamSection> sectionsOf(const Sitting& s) {
    const auto it = s.criteria.find("sections");
    return it == s.criteria.end() ? QList<ExamSection>() : ExamSection::listFrom(*it);
}

// A question id is right when its question loaded and its chosen label is
// the right one.
std::function<bool(qint64)> rightTest(const Sitting& s, const QHash<qint64, Question>& questions) {
    return [&s, &questions](qint64 id) {
        const auto q = questions.find(id);
        const auto a = s.answers.find(id);
        return q != questions.end() && a != s.answers.end() && a->chosenLabel && q->isRight(a->chosenLabel);
    };
}

QHash<qint64, Question> loadAll(StudyApp& app, const Sitting& s, QList<Question>* inOrder = nullptr) {
    QHash<qint64, Question> byId;
    if (QuestionBank* bank = app.bank()) {
        const QList<Question> loaded = bank->loadMany(s.questionIds);
        for (const Question& q : loaded) byId.insert(q.id, q);
        if (inOrder) *inOrder = loaded;
    }
    return byId;
}

TextStyle sized(TextStyle s, double size, int weight = -1) {
    s.size = size;
    if (weight > 0) s.weight = weight;
    return s;
}

// Runs `onValue` from 0 to `end` over `ms` on an animation owned by `owner`.
QVariantAnimation* grow(QObject* owner, int ms, double end, QEasingCurve curve, std::function<void(double)> onValue) {
    auto* animation = new QVariantAnimation(owner);
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(end);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [onValue = std::move(onValue)](const QVariant& v) { onValue(v.toDouble()); });
    animation->start();
    return animation;
}

QString percentText(double accuracy) { return QString::number(qint64(std::round(accuracy * 100))) + u'%'; }

// The navy hero card, rounded 28 px.
class HeroCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kHero));
        p.drawRoundedRect(QRectF(rect()), 28, 28);
    }
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children())
            if (auto* confetti = dynamic_cast<ResultConfetti*>(child)) confetti->setGeometry(rect());
    }
};

// The bar of a subject card: grows to score / 100 over 1100 ms when first
// shown; later values apply at once.
class ScoreBar : public QWidget {
public:
    ScoreBar(double fraction, QRgb color, QWidget* parent) : QWidget(parent), fraction_(fraction), color_(color) {
        setFixedHeight(8);
    }
    void set(double fraction, QRgb color) {
        fraction_ = fraction;
        color_ = color;
        if (animation_ && animation_->state() == QAbstractAnimation::Running)
            animation_->setEndValue(fraction);
        else if (started_)
            painted_ = fraction;
        update();
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (started_) return;
        started_ = true;
        animation_ = grow(this, 1100, fraction_, QEasingCurve::Linear, [this](double v) {
            painted_ = v;
            update();
        });
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kTrack));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        const double w = width() * std::clamp(painted_, 0.0, 1.0);
        if (w <= 0) return;
        p.setBrush(QColor::fromRgba(color_));
        p.drawRoundedRect(QRectF(0, 0, std::max(w, 8.0), height()), 4, 4);
    }

private:
    double fraction_;
    QRgb color_;
    double painted_ = 0;
    bool started_ = false;
    QVariantAnimation* animation_ = nullptr;
};

QRgb barColor(AceState state) {
    switch (state) {
    case AceState::aced:
        return 0xFFFFC21A;
    case AceState::nearly:
        return 0xFFFF9F0A;
    case AceState::notYet:
        break;
    }
    return 0xFFB9BFDA;
}

// One subject of a mock: badge and name, score out of 100, the bar, the
// mastery pill and "R of C right".
class SubjectCard : public QWidget {
public:
    explicit SubjectCard(const ExamResultPage::SubjectScore& s, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("subjectScore"));
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto* top = new QHBoxLayout;
        top->setSpacing(10);
        top->addWidget(new SubjectBadge(s.code, 34, inner));
        name_ = new StyledLabel(s.name, Qb::title(), inner);
        name_->setElide(Qt::ElideRight);
        top->addWidget(name_, 1);
        column->addLayout(top);
        auto* scoreRow = new QHBoxLayout;
        scoreRow->setSpacing(6);
        score_ = new StyledLabel(QString::number(s.score), Qb::big(34), inner);
        score_->setObjectName(QStringLiteral("subjectScoreValue"));
        scoreRow->addWidget(score_, 0, Qt::AlignBottom);
        scoreRow->addWidget(new StyledLabel(QStringLiteral("/ 100"), Qb::small(), inner), 0, Qt::AlignBottom);
        scoreRow->addStretch(1);
        column->addLayout(scoreRow);
        bar_ = new ScoreBar(s.score / 100.0, barColor(s.state), inner);
        column->addWidget(bar_);
        bottom_ = new QHBoxLayout;
        column->addLayout(bottom_);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new Panel(inner, QMargins(18, 18, 18, 18)));
        setFooter(s);
    }
    void set(const ExamResultPage::SubjectScore& s) {
        name_->setText(s.name);
        score_->setText(QString::number(s.score));
        bar_->set(s.score / 100.0, barColor(s.state));
        setFooter(s);
    }

private:
    void setFooter(const ExamResultPage::SubjectScore& s) {
        while (QLayoutItem* item = bottom_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        bottom_->addWidget(new AcePill(s.state, std::nullopt));
        bottom_->addStretch(1);
        auto* right = new StyledLabel(QStringLiteral("%1 of %2 right").arg(s.right).arg(s.count), Qb::small());
        right->setObjectName(QStringLiteral("subjectRight"));
        bottom_->addWidget(right);
    }

    StyledLabel* name_;
    StyledLabel* score_;
    ScoreBar* bar_;
    QHBoxLayout* bottom_;
};

// One group of topics: icon and title, then its lines or "None this time".
class TopicList : public QWidget {
public:
    TopicList(const ExamResultPage::TopicGroup& group, const QString& icon, QRgb fill, QRgb border, QRgb ink,
              QWidget* parent)
        : QWidget(parent), fill_(fill), border_(border) {
        setObjectName(QStringLiteral("topicList"));
        setAccessibleName(group.title);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(18, 16, 18, 18);
        column->setSpacing(5);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new Icon(icon, 18, QColor::fromRgba(ink), this));
        head->addWidget(new StyledLabel(group.title, sized(Qb::text(QColor::fromRgba(ink)), 14.5, 600), this), 1);
        column->addLayout(head);
        column->addSpacing(4);
        if (group.lines.isEmpty()) {
            column->addWidget(new StyledLabel(QStringLiteral("None this time"), Qb::small(), this));
        } else {
            for (const QString& line : group.lines) {
                auto* text = new StyledLabel(QStringLiteral("• ") + line, sized(Qb::text(QColor::fromRgba(kListInk)), 13.5), this);
                text->setObjectName(QStringLiteral("topicLine"));
                text->setWordWrap(true);
                column->addWidget(text);
            }
        }
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(border_), 1));
        p.setBrush(QColor::fromRgba(fill_));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    }

private:
    QRgb fill_;
    QRgb border_;
};

} // namespace

// ---- Painting ------------------------------------------------------------------

void paintResultDial(QPainter& painter, const QRectF& box, double value) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = box.adjusted(10, 10, -10, -10);
    QColor track(Qt::white);
    track.setAlphaF(0.12);
    painter.setPen(QPen(track, 18));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    const double v = std::clamp(value, 0.0, 1.0);
    if (v > 0) {
        QPen arc(QColor::fromRgba(kArc), 18);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        // Qt's angles run counter-clockwise in sixteenths of a degree.
        painter.drawArc(circle, 90 * 16, -int(std::round(v * 360 * 16)));
    }
    painter.restore();
}

void paintConfetti(QPainter& painter, const QSizeF& size, double t) {
    if (t <= 0 || t >= 1) return;
    static constexpr QRgb colors[] = {0xFFFFB020, 0xFF4FA3FF, 0xFFFF5E62, 0xFF32D583, 0xFFB692F6};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    SeededRandom random(7);
    for (int i = 0; i < 46; ++i) {
        const double x0 = random.nextDouble();
        const double r = random.nextDouble();
        const double g = std::clamp((t - 0.4 * r) / 0.6, 0.0, 1.0);
        if (g == 0 || g == 1) continue;
        QColor color = QColor::fromRgba(colors[i % 5]);
        color.setAlphaF(1 - 0.6 * g);
        painter.save();
        painter.translate(x0 * size.width() + 14 * std::sin(6 * g + i), g * (size.height() + 40) - 20);
        painter.rotate((8 * g + i) * 180 / std::numbers::pi);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(-4, -7, 8, 14), 2, 2);
        painter.restore();
    }
    painter.restore();
}

// ---- ResultDial ------------------------------------------------------------------

ResultDial::ResultDial(double fraction, QString value, QString caption, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), value_(std::move(value)), caption_(std::move(caption)) {
    setObjectName(QStringLiteral("resultDial"));
    setFixedSize(kSide, kSide);
    setAccessibleName(value_ + u' ' + caption_);
}

bool ResultDial::animating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void ResultDial::set(double fraction, const QString& value, const QString& caption) {
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    value_ = value;
    caption_ = caption;
    setAccessibleName(value_ + u' ' + caption_);
    // A rebuild never starts the growth again: a running one heads for the
    // new value, a finished one shows it.
    if (animating())
        animation_->setEndValue(fraction_);
    else if (started_)
        painted_ = fraction_;
    update();
}

void ResultDial::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    animation_ = grow(this, kDurationMs, fraction_, QEasingCurve::OutCubic, [this](double v) {
        painted_ = v;
        update();
    });
}

void ResultDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintResultDial(p, QRectF(rect()), painted_);
    const TextStyle big = Qb::big(52, Qt::white);
    TextStyle small = Qb::text(QColor::fromRgba(kPale));
    small.size = 13.5;
    const double bigH = big.lineHeight();
    const double smallH = small.lineHeight();
    const double top = (height() - bigH - smallH) / 2;
    p.setFont(big.font());
    p.setPen(Qt::white);
    p.drawText(QRectF(0, top, width(), bigH), Qt::AlignCenter, value_);
    p.setFont(small.font());
    p.setPen(small.color);
    p.drawText(QRectF(0, top + bigH, width(), smallH), Qt::AlignCenter, caption_);
}

// ---- ResultConfetti -------------------------------------------------------------

ResultConfetti::ResultConfetti(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("confetti"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool ResultConfetti::running() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void ResultConfetti::maybeStart(bool motion) {
    if (!motion || running() || value_ != 0) return;
    ++starts_;
    animation_ = grow(this, kDurationMs, 1.0, QEasingCurve::Linear, [this](double v) {
        value_ = v;
        update();
    });
}

void ResultConfetti::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintConfetti(p, QSizeF(size()), value_);
}

// ---- ExamResultPage: the figures ------------------------------------------------------

QString ExamResultPage::change(int d) {
    if (d > 0) return QString::number(d) + QStringLiteral(" more than last time");
    if (d < 0) return QStringLiteral("Keep going: your last one was ") + QString::number(-d) + QStringLiteral(" higher");
    return QStringLiteral("The same as last time");
}

int ExamResultPage::utmeOf(StudyApp& app, const Sitting& sitting) {
    const QHash<qint64, Question> questions = loadAll(app, sitting);
    return UtmeScore::aggregate(UtmeScore::of(sectionsOf(sitting), sitting.questionIds, rightTest(sitting, questions)));
}

int ExamResultPage::rightOf(StudyApp& app, const Sitting& sitting) {
    const QHash<qint64, Question> questions = loadAll(app, sitting);
    const auto isRight = rightTest(sitting, questions);
    int right = 0;
    for (qint64 id : sitting.questionIds)
        if (isRight(id)) ++right;
    return right;
}

bool ExamResultPage::isPastPaper(const Sitting& sitting) { return isPaper(sitting); }

ExamResultPage::Facts ExamResultPage::workOut(StudyApp& app, const Sitting& sitting) {
    Facts f;
    QList<Question> inOrder;
    const QHash<qint64, Question> questions = loadAll(app, sitting, &inOrder);
    const auto isRight = rightTest(sitting, questions);
    f.total = int(sitting.questionIds.size());
    for (qint64 id : sitting.questionIds) {
        if (isRight(id)) ++f.right;
        const auto a = sitting.answers.find(id);
        if (a != sitting.answers.end() && a->chosenLabel) ++f.answered;
    }
    f.pastPaper = isPaper(sitting);
    const ProgressView progress = app.progress();
    const QList<SubjectInfo> subjects = app.subjects();

    if (f.pastPaper) {
        f.fraction = f.total == 0 ? 0 : double(f.right) / f.total;
        // Fixed numbers of the paper's own, whatever the service's mastery
        // thresholds (which the confetti follows).
        f.headline = f.fraction >= 0.8    ? QStringLiteral("You aced this paper!")
                     : f.fraction >= 0.65 ? QStringLiteral("Nearly there")
                                          : QStringLiteral("A good start: keep going");
        f.valueText = QString::number(f.right);
        f.caption = QStringLiteral("of ") + QString::number(f.total) + QStringLiteral(" right");
    } else {
        const QList<ExamSection> sections = sectionsOf(sitting);
        const QList<SectionScore> scores = UtmeScore::of(sections, sitting.questionIds, isRight);
        const int aggregate = UtmeScore::aggregate(scores);
        const int max = UtmeScore::max(sections);
        f.fraction = max == 0 ? 0 : double(aggregate) / max;
        f.valueText = QString::number(aggregate);
        f.caption = QStringLiteral("out of ") + QString::number(max);
        std::optional<Sitting> previous;
        const bool paper = f.pastPaper;
        for (const Sitting& other : app.recentExams()) {
            if (other.id == sitting.id || other.skin != sitting.skin || isPaper(other) != paper ||
                formatOf(other) != formatOf(sitting))
                continue;
            previous = other;
            break;
        }
        f.headline = previous ? change(aggregate - utmeOf(app, *previous)) : QStringLiteral("Exam handed in");
        for (const SectionScore& s : scores) {
            SubjectScore card;
            card.name = s.section.name;
            card.score = s.score;
            card.right = s.correct;
            card.count = s.section.count;
            card.state = progress.stateFor(s.section.count == 0 ? 0 : double(s.correct) / s.section.count);
            for (const SubjectInfo& subject : subjects)
                if (subject.subjectId == s.section.subjectId) card.code = subject.code;
            f.subjects.append(card);
        }
    }

    f.celebrate = progress.stateFor(f.fraction) == AceState::aced;

    const QDateTime when = sitting.submittedAt ? *sitting.submittedAt : sitting.startedAt.value_or(QDateTime());
    f.overline = sitting.title.toUpper() + QStringLiteral(" · ") + (when.isValid() ? shortDate(lagos(when)).toUpper() : QString());
    f.sentence = (sitting.timeUp ? QStringLiteral("The time ran out, so it was handed in. ") : QString()) +
                 QStringLiteral("You answered %1 of %2.").arg(f.answered).arg(f.total);

    // The exam's topics by how well they are mastered now.
    struct Entry {
        double accuracy = 0;
        QString name;
        std::optional<AceState> state;
    };
    QList<qint64> order;
    QHash<qint64, Entry> entries;
    AppCatalogueSource source(app);
    const int minAnswers = app.rules().aceMinAnswers;
    for (const SubjectInfo& subject : subjects) {
        QHash<qint64, QString> names;
        for (const TopicInfo& topic : Catalogue::shared().topics(source, subject)) names.insert(topic.id, topic.name);
        for (const Question& question : inOrder) {
            if (question.subjectId != subject.subjectId) continue;
            for (qint64 topic : question.topicIds) {
                if (!names.contains(topic)) continue;
                const QString results = progress.topicResults(topic);
                if (results.isEmpty()) continue;
                Entry e;
                e.accuracy = double(results.count(u'1')) / results.size();
                e.name = names.value(topic);
                if (results.size() >= minAnswers) e.state = progress.stateFor(e.accuracy);
                if (!entries.contains(topic)) order.append(topic);
                entries.insert(topic, e);
            }
        }
    }
    f.showTopics = !order.isEmpty();
    const std::pair<AceState, QString> groups[] = {{AceState::aced, QStringLiteral("Aced")},
                                                   {AceState::nearly, QStringLiteral("Nearly")},
                                                   {AceState::notYet, QStringLiteral("Not yet: practice queued")}};
    for (const auto& [state, title] : groups) {
        QList<Entry> members;
        for (qint64 id : order)
            if (entries[id].state == state) members.append(entries[id]);
        std::stable_sort(members.begin(), members.end(),
                         [](const Entry& a, const Entry& b) { return a.accuracy > b.accuracy; });
        TopicGroup group{title, {}};
        for (int i = 0; i < std::min<qsizetype>(6, members.size()); ++i)
            group.lines.append(members[i].name + u' ' + percentText(members[i].accuracy));
        f.groups.append(group);
    }
    return f;
}

// ---- ExamResultPage: the page -----------------------------------------------------------

ExamResultPage::ExamResultPage(Sitting sitting, QWidget* parent) : View(parent), sitting_(std::move(sitting)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("examResultPage"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    setPalette(page);
    markNeedsRebuild();
}

void ExamResultPage::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* appBar = new QWidget(this);
    appBar->setObjectName(QStringLiteral("resultAppBar"));
    appBar->setAutoFillBackground(true);
    QPalette white = appBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    appBar->setPalette(white);
    auto* bar = new QHBoxLayout(appBar);
    bar->setContentsMargins(32, 14, 16, 14);
    bar->addWidget(new StyledLabel(QStringLiteral("Your result"), Qb::h1(), appBar));
    bar->addStretch(1);
    auto* back = new QPushButton(QStringLiteral("Back to the menu"), appBar);
    back->setObjectName(QStringLiteral("backToMenu"));
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setFont(sized(Qb::text(QColor::fromRgba(palette::primary)), 14.5, 600).font());
    connect(back, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this)) stack->popUntilFirst();
            }, "back to the menu"));
    bar->addWidget(back);
    column->addWidget(appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("resultScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QWidget;
    auto* centre = new QHBoxLayout(outer);
    centre->setContentsMargins(32, 24, 32, 36);
    auto* holder = new QWidget(outer);
    holder->setMaximumWidth(1180);
    centre->addStretch(0);
    centre->addWidget(holder, 1);
    centre->addStretch(0);
    content_ = new QVBoxLayout(holder);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(18);
    scroll->setWidget(outer);
    column->addWidget(scroll, 1);

    auto* hero = new HeroCard(holder);
    hero->setObjectName(QStringLiteral("resultHero"));
    auto* confetti = new ResultConfetti(hero);
    confetti_ = confetti;
    auto* heroRow = new QHBoxLayout(hero);
    heroRow->setContentsMargins(30, 30, 30, 30);
    heroRow->setSpacing(30);
    dial_ = new ResultDial(0, QString(), QString(), hero);
    heroRow->addWidget(dial_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(10);
    overline_ = new StyledLabel(QString(), Qb::label(QColor::fromRgba(kOverline)), hero);
    overline_->setObjectName(QStringLiteral("resultOverline"));
    headline_ = new StyledLabel(QString(), Qb::big(34, Qt::white), hero);
    headline_->setObjectName(QStringLiteral("resultHeadline"));
    headline_->setWordWrap(true);
    sentence_ = new StyledLabel(QString(), sized(Qb::text(QColor::fromRgba(kPale)), 14.5), hero);
    sentence_->setObjectName(QStringLiteral("resultSentence"));
    sentence_->setWordWrap(true);
    auto* review = new BoxButton(QStringLiteral("Review my answers"), QStringLiteral("visibility"),
                                 QColor::fromRgba(palette::primary), Qt::white, false, 44, hero);
    review->setObjectName(QStringLiteral("reviewButton"));
    connect(review, &QAbstractButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this))
                    (void)stack->push(new ReviewPage(sitting_, QStringLiteral("Review: ") + sitting_.title));
            }, "review"));
    texts->addStretch(1);
    texts->addWidget(overline_);
    texts->addWidget(headline_);
    texts->addWidget(sentence_);
    texts->addSpacing(6);
    texts->addWidget(review, 0, Qt::AlignLeft);
    texts->addStretch(1);
    heroRow->addLayout(texts, 1);
    confetti->lower();
    content_->addWidget(hero);
    content_->addStretch(1);
}

void ExamResultPage::rebuild() {
    if (!content_) build();
    StudyApp& app = AppScope::of(this);
    const Facts f = workOut(app, sitting_);
    static_cast<ResultDial*>(dial_)->set(f.fraction, f.valueText, f.caption);
    overline_->setText(f.overline);
    headline_->setText(f.headline);
    sentence_->setText(f.sentence);
    const bool motion = PrefsScope::maybeRead(this) && PrefsScope::motion(this);
    if (f.celebrate) static_cast<ResultConfetti*>(confetti_)->maybeStart(motion);

    // The subject cards keep their bars when only their values change.
    if (subjectCards_.size() != f.subjects.size()) {
        delete subjectRow_;
        subjectRow_ = nullptr;
        subjectCards_.clear();
        if (!f.subjects.isEmpty()) {
            subjectRow_ = new QWidget;
            subjectRow_->setObjectName(QStringLiteral("subjectRow"));
            auto* row = new QHBoxLayout(subjectRow_);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(14);
            for (const SubjectScore& s : f.subjects) {
                auto* card = new SubjectCard(s, subjectRow_);
                row->addWidget(card, 1);
                subjectCards_.append(card);
            }
            content_->insertWidget(1, subjectRow_);
        }
    } else {
        for (int i = 0; i < f.subjects.size(); ++i) static_cast<SubjectCard*>(subjectCards_[i])->set(f.subjects[i]);
    }

    delete topicRow_;
    topicRow_ = nullptr;
    if (f.showTopics) {
        topicRow_ = new QWidget;
        topicRow_->setObjectName(QStringLiteral("topicRow"));
        auto* row = new QHBoxLayout(topicRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        const struct {
            const char* icon;
            QRgb fill, border, ink;
        } looks[] = {{"star", 0xFFFFF8E1, 0xFFFFE08A, 0xFF7A4F00},
                     {"trending_up", 0xFFFFF4EA, 0xFFFFD5AE, 0xFF93370D},
                     {"target", 0xFFFFFFFF, 0xFFE3E7F7, 0xFF3B4170}};
        for (int i = 0; i < f.groups.size() && i < 3; ++i)
            row->addWidget(new TopicList(f.groups[i], QString::fromLatin1(looks[i].icon), looks[i].fill, looks[i].border,
                                         looks[i].ink, topicRow_),
                           1, Qt::AlignTop);
        content_->insertWidget(subjectRow_ ? 2 : 1, topicRow_);
    }
}

} // namespace qb
