// The special sheets' and the kindergarten rubric's models over the score book.
#include "quillbrook/teacher/scores/rubric_sheet.h"
#include "quillbrook/teacher/scores/score_book.h"
#include "quillbrook/teacher/scores/special_sheet.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

Json fname(const char* key, const char* text = "Name") { return Json{{"t", text}, {"k", key}}; }

TEST(SpecialSheetTest, SubjectsSheetsAndMarksReadTheirDefaults) {
    const Json special = {
        {"subjects",
         Json::array({Json{{"subject", fname("MTH")},
                           {"enterable", true},
                           {"type", "ABCDE"},
                           {"score", 60},
                           {"group", "Sciences"},
                           {"sheets", Json::array({Json{{"term", fname("T1")},
                                                        {"columns", Json::array({Json{{"name", "Test 1"}, {"max", 20}}})},
                                                        {"exam_max", 40}},
                                                   Json{{"term", fname("T1", "again")}},
                                                   Json{{"term", fname("T2")}, {"exam_max", nullptr}}})}},
                      Json{{"subject", fname("SCI")}, {"type", "ABC"}, {"enterable", "true"}}})},
        {"marks", Json::array({Json{{"subject", fname("MTH")},
                                    {"term", fname("T1")},
                                    {"tag", "s1"},
                                    {"scores", {15, "12"}},
                                    {"exam", 30},
                                    {"ca_total", "27"}},
                               Json{{"tag", "s2"}}})},
        {"locks", Json::array({Json{{"term", fname("T2")}}})}};
    const ScoreClass klass(Json{{"kind", "special"}, {"special", special}});
    ASSERT_TRUE(klass.special());
    EXPECT_FALSE(klass.normal());
    const SpecialClass sheets = *klass.special();

    const QList<SpecialSubject> subjects = sheets.subjects();
    ASSERT_EQ(subjects.size(), 2);
    const SpecialSubject& maths = subjects[0];
    EXPECT_TRUE(maths.enterable);
    EXPECT_TRUE(maths.letters);
    EXPECT_EQ(maths.score, "60");
    EXPECT_EQ(maths.group, "Sciences");
    const auto first = maths.sheet(FName{"", "T1"});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->examMax, "40");
    ASSERT_EQ(first->columns.size(), 1); // the first sheet of the term
    EXPECT_EQ(first->columns[0].name, "Test 1");
    EXPECT_EQ(first->columns[0].max, "20");
    EXPECT_FALSE(maths.sheet(FName{"", "T2"})->examMax);
    EXPECT_FALSE(maths.sheet(FName{"", "T3"}));

    const SpecialSubject& science = subjects[1];
    EXPECT_FALSE(science.letters);
    EXPECT_FALSE(science.enterable);
    EXPECT_EQ(science.score, "100");
    EXPECT_FALSE(science.group);
    EXPECT_TRUE(science.sheets.isEmpty());

    const QList<SpecialMark> marks = sheets.marks();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].scores(), (QStringList{"15", "12"}));
    EXPECT_EQ(marks[0].exam(), "30");
    EXPECT_EQ(marks[0].json()["ca_total"], "27");
    EXPECT_EQ(marks[1].total(), "");
    EXPECT_EQ(marks[1].comment(), "");
    EXPECT_EQ(marks[1].subject(), FName{});
    EXPECT_EQ(sheets.locks().size(), 1);
    EXPECT_TRUE(sheets.locks()[0].subjectSlots.isEmpty());

    // A mark without a text tag, or a list of the wrong kind, is unreadable.
    EXPECT_THROW(SpecialClass(Json{{"marks", Json::array({Json{{"tag", 3}}})}}).marks(), ScoreBookError);
    EXPECT_THROW(SpecialClass(Json{{"subjects", Json::object()}}).subjects(), ScoreBookError);
    EXPECT_THROW(SpecialClass(Json{{"subjects", Json::array({Json{{"sheets", Json::array({Json{{"columns", 1}}})}}})}}).subjects(),
                 ScoreBookError);
}

Json rubric() {
    return Json{{"scale", Json::array({Json{{"grade", fname("EX", "Excellent")}, {"short", fname("E", "E")}}})},
                {"template", Json::array({Json{{"area", fname("LIT")}, {"item", fname("READ")}},
                                          Json{{"area", fname("NUM")}, {"item", fname("COUNT")}}})},
                {"areas", Json::array({fname("LIT"), fname("NUM")})},
                {"sheets", Json::array({Json{{"term", fname("T1")}},
                                        Json{{"term", fname("T2")}, {"items", Json::array()}},
                                        Json{{"term", fname("T3")},
                                             {"items", Json::array({Json{{"area", fname("LIT")}, {"item", fname("READ")}}})}}})},
                {"results", Json::array({Json{{"tag", "k1"},
                                              {"term", fname("T3")},
                                              {"age", "4"},
                                              {"grades", Json::array({Json{{"item", fname("READ")},
                                                                           {"grade", fname("EX", "Excellent")},
                                                                           {"comment", "first"}},
                                                                      Json{{"item", fname("READ")},
                                                                           {"grade", fname("EX", "")},
                                                                           {"comment", "Reads well"}},
                                                                      Json{{"item", fname("COUNT")},
                                                                           {"grade", fname("EX", "Excellent")}}})}},
                                         Json{{"tag", "k2"}, {"which", "mid"}}})},
                {"advanced", true}};
}

TEST(RubricTest, ReadsTheScaleItemsAndResults) {
    const ScoreClass klass(Json{{"kind", "kinder"}, {"rubric", rubric()}, {"normal", Json::array()}});
    EXPECT_FALSE(klass.normal());
    ASSERT_TRUE(klass.rubric());
    const Rubric r = *klass.rubric();

    ASSERT_EQ(r.scale().size(), 1);
    EXPECT_EQ(r.scale()[0].shortName.t, "E");
    EXPECT_EQ(r.itemTemplate().size(), 2);
    EXPECT_EQ(r.areas().size(), 2);

    // No "items" is none; "items": [] is a choice of no items.
    EXPECT_FALSE(r.items(FName{"", "T1"}));
    ASSERT_TRUE(r.items(FName{"", "T2"}));
    EXPECT_TRUE(r.items(FName{"", "T2"})->isEmpty());
    ASSERT_TRUE(r.items(FName{"", "T3"}));
    EXPECT_EQ(r.items(FName{"", "T3"})->at(0).item.k, "READ");
    EXPECT_FALSE(r.items(FName{"", "T9"}));

    const QList<RubricResult> results = r.results();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].which(), "end"); // no "which": the end of term
    EXPECT_EQ(results[1].which(), "mid");
    EXPECT_EQ(results[0].age(), "4");
    const QMap<QString, RubricMark> grades = results[0].grades();
    // The later entry replaces the earlier; an empty grade text keeps the comment.
    EXPECT_EQ(grades.value("READ"), (RubricMark{"Reads well", std::nullopt}));
    EXPECT_EQ(grades.value("COUNT"), (RubricMark{"", QStringLiteral("EX")}));

    EXPECT_EQ(r.comment(), "");
    EXPECT_TRUE(r.grades());
    EXPECT_FALSE(Rubric(Json{{"comment", "only"}}).grades());
    EXPECT_TRUE(Rubric(Json{{"comment", "both"}}).grades());
    EXPECT_TRUE(r.json()["advanced"].get<bool>());

    EXPECT_THROW(Rubric(Json{{"sheets", Json::array({Json{{"term", fname("T1")}, {"items", "all"}}})}}).items(FName{"", "T1"}),
                 ScoreBookError);
    EXPECT_THROW(Rubric(Json{{"results", Json::array({Json{{"term", fname("T1")}}})}}).results(), ScoreBookError);
    EXPECT_THROW(ScoreClass(Json::array()).rubric(), ScoreBookError);
}

} // namespace
} // namespace qb
