#include "quillbrook_desktop/screens/practice/result_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/catalogue.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/screens/practice/result_ring.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/subject_look.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

#include <algorithm>

namespace qb {

namespace {

int resultTopicRank(const std::optional<AceState>& state) {
    if (!state) return 3;
    switch (*state) {
    case AceState::aced: return 0;
    case AceState::nearly: return 1;
    case AceState::notYet: return 2;
    }
    return 3;
}

std::optional<double> resultAccuracy(const QString& results) {
    if (results.isEmpty()) return std::nullopt;
    return double(results.count(u'1')) / double(results.size());
}

// The history keeps the newest hundred hand-ins.
constexpr int kHistoryKept = 100;

} // namespace

ResultFacts ResultFacts::of(StudyApp& app, const Sitting& sitting) {
    ResultFacts facts;
    if (QuestionBank* bank = app.bank()) facts.questions = bank->loadMany(sitting.questionIds);
    for (const Question& question : facts.questions) {
        const auto it = sitting.answers.constFind(question.id);
        if (it == sitting.answers.cend()) continue;
        if (question.isRight(it->chosenLabel)) ++facts.right;
        if (it->chosenLabel) ++facts.answered;
    }
    facts.count = int(facts.questions.size());
    if (facts.questions.size() < sitting.questionIds.size()) {
        // Some questions no longer load here (a pack damaged or removed
        // since): a sitting handed in on this computer keeps the marks made
        // then, over every one of its questions.
        for (const HistoryItem& item : app.history(kHistoryKept)) {
            if (item.id != sitting.id) continue;
            facts.count = int(sitting.questionIds.size());
            facts.right = std::clamp(item.correct, 0, facts.count);
            facts.answered = int(std::count_if(sitting.answers.cbegin(), sitting.answers.cend(), [&](const AnswerDraft& d) {
                return d.answered() && sitting.questionIds.contains(d.questionId);
            }));
            break;
        }
    }
    facts.fraction = facts.count == 0 ? 0.0 : double(facts.right) / double(facts.count);

    const Json& subjectId = sitting.criteria.is_object() ? sitting.criteria.value("subject_id", Json()) : Json();
    if (subjectId.is_number_integer()) {
        for (const SubjectInfo& subject : app.subjects())
            if (subject.subjectId == subjectId.get<qint64>()) {
                facts.subject = subject;
                break;
            }
    }
    if (!facts.subject) return facts;

    AppCatalogueSource source(app);
    QHash<qint64, QString> names;
    for (const TopicInfo& topic : Catalogue::shared().topics(source, *facts.subject))
        names.insert(topic.id, topic.name);
    const ProgressView progress = app.progress();
    QSet<qint64> seen;
    for (const Question& question : facts.questions)
        for (qint64 id : question.topicIds) {
            if (!names.contains(id) || seen.contains(id)) continue;
            seen.insert(id);
            facts.topics.append(
                {TopicInfo{id, names.value(id)}, progress.topicState(id), resultAccuracy(progress.topicResults(id))});
        }
    std::stable_sort(facts.topics.begin(), facts.topics.end(), [](const Topic& a, const Topic& b) {
        return resultTopicRank(a.state) < resultTopicRank(b.state);
    });
    return facts;
}

QString resultHeadline(double fraction) {
    if (fraction >= 0.8) return QStringLiteral("You aced this set!");
    if (fraction >= 0.65) return QStringLiteral("Nearly there");
    return QStringLiteral("A good start: keep going");
}

ResultPage::ResultPage(Sitting sitting, QWidget* parent) : View(parent), sitting_(std::move(sitting)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("resultPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    markNeedsRebuild();
}

ResultPage::~ResultPage() = default;

void ResultPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(palette::page));
}

void ResultPage::rebuild() {
    StudyApp& app = AppScope::of(this);
    const ResultFacts facts = ResultFacts::of(app, sitting_);

    // The ring animates once, when first shown: a rebuild with the same
    // score keeps the ring (and its running animation) rather than
    // starting it over.
    const int total = facts.total();
    const QString big = QString::number(facts.right);
    const QString small = QStringLiteral("of %1 right").arg(total);
    ScoreRing* ring = nullptr;
    if (ring_ && ring_->fraction() == std::clamp(facts.fraction, 0.0, 1.0) && ring_->bigText() == big &&
        ring_->smallText() == small) {
        ring = ring_;
        ring->setParent(nullptr);
    }

    delete content_;
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("resultContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    static_cast<QVBoxLayout*>(layout())->addWidget(content_);

    const QString title = facts.subject ? facts.subject->name + QStringLiteral(" · results") : sitting_.title;
    column->addWidget(new PageAppBar(title, content_));

    auto* body = new PageBody({}, 18, content_);
    body->setObjectName(QStringLiteral("resultBody"));
    column->addWidget(body, 1);

    // The hero: ring, headline and the way on.
    auto* hero = new QWidget;
    auto* heroRow = new QHBoxLayout(hero);
    heroRow->setContentsMargins(0, 0, 0, 0);
    heroRow->setSpacing(32);
    if (!ring) ring = new ScoreRing(facts.fraction, big, small);
    ring_ = ring;
    heroRow->addWidget(ring, 0, Qt::AlignVCenter);

    auto* words = new QWidget;
    auto* wordsColumn = new QVBoxLayout(words);
    wordsColumn->setContentsMargins(0, 0, 0, 0);
    wordsColumn->setSpacing(8);
    QColor soft(Qt::white);
    soft.setAlphaF(0.72);
    auto* kicker = styledText(QStringLiteral("STUDY MODE · ") + sitting_.title.toUpper(), Qb::label(soft), true);
    kicker->setObjectName(QStringLiteral("resultKicker"));
    wordsColumn->addWidget(kicker);
    TextStyle headlineStyle = Qb::h1(Qt::white);
    headlineStyle.size = 32;
    auto* headline = styledText(resultHeadline(facts.fraction), headlineStyle, true);
    headline->setObjectName(QStringLiteral("resultHeadline"));
    wordsColumn->addWidget(headline);
    const QString answeredLine =
        facts.answered < total ? QStringLiteral("You answered %1 of %2. Every answer and its working is in the review.")
                                     .arg(facts.answered)
                                     .arg(total)
                               : QStringLiteral("Every answer and its working is in the review.");
    auto* answered = styledText(answeredLine, Qb::text(soft), true);
    answered->setObjectName(QStringLiteral("resultAnswered"));
    wordsColumn->addWidget(answered);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->setContentsMargins(0, 10, 0, 0);
    // The theme's filled and outlined buttons, at their heights.
    auto* review = new BoxButton(QStringLiteral("Review my answers"), QStringLiteral("fact_check"),
                                 QColor::fromRgba(palette::primary), Qt::white, false, 48);
    review->setObjectName(QStringLiteral("reviewButton"));
    connect(review, &QAbstractButton::clicked, this, [this] {
        if (PageStack* stack = PageStack::of(this)) stack->push(new ReviewPage(sitting_));
    });
    buttons->addWidget(review);
    if (facts.offersMistakes()) {
        auto* mistakes = new BoxButton(QStringLiteral("Practise my mistakes"), QStringLiteral("replay"),
                                       Qt::transparent, Qt::white, true, 46);
        mistakes->setObjectName(QStringLiteral("mistakesButton"));
        connect(mistakes, &QAbstractButton::clicked, this, [this] { practiseMistakes(); });
        buttons->addWidget(mistakes);
    }
    buttons->addStretch(1);
    wordsColumn->addLayout(buttons);
    heroRow->addWidget(words, 1, Qt::AlignVCenter);

    const QColor glow = QColor::fromRgba(facts.subject ? SubjectLook::of(facts.subject->code).color : palette::primary);
    auto* night = new NightPanel(hero, QMargins(32, 30, 32, 30), glow);
    night->setObjectName(QStringLiteral("resultHero"));
    body->addChild(night);

    // How the sitting's topics stand now.
    if (!facts.topics.isEmpty()) {
        auto* heading = styledText(QStringLiteral("Your topics now"), Qb::h2());
        heading->setObjectName(QStringLiteral("topicsHeading"));
        body->addChild(heading);
        auto* wrap = new QWidget;
        wrap->setObjectName(QStringLiteral("resultTopics"));
        auto* flow = new WrapLayout(10, 10, wrap);
        flow->setFitToWidth(true);
        for (const ResultFacts::Topic& topic : facts.topics) {
            auto* inner = new QWidget;
            auto* row = new QHBoxLayout(inner);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addWidget(new AcePill(topic.state, topic.accuracy));
            row->addWidget(styledText(topic.info.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(500)));
            if (topic.state == AceState::notYet)
                row->addWidget(styledText(QStringLiteral("· practice queued"), Qb::small()));
            auto* panel = new Panel(inner, QMargins(12, 10, 14, 10), QColor::fromRgba(palette::white),
                                    QColor::fromRgba(palette::cardBorder), 14);
            panel->setObjectName(QStringLiteral("topic:%1").arg(topic.info.id));
            flow->addWidget(panel);
        }
        body->addChild(wrap);
    }
}

void ResultPage::practiseMistakes() {
    StudyApp& app = AppScope::read(this);
    const ResultFacts facts = ResultFacts::of(app, sitting_);
    if (!facts.subject) return;
    PracticeChoice choice;
    choice.order = QStringLiteral("review");
    choice.count = 20;
    const std::optional<Sitting> next = app.startPractice(*facts.subject, choice);
    if (!next) return; // nothing to practise: the button does nothing
    openPracticeInstead(*next);
}

} // namespace qb
