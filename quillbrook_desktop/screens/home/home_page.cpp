#include "quillbrook_desktop/screens/home/home_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_page.h"
#include "quillbrook_desktop/screens/exam/school/school_start.h"
#include "quillbrook_desktop/screens/exam/utme/exam_date_prompt.h"
#include "quillbrook_desktop/screens/home/home_art.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/shell/nav.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/widgets/flame.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSet>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

// ---- Texts --------------------------------------------------------------------

int dailyMinutes(int questions) { return (6 * questions + 9) / 10; }

QString streakHeld(const StreakInfo& streak) {
    QStringList parts;
    if (streak.freezes > 0)
        parts.append(QStringLiteral("%1 %2 held")
                         .arg(streak.freezes)
                         .arg(streak.freezes == 1 ? QStringLiteral("freeze") : QStringLiteral("freezes")));
    parts.append(QStringLiteral("longest %1").arg(streak.longest));
    return parts.join(QStringLiteral(" · "));
}

bool heroReuses(const DailyPlan& plan, const std::optional<Sitting>& active) {
    return active && active->mode == QLatin1String("daily") && active->kind.value_or(QString()) == plan.kind;
}

HeroTexts heroTexts(const std::optional<DailyPlan>& plan, const StreakInfo& streak, int due,
                    const std::optional<Sitting>& active) {
    HeroTexts texts;
    const int n = plan ? int(plan->questionIds.size()) : 0;
    if (streak.dayCounts) {
        texts.headline = QStringLiteral("Done for today");
        texts.line = QStringLiteral("Streak: %1 days. Keep practising in Study Mode if you like; today already counts.")
                         .arg(streak.current);
        return texts;
    }
    if (!plan) {
        texts.headline = QStringLiteral("Daily Tessel");
        texts.line = QStringLiteral("Your subjects are not on this computer yet.");
        return texts;
    }
    texts.headline = plan->isWarmup() ? QStringLiteral("A %1-question warm-up").arg(n)
                                      : QStringLiteral("%1 questions for today").arg(n);
    QStringList parts;
    if (due > 0) parts.append(QStringLiteral("%1 %2 due").arg(due).arg(due == 1 ? "mistake" : "mistakes"));
    if (plan->isWarmup()) parts.append(QStringLiteral("easier ones to start you off again"));
    parts.append(QStringLiteral("about %1 minutes").arg(dailyMinutes(n)));
    texts.line = parts.join(QStringLiteral(" · "));
    texts.circles = n;
    if (n > 0)
        texts.button = active && active->mode == QLatin1String("daily") ? QStringLiteral("Carry on")
                                                                        : QStringLiteral("Start today's set");
    return texts;
}

CardTexts schoolTestsTexts(const SchoolLists& lists) {
    if (lists.running)
        return {QStringLiteral("Carry on your school test"),
                QStringLiteral("Under way: %1. Carry on before the time runs out.").arg(lists.running->title), true};
    if (!lists.open.isEmpty()) {
        QString text = lists.open.first().title + QStringLiteral(" is open now");
        const int more = int(lists.open.size()) - 1;
        if (more >= 1) text += QStringLiteral(", and %1 more").arg(more);
        return {QStringLiteral("School tests"), text + u'.', true};
    }
    if (lists.coming.isEmpty())
        return {QStringLiteral("School tests"), QStringLiteral("Tests your teachers set will appear here."), false};
    const SchoolTest& next = lists.coming.first();
    QString text = QStringLiteral("Next: ") + next.title;
    if (next.opensAt) text += QStringLiteral(", ") + whenText(*next.opensAt);
    return {QStringLiteral("School tests"), text + u'.', false};
}

QString countdownDate(const QString& date) {
    QDate day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid()) {
        const QDateTime time = QDateTime::fromString(date, Qt::ISODateWithMs);
        if (time.isValid()) day = time.date();
    }
    return day.isValid() ? longDate(QDateTime(day, QTime(0, 0), Qt::UTC)) : date;
}

QList<NextTopic> nextTopics(CatalogueSource& source, const QList<SubjectInfo>& subjects) {
    const ProgressView progress = source.progress();
    const int minimum = progress.rules().aceMinAnswers;
    QList<NextTopic> kept;
    for (const SubjectInfo& subject : subjects)
        for (const TopicInfo& topic : Catalogue::shared().topics(source, subject)) {
            const QString results = progress.topicResults(topic.id);
            if (results.isEmpty() || results.size() < minimum) continue;
            const double accuracy = double(results.count(u'1')) / double(results.size());
            const AceState state = progress.stateFor(accuracy);
            if (state == AceState::aced) continue;
            kept.append({subject, topic, state, accuracy});
        }
    std::stable_sort(kept.begin(), kept.end(), [](const NextTopic& a, const NextTopic& b) {
        if (a.state != b.state) return a.state == AceState::nearly;
        return a.accuracy < b.accuracy;
    });
    return kept;
}

QList<SubjectInfo> sortSubjects(QList<SubjectInfo> subjects, const QHash<qint64, Standing>& standings) {
    std::stable_sort(subjects.begin(), subjects.end(), [&](const SubjectInfo& a, const SubjectInfo& b) {
        const Standing sa = standings.value(a.subjectId);
        const Standing sb = standings.value(b.subjectId);
        const int ra = aceRank(sa.state);
        const int rb = aceRank(sb.state);
        if (ra != rb) return ra < rb;
        return sa.accuracy.value_or(0) > sb.accuracy.value_or(0);
    });
    return subjects;
}

// ---- Pieces -------------------------------------------------------------------

namespace {

// Texts on the home page's cards wrap unless told otherwise.
QWidget* text(const QString& value, const TextStyle& style, const QString& name = {}, bool wrap = true) {
    return namedText(value, style, name, wrap);
}

QWidget* column(const QList<QWidget*>& children, int gap, QMargins margins = {}) {
    return columnOf(children, gap, margins);
}

QWidget* row(const QList<QWidget*>& children, int gap) { return rowOf(children, gap); }

void push(QWidget* from, QWidget* page) {
    if (PageStack* stack = PageStack::of(from)) (void)stack->push(page);
    else delete page;
}

void go(QWidget* from, Section section, std::any arg = {}) { NavScope::read(from).go(section, std::move(arg)); }

// The small filled button of the cards.
BoxButton* filledButton(const QString& label, const QString& icon, const QString& name) {
    auto* button = new BoxButton(label, icon, QColor::fromRgba(palette::primary), Qt::white, false, 44);
    button->setObjectName(name);
    return button;
}

// A row of n small outlined circles.
class QuestionCircles : public QWidget {
public:
    explicit QuestionCircles(int count) : count_(count) {
        setObjectName(QStringLiteral("heroCircles"));
        setFixedHeight(14);
        setMinimumWidth(std::min(count_, 20) * 18);
    }
    int count() const { return count_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ring(Qt::white);
        ring.setAlphaF(0.55);
        p.setPen(QPen(ring, 1.5));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < count_; ++i) p.drawEllipse(QRectF(1 + i * 18, 1, 12, 12));
    }

private:
    int count_;
};

int answeredCount(const Sitting& sitting) {
    int answered = 0;
    for (const AnswerDraft& draft : sitting.answers)
        if (draft.chosenLabel) ++answered;
    return answered;
}

// ---- Exam banner ----

QWidget* examBanner(QWidget* page, const Sitting& sitting) {
    auto* button = filledButton(QStringLiteral("See the result"), {}, QStringLiteral("seeResult"));
    QObject::connect(button, &QAbstractButton::clicked, page, guard([page, sitting](auto&&...) {
                         AppScope::read(page).seenExam(sitting.id);
                         push(page, new ExamResultPage(sitting));
                     }, "exam banner"));
    auto* content = row({new IconTile(QStringLiteral("timer_off"), QColor::fromRgba(0xFFFFF1E0), 40, 12, 22,
                                      QColor::fromRgba(0xFFB54708)),
                         text(QStringLiteral("Time ran out on your exam while you were away, so it was handed in "
                                             "with the answers you gave."),
                              Qb::text(), QStringLiteral("bannerText")),
                         button},
                        14);
    static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
    auto* panel = new Panel(content, QMargins(18, 14, 18, 14), QColor::fromRgba(0xFFFFF8EC),
                            QColor::fromRgba(0xFFFEDF89));
    panel->setObjectName(QStringLiteral("examBanner"));
    return panel;
}

// ---- Continue cards ----

struct ContinueCardContent {
    QString kicker;
    QString title;
    QString line;
    double fraction = 0;
    QString code;
    std::function<void()> open;
};

QWidget* continueCard(const ContinueCardContent& card, const QString& name) {
    auto* title = new StyledLabel(card.title, Qb::title());
    title->setObjectName(QStringLiteral("continueTitle"));
    title->setElide(Qt::ElideRight);
    // Self-painted, so it takes the tonal kind's colours rather than its sheet.
    const DeskTheme theme = deskTheme();
    const ButtonTheme& tonal = theme.button(ButtonKind::tonal);
    auto* button = new BoxButton(QStringLiteral("Continue"), QStringLiteral("arrow_forward"), tonal.background,
                                 tonal.foreground, false, 40);
    button->setObjectName(QStringLiteral("continueButton"));
    auto* middle = column({text(card.kicker, Qb::label(QColor::fromRgba(palette::primary)), QStringLiteral("continueKicker"), false),
                           title,
                           row({new FractionBar(card.fraction, QColor::fromRgba(palette::primary), 8, 180),
                                text(card.line, Qb::small(), QStringLiteral("continueLine"), false), nullptr},
                               10)},
                          4);
    auto* content = row({new SubjectBadge(card.code, 48), middle, button}, 14);
    static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
    auto* lift = new HoverLift(new Panel(content, QMargins(18, 14, 18, 14)), card.open);
    QObject::connect(button, &QAbstractButton::clicked, lift, guard([open = card.open](auto&&...) { open(); }, "continue"));
    lift->setObjectName(name);
    return lift;
}

QString subjectCode(StudyApp& app, const Sitting& sitting) {
    const Json& id = sitting.criteria.contains("subject_id") ? sitting.criteria["subject_id"] : Json();
    if (id.is_number_integer())
        for (const SubjectInfo& subject : app.subjects())
            if (subject.subjectId == id.get<qint64>()) return subject.code;
    return QStringLiteral("english");
}

QWidget* continuePractice(QWidget* page, StudyApp& app, const Sitting& sitting) {
    const bool daily = sitting.mode == QLatin1String("daily");
    const int n = int(sitting.questionIds.size());
    const int a = answeredCount(sitting);
    ContinueCardContent card;
    card.kicker = daily ? QStringLiteral("DAILY TESSEL, UNFINISHED") : QStringLiteral("CONTINUE WHERE YOU STOPPED");
    card.title = daily ? QStringLiteral("Today's Daily Tessel") : sitting.title + QStringLiteral(" · Study Mode");
    card.line = QStringLiteral("%1 of %2 answered").arg(a).arg(n);
    card.fraction = n > 0 ? double(a) / n : 0;
    card.code = subjectCode(app, sitting);
    card.open = [page, sitting, daily] {
        if (daily) push(page, new DailyPage(sitting));
        else push(page, new PracticePage(sitting));
    };
    return continueCard(card, QStringLiteral("continuePractice"));
}

QWidget* continueExam(QWidget* page, StudyApp& app, const Sitting& sitting) {
    const int n = int(sitting.questionIds.size());
    const int a = answeredCount(sitting);
    const qint64 minutes = app.timeLeft(sitting).count() / 60000;
    ContinueCardContent card;
    card.kicker = QStringLiteral("EXAM IN PROGRESS · THE TIMER IS RUNNING");
    card.title = sitting.title;
    card.line = QStringLiteral("%1 of %2 answered · %3 min left").arg(a).arg(n).arg(minutes);
    card.fraction = n > 0 ? double(a) / n : 0;
    card.code = QStringLiteral("english");
    card.open = [page, sitting] {
        if (sitting.skin.value_or(QString()) == QLatin1String("jamb")) push(page, new JambExamScreen(sitting));
        else push(page, new PaperExamPage(sitting));
    };
    return continueCard(card, QStringLiteral("continueExam"));
}

// ---- Subjects grid ----

class SubjectBand : public QWidget {
public:
    SubjectBand(const SubjectInfo& subject, QStringList bodies) : look_(SubjectLook::of(subject.code)), bodies_(std::move(bodies)) {
        setFixedHeight(100);
        if (!bodies_.isEmpty()) setToolTip(bodies_.join(QStringLiteral(" · ")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        p.setClipPath(topRounded(r, 20));
        p.fillRect(r, QColor::fromRgba(look_.color));
        QColor faint(Qt::white);
        faint.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(faint);
        p.drawEllipse(QPointF(r.right() - 30, r.top() + 10), 60, 60);
        p.drawEllipse(QPointF(r.right() - 110, r.bottom() + 10), 34, 34);
        p.setClipping(false);
        paintIcon(p, QRectF(18, (height() - 40) / 2.0, 40, 40), look_.icon, Qt::white);
        if (!bodies_.isEmpty()) {
            const TextStyle style = Qb::small(QColor::fromRgba(palette::ink)).withWeight(600);
            const QString label = bodies_.join(QStringLiteral(" · "));
            const QSizeF size = style.measure(label);
            const QRectF pill(r.right() - size.width() - 24 - 12, 12, size.width() + 24, size.height() + 8);
            p.setBrush(QColor(255, 255, 255, 235));
            p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            style.draw(p, pill.topLeft() + QPointF(12, 4), label);
        }
    }

private:
    SubjectLook look_;
    QStringList bodies_;
};

QWidget* subjectTile(QWidget* page, const SubjectInfo& subject, const Standing& standing, const QStringList& bodies) {
    auto* name = new StyledLabel(subject.name, Qb::title());
    name->setElide(Qt::ElideRight);
    name->setObjectName(QStringLiteral("tileName"));
    auto* pill = standing.accuracy ? new AcePill(standing.state, standing.accuracy)
                                   : new AcePill(std::nullopt, std::nullopt, QStringLiteral("Not started"));
    pill->setObjectName(QStringLiteral("tilePill"));
    const int started = standing.topicsTotal > 0
                            ? int(std::lround(100.0 * standing.topicsStarted / standing.topicsTotal))
                            : 0;
    QWidget* share = text(QStringLiteral("%1% started").arg(started), Qb::small(), QStringLiteral("tileStarted"), false);
    share->setToolTip(QStringLiteral("Topics started"));
    auto* band = new SubjectBand(subject, bodies);
    band->setObjectName(QStringLiteral("tileBand"));
    auto* body = column({name, row({pill, nullptr, share}, 8)}, 8, QMargins(16, 12, 16, 14));
    auto* card = column({band, body}, 0);
    const qint64 id = subject.subjectId;
    auto* lift = new HoverLift(new Panel(card, QMargins(0, 0, 0, 0)), [page, id] { go(page, Section::study, id); });
    lift->setObjectName(QStringLiteral("subjectTile:") + QString::number(id));
    lift->setProperty("examBodies", bodies);
    return lift;
}

QWidget* subjectsGrid(QWidget* page, StudyApp& app, const QList<SubjectInfo>& sorted,
                      const QHash<qint64, Standing>& standings, int columns) {
    auto* manage = new BoxButton(QStringLiteral("Manage subjects"), {}, Qt::transparent,
                                 QColor::fromRgba(palette::primary), false, 36);
    manage->setObjectName(QStringLiteral("manageSubjects"));
    QObject::connect(manage, &QAbstractButton::clicked, page,
                     guard([page](auto&&...) { go(page, Section::subjects); }, "manage subjects"));
    auto* header = row({text(QStringLiteral("My subjects"), Qb::h2(), {}, false), nullptr, manage}, 8);

    QWidget* body = nullptr;
    if (!sorted.isEmpty()) {
        // Each subject's exam bodies, kept by the catalogue from the first
        // build on.
        AppCatalogueSource source(app);
        body = new QWidget;
        body->setObjectName(QStringLiteral("subjectTiles"));
        auto* grid = new QGridLayout(body);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(14);
        for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
        for (int i = 0; i < sorted.size(); ++i) {
            const SubjectInfo& subject = sorted[i];
            const QStringList sortedBodies =
                app.bank() ? Catalogue::shared().examBodies(source, subject) : QStringList();
            // Every tile takes its column's share whatever its pill and name
            // would ask for, so the columns stay equal.
            QWidget* tile = subjectTile(page, subject, standings.value(subject.subjectId), sortedBodies);
            tile->setSizePolicy(QSizePolicy::Ignored, tile->sizePolicy().verticalPolicy());
            grid->addWidget(tile, i / columns, i % columns);
        }
    } else {
        const bool downloading = app.packStatus() == PackStatus::downloading;
        QString message;
        if (downloading)
            message = QStringLiteral("Downloading your past questions… %1%").arg(std::lround(app.packProgress() * 100));
        else
            message = app.packMessage().value_or(
                QStringLiteral("No past questions on this computer yet. Your school tests work without them."));
        auto* button = filledButton(QStringLiteral("Download past questions"), QStringLiteral("download"),
                                    QStringLiteral("downloadPacks"));
        button->setEnabled(!downloading);
        QObject::connect(button, &QAbstractButton::clicked, page, guard([page](auto&&...) {
                             spawn(AppScope::read(page).downloadPacks(), "download packs");
                         }, "download packs"));
        auto* panel = new Panel(row({text(message, Qb::text(), QStringLiteral("downloadMessage")), button}, 14),
                                QMargins(20, 18, 20, 18));
        panel->setObjectName(QStringLiteral("downloadPanel"));
        body = panel;
    }
    auto* grid = column({header, body}, 12);
    grid->setObjectName(QStringLiteral("subjectsGrid"));
    return grid;
}

// ---- Side column ----

QWidget* countdownCard(StudyApp& app) {
    const auto snapshot = app.snapshot();
    QWidget* content = nullptr;
    if (!snapshot || snapshot->countdowns().isEmpty()) {
        content = column({text(QStringLiteral("Your exams"), Qb::title(), QStringLiteral("countdownTitle")),
                          text(QStringLiteral("Set the date of your WASSCE, NECO or UTME on the website, and the days "
                                              "left show here."),
                               Qb::small(), QStringLiteral("countdownText"))},
                         6);
    } else {
        const QList<Countdown>& list = snapshot->countdowns();
        const Countdown& first = list.first();
        QList<QWidget*> lines{text(QString::number(first.days), Qb::big(40, QColor::fromRgba(palette::primary)),
                                   QStringLiteral("countdownDays"), false),
                              text(QStringLiteral("days to ") + first.label, Qb::title(), QStringLiteral("countdownTitle")),
                              text(QStringLiteral("your date: ") + countdownDate(first.date), Qb::small(),
                                   QStringLiteral("countdownDate"))};
        for (int i = 1; i < 3 && i < list.size(); ++i)
            lines.append(text(QStringLiteral("%1 days to %2").arg(list[i].days).arg(list[i].label), Qb::text(),
                              QStringLiteral("countdownMore")));
        content = column(lines, 4);
    }
    auto* panel = new Panel(content, QMargins(20, 18, 20, 18));
    panel->setObjectName(QStringLiteral("countdown"));
    return panel;
}

QCoro::Task<void> schoolSittingClosed(QCoro::Task<QVariant> page) { co_await std::move(page); }

QWidget* schoolCard(QWidget* page, StudyApp& app) {
    const SchoolLists lists = SchoolLists::of(app);
    const CardTexts texts = schoolTestsTexts(lists);
    const QColor ink = QColor::fromRgba(texts.urgent ? palette::ink : palette::muted);
    auto* body = new StyledLabel(texts.text, Qb::text(ink));
    body->setWordWrap(true);
    body->setObjectName(QStringLiteral("schoolText"));
    body->setMaximumHeight(int(std::ceil(3 * body->textStyle().lineHeight())) + 2);
    auto* content = row({new IconTile(texts.urgent ? QStringLiteral("edit_note") : QStringLiteral("apartment"),
                                      QColor::fromRgba(0xFFF4F3FF), 40, 12, 22, QColor::fromRgba(0xFF6941C6)),
                         column({text(texts.title, Qb::title(), QStringLiteral("schoolTitle")), body}, 4)},
                        12);
    static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
    const std::optional<Sitting> running = lists.running;
    QPointer<QWidget> self(page);
    auto* lift = new HoverLift(new Panel(content, QMargins(18, 16, 18, 16)), [self, running] {
        if (!self) return;
        if (running) spawn(schoolSittingClosed(openSchoolSitting(self, *running)), "carry on");
        else go(self, Section::school);
    });
    lift->setObjectName(QStringLiteral("schoolTests"));
    return lift;
}

QWidget* nextRow(QWidget* lead, const QString& title, const std::optional<QString>& subtitle,
                 std::function<void()> tap, const QString& name) {
    auto* titleLabel = new StyledLabel(title, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600));
    titleLabel->setWordWrap(true);
    titleLabel->setObjectName(QStringLiteral("nextTitle"));
    titleLabel->setMaximumHeight(int(std::ceil(2 * titleLabel->textStyle().lineHeight())) + 2);
    QWidget* words = subtitle ? column({titleLabel, text(*subtitle, Qb::small(), QStringLiteral("nextSubtitle"))}, 2)
                              : static_cast<QWidget*>(titleLabel);
    auto* chevron = new IconTile(QStringLiteral("chevron_right"), Qt::transparent, 20, 0, 20,
                                 QColor::fromRgba(palette::hint));
    auto* content = row({lead, words, chevron}, 10);
    static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
    content->layout()->setContentsMargins(6, 8, 6, 8);
    auto* lift = new HoverLift(content, std::move(tap), 0, 12);
    lift->setObjectName(name);
    return lift;
}

QWidget* nextUpCard(QWidget* page, StudyApp& app, const QList<SubjectInfo>& subjects, int due) {
    AppCatalogueSource source(app);
    const QList<NextTopic> topics = nextTopics(source, subjects);
    QList<QWidget*> rows{text(QStringLiteral("Worth practising next"), Qb::title(), {}, false)};
    if (due > 0)
        rows.append(nextRow(new IconTile(QStringLiteral("replay"), QColor::fromRgba(0xFFFFF1F3), 34, 10, 18,
                                         QColor::fromRgba(0xFFC01048)),
                            QStringLiteral("%1 %2 back today").arg(due).arg(due == 1 ? "mistake comes" : "mistakes come"),
                            std::nullopt, [page] { go(page, Section::study, QStringLiteral("mistakes")); },
                            QStringLiteral("nextMistakes")));
    for (int i = 0; i < 4 && i < topics.size(); ++i) {
        const NextTopic& topic = topics[i];
        auto* pill = new AcePill(topic.state, topic.accuracy);
        rows.append(nextRow(pill, topic.topic.name, topic.subject.name,
                            [page, subject = topic.subject, id = topic.topic.id] {
                                PracticeChoice choice;
                                choice.topicIds = {id};
                                choice.count = 20;
                                if (auto sitting = AppScope::read(page).startPractice(subject, choice))
                                    push(page, new PracticePage(*sitting));
                            },
                            QStringLiteral("nextTopic:") + QString::number(topic.topic.id)));
    }
    if (due == 0 && topics.isEmpty())
        rows.append(text(QStringLiteral("Practise a few topics and the ones to work on show here."), Qb::small(),
                         QStringLiteral("nextEmpty")));
    auto* panel = new Panel(column(rows, 6), QMargins(18, 16, 18, 16));
    panel->setObjectName(QStringLiteral("nextUp"));
    return panel;
}

} // namespace

// ---- Daily hero ------------------------------------------------------------------

namespace {
constexpr int kSunMs = 9000;
constexpr int kStarsMs = 4000;
} // namespace

DailyHero::DailyHero(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("dailyHero"));
    setFixedHeight(250);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One loop of the sun is up over 9 s and back over the next 9.
    sunController_ = new QVariantAnimation(this);
    sunController_->setDuration(2 * kSunMs);
    sunController_->setKeyValueAt(0.0, 0.0);
    sunController_->setKeyValueAt(0.5, 1.0);
    sunController_->setKeyValueAt(1.0, 0.0);
    sunController_->setLoopCount(-1);
    connect(sunController_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        sun_ = v.toDouble();
        update();
    });
    starController_ = new QVariantAnimation(this);
    starController_->setDuration(kStarsMs);
    starController_->setStartValue(0.0);
    starController_->setEndValue(1.0);
    starController_->setLoopCount(-1);
    connect(starController_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        if (t == stars_) return;
        stars_ = t;
        update();
    });
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

DailyHero::DailyHero(Reads reads, QWidget* parent) : DailyHero(parent) { given_ = std::move(reads); }

DailyHero::~DailyHero() = default;

bool DailyHero::moving() const {
    return sunController_->state() == QAbstractAnimation::Running ||
           starController_->state() == QAbstractAnimation::Running;
}

void DailyHero::startToday() {
    StudyApp& app = AppScope::read(this);
    const std::optional<DailyPlan> plan = app.todaysDaily();
    if (!plan || plan->questionIds.isEmpty()) return;
    const std::optional<Sitting> active = app.activeSitting();
    const Sitting sitting = heroReuses(*plan, active) ? *active : app.startDaily(*plan);
    push(this, new DailyPage(sitting));
}

void DailyHero::rebuild() {
    if (PrefsScope::motionIfProvided(this)) {
        if (sunController_->state() != QAbstractAnimation::Running) {
            const double s = sun_;
            sunController_->start();
            sunController_->setCurrentTime(int(std::lround(s * kSunMs)));
        }
        if (starController_->state() != QAbstractAnimation::Running) {
            const double t = stars_;
            starController_->start();
            starController_->setCurrentTime(int(std::lround(t * kStarsMs)));
        }
    } else {
        sunController_->stop();
        starController_->stop();
    }

    StudyApp& app = AppScope::of(this);
    const Reads reads = given_ ? *std::exchange(given_, std::nullopt)
                               : Reads{app.todaysDaily(), app.progress().streakOn(app.todayDate()), app.dueCount(),
                                       app.activeSitting()};
    const StreakInfo& streak = reads.streak;
    const HeroTexts texts = heroTexts(reads.plan, streak, reads.due, reads.active);

    delete content_;
    const QColor white(Qt::white);
    QColor soft(Qt::white);
    soft.setAlphaF(0.78);
    auto* chip = new Chip(QStringLiteral("DAILY TESSEL"), QColor(255, 255, 255, 36), white, QStringLiteral("wb_twilight"));
    QList<QWidget*> lines{row({chip, nullptr}, 0),
                          text(texts.headline, Qb::h1(white).withSize(28), QStringLiteral("heroHeadline"), false),
                          text(texts.line, Qb::text(soft), QStringLiteral("heroLine"))};
    if (texts.circles > 0) lines.append(new QuestionCircles(texts.circles));
    if (texts.button) {
        auto* button = new BoxButton(*texts.button, QStringLiteral("play_arrow"), white,
                                     QColor::fromRgba(palette::night), false, 44);
        button->setObjectName(QStringLiteral("heroButton"));
        connect(button, &QAbstractButton::clicked, this, guard([this](auto&&...) { startToday(); }, "daily hero"));
        lines.append(row({button, nullptr}, 0));
    }
    auto* flameTile = new QWidget;
    flameTile->setFixedSize(36, 36);
    flameTile->setStyleSheet(QStringLiteral("background: rgba(255,122,0,0.22); border-radius: 10px;"));
    auto* flameBox = new QHBoxLayout(flameTile);
    flameBox->setContentsMargins(6, 6, 6, 6);
    flameBox->addWidget(new Flame(24, QColor::fromRgba(0xFFFF9F0A)));
    auto* strip = row({flameTile,
                       column({text(QStringLiteral("%1-day streak").arg(streak.current), Qb::text(white).withWeight(600),
                                    QStringLiteral("heroStreak"), false),
                               text(streakHeld(streak), Qb::small(soft), QStringLiteral("heroHeld"), false)},
                              0),
                       nullptr},
                      10);
    auto* box = column({}, 8, QMargins(26, 20, 26, 18));
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    for (QWidget* line : lines) layout->addWidget(line);
    layout->addStretch(1);
    layout->addWidget(strip);
    box->setAttribute(Qt::WA_TranslucentBackground);
    content_ = box;
    this->layout()->addWidget(content_);
}

void DailyHero::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(rect());
    QPainterPath clip;
    clip.addRoundedRect(card, 24, 24);
    p.setClipPath(clip);
    p.fillRect(card, QColor::fromRgba(palette::night));
    paintSun(p, card, sunOffset(sun_));
    paintStars(p, card, stars_);
}

// ---- Page --------------------------------------------------------------------

HomePage::HomePage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

HomePage::~HomePage() { delete datePrompt_; }

void HomePage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (built_ && (event->size().width() >= 1000) != wide_) markNeedsRebuild();
}

void HomePage::rebuild() {
    StudyApp& app = AppScope::of(this);
    wide_ = width() >= 1000;
    built_ = true;

    // Each standing once per build, shared by the sort and the grid.
    AppCatalogueSource source(app);
    const QList<SubjectInfo> subjects = app.subjects();
    QHash<qint64, Standing> standings;
    const ProgressView progress = source.progress();
    for (const SubjectInfo& subject : subjects)
        standings.insert(subject.subjectId, Catalogue::shared().standing(source, subject, progress));
    const QList<SubjectInfo> sorted = sortSubjects(subjects, standings);

    // The date prompt outlives the rebuild while it is still wanted.
    if (datePrompt_) datePrompt_->setParent(nullptr);
    if (!app.needsExamDate()) delete datePrompt_;
    delete content_;
    content_ = nullptr;

    // The mistakes due and the sitting in progress once per build too, for
    // the hero, the continue card and next-up alike.
    const int due = app.dueCount();
    const std::optional<Sitting> active = app.activeSitting();

    QList<QWidget*> main;
    if (const auto unseen = app.unseenExam()) main.append(examBanner(this, *unseen));
    main.append(new DailyHero({app.todaysDaily(), app.progress().streakOn(app.todayDate()), due, active}));
    if (app.needsExamDate()) {
        if (!datePrompt_) datePrompt_ = new ExamDatePrompt;
        main.append(datePrompt_);
    }
    if (const auto exam = app.activeExam()) main.append(continueExam(this, app, *exam));
    if (active) main.append(continuePractice(this, app, *active));
    main.append(subjectsGrid(this, app, sorted, standings, gridColumns()));
    const QList<QWidget*> side{countdownCard(app), schoolCard(this, app), nextUpCard(this, app, subjects, due)};

    if (wide_) {
        auto* mainColumn = column(main, 16);
        static_cast<QVBoxLayout*>(mainColumn->layout())->addStretch(1);
        auto* sideColumn = column(side, 16);
        static_cast<QVBoxLayout*>(sideColumn->layout())->addStretch(1);
        sideColumn->setFixedWidth(340);
        sideColumn->setObjectName(QStringLiteral("sideColumn"));
        mainColumn->setObjectName(QStringLiteral("mainColumn"));
        auto* both = row({mainColumn, sideColumn}, 18);
        both->layout()->setContentsMargins(32, 24, 32, 36);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFocusPolicy(Qt::NoFocus);
        // The page's own background shows through, as in PageBody.
        scroll->viewport()->setAutoFillBackground(false);
        both->setAutoFillBackground(false);
        scroll->setWidget(both);
        content_ = scroll;
    } else {
        content_ = new PageBody(main + side, 18);
    }
    content_->setObjectName(QStringLiteral("homeBody"));
    layout()->addWidget(content_);
}

} // namespace qb
