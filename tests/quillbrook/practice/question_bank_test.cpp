#include "quillbrook/practice/question_bank.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_store.h"
#include "testkit/pack_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace qb {
namespace {

using test::PackBuilder;
using test::QuestionFixture;

QuestionFixture q(qint64 id, QString stem, QList<qint64> topics, std::optional<qint64> paper = std::nullopt,
                  bool deleted = false) {
    QuestionFixture f;
    f.id = id;
    f.stem = std::move(stem);
    f.topicIds = std::move(topics);
    f.paperId = paper;
    f.deleted = deleted;
    f.options = {{QStringLiteral("A"), QStringLiteral("First"), false, std::nullopt},
                 {QStringLiteral("B"), QStringLiteral("Second"), true, std::nullopt}};
    return f;
}

// Mathematics (1): papers of several exam bodies, topics with "%" and "_"
// in their names, questions with the LIKE characters in them.
PackBuilder mathematics() {
    PackBuilder pack(1, QStringLiteral("full"), 3);
    pack.subject(QStringLiteral("Mathematics"), QStringLiteral("mathematics"))
        .paper(1, QStringLiteral("WAEC"), 2019, QStringLiteral("May/June"), 1)
        .paper(2, QStringLiteral("WAEC"), 2019, QStringLiteral("May/June"), 2)
        .paper(3, QStringLiteral("WAEC"), 2019, QStringLiteral("Nov/Dec"), 1)
        .paper(4, QStringLiteral("BECE"), 2018)
        .paper(5, QStringLiteral("NECO"), 2021)
        .paper(6, QStringLiteral("NECO"), std::nullopt) // undated
        .paper(7, QStringLiteral("JAMB"), 2015)         // only withdrawn questions
        .topic(1, QStringLiteral("algebra"))
        .topic(2, QStringLiteral("Geometry"))
        .topic(3, QStringLiteral("Percent_age"))
        .topic(4, QStringLiteral("Unused"))
        .topic(5, QStringLiteral("Withdrawn only"));

    QuestionFixture full = q(101, QStringLiteral("Work out 50% of 80."), {1, 3}, 1);
    full.number = 7;
    full.contentVersion = 4;
    full.instruction = QStringLiteral("Use the table.");
    full.passageTitle = QStringLiteral("Market day");
    full.passageBody = QStringLiteral("Ada sells yams at the market.");
    full.summary = QStringLiteral("Half of 80.");
    full.detailed = QStringLiteral("50% means half, so 40.");
    full.tip = QStringLiteral("Halve it.");
    full.options = {{QStringLiteral("C"), QStringLiteral("60"), false, QStringLiteral("That is 75%.")},
                    {QStringLiteral("A"), QStringLiteral("20"), false, std::nullopt},
                    {QStringLiteral("B"), QStringLiteral("40"), true, std::nullopt}};
    full.assets = {{QStringLiteral("fig1.png"), QStringLiteral("A table"), QByteArray("\x89PNG-1", 6)},
                   {QStringLiteral("fig0.png"), QStringLiteral("A chart"), QByteArray("\x89PNG-0", 6)}};
    pack.question(full);
    pack.question(q(102, QStringLiteral("Let x_1 be the first root."), {1}, 2));
    pack.question(q(103, QStringLiteral("Find x1 and x2."), {1}, 3));
    pack.question(q(104, QStringLiteral("A triangle has angles of 60 degrees."), {2}, 4));
    pack.question(q(105, QStringLiteral("Compute a\\b for sets."), {2}, 5));
    pack.question(q(106, QStringLiteral("Undated paper question."), {2}, 6));
    pack.question(q(107, QStringLiteral("A withdrawn 100% question."), {5}, 7, true));
    QuestionFixture own = q(108, QStringLiteral("Quillbrook's own practice question."), {2});
    own.classLevel = QStringLiteral("SS1");
    pack.question(own);
    return pack;
}

class QuestionBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::installPack(store, mathematics());
        // Chemistry: a "full" pack and an "extra" one; the bank reads "full".
        test::installPack(store, PackBuilder(2).subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
                                     .topic(20, QStringLiteral("Acids"))
                                     .simpleQuestion(201, QStringLiteral("Which is an acid?"), {20}));
        test::installPack(store, PackBuilder(2, QStringLiteral("extra"), 5)
                                     .subject(QStringLiteral("Chemistry"))
                                     .topic(21, QStringLiteral("Bases"))
                                     .simpleQuestion(251, QStringLiteral("Which is a base?"), {21}));
        // Biology: no "full" pack, so both of its packs are read.
        test::installPack(store, PackBuilder(3, QStringLiteral("senior"), 2)
                                     .subject(QStringLiteral("Biology"))
                                     .topic(30, QStringLiteral("Cells"))
                                     .simpleQuestion(302, QStringLiteral("What is a cell?"), {30}));
        test::installPack(store, PackBuilder(3, QStringLiteral("junior"), 1)
                                     .subject(QStringLiteral("Biology"))
                                     .topic(31, QStringLiteral("Plants"))
                                     .simpleQuestion(301, QStringLiteral("What do plants need?"), {31}));
        // A pack without a subject name, and a pack of lessons only.
        test::installPack(store, PackBuilder(9).simpleQuestion(901, QStringLiteral("Nameless"), {}));
        test::installPack(store, PackBuilder(4, QStringLiteral("lessons")).subject(QStringLiteral("English")));
    }

    static QList<qint64> ids(const QList<QuestionMeta>& metas) {
        QList<qint64> result;
        for (const QuestionMeta& meta : metas) result.append(meta.id);
        return result;
    }
    static QList<qint64> ids(const QList<Question>& questions) {
        QList<qint64> result;
        for (const Question& question : questions) result.append(question.id);
        return result;
    }
    static QList<qint64> sorted(const QSet<qint64>& set) {
        QList<qint64> list(set.begin(), set.end());
        std::sort(list.begin(), list.end());
        return list;
    }

    QTemporaryDir dir;
    PackStore store{dir.filePath(QStringLiteral("packs")), QbCrypto::randomBytes(32)};
    QuestionBank bank{store};
};

TEST_F(QuestionBankTest, SubjectsOnePerSubjectByName) {
    const QList<SubjectInfo> subjects = bank.subjects();
    ASSERT_EQ(subjects.size(), 4);
    EXPECT_EQ(subjects[0].name, QStringLiteral("Biology"));
    EXPECT_EQ(subjects[0].kind, QStringLiteral("junior"));
    EXPECT_EQ(subjects[0].questionCount, 2);
    EXPECT_EQ(subjects[1].name, QStringLiteral("Chemistry"));
    EXPECT_EQ(subjects[1].code, QStringLiteral("chemistry"));
    EXPECT_EQ(subjects[1].kind, QStringLiteral("full"));
    EXPECT_EQ(subjects[1].questionCount, 1);
    EXPECT_EQ(subjects[2].subjectId, 1);
    EXPECT_EQ(subjects[2].version, 3);
    EXPECT_EQ(subjects[2].questionCount, 7);
    EXPECT_EQ(subjects[3].name, QStringLiteral("Subject 9"));
    EXPECT_EQ(subjects[3].code, QString());
}

TEST_F(QuestionBankTest, TopicsWithLiveQuestionsByName) {
    QList<QString> names;
    for (const TopicInfo& topic : bank.topics(1)) names.append(topic.name);
    EXPECT_EQ(names, QList<QString>({QStringLiteral("algebra"), QStringLiteral("Geometry"),
                                     QStringLiteral("Percent_age")}));
    EXPECT_EQ(bank.topics(2).size(), 1); // "Bases" lives in the pack not read
    EXPECT_EQ(bank.topics(3).size(), 2);
    EXPECT_TRUE(bank.topics(77).isEmpty());
}

TEST_F(QuestionBankTest, PapersNewestFirstForTheOwnersStage) {
    auto labels = [&] {
        QList<QString> result;
        for (const PaperInfo& paper : bank.papers(1))
            result.append(paper.label() + u'/' + QString::number(paper.questionCount));
        return result;
    };
    // The teacher's bank: every dated paper with live questions.
    EXPECT_EQ(labels(), QList<QString>({QStringLiteral("NECO 2021/1"), QStringLiteral("WAEC 2019 May/June/1"),
                                        QStringLiteral("WAEC 2019 May/June Paper 2/1"),
                                        QStringLiteral("WAEC 2019 Nov/Dec/1"), QStringLiteral("BECE 2018/1")}));
    bank.setOwnerStage(QStringLiteral("junior"));
    EXPECT_EQ(labels(), QList<QString>({QStringLiteral("BECE 2018/1")}));
    bank.setOwnerStage(QStringLiteral("senior"));
    EXPECT_EQ(labels().size(), 4);
    EXPECT_FALSE(labels().contains(QStringLiteral("BECE 2018/1")));
    EXPECT_TRUE(bank.papers(42).isEmpty());
}

TEST_F(QuestionBankTest, MetasOfTheReadPacksInTheBanksOrder) {
    // Biology (junior before senior), Chemistry's "full", Mathematics, Subject 9.
    EXPECT_EQ(ids(bank.metas()), QList<qint64>({301, 302, 201, 101, 102, 103, 104, 105, 106, 108, 901}));
    EXPECT_EQ(ids(bank.metas(QSet<qint64>{1, 2})), QList<qint64>({201, 101, 102, 103, 104, 105, 106, 108}));

    const QList<QuestionMeta> maths = bank.metas(QSet<qint64>{1});
    EXPECT_EQ(maths[0].subjectId, 1);
    EXPECT_EQ(maths[0].topicIds, QList<qint64>({1, 3}));
    EXPECT_EQ(maths[0].paperId, 1);
    EXPECT_EQ(maths[0].year, 2019);
    EXPECT_EQ(maths[0].examBody, QStringLiteral("WAEC"));
    const QuestionMeta& own = maths.last();
    EXPECT_EQ(own.id, 108);
    EXPECT_FALSE(own.paperId);
    EXPECT_EQ(own.classLevel, QStringLiteral("SS1"));

    // A student's stage leaves out papers that do not suit it, never the
    // app's own questions.
    bank.setOwnerStage(QStringLiteral("senior"));
    EXPECT_EQ(ids(bank.metas(QSet<qint64>{1})), QList<qint64>({101, 102, 103, 105, 106, 108}));
    bank.setOwnerStage(QStringLiteral("junior"));
    EXPECT_EQ(ids(bank.metas(QSet<qint64>{1})), QList<qint64>({104, 108}));
}

TEST_F(QuestionBankTest, MetasAreCachedUntilForgottenOrANewVersion) {
    EXPECT_EQ(bank.metas(QSet<qint64>{2}).size(), 1);
    // Changed behind the bank's back: the cache still answers.
    store.db(2, QStringLiteral("full"))->execute("UPDATE questions SET deleted = 1");
    EXPECT_EQ(bank.metas(QSet<qint64>{2}).size(), 1);
    bank.forgetCache();
    EXPECT_TRUE(bank.metas(QSet<qint64>{2}).isEmpty());

    // A new version swapped in is seen at once.
    test::installPack(store, PackBuilder(2, QStringLiteral("full"), 2)
                                 .subject(QStringLiteral("Chemistry"))
                                 .simpleQuestion(201, QStringLiteral("Which is an acid?"))
                                 .simpleQuestion(202, QStringLiteral("Which is a salt?")));
    EXPECT_EQ(ids(bank.metas(QSet<qint64>{2})), QList<qint64>({201, 202}));
    EXPECT_EQ(bank.load(202)->stemQbm, QStringLiteral("Which is a salt?"));
}

TEST_F(QuestionBankTest, SearchTakesPatternCharactersLiterally) {
    struct Case {
        const char* query;
        QList<qint64> found;
    };
    const Case cases[] = {
        {"50%", {101}},            // "%" is no wildcard, and the withdrawn 100% question is left out
        {"%", {101}},
        {"x_1", {102}},            // "_" is no wildcard: "x1" does not match
        {"_", {101, 102}},         // in 102's stem and in 101's topic "Percent_age"
        {"a\\b", {105}},
        {"  MARKET   yams ", {101}}, // the passage, any case, every word
        {"40", {101}},               // an option's text
        {"40 half", {}},             // explanations are not searched
        {"second geometry", {104, 105, 106, 108}},
        {"percent_age", {101}},      // a topic's name
        {"triangle geometry", {104}},
        {"triangle algebra", {}},
        {"   ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sorted(bank.search(1, QString::fromUtf8(c.query))), c.found) << c.query;
    EXPECT_TRUE(bank.search(42, QStringLiteral("acid")).isEmpty());
    EXPECT_EQ(sorted(bank.search(2, QStringLiteral("acid"))), QList<qint64>({201}));
}

TEST_F(QuestionBankTest, LoadsAQuestionWhole) {
    const std::optional<Question> loaded = bank.load(101);
    ASSERT_TRUE(loaded);
    const Question& q = *loaded;
    EXPECT_EQ(q.subjectId, 1);
    EXPECT_EQ(q.contentVersion, 4);
    EXPECT_EQ(q.stemQbm, QStringLiteral("Work out 50% of 80."));
    ASSERT_EQ(q.options.size(), 3);
    EXPECT_EQ(q.options[0].label, QStringLiteral("A")); // label order
    EXPECT_EQ(q.options[2].label, QStringLiteral("C"));
    EXPECT_EQ(q.options[2].whyWrongQbm, QStringLiteral("That is 75%."));
    EXPECT_FALSE(q.options[0].whyWrongQbm);
    EXPECT_EQ(q.correctLabel(), QStringLiteral("B"));
    EXPECT_EQ(q.topicIds, QList<qint64>({1, 3}));
    EXPECT_EQ(q.year, 2019);
    EXPECT_EQ(q.examBody, QStringLiteral("WAEC"));
    EXPECT_EQ(q.questionNumber, 7);
    EXPECT_EQ(q.source(), QStringLiteral("WAEC · 2019 · Q7"));
    EXPECT_EQ(q.instructionQbm, QStringLiteral("Use the table."));
    EXPECT_EQ(q.passageTitle, QStringLiteral("Market day"));
    EXPECT_EQ(q.passageBody, QStringLiteral("Ada sells yams at the market."));
    EXPECT_EQ(q.summaryQbm, QStringLiteral("Half of 80."));
    EXPECT_EQ(q.detailedQbm, QStringLiteral("50% means half, so 40."));
    EXPECT_EQ(q.tipQbm, QStringLiteral("Halve it."));
    ASSERT_EQ(q.assets.size(), 2);
    // In the order stored, so the first diagram is the first stored, not the first by name.
    EXPECT_EQ(q.assets.keys(), (QStringList{"fig1.png", "fig0.png"}));
    EXPECT_EQ(q.assets.first()->first, QStringLiteral("fig1.png"));
    EXPECT_EQ(q.assets.value(QStringLiteral("fig1.png")).alt, QStringLiteral("A table"));
    EXPECT_EQ(q.assets.value(QStringLiteral("fig0.png")).bytes, QByteArray("\x89PNG-0", 6));
    EXPECT_EQ(q.kind, QStringLiteral("single_choice"));
    EXPECT_EQ(q.marks, 1);
    EXPECT_TRUE(q.acceptedAnswers.isEmpty());

    const Question own = *bank.load(108);
    EXPECT_FALSE(own.year);
    EXPECT_FALSE(own.examBody);
    EXPECT_EQ(own.classLevel, QStringLiteral("SS1"));
    EXPECT_EQ(own.source(), QString());
    // Withdrawn questions still load, for past sittings that show them.
    EXPECT_TRUE(bank.load(107));
    // So do questions of packs the bank does not select from.
    EXPECT_EQ(bank.load(251)->subjectId, 2);
    EXPECT_FALSE(bank.load(999));
}

TEST_F(QuestionBankTest, LoadManyKeepsTheOrderAskedAndSkipsTheUnknown) {
    EXPECT_EQ(ids(bank.loadMany({302, 999, 101, 201, 101, 301})), QList<qint64>({302, 101, 201, 101, 301}));
    EXPECT_TRUE(bank.loadMany({}).isEmpty());
}

TEST_F(QuestionBankTest, HeldQuestionsComeFirstAndStayThroughForgetCache) {
    Question school;
    school.id = -5;
    school.subjectId = 1;
    school.kind = QStringLiteral("gap");
    school.stemQbm = QStringLiteral("Water is ____.");
    school.acceptedAnswers = {QStringLiteral("H2O")};
    bank.hold({school});
    EXPECT_EQ(ids(bank.loadMany({101, -5, 102})), QList<qint64>({101, -5, 102}));
    bank.forgetCache();
    EXPECT_EQ(bank.load(-5)->kind, QStringLiteral("gap"));
    bank.dropHeld();
    EXPECT_FALSE(bank.load(-5));
}

} // namespace
} // namespace qb
