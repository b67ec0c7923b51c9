#include "quillbrook_desktop/screens/home/home_page.h"

#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/date_texts.h"
#include "quillbrook_desktop/data/nav.h"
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
    return nextTopics(source, subjects, source.progress());
}

QList<NextTopic> nextTopics(CatalogueSource& source, const QList<SubjectInfo>& subjects, const ProgressView& progress) {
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
    explicit QuestionCircles(int count) {
        setObjectName(QStringLiteral("heroCircles"));
        setFixedHeight(14);
        setCount(count);
    }
    int count() const { return count_; }
    void setCount(int count) {
        if (count == count_) return;
        count_ = count;
        setMinimumWidth(std::min(count_, 20) * 18);
        update();
    }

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
    int count_ = -1;
};

int answeredCount(const Sitting& sitting) {
    int answered = 0;
    for (const AnswerDraft& draft : sitting.answers)
        if (draft.chosenLabel) ++answered;
    return answered;
}

// ---- Keeping widgets ----

void setLabel(QWidget* label, const QString& value) {
    auto* styled = static_cast<StyledLabel*>(label);
    if (styled->text() != value) styled->setText(value);
}

// Puts `fresh` where `old` stands in its parent's layout and deletes `old`.
template <class T>
void swapIn(T*& old, T* fresh) {
    if (QWidget* parent = old->parentWidget(); parent && parent->layout()) parent->layout()->replaceWidget(old, fresh);
    delete old;
    old = fresh;
}

// Takes `widget` out of its parent's layout, before it moves to another.
void unlay(QWidget* widget) {
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(widget);
}

// Makes `layout` hold exactly `wanted`, in this order, before whatever
// stretch ends it; widgets already in place stay untouched.
void place(QBoxLayout* layout, const QList<QWidget*>& wanted) {
    for (int i = 0; i < wanted.size(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item && item->widget() == wanted[i]) continue;
        if (const int at = layout->indexOf(wanted[i]); at >= 0) delete layout->takeAt(at);
        else unlay(wanted[i]);
        layout->insertWidget(i, wanted[i]);
    }
    for (int i = layout->count() - 1; i >= int(wanted.size()); --i)
        if (QLayoutItem* item = layout->itemAt(i); item->widget()) delete layout->takeAt(i);
}

AcePill* tilePill(const Standing& standing) {
    auto* pill = standing.accuracy ? new AcePill(standing.state, standing.accuracy)
                                   : new AcePill(std::nullopt, std::nullopt, QStringLiteral("Not started"));
    pill->setObjectName(QStringLiteral("tilePill"));
    return pill;
}

// One card of the page: its widget and what it shows. The card deletes its
// widget with itself.
struct Card {
    QPointer<QWidget> root;
    Card() = default;
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;
    virtual ~Card() { delete root.data(); }
};

// ---- Exam banner ----

struct ExamBanner : Card {
    Sitting sitting;

    ExamBanner(QWidget* page, Sitting shown) : sitting(std::move(shown)) {
        auto* button = filledButton(QStringLiteral("See the result"), {}, QStringLiteral("seeResult"));
        QObject::connect(button, &QAbstractButton::clicked, page, guard([this, page](auto&&...) {
                             const Sitting handed = sitting;
                             AppScope::read(page).seenExam(handed.id);
                             push(page, new ExamResultPage(handed));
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
        root = panel;
    }
};

// ---- Continue cards ----

struct ContinueCardContent {
    QString kicker;
    QString title;
    QString line;
    double fraction = 0;
    QString code;
    std::function<void()> open;
};

struct ContinueCard : Card {
    QWidget* kicker = nullptr;
    QWidget* title = nullptr;
    QWidget* line = nullptr;
    FractionBar* bar = nullptr;
    SubjectBadge* badge = nullptr;
    std::function<void()> open;

    ContinueCard(const ContinueCardContent& card, const QString& name) : open(card.open) {
        auto* titleLabel = new StyledLabel(card.title, Qb::title());
        titleLabel->setObjectName(QStringLiteral("continueTitle"));
        titleLabel->setElide(Qt::ElideRight);
        title = titleLabel;
        // Self-painted, so it takes the tonal kind's colours rather than its sheet.
        const DeskTheme theme = deskTheme();
        const ButtonTheme& tonal = theme.button(ButtonKind::tonal);
        auto* button = new BoxButton(QStringLiteral("Continue"), QStringLiteral("arrow_forward"), tonal.background,
                                     tonal.foreground, false, 40);
        button->setObjectName(QStringLiteral("continueButton"));
        kicker = text(card.kicker, Qb::label(QColor::fromRgba(palette::primary)), QStringLiteral("continueKicker"), false);
        bar = progressBar(card.fraction);
        line = text(card.line, Qb::small(), QStringLiteral("continueLine"), false);
        auto* middle = column({kicker, title, row({bar, line, nullptr}, 10)}, 4);
        badge = new SubjectBadge(card.code, 48);
        auto* content = row({badge, middle, button}, 14);
        static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
        auto* lift = new HoverLift(new Panel(content, QMargins(18, 14, 18, 14)), [this] { open(); });
        QObject::connect(button, &QAbstractButton::clicked, lift, guard([this](auto&&...) { open(); }, "continue"));
        lift->setObjectName(name);
        root = lift;
    }

    static FractionBar* progressBar(double fraction) {
        auto* bar = new FractionBar(fraction, QColor::fromRgba(palette::primary), 8, 180);
        bar->setObjectName(QStringLiteral("continueBar"));
        return bar;
    }

    void take(const ContinueCardContent& card) {
        open = card.open;
        setLabel(kicker, card.kicker);
        setLabel(title, card.title);
        setLabel(line, card.line);
        if (bar->fraction() != std::clamp(card.fraction, 0.0, 1.0)) swapIn(bar, progressBar(card.fraction));
        if (badge->subjectId() != card.code) swapIn(badge, new SubjectBadge(card.code, 48));
    }
};

QString subjectCode(const QList<SubjectInfo>& subjects, const Sitting& sitting) {
    const Json& id = sitting.criteria.contains("subject_id") ? sitting.criteria["subject_id"] : Json();
    if (id.is_number_integer())
        for (const SubjectInfo& subject : subjects)
            if (subject.subjectId == id.get<qint64>()) return subject.code;
    return QStringLiteral("english");
}

ContinueCardContent continuePractice(QWidget* page, const QList<SubjectInfo>& subjects, const Sitting& sitting) {
    const bool daily = sitting.mode == QLatin1String("daily");
    const int n = int(sitting.questionIds.size());
    const int a = answeredCount(sitting);
    ContinueCardContent card;
    card.kicker = daily ? QStringLiteral("DAILY TESSEL, UNFINISHED") : QStringLiteral("CONTINUE WHERE YOU STOPPED");
    card.title = daily ? QStringLiteral("Today's Daily Tessel") : sitting.title + QStringLiteral(" · Study Mode");
    card.line = QStringLiteral("%1 of %2 answered").arg(a).arg(n);
    card.fraction = n > 0 ? double(a) / n : 0;
    card.code = subjectCode(subjects, sitting);
    card.open = [page, sitting, daily] {
        // A set left aside for a newer one becomes the active one again
        // before it plays, so its answers are saved over nothing else.
        StudyApp& app = AppScope::read(page);
        const std::optional<Sitting> active = app.activeSitting();
        std::optional<Sitting> playing = active && active->id == sitting.id ? active : app.resumeLeft(sitting.id);
        if (!playing) return;
        if (daily) push(page, new DailyPage(*playing));
        else push(page, new PracticePage(*playing));
    };
    return card;
}

ContinueCardContent continueExam(QWidget* page, const Sitting& sitting, qint64 minutesLeft) {
    const int n = int(sitting.questionIds.size());
    const int a = answeredCount(sitting);
    ContinueCardContent card;
    card.kicker = QStringLiteral("EXAM IN PROGRESS · THE TIMER IS RUNNING");
    card.title = sitting.title;
    card.line = QStringLiteral("%1 of %2 answered · %3 min left").arg(a).arg(n).arg(minutesLeft);
    card.fraction = n > 0 ? double(a) / n : 0;
    card.code = QStringLiteral("english");
    card.open = [page, sitting] {
        if (sitting.skin.value_or(QString()) == QLatin1String("jamb")) push(page, new JambExamScreen(sitting));
        else push(page, new PaperExamPage(sitting));
    };
    return card;
}

// The card of `content`, kept when there was one.
void keepContinue(std::unique_ptr<ContinueCard>& card, const std::optional<ContinueCardContent>& content,
                  const QString& name) {
    if (!content) card.reset();
    else if (card) card->take(*content);
    else card = std::make_unique<ContinueCard>(*content, name);
}

// ---- Subjects grid ----

class SubjectBand : public QWidget {
public:
    SubjectBand(const SubjectInfo& subject, QStringList bodies) : look_(SubjectLook::of(subject.code)) {
        setFixedHeight(100);
        setBodies(std::move(bodies));
    }
    void setBodies(QStringList bodies) {
        if (bodies == bodies_) return;
        bodies_ = std::move(bodies);
        setToolTip(bodies_.isEmpty() ? QString() : bodies_.join(QStringLiteral(" · ")));
        update();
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

QString startedText(const Standing& standing) {
    const int started =
        standing.topicsTotal > 0 ? int(std::lround(100.0 * standing.topicsStarted / standing.topicsTotal)) : 0;
    return QStringLiteral("%1% started").arg(started);
}

struct SubjectTile {
    QPointer<QWidget> root;
    QString code;
    QWidget* name = nullptr;
    AcePill* pill = nullptr;
    QWidget* share = nullptr;
    SubjectBand* band = nullptr;
    Standing standing;

    SubjectTile(QWidget* page, const SubjectInfo& subject, const Standing& shown, const QStringList& bodies)
        : code(subject.code), standing(shown) {
        auto* nameLabel = new StyledLabel(subject.name, Qb::title());
        nameLabel->setElide(Qt::ElideRight);
        nameLabel->setObjectName(QStringLiteral("tileName"));
        name = nameLabel;
        pill = tilePill(standing);
        share = text(startedText(standing), Qb::small(), QStringLiteral("tileStarted"), false);
        share->setToolTip(QStringLiteral("Topics started"));
        band = new SubjectBand(subject, bodies);
        band->setObjectName(QStringLiteral("tileBand"));
        // The share of topics started has a line of its own under the pill:
        // beside it, a narrow tile cut it short ("100% starte").
        auto* body = column({name, row({pill, nullptr}, 8), share}, 8, QMargins(16, 12, 16, 14));
        auto* card = column({band, body}, 0);
        const qint64 id = subject.subjectId;
        auto* lift = new HoverLift(new Panel(card, QMargins(0, 0, 0, 0)), [page, id] { go(page, Section::study, id); });
        lift->setObjectName(QStringLiteral("subjectTile:") + QString::number(id));
        lift->setProperty("examBodies", bodies);
        // Every tile takes its column's share whatever its pill and name
        // would ask for, so the columns stay equal.
        lift->setSizePolicy(QSizePolicy::Ignored, lift->sizePolicy().verticalPolicy());
        root = lift;
    }
    SubjectTile(const SubjectTile&) = delete;
    SubjectTile& operator=(const SubjectTile&) = delete;
    ~SubjectTile() { delete root.data(); }

    void take(const SubjectInfo& subject, const Standing& shown, const QStringList& bodies) {
        setLabel(name, subject.name);
        if (shown.state != standing.state || shown.accuracy != standing.accuracy) swapIn(pill, tilePill(shown));
        setLabel(share, startedText(shown));
        standing = shown;
        band->setBodies(bodies);
        if (root->property("examBodies").toStringList() != bodies) root->setProperty("examBodies", bodies);
    }
};

struct SubjectsGrid : Card {
    QWidget* body = nullptr;
    // With subjects: the tiles by subject id, in the order shown.
    QHash<qint64, std::shared_ptr<SubjectTile>> tiles;
    QList<qint64> order;
    int columns = 0;
    // Without: the download panel's message and button.
    QWidget* message = nullptr;
    BoxButton* download = nullptr;

    explicit SubjectsGrid(QWidget* page) {
        auto* manage = new BoxButton(QStringLiteral("Manage subjects"), {}, Qt::transparent,
                                     QColor::fromRgba(palette::primary), false, 36);
        manage->setObjectName(QStringLiteral("manageSubjects"));
        QObject::connect(manage, &QAbstractButton::clicked, page,
                         guard([page](auto&&...) { go(page, Section::subjects); }, "manage subjects"));
        auto* header = row({text(QStringLiteral("My subjects"), Qb::h2(), {}, false), nullptr, manage}, 8);
        auto* grid = column({header}, 12);
        grid->setObjectName(QStringLiteral("subjectsGrid"));
        root = grid;
    }
    ~SubjectsGrid() override { tiles.clear(); }

    void setBody(QWidget* fresh) {
        auto* layout = static_cast<QVBoxLayout*>(root->layout());
        if (body) layout->replaceWidget(body, fresh);
        else layout->addWidget(fresh);
        delete body;
        body = fresh;
    }

    void take(QWidget* page, const QList<SubjectInfo>& sorted, const QHash<qint64, Standing>& standings,
              const QHash<qint64, QStringList>& bodies, int wantedColumns, const std::function<QString()>& packText,
              bool downloading) {
        if (sorted.isEmpty()) {
            tiles.clear();
            order.clear();
            if (!download) {
                download = filledButton(QStringLiteral("Download past questions"), QStringLiteral("download"),
                                        QStringLiteral("downloadPacks"));
                QObject::connect(download, &QAbstractButton::clicked, page, guard([page](auto&&...) {
                                     spawn(AppScope::read(page).downloadPacks(), "download packs");
                                 }, "download packs"));
                message = text(packText(), Qb::text(), QStringLiteral("downloadMessage"));
                auto* panel = new Panel(row({message, download}, 14), QMargins(20, 18, 20, 18));
                panel->setObjectName(QStringLiteral("downloadPanel"));
                setBody(panel);
            } else {
                setLabel(message, packText());
            }
            download->setEnabled(!downloading);
            return;
        }
        download = nullptr;
        message = nullptr;

        QList<qint64> ids;
        QHash<qint64, std::shared_ptr<SubjectTile>> kept;
        for (const SubjectInfo& subject : sorted) {
            const qint64 id = subject.subjectId;
            ids.append(id);
            const Standing standing = standings.value(id);
            const QStringList subjectBodies = bodies.value(id);
            std::shared_ptr<SubjectTile> tile = tiles.value(id);
            // A tile's band is painted in its subject's look.
            if (tile && tile->code == subject.code) tile->take(subject, standing, subjectBodies);
            else tile = std::make_shared<SubjectTile>(page, subject, standing, subjectBodies);
            kept.insert(id, tile);
        }
        const bool sameTiles = std::all_of(ids.cbegin(), ids.cend(), [&](qint64 id) {
            return tiles.value(id) == kept.value(id);
        });
        tiles = std::move(kept); // tiles of subjects no longer shown go
        if (body && order == ids && columns == wantedColumns && sameTiles) return;

        // The order, the column count or a tile changed: the tiles, kept,
        // go into a new grid.
        auto* fresh = new QWidget;
        fresh->setObjectName(QStringLiteral("subjectTiles"));
        auto* grid = new QGridLayout(fresh);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(14);
        for (int c = 0; c < wantedColumns; ++c) grid->setColumnStretch(c, 1);
        for (int i = 0; i < ids.size(); ++i) {
            QWidget* tile = tiles.value(ids[i])->root;
            unlay(tile);
            grid->addWidget(tile, i / wantedColumns, i % wantedColumns);
        }
        setBody(fresh);
        order = ids;
        columns = wantedColumns;
    }
};

// ---- Side column ----

struct CountdownCard : Card {
    // How many countdowns it shows (none: the "Your exams" text).
    int shown = 0;
    QWidget* days = nullptr;
    QWidget* title = nullptr;
    QWidget* date = nullptr;
    QList<QWidget*> more;

    static QString moreText(const Countdown& countdown) {
        return QStringLiteral("%1 days to %2").arg(countdown.days).arg(countdown.label);
    }

    explicit CountdownCard(const QList<Countdown>& list) : shown(int(std::min<qsizetype>(list.size(), 3))) {
        QWidget* content = nullptr;
        if (list.isEmpty()) {
            content = column({text(QStringLiteral("Your exams"), Qb::title(), QStringLiteral("countdownTitle")),
                              text(QStringLiteral("Set the date of your WASSCE, NECO or UTME on the website, and the "
                                                  "days left show here."),
                                   Qb::small(), QStringLiteral("countdownText"))},
                             6);
        } else {
            const Countdown& first = list.first();
            days = text(QString::number(first.days), Qb::big(40, QColor::fromRgba(palette::primary)),
                        QStringLiteral("countdownDays"), false);
            title = text(QStringLiteral("days to ") + first.label, Qb::title(), QStringLiteral("countdownTitle"));
            date = text(QStringLiteral("your date: ") + countdownDate(first.date), Qb::small(),
                        QStringLiteral("countdownDate"));
            QList<QWidget*> lines{days, title, date};
            for (int i = 1; i < shown; ++i) {
                more.append(text(moreText(list[i]), Qb::text(), QStringLiteral("countdownMore")));
                lines.append(more.last());
            }
            content = column(lines, 4);
        }
        auto* panel = new Panel(content, QMargins(20, 18, 20, 18));
        panel->setObjectName(QStringLiteral("countdown"));
        root = panel;
    }

    // False when the card must be made again for `list`.
    bool take(const QList<Countdown>& list) {
        if (int(std::min<qsizetype>(list.size(), 3)) != shown) return false;
        if (list.isEmpty()) return true;
        const Countdown& first = list.first();
        setLabel(days, QString::number(first.days));
        setLabel(title, QStringLiteral("days to ") + first.label);
        setLabel(date, QStringLiteral("your date: ") + countdownDate(first.date));
        for (int i = 1; i < shown; ++i) setLabel(more[i - 1], moreText(list[i]));
        return true;
    }
};

QCoro::Task<void> schoolSittingClosed(QCoro::Task<QVariant> page) { co_await std::move(page); }

struct SchoolCard : Card {
    QWidget* title = nullptr;
    StyledLabel* body = nullptr;
    IconTile* icon = nullptr;
    bool urgent = false;
    std::optional<Sitting> running;

    static IconTile* iconFor(bool urgent) {
        return new IconTile(urgent ? QStringLiteral("edit_note") : QStringLiteral("apartment"),
                            QColor::fromRgba(0xFFF4F3FF), 40, 12, 22, QColor::fromRgba(0xFF6941C6));
    }
    static TextStyle bodyStyle(bool urgent) {
        return Qb::text(QColor::fromRgba(urgent ? palette::ink : palette::muted));
    }

    SchoolCard(QWidget* page, const SchoolLists& lists) {
        const CardTexts texts = schoolTestsTexts(lists);
        urgent = texts.urgent;
        running = lists.running;
        body = new StyledLabel(texts.text, bodyStyle(urgent));
        body->setWordWrap(true);
        body->setObjectName(QStringLiteral("schoolText"));
        body->setMaximumHeight(int(std::ceil(3 * body->textStyle().lineHeight())) + 2);
        icon = iconFor(urgent);
        title = text(texts.title, Qb::title(), QStringLiteral("schoolTitle"));
        auto* content = row({icon, column({title, body}, 4)}, 12);
        static_cast<QHBoxLayout*>(content->layout())->setStretch(1, 1);
        QPointer<QWidget> self(page);
        auto* lift = new HoverLift(new Panel(content, QMargins(18, 16, 18, 16)), [this, self] {
            if (!self) return;
            if (running) spawn(schoolSittingClosed(openSchoolSitting(self, *running)), "carry on");
            else go(self, Section::school);
        });
        lift->setObjectName(QStringLiteral("schoolTests"));
        root = lift;
    }

    void take(const SchoolLists& lists) {
        const CardTexts texts = schoolTestsTexts(lists);
        running = lists.running;
        setLabel(title, texts.title);
        if (texts.urgent != urgent) {
            urgent = texts.urgent;
            body->setTextStyle(bodyStyle(urgent));
            swapIn(icon, iconFor(urgent));
        }
        setLabel(body, texts.text);
    }
};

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

QString mistakesBack(int due) {
    return QStringLiteral("%1 %2 back today").arg(due).arg(due == 1 ? "mistake comes" : "mistakes come");
}

struct NextUpCard : Card {
    // What makes the card up: whether the mistakes row shows, and the topics
    // listed. Rows of the same make-up take new figures in place.
    bool mistakes = false;
    QList<qint64> topicIds;
    QWidget* mistakesTitle = nullptr;
    struct TopicRow {
        NextTopic topic;
        AcePill* pill = nullptr;
        QWidget* title = nullptr;
        QWidget* subtitle = nullptr;
    };
    QList<std::shared_ptr<TopicRow>> rows;

    static QList<qint64> idsOf(const QList<NextTopic>& topics) {
        QList<qint64> ids;
        for (int i = 0; i < 4 && i < topics.size(); ++i) ids.append(topics[i].topic.id);
        return ids;
    }

    NextUpCard(QWidget* page, const QList<NextTopic>& topics, int due) : mistakes(due > 0), topicIds(idsOf(topics)) {
        QList<QWidget*> lines{text(QStringLiteral("Worth practising next"), Qb::title(), {}, false)};
        if (mistakes) {
            QWidget* row = nextRow(new IconTile(QStringLiteral("replay"), QColor::fromRgba(0xFFFFF1F3), 34, 10, 18,
                                                QColor::fromRgba(0xFFC01048)),
                                   mistakesBack(due), std::nullopt,
                                   [page] { go(page, Section::study, QStringLiteral("mistakes")); },
                                   QStringLiteral("nextMistakes"));
            mistakesTitle = row->findChild<QWidget*>(QStringLiteral("nextTitle"));
            lines.append(row);
        }
        for (int i = 0; i < topicIds.size(); ++i) {
            auto shown = std::make_shared<TopicRow>();
            shown->topic = topics[i];
            shown->pill = new AcePill(topics[i].state, topics[i].accuracy);
            TopicRow* data = shown.get();
            QWidget* row = nextRow(shown->pill, topics[i].topic.name, topics[i].subject.name,
                                   [page, data] {
                                       PracticeChoice choice;
                                       choice.topicIds = {data->topic.topic.id};
                                       choice.count = 20;
                                       if (auto sitting = AppScope::read(page).startPractice(data->topic.subject, choice))
                                           push(page, new PracticePage(*sitting));
                                   },
                                   QStringLiteral("nextTopic:") + QString::number(topics[i].topic.id));
            shown->title = row->findChild<QWidget*>(QStringLiteral("nextTitle"));
            shown->subtitle = row->findChild<QWidget*>(QStringLiteral("nextSubtitle"));
            rows.append(shown);
            lines.append(row);
        }
        if (!mistakes && topicIds.isEmpty())
            lines.append(text(QStringLiteral("Practise a few topics and the ones to work on show here."), Qb::small(),
                              QStringLiteral("nextEmpty")));
        auto* panel = new Panel(column(lines, 6), QMargins(18, 16, 18, 16));
        panel->setObjectName(QStringLiteral("nextUp"));
        root = panel;
    }

    // False when the card must be made again for these.
    bool take(const QList<NextTopic>& topics, int due) {
        if ((due > 0) != mistakes || idsOf(topics) != topicIds) return false;
        if (mistakes) setLabel(mistakesTitle, mistakesBack(due));
        for (int i = 0; i < rows.size(); ++i) {
            TopicRow& row = *rows[i];
            const NextTopic& topic = topics[i];
            if (topic.state != row.topic.state || topic.accuracy != row.topic.accuracy)
                swapIn(row.pill, new AcePill(topic.state, topic.accuracy));
            setLabel(row.title, topic.topic.name);
            setLabel(row.subtitle, topic.subject.name);
            row.topic = topic;
        }
        return true;
    }
};

// What one notification reads of the session, each once, for every card.
struct HomeReads {
    QList<SubjectInfo> subjects;
    QList<SubjectInfo> sorted;
    QHash<qint64, Standing> standings;
    QHash<qint64, QStringList> bodies;
    DailyHero::Reads hero;
    std::optional<Sitting> unseen;
    std::optional<Sitting> exam;
    QList<Sitting> halfDone;
    qint64 examMinutes = 0;
    bool needsExamDate = false;
    QList<Countdown> countdowns;
    SchoolLists school;
    QList<NextTopic> next;
};

HomeReads readHome(StudyApp& app) {
    HomeReads r;
    AppCatalogueSource source(app);
    r.subjects = app.subjects();
    // One progress view for the standings, the streak and next-up; each
    // standing once, shared by the sort and the grid.
    const ProgressView progress = source.progress();
    for (const SubjectInfo& subject : r.subjects)
        r.standings.insert(subject.subjectId, Catalogue::shared().standing(source, subject, progress));
    r.sorted = sortSubjects(r.subjects, r.standings);
    // Each subject's exam bodies, kept by the catalogue from the first
    // build on.
    if (app.bank())
        for (const SubjectInfo& subject : r.subjects)
            r.bodies.insert(subject.subjectId, Catalogue::shared().examBodies(source, subject));
    const int due = app.dueCount();
    const std::optional<Sitting> active = app.activeSitting();
    r.hero = {app.todaysDaily(), progress.streakOn(app.todayDate()), due, active};
    r.halfDone = app.halfDoneSittings();
    r.unseen = app.unseenExam();
    r.exam = app.activeExam();
    if (r.exam) r.examMinutes = app.timeLeft(*r.exam).count() / 60000;
    r.needsExamDate = app.needsExamDate();
    if (const auto snapshot = app.snapshot()) r.countdowns = snapshot->countdowns();
    r.school = SchoolLists::of(app);
    r.next = nextTopics(source, r.subjects, progress);
    return r;
}

} // namespace

// ---- Daily hero ------------------------------------------------------------------

namespace {
constexpr int kSunMs = 9000;
constexpr int kStarsMs = 4000;
} // namespace

// The hero's texts as last shown, and the widgets that show them.
struct DailyHero::Shown {
    HeroTexts texts;
    QWidget* headline = nullptr;
    QWidget* line = nullptr;
    QuestionCircles* circles = nullptr;
    QAbstractButton* button = nullptr;
    QWidget* streakLabel = nullptr;
    QWidget* heldLabel = nullptr;
};

DailyHero::DailyHero(Reads reads, QWidget* parent) : View(parent), reads_(std::move(reads)) {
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

// Only the motion preference rebuilds the hero itself; what it shows comes
// from the page.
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
    if (!shown_) build();
}

void DailyHero::take(Reads reads) {
    reads_ = std::move(reads);
    if (!shown_) return; // the first build shows them
    const HeroTexts texts = heroTexts(reads_.plan, reads_.streak, reads_.due, reads_.active);
    Shown& shown = *shown_;
    if ((texts.circles > 0) != (shown.texts.circles > 0) || texts.button.has_value() != shown.texts.button.has_value()) {
        build();
        return;
    }
    setLabel(shown.headline, texts.headline);
    setLabel(shown.line, texts.line);
    if (shown.circles) shown.circles->setCount(texts.circles);
    if (shown.button && shown.button->text() != *texts.button) shown.button->setText(*texts.button);
    setLabel(shown.streakLabel, QStringLiteral("%1-day streak").arg(reads_.streak.current));
    setLabel(shown.heldLabel, streakHeld(reads_.streak));
    shown.texts = texts;
}

void DailyHero::build() {
    const StreakInfo& streak = reads_.streak;
    auto shown = std::make_unique<Shown>();
    shown->texts = heroTexts(reads_.plan, streak, reads_.due, reads_.active);
    const HeroTexts& texts = shown->texts;

    delete content_;
    const QColor white(Qt::white);
    QColor soft(Qt::white);
    soft.setAlphaF(0.78);
    auto* chip = new Chip(QStringLiteral("DAILY TESSEL"), QColor(255, 255, 255, 36), white, QStringLiteral("wb_twilight"));
    shown->headline = text(texts.headline, Qb::h1(white).withSize(28), QStringLiteral("heroHeadline"), false);
    shown->line = text(texts.line, Qb::text(soft), QStringLiteral("heroLine"));
    QList<QWidget*> lines{row({chip, nullptr}, 0), shown->headline, shown->line};
    if (texts.circles > 0) {
        shown->circles = new QuestionCircles(texts.circles);
        lines.append(shown->circles);
    }
    if (texts.button) {
        auto* button = new BoxButton(*texts.button, QStringLiteral("play_arrow"), white,
                                     QColor::fromRgba(palette::night), false, 44);
        button->setObjectName(QStringLiteral("heroButton"));
        connect(button, &QAbstractButton::clicked, this, guard([this](auto&&...) { startToday(); }, "daily hero"));
        shown->button = button;
        lines.append(row({button, nullptr}, 0));
    }
    auto* flameTile = new QWidget;
    flameTile->setFixedSize(36, 36);
    flameTile->setStyleSheet(QStringLiteral("background: rgba(255,122,0,0.22); border-radius: 10px;"));
    auto* flameBox = new QHBoxLayout(flameTile);
    flameBox->setContentsMargins(6, 6, 6, 6);
    flameBox->addWidget(new Flame(24, QColor::fromRgba(0xFFFF9F0A)));
    shown->streakLabel = text(QStringLiteral("%1-day streak").arg(streak.current), Qb::text(white).withWeight(600),
                              QStringLiteral("heroStreak"), false);
    shown->heldLabel = text(streakHeld(streak), Qb::small(soft), QStringLiteral("heroHeld"), false);
    auto* strip = row({flameTile, column({shown->streakLabel, shown->heldLabel}, 0), nullptr}, 10);
    auto* box = column({}, 8, QMargins(26, 20, 26, 18));
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    for (QWidget* line : lines) layout->addWidget(line);
    layout->addStretch(1);
    layout->addWidget(strip);
    box->setAttribute(Qt::WA_TranslucentBackground);
    content_ = box;
    this->layout()->addWidget(content_);
    shown_ = std::move(shown);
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

// The page's cards, kept from one notification to the next.
struct HomePage::Cards {
    std::unique_ptr<ExamBanner> banner;
    QPointer<DailyHero> hero;
    std::unique_ptr<ContinueCard> exam;
    // One card for each set left half-way, in the order they are offered.
    std::vector<std::unique_ptr<ContinueCard>> practice;
    std::unique_ptr<SubjectsGrid> grid;
    std::unique_ptr<CountdownCard> countdown;
    std::unique_ptr<SchoolCard> school;
    std::unique_ptr<NextUpCard> next;
    // The columns the cards stand in: the main and side columns side by
    // side, or one list for both.
    QBoxLayout* main = nullptr;
    QBoxLayout* side = nullptr;

    ~Cards() { delete hero.data(); }
};

HomePage::HomePage(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

HomePage::~HomePage() {
    cards_.reset();
    delete datePrompt_;
}

void HomePage::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    if (built_ && (event->size().width() >= 1000) != wide_) markNeedsRebuild();
}

void HomePage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const bool wide = width() >= 1000;
    const HomeReads r = readHome(app);
    if (!cards_) cards_ = std::make_unique<Cards>();
    Cards& cards = *cards_;

    // Each card kept and given what it shows now, or made (again) when it
    // has none yet or its make-up changed.
    if (!r.unseen) cards.banner.reset();
    else if (cards.banner && cards.banner->sitting.id == r.unseen->id) cards.banner->sitting = *r.unseen;
    else cards.banner = std::make_unique<ExamBanner>(this, *r.unseen);

    if (cards.hero) cards.hero->take(r.hero);
    else cards.hero = new DailyHero(r.hero);

    // The date prompt stays while it is still wanted.
    if (!r.needsExamDate) delete datePrompt_;
    else if (!datePrompt_) datePrompt_ = new ExamDatePrompt;

    keepContinue(cards.exam, r.exam ? std::optional(continueExam(this, *r.exam, r.examMinutes)) : std::nullopt,
                 QStringLiteral("continueExam"));
    cards.practice.resize(r.halfDone.size());
    for (qsizetype i = 0; i < r.halfDone.size(); ++i)
        keepContinue(cards.practice[size_t(i)], continuePractice(this, r.subjects, r.halfDone[i]),
                     QStringLiteral("continuePractice"));

    if (!cards.grid) cards.grid = std::make_unique<SubjectsGrid>(this);
    const bool downloading = app.packStatus() == PackStatus::downloading;
    cards.grid->take(
        this, r.sorted, r.standings, r.bodies, wide ? 3 : 2,
        [&] {
            if (downloading)
                return QStringLiteral("Downloading your past questions… %1%").arg(std::lround(app.packProgress() * 100));
            return app.packMessage().value_or(
                QStringLiteral("No past questions on this computer yet. Your school tests work without them."));
        },
        downloading);

    if (!cards.countdown || !cards.countdown->take(r.countdowns))
        cards.countdown = std::make_unique<CountdownCard>(r.countdowns);
    if (cards.school) cards.school->take(r.school);
    else cards.school = std::make_unique<SchoolCard>(this, r.school);
    if (!cards.next || !cards.next->take(r.next, r.hero.due))
        cards.next = std::make_unique<NextUpCard>(this, r.next, r.hero.due);

    QList<QWidget*> main;
    if (cards.banner) main.append(cards.banner->root);
    main.append(cards.hero);
    if (datePrompt_) main.append(datePrompt_);
    if (cards.exam) main.append(cards.exam->root);
    for (const std::unique_ptr<ContinueCard>& card : cards.practice) main.append(card->root);
    main.append(cards.grid->root);
    const QList<QWidget*> side{cards.countdown->root, cards.school->root, cards.next->root};

    // The frame of the columns, made again only when the page crosses
    // 1000 pixels; the cards move into it.
    if (!built_ || wide != wide_) {
        QWidget* old = content_;
        if (wide) {
            auto* mainColumn = column({}, 16);
            static_cast<QVBoxLayout*>(mainColumn->layout())->addStretch(1);
            auto* sideColumn = column({}, 16);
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
            cards.main = static_cast<QBoxLayout*>(mainColumn->layout());
            cards.side = static_cast<QBoxLayout*>(sideColumn->layout());
            content_ = scroll;
        } else {
            auto* body = new PageBody({}, 18);
            cards.main = body->list();
            cards.side = nullptr;
            content_ = body;
        }
        content_->setObjectName(QStringLiteral("homeBody"));
        if (old) layout()->replaceWidget(old, content_);
        else layout()->addWidget(content_);
        if (cards.side) {
            place(cards.main, main);
            place(cards.side, side);
        } else {
            place(cards.main, main + side);
        }
        // Every card has moved out by now.
        delete old;
    } else if (cards.side) {
        place(cards.main, main);
        place(cards.side, side);
    } else {
        place(cards.main, main + side);
    }
    wide_ = wide;
    built_ = true;
}

} // namespace qb
