#include "quillbrook_desktop/screens/exam/utme/exam_result_screen.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/exam/utme/exam_views.h"
#include "quillbrook_desktop/screens/exam/utme/utme_palette.h"
#include "quillbrook_desktop/screens/home/home_parts.h"
#include "quillbrook_desktop/screens/practice/practice_parts.h"
#include "quillbrook_desktop/tessel/entry_points.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/qbm_style.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

using namespace utme;

constexpr QRgb kHeader = 0xFF0F2A6B;
constexpr QRgb kSectionColours[] = {kBlue, kGreen, kPurple, kOrange};

QList<ExamSection> utmeSections(const Sitting& s) {
    const auto it = s.criteria.find("sections");
    return it == s.criteria.end() ? QList<ExamSection>() : ExamSection::listFrom(*it);
}

QString utmeFormatKey(const Sitting& s) {
    const auto it = s.criteria.find("format");
    return it != s.criteria.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The section's bar: a pale track filled to the fraction.
class UtmeScoreBar : public QWidget {
public:
    UtmeScoreBar(double fraction, QColor color) : fraction_(std::clamp(fraction, 0.0, 1.0)), color_(color) {
        setObjectName(QStringLiteral("scoreBar"));
        setFixedHeight(8);
        setAccessibleDescription(QString::number(fraction_));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor track = color_;
        track.setAlphaF(0.14f);
        const QRectF box(rect());
        p.setBrush(track);
        p.drawRoundedRect(box, 4, 4);
        if (fraction_ <= 0) return;
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(box.topLeft(), QSizeF(box.width() * fraction_, box.height())), 4, 4);
    }

private:
    double fraction_;
    QColor color_;
};

// A flat text button.
class ResultTextButton : public QAbstractButton {
public:
    explicit ResultTextButton(QString text) {
        setText(std::move(text));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override {
        const QSizeF size = style().measure(text());
        return QSize(int(size.width()) + 24, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const TextStyle s = style();
        const QSizeF size = s.measure(text());
        s.draw(p, QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), text());
    }

private:
    static TextStyle style() { return sized(Qb::text(QColor::fromRgba(kBlue)), 14, 600); }
};

QbmView* answerMarkup(const QString& text, const TextStyle& style, const DiagramMap& assets) {
    auto* view = new QbmView(text);
    view->setBaseStyle(qbmStyle(style));
    view->setAssets(assets);
    view->setSelectable(true);
    return view;
}

QWidget* answerDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E3E7F7; border: none;"));
    return line;
}

} // namespace

// ---- Facts ----

bool answeredRight(const Sitting& sitting, const Question& question) {
    const auto answer = sitting.answers.find(question.id);
    return answer != sitting.answers.end() && answer->chosenLabel && question.isRight(answer->chosenLabel);
}

UtmeResultFacts UtmeResultFacts::of(StudyApp& app, const Sitting& sitting, const QList<Question>& questions) {
    UtmeResultFacts facts;
    const QList<ExamSection> sections = utmeSections(sitting);
    QHash<qint64, const Question*> byId;
    for (const Question& q : questions) byId.insert(q.id, &q);
    const auto isRight = [&](qint64 id) {
        const auto q = byId.constFind(id);
        return q != byId.constEnd() && answeredRight(sitting, **q);
    };
    facts.scores = UtmeScore::of(sections, sitting.questionIds, isRight);
    facts.aggregate = UtmeScore::aggregate(facts.scores);
    facts.max = UtmeScore::max(sections);
    facts.fraction = facts.max > 0 ? double(facts.aggregate) / facts.max : 0;

    const QDateTime start = sitting.startedAt.value_or(QDateTime());
    const QDateTime handIn = sitting.submittedAt.value_or(start);
    const QDateTime end = sitting.deadlineAt.value_or(handIn);
    const std::optional<UtmeFormat> format = app.rules().utme.format(utmeFormatKey(sitting));
    if (format) {
        facts.formatLabel = format->label;
        facts.minutesAllowed = format->minutes;
    } else {
        facts.minutesAllowed = start.isValid() && end.isValid() ? int(std::max<qint64>(0, start.secsTo(end) / 60)) : 0;
    }
    facts.minutesUsed = qb::minutesUsed(start, handIn, end);

    // Topics: the names of the sections' subjects' topics, counted over the
    // loaded questions.
    QHash<qint64, QString> names;
    if (QuestionBank* bank = app.bank())
        for (const ExamSection& section : sections)
            for (const TopicInfo& topic : bank->topics(section.subjectId)) names.insert(topic.id, topic.name);
    QHash<qint64, UtmeTopicLine> lines;
    QList<qint64> order;
    for (const Question& q : questions) {
        const bool right = answeredRight(sitting, q);
        for (qint64 topicId : q.topicIds) {
            if (!names.contains(topicId)) continue;
            if (!lines.contains(topicId)) {
                order.append(topicId);
                lines.insert(topicId, UtmeTopicLine{topicId, names.value(topicId)});
            }
            UtmeTopicLine& line = lines[topicId];
            ++line.answered;
            if (right) ++line.correct;
        }
    }
    const ProgressView progress = app.progress();
    for (qint64 id : order) {
        UtmeTopicLine line = lines.value(id);
        line.accuracy = line.answered > 0 ? double(line.correct) / line.answered : 0;
        line.state = progress.stateFor(line.accuracy);
        facts.topics.append(line);
    }
    std::stable_sort(facts.topics.begin(), facts.topics.end(), [](const UtmeTopicLine& a, const UtmeTopicLine& b) {
        if (a.state != b.state) return int(a.state) < int(b.state);
        return a.accuracy > b.accuracy;
    });
    return facts;
}

QString reviewLabel(const Sitting& sitting, const QList<Question>& questions, int index) {
    if (index < 0 || index >= questions.size()) return {};
    const qsizetype p = sitting.questionIds.indexOf(questions[index].id);
    if (p >= 0)
        for (const ExamSection& section : utmeSections(sitting))
            if (section.from <= p && p < section.from + section.count)
                return section.name + QStringLiteral(" · Question ") + QString::number(p - section.from + 1);
    return QStringLiteral("Question ") + QString::number(index + 1);
}

QString savedText(StudyApp& app, const QString& sittingId) {
    for (const HistoryItem& item : app.history(100))
        if (item.id == sittingId && item.synced) return QStringLiteral("Saved and synced.");
    return QStringLiteral("Saved on this phone. It uploads the next time you're online.");
}

// ---- UtmeRing ----

UtmeRing::UtmeRing(double fraction, int aggregate, int max, bool grow, QWidget* parent)
    : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), grow_(grow) {
    setObjectName(QStringLiteral("utmeRing"));
    setFixedSize(kSide, kSide);
    auto* big = namedText(QString::number(aggregate), Qb::big(34, Qt::white), QStringLiteral("ringAggregate"));
    auto* small = namedText(QStringLiteral("/ ") + QString::number(max), Qb::small(QColor(255, 255, 255, 190)),
                            QStringLiteral("ringMax"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(big, 0, Qt::AlignHCenter);
    layout->addWidget(small, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void UtmeRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    const bool motion = PrefsScope::maybeRead(this) && PrefsScope::motion(this);
    if (!grow_ || !motion || fraction_ <= 0) {
        painted_ = fraction_;
        update();
        return;
    }
    animation_ = animate(this, kDurationMs, QEasingCurve::OutCubic, [this](double t) {
        painted_ = t * fraction_;
        update();
    });
}

void UtmeRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double stroke = 11;
    const QRectF ring = QRectF(0, 0, kSide, kSide).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen track(QColor(255, 255, 255, 36), stroke);
    p.setPen(track);
    p.drawEllipse(ring);
    if (painted_ <= 0) return;
    QPen arc(QColor::fromRgba(kCyan), stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    p.drawArc(ring, 90 * 16, -int(std::round(painted_ * 360 * 16)));
}

// ---- ExamResultScreen ----

ExamResultScreen::ExamResultScreen(Sitting sitting, QWidget* parent) : View(parent), sitting_(std::move(sitting)) {
    new BackGestures(this);
    fillWithPage(this, QStringLiteral("examResultScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    markNeedsRebuild();
}

void ExamResultScreen::paintEvent(QPaintEvent* event) {
    View::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    // After the first frame: the result has been seen.
    QPointer self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible()) return;
        guarded([&] {
            if (StudyApp* app = AppScope::maybeRead(self)) app->seenExam(self->sitting_.id);
        }, "UTME result seen");
    });
}

void ExamResultScreen::review() {
    const QList<Question> questions = questions_;
    const Sitting sitting = sitting_;
    auto* page = new ReviewScreen(sitting_, questions_,
                                  [sitting, questions](int i) { return reviewLabel(sitting, questions, i); });
    if (PageStack* stack = PageStack::of(this)) (void)stack->push(page);
    else delete page;
}

void ExamResultScreen::home() {
    if (PageStack* stack = PageStack::of(this)) stack->popUntilFirst();
}

QWidget* ExamResultScreen::header(const UtmeResultFacts& facts) {
    QString caption = QStringLiteral("EXAM MODE · UTME PRACTICE (JAMB-STYLE)");
    if (facts.formatLabel) caption += QStringLiteral(" · ") + facts.formatLabel->toUpper();
    QString sentence = QStringLiteral("Each subject is scored out of 100. Time used: %1 of %2 minutes.")
                           .arg(facts.minutesUsed)
                           .arg(facts.minutesAllowed);
    if (sitting_.timeUp) sentence += QStringLiteral(" The time ran out, so your answers were submitted automatically.");
    auto* captionText = namedText(caption, sized(Qb::label(QColor(255, 255, 255, 200)), 12, 800), QStringLiteral("resultCaption"), true);
    static_cast<QLabel*>(captionText)->setAlignment(Qt::AlignHCenter);
    auto* sentenceText = namedText(sentence, Qb::text(Qt::white), QStringLiteral("resultSentence"), true);
    static_cast<QLabel*>(sentenceText)->setAlignment(Qt::AlignHCenter);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new UtmeRing(facts.fraction, facts.aggregate, facts.max, !ringGrown_), 0, Qt::AlignHCenter);
    ringGrown_ = true;
    layout->addWidget(captionText);
    layout->addWidget(sentenceText);
    auto* panel = new Panel(box, QMargins(24, 26, 24, 26), QColor::fromRgba(kHeader), QColor::fromRgba(kHeader), 24);
    panel->setObjectName(QStringLiteral("resultHeader"));
    return panel;
}

QWidget* ExamResultScreen::subjectsCard(const UtmeResultFacts& facts) {
    QList<QWidget*> rows;
    int i = 0;
    for (const SectionScore& score : facts.scores) {
        const QColor colour = QColor::fromRgba(kSectionColours[i % 4]);
        const int count = score.section.count;
        auto* name = namedText(score.section.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(700),
                               QStringLiteral("subjectName"));
        auto* value = namedText(QString::number(score.score), Qb::big(26, colour), QStringLiteral("subjectScore"));
        auto* top = rowOf({name, nullptr, value}, 8);
        auto* right = namedText(QStringLiteral("%1 of %2 right").arg(score.correct).arg(count), Qb::small(),
                                QStringLiteral("subjectRight"));
        auto* texts = columnOf({top, new UtmeScoreBar(count > 0 ? double(score.correct) / count : 0, colour), right}, 6);
        auto* line = rowOf({new Bubble(QStringLiteral("menu_book"), colour, 40, false), texts}, 14);
        static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
        line->setObjectName(QStringLiteral("subjectRow"));
        rows.append(line);
        ++i;
    }
    rows.append(namedText(QStringLiteral("A practice score, not a prediction of your UTME result."), Qb::small(),
                          QStringLiteral("subjectsNote"), true));
    auto* panel = new Panel(columnOf(rows, 16), QMargins(18, 16, 18, 16));
    panel->setObjectName(QStringLiteral("subjectsCard"));
    return panel;
}

QWidget* ExamResultScreen::topicsCard(const UtmeResultFacts& facts) {
    QList<QWidget*> rows;
    for (const UtmeTopicLine& topic : facts.topics) {
        auto* line = rowOf({namedText(topic.name, Qb::text(QColor::fromRgba(palette::ink)), QStringLiteral("topicName")),
                            nullptr,
                            namedText(QStringLiteral("%1/%2").arg(topic.correct).arg(topic.answered), Qb::small(),
                                      QStringLiteral("topicCount")),
                            new ExamAcePill(topic.state)},
                           10);
        line->setObjectName(QStringLiteral("topicRow"));
        rows.append(line);
    }
    rows.append(namedText(QStringLiteral("The questions you missed are now in your Daily Tessel."), Qb::small(),
                          QStringLiteral("topicsNote"), true));
    auto* panel = new Panel(columnOf(rows, 10), QMargins(18, 16, 18, 16));
    panel->setObjectName(QStringLiteral("topicsCard"));
    return panel;
}

void ExamResultScreen::rebuild() {
    StudyApp& app = AppScope::of(this);
    if (!loaded_) {
        loaded_ = true;
        if (QuestionBank* bank = app.bank()) questions_ = bank->loadMany(sitting_.questionIds);
    }
    const UtmeResultFacts facts = UtmeResultFacts::of(app, sitting_, questions_);

    delete content_;
    content_ = nullptr;
    QList<QWidget*> parts{header(facts), new SectionTitle(QStringLiteral("By subject")), subjectsCard(facts)};
    if (!facts.topics.isEmpty()) {
        parts.append(new SectionTitle(QStringLiteral("By topic")));
        parts.append(topicsCard(facts));
    }

    auto* answers = new BoxButton(QStringLiteral("Go through the answers"), QStringLiteral("checklist"),
                                  QColor(Qt::transparent), QColor::fromRgba(kBlue), true, 48);
    answers->setObjectName(QStringLiteral("reviewButton"));
    connect(answers, &QAbstractButton::clicked, this, guard([this](auto&&...) { review(); }, "UTME review"));
    auto* again = new BoxButton(QStringLiteral("Another UTME practice"), QStringLiteral("refresh"), QColor::fromRgba(kBlue),
                                Qt::white, false, 48);
    again->setObjectName(QStringLiteral("anotherButton"));
    connect(again, &QAbstractButton::clicked, this, guard([this](auto&&...) { anotherPractice(); }, "another UTME"));
    auto* home = new ResultTextButton(QStringLiteral("Home"));
    home->setObjectName(QStringLiteral("homeButton"));
    connect(home, &QAbstractButton::clicked, this, guard([this](auto&&...) { this->home(); }, "UTME home"));
    auto* buttons = rowOf({answers, again, home}, 12);
    buttons->layout()->setContentsMargins(0, 18, 0, 0);
    parts.append(buttons);

    auto* footer = namedText(savedText(app, sitting_.id), Qb::small(), QStringLiteral("savedText"), true);
    static_cast<QLabel*>(footer)->setAlignment(Qt::AlignHCenter);
    parts.append(footer);

    auto* body = new PageBody(parts, 8);
    body->setObjectName(QStringLiteral("resultBody"));
    content_ = body;
    column_->addWidget(content_, 1);
}

// ---- ReviewScreen ----

namespace {

// What the card's ask button asks about the question at index i.
QString askPrompt(const Sitting& sitting, const Question& q, int i, bool right) {
    const int number = i + 1;
    if (right) return QStringLiteral("Question %1: I got it right. Can you show me why, and a faster way?").arg(number);
    const auto answer = sitting.answers.find(q.id);
    if (answer != sitting.answers.end() && answer->chosenLabel)
        return QStringLiteral("Help me understand question %1: I chose %2.").arg(number).arg(*answer->chosenLabel);
    return QStringLiteral("Help me understand question %1.").arg(number);
}

QWidget* answerCard(const Sitting& sitting, const Question& q, int index, const QString& label) {
    const bool right = answeredRight(sitting, q);
    const auto answer = sitting.answers.find(q.id);
    const std::optional<QString> chosen = answer != sitting.answers.end() ? answer->chosenLabel : std::nullopt;

    QList<QWidget*> parts;
    auto* mark = new Icon(right ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"), 22,
                          QColor::fromRgba(right ? kGreen : 0xFFB0B7D3));
    mark->setObjectName(right ? QStringLiteral("rightMark") : QStringLiteral("notRightMark"));
    auto* top = rowOf({namedText(label, Qb::text(QColor::fromRgba(palette::muted)).withWeight(700), QStringLiteral("answerLabel")),
                       nullptr, mark},
                      8);
    parts.append(top);
    // Shows nothing without the assistant.
    parts.append(new AskTesselAboutButton(q.id, askPrompt(sitting, q, index, right)));
    if (QbmView* instruction = instructionView(q, Qb::text(QColor::fromRgba(palette::muted)), nullptr, true))
        parts.append(instruction);
    auto* stem = answerMarkup(q.stemQbm, Qb::text(QColor::fromRgba(palette::ink)), q.assets);
    stem->setObjectName(QStringLiteral("answerStem"));
    parts.append(stem);

    for (const QuestionOption& option : q.options) {
        const bool wasChosen = chosen && *chosen == option.label;
        if (!option.isCorrect && !wasChosen) continue;
        const QColor tone = QColor::fromRgba(option.isCorrect ? kGreen : kWrongRed);
        auto* letter = namedText(option.label + QStringLiteral(". "), Qb::text(tone).withWeight(900), QStringLiteral("optionLetter"));
        auto* body = answerMarkup(option.bodyQbm, Qb::text(option.isCorrect ? tone : QColor::fromRgba(palette::ink)), q.assets);
        body->setObjectName(QStringLiteral("optionBody"));
        const QString note = option.isCorrect ? (wasChosen ? QStringLiteral("  your answer ✓") : QStringLiteral("  answer"))
                                              : QStringLiteral("  your answer");
        auto* noteText = namedText(note, Qb::small(), QStringLiteral("optionNote"));
        auto* line = rowOf({letter, body, noteText}, 0);
        static_cast<QHBoxLayout*>(line->layout())->setStretch(1, 1);
        line->setObjectName(QStringLiteral("option:") + option.label);
        parts.append(line);
    }
    if (!chosen) {
        TextStyle italic = Qb::small();
        auto* skipped = namedText(QStringLiteral("Skipped"), italic, QStringLiteral("skipped"));
        QFont font = skipped->font();
        font.setItalic(true);
        skipped->setFont(font);
        parts.append(skipped);
    }
    if (q.summaryQbm && !q.summaryQbm->trimmed().isEmpty()) {
        parts.append(answerDivider());
        auto* summary = answerMarkup(*q.summaryQbm, Qb::text(), q.assets);
        summary->setObjectName(QStringLiteral("answerSummary"));
        parts.append(summary);
    }
    auto* card = new Panel(columnOf(parts, 10), QMargins(18, 16, 18, 16));
    card->setObjectName(QStringLiteral("answerCard:") + QString::number(q.id));
    return card;
}

} // namespace

ReviewScreen::ReviewScreen(const Sitting& sitting, const QList<Question>& questions, LabelOf label, QWidget* parent)
    : QWidget(parent) {
    new BackGestures(this);
    fillWithPage(this, QStringLiteral("reviewScreen"));
    QList<QWidget*> cards;
    for (int i = 0; i < questions.size(); ++i) cards.append(answerCard(sitting, questions[i], i, label ? label(i) : QString()));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PageAppBar(QStringLiteral("The answers")));
    auto* body = new PageBody(cards, 12);
    body->setObjectName(QStringLiteral("reviewBody"));
    column->addWidget(body, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Protected(page));
}

} // namespace qb
