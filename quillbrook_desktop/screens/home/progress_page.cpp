#include "quillbrook_desktop/screens/home/progress_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/widgets/flame.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/reflow_row.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

QList<SummaryWeek> weeksWithLocal(QList<SummaryWeek> weeks, const QList<LocalAnswer>& answers) {
    if (weeks.isEmpty()) return weeks;
    // Right answers per week, from the service's accuracy and count.
    QList<double> right;
    QList<int> counted;
    for (const SummaryWeek& w : weeks) {
        right.append(w.accuracy.value_or(0) * w.questions);
        counted.append(w.accuracy ? w.questions : 0);
    }
    for (const LocalAnswer& answer : answers) {
        if (answer.tipUsed) continue;
        const QDate day = lagos(answer.answeredAt).date();
        if (day < weeks.first().start.date()) continue;
        while (day >= weeks.last().start.date().addDays(7)) {
            SummaryWeek next;
            next.start = weeks.last().start.addDays(7);
            weeks.append(next);
            right.append(0);
            counted.append(0);
        }
        for (qsizetype i = weeks.size() - 1; i >= 0; --i) {
            if (day < weeks[i].start.date()) continue;
            ++weeks[i].questions;
            ++counted[i];
            if (answer.correct) right[i] += 1;
            weeks[i].accuracy = right[i] / counted[i];
            break;
        }
    }
    return weeks;
}

QString streakDays(int current) {
    return current == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(current);
}

QString streakCaption(const StreakInfo& streak) {
    QString text = QStringLiteral("streak · longest %1").arg(streak.longest);
    if (streak.freezes >= 1) text += QStringLiteral(" · %1 freeze").arg(streak.freezes);
    return text;
}

int topicRank(const ProgressView& progress, qint64 topicId) {
    if (!progress.topicStarted(topicId)) return 3;
    const std::optional<AceState> state = progress.topicState(topicId);
    if (!state) return 2;
    switch (*state) {
    case AceState::aced: return 0;
    case AceState::nearly: return 1;
    case AceState::notYet: return 2;
    }
    return 2;
}

ChipLook chipLook(const QString& results, const Rules& rules) {
    if (results.isEmpty()) return {Qt::white, QColor::fromRgba(0xFFD7DCF0)};
    if (results.size() < rules.aceMinAnswers) return {Qt::white, QColor()};
    const double accuracy = double(results.count(u'1')) / double(results.size());
    QRgb fill = 0xFFB9BFDA;
    if (accuracy >= rules.aceThreshold) fill = 0xFFFFC21A;
    else if (accuracy >= rules.aceNearlyThreshold) fill = 0xFFFF9F0A;
    QColor color = QColor::fromRgba(fill);
    color.setAlphaF(0.55);
    return {color, QColor()};
}

// ---- Chart widget ----

WeeksChartView::WeeksChartView(WeeksChart chart, QWidget* parent) : QWidget(parent), chart_(std::move(chart)) {
    setObjectName(QStringLiteral("weeksChart"));
    setFixedHeight(260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void WeeksChartView::setT(double t) {
    if (t == chart_.t) return;
    chart_.t = t;
    update();
}

void WeeksChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintWeeks(p, QSizeF(size()), chart_);
}

namespace {

// The subjects panel's width beside the chart, the narrowest the chart is
// kept beside it, and the width from which the four figures share one row.
constexpr int kSubjectsWidth = 440;
constexpr int kChartNarrowest = 380;
constexpr int kFiguresInOneRowFrom = 840;

QWidget* box(bool vertical, const QList<QWidget*>& children, int gap, QMargins margins = {}) {
    auto* w = new QWidget;
    QBoxLayout* layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(w)) : new QHBoxLayout(w);
    layout->setContentsMargins(margins);
    layout->setSpacing(gap);
    for (QWidget* child : children) {
        if (child) layout->addWidget(child);
        else layout->addStretch(1);
    }
    return w;
}

// A figure card: label, value in display type, caption.
QWidget* stat(const QString& label, const QString& value, const QString& caption, QRgb accent, QRgb background,
              const QString& name) {
    const bool white = background == 0xFFFFFFFF;
    const QColor labelInk = QColor::fromRgba(white ? 0xFF5F6690 : accent);
    const QColor captionInk = QColor::fromRgba(white ? 0xFF3B4170 : accent);
    auto* content = box(true,
                        {namedText(label, Qb::small(labelInk)),
                         namedText(value, Qb::big(36, QColor::fromRgba(accent)), QStringLiteral("statValue")),
                         namedText(caption, Qb::small(captionInk), QStringLiteral("statCaption"))},
                        4);
    auto* panel = new Panel(content, QMargins(20, 16, 20, 16), QColor::fromRgba(background),
                            QColor::fromRgba(white ? 0xFFE3E7F7 : 0xFFFECDD6));
    panel->setObjectName(name);
    return panel;
}

QWidget* coverageBar(double value, QRgb color) {
    auto* bar = new FractionBar(value, QColor::fromRgba(color), 6);
    bar->setObjectName(QStringLiteral("coverageBar"));
    bar->setProperty("value", bar->fraction());
    return bar;
}

class DayBars : public QWidget {
public:
    explicit DayBars(int days) : days_(days) {
        setObjectName(QStringLiteral("dayBars"));
        setProperty("green", std::clamp(days_, 0, 7));
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    int green() const { return std::clamp(days_, 0, 7); }
    QColor barColor(int i) const { return QColor::fromRgba(i < days_ ? 0xFF12B76A : 0xFFE3E7F7); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const double w = (width() - 6 * 5.0) / 7;
        for (int i = 0; i < 7; ++i) {
            p.setBrush(barColor(i));
            p.drawRoundedRect(QRectF(i * (w + 5), 0, w, 8), 4, 4);
        }
    }

private:
    int days_;
};

// A subject row: its fill moves between the chosen blue and the plain grey over 200 ms.
class SubjectRow : public QAbstractButton {
public:
    SubjectRow(QWidget* content, bool chosen, bool animate) : chosen_(chosen), mix_(chosen ? 1 : 0) {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 10);
        layout->addWidget(content);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (animate) {
            auto* animation = new QVariantAnimation(this);
            animation->setStartValue(1.0 - mix_);
            animation->setEndValue(mix_);
            animation->setDuration(200);
            connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                mix_ = v.toDouble();
                update();
            });
            mix_ = 1.0 - mix_;
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }
    bool chosen() const { return chosen_; }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QColor fill() const {
        return palette::mix(QColor::fromRgba(0xFFF7F8FD), QColor::fromRgba(0xFFEEF4FF), mix_);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill());
        p.drawRoundedRect(QRectF(rect()), 14, 14);
    }

private:
    bool chosen_;
    double mix_;
};

// A topic chip.
class TopicChip : public QAbstractButton {
public:
    TopicChip(const QString& name, ChipLook look) : look_(look) {
        setText(name);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setProperty("fill", look_.fill);
        setProperty("border", look_.border);
    }
    QSize sizeHint() const override {
        const QSizeF s = Qb::text(QColor::fromRgba(palette::ink)).withWeight(500).measure(text());
        return {int(std::ceil(s.width())) + 28, int(std::ceil(s.height())) + 14};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        p.setPen(look_.border.isValid() ? QPen(look_.border, 1.5) : Qt::NoPen);
        p.setBrush(look_.fill);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        const TextStyle style = Qb::text(QColor::fromRgba(palette::ink)).withWeight(500);
        style.draw(p, QPointF(14, 7), text());
    }

private:
    ChipLook look_;
};

} // namespace

// ---- Page ----

ProgressPage::ProgressPage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("progressPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

ProgressPage::~ProgressPage() = default;

void ProgressPage::choose(qint64 subjectId) {
    chosen_ = subjectId;
    markNeedsRebuild();
}

void ProgressPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const std::optional<Summary> summary = Summary::of(app.snapshot().get());
    const ProgressView progress = app.progress();
    const StreakInfo streak = progress.streakOn(app.todayDate());
    const Rules& rules = app.rules();

    AppCatalogueSource source(app);
    QList<SubjectInfo> subjects = app.subjects();
    // The one standing of each subject, as Home and My Subjects show it.
    QHash<qint64, Standing> figures;
    for (const SubjectInfo& subject : subjects)
        figures.insert(subject.subjectId, Catalogue::shared().standing(source, subject, progress));
    std::stable_sort(subjects.begin(), subjects.end(), [&](const SubjectInfo& a, const SubjectInfo& b) {
        const Standing fa = figures.value(a.subjectId);
        const Standing fb = figures.value(b.subjectId);
        if (aceRank(fa.state) != aceRank(fb.state)) return aceRank(fa.state) < aceRank(fb.state);
        return fa.accuracy.value_or(0) > fb.accuracy.value_or(0);
    });
    std::optional<SubjectInfo> chosen;
    for (const SubjectInfo& subject : subjects)
        if (chosen_ && subject.subjectId == *chosen_) chosen = subject;
    if (!chosen && !subjects.isEmpty()) chosen = subjects.first();
    const std::optional<qint64> previous = highlighted_;
    shown_ = chosen ? std::optional(chosen->subjectId) : std::nullopt;
    highlighted_ = shown_;

    delete content_;
    chartView_ = nullptr;

    // Figures row.
    const QString dash = QStringLiteral("—");
    QWidget* week = stat(QStringLiteral("This week"), summary ? QString::number(summary->weekQuestions()) : dash,
                         QStringLiteral("questions answered"), 0xFF1668FF, 0xFFFFFFFF, QStringLiteral("statWeek"));
    const int days = summary ? summary->weekDays() : 0;
    auto* daysCard = new Panel(
        box(true,
            {namedText(QStringLiteral("Days practised"), Qb::small(QColor::fromRgba(0xFF5F6690))),
             namedText((summary ? QString::number(days) : dash) + QStringLiteral(" of 7"),
                  Qb::big(36, QColor::fromRgba(0xFF12B76A)), QStringLiteral("statValue")),
             new DayBars(days)},
            6),
        QMargins(20, 16, 20, 16));
    daysCard->setObjectName(QStringLiteral("statDays"));
    auto* flameTile = new QWidget;
    flameTile->setFixedSize(44, 44);
    flameTile->setStyleSheet(QStringLiteral("background: #FFE8D1; border-radius: 12px;"));
    auto* flameBox = new QHBoxLayout(flameTile);
    flameBox->setContentsMargins(8, 8, 8, 8);
    flameBox->addWidget(new Flame(28, QColor::fromRgba(0xFFFF7A00)));
    auto* streakCard = new Panel(
        box(true,
            {flameTile, namedText(streakDays(streak.current), Qb::big(30, QColor::fromRgba(0xFFB54708)), QStringLiteral("statValue")),
             namedText(streakCaption(streak), Qb::small(QColor::fromRgba(0xFFB54708)), QStringLiteral("statCaption"))},
            4),
        QMargins(20, 16, 20, 16), QColor::fromRgba(0xFFFFF4E8), QColor::fromRgba(0xFFFFD9B3));
    streakCard->setObjectName(QStringLiteral("statStreak"));
    auto* mistakes = new HoverLift(stat(QStringLiteral("Mistakes coming back"), QString::number(app.dueCount()),
                                        QStringLiteral("due today · practise them"), 0xFFC01048, 0xFFFFF1F3,
                                        QStringLiteral("statMistakes")),
                                   [this] { NavScope::read(this).go(Section::study, QStringLiteral("mistakes")); });
    mistakes->setObjectName(QStringLiteral("mistakesCard"));
    // Four figures in a row, or two rows of two in a small window.
    auto* figuresRow = new ReflowRow(kFiguresInOneRowFrom, 14);
    for (const auto& pair : {std::pair<QWidget*, QWidget*>{week, daysCard}, {streakCard, mistakes}}) {
        auto* two = box(false, {pair.first, pair.second}, 14);
        static_cast<QHBoxLayout*>(two->layout())->setStretch(0, 1);
        static_cast<QHBoxLayout*>(two->layout())->setStretch(1, 1);
        figuresRow->columns()->addWidget(two, 1);
    }

    // Chart panel.
    WeeksChart chart;
    chart.weeks = summary ? weeksWithLocal(summary->weeks(), progress.localAnswers()) : QList<SummaryWeek>();
    chart.ace = rules.aceThreshold;
    chart.nearly = rules.aceNearlyThreshold;
    // The rise runs once for the page; later builds draw the chart where it stands.
    if (!chartRise_) {
        chartRise_ = new QVariantAnimation(this);
        chartRise_->setStartValue(0.0);
        chartRise_->setEndValue(1.0);
        chartRise_->setDuration(1400);
        chartRise_->setEasingCurve(QEasingCurve::OutCubic);
        connect(chartRise_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            chartT_ = v.toDouble();
            if (chartView_) chartView_->setT(chartT_);
        });
        if (PrefsScope::motionIfProvided(this)) chartRise_->start();
        else chartT_ = 1;
    }
    chart.t = chartT_;
    chartView_ = new WeeksChartView(chart);
    auto* chartPanel = new Panel(
        box(true,
            {namedText(QStringLiteral("Accuracy, week by week"), Qb::title()), chartView_,
             namedText(summary ? QStringLiteral("Answers given after opening a tip do not count towards accuracy.")
                          : QStringLiteral("Sync once and your weeks show here."),
                  Qb::small(), QStringLiteral("chartNote"), true)},
            10),
        QMargins(20, 18, 20, 18));
    chartPanel->setObjectName(QStringLiteral("chartPanel"));

    // Subjects panel.
    QList<QWidget*> rows{box(false,
                             {namedText(QStringLiteral("Subjects"), Qb::title()), nullptr,
                              namedText(QStringLiteral("readiness is an estimate, not a grade"), Qb::small())},
                             8)};
    for (const SubjectInfo& subject : subjects) {
        const Standing f = figures.value(subject.subjectId);
        auto* name = new StyledLabel(subject.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600));
        name->setElide(Qt::ElideRight);
        auto* pill = f.accuracy ? new AcePill(f.state, f.accuracy)
                                : new AcePill(std::nullopt, std::nullopt, QStringLiteral("Not started"));
        pill->setObjectName(QStringLiteral("rowPill"));
        const QString readiness =
            f.readiness ? QStringLiteral("est. %1%").arg(std::lround(*f.readiness * 100)) : QString();
        auto* content = box(false,
                            {new SubjectBadge(subject.code, 36),
                             box(true, {name, coverageBar(f.coverage, SubjectLook::of(subject.code).color)}, 6),
                             pill, namedText(readiness, Qb::small(), QStringLiteral("rowReadiness"))},
                            12);
        static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
        const bool isChosen = shown_ && *shown_ == subject.subjectId;
        const bool wasChosen = previous && *previous == subject.subjectId;
        auto* row = new SubjectRow(content, isChosen, content_ && isChosen != wasChosen);
        row->setObjectName(QStringLiteral("subjectRow:") + QString::number(subject.subjectId));
        const qint64 id = subject.subjectId;
        connect(row, &QAbstractButton::clicked, this, guard([this, id](auto&&...) { choose(id); }, "subject row"));
        rows.append(row);
    }
    rows.append(namedText(QStringLiteral("Bar: how much of the syllabus you have practised."), Qb::small(),
                     QStringLiteral("subjectsFooter"), true));
    auto* subjectsPanel = new Panel(box(true, rows, 8), QMargins(20, 18, 20, 18));
    subjectsPanel->setObjectName(QStringLiteral("subjectsPanel"));
    // The subjects go under the chart, at full width, in a small window.
    auto* middle = new ReflowRow(kSubjectsWidth + 16 + kChartNarrowest, 16);
    middle->columns()->addWidget(chartPanel, 1, Qt::AlignTop);
    middle->columns()->addWidget(subjectsPanel, 0, Qt::AlignTop);
    middle->fixWidthBeside(subjectsPanel, kSubjectsWidth);

    QList<QWidget*> parts{figuresRow, middle};
    if (chosen) {
        const SubjectInfo subject = *chosen;
        auto* open = new BoxButton(QStringLiteral("Open in Study Mode"), {}, Qt::transparent,
                                   QColor::fromRgba(palette::primary), false, 36);
        open->setObjectName(QStringLiteral("openInStudy"));
        connect(open, &QAbstractButton::clicked, this, guard([this, id = subject.subjectId](auto&&...) {
                    NavScope::read(this).go(Section::study, StudyPreset{id, std::nullopt});
                }, "open in study"));
        auto* header = box(false,
                           {box(true,
                                {namedText(QStringLiteral("Topic map: ") + subject.name, Qb::title(), QStringLiteral("mapTitle")),
                                 namedText(QStringLiteral("Click a topic to practise it"), Qb::small())},
                                2),
                            nullptr, open},
                           8);
        QList<TopicInfo> topics = Catalogue::shared().topics(source, subject);
        std::stable_sort(topics.begin(), topics.end(), [&](const TopicInfo& a, const TopicInfo& b) {
            return topicRank(progress, a.id) < topicRank(progress, b.id);
        });
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("topicChips"));
        auto* wrap = new WrapLayout(8, 8, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (const TopicInfo& topic : topics) {
            auto* chip = new TopicChip(topic.name, chipLook(progress.topicResults(topic.id), rules));
            chip->setObjectName(QStringLiteral("topicChip:") + QString::number(topic.id));
            connect(chip, &QAbstractButton::clicked, this, guard([this, subject, id = topic.id](auto&&...) {
                        PracticeChoice choice;
                        choice.topicIds = {id};
                        choice.count = 20;
                        if (auto sitting = AppScope::read(this).startPractice(subject, choice))
                            if (PageStack* stack = PageStack::of(this)) (void)stack->push(new PracticePage(*sitting));
                    }, "topic chip"));
            wrap->addWidget(chip);
        }
        auto* map = new Panel(box(true, {header, chips}, 14), QMargins(20, 18, 20, 20));
        map->setObjectName(QStringLiteral("topicMap"));
        parts.append(map);
    }
    auto* body = new PageBody(parts, 18);
    body->setObjectName(QStringLiteral("progressBody"));
    content_ = body;
    layout()->addWidget(content_);
}

} // namespace qb
