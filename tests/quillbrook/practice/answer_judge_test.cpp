#include "quillbrook/practice/answer_judge.h"

#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

struct GapCase {
    const char* name;
    const char16_t* typed; // null: no text at all
    QList<QString> accepted;
    bool right;
};

class GapAnswers : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapAnswers, AreJudgedInTheirNormalForm) {
    Question q;
    q.kind = QStringLiteral("gap");
    q.acceptedAnswers = GetParam().accepted;
    AnswerDraft draft;
    if (GetParam().typed) draft.text = QString::fromUtf16(GetParam().typed);
    EXPECT_EQ(AnswerJudge::judge(q, &draft), GetParam().right);
}

const QList<QString> kWater = {QStringLiteral("h2o.")};

INSTANTIATE_TEST_SUITE_P(
    Cases, GapAnswers,
    ::testing::Values(
        GapCase{"SubscriptAgainstPlain", u"H₂O", kWater, true},
        GapCase{"PlainAgainstPlain", u"h2o", kWater, true},
        GapCase{"TrailingStopsAndBlanks", u"  H2O . . ", kWater, true},
        GapCase{"OtherMolecule", u"H₂O₂", kWater, false},
        GapCase{"Superscripts", u"x² + 10⁻³", {QStringLiteral("X2 + 10-3")}, true},
        GapCase{"SuperscriptOneTwoThree", u"¹²³", {QStringLiteral("123")}, true},
        GapCase{"IonCharges", u"SO₄²⁻", {QStringLiteral("so42-")}, true},
        GapCase{"CurlyQuotes", u"“Things Fall Apart”", {QStringLiteral("\"things fall apart\"")}, true},
        GapCase{"CurlyApostrophe", u"Newton’s law", {QStringLiteral("newton's law")}, true},
        GapCase{"Dashes", u"north–east — ok", {QStringLiteral("north-east - ok")}, true},
        GapCase{"MinusSign", u"−5", {QStringLiteral("-5")}, true},
        GapCase{"RunsOfWhiteSpace", u"photo\t \n synthesis", {QStringLiteral("photo synthesis")}, true},
        GapCase{"InnerSpaceMatters", u"photosynthesis", {QStringLiteral("photo synthesis")}, false},
        GapCase{"AnyAcceptedAnswer", u"Lagos", {QStringLiteral("Abuja"), QStringLiteral("LAGOS.")}, true},
        GapCase{"EmptyAnswer", u"", {QStringLiteral("")}, false},
        GapCase{"BlankAnswer", u"  . ", {QStringLiteral(".")}, false},
        GapCase{"NoText", nullptr, {QStringLiteral("")}, false},
        GapCase{"NoAcceptedAnswers", u"anything", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerJudgeTest, TheoryIsLeftToTheTeacher) {
    Question q;
    q.kind = QStringLiteral("theory");
    AnswerDraft draft;
    draft.text = QStringLiteral("An essay");
    EXPECT_FALSE(AnswerJudge::judge(q, &draft).has_value());
    EXPECT_FALSE(AnswerJudge::judge(q, nullptr).has_value());
}

TEST(AnswerJudgeTest, ChoicesGoByTheCorrectLabel) {
    Question q;
    q.options = {{QStringLiteral("A"), {}, false, {}}, {QStringLiteral("B"), {}, true, {}}};
    AnswerDraft draft;
    EXPECT_EQ(AnswerJudge::judge(q, &draft), false);
    EXPECT_EQ(AnswerJudge::judge(q, nullptr), false);
    draft.chosenLabel = QStringLiteral("A");
    EXPECT_EQ(AnswerJudge::judge(q, &draft), false);
    draft.chosenLabel = QStringLiteral("B");
    EXPECT_EQ(AnswerJudge::judge(q, &draft), true);
}

} // namespace
} // namespace qb
