#include "quillbrook_desktop/screens/practice/practice_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/desktop/app_window.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/practice/answer_judge.h"
#include "quillbrook/school/school_store.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/school/school_results.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/screens/practice/question_card.h"
#include "quillbrook_desktop/screens/practice/result_page.h"
#include "quillbrook_desktop/screens/practice/working_panel.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr QRgb kTheoryColor = 0xFF6941C6;
constexpr QRgb kObjectivesColor = 0xFF1668FF;

// The progress dots: one pill per question, the one on screen wider.
class DotStrip : public QWidget {
public:
    DotStrip(QList<QRgb> colors, int index, QWidget* parent) : QWidget(parent), colors_(std::move(colors)), index_(index) {
        setObjectName(QStringLiteral("progressDots"));
        setFixedSize(widthFor(), 10);
    }
    const QList<QRgb>& colors() const { return colors_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        double x = 0;
        for (int i = 0; i < colors_.size(); ++i) {
            const double w = i == index_ ? 22 : 10;
            p.setBrush(QColor::fromRgba(colors_[i]));
            p.drawRoundedRect(QRectF(x, 0, w, 10), 5, 5);
            x += w + 5;
        }
    }

private:
    int widthFor() const {
        if (colors_.isEmpty()) return 0;
        // 10 wide each, 5 apart, and the one on screen 12 wider.
        return int(colors_.size()) * 15 - 5 + (index_ >= 0 && index_ < colors_.size() ? 12 : 0);
    }
    QList<QRgb> colors_;
    int index_;
};

} // namespace

// ---- RunnerBar ----------------------------------------------------------------

QList<QRgb> RunnerBar::dotColors(const Sitting& sitting, const QList<Question>& questions, int index,
                                 bool feedbackEach) {
    QList<QRgb> colors;
    for (int i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        if (i == index) {
            colors.append(0xFF1668FF);
            continue;
        }
        const auto draft = sitting.answers.constFind(q.id);
        if (draft == sitting.answers.constEnd() || !draft->answered()) {
            colors.append(0xFFDDE2F2);
        } else if (!feedbackEach || !draft->checked) {
            colors.append(0xFF9DB8F5);
        } else {
            const std::optional<bool> right = AnswerJudge::judge(q, &*draft);
            colors.append(!right ? 0xFF6941C6 : (*right ? 0xFF12B76A : 0xFFF79009));
        }
    }
    return colors;
}

namespace {

std::optional<PaperPart> partFor(const QList<Question>& questions, int index) {
    QList<bool> theory;
    for (const Question& q : questions) theory.append(q.kind == QLatin1String("theory"));
    return partOf(paperParts(theory), index);
}

QString partSpan(const PaperPart& part) {
    return part.label + QLatin1Char(' ') + QString::number(part.from) + QChar(0x2013) + QString::number(part.to) +
           QStringLiteral(" · ");
}

} // namespace

QString RunnerBar::positionText(const QList<Question>& questions, int index) {
    QString text;
    if (const auto part = partFor(questions, index)) text = partSpan(*part);
    return text + QStringLiteral("Question ") + QString::number(index + 1) + QStringLiteral(" of ") +
           QString::number(questions.size());
}

QString RunnerBar::clockText(std::chrono::milliseconds left) {
    const qint64 seconds = std::max<qint64>(0, left.count() / 1000);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::pair<QRgb, QRgb> RunnerBar::clockColors(std::chrono::milliseconds left) {
    if (left < std::chrono::minutes(5)) return {0xFFFFF1F3, 0xFFC01048};
    return {0xFFEEF4FF, 0xFF1D3A8A};
}

RunnerBar::RunnerBar(Fields fields, QWidget* parent) : QWidget(parent), fields_(std::move(fields)) {
    setObjectName(QStringLiteral("runnerBar"));
    setFixedHeight(68);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(20, 0, 20, 1);
    row_->setSpacing(14);

    // A filled-tonal icon button.
    const ButtonTheme tonal = deskTheme().tonalButton;
    auto* back = new PaintedButton(QStringLiteral("arrow_back"), {}, tonal.background, tonal.foreground, 40, 20, this);
    back->setObjectName(QStringLiteral("backButton"));
    back->setToolTip(QStringLiteral("Back (Esc)"));
    connect(back, &QAbstractButton::clicked, this, guard([this](auto&&...) {
                if (fields_.onLeave) fields_.onLeave();
            }, "back"));
    row_->addWidget(back);
    row_->addWidget(new SubjectBadge(fields_.subjectKey, 38, this));
    // One line, ending in an ellipsis where it does not fit.
    auto* title = new StyledLabel(fields_.title, Qb::title(), this);
    title->setObjectName(QStringLiteral("runnerTitle"));
    title->setElide(Qt::ElideRight);
    title->setToolTip(fields_.title);
    title->setAccessibleName(fields_.title);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title->setMinimumWidth(60);
    row_->addWidget(title, 0);

    const bool feedbackEach = [&] {
        const auto it = fields_.sitting.criteria.find("feedback");
        return !(it != fields_.sitting.criteria.end() && it->is_string() && it->get<std::string>() == "end");
    }();
    auto* strip = new DotStrip(dotColors(fields_.sitting, fields_.questions, fields_.index, feedbackEach), fields_.index,
                               nullptr);
    auto* dotScroll = new QScrollArea(this);
    dotScroll->setObjectName(QStringLiteral("dotScroll"));
    dotScroll->setFrameShape(QFrame::NoFrame);
    dotScroll->setFocusPolicy(Qt::NoFocus);
    dotScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dotScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dotScroll->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    dotScroll->setWidget(strip);
    // setWidget() fills the strip with the window colour: the bar shows through instead.
    strip->setAutoFillBackground(false);
    dotScroll->viewport()->setAutoFillBackground(false);
    dotScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    dotScroll->setFixedHeight(30);
    dotScroll->setMinimumWidth(40);
    // The title takes the room it needs first; the dots take what is left
    // and scroll.
    dotScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    dots_ = strip;
    row_->addWidget(dotScroll, 1);

    // The position: the part span in its colour, the number in bold.
    QString rich;
    if (const auto part = partFor(fields_.questions, fields_.index)) {
        const QColor color = QColor::fromRgba(part->label == QLatin1String("Theory") ? kTheoryColor : kObjectivesColor);
        rich += QStringLiteral("<b style=\"color:%1\">%2</b>").arg(color.name(), partSpan(*part).toHtmlEscaped());
    }
    rich += QStringLiteral("Question <b>%1</b> of %2").arg(fields_.index + 1).arg(fields_.questions.size());
    position_ = new QLabel(rich, this);
    position_->setObjectName(QStringLiteral("positionText"));
    position_->setTextFormat(Qt::RichText);
    position_->setAccessibleName(positionText(fields_.questions, fields_.index));
    TextStyle positionStyle = Qb::text();
    positionStyle.size = 13.5;
    position_->setFont(positionStyle.font());
    row_->addWidget(position_);

    if (fields_.timeLeft) setTimeLeft(*fields_.timeLeft);

    if (fields_.isProtected) {
        auto* chip = new Chip(QStringLiteral("Protected"), QColor::fromRgba(0xFFF3F5FF), QColor::fromRgba(0xFF5F6690),
                              QStringLiteral("lock"), this);
        chip->setObjectName(QStringLiteral("protectedChip"));
        chip->setToolTip(QStringLiteral("This screen shows black in screenshots and screen recordings"));
        protected_ = chip;
        row_->addWidget(chip);
    }

    end_ = new QPushButton(QStringLiteral("End session"), this);
    end_->setObjectName(QStringLiteral("endSession"));
    setButtonKind(end_, ButtonKind::outlined);
    end_->setFocusPolicy(Qt::TabFocus);
    connect(end_, &QPushButton::clicked, this, guard([this](auto&&...) {
                if (fields_.onEnd) fields_.onEnd();
            }, "end session"));
    row_->addWidget(end_);
}

void RunnerBar::setTimeLeft(std::chrono::milliseconds left) {
    const auto [fill, ink] = clockColors(left);
    auto* chip = new Chip(clockText(left), QColor::fromRgba(fill), QColor::fromRgba(ink), QStringLiteral("timer"), this);
    chip->setObjectName(QStringLiteral("clockChip"));
    // A first one goes after the position text.
    replaceOrInsert(row_, clock_, chip, row_->indexOf(position_) + 1);
    clock_ = chip;
}

void RunnerBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(palette::white));
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(palette::cardBorder));
}

// ---- PracticePage -------------------------------------------------------------

PracticePage::DailyPlayer& PracticePage::dailyPlayer() {
    static DailyPlayer hook;
    return hook;
}

PracticePage::PracticePage(Sitting sitting, QWidget* parent) : PracticePage(std::move(sitting), {}, parent) {}

PracticePage::PracticePage(Sitting sitting, PracticePageOptions options, QWidget* parent)
    : RunnerPage(parent), initial_(std::move(sitting)), clock_(options.clock ? *options.clock : Clock::system()),
      tickerFactory_(options.ticker ? std::move(options.ticker) : TickerFactory(&qtTicker)) {
    setObjectName(QStringLiteral("practicePage"));
    opens(initial_);
    // Kept out of screen captures while the page lives, timed or not.
    AppWindow::protect(true);
    watch(&AppWindow::isProtected());
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    markNeedsRebuild();
}

PracticePage::~PracticePage() {
    if (ticker_) ticker_->stop();
    if (timed_ && app_) app_->setExamOnScreen(false);
    AppWindow::protect(false);
}

const Sitting& PracticePage::sitting() const { return runner_ ? runner_->sitting() : initial_; }

void PracticePage::start() {
    StudyApp& app = AppScope::read(this);
    app_ = &app;
    runner_ = std::make_unique<QuestionRunner>(app, initial_, clock_, *this);
    if (initial_.deadlineAt) {
        timed_ = true;
        app.setExamOnScreen(true);
        ticker_ = tickerFactory_();
        startClock();
    }
}

void PracticePage::startClock() {
    ticker_->start(1000, [this] { guarded([this] { tick(); }, "practice clock"); });
}

void PracticePage::tick() {
    if (!runner_ || !app_ || runner_->ending()) return;
    const auto left = app_->timeLeft(runner_->sitting());
    if (left.count() <= 0) {
        finish();
        return;
    }
    if (bar_) bar_->setTimeLeft(left);
}

QString PracticePage::schoolSubjectCode() {
    // A teacher's practice carries its subject on the school test, whether
    // or not this computer has that subject's pack. Anything else unknown
    // takes the neutral look.
    const auto uuid = runner_->sitting().criteria.find("assessment_uuid");
    if (uuid == runner_->sitting().criteria.end() || !uuid->is_string()) return {};
    const std::optional<SchoolTest> test = app_->school().test(uuid->get<QString>());
    return test && test->subjectCode ? *test->subjectCode : QString();
}

std::optional<SubjectInfo> PracticePage::subject() {
    std::optional<qint64> id;
    const Sitting& s = runner_->sitting();
    if (const auto it = s.criteria.find("subject_id"); it != s.criteria.end() && it->is_number_integer())
        id = it->get<qint64>();
    else if (!runner_->questions().isEmpty())
        id = runner_->q().subjectId;
    if (!id) return std::nullopt;
    for (const SubjectInfo& subject : app_->subjects())
        if (subject.subjectId == *id) return subject;
    return std::nullopt;
}

QString PracticePage::titleFor(const Sitting& sitting, const std::optional<SubjectInfo>& subject) {
    if (!subject) return sitting.title;
    if (sitting.title == subject->name) return subject->name;
    return subject->name + QStringLiteral(" · ") + sitting.title;
}

void PracticePage::rebuild() {
    if (!runner_) start();
    if (runner_->ending()) return;
    if (runner_->questions().isEmpty()) {
        if (!empty_) buildEmpty();
        return;
    }

    const std::optional<SubjectInfo> subj = subject();
    RunnerBar::Fields fields;
    fields.title = titleFor(runner_->sitting(), subj);
    fields.subjectKey = subj ? subj->code : schoolSubjectCode();
    // Shown first, so the bar reads the draft the card creates.
    runner_->a();
    fields.sitting = runner_->sitting();
    fields.questions = runner_->questions();
    fields.index = runner_->index();
    fields.onLeave = [this] { leaveSitting(); };
    fields.onEnd = [this] { spawn(endSession(), "end session"); };
    if (timed_) fields.timeLeft = app_->timeLeft(runner_->sitting());
    fields.isProtected = AppWindow::isProtected().value();
    auto* bar = new RunnerBar(std::move(fields), this);
    replaceOrInsert(column_, bar_, bar, 0);
    bar_ = bar;

    if (!body_) {
        body_ = new QWidget(this);
        body_->setObjectName(QStringLiteral("practiceBody"));
        row_ = new QHBoxLayout(body_);
        row_->setContentsMargins(28, 22, 28, 24);
        row_->setSpacing(20);
        card_ = new QuestionCard(*runner_, body_);
        row_->addWidget(card_, 11);
        column_->addWidget(body_, 1);
    } else {
        card_->refresh();
    }

    const bool each = runner_->feedbackEach();
    const std::pair<qint64, bool> shown{runner_->q().id, runner_->checked()};
    if (!each) {
        if (working_) {
            row_->removeWidget(working_);
            delete working_;
            working_ = nullptr;
        }
    } else if (!working_ || workingFor_ != shown || workingIndex_ != runner_->index()) {
        auto* panel = new WorkingPanel(runner_->q(), runner_->a(), runner_->topicLine(runner_->q()), body_);
        replaceOrInsert(row_, working_, panel, -1, 9);
        working_ = panel;
        workingFor_ = shown;
        workingIndex_ = runner_->index();
    }
}

void PracticePage::buildEmpty() {
    empty_ = true;
    column_->addWidget(emptyAppBar(QColor::fromRgba(palette::ink)));
    auto* text = new StyledLabel(
        QStringLiteral("These questions are no longer on this computer. Sync to bring them back."), Qb::text(), this);
    text->setObjectName(QStringLiteral("emptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column_->addWidget(text, 1);
}

void PracticePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(palette::page));
}

QCoro::Task<void> PracticePage::endSession() {
    QPointer<PracticePage> self(this);
    auto asked = awaitDialog(yesNoDialog(
        window(), "endDialog", QStringLiteral("End this session?"),
        QStringLiteral("Questions you have not answered count as skipped. You will see your results and the working."),
        QStringLiteral("Keep going"), QStringLiteral("End and see results")));
    const int answer = co_await std::move(asked);
    if (!self || answer != QDialog::Accepted) co_return;
    finish();
}

void PracticePage::closeDialogs() {
    // Every dialog open over the player is one of its own (leave, end
    // session, report): they close before the page goes.
    const auto dialogs = window()->findChildren<QDialog*>();
    for (QDialog* dialog : dialogs)
        if (dialog->isVisible()) dialog->reject();
}

QWidget* PracticePage::playerFor(const Sitting& resumed) {
    if (resumed.mode == QLatin1String("daily"))
        if (const DailyPlayer& daily = dailyPlayer()) return daily(resumed);
    return new PracticePage(resumed);
}

QWidget* PracticePage::finishedPage(const Sitting& sitting) {
    if (sitting.mode == QLatin1String("school")) return new SchoolHandedInPage(sitting);
    return new ResultPage(sitting);
}

void PracticePage::finish() {
    if (!runner_ || runner_->ending() || !app_) return;
    StudyApp& app = *app_;
    const bool handedIn = handInOnce(
        [&](const Sitting& playing) {
            if (ticker_) ticker_->stop();
            closeDialogs();
            return playing.mode != QLatin1String("school") || !playing.deadlineAt
                       ? app.finish(playing)
                       : app.submitExam(playing, app.timeLeft(playing).count() <= 0);
        },
        [this](const Sitting& sitting) { return finishedPage(sitting); });
    // A clock that has run out waits for End instead of failing again every
    // second.
    if (!handedIn && !runner_->ending())
        guarded([&] {
            if (ticker_ && app.timeLeft(runner_->sitting()).count() > 0) startClock();
        }, "practice clock");
}

// ---- From the result -----------------------------------------------------------
// "Practise my mistakes" puts a practice page in the result's place: defined
// here, with the page it opens, so the result page stays below the practice
// page that finishes into it.

void ResultPage::openPracticeInstead(const Sitting& next) {
    if (PageStack* stack = PageStack::of(this)) stack->replace(new PracticePage(next));
}

} // namespace qb
