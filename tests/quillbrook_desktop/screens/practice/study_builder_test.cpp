#include "quillbrook_desktop/screens/practice/study_builder.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace qb {
namespace {

QuestionMeta meta(qint64 id, QList<qint64> topics, std::optional<QString> body = std::nullopt,
                  std::optional<int> year = std::nullopt, std::optional<qint64> paper = std::nullopt,
                  std::optional<QString> level = std::nullopt) {
    QuestionMeta m;
    m.id = id;
    m.subjectId = 7;
    m.topicIds = std::move(topics);
    m.examBody = std::move(body);
    m.year = year;
    m.paperId = paper;
    m.classLevel = std::move(level);
    return m;
}

SubjectInfo chemistry() {
    return {7, QStringLiteral("Chemistry"), QStringLiteral("chemistry"), QStringLiteral("full"), 1, 0};
}

// Chemistry: WAEC papers 2015-2023 (one question a year, topic 1 or 2),
// NECO 2018 and 2020 (topic 2), and four of our own questions (topic 3) for
// SS1, SS2, SS3 and no class.
QList<QuestionMeta> chemistryMetas() {
    QList<QuestionMeta> metas;
    for (int year = 2015; year <= 2023; ++year)
        metas.append(meta(100 + year - 2015, {year % 2 ? 1 : 2}, QStringLiteral("WAEC"), year, year));
    metas.append(meta(200, {2}, QStringLiteral("NECO"), 2018, 1018));
    metas.append(meta(201, {2}, QStringLiteral("NECO"), 2020, 1020));
    metas.append(meta(300, {3}, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("SS1")));
    metas.append(meta(301, {3}, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("SS2")));
    metas.append(meta(302, {3}, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("SS3")));
    metas.append(meta(303, {3}));
    return metas;
}

LocalAnswer answer(qint64 id, bool correct, int minute) {
    return {QStringLiteral("s1"), id, {}, correct, false, QDateTime(QDate(2026, 3, 1), QTime(9, minute), Qt::UTC)};
}

BuilderInputs inputs(QList<QuestionMeta> metas, std::optional<QString> level = QStringLiteral("SS2"),
                     QList<LocalAnswer> answers = {}) {
    BuilderInputs in;
    in.metas = std::move(metas);
    in.classLevel = std::move(level);
    in.progress = ProgressView(nullptr, std::move(answers));
    in.topics = {{1, QStringLiteral("Acids")},
                 {2, QStringLiteral("Moles")},
                 {3, QStringLiteral("Organic")},
                 {4, QStringLiteral("Unused")}};
    PaperInfo nov{2019, QStringLiteral("WAEC"), 2019, QStringLiteral("Nov"), std::nullopt, 1};
    PaperInfo neco{1020, QStringLiteral("NECO"), 2020, std::nullopt, 2, 1};
    in.papers = {neco, nov};
    return in;
}

SessionBuilder opened(BuilderInputs in) {
    BuilderState state;
    state.subject = chemistry();
    SessionBuilder builder(state, std::move(in));
    builder.pickBody();
    return builder;
}

TEST(SessionBuilder, BodiesKeepFirstOccurrenceOrderWithOurOwnLast) {
    QList<QuestionMeta> metas = chemistryMetas();
    metas.prepend(meta(99, {1}, std::nullopt, std::nullopt, std::nullopt));  // our own question first
    metas.append(meta(400, {1}, QStringLiteral("JAMB"), std::nullopt, 400)); // undated: year 0
    const QList<ExamBodyRange> bodies = SessionBuilder::bodies(metas);
    ASSERT_EQ(bodies.size(), 4);
    EXPECT_EQ(bodies[0], (ExamBodyRange{QStringLiteral("WAEC"), 9, 2015, 2023}));
    EXPECT_EQ(bodies[1], (ExamBodyRange{QStringLiteral("NECO"), 2, 2018, 2020}));
    EXPECT_EQ(bodies[2], (ExamBodyRange{QStringLiteral("JAMB"), 1, 0, 0}));
    EXPECT_EQ(bodies[3], (ExamBodyRange{QStringLiteral("Quillbrook"), 5, 0, 0}));
}

TEST(SessionBuilder, PicksTheOnlyBodyOrAll) {
    SessionBuilder several = opened(inputs(chemistryMetas()));
    EXPECT_EQ(several.state().examBody, QStringLiteral("all"));

    SessionBuilder waecOnly = opened(inputs({meta(1, {1}, QStringLiteral("WAEC"), 2020, 5)}));
    EXPECT_EQ(waecOnly.state().examBody, QStringLiteral("WAEC"));

    SessionBuilder ownOnly = opened(inputs({meta(1, {1}), meta(2, {1})}));
    EXPECT_EQ(ownOnly.state().examBody, QStringLiteral("Quillbrook"));
    EXPECT_FALSE(ownOnly.chooseSource(QStringLiteral("paper")));
    EXPECT_EQ(ownOnly.state().source, QStringLiteral("topics"));

    SessionBuilder nothing = opened(inputs({}));
    EXPECT_EQ(nothing.state().examBody, QStringLiteral("all"));
}

TEST(SessionBuilder, ClassChoiceOnlyWhenTheClassRemovesQuestions) {
    // SS2 removes the SS3 question of our own.
    SessionBuilder builder = opened(inputs(chemistryMetas(), QStringLiteral("SS2")));
    builder.state().topicIds = {3};
    EXPECT_EQ(builder.classChoice(), QStringLiteral("SS2"));
    EXPECT_EQ(builder.upTo(), QStringLiteral("SS2"));
    EXPECT_EQ(builder.matching(), 3); // 300, 301, 303
    EXPECT_EQ(builder.summaryLines().first(), QStringLiteral("Chemistry · all exams · up to SS2"));
    builder.state().allClasses = true;
    EXPECT_EQ(builder.upTo(), std::nullopt);
    EXPECT_EQ(builder.matching(), 4);
    EXPECT_EQ(builder.summaryLines().first(), QStringLiteral("Chemistry · all exams"));

    // SS3 removes nothing; no class, or an unknown one, limits nothing.
    for (const std::optional<QString>& level : {std::optional<QString>(QStringLiteral("SS3")), std::optional<QString>(),
                                                std::optional<QString>(QStringLiteral("Primary 4"))}) {
        SessionBuilder other = opened(inputs(chemistryMetas(), level));
        other.state().topicIds = {3};
        EXPECT_EQ(other.classChoice(), std::nullopt);
        EXPECT_EQ(other.matching(), 4);
    }

    // The choice follows the exam filter: WAEC questions all have papers.
    builder.chooseBody(QStringLiteral("WAEC"));
    EXPECT_EQ(builder.classChoice(), std::nullopt);

    EXPECT_EQ(SessionBuilder::classBoxText(QStringLiteral("SS2")), QStringLiteral("Up to SS2  ·  my class and below"));
    EXPECT_EQ(SessionBuilder::classBoxText(QStringLiteral("JSS1")), QStringLiteral("JSS1"));
}

TEST(SessionBuilder, LastYearsCountFromTheNewestOfTheChosenExam) {
    SessionBuilder builder = opened(inputs(chemistryMetas()));
    ASSERT_TRUE(builder.chooseSource(QStringLiteral("mix")));
    builder.state().count = 100;
    EXPECT_EQ(builder.matching(), 14); // all but the SS3 question
    EXPECT_EQ(builder.summaryLines()[1], QStringLiteral("A mix of every topic"));

    builder.state().years = 5;        // all exams: newest 2023 keeps 2019..2023 (undated out)
    EXPECT_EQ(builder.matching(), 6); // WAEC 2019-2023, NECO 2020
    EXPECT_EQ(builder.yearsKept(), (QSet<int>{2019, 2020, 2021, 2022, 2023}));
    EXPECT_EQ(builder.summaryLines()[1], QStringLiteral("A mix from the last 5 years"));

    builder.chooseBody(QStringLiteral("NECO")); // newest NECO is 2020: 2016..2020
    EXPECT_EQ(builder.matching(), 2);
    EXPECT_EQ(builder.yearsKept(), (QSet<int>{2018, 2020}));

    builder.state().years = 0;
    EXPECT_TRUE(builder.yearsKept().isEmpty());

    // No dated question: every question stays and no year limit is asked for.
    SessionBuilder undated = opened(inputs({meta(1, {1}), meta(2, {1})}));
    undated.chooseSource(QStringLiteral("mix"));
    undated.state().years = 5;
    EXPECT_EQ(undated.matching(), 2);
    EXPECT_TRUE(undated.yearsKept().isEmpty());
}

TEST(SessionBuilder, TheCountShownIsTheCountStarted) {
    const QList<LocalAnswer> answers = {answer(100, false, 1), answer(103, true, 2), answer(300, false, 3)};
    struct Case {
        QString body, source, order;
        int years;
        QSet<qint64> topics;
        bool allClasses;
    };
    const QList<Case> cases = {
        {QStringLiteral("all"), QStringLiteral("mix"), QStringLiteral("any"), 5, {}, false},
        {QStringLiteral("NECO"), QStringLiteral("mix"), QStringLiteral("any"), 10, {}, false},
        {QStringLiteral("all"), QStringLiteral("mix"), QStringLiteral("mistakes"), 0, {}, false},
        {QStringLiteral("Quillbrook"), QStringLiteral("topics"), QStringLiteral("any"), 0, {3}, false},
        {QStringLiteral("Quillbrook"), QStringLiteral("topics"), QStringLiteral("any"), 0, {3}, true},
        {QStringLiteral("WAEC"), QStringLiteral("topics"), QStringLiteral("any"), 0, {1}, false},
        {QStringLiteral("all"), QStringLiteral("mix"), QStringLiteral("mistakes"), 5, {}, false},
    };
    for (const Case& c : cases) {
        SessionBuilder builder = opened(inputs(chemistryMetas(), QStringLiteral("SS2"), answers));
        builder.chooseBody(c.body);
        builder.chooseSource(c.source);
        builder.state().years = c.years;
        builder.state().order = c.order;
        builder.state().topicIds = c.topics;
        builder.state().allClasses = c.allClasses;
        builder.state().count = 100;
        SeededRandom random(7);
        const QList<qint64> drawn =
            drawPractice(builder.inputs().metas, builder.practiceChoice(), builder.inputs().progress, random);
        EXPECT_EQ(drawn.size(), builder.sessionCount())
            << c.body.toStdString() << " " << c.source.toStdString() << " " << c.order.toStdString() << " " << c.years;
        const QList<QuestionMeta> pool = builder.pool();
        for (qint64 id : drawn)
            EXPECT_TRUE(std::any_of(pool.cbegin(), pool.cend(), [&](const QuestionMeta& m) { return m.id == id; }))
                << id;
    }
}

TEST(SessionBuilder, NewAndMistakesNarrowThePool) {
    // 100 wrong (a mistake, seen), 103 right (seen), 300 wrong (a mistake).
    const QList<LocalAnswer> answers = {answer(100, false, 1), answer(103, true, 2), answer(300, false, 3)};
    SessionBuilder builder = opened(inputs(chemistryMetas(), QStringLiteral("SS3"), answers));
    builder.chooseSource(QStringLiteral("mix"));
    EXPECT_EQ(builder.matching(), 15);
    builder.state().order = QStringLiteral("new");
    EXPECT_EQ(builder.matching(), 12);
    EXPECT_EQ(builder.summaryLines()[2], QStringLiteral("New to me first"));
    EXPECT_EQ(builder.practiceChoice().order, QStringLiteral("unseen"));
    builder.state().order = QStringLiteral("mistakes");
    EXPECT_EQ(builder.matching(), 2);
    EXPECT_EQ(builder.summaryLines()[2], QStringLiteral("From my mistakes"));
    EXPECT_EQ(builder.practiceChoice().order, QStringLiteral("review"));
    builder.state().order = QStringLiteral("any");
    EXPECT_EQ(builder.summaryLines()[2], QStringLiteral("Any questions"));
    EXPECT_EQ(builder.practiceChoice().order, QStringLiteral("any"));
}

TEST(SessionBuilder, TopicsNeedAChoiceAndCountToo) {
    SessionBuilder builder = opened(inputs(chemistryMetas(), QStringLiteral("SS3")));
    EXPECT_EQ(builder.caption(), QStringLiteral("choose at least one topic"));
    EXPECT_EQ(builder.sessionCount(), 0);
    EXPECT_FALSE(builder.canStart());
    EXPECT_EQ(builder.topicsLine(), QStringLiteral("None chosen · 3 topics with questions"));
    EXPECT_EQ(builder.summaryLines()[1], QStringLiteral("No topic chosen yet"));
    EXPECT_EQ(builder.openLine(), std::optional<int>(1));

    builder.toggleTopic(2);
    EXPECT_EQ(builder.matching(), 6); // WAEC 2016, 2018, 2020, 2022 and both NECO
    EXPECT_EQ(builder.caption(), QStringLiteral("questions · 6 match"));
    EXPECT_EQ(builder.summaryLines()[1], QStringLiteral("1 topic chosen"));
    EXPECT_EQ(builder.openLine(), std::nullopt);
    EXPECT_EQ(builder.topicsLine(), QStringLiteral("1 chosen · 3 topics with questions"));
    EXPECT_TRUE(builder.canStart());

    builder.state().count = 100;
    builder.toggleTopic(1);
    builder.toggleTopic(3);
    EXPECT_EQ(builder.sessionCount(), 15);
    EXPECT_EQ(builder.caption(), QStringLiteral("questions · 15 match"));
    builder.state().count = 10;
    EXPECT_EQ(builder.sessionCount(), 10);

    const PracticeChoice choice = builder.practiceChoice();
    EXPECT_EQ(choice.topicIds, (QSet<qint64>{1, 2, 3}));
    EXPECT_EQ(choice.count, 10);
    EXPECT_EQ(choice.examBody, std::nullopt);
    EXPECT_EQ(choice.paper, std::nullopt);
    EXPECT_TRUE(choice.years.isEmpty());

    builder.toggleTopic(1);
    EXPECT_EQ(builder.state().topicIds, (QSet<qint64>{2, 3}));
}

TEST(SessionBuilder, OffersTwelveTopicsThenTheRestOnRequest) {
    for (int topics : {12, 13}) {
        BuilderInputs in = inputs({});
        in.topics.clear();
        for (int t = 1; t <= topics; ++t) {
            in.metas.append(meta(t, {t}, QStringLiteral("WAEC"), 2020, 9));
            in.topics.append({t, QStringLiteral("Topic %1").arg(t, 2, 10, QLatin1Char('0'))});
        }
        SessionBuilder builder = opened(in);
        EXPECT_EQ(builder.offeredTopics().size(), topics);
        EXPECT_EQ(builder.shownTopics().size(), 12);
        EXPECT_EQ(builder.hasMoreTopics(), topics > 12);
        builder.state().showAllTopics = true;
        EXPECT_EQ(builder.shownTopics().size(), topics);
    }
}

TEST(SessionBuilder, AWholePaperUsesItsOwnCount) {
    SessionBuilder builder = opened(inputs(chemistryMetas()));
    builder.state().count = 10;
    builder.state().feedback = QStringLiteral("end");
    ASSERT_TRUE(builder.chooseSource(QStringLiteral("paper")));
    EXPECT_EQ(builder.caption(), QStringLiteral("choose a year"));
    // The class limit stays in force (and in the summary) under a paper.
    EXPECT_EQ(builder.summaryLines(),
              (QStringList{QStringLiteral("Chemistry · all exams · up to SS2"), QStringLiteral("A whole past paper"),
                           QStringLiteral("Answer and working after each question")}));
    EXPECT_FALSE(builder.canStart());
    EXPECT_EQ(builder.offeredPapers().size(), 2);

    PaperInfo paper = builder.inputs().papers[1];
    paper.questionCount = 45;
    builder.choosePaper(paper);
    EXPECT_EQ(builder.sessionCount(), 45);
    EXPECT_EQ(builder.caption(), QStringLiteral("questions in the WAEC 2019 Nov paper"));
    EXPECT_EQ(builder.summaryLines()[1], QStringLiteral("The WAEC 2019 Nov paper, in printed order"));
    EXPECT_TRUE(builder.canStart());
    EXPECT_EQ(builder.feedbackCriterion(), QStringLiteral("each"));
    const PracticeChoice choice = builder.practiceChoice();
    ASSERT_TRUE(choice.paper);
    EXPECT_EQ(choice.paper->paperId, 2019);
    EXPECT_TRUE(choice.topicIds.isEmpty());

    // "All exams" keeps the paper; a single body clears it and its label
    // drops the body's name.
    builder.chooseBody(QStringLiteral("all"));
    EXPECT_TRUE(builder.state().paper);
    builder.chooseBody(QStringLiteral("WAEC"));
    EXPECT_FALSE(builder.state().paper);
    EXPECT_EQ(builder.offeredPapers().size(), 1);
    EXPECT_EQ(builder.paperLabel(builder.offeredPapers().first()), QStringLiteral("2019 Nov"));

    // Our own questions have no papers: back to topics, no year limit.
    builder.state().years = 5;
    builder.chooseBody(QStringLiteral("Quillbrook"));
    EXPECT_EQ(builder.state().source, QStringLiteral("topics"));
    EXPECT_EQ(builder.state().years, 0);
    EXPECT_EQ(builder.practiceChoice().examBody, QStringLiteral("Quillbrook"));
    EXPECT_EQ(builder.summaryLines().first(), QStringLiteral("Chemistry · Quillbrook questions · up to SS2"));
}

TEST(SessionBuilder, ASubjectSwitchKeepsTheRunningChoices) {
    SessionBuilder builder = opened(inputs(chemistryMetas()));
    builder.chooseSource(QStringLiteral("mix"));
    builder.state().years = 10;
    builder.state().count = 50;
    builder.state().order = QStringLiteral("new");
    builder.state().feedback = QStringLiteral("end");
    builder.state().allClasses = true;
    builder.state().topicIds = {1};
    builder.chooseBody(QStringLiteral("WAEC"));
    builder.state().paper = PaperInfo{};

    SubjectInfo physics{8, QStringLiteral("Physics"), QStringLiteral("physics"), QStringLiteral("full"), 1, 0};
    builder.chooseSubject(physics, inputs({meta(1, {1}, QStringLiteral("NECO"), 2021, 3)}));
    const BuilderState& state = builder.state();
    EXPECT_EQ(state.subject->subjectId, 8);
    EXPECT_EQ(state.examBody, QStringLiteral("NECO"));
    EXPECT_TRUE(state.topicIds.isEmpty());
    EXPECT_FALSE(state.paper);
    EXPECT_EQ(state.source, QStringLiteral("mix"));
    EXPECT_EQ(state.years, 10);
    EXPECT_EQ(state.count, 50);
    EXPECT_EQ(state.order, QStringLiteral("new"));
    EXPECT_EQ(state.feedback, QStringLiteral("end"));
    EXPECT_TRUE(state.allClasses);
    EXPECT_EQ(builder.summaryLines().last(), QStringLiteral("Answers and working at the end"));
    EXPECT_EQ(builder.feedbackCriterion(), QStringLiteral("end"));
}

TEST(SessionBuilder, NoSubjectCountsNothing) {
    SessionBuilder builder(BuilderState{}, inputs(chemistryMetas()));
    EXPECT_TRUE(builder.bodies().isEmpty());
    EXPECT_TRUE(builder.pool().isEmpty());
    EXPECT_FALSE(builder.canStart());
    EXPECT_TRUE(builder.summaryLines().isEmpty());
}

} // namespace
} // namespace qb
