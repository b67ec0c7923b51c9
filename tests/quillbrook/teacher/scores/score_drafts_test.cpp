// Scoreloft names and score drafts: keys, rows, conflicts and the payload.
#include "quillbrook/teacher/scores/score_drafts.h"

#include "testkit/teacher_records.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::normalRow;
using test::scoreDraft;

TEST(FNameTest, EqualByKey) {
    EXPECT_EQ((FName{"JSS 1", "c1"}), (FName{"JSS One", "c1"}));
    EXPECT_NE((FName{"JSS 1", "c1"}), (FName{"JSS 1", "c2"}));
    EXPECT_EQ((QSet<FName>{{"a", "k"}, {"b", "k"}}.size()), 1);
    EXPECT_EQ(FName::of(nullptr).k, "");
    const FName noKey = FName::of(Json{{"t", "Maths"}});
    EXPECT_EQ(noKey.t, "Maths");
    EXPECT_EQ(noKey.k, "");
    EXPECT_THROW(FName::of(Json("x")), JsonError);
}

TEST(ScoreDraftTest, KeysTitlesAndAPayloadWithoutSubject) {
    ScoreDraft kinder("kinder", {"", "C"}, {"", "S"}, std::nullopt, {"Term 1", "T"});
    EXPECT_EQ(kinder.key(), "kinder|C||T|end");
    EXPECT_EQ(ScoreDraft::keyOf("kinder", {"x", "C"}, std::nullopt, {"y", "T"}, "mid"), "kinder|C||T|mid");
    EXPECT_EQ(kinder.toJson()["subject"], nullptr);
    kinder.which = QStringLiteral("mid");
    EXPECT_EQ(kinder.title(), " · Term 1 · mid-term");

    kinder.setRow("s1", "st-1", Json{{"age", "4"},
                                     {"grades", Json{{"i1", Json{{"grade", "g2"}, {"comment", "Good"}}},
                                                     {"i2", Json{{"grade", nullptr}}}}}});
    const Json payload = kinder.payload("push-1");
    EXPECT_EQ(payload, Json::parse(R"({"uuid":"push-1","kind":"kinder","class":"?","subject":null,"term":"Term 1",
        "session":"?","k":{"class":"C","subject":null,"term":"T","session":"S"},"which":"mid",
        "rows":[{"tag":"s1","stamp":"st-1","age":"4","grades":[{"item_k":"i1","grade_k":"g2","comment":"Good"},
        {"item_k":"i2","grade_k":null,"comment":""}]}]})"));

    ScoreDraft normal = scoreDraft();
    normal.subject = FName{"", "MTH"};
    EXPECT_EQ(normal.payload("p")["subject"], ""); // an empty subject text goes as it is
    EXPECT_EQ(scoreDraft().title(), "JSS 1 · Maths · First term");
}

TEST(ScoreDraftTest, RowsKeepTheirFirstStampAndCountEdits) {
    ScoreDraft d = scoreDraft();
    d.setRow("s1", "st-1", normalRow("50"));
    d.setRow("s2", "", normalRow("60"));
    Json values = normalRow("55");
    d.setRow("s1", "st-9", values);
    EXPECT_FALSE(values.contains("stamp")); // the caller's object is not kept
    EXPECT_EQ(d.rows["s1"]["stamp"], "st-1");
    EXPECT_EQ(d.rows["s1"]["edits"], 2);
    EXPECT_EQ(d.rows["s1"]["exam"], "55");
    EXPECT_EQ(d.sendable(), (QStringList{"s1", "s2"})); // first-typed order

    d.conflicts["s1"] = "Changed on Scoreloft";
    d.conflicts["s3"] = "Gone";
    EXPECT_EQ(d.sendable(), QStringList{"s2"});
    d.keepMine("s3", "st-3"); // no row: the conflict stays
    EXPECT_TRUE(d.conflicts.contains("s3"));
    d.takeTheirs("s3"); // no row: only the conflict goes
    EXPECT_FALSE(d.conflicts.contains("s3"));
    d.keepMine("s1", "st-5");
    EXPECT_EQ(d.rows["s1"]["stamp"], "st-5");
    EXPECT_EQ(d.sendable(), (QStringList{"s1", "s2"}));
    d.takeTheirs("s2");
    EXPECT_EQ(d.sendable(), QStringList{"s1"});

    const Json row = d.payload("p")["rows"][0];
    EXPECT_EQ(row, Json::parse(R"({"tag":"s1","stamp":"st-5","parts":{"ca":["10","8"]},"exam":"55","comment":""})"));
}

TEST(ScoreDraftTest, TypedRowsAreMapsOnly) {
    ScoreDraft d = scoreDraft();
    EXPECT_EQ(d.typedRow("s1"), nullptr);
    d.setRow("s1", "st-1", normalRow("50"));
    d.rows["s2"] = "not a row";
    ASSERT_NE(d.typedRow("s1"), nullptr);
    EXPECT_EQ((*d.typedRow("s1"))["exam"], "50");
    EXPECT_EQ(d.typedRow("s2"), nullptr);
    EXPECT_EQ(d.typedRow("s3"), nullptr);
    d.rows = Json(); // a stored draft read leniently may hold no map at all
    EXPECT_EQ(d.typedRow("s1"), nullptr);
}

TEST(ScoreDraftTest, WorkWaitsInRowsSetupOrMaxima) {
    ScoreDraft d = scoreDraft("c1", "special");
    EXPECT_FALSE(d.hasWork());
    d.setRow("s1", "", normalRow("1"));
    d.conflicts["s1"] = "x";
    EXPECT_FALSE(d.hasWork());
    EXPECT_EQ(d.payload("p")["rows"], Json::array());
    EXPECT_FALSE(d.payload("p").contains("setup"));
    d.setMaxima(Json::array({Json{{"name", "CA1"}, {"max", "20"}}}));
    EXPECT_TRUE(d.hasWork());
    EXPECT_EQ(d.payload("p")["maxima"][0]["max"], "20");
    d.setSetup(Json{{"op", "reset"}});
    d.setSetup(std::nullopt);
    EXPECT_EQ(d.setupEdits, 3);
    EXPECT_FALSE(d.setup);
}

TEST(ScoreDraftTest, StoredFormReadsBackAndReadsLeniently) {
    ScoreDraft d = scoreDraft();
    d.setRow("s2", "a", normalRow("1"));
    d.setRow("s1", "b", normalRow("2"));
    d.conflicts["s2"] = "Changed";
    d.queued = true;
    d.inflight = Json{{"uuid", "p"}, {"setup_edits", 0}};
    d.status = QStringLiteral("partly");
    d.sentAt = QStringLiteral("2026-01-05T10:00:00.000Z");
    const Json stored = d.toJson();
    EXPECT_EQ(test::jsonKeys(stored), (std::vector<std::string>{"kind", "class", "subject", "term", "session", "which", "setup", "maxima",
                                              "setup_edits", "rows", "queued", "inflight", "conflicts", "status",
                                              "message", "sent_at"}));
    const ScoreDraft back = ScoreDraft::fromJson(stored);
    EXPECT_EQ(back, d);
    EXPECT_EQ(back.sendable(), QStringList{"s1"});
    EXPECT_EQ(dumpJson(back.toJson()), dumpJson(stored));

    const ScoreDraft loose = ScoreDraft::fromJson(
        Json{{"kind", "normal"}, {"setup_edits", 2.9}, {"queued", 1}, {"conflicts", Json{{"s1", 5}}}});
    EXPECT_EQ(loose.which, "end");
    EXPECT_EQ(loose.setupEdits, 2);
    EXPECT_FALSE(loose.queued);
    EXPECT_FALSE(loose.subject);
    EXPECT_EQ(loose.klass.k, "");
    EXPECT_EQ(loose.conflicts["s1"], "5");
    EXPECT_TRUE(loose.rows.empty());
}

} // namespace
} // namespace qb
