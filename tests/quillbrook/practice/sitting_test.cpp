#include "quillbrook/practice/sitting.h"

#include "testkit/fake_clock.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(SittingTest, AnswerForMakesADraftOnceAndKeepsIt) {
    test::FakeClock clock;
    Sitting sitting;
    AnswerDraft& draft = sitting.answerFor(42, 3, clock);
    EXPECT_EQ(draft.questionId, 42);
    EXPECT_EQ(draft.contentVersion, 3);
    EXPECT_EQ(draft.id.size(), 36);
    EXPECT_EQ(draft.id[14], u'7'); // time-ordered
    EXPECT_FALSE(draft.chosenLabel);
    EXPECT_FALSE(draft.text);
    EXPECT_EQ(draft.timeMs, 0);
    EXPECT_FALSE(draft.flagged || draft.tipUsed || draft.checked);
    draft.chosenLabel = QStringLiteral("C");

    AnswerDraft& again = sitting.answerFor(42, 9, clock);
    EXPECT_EQ(again.id, draft.id);
    EXPECT_EQ(again.contentVersion, 3);
    EXPECT_EQ(again.chosenLabel, QStringLiteral("C"));
    EXPECT_NE(sitting.answerFor(43, 1, clock).id, draft.id);
    EXPECT_EQ(sitting.answers.size(), 2);
}

TEST(SittingTest, AnsweredNeedsALabelOrText) {
    AnswerDraft draft;
    EXPECT_FALSE(draft.answered());
    draft.text = QStringLiteral(" \t ");
    EXPECT_FALSE(draft.answered());
    draft.text = QStringLiteral(" x ");
    EXPECT_TRUE(draft.answered());
    draft.text.reset();
    draft.chosenLabel = QStringLiteral("A");
    EXPECT_TRUE(draft.answered());
}

TEST(SittingTest, StoredFormRoundTrips) {
    test::FakeClock clock;
    Sitting sitting;
    sitting.id = QStringLiteral("s-1");
    sitting.mode = QStringLiteral("exam");
    sitting.skin = QStringLiteral("jamb");
    sitting.kind = QStringLiteral("paper");
    sitting.title = QStringLiteral("WAEC 2019");
    sitting.startedAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5), Qt::UTC);
    sitting.deadlineAt = sitting.startedAt->addSecs(3600);
    sitting.questionIds = {7, 3, 9};
    sitting.position = 2;
    sitting.criteria = Json{{"feedback", "end"}, {"subject_id", 4}};
    AnswerDraft& draft = sitting.answerFor(3, 2, clock);
    draft.text = QStringLiteral("H₂O");
    draft.timeMs = 1500;
    draft.flagged = true;

    const Json json = sitting.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "mode", "skin", "kind", "title", "started_at", "submitted_at",
                                              "deadline_at", "time_up", "question_ids", "position", "answers",
                                              "criteria"}));
    EXPECT_EQ(json["started_at"], "2026-03-02T09:05:00.000Z");
    EXPECT_TRUE(json["submitted_at"].is_null());
    EXPECT_EQ(json["answers"]["3"]["text"], "H₂O");

    const Sitting back = Sitting::fromJson(parseJson(dumpJson(json)));
    EXPECT_EQ(back.toJson(), json);
    EXPECT_EQ(back.answers.value(3).timeMs, 1500);
    EXPECT_EQ(back.deadlineAt, sitting.deadlineAt);
}

TEST(SittingTest, ReadsWithDefaults) {
    const Sitting sitting = Sitting::fromJson(Json{{"id", "x"}});
    EXPECT_EQ(sitting.id, QStringLiteral("x"));
    EXPECT_TRUE(sitting.questionIds.isEmpty());
    EXPECT_TRUE(sitting.answers.isEmpty());
    EXPECT_TRUE(sitting.criteria.is_object());
    EXPECT_FALSE(sitting.timeUp);
    EXPECT_THROW(Sitting::fromJson(Json{{"mode", "practice"}}), JsonError);
}

} // namespace
} // namespace qb
