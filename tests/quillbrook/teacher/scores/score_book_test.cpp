// The score book: a read-only view over the stored reply of "/school/scores".
#include "quillbrook/teacher/scores/score_book.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(ScoreBookTest, ABookWithoutItsBookPartStillReadsItsTopLevel) {
    const ScoreBook book(Json{{"enabled", true},
                              {"message", "Hello"},
                              {"students", {{"12", "T-12"}, {"x", 7}, {"y", "T-y"}}},
                              {"subject_ids", {{"Maths", 4.9}, {"Art", "no"}}},
                              {"class_ids", {{"JSS 1", 3}}}});
    EXPECT_TRUE(book.enabled());
    EXPECT_EQ(book.message(), "Hello");
    EXPECT_EQ(book.session(), FName{});
    EXPECT_TRUE(book.session().t.isEmpty());
    EXPECT_FALSE(book.currentTerm());
    EXPECT_TRUE(book.terms().isEmpty());
    EXPECT_TRUE(book.subjects().isEmpty());
    EXPECT_TRUE(book.classes().isEmpty());
    const QMap<qint64, QString> tags = book.tagsByStudent();
    EXPECT_EQ(tags.value(12), "T-12");
    EXPECT_EQ(tags.value(-1), "T-y"); // later keys that are not numbers replace earlier ones
    EXPECT_EQ(book.subjectIds(), (QMap<QString, qint64>{{"Maths", 4}}));
    EXPECT_EQ(book.classIds(), (QMap<QString, qint64>{{"JSS 1", 3}}));

    EXPECT_FALSE(ScoreBook(Json{{"enabled", "yes"}}).enabled());
    EXPECT_FALSE(ScoreBook(Json::object()).enabled());
}

TEST(ScoreBookTest, TheBookPartGivesNamesAndClasses) {
    const Json json = Json{
        {"enabled", true},
        {"book",
         {{"session", nullptr},
          {"current_term", {{"t", "First term"}, {"k", "t1"}}},
          {"terms", Json::array({{{"t", "First term"}, {"k", "t1"}}, {{"t", "Second term"}, {"k", "t2"}}})},
          {"subjects", Json::array({{{"t", "Maths"}, {"k", "MTH"}}})},
          {"classes", Json::array({Json{{"class", {{"t", "JSS 1"}, {"k", "c1"}}},
                                        {"students", Json::array({Json{{"tag", "a"}, {"name", "Ada"}},
                                                                  Json{{"tag", "b"}, {"admission_no", nullptr}}})},
                                        {"rubric", Json::array()}},
                                   Json{{"kind", "kinder"}, {"class", {{"t", "KG 1"}, {"k", "k1"}}}}})}}}};
    const ScoreBook book(json);
    EXPECT_EQ(book.session().k, "");
    EXPECT_EQ(book.currentTerm()->k, "t1");
    ASSERT_EQ(book.terms().size(), 2);
    EXPECT_EQ(book.terms()[1].t, "Second term");
    EXPECT_EQ(book.subjects()[0].k, "MTH");
    const QList<ScoreClass> classes = book.classes();
    ASSERT_EQ(classes.size(), 2);
    EXPECT_EQ(classes[0].kind(), "normal");
    EXPECT_EQ(classes[0].name().k, "c1");
    ASSERT_EQ(classes[0].students().size(), 2);
    EXPECT_EQ(classes[0].students()[0].name, "Ada");
    EXPECT_EQ(classes[0].students()[1].name, "");
    EXPECT_EQ(classes[1].kind(), "kinder");
    EXPECT_TRUE(classes[1].students().isEmpty());
    // The sheets show the one sentence of a malformed book.
    EXPECT_THROW(ScoreClass(Json{{"students", Json::array({Json{{"name", "No tag"}}})}}).students(), ScoreBookError);
}

} // namespace
} // namespace qb
