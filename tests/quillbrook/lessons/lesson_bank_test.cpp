#include "quillbrook/lessons/lesson_bank.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_store.h"
#include "testkit/pack_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::LessonFixture;
using test::PackBuilder;

LessonFixture lesson(qint64 id, qint64 topic, const char* level, const char* title, const char* intro = "",
                     bool deleted = false) {
    LessonFixture l;
    l.id = id;
    l.uuid = QStringLiteral("lesson-%1").arg(id);
    l.topicId = topic;
    l.classLevel = QString::fromLatin1(level);
    l.title = QString::fromUtf8(title);
    l.intro = QString::fromUtf8(intro);
    l.body = Json{{"blocks", Json::array({Json{{"type", "text"}, {"text", "Hello"}}})}, {"key_points", {"One"}}};
    l.deleted = deleted;
    return l;
}

class LessonBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        PackBuilder maths(1);
        maths.subject(QStringLiteral("Mathematics"))
            .lesson(lesson(11, 5, "SS1", "Fractions", "Parts of a whole"))
            .lesson(lesson(12, 2, "SS1", "Indices", "Powers and 100% growth"))
            .lesson(lesson(13, 9, "SS2", "Logarithms", "The inverse of indices"))
            .lesson(lesson(14, 1, "JSS1", "Counting"))
            .lesson(lesson(15, 3, "SS1", "Ratios", "", true))
            .lesson(lesson(16, 4, "SS3", "Calculus"))
            .theory(1, 2, Json{{"stem", "Simplify 2^3 x 2^2."}})
            .theory(2, 2, Json{{"stem", "Evaluate 10^0."}})
            .theory(3, 5, Json{{"stem", "Other topic"}});
        test::installPack(store, maths);
        test::installPack(store, PackBuilder(2).subject(QStringLiteral("Chemistry"))
                                     .lesson(lesson(21, 1, "SS1", "Acids and indices of pH")));
        // The same lesson again in another kind of the subject counts once.
        test::installPack(store, PackBuilder(2, QStringLiteral("extra")).subject(QStringLiteral("Chemistry"))
                                     .lesson(lesson(21, 1, "SS1", "Acids and indices of pH")));
        test::installPack(store,
                          PackBuilder(3).subject(QStringLiteral("Biology")).lesson(lesson(31, 1, "JSS2", "Cells")));
    }

    static QList<qint64> ids(const QList<LessonInfo>& lessons) {
        QList<qint64> result;
        for (const LessonInfo& info : lessons) result.append(info.id);
        return result;
    }

    QTemporaryDir dir;
    PackStore store{dir.filePath(QStringLiteral("packs")), QbCrypto::randomBytes(32)};
    LessonBank bank{store, QStringLiteral("SS2")};
};

TEST_F(LessonBankTest, LevelsFollowTheStudentsStage) {
    EXPECT_EQ(bank.levels(), QStringList({QStringLiteral("SS1"), QStringLiteral("SS2"), QStringLiteral("SS3")}));
    bank.setClassLevel(QStringLiteral("jss2"));
    EXPECT_EQ(bank.levels(), QStringList({QStringLiteral("JSS1"), QStringLiteral("JSS2"), QStringLiteral("JSS3")}));
    bank.setClassLevel(std::nullopt);
    EXPECT_EQ(bank.levels().size(), 6);
}

TEST_F(LessonBankTest, ListsByLevelThenTopic) {
    EXPECT_EQ(ids(bank.list()), QList<qint64>({21, 12, 11, 13, 16}));
    EXPECT_EQ(ids(bank.list(QStringLiteral("SS1"), 1)), QList<qint64>({12, 11}));
    EXPECT_EQ(ids(bank.list(std::nullopt, 2)), QList<qint64>({21}));
    EXPECT_TRUE(bank.list(QStringLiteral("JSS1")).isEmpty()); // not at a senior student's levels
    bank.setClassLevel(std::nullopt);
    EXPECT_EQ(ids(bank.list(std::nullopt, 1)), QList<qint64>({14, 12, 11, 13, 16}));

    const LessonInfo first = bank.list(QStringLiteral("SS1"), 1).first();
    EXPECT_EQ(first.uuid, QStringLiteral("lesson-12"));
    EXPECT_EQ(first.subjectId, 1);
    EXPECT_EQ(first.subjectName, QStringLiteral("Mathematics"));
    EXPECT_EQ(first.topicId, 2);
    EXPECT_EQ(first.title, QStringLiteral("Indices"));
    EXPECT_EQ(first.intro, QStringLiteral("Powers and 100% growth"));
}

TEST_F(LessonBankTest, SearchRanksTitleMatchesFirst) {
    // "indices" is the title of 12, in the title of 21 and the intro of 13.
    EXPECT_EQ(ids(bank.list(std::nullopt, std::nullopt, QStringLiteral("  INDICES "))), QList<qint64>({21, 12, 13}));
    EXPECT_EQ(ids(bank.list(std::nullopt, 1, QStringLiteral("indices"))), QList<qint64>({12, 13}));
    EXPECT_EQ(ids(bank.list(std::nullopt, std::nullopt, QStringLiteral("100%"))), QList<qint64>({12}));
    EXPECT_EQ(ids(bank.list(std::nullopt, std::nullopt, QStringLiteral("1_0"))), QList<qint64>());
    EXPECT_EQ(ids(bank.list(std::nullopt, std::nullopt, QStringLiteral("inverse logarithms"))), QList<qint64>({13}));
}

TEST_F(LessonBankTest, LoadsWithTheTopicsTheoryQuestions) {
    const std::optional<Lesson> lesson = bank.load(12);
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->info.title, QStringLiteral("Indices"));
    EXPECT_EQ(lesson->body["key_points"], Json({"One"}));
    ASSERT_EQ(lesson->theory.size(), 2u);
    EXPECT_EQ(lesson->theory[0]["stem"], "Simplify 2^3 x 2^2.");

    const Json map = lesson->forPlayer();
    EXPECT_EQ(map["lesson"], "lesson-12");
    EXPECT_EQ(map["title"], "Indices");
    EXPECT_EQ(map["class_level"], "SS1");
    EXPECT_EQ(map["subject_name"], "Mathematics");
    EXPECT_EQ(map["blocks"][0]["text"], "Hello");
    EXPECT_EQ(map["theory"].size(), 2u);

    EXPECT_FALSE(bank.load(999));
    EXPECT_EQ(bank.loadByUuid(QStringLiteral("lesson-13"))->info.id, 13);
    EXPECT_FALSE(bank.loadByUuid(QStringLiteral("lesson-15"))); // deleted
    EXPECT_FALSE(bank.loadByUuid(QStringLiteral("nope")));
}

TEST_F(LessonBankTest, NeighboursWithinLevelAndSubject) {
    const QList<LessonInfo> all = bank.list();
    const LessonInfo indices = *std::find_if(all.begin(), all.end(), [](const LessonInfo& l) { return l.id == 12; });
    LessonBank::Neighbours n = bank.neighbours(indices);
    EXPECT_FALSE(n.previous);
    ASSERT_TRUE(n.next);
    EXPECT_EQ(n.next->id, 11);

    n = bank.neighbours(*n.next);
    EXPECT_EQ(n.previous->id, 12);
    EXPECT_FALSE(n.next); // 13 is SS2, 21 another subject

    LessonInfo stranger = indices;
    stranger.id = 404;
    n = bank.neighbours(stranger);
    EXPECT_FALSE(n.previous);
    EXPECT_FALSE(n.next);
}

TEST_F(LessonBankTest, SubjectsWithLessonsAtTheStudentsLevels) {
    QList<std::pair<QString, int>> subjects;
    for (const LessonSubject& s : bank.subjects()) subjects.append({s.subjectName, s.count});
    EXPECT_EQ(subjects, (QList<std::pair<QString, int>>{{QStringLiteral("Chemistry"), 1},
                                                         {QStringLiteral("Mathematics"), 4}}));
    bank.setClassLevel(QStringLiteral("JSS1"));
    subjects.clear();
    for (const LessonSubject& s : bank.subjects()) subjects.append({s.subjectName, s.count});
    EXPECT_EQ(subjects, (QList<std::pair<QString, int>>{{QStringLiteral("Biology"), 1},
                                                         {QStringLiteral("Mathematics"), 1}}));
}

} // namespace
} // namespace qb
