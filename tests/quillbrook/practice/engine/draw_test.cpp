#include "quillbrook/practice/engine/practice_draw.h"
#include "testkit/fake_study_routes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qb {
namespace {

const QDateTime kNow(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);

QuestionMeta meta(qint64 id, QList<qint64> topics, std::optional<int> year = std::nullopt,
                  std::optional<QString> body = std::nullopt, std::optional<QString> level = std::nullopt) {
    QuestionMeta m;
    m.id = id;
    m.subjectId = 7;
    m.topicIds = topics;
    m.year = year;
    m.examBody = body;
    if (body) m.paperId = 100 + (year ? *year : 0);
    m.classLevel = level;
    return m;
}

QList<QuestionMeta> metas() {
    return {
        meta(1, {1}, 2019, QStringLiteral("WAEC")),
        meta(2, {1, 2}, 2020, QStringLiteral("WAEC")),
        meta(3, {2}, 2020, QStringLiteral("NECO")),
        meta(4, {3}, std::nullopt, std::nullopt, QStringLiteral("SS1")),
        meta(5, {3}, std::nullopt, std::nullopt, QStringLiteral("SS3")),
        meta(6, {2}, 2021, QStringLiteral("WAEC")),
    };
}

std::shared_ptr<const ProgressSnapshot> snapshot(const std::function<void(Json&)>& edit = {}) {
    Json json = test::progressFixture(kNow);
    json["mistakes"] = Json::array();
    json["seen"] = {{"1", 5}, {"2", 0}, {"3", 2}, {"4", 1}, {"5", 9}, {"6", 3}};
    if (edit) edit(json);
    return std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(json));
}

QList<qint64> sorted(QList<qint64> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(DrawPractice, FiltersTable) {
    const ProgressView progress(snapshot(), {});
    struct Case {
        const char* name;
        PracticeChoice choice;
        QList<qint64> ids; // as a set
    };
    auto choice = [](auto fill) {
        PracticeChoice c;
        c.order = QStringLiteral("any");
        fill(c);
        return c;
    };
    const Case cases[] = {
        {"everything", choice([](PracticeChoice&) {}), {1, 2, 3, 4, 5, 6}},
        {"one exam body", choice([](PracticeChoice& c) { c.examBody = QStringLiteral("WAEC"); }), {1, 2, 6}},
        {"the app's own questions", choice([](PracticeChoice& c) { c.examBody = QStringLiteral("Quillbrook"); }), {4, 5}},
        {"topics: any of them", choice([](PracticeChoice& c) { c.topicIds = {1, 3}; }), {1, 2, 4, 5}},
        {"years", choice([](PracticeChoice& c) { c.years = {2020, 2021}; }), {2, 3, 6}},
        {"up to my class", choice([](PracticeChoice& c) { c.upToClass = QStringLiteral("SS2"); }), {1, 2, 3, 4, 6}},
        {"count", choice([](PracticeChoice& c) { c.count = 2; c.examBody = QStringLiteral("WAEC"); }), {}},
        {"nothing qualifies", choice([](PracticeChoice& c) { c.years = {1990}; }), {}},
    };
    for (const Case& c : cases) {
        SeededRandom random(3);
        const QList<qint64> ids = drawPractice(metas(), c.choice, progress, random);
        if (QLatin1String(c.name) == QLatin1String("count")) {
            EXPECT_EQ(ids.size(), 2) << c.name;
            for (const qint64 id : ids) EXPECT_TRUE(QList<qint64>({1, 2, 6}).contains(id)) << c.name;
        } else {
            EXPECT_EQ(sorted(ids), c.ids) << c.name;
        }
    }
}

TEST(DrawPractice, RepeatedQuestionsCountOnceAndTheLeastSeenComeFirst) {
    const ProgressView progress(snapshot(), {});
    QList<QuestionMeta> repeated = metas();
    QList<QuestionMeta> again = metas();
    std::reverse(again.begin(), again.end());
    repeated += again; // every question twice, the second time out of order
    PracticeChoice any;
    any.order = QStringLiteral("any");
    SeededRandom random(3);
    EXPECT_EQ(sorted(drawPractice(repeated, any, progress, random)), (QList<qint64>{1, 2, 3, 4, 5, 6}));

    // Seen counts 5, 0, 2, 1, 9, 3: the first few are the least seen.
    for (const auto& [count, expected] : {std::pair{1, QList<qint64>{2}}, std::pair{2, QList<qint64>{2, 4}},
                                          std::pair{3, QList<qint64>{2, 4, 3}}}) {
        PracticeChoice unseen;
        unseen.count = count;
        SeededRandom r(7);
        EXPECT_EQ(drawPractice(repeated, unseen, progress, r), expected) << count;
    }
}

TEST(DrawPractice, OrdersUnseenAnyAndReview) {
    // Mistakes on 6 (due first) and 3, and a local wrong answer on 1 due last.
    auto snap = snapshot([](Json& j) {
        j["mistakes"] = {{{"question_id", 3}, {"due_at", isoUtc(kNow.addDays(1))}, {"streak", 0}, {"step", 0}},
                         {{"question_id", 6}, {"due_at", isoUtc(kNow.addDays(-2))}, {"streak", 1}, {"step", 1}}};
    });
    const ProgressView progress(snap, {LocalAnswer{"s", 1, {1}, false, false, kNow.addDays(2)}});

    PracticeChoice unseen;
    SeededRandom r1(11);
    // Least seen first: 2 (0), 4 (1), 1 (5+1), ...
    const QList<qint64> byUnseen = drawPractice(metas(), unseen, progress, r1);
    EXPECT_EQ(byUnseen, (QList<qint64>{2, 4, 3, 6, 1, 5}));

    PracticeChoice review;
    review.order = QStringLiteral("review");
    SeededRandom r2(11);
    EXPECT_EQ(drawPractice(metas(), review, progress, r2), (QList<qint64>{6, 3, 1}));
    review.topicIds = {2};
    SeededRandom r3(11);
    EXPECT_EQ(drawPractice(metas(), review, progress, r3), (QList<qint64>{6, 3}));

    PracticeChoice any;
    any.order = QStringLiteral("any");
    SeededRandom a(5), b(5);
    const QList<qint64> first = drawPractice(metas(), any, progress, a);
    EXPECT_EQ(first, drawPractice(metas(), any, progress, b));
    EXPECT_EQ(sorted(first), (QList<qint64>{1, 2, 3, 4, 5, 6}));
}

TEST(DrawPractice, FiltersInTheCriteria) {
    PracticeChoice c;
    EXPECT_EQ(practiceFilters(c), (Json{{"order", "unseen"}}));
    c.examBody = QStringLiteral("Quillbrook");
    c.upToClass = QStringLiteral("SS2");
    c.topicIds = {9, 4};
    c.years = {2021, 2019};
    c.order = QStringLiteral("review");
    EXPECT_EQ(practiceFilters(c),
              (Json{{"origin", "generated"}, {"classes", "mine"}, {"topics", {4, 9}}, {"years", {2019, 2021}},
                    {"order", "review"}}));
    c.examBody = QStringLiteral("NECO");
    EXPECT_EQ(practiceFilters(c)["exam_body"], "NECO");
    EXPECT_FALSE(practiceFilters(c).contains("origin"));
}

TEST(DailyPlan, DueMistakesThenStretchThenLeastSeen) {
    // Topic 2 is Not yet (2 of 5), topic 1 Aced; question 3 is a due mistake.
    auto snap = snapshot([](Json& j) {
        j["rules"]["daily_set_size"] = 4;
        j["rules"]["stretch_questions"] = 1;
        j["topics"] = {{"1", "11111"}, {"2", "01001"}};
        j["streak"]["last_day"] = "2026-03-01";
        j["mistakes"] = {{{"question_id", 3}, {"due_at", isoUtc(kNow.addDays(-1))}, {"streak", 0}, {"step", 0}}};
    });
    const ProgressView progress(snap, {});
    const DailyPlan plan = composeDaily(progress, metas(), QDate(2026, 3, 2), kNow, "41");
    EXPECT_EQ(plan.kind, "daily");
    ASSERT_EQ(plan.questionIds.size(), 4);
    EXPECT_EQ(plan.questionIds[0], 3);
    // The stretch question comes from topic 2 (2 or 6; 2 is least seen).
    EXPECT_EQ(plan.questionIds[1], 2);
    // Then the least seen of the rest: 4 (1 seen), 6 (3 seen).
    EXPECT_EQ(plan.questionIds.mid(2), (QList<qint64>{4, 6}));
    EXPECT_EQ(plan, composeDaily(progress, metas(), QDate(2026, 3, 2), kNow, "41"));
}

TEST(DailyPlan, AWarmUpAfterAWeekAway) {
    auto snap = snapshot([](Json& j) { j["streak"]["last_day"] = "2026-02-20"; });
    const QDate today(2026, 3, 2);
    const DailyPlan warm = composeDaily(ProgressView(snap, {}), metas(), today, kNow, "41");
    EXPECT_TRUE(warm.isWarmup());
    EXPECT_EQ(warm.questionIds.size(), 5);
    EXPECT_FALSE(warm.questionIds.contains(5)); // the most seen is left out

    // Practice on this computer two days ago means no warm-up.
    const ProgressView recent(snap, {}, {}, {}, kNow.addDays(-2));
    EXPECT_FALSE(needsWarmup(recent, today));
    EXPECT_TRUE(needsWarmup(ProgressView(snap, {}, {}, {}, kNow.addDays(-7)), today));
    EXPECT_FALSE(needsWarmup(ProgressView(snapshot([](Json& j) { j["streak"].erase("last_day"); }), {}), today));
}

TEST(DailyPlan, TheServiceSetWhenItIsForTodayAndEnoughIsHere) {
    auto withDaily = [](QString day, Json ids) {
        return snapshot([&](Json& j) {
            j["rules"]["daily_set_size"] = 5;
            j["daily"] = {{"day", day}, {"kind", "daily"}, {"question_ids", ids}};
        });
    };
    const QSet<qint64> present{1, 2, 3, 4, 5, 6};
    const QDate today(2026, 3, 2);
    const auto plan = serviceDaily(ProgressView(withDaily("2026-03-02", {6, 5, 4, 3, 99}), {}), present, today);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->questionIds, (QList<qint64>{6, 5, 4, 3})); // 4 of 5 is enough
    EXPECT_FALSE(serviceDaily(ProgressView(withDaily("2026-03-02", {6, 5, 4, 98, 99}), {}), present, today));
    EXPECT_FALSE(serviceDaily(ProgressView(withDaily("2026-03-01", {1, 2, 3, 4, 5}), {}), present, today));
    EXPECT_FALSE(serviceDaily(ProgressView(nullptr, {}), present, today));
}

TEST(DailyPlan, EnoughIsMeasuredAgainstTheSetsOwnSize) {
    // "daily_set_size" is 15: a set smaller than that (a warm-up) is judged
    // by its own questions.
    struct Case {
        const char* name;
        Json ids;
        std::optional<QList<qint64>> taken;
    };
    const Case cases[] = {
        {"a warm-up of 5, all here", {1, 2, 3, 4, 5}, QList<qint64>{1, 2, 3, 4, 5}},
        {"4 of 5 here", {1, 2, 3, 4, 99}, QList<qint64>{1, 2, 3, 4}},
        {"3 of 5 here", {1, 2, 3, 98, 99}, std::nullopt},
        {"a repeated id counts once", {1, 1, 2, 3, 4, 99}, QList<qint64>{1, 2, 3, 4}},
    };
    const QSet<qint64> present{1, 2, 3, 4, 5, 6};
    const QDate today(2026, 3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto snap = snapshot([&](Json& j) {
            j["rules"]["daily_set_size"] = 15;
            j["daily"] = {{"day", "2026-03-02"}, {"kind", "warmup"}, {"question_ids", c.ids}};
        });
        const auto plan = serviceDaily(ProgressView(snap, {}), present, today);
        ASSERT_EQ(plan.has_value(), c.taken.has_value());
        if (!plan) continue;
        EXPECT_TRUE(plan->isWarmup());
        EXPECT_EQ(plan->questionIds, *c.taken);
    }
}

} // namespace
} // namespace qb
