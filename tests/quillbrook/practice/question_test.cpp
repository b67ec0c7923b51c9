#include "quillbrook/practice/question.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(PaperPartsTest, SplitsRunsOfObjectivesAndTheory) {
    EXPECT_EQ(paperParts({false, false, true, true, true}),
              (QList<PaperPart>{{1, QStringLiteral("Objectives"), 2}, {3, QStringLiteral("Theory"), 5}}));
    // Runs come back in order, a label may recur.
    EXPECT_EQ(paperParts({true, false, true}),
              (QList<PaperPart>{{1, QStringLiteral("Theory"), 1},
                                {2, QStringLiteral("Objectives"), 2},
                                {3, QStringLiteral("Theory"), 3}}));
    // One label only, or nothing: no parts.
    EXPECT_TRUE(paperParts({false, false}).isEmpty());
    EXPECT_TRUE(paperParts({true}).isEmpty());
    EXPECT_TRUE(paperParts({}).isEmpty());
}

TEST(PaperPartsTest, PartOfFindsTheRunOfAnIndex) {
    const QList<PaperPart> parts = paperParts({false, false, true});
    EXPECT_EQ(partOf(parts, 0)->label, QStringLiteral("Objectives"));
    EXPECT_EQ(partOf(parts, 1)->label, QStringLiteral("Objectives"));
    EXPECT_EQ(partOf(parts, 2)->label, QStringLiteral("Theory"));
    EXPECT_FALSE(partOf(parts, 3));
    EXPECT_FALSE(partOf(parts, -1));
    EXPECT_FALSE(partOf({}, 0));
}

TEST(ExamStageTest, ReadsClassLevels) {
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral("JSS1"), QStringLiteral("junior")},   {QStringLiteral(" jss3 "), QStringLiteral("junior")},
        {QStringLiteral("Nursery"), QStringLiteral("junior")}, {QStringLiteral("PRIMARY 4"), QStringLiteral("junior")},
        {QStringLiteral("primary"), QStringLiteral("junior")}, {QStringLiteral("SS1"), QStringLiteral("senior")},
        {QStringLiteral("ss3"), QStringLiteral("senior")},     {QStringLiteral("SS4"), std::nullopt},
        {QStringLiteral("JSS"), std::nullopt},                 {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},                          {QStringLiteral("University"), std::nullopt},
    };
    for (const auto& [level, stage] : cases) EXPECT_EQ(examStage(level), stage) << level.value_or("none").toStdString();
}

TEST(ExamStageTest, PapersSuitAStage) {
    EXPECT_TRUE(suitsStage(QStringLiteral("BECE"), QStringLiteral("junior")));
    EXPECT_FALSE(suitsStage(QStringLiteral("WAEC"), QStringLiteral("junior")));
    EXPECT_FALSE(suitsStage(std::nullopt, QStringLiteral("junior")));
    EXPECT_FALSE(suitsStage(QStringLiteral("BECE"), QStringLiteral("senior")));
    EXPECT_TRUE(suitsStage(QStringLiteral("JAMB"), QStringLiteral("senior")));
    EXPECT_TRUE(suitsStage(QStringLiteral("BECE"), std::nullopt));
    EXPECT_TRUE(suitsStage(QStringLiteral("NECO"), std::nullopt));
}

TEST(PaperInfoTest, LabelsAPaper) {
    EXPECT_EQ((PaperInfo{1, QStringLiteral("WAEC"), 2019, QStringLiteral("Nov/Dec"), 2, 50}.label()),
              QStringLiteral("WAEC 2019 Nov/Dec Paper 2"));
    EXPECT_EQ((PaperInfo{1, QStringLiteral("NECO"), 2020, QStringLiteral(""), 1, 50}.label()),
              QStringLiteral("NECO 2020"));
    EXPECT_EQ((PaperInfo{1, QStringLiteral("JAMB"), 2021, std::nullopt, std::nullopt, 50}.label()),
              QStringLiteral("JAMB 2021"));
    EXPECT_EQ((PaperInfo{1, QString(), 2018, std::nullopt, 3, 5}.label()), QStringLiteral("2018 Paper 3"));
}

Question question(std::initializer_list<std::pair<const char*, bool>> options) {
    Question q;
    for (const auto& [label, correct] : options) q.options.append({QString::fromLatin1(label), QString(), correct, {}});
    return q;
}

TEST(QuestionTest, TheFirstCorrectOptionIsRight) {
    const Question q = question({{"A", false}, {"B", true}, {"C", true}});
    EXPECT_EQ(q.correctLabel(), QStringLiteral("B"));
    EXPECT_TRUE(q.isRight(QStringLiteral("B")));
    EXPECT_FALSE(q.isRight(QStringLiteral("C")));
    EXPECT_FALSE(q.isRight(std::nullopt));
    const Question none = question({{"A", false}});
    EXPECT_FALSE(none.correctLabel());
    EXPECT_FALSE(none.isRight(QStringLiteral("A")));
    EXPECT_FALSE(none.isRight(std::nullopt));
}

TEST(QuestionTest, KindsAndSource) {
    Question q;
    EXPECT_FALSE(q.isTyped());
    q.kind = QStringLiteral("gap");
    EXPECT_TRUE(q.isTyped());
    q.kind = QStringLiteral("theory");
    EXPECT_TRUE(q.isTyped());

    EXPECT_EQ(q.source(), QString());
    q.examBody = QStringLiteral("WAEC");
    q.year = 2019;
    q.questionNumber = 12;
    EXPECT_EQ(q.source(), QStringLiteral("WAEC · 2019 · Q12"));
    q.examBody.reset();
    EXPECT_EQ(q.source(), QStringLiteral("2019 · Q12"));
}

TEST(QuestionMetaTest, InExam) {
    QuestionMeta paper;
    paper.paperId = 4;
    paper.examBody = QStringLiteral("WAEC");
    QuestionMeta own;
    EXPECT_TRUE(paper.inExam(std::nullopt));
    EXPECT_TRUE(paper.inExam(QStringLiteral("WAEC")));
    EXPECT_FALSE(paper.inExam(QStringLiteral("NECO")));
    EXPECT_FALSE(paper.inExam(QStringLiteral("Quillbrook")));
    EXPECT_TRUE(own.inExam(QStringLiteral("Quillbrook")));
    EXPECT_FALSE(own.inExam(QStringLiteral("WAEC")));
}

TEST(QuestionMetaTest, UpToClass) {
    QuestionMeta own;
    own.classLevel = QStringLiteral("SS2");
    EXPECT_TRUE(own.upToClass(std::nullopt));
    EXPECT_TRUE(own.upToClass(QStringLiteral("SS3")));
    EXPECT_TRUE(own.upToClass(QStringLiteral("SS2")));
    EXPECT_FALSE(own.upToClass(QStringLiteral("SS1")));
    EXPECT_FALSE(own.upToClass(QStringLiteral("JSS3")));
    EXPECT_TRUE(own.upToClass(QStringLiteral("Primary 5"))); // not one of the six
    QuestionMeta paper = own;
    paper.paperId = 1;
    EXPECT_TRUE(paper.upToClass(QStringLiteral("JSS1"))); // past-paper questions always pass
    QuestionMeta unknown;
    unknown.classLevel = QStringLiteral("University");
    EXPECT_TRUE(unknown.upToClass(QStringLiteral("JSS1")));
    QuestionMeta none;
    EXPECT_TRUE(none.upToClass(QStringLiteral("JSS1")));
}

} // namespace
} // namespace qb
