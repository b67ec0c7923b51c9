#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/engine/study_day.h"
#include "testkit/fake_study_routes.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);

LocalAnswer answer(qint64 question, bool correct, qint64 hours, bool tip = false, QList<qint64> topics = {}) {
    return LocalAnswer{QStringLiteral("s"), question, topics, correct, tip, kStart.addSecs(hours * 3600)};
}

std::shared_ptr<const ProgressSnapshot> snapshotWith(const std::function<void(Json&)>& edit) {
    Json json = test::progressFixture(kStart);
    edit(json);
    return std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(json));
}

TEST(ProgressView, MistakesComeBackAfterOneThreeSevenFourteenAndThirtyDays) {
    // With five right answers needed to clear, each right answer moves the
    // mistake one interval on, and the last interval repeats.
    auto snapshot = snapshotWith([](Json& j) {
        j["mistakes"] = Json::array();
        j["rules"]["mistake_clear_after"] = 7;
    });
    QList<LocalAnswer> answers{answer(9, false, 0)};
    const QList<int> expectedDays = {1, 3, 7, 14, 30, 30};
    for (int i = 0; i < expectedDays.size(); ++i) {
        const ProgressView view(snapshot, answers);
        ASSERT_TRUE(view.mistakes().contains(9)) << i;
        const MistakeEntry entry = view.mistakes().value(9);
        EXPECT_EQ(entry.step, std::min(i, 4)) << i;
        EXPECT_EQ(entry.streak, i) << i;
        EXPECT_EQ(entry.dueAt, answers.last().answeredAt.addDays(expectedDays[i])) << i;
        answers.append(answer(9, true, 24 * (i + 1)));
    }
}

TEST(ProgressView, MistakeRulesTable) {
    struct Case {
        const char* name;
        QList<LocalAnswer> answers;
        std::optional<MistakeEntry> expected;
    };
    const QDateTime t0 = kStart;
    const Case cases[] = {
        {"wrong opens at the first interval", {answer(5, false, 0)}, MistakeEntry{5, t0.addDays(1), 0, 0}},
        {"right without an entry changes nothing", {answer(5, true, 0)}, std::nullopt},
        {"two rights clear it", {answer(5, false, 0), answer(5, true, 30), answer(5, true, 100)}, std::nullopt},
        {"one right moves a step", {answer(5, false, 0), answer(5, true, 30)},
         MistakeEntry{5, t0.addSecs(30 * 3600).addDays(3), 1, 1}},
        {"a tip proves nothing", {answer(5, false, 0), answer(5, true, 30, true)}, MistakeEntry{5, t0.addDays(1), 0, 0}},
        {"wrong again restarts", {answer(5, false, 0), answer(5, true, 30), answer(5, false, 60)},
         MistakeEntry{5, t0.addSecs(60 * 3600).addDays(1), 0, 0}},
        {"applied in time order", {answer(5, true, 30), answer(5, false, 0)},
         MistakeEntry{5, t0.addSecs(30 * 3600).addDays(3), 1, 1}},
    };
    auto snapshot = snapshotWith([](Json& j) { j["mistakes"] = Json::array(); });
    for (const Case& c : cases) {
        const ProgressView view(snapshot, c.answers);
        if (c.expected) {
            ASSERT_TRUE(view.mistakes().contains(5)) << c.name;
            EXPECT_EQ(view.mistakes().value(5), *c.expected) << c.name;
        } else {
            EXPECT_FALSE(view.mistakes().contains(5)) << c.name;
        }
    }
}

TEST(ProgressView, SnapshotMistakesContinueWithLocalAnswersAndDueOrder) {
    // 103 was due yesterday (streak 0), 104 due in two days at streak 1.
    auto snapshot = snapshotWith([](Json&) {});
    const ProgressView untouched(snapshot, {});
    EXPECT_EQ(untouched.dueMistakes(kStart), QList<qint64>{103});
    EXPECT_EQ(untouched.dueMistakes(kStart.addDays(3)), (QList<qint64>{103, 104}));

    // A right answer on 104 reaches the clear-after count of 2.
    const ProgressView cleared(snapshot, {answer(104, true, 1), answer(7, false, 2)});
    EXPECT_FALSE(cleared.mistakes().contains(104));
    EXPECT_EQ(cleared.dueMistakes(kStart.addDays(5)), (QList<qint64>{103, 7}));
}

TEST(ProgressView, SeenCountAddsTheUnsyncedAnswers) {
    const ProgressView view(snapshotWith([](Json&) {}), {answer(101, true, 0), answer(101, false, 1), answer(900, true, 2)});
    EXPECT_EQ(view.seenCount(101), 5);
    EXPECT_EQ(view.seenCount(900), 1);
    EXPECT_EQ(view.seenCount(555), 0);
    EXPECT_EQ(ProgressView(nullptr, {}).seenCount(101), 0);
}

TEST(ProgressView, StreakWithItsFreeze) {
    // The service counted 4 days up to 1 March, with one freeze held.
    auto snapshot = snapshotWith([](Json& j) {
        j["streak"] = {{"current", 4}, {"longest", 9}, {"freezes", 1}, {"last_day", "2026-03-01"}};
    });
    struct Case {
        const char* name;
        QDate day;
        QList<QDate> unsynced;
        QList<QDate> finished;
        int current;
        bool counts;
    };
    const Case cases[] = {
        {"the counted day itself", QDate(2026, 3, 1), {}, {}, 4, true},
        {"the next day, not yet done", QDate(2026, 3, 2), {}, {}, 4, false},
        {"one missed day, covered by the freeze", QDate(2026, 3, 3), {}, {}, 4, false},
        {"two missed days, one freeze", QDate(2026, 3, 4), {}, {}, 0, false},
        {"done today on this computer", QDate(2026, 3, 2), {QDate(2026, 3, 2)}, {QDate(2026, 3, 2)}, 5, true},
        // The service's figure has not taken the day in yet: the day practised here still counts.
        {"done today and synced since", QDate(2026, 3, 2), {}, {QDate(2026, 3, 2)}, 5, true},
        {"gap too long, then done today", QDate(2026, 3, 5), {QDate(2026, 3, 5)}, {}, 1, true},
        // The service lost a day of the run this computer holds: its lower figure is not taken.
        {"a day the service lost", QDate(2026, 3, 1), {},
         {QDate(2026, 2, 24), QDate(2026, 2, 25), QDate(2026, 2, 26), QDate(2026, 3, 1)}, 6, true},
        {"the day after, not yet done", QDate(2026, 3, 2), {},
         {QDate(2026, 2, 24), QDate(2026, 2, 25), QDate(2026, 2, 26), QDate(2026, 3, 1)}, 6, false},
        {"an older run apart from the service's", QDate(2026, 3, 1), {}, {QDate(2026, 2, 20), QDate(2026, 2, 21)}, 4,
         true},
    };
    for (const Case& c : cases) {
        const ProgressView view(snapshot, {}, c.unsynced, c.finished);
        const StreakInfo info = view.streakOn(c.day);
        EXPECT_EQ(info.current, c.current) << c.name;
        EXPECT_EQ(info.dayCounts, c.counts) << c.name;
        EXPECT_EQ(info.longest, std::max(9, c.current)) << c.name;
        EXPECT_EQ(info.freezes, 1) << c.name;
    }
    EXPECT_EQ(ProgressView(nullptr, {}, {QDate(2026, 3, 2)}).streakOn(QDate(2026, 3, 2)).current, 1);
}

TEST(ProgressView, TopicResultsPutLocalAnswersFirstAndKeepTheWindow) {
    auto snapshot = snapshotWith([](Json& j) {
        j["rules"]["ace_topic_window"] = 6;
        j["topics"] = {{"1", "1111"}, {"3", "0000000000"}};
    });
    const ProgressView view(snapshot, {answer(1, false, 0, false, {1}), answer(2, true, 1, true, {1}),
                                       answer(3, true, 2, false, {1, 3})});
    // Newest first, the tipped answer left out, then the service's text, cut to 6.
    EXPECT_EQ(view.topicResults(1), "101111");
    EXPECT_EQ(view.topicResults(3), "100000");
    EXPECT_EQ(view.topicResults(99), "");
    EXPECT_FALSE(view.topicAccuracy(99));
    EXPECT_FALSE(view.topicStarted(99));
    EXPECT_DOUBLE_EQ(*view.topicAccuracy(1), 5.0 / 6.0);
    EXPECT_EQ(view.topicState(1), AceState::aced);
    EXPECT_EQ(view.topicState(3), AceState::notYet);
}

TEST(ProgressView, StatesNeedTheMinimumAnswersAndFollowTheThresholds) {
    auto snapshot = snapshotWith([](Json& j) { j["topics"] = {{"1", "1111"}, {"2", "11110"}, {"3", "1110001111"}}; });
    const ProgressView view(snapshot, {});
    EXPECT_FALSE(view.topicState(1)); // four results, five needed
    EXPECT_TRUE(view.topicStarted(1));
    EXPECT_EQ(view.topicState(2), AceState::aced);   // 0.8
    EXPECT_EQ(view.topicState(3), AceState::nearly); // 0.7
    EXPECT_EQ(view.stateFor(0.65), AceState::nearly);
    EXPECT_EQ(view.stateFor(0.6499), AceState::notYet);
    EXPECT_EQ(aceLabel(AceState::notYet), "Not yet");
    EXPECT_LT(int(AceState::aced), int(AceState::nearly));
    EXPECT_LT(int(AceState::nearly), int(AceState::notYet));
}

TEST(StudyDay, IsTheLagosDateLessTheDayStartHour) {
    struct Case {
        QDateTime utc;
        int hour;
        QDate day;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 1), QTime(22, 59), Qt::UTC), 0, QDate(2026, 3, 1)},
        {QDateTime(QDate(2026, 3, 1), QTime(23, 0), Qt::UTC), 0, QDate(2026, 3, 2)}, // midnight in Lagos
        {QDateTime(QDate(2026, 3, 2), QTime(0, 30), Qt::UTC), 2, QDate(2026, 3, 1)}, // 01:30 Lagos, day starts at 2
        {QDateTime(QDate(2026, 3, 2), QTime(1, 0), Qt::UTC), 2, QDate(2026, 3, 2)},
    };
    for (const Case& c : cases) EXPECT_EQ(studyDay(c.utc, c.hour), c.day) << qPrintable(c.utc.toString(Qt::ISODate));
    EXPECT_EQ(dayText(QDate(2026, 3, 2)), "2026-03-02");
    EXPECT_EQ(parseDay("2026-03-02"), QDate(2026, 3, 2));
    EXPECT_FALSE(parseDay("2026-3-2"));
    EXPECT_FALSE(parseDay("2026-02-30"));
}

} // namespace
} // namespace qb
