#include "quillbrook_desktop/screens/exam/utme/exam_mode_screen.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/exam/utme_planner.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/hall/exam_pages.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"
#include "quillbrook_desktop/screens/exam/utme/exam_views.h"
#include "quillbrook_desktop/screens/exam/utme/utme_options.h"
#include "quillbrook_desktop/screens/exam/utme/utme_palette.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

UtmeScreenOptions& utmeScreenOptions() {
    static UtmeScreenOptions options;
    return options;
}

namespace {

using namespace utme;

TextStyle modeBold(TextStyle style) { return style.withWeight(700); }

// A row that can be pressed: its child laid out inside, a faint ground on
// hover; Enter and Space press it too.
class ExamModeRow : public QAbstractButton {
public:
    ExamModeRow(QWidget* child, std::function<void()> onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->addWidget(child);
        connect(this, &QAbstractButton::clicked, this, guard([tap = std::move(onTap)](auto&&...) { tap(); }, "row"));
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!underMouse() && !hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(0xFFF3F5FF));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

QWidget* modeCard(QWidget* child, const QString& name) {
    auto* panel = new Panel(child, QMargins(18, 16, 18, 16));
    panel->setObjectName(name);
    return panel;
}

QWidget* modeRow(const QList<QWidget*>& children, int gap, int stretchAt) {
    QWidget* line = rowOf(children, gap);
    static_cast<QHBoxLayout*>(line->layout())->setStretch(stretchAt, 1);
    return line;
}

} // namespace

// ---- ExamTimeLeft ----

QString timeLeftText(std::chrono::milliseconds left) {
    const qint64 seconds = std::max<qint64>(0, left.count() / 1000);
    const qint64 h = seconds / 3600;
    const qint64 m = seconds % 3600 / 60;
    const qint64 s = seconds % 60;
    if (h == 0) return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

ExamTimeLeft::ExamTimeLeft(Sitting sitting, Builder builder, TickerFactory ticker, QWidget* parent)
    : QWidget(parent), sitting_(std::move(sitting)), builder_(std::move(builder)) {
    setObjectName(QStringLiteral("examTimeLeft"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only an exam clock with a deadline counts down; without one there is
    // nothing to show and nothing to hand in.
    if (!sitting_.deadlineAt) return;
    if (!ticker) ticker = utmeScreenOptions().ticker;
    ticker_ = ticker ? ticker() : qtTicker();
    ticker_->start(1000, [this] { guarded([this] { tick(); }, "exam time left"); });
}

ExamTimeLeft::~ExamTimeLeft() {
    if (ticker_) ticker_->stop();
}

bool ExamTimeLeft::running() const { return ticker_ && ticker_->isActive(); }

void ExamTimeLeft::tick() {
    StudyApp* app = AppScope::maybeRead(this);
    if (!app) return; // no longer in the tree
    if (app->timeLeft(sitting_) <= std::chrono::milliseconds::zero()) {
        ticker_->stop();
        app->closeExpiredExam();
        return;
    }
    refresh();
}

void ExamTimeLeft::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (sitting_.deadlineAt) refresh();
}

void ExamTimeLeft::refresh() {
    StudyApp* app = AppScope::maybeRead(this);
    const QString text = timeLeftText(app ? app->timeLeft(sitting_) : std::chrono::milliseconds::zero());
    if (content_ && text == text_) return;
    text_ = text;
    delete content_;
    content_ = builder_ ? builder_(text_) : nullptr;
    if (!content_) return;
    layout()->addWidget(content_);
    content_->show();
}

// ---- RunningCard ----

RunningCard::RunningCard(const Sitting& sitting, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("runningCard"));
    auto* line = namedText(QStringLiteral("You have a UTME practice in progress."),
                           modeBold(Qb::text(QColor::fromRgba(palette::ink))), QStringLiteral("runningTitle"), true);
    auto* left = new ExamTimeLeft(sitting, [](const QString& time) {
        return namedText(QStringLiteral("The timer is still running: ") + time + QStringLiteral(" left."), Qb::small(),
                         QStringLiteral("runningTime"), true);
    });
    auto* go = new BoxButton(QStringLiteral("Continue"), {}, QColor::fromRgba(kRunningOrange), Qt::white, false, 40);
    go->setObjectName(QStringLiteral("runningContinue"));
    const Sitting running = sitting;
    connect(go, &QAbstractButton::clicked, this, guard([this, running](auto&&...) {
                if (PageStack* stack = PageStack::of(this))
                    (void)stack->push(new JambExamScreen(running, examPageOptions().room));
            }, "continue the UTME practice"));
    auto* row = modeRow({new Bubble(QStringLiteral("timer"), QColor::fromRgba(kRunningOrange), 44, true),
                              columnOf({line, left}, 4), go},
                             14, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Panel(row, QMargins(18, 16, 18, 16), QColor::fromRgba(0xFFFFFAF2),
                                QColor::fromRgba(0xFFFFD9A1)));
}

// ---- ExamModeScreen ----

ExamModeScreen::ExamModeScreen(QWidget* parent) : View(parent) {
    new BackGestures(this);
    fillWithPage(this, QStringLiteral("examModeScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(new PageAppBar(QStringLiteral("Exam Mode")));
    markNeedsRebuild();
}

UtmeFormat ExamModeScreen::currentFormat(const UtmeRules& rules) const {
    if (length_)
        if (const auto format = rules.format(*length_)) return *format;
    return rules.formats.isEmpty() ? UtmeFormat{} : rules.formats.first();
}

void ExamModeScreen::tapSubject(qint64 subjectId) {
    if (chosen_.contains(subjectId)) chosen_.removeAll(subjectId);
    else if (chosen_.size() < 3) chosen_.append(subjectId);
    else return;
    message_.reset();
    markNeedsRebuild();
}

void ExamModeScreen::chooseLength(const QString& key) {
    length_ = key;
    message_.reset();
    markNeedsRebuild();
}

void ExamModeScreen::continueToReady() {
    StudyApp& app = AppScope::read(this);
    const UtmeRules& rules = app.rules().utme;
    const QString key = length_.value_or(rules.formats.isEmpty() ? QString() : rules.formats.first().key);
    QList<UtmePlanEntry> plan;
    try {
        plan = app.utme().check(chosen_, key);
    } catch (const UtmeChoiceException& e) {
        message_ = e.message();
        markNeedsRebuild();
        return;
    }
    message_.reset();
    markNeedsRebuild();
    const std::optional<UtmeFormat> format = rules.format(key);
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(new JambReadyScreen(plan, format.value_or(UtmeFormat{})));
}

QWidget* ExamModeScreen::subjectsCard() {
    StudyApp& app = AppScope::read(this);
    UtmePlanner& planner = app.utme();
    const std::optional<SubjectInfo> english = planner.english();
    const QString englishName = english ? english->name : QStringLiteral("Use of English");
    auto* sentence = rowOf({namedText(englishName, modeBold(Qb::text(QColor::fromRgba(palette::ink))), QStringLiteral("englishName")),
                            namedText(QStringLiteral(" is compulsory. Choose three more:"), Qb::text(),
                                      QStringLiteral("compulsoryText")),
                            nullptr},
                           0);
    sentence->setObjectName(QStringLiteral("compulsoryLine"));

    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("subjectChips"));
    auto* wrap = new WrapLayout(8, 8, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const SubjectInfo& s : planner.choices()) {
        const qint64 id = s.subjectId;
        const bool chosen = chosen_.contains(id);
        auto* chip = new ChoiceChip(s.name);
        chip->setObjectName(QStringLiteral("subjectChip:") + QString::number(id));
        chip->setChecked(chosen);
        chip->setEnabled(chosen || chosen_.size() < 3);
        connect(chip, &QAbstractButton::clicked, this, guard([this, id](auto&&...) { tapSubject(id); }, "subject chip"));
        wrap->addWidget(chip);
    }
    QList<QWidget*> parts{sentence, chips};
    if (!english)
        parts.append(namedText(QStringLiteral("Use of English is not on this phone yet, and a UTME practice needs it. Add it "
                                              "to your subjects on the website, then sync."),
                               Qb::small(QColor::fromRgba(0xFFB42318)), QStringLiteral("noEnglish"), true));
    return modeCard(columnOf(parts, 12), QStringLiteral("subjectsCard"));
}

QWidget* ExamModeScreen::lengthCard(const UtmeRules& rules) {
    const UtmeFormat current = currentFormat(rules);
    QList<QWidget*> rows;
    for (const UtmeFormat& f : rules.formats) {
        const bool selected = f.key == current.key;
        auto* radio = new Icon(selected ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked"),
                               22, QColor::fromRgba(selected ? kBlue : 0xFFB0B7D3));
        auto* texts = columnOf({namedText(f.label, modeBold(Qb::text(QColor::fromRgba(palette::ink))), QStringLiteral("lengthLabel")),
                                namedText(f.hint, Qb::small(), QStringLiteral("lengthHint"), true)},
                               2);
        const QString key = f.key;
        auto* box = new ChoiceBox(selected, [this, key] { chooseLength(key); }, modeRow({radio, texts}, 12, 1),
                                  QMargins(14, 10, 14, 10), 42);
        box->setObjectName(QStringLiteral("length:") + key);
        rows.append(box);
    }
    return modeCard(columnOf(rows, 8), QStringLiteral("lengthCard"));
}

QWidget* ExamModeScreen::recentCard() {
    StudyApp& app = AppScope::read(this);
    const QList<Sitting> recent = app.recentExams();
    if (recent.isEmpty()) return nullptr;
    QHash<QString, HistoryItem> rows;
    for (const HistoryItem& item : app.history(100)) rows.insert(item.id, item);

    QList<QWidget*> lines;
    for (const Sitting& s : recent) {
        const auto row = rows.constFind(s.id);
        const QString title = row == rows.constEnd() ? QStringLiteral("UTME practice")
                                                     : QStringLiteral("%1/%2").arg(row->correct).arg(row->total);
        QStringList names;
        const auto sections = s.criteria.find("sections");
        if (sections != s.criteria.end())
            for (const ExamSection& section : ExamSection::listFrom(*sections)) names.append(section.name);
        const std::optional<QDateTime> when = s.submittedAt ? s.submittedAt : s.startedAt;
        const QString below = (when ? whenText(*when) : QString()) + QStringLiteral(" · ") + names.join(QStringLiteral(", "));
        auto* texts = columnOf({namedText(title, modeBold(Qb::text(QColor::fromRgba(palette::ink))), QStringLiteral("recentTitle")),
                                namedText(below, Qb::small(), QStringLiteral("recentWhen"), true)},
                               2);
        auto* line = modeRow({new Bubble(QStringLiteral("school"), QColor::fromRgba(kBlue), 38, false), texts,
                                   new Icon(QStringLiteral("chevron_right"), 22, QColor::fromRgba(palette::muted))},
                                  12, 1);
        const Sitting sitting = s;
        auto* button = new ExamModeRow(line, [this, sitting] {
            if (PageStack* stack = PageStack::of(this)) (void)stack->push(new ExamResultScreen(sitting));
        });
        button->setObjectName(QStringLiteral("recent:") + s.id);
        lines.append(button);
    }
    return modeCard(columnOf(lines, 4), QStringLiteral("recentCard"));
}

void ExamModeScreen::rebuild() {
    StudyApp& app = AppScope::of(this);
    delete content_;
    content_ = nullptr;

    const std::optional<StudentInfo>& student = app.student();
    if (examStage(student ? student->classLevel : std::nullopt) == QLatin1String("junior")) {
        auto* line = namedText(QStringLiteral("The UTME is for SS1 and above. Your BECE past papers are in Study Mode: "
                                              "choose a subject, then a year."),
                               Qb::text(), QStringLiteral("juniorLine"), true);
        content_ = new PageBody({line});
        content_->setObjectName(QStringLiteral("examModeBody"));
        column_->addWidget(content_, 1);
        return;
    }

    const UtmeRules& rules = app.rules().utme;
    if (length_ && !rules.format(*length_)) length_.reset();
    QList<QWidget*> parts;

    // The hero.
    auto* hero = new Panel(columnOf({namedText(QStringLiteral("EXAM MODE"), sized(Qb::label(QColor(255, 255, 255, 200)), 12, 800),
                                               QStringLiteral("heroCaption")),
                                     namedText(QStringLiteral("UTME practice (JAMB-style)"), Qb::h1(Qt::white),
                                               QStringLiteral("heroTitle"), true),
                                     namedText(QStringLiteral("Sit a UTME the way it is sat: Use of English plus three "
                                                              "subjects, one timer, no answers until you submit. Your "
                                                              "results then open in Study Mode with every explanation."),
                                               Qb::text(Qt::white), QStringLiteral("heroText"), true)},
                                    8),
                           QMargins(24, 22, 24, 22), QColor::fromRgba(kBlue), QColor::fromRgba(kBlue), 24);
    hero->setObjectName(QStringLiteral("examModeHero"));
    parts.append(hero);

    const std::optional<Sitting> running = app.activeExam();
    if (running) parts.append(new RunningCard(*running));

    parts.append(new SectionTitle(QStringLiteral("1  Your subjects")));
    parts.append(subjectsCard());
    parts.append(new SectionTitle(QStringLiteral("2  Length")));
    parts.append(lengthCard(rules));

    if (message_) {
        auto* notice = new Notice(QStringLiteral("info"), *message_, std::nullopt, QColor::fromRgba(kNoticeRed));
        notice->setObjectName(QStringLiteral("messageNotice"));
        parts.append(notice);
    }

    auto* go = new BoxButton(QStringLiteral("Continue"), QStringLiteral("arrow_forward"), QColor::fromRgba(kBlue), Qt::white,
                             false, 50);
    go->setObjectName(QStringLiteral("continueButton"));
    go->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    go->setEnabled(!running);
    connect(go, &QAbstractButton::clicked, this, guard([this](auto&&...) { continueToReady(); }, "Exam Mode continue"));
    parts.append(go);
    if (running) {
        auto* finish = namedText(QStringLiteral("Finish the practice in progress first."), Qb::small(),
                                 QStringLiteral("finishFirst"));
        static_cast<QLabel*>(finish)->setAlignment(Qt::AlignHCenter);
        parts.append(finish);
    }

    parts.append(new SectionTitle(QStringLiteral("Like the real thing")));
    QList<QWidget*> facts;
    struct Fact {
        const char* icon;
        QRgb color;
        const char* title;
        const char* text;
    };
    const Fact list[] = {
        {"timer", kBlue, "One timer", "No pausing, just like exam day"},
        {"grid_view", kPurple, "4 subjects, one sitting", "Switch subjects any time"},
        {"menu_book", kGreen, "Explanations after", "Every question opens in Study Mode"},
    };
    for (const Fact& f : list)
        facts.append(modeRow({new Bubble(QString::fromLatin1(f.icon), QColor::fromRgba(f.color), 38, false),
                                   columnOf({namedText(QString::fromUtf8(f.title), modeBold(Qb::text(QColor::fromRgba(palette::ink))),
                                                       QStringLiteral("factTitle")),
                                             namedText(QString::fromUtf8(f.text), Qb::small(), QStringLiteral("factText"))},
                                            2)},
                                  12, 1));
    parts.append(modeCard(columnOf(facts, 12), QStringLiteral("likeTheRealThing")));

    if (QWidget* recent = recentCard()) {
        parts.append(new SectionTitle(QStringLiteral("Your recent UTME practice")));
        parts.append(recent);
    }

    auto* body = new PageBody(parts, 0);
    content_ = body;
    content_->setObjectName(QStringLiteral("examModeBody"));
    column_->addWidget(content_, 1);
}

// ---- From the result -----------------------------------------------------------
// The result's "Another practice" puts a fresh Exam Mode in its place: defined
// here, with the page it opens, so the result page stays below Exam Mode.

void ExamResultScreen::anotherPractice() {
    if (PageStack* stack = PageStack::of(this)) (void)stack->replace(new ExamModeScreen);
}

} // namespace qb
