#include "quillbrook_desktop/screens/practice/result_page.h"

#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_ring.h"
#include "quillbrook_desktop/screens/practice/review_page.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"
#include "quillbrook/core/packs/pack_store.h"
#include "testkit/async.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace qb {
namespace {

using test::runTask;

TEST(ResultHeadline, ThresholdsAreInclusive) {
    struct Case {
        double fraction;
        const char* headline;
    };
    const Case cases[] = {
        {1.0, "You aced this set!"},
        {0.8, "You aced this set!"},
        {16.0 / 20, "You aced this set!"},
        {0.7999, "Nearly there"},
        {0.65, "Nearly there"},
        {13.0 / 20, "Nearly there"},
        {9.0 / 14, "A good start: keep going"},
        {0.6499, "A good start: keep going"},
        {0.0, "A good start: keep going"},
    };
    for (const Case& c : cases) EXPECT_EQ(resultHeadline(c.fraction), QString::fromUtf8(c.headline)) << c.fraction;
}

// Chemistry (7): twenty questions 601..620, odd ones in topic 1, even ones
// in topic 2; B is right in each.
test::PackBuilder resultPack() {
    // Its own pack version: the catalogue caches topics per version for the process.
    test::PackBuilder pack(7, QStringLiteral("full"), 12);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Equations"))
        .topic(2, QStringLiteral("Moles"));
    for (qint64 id = 601; id <= 620; ++id) pack.question(test::choiceQuestion(id, {id % 2 ? 1 : 2}));
    return pack;
}

class ResultPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.install({resultPack()});
        app = &session.signedIn();
    }

    // A practice sitting over the first `total` questions with `right` of
    // them right, `wrong` wrong and the rest unanswered.
    Sitting sitting(int total, int right, int wrong, bool withSubject = true) {
        Sitting s;
        s.id = QStringLiteral("0190a3c0-0000-7000-8000-0000000001%1").arg(total * 100 + right, 2, 10, QLatin1Char('0'));
        s.mode = QStringLiteral("practice");
        s.title = QStringLiteral("Chemistry");
        s.startedAt = session.clock.nowUtc();
        for (int i = 0; i < total; ++i) {
            const qint64 id = 601 + i;
            s.questionIds.append(id);
            if (i < right + wrong) {
                AnswerDraft d;
                d.id = QStringLiteral("d%1").arg(id);
                d.questionId = id;
                d.chosenLabel = i < right ? QStringLiteral("B") : QStringLiteral("A");
                d.checked = true;
                s.answers.insert(id, d);
            }
        }
        s.criteria = withSubject ? Json{{"subject_id", 7}, {"feedback", "each"}} : Json{{"feedback", "each"}};
        return s;
    }

    ResultPage* show(const Sitting& s) {
        auto* page = new ResultPage(s);
        host->push(page);
        test::ScreenHost::settle();
        return page;
    }
    QString text(QWidget* page, const QString& name) {
        auto* label = page->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    test::StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<test::ScreenHost> host;
};

TEST_F(ResultPageTest, ShowsScoreHeadlineAndTopics) {
    host = std::make_unique<test::ScreenHost>(*app);
    ResultPage* page = show(sitting(20, 13, 5));
    auto* ring = page->findChild<ScoreRing*>();
    ASSERT_TRUE(ring);
    EXPECT_DOUBLE_EQ(ring->fraction(), 0.65);
    EXPECT_EQ(ring->bigText(), QStringLiteral("13"));
    EXPECT_EQ(ring->smallText(), QStringLiteral("of 20 right"));
    EXPECT_EQ(text(page, QStringLiteral("resultHeadline")), QStringLiteral("Nearly there"));
    EXPECT_EQ(text(page, QStringLiteral("resultKicker")), QStringLiteral("STUDY MODE · CHEMISTRY"));
    EXPECT_EQ(text(page, QStringLiteral("resultAnswered")),
              QStringLiteral("You answered 18 of 20. Every answer and its working is in the review."));
    EXPECT_EQ(text(page, QStringLiteral("appBarTitle")), QStringLiteral("Chemistry · results"));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("topicsHeading")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("topic:1")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("topic:2")));
    EXPECT_TRUE(page->findChild<QAbstractButton*>(QStringLiteral("mistakesButton")));

    // A rebuild (the session notifies) keeps the ring, so it does not
    // animate again.
    const int builds = page->rebuildCount();
    app->notifyListeners();
    test::ScreenHost::settle();
    EXPECT_GT(page->rebuildCount(), builds);
    EXPECT_EQ(page->findChild<ScoreRing*>(), ring);

    // "Review my answers" stacks the review on top.
    const int depth = host->stack().depth();
    QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("reviewButton")), Qt::LeftButton);
    test::ScreenHost::settle();
    EXPECT_EQ(host->stack().depth(), depth + 1);
    EXPECT_TRUE(qobject_cast<ReviewPage*>(host->top()));
}

TEST_F(ResultPageTest, WithItsPackDamagedAfterARestartTheScoreIsTheHandInsOwn) {
    const Sitting handed = app->finish(sitting(10, 10, 0));
    const QString packFile = app->packs()->pathFor(7, QStringLiteral("full"));
    session.close(*app);
    // The pack file is cut short while the program is closed.
    QFile file(packFile);
    ASSERT_TRUE(file.resize(4096));
    app = &session.open();
    host = std::make_unique<test::ScreenHost>(*app);
    ResultPage* page = show(runTask(app->openPastSitting(handed.id)));
    auto* ring = page->findChild<ScoreRing*>();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->bigText(), QStringLiteral("10"));
    EXPECT_EQ(ring->smallText(), QStringLiteral("of 10 right"));
    EXPECT_EQ(text(page, QStringLiteral("resultHeadline")), QStringLiteral("You aced this set!"));
    EXPECT_EQ(text(page, QStringLiteral("resultAnswered")),
              QStringLiteral("Every answer and its working is in the review."));
    // The damaged pack counts as not installed: the next download brings it whole.
    EXPECT_FALSE(app->packs()->version(7, QStringLiteral("full")));
}

TEST_F(ResultPageTest, AllRightOffersNoMistakes) {
    host = std::make_unique<test::ScreenHost>(*app);
    ResultPage* page = show(sitting(5, 5, 0));
    EXPECT_EQ(text(page, QStringLiteral("resultHeadline")), QStringLiteral("You aced this set!"));
    EXPECT_EQ(text(page, QStringLiteral("resultAnswered")),
              QStringLiteral("Every answer and its working is in the review."));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("mistakesButton")));
}

TEST_F(ResultPageTest, UnknownSubjectShowsTheTitleAlone) {
    host = std::make_unique<test::ScreenHost>(*app);
    ResultPage* page = show(sitting(4, 1, 3, false));
    EXPECT_EQ(text(page, QStringLiteral("appBarTitle")), QStringLiteral("Chemistry"));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("mistakesButton")));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("topicsHeading")));
    auto* hero = page->findChild<NightPanel*>(QStringLiteral("resultHero"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->glow(), QColor::fromRgba(0xFF1668FF));
}

TEST_F(ResultPageTest, NothingLoadableIsZeroOfZero) {
    host = std::make_unique<test::ScreenHost>(*app);
    Sitting s = sitting(0, 0, 0);
    s.questionIds = {9001, 9002};
    ResultPage* page = show(s);
    auto* ring = page->findChild<ScoreRing*>();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->bigText(), QStringLiteral("0"));
    EXPECT_EQ(ring->smallText(), QStringLiteral("of 0 right"));
    EXPECT_DOUBLE_EQ(ring->fraction(), 0.0);
    EXPECT_EQ(text(page, QStringLiteral("resultHeadline")), QStringLiteral("A good start: keep going"));
    EXPECT_EQ(text(page, QStringLiteral("resultAnswered")),
              QStringLiteral("Every answer and its working is in the review."));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("topicsHeading")));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("mistakesButton")));
}

TEST_F(ResultPageTest, PractiseMyMistakesReplacesThePage) {
    host = std::make_unique<test::ScreenHost>(*app);
    // Without any mistake recorded yet, the button does nothing.
    const Sitting first = sitting(6, 2, 4);
    ResultPage* page = show(first);
    const int depth = host->stack().depth();
    auto* button = page->findChild<QAbstractButton*>(QStringLiteral("mistakesButton"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    test::ScreenHost::settle();
    EXPECT_EQ(host->top(), page);

    // Once finished, its four wrong answers are mistakes to practise (until
    // the sync hands them to the service, whose fake progress has none: so
    // no waiting here).
    app->finish(first);
    QTest::mouseClick(button, Qt::LeftButton);
    test::ScreenHost::settle();
    EXPECT_EQ(host->stack().depth(), depth);
    auto* practice = qobject_cast<PracticePage*>(host->top());
    ASSERT_TRUE(practice);
    EXPECT_EQ(QSet<qint64>(practice->sitting().questionIds.cbegin(), practice->sitting().questionIds.cend()),
              (QSet<qint64>{603, 604, 605, 606}));
}

// Topics ranked by how they stand now: the service's results make topic 3
// aced, 4 nearly, 2 not yet, and leave 1 without a state (too few answers);
// the questions name them in the order 1, 2, 3, 4 (and 9, a topic the pack
// does not list).
TEST(ResultTopics, AreRankedAcedNearlyNotYetThenNew) {
    test::PackBuilder pack(7, QStringLiteral("full"), 14);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Equations"))
        .topic(2, QStringLiteral("Moles"))
        .topic(3, QStringLiteral("Gases"))
        .topic(4, QStringLiteral("Acids"));
    pack.question(test::choiceQuestion(701, {1, 9}));
    pack.question(test::choiceQuestion(702, {2, 1}));
    pack.question(test::choiceQuestion(703, {3}));
    pack.question(test::choiceQuestion(704, {4, 3}));
    test::StudySession session;
    session.install({pack});
    Json progress = session.service.progress();
    progress["topics"] = {{"1", "1111"}, {"2", "0010011"}, {"3", "11111"}, {"4", "1101101110"}};
    session.service.setProgress(progress);
    StudyApp& app = session.signedIn();

    Sitting s;
    s.id = QStringLiteral("0190a3c0-0000-7000-8000-000000000701");
    s.mode = QStringLiteral("practice");
    s.title = QStringLiteral("Chemistry");
    s.startedAt = session.clock.nowUtc();
    s.questionIds = {701, 702, 703, 704};
    s.criteria = Json{{"subject_id", 7}, {"feedback", "each"}};

    const ResultFacts facts = ResultFacts::of(app, s);
    QList<qint64> ids;
    for (const ResultFacts::Topic& topic : facts.topics) ids.append(topic.info.id);
    ASSERT_EQ(ids, (QList<qint64>{3, 4, 2, 1}));
    EXPECT_EQ(facts.topics[0].state, AceState::aced);
    EXPECT_EQ(facts.topics[1].state, AceState::nearly);
    EXPECT_EQ(facts.topics[2].state, AceState::notYet);
    EXPECT_EQ(facts.topics[3].state, std::nullopt);
    EXPECT_EQ(facts.topics[0].info.name, QStringLiteral("Gases"));
    EXPECT_DOUBLE_EQ(facts.topics[1].accuracy.value(), 0.7);
    EXPECT_DOUBLE_EQ(facts.topics[3].accuracy.value(), 1.0); // a score, though too few for a state

    // The page lays the panels out in that order; only "not yet" says more.
    test::ScreenHost host(app);
    host.push(new ResultPage(s));
    test::ScreenHost::settle();
    QStringList shown;
    for (QWidget* panel : host.top()->findChildren<QWidget*>())
        if (panel->objectName().startsWith(QStringLiteral("topic:"))) shown.append(panel->objectName());
    EXPECT_EQ(shown, (QStringList{"topic:3", "topic:4", "topic:2", "topic:1"}));
    auto texts = [&](const QString& name) {
        QStringList out;
        for (QLabel* label : host.top()->findChild<QWidget*>(name)->findChildren<QLabel*>()) out.append(label->text());
        for (AcePill* pill : host.top()->findChild<QWidget*>(name)->findChildren<AcePill*>()) out.append(pill->text());
        return out;
    };
    EXPECT_EQ(texts(QStringLiteral("topic:2")), (QStringList{"Moles", "· practice queued", "Not yet 43%"}));
    EXPECT_EQ(texts(QStringLiteral("topic:4")), (QStringList{"Acids", "Nearly 70%"}));
    EXPECT_EQ(texts(QStringLiteral("topic:1")), (QStringList{"Equations", "New"}));
}

} // namespace
} // namespace qb
