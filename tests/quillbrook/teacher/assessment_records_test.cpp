// Assessments, question references and hand-ins.
#include "quillbrook/teacher/assessment_records.h"

#include "testkit/teacher_records.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qb {
namespace {

const QDateTime kNine(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

TEST(QuestionRefTest, ReadsOneFieldAndServesAsAKey) {
    const QuestionRef both = QuestionRef::fromJson(Json{{"uuid", "u1"}, {"id", 5}});
    EXPECT_EQ(both, QuestionRef::ofUuid("u1"));
    EXPECT_EQ(both.toJson(), (Json{{"uuid", "u1"}}));
    EXPECT_EQ(QuestionRef::fromJson(Json{{"uuid", nullptr}, {"id", 12}}).toJson(), (Json{{"id", 12}}));
    EXPECT_THROW(QuestionRef::fromJson(Json{{"uuid", 3}}), JsonError);
    EXPECT_THROW(QuestionRef::fromJson(Json{{"id", "12"}}), JsonError);
    EXPECT_THROW(QuestionRef::fromJson(Json::object()), JsonError);

    QSet<QuestionRef> refs{QuestionRef::ofId(1), QuestionRef::ofUuid("1"), QuestionRef::ofId(1)};
    EXPECT_EQ(refs.size(), 2);
    EXPECT_NE(QuestionRef::ofId(0), QuestionRef::ofUuid(""));
}

TEST(TAssessmentTest, StoredFormReadsBackAndTheUploadHasItsKeys) {
    TAssessment a = test::teacherAssessment("a-1");
    a.opensAt = kNine;
    a.refused = QStringLiteral("Too many questions");
    const Json stored = a.toJson();
    EXPECT_EQ(test::jsonKeys(stored),
              (std::vector<std::string>{"uuid", "version", "dirty", "deleted", "author_id", "delegate_ids", "title",
                                        "kind", "subject_id", "term", "season_id", "instructions", "class_ids",
                                        "student_ids", "duration_minutes", "opens_at", "closes_at", "settings",
                                        "questions", "published_at", "results_released_at", "sat", "locked",
                                        "publish", "close", "release", "refused"}));
    EXPECT_EQ(stored["opens_at"], "2026-01-05T09:00:00.000Z");
    EXPECT_EQ(dumpJson(TAssessment::fromJson(stored).toJson()), dumpJson(stored));

    const std::vector<std::string> plain{"uuid", "base_version", "title", "kind", "subject_id", "term",
                                         "season_id", "instructions", "class_ids", "student_ids",
                                         "duration_minutes", "opens_at", "closes_at", "settings", "questions"};
    EXPECT_EQ(test::jsonKeys(a.toUpload()), plain);

    a.deleted = a.close = a.release = true;
    a.publish = false;
    a.delegateIds = QList<qint64>{};
    const Json upload = a.toUpload();
    EXPECT_EQ(test::jsonKeys(upload), (std::vector<std::string>{"uuid", "base_version", "deleted", "title", "kind",
                                                        "subject_id", "term", "season_id", "instructions",
                                                        "class_ids", "student_ids", "duration_minutes", "opens_at",
                                                        "closes_at", "settings", "questions", "delegate_ids",
                                                        "published", "close", "release"}));
    EXPECT_EQ(upload["published"], false);
    EXPECT_EQ(upload["delegate_ids"], Json::array());
}

TEST(TAssessmentTest, LenientReadingOfListsSettingsAndTimes) {
    const TAssessment a = TAssessment::fromJson(Json{{"uuid", "a"},
                                                     {"kind", "practice"},
                                                     {"class_ids", {3, "x", 4.0}},
                                                     {"delegate_ids", "x"},
                                                     {"duration_minutes", 45.9},
                                                     {"opens_at", "2026-01-05T10:00:00+01:00"},
                                                     {"closes_at", "whenever"}});
    EXPECT_EQ(a.classIds, (QList<qint64>{3, 4}));
    EXPECT_FALSE(a.delegateIds);
    EXPECT_EQ(a.durationMinutes, 45);
    EXPECT_EQ(a.opensAt, kNine);
    EXPECT_FALSE(a.closesAt);
    EXPECT_EQ(a.settings, TAssessment::defaultsFor("practice"));
    EXPECT_EQ(a.attempts(), 0);
    EXPECT_TRUE(a.released());

    const TAssessment bare = TAssessment::fromJson(Json{{"uuid", "a"}, {"settings", Json::array()}});
    EXPECT_EQ(bare.settings, Json::object());
    EXPECT_EQ(bare.attempts(), 1);
    EXPECT_FALSE(bare.released());
    EXPECT_EQ(TAssessment::defaultsFor("exam"), (Json{{"shuffle_questions", true}, {"shuffle_options", true},
                                                      {"attempts", 1}, {"results_release", "manual"},
                                                      {"fullscreen", true}, {"answer_any", 0}}));

    for (const Json& broken : {Json{{"uuid", "a"}, {"delegate_ids", {3, "x"}}}, Json{{"uuid", "a"}, {"questions", {5}}},
                               Json{{"uuid", "a"}, {"questions", {Json{{"uuid", 1}}}}},
                               Json{{"uuid", "a"}, {"publish", "yes"}}, Json{{"uuid", "a"}, {"term", "1"}},
                               Json{{"title", "no uuid"}}})
        EXPECT_THROW(TAssessment::fromJson(broken), JsonError) << broken.dump();
}

TEST(TAssessmentTest, StatusAtTheTrustedTime) {
    struct Case {
        const char* name;
        std::optional<bool> publish;
        bool publishedAt;
        bool close;
        int opensInMinutes; // relative to now; 1000: no time
        int closesInMinutes;
        const char* status;
    } cases[] = {
        {"never published", std::nullopt, false, false, 1000, 1000, "draft"},
        {"published by the server", std::nullopt, true, false, 1000, 1000, "open"},
        {"unpublish wish", false, true, false, 1000, 1000, "draft"},
        {"publish wish", true, false, false, 1000, 1000, "open"},
        {"closed by hand before opening", true, false, true, 60, 1000, "closed"},
        {"not yet open", true, false, false, 60, 1000, "scheduled"},
        {"exactly at opening", true, false, false, 0, 1000, "open"},
        {"exactly at closing", true, false, false, 1000, 0, "open"},
        {"after closing", true, false, false, -60, -1, "closed"},
    };
    for (const Case& c : cases) {
        TAssessment a("a", 900, 3, "test", 1, std::nullopt, 40);
        a.publish = c.publish;
        if (c.publishedAt) a.publishedAt = kNine.addDays(-1);
        a.close = c.close;
        if (c.opensInMinutes != 1000) a.opensAt = kNine.addSecs(60 * c.opensInMinutes);
        if (c.closesInMinutes != 1000) a.closesAt = kNine.addSecs(60 * c.closesInMinutes);
        EXPECT_EQ(a.statusAt(kNine), c.status) << c.name;
    }
    TAssessment t;
    for (const auto& [term, label] : {std::pair{1, "First term"}, {2, "Second term"}, {3, "Third term"}, {4, ""}}) {
        t.term = term;
        EXPECT_EQ(t.termLabel(), label);
    }
}

TEST(TResultTest, ReadsAHandInAndSkipsAnswersWithoutAReference) {
    Json json = test::handIn("h-1", "a-1", 41, 66.5);
    json["answers"].push_back(Json{{"chosen", "B"}});
    json["answers"].push_back(5);
    json["answers"].push_back(Json{{"id", 101}, {"chosen", "B"}, {"correct", true}, {"marks", 1.5}});
    json["marks_total"] = 3;
    json["submitted_at"] = "2026-01-05T10:00:00.250001";
    const TResult r = TResult::fromJson(json);
    EXPECT_EQ(r.studentId, 41);
    EXPECT_EQ(r.score, 66.5);
    ASSERT_EQ(r.answers.size(), 2);
    EXPECT_EQ(r.answers[0].ref, QuestionRef::ofUuid("q-1"));
    EXPECT_EQ(r.answers[0].answerId, "h-1-a1");
    EXPECT_EQ(r.answers[1].ref, QuestionRef::ofId(101));
    EXPECT_TRUE(r.answers[1].correct);
    EXPECT_EQ(r.answers[1].marks, 1.5);
    EXPECT_EQ(r.submittedAt->text(), "2026-01-05T10:00:00.250001");
    EXPECT_FALSE(r.inMarks()); // marks_total equals total

    Json inMarks = json;
    inMarks["marks_total"] = 20.5;
    EXPECT_TRUE(TResult::fromJson(inMarks).inMarks());

    for (const auto& [key, value] : {std::pair<const char*, Json>{"id", 7}, {"submitted_at", 5},
                                     {"assessment_uuid", 3}, {"score", "high"}, {"answers", "none"}}) {
        Json broken = json;
        broken[key] = value;
        EXPECT_THROW(TResult::fromJson(broken), JsonError) << key;
    }
}

TEST(TResultTest, CountedPrefersNormalAttemptsThenHigherScores) {
    auto result = [](qint64 student, double score, bool extra, const char* id) {
        TResult r = TResult::fromJson(test::handIn(QString::fromUtf8(id), "a", student, score, extra));
        r.notes = {QString::fromUtf8(id)};
        return r;
    };
    struct Case {
        QList<TResult> list;
        const char* counted;
    } cases[] = {
        {{result(1, 90, true, "extra90"), result(1, 40, false, "normal40")}, "normal40"},
        {{result(1, 40, false, "first"), result(1, 40, false, "second")}, "first"},
        {{result(1, 40, false, "normal40"), result(1, 95, true, "extra95")}, "normal40"},
        {{result(1, 40, false, "low"), result(1, 41, false, "high")}, "high"},
        {{result(1, 50, true, "e50"), result(1, 60, true, "e60")}, "e60"},
    };
    for (const Case& c : cases) {
        const auto counted = TResult::counted(c.list);
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted.at(1).notes, QStringList{c.counted}) << c.counted;
    }
    EXPECT_EQ(TResult::counted({result(1, 1, false, "a"), result(2, 1, false, "b")}).size(), 2u);
}

} // namespace
} // namespace qb
