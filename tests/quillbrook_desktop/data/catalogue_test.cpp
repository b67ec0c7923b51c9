#include "quillbrook_desktop/data/catalogue.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/pack_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::PackBuilder;

// The student's session as the catalogue sees it: a real question bank over
// installed packs, a class level, and a progress view made fresh from a
// snapshot and the answers not yet synced.
class Session : public CatalogueSource {
public:
    Session() : store(dir.filePath(QStringLiteral("packs")), QbCrypto::randomBytes(32)), questions(store) {}

    QuestionBank& bank() override { return questions; }
    std::optional<QString> classLevel() const override { return level; }
    ProgressView progress() const override { return ProgressView(snapshot, answers); }

    void setLevel(std::optional<QString> classLevel) {
        level = std::move(classLevel);
        questions.setOwnerStage(examStage(level));
    }

    // `count` answers on a topic, newest first as written ("1" right).
    void answer(qint64 topicId, const QString& newestFirst) {
        for (qsizetype i = 0; i < newestFirst.size(); ++i) {
            LocalAnswer a;
            a.sittingId = QStringLiteral("s");
            a.questionId = 1000 + answers.size();
            a.topicIds = {topicId};
            a.correct = newestFirst[i] == QLatin1Char('1');
            a.answeredAt = QDateTime(QDate(2025, 3, 5), QTime(12, 0), Qt::UTC).addSecs(-60 * i - 3600 * topicId);
            answers.append(a);
        }
    }

    QTemporaryDir dir;
    PackStore store;
    QuestionBank questions;
    std::optional<QString> level = QStringLiteral("SS2");
    std::shared_ptr<const ProgressSnapshot> snapshot;
    QList<LocalAnswer> answers;
};

SubjectInfo physics(qint64 version = 1, const char* kind = "full") {
    SubjectInfo s;
    s.subjectId = 7;
    s.name = QStringLiteral("Physics");
    s.code = QStringLiteral("physics");
    s.kind = QString::fromLatin1(kind);
    s.version = version;
    return s;
}

PackBuilder physicsPack(qint64 version, const QStringList& topics) {
    PackBuilder pack(7, QStringLiteral("full"), version);
    pack.subject(QStringLiteral("Physics"), QStringLiteral("physics"))
        .paper(1, QStringLiteral("WAEC"), 2019)
        .paper(2, QStringLiteral("BECE"), 2018);
    for (int i = 0; i < topics.size(); ++i) {
        pack.topic(10 + i, topics[i]);
        pack.simpleQuestion(700 + i, QStringLiteral("Question %1").arg(i), {10 + i}, i % 2 == 0 ? 1 : 2);
    }
    return pack;
}

QStringList names(const QList<TopicInfo>& topics) {
    QStringList out;
    for (const TopicInfo& t : topics) out << t.name;
    return out;
}

TEST(Catalogue, keysJoinIdVersionKindAndStage) {
    EXPECT_EQ(Catalogue::key(physics(3, "past")), "7:3:past");
    EXPECT_EQ(Catalogue::papersKey(physics(3, "past"), QStringLiteral("junior")), "7:3:past:junior");
    EXPECT_EQ(Catalogue::papersKey(physics(3, "past"), std::nullopt), "7:3:past:null");
}

TEST(Catalogue, topicsAreCachedPerSubjectKeyAndANewVersionGetsFreshOnes) {
    Session app;
    test::installPack(app.store, physicsPack(1, {"Motion", "Waves"}));
    Catalogue catalogue;
    EXPECT_EQ(names(catalogue.topics(app, physics(1))), (QStringList{"Motion", "Waves"}));

    test::installPack(app.store, physicsPack(2, {"Motion", "Optics", "Waves"}));
    app.questions.forgetCache();
    // The version-1 entry stays as it was; version 2 is read afresh.
    EXPECT_EQ(names(catalogue.topics(app, physics(1))), (QStringList{"Motion", "Waves"}));
    EXPECT_EQ(names(catalogue.topics(app, physics(2))), (QStringList{"Motion", "Optics", "Waves"}));
}

TEST(Catalogue, emptyListsAreNotCached) {
    // Asked before the pack is in place: nothing, but nothing kept either.
    Session app;
    Catalogue catalogue;
    EXPECT_TRUE(catalogue.topics(app, physics(1)).isEmpty());
    EXPECT_TRUE(catalogue.papers(app, physics(1)).isEmpty());
    test::installPack(app.store, physicsPack(1, {"Motion"}));
    app.questions.forgetCache();
    EXPECT_EQ(names(catalogue.topics(app, physics(1))), (QStringList{"Motion"}));
    EXPECT_EQ(catalogue.papers(app, physics(1)).size(), 1);
}

TEST(Catalogue, papersAreCachedPerExamStage) {
    Session app;
    test::installPack(app.store, physicsPack(1, {"Motion", "Waves"}));
    Catalogue catalogue;
    app.setLevel(QStringLiteral("SS2"));
    const QList<PaperInfo> senior = catalogue.papers(app, physics(1));
    ASSERT_EQ(senior.size(), 1);
    EXPECT_EQ(senior[0].examBody, "WAEC");
    // Another student, junior, with the same packs.
    app.setLevel(QStringLiteral("JSS2"));
    const QList<PaperInfo> junior = catalogue.papers(app, physics(1));
    ASSERT_EQ(junior.size(), 1);
    EXPECT_EQ(junior[0].examBody, "BECE");
    // The senior entry was kept: it comes back even though the bank would
    // now answer for a junior student.
    app.level = QStringLiteral("SS1");
    EXPECT_EQ(catalogue.papers(app, physics(1))[0].examBody, "WAEC");
    // No class level: its own entry, with every paper.
    app.setLevel(std::nullopt);
    EXPECT_EQ(catalogue.papers(app, physics(1)).size(), 2);
}

TEST(Catalogue, examBodiesAreKeptPerExamStageAndANewVersionGetsFreshOnes) {
    Session app;
    test::installPack(app.store, physicsPack(1, {"Motion", "Waves"}));  // a WAEC and a BECE question
    Catalogue catalogue;
    app.setLevel(std::nullopt);
    EXPECT_EQ(catalogue.examBodies(app, physics(1)), (QStringList{"BECE", "WAEC"}));
    app.setLevel(QStringLiteral("SS2"));
    EXPECT_EQ(catalogue.examBodies(app, physics(1)), QStringList{"WAEC"});
    app.setLevel(QStringLiteral("JSS2"));
    EXPECT_EQ(catalogue.examBodies(app, physics(1)), QStringList{"BECE"});

    // Version 2 holds only the WAEC question: read afresh, not the kept list.
    test::installPack(app.store, physicsPack(2, {"Motion"}));
    app.questions.forgetCache();
    app.setLevel(std::nullopt);
    EXPECT_EQ(catalogue.examBodies(app, physics(2)), QStringList{"WAEC"});
    EXPECT_EQ(catalogue.examBodies(app, physics(1)), (QStringList{"BECE", "WAEC"}));
}

struct StandingCase {
    const char* name;
    QStringList results;  // per topic, newest first
    std::optional<AceState> state;
    std::optional<double> accuracy;
    int started;
};

class CatalogueStanding : public ::testing::TestWithParam<StandingCase> {};

TEST_P(CatalogueStanding, poolsAnswersOverTheTopics) {
    const StandingCase& c = GetParam();
    Session app;
    QStringList topicNames;
    for (int i = 0; i < c.results.size(); ++i) topicNames << QStringLiteral("Topic %1").arg(QChar(u'A' + i));
    if (!topicNames.isEmpty()) test::installPack(app.store, physicsPack(1, topicNames));
    for (int i = 0; i < c.results.size(); ++i) app.answer(10 + i, c.results[i]);

    Catalogue catalogue;
    const Standing s = catalogue.standing(app, physics(1));
    EXPECT_EQ(s.state, c.state);
    ASSERT_EQ(s.accuracy.has_value(), c.accuracy.has_value());
    if (c.accuracy) {
        EXPECT_DOUBLE_EQ(*s.accuracy, *c.accuracy);
    }
    EXPECT_EQ(s.topicsStarted, c.started);
    EXPECT_EQ(s.topicsTotal, int(c.results.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueStanding,
    ::testing::Values(
        StandingCase{"noTopics", {}, std::nullopt, std::nullopt, 0},
        StandingCase{"noAnswers", {"", ""}, std::nullopt, std::nullopt, 0},
        StandingCase{"fourAnswersAreTooFewForAState", {"1101"}, std::nullopt, 0.75, 1},
        // 4 of 5 right is exactly the ace threshold: at or above is aced.
        StandingCase{"pooledAtTheThreshold", {"1111", "0", ""}, AceState::aced, 0.8, 2},
        StandingCase{"nearly", {"11010", "111"}, AceState::nearly, 0.75, 2},
        StandingCase{"notYet", {"00011", "0"}, AceState::notYet, 2.0 / 6.0, 2},
        // Each topic gives at most its window of 30 newest results.
        StandingCase{"windowOfThirty", {QString(30, QLatin1Char('1')) + QString(10, QLatin1Char('0'))},
                     AceState::aced, 1.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The rules of a snapshot, every key given.
Json rulesJson(int minAnswers, double ace, double nearly, int window) {
    return Json{{"daily_set_size", 10},       {"stretch_questions", 2},     {"warmup_after_days", 7},
                {"warmup_size", 5},           {"mistake_intervals", {1, 3}}, {"mistake_clear_after", 2},
                {"streak_day_start_hour", 0}, {"ace_threshold", ace},        {"ace_nearly_threshold", nearly},
                {"ace_topic_window", window}, {"ace_min_answers", minAnswers}, {"report_reasons", Json::object()}};
}

TEST(Catalogue, standingFollowsTheSnapshotsRulesAndResults) {
    Session app;
    test::installPack(app.store, physicsPack(1, {"Motion", "Waves"}));
    Json raw{{"rules", rulesJson(3, 0.9, 0.6, 4)}, {"topics", {{"10", "110111"}}}};
    app.snapshot = std::make_shared<ProgressSnapshot>(ProgressSnapshot::fromJson(raw));
    Catalogue catalogue;
    // The snapshot's window of 4 keeps "1101": 3 of 4, nearly under these
    // rules (0.75 < 0.9, >= 0.6), and 4 answers reach the minimum of 3.
    Standing s = catalogue.standing(app, physics(1));
    EXPECT_DOUBLE_EQ(*s.accuracy, 0.75);
    EXPECT_EQ(s.state, AceState::nearly);
    EXPECT_EQ(s.topicsStarted, 1);
    EXPECT_EQ(s.topicsTotal, 2);

    // Computed afresh: a new unsynced right answer on Waves counts at once.
    app.answer(11, QStringLiteral("1"));
    s = catalogue.standing(app, physics(1));
    EXPECT_DOUBLE_EQ(*s.accuracy, 0.8);
    EXPECT_EQ(s.topicsStarted, 2);
}

} // namespace
} // namespace qb
