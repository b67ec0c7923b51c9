#include "quillbrook_desktop/screens/study/topic_map.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/study_page.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

// Chemistry (7): WAEC 2019 and 2021, NECO 2005; 901 on Acids and Moles;
// Organic only in NECO; 906 of our own (no year). The service's progress
// has ten answers on Acids (nearly) and four on Moles (too few for a state).
// Physics (8): WAEC 2020 only.
QList<test::PackBuilder> mapPacks() {
    // Own pack versions: the catalogue caches topics per version for the process.
    test::PackBuilder chemistry(7, QStringLiteral("full"), 31);
    chemistry.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .paper(19, QStringLiteral("WAEC"), 2019)
        .paper(21, QStringLiteral("WAEC"), 2021)
        .paper(5, QStringLiteral("NECO"), 2005)
        .topic(1, QStringLiteral("Acids"))
        .topic(2, QStringLiteral("Moles"))
        .topic(3, QStringLiteral("Organic"));
    chemistry.question(test::choiceQuestion(901, {1, 2}, 19, 1));
    chemistry.question(test::choiceQuestion(902, {1}, 19, 2));
    chemistry.question(test::choiceQuestion(903, {2}, 21, 1));
    chemistry.question(test::choiceQuestion(904, {3}, 5, 1));
    chemistry.question(test::choiceQuestion(905, {1}, 5, 2));
    chemistry.question(test::choiceQuestion(906, {3}));
    test::PackBuilder physics(8, QStringLiteral("full"), 31);
    physics.subject(QStringLiteral("Physics"), QStringLiteral("physics"))
        .paper(20, QStringLiteral("WAEC"), 2020)
        .topic(5, QStringLiteral("Motion"));
    physics.question(test::choiceQuestion(801, {5}, 20, 1));
    return {chemistry, physics};
}

class TopicMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.install(mapPacks());
        app = &session.signedIn();
        host = std::make_unique<test::ScreenHost>(*app);
    }
    void TearDown() override {
        host.reset();
        test::ScreenHost::settle();
    }
    TopicMap* show(std::optional<qint64> subject = std::nullopt) {
        auto* map = new TopicMap(subject, [this](qint64 id) { chosen.append(id); });
        host->push(map);
        return map;
    }
    static QString label(QWidget* root, const QString& name) {
        auto* l = root->findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    static void click(QWidget* w) {
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isEnabled());
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(14, 14));
        test::ScreenHost::settle();
    }
    QStringList yearLabels(TopicMap* map) const {
        QStringList years;
        for (QLabel* l : map->findChildren<QLabel*>())
            if (l->objectName().startsWith(QStringLiteral("year:"))) years.append(l->text());
        return years;
    }

    test::StudySession session;
    StudyApp* app = nullptr;
    std::unique_ptr<test::ScreenHost> host;
    QList<qint64> chosen;
};

TEST_F(TopicMapTest, LaysOutYearsNewestFirstAndFiltersByExamBody) {
    TopicMap* map = show(7);
    EXPECT_EQ(yearLabels(map), (QStringList{"'21", "'19", "'05"}));
    ASSERT_TRUE(map->findChild<QWidget*>(QStringLiteral("examBodies")));
    EXPECT_EQ(map->cellAt(1, 2019)->count(), 2);
    EXPECT_EQ(map->cellAt(2, 2019)->count(), 1); // the two-topic question in both rows
    EXPECT_FALSE(map->cellAt(1, 2021)->isEnabled()); // empty squares take no taps
    EXPECT_TRUE(map->cellAt(3, 2005));

    click(map->cellAt(3, 2005));
    ASSERT_EQ(map->cell(), (TopicMap::Cell{3, 2005}));
    click(map->findChild<QAbstractButton*>(QStringLiteral("examBody:WAEC")));
    EXPECT_EQ(map->examBody(), QStringLiteral("WAEC"));
    EXPECT_FALSE(map->cell()); // the choice clears the selection
    EXPECT_EQ(yearLabels(map), (QStringList{"'21", "'19"}));
    EXPECT_FALSE(map->findChild<QWidget*>(QStringLiteral("row:3"))); // Organic is NECO's only

    click(map->cellAt(1, 2019));
    EXPECT_EQ(label(map, QStringLiteral("detailsYear")), QStringLiteral("2019 · WAEC"));
    EXPECT_EQ(label(map, QStringLiteral("detailsTopic")), QStringLiteral("Acids"));
    EXPECT_EQ(label(map, QStringLiteral("detailsCount")), QStringLiteral("2 questions"));

    // One exam body: no segments, and the year stands alone.
    map->chooseSubject(test::StudySession::subject(*app, 8));
    test::ScreenHost::settle();
    EXPECT_EQ(chosen, QList<qint64>{8});
    EXPECT_FALSE(map->findChild<QWidget*>(QStringLiteral("examBodies")));
    click(map->cellAt(5, 2020));
    EXPECT_EQ(label(map, QStringLiteral("detailsYear")), QStringLiteral("2020"));
    EXPECT_EQ(label(map, QStringLiteral("detailsCount")), QStringLiteral("1 question"));
}

TEST_F(TopicMapTest, ColoursSquaresByTheTopicsMastery) {
    TopicMap* map = show(7);
    click(map->cellAt(2, 2021));
    // Acids has enough answers: nearly, no outline. Moles was practised but
    // too little for a state: white with the thin outline, like Organic,
    // which was never practised.
    const MapCell::Look acids = map->cellAt(1, 2019)->look();
    EXPECT_EQ(acids.fill, 0xFFFF9F0A);
    EXPECT_EQ(acids.outlineWidth, 0);
    EXPECT_EQ(acids.number, 0xFF3D2500u);
    const MapCell::Look moles = map->cellAt(2, 2019)->look();
    EXPECT_EQ(moles.fill, 0xFFFFFFFF);
    EXPECT_EQ(moles.outlineWidth, 1.5);
    EXPECT_EQ(moles.outline, 0xFFAEB5D6);
    EXPECT_EQ(moles.number, 0xFF3B4170u);
    EXPECT_EQ(map->cellAt(3, 2005)->look(), moles);
    // The selected square carries the dark outline.
    EXPECT_EQ(map->cellAt(2, 2021)->look().outline, 0xFF0E1438u);
    EXPECT_EQ(map->cellAt(2, 2021)->look().outlineWidth, 3);
    EXPECT_EQ(map->findChild<AcePill*>(QStringLiteral("detailsPill"))->text(),
              AcePill::textFor(std::nullopt, 0.25, std::nullopt));

    EXPECT_EQ(MapCell::lookFor(3, AceState::aced, true, false).fill, 0xFFFFC21Au);
    EXPECT_EQ(MapCell::lookFor(3, AceState::notYet, true, false).number, 0xFF3B4170u);
    EXPECT_EQ(MapCell::lookFor(0, AceState::aced, true, true).fill, 0xFFF3F5FFu);
}

TEST_F(TopicMapTest, PractisesTheSquareOrTheTopicEveryYear) {
    TopicMap* map = show(7);
    click(map->cellAt(1, 2019));
    click(map->findChild<QAbstractButton*>(QStringLiteral("practiseThese")));
    auto* player = qobject_cast<PracticePage*>(host->top());
    ASSERT_TRUE(player);
    QList<qint64> ids = player->sitting().questionIds;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{901, 902})); // as many as the square says
    host->stack().pop();
    test::ScreenHost::settle();

    click(map->findChild<QAbstractButton*>(QStringLiteral("practiseTopic")));
    player = qobject_cast<PracticePage*>(host->top());
    ASSERT_TRUE(player);
    ids = player->sitting().questionIds;
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<qint64>{901, 902, 905}));

    const PracticeChoice these = TopicMap::theseChoice(1, 2019, 2, QStringLiteral("WAEC"));
    EXPECT_EQ(these.years, QSet<int>{2019});
    EXPECT_EQ(these.count, 2);
    EXPECT_EQ(these.order, QStringLiteral("any"));
    EXPECT_EQ(these.examBody, QStringLiteral("WAEC"));
    const PracticeChoice topic = TopicMap::topicChoice(1, QStringLiteral("all"));
    EXPECT_TRUE(topic.years.isEmpty());
    EXPECT_EQ(topic.count, 20);
    EXPECT_FALSE(topic.examBody);
}

TEST_F(TopicMapTest, TheStudyPageRemembersTheMapsSubject) {
    Nav nav;
    NavScope::provide(host.get(), &nav);
    nav.go(Section::study, qint64(8));
    auto* page = new StudyPage;
    host->push(page);
    page->selectTab(QStringLiteral("map"));
    test::ScreenHost::settle();
    auto* map = page->findChild<TopicMap*>();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->subject()->subjectId, 8);
    map->chooseSubject(test::StudySession::subject(*app, 7));
    EXPECT_EQ(page->subjectId(), 7);
    page->selectTab(QStringLiteral("build"));
    test::ScreenHost::settle();
    EXPECT_EQ(page->findChild<SessionBuilderView*>()->builder().state().subject->subjectId, 7);
}

} // namespace
} // namespace qb
