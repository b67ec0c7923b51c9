#include "quillbrook_desktop/screens/study/study_counts.h"

#include "quillbrook/core/json.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "testkit/fake_study_routes.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

QuestionMeta meta(qint64 id, QList<qint64> topics, std::optional<int> year, std::optional<QString> body,
                  qint64 subject = 7) {
    QuestionMeta m;
    m.id = id;
    m.subjectId = subject;
    m.topicIds = std::move(topics);
    m.year = year;
    m.examBody = std::move(body);
    if (body || year) m.paperId = id;
    return m;
}

// Two exam bodies, a question on two topics, a 2005 paper and one of the
// app's own questions (no paper, no year).
QList<QuestionMeta> mapMetas() {
    const QString waec = QStringLiteral("WAEC"), neco = QStringLiteral("NECO");
    return {meta(901, {1, 2}, 2019, waec), meta(902, {1}, 2019, waec), meta(903, {2}, 2021, waec),
            meta(904, {3}, 2005, neco),    meta(905, {1}, 2005, neco), meta(906, {3}, std::nullopt, std::nullopt)};
}

const QList<TopicInfo> kTopics{{1, QStringLiteral("Acids")},
                               {2, QStringLiteral("Moles")},
                               {4, QStringLiteral("Nuclear")},
                               {3, QStringLiteral("Organic")}};

QList<qint64> rowIds(const TopicGrid& grid) {
    QList<qint64> ids;
    for (const TopicInfo& t : grid.rows) ids.append(t.id);
    return ids;
}

TEST(TopicGridTest, CountsEachTopicOfAQuestionInItsYear) {
    const TopicGrid grid = topicGrid(mapMetas(), kTopics, QStringLiteral("all"));
    EXPECT_EQ(grid.examBodies, (QStringList{QStringLiteral("NECO"), QStringLiteral("WAEC")}));
    EXPECT_EQ(grid.years, (QList<int>{2021, 2019, 2005}));
    // In the catalogue's order; a topic without a dated question is no row.
    EXPECT_EQ(rowIds(grid), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(grid.count(1, 2019), 2); // 901 counts in both of its rows
    EXPECT_EQ(grid.count(2, 2019), 1);
    EXPECT_EQ(grid.count(2, 2021), 1);
    EXPECT_EQ(grid.count(1, 2021), 0);
    EXPECT_EQ(grid.count(3, 2005), 1); // the own question 906 has no year
}

TEST(TopicGridTest, AnExamBodyDropsTheOthersYearsAndTopics) {
    struct Case {
        const char* body;
        QList<int> years;
        QList<qint64> rows;
    };
    for (const Case& c : {Case{"WAEC", {2021, 2019}, {1, 2}}, Case{"NECO", {2005}, {1, 3}}, Case{"JAMB", {}, {}}}) {
        const TopicGrid grid = topicGrid(mapMetas(), kTopics, QString::fromLatin1(c.body));
        EXPECT_EQ(grid.years, c.years) << c.body;
        EXPECT_EQ(rowIds(grid), c.rows) << c.body;
        // The bodies offered never follow the filter.
        EXPECT_EQ(grid.examBodies.size(), 2) << c.body;
    }
}

TEST(TopicGridTest, YearLabelsKeepTheLastDigits) {
    EXPECT_EQ(yearLabel(2019), QStringLiteral("'19"));
    EXPECT_EQ(yearLabel(2005), QStringLiteral("'05"));
}

TEST(MistakeCountsTest, CountsVisibleSubjectsButTheTotalCountsEveryDueMistake) {
    const QDateTime now(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    auto entry = [&](qint64 id, qint64 dueInSecs) {
        return Json{{"question_id", id}, {"due_at", isoUtc(now.addSecs(dueInSecs))}, {"streak", 0}, {"step", 0}};
    };
    // 201 due, 202 due exactly now, 203 due in a minute, 801 due, 103 due
    // but its question is not installed (or its subject is hidden).
    Json snapshot{{"rules", test::rulesFixture()},
                  {"mistakes", {entry(201, -3600), entry(202, 0), entry(203, 60), entry(801, -10), entry(103, -5)}}};
    const ProgressView progress(std::make_shared<ProgressSnapshot>(ProgressSnapshot::fromJson(snapshot)), {});
    auto subject = [](qint64 id, const char* name) {
        SubjectInfo info;
        info.subjectId = id;
        info.name = QString::fromLatin1(name);
        return info;
    };
    const SubjectInfo chemistry = subject(7, "Chemistry"), physics = subject(8, "Physics"),
                      biology = subject(9, "Biology");
    const QList<QuestionMeta> metas{meta(201, {1}, 2019, QStringLiteral("WAEC")), meta(202, {1}, std::nullopt, {}),
                                    meta(203, {1}, std::nullopt, {}), meta(204, {1}, std::nullopt, {}),
                                    meta(801, {5}, std::nullopt, {}, 8), meta(901, {6}, std::nullopt, {}, 9)};

    const MistakeCounts counts = mistakeCounts({physics, biology, chemistry}, metas, progress, now);
    EXPECT_EQ(counts.dueTotal, 4);
    ASSERT_EQ(counts.subjects.size(), 2); // biology has no mistake; the given order holds
    EXPECT_EQ(counts.subjects[0].subject.subjectId, 8);
    EXPECT_EQ(counts.subjects[0].waiting, 1);
    EXPECT_EQ(counts.subjects[0].due, 1);
    EXPECT_EQ(counts.subjects[1].subject.subjectId, 7);
    EXPECT_EQ(counts.subjects[1].waiting, 3);
    EXPECT_EQ(counts.subjects[1].due, 2);

    // Without visible subjects the total still counts.
    const MistakeCounts none = mistakeCounts({}, {}, progress, now);
    EXPECT_EQ(none.dueTotal, 4);
    EXPECT_TRUE(none.subjects.isEmpty());
}

} // namespace
} // namespace qb
