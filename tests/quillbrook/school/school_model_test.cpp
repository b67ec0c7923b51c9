#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/school_paper.h"
#include "quillbrook/school/school_test.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <QSet>

namespace qb {
namespace {

SchoolQuestion sq(const QString& uuid, const QString& type = QStringLiteral("single_choice"),
                  std::optional<QString> group = std::nullopt, std::optional<int> position = std::nullopt) {
    SchoolQuestion q;
    q.uuid = uuid;
    q.type = type;
    q.groupUuid = std::move(group);
    q.groupPosition = position;
    q.stem = QStringLiteral("Stem ") + uuid;
    if (type != QLatin1String("theory"))
        q.options = {{QStringLiteral("A"), QStringLiteral("one"), false, std::nullopt},
                     {QStringLiteral("B"), QStringLiteral("two"), true, std::nullopt},
                     {QStringLiteral("C"), QStringLiteral("three"), false, std::nullopt},
                     {QStringLiteral("D"), QStringLiteral("four"), false, std::nullopt}};
    return q;
}

QStringList uuids(const QList<SchoolQuestion>& list) {
    QStringList out;
    for (const SchoolQuestion& q : list) out.append(q.uuid);
    return out;
}

// q1, a group G (positions 2 and 1, given out of order), a theory question,
// q3, and a theory group H (one position missing).
QList<SchoolQuestion> paper() {
    SchoolQuestion g1b = sq(QStringLiteral("g1b"), QStringLiteral("single_choice"), QStringLiteral("G"), 1);
    g1b.instructionTemplate = QStringLiteral("Read the passage and answer {questions}.");
    SchoolQuestion q3 = sq(QStringLiteral("q3"));
    q3.instructionTemplate = QStringLiteral("Answer {questions}.");
    SchoolQuestion h1 = sq(QStringLiteral("h1"), QStringLiteral("theory"), QStringLiteral("H"), std::nullopt);
    h1.instructionTemplate = QStringLiteral("Answer {questions} in full.");
    return {sq(QStringLiteral("q1")),
            sq(QStringLiteral("g1a"), QStringLiteral("single_choice"), QStringLiteral("G"), 2),
            sq(QStringLiteral("t1"), QStringLiteral("theory")),
            g1b,
            q3,
            h1,
            sq(QStringLiteral("h2"), QStringLiteral("theory"), QStringLiteral("H"), 1)};
}

TEST(SchoolPaperBlocks, WithoutShufflingKeepsGroupsTogetherPutsTheoryLastAndFillsInstructions) {
    SeededRandom random(1);
    const SchoolPaperLayout layout = schoolPaperBlocks(paper(), random, false, false);
    EXPECT_EQ(uuids(layout.questions), (QStringList{"q1", "g1b", "g1a", "q3", "t1", "h2", "h1"}));
    EXPECT_EQ(layout.questions.at(1).instruction, QStringLiteral("Read the passage and answer questions 2–3."));
    EXPECT_EQ(layout.questions.at(3).instruction, QStringLiteral("Answer the questions that follow."));
    EXPECT_EQ(layout.questions.at(6).instruction, QStringLiteral("Answer questions 6–7 in full."));
    for (const QStringList& order : layout.optionOrders.mid(0, 4))
        EXPECT_EQ(order, (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(layout.optionOrders.at(4).isEmpty());
}

TEST(SchoolPaperBlocks, SeededShuffleIsRepeatableAndKeepsTheRules) {
    QList<SchoolQuestion> questions = paper();
    questions[0].keepOptions = true;
    SeededRandom first(42);
    SeededRandom second(42);
    const SchoolPaperLayout a = schoolPaperBlocks(questions, first, true, true);
    const SchoolPaperLayout b = schoolPaperBlocks(questions, second, true, true);
    EXPECT_EQ(uuids(a.questions), uuids(b.questions));
    EXPECT_EQ(a.optionOrders, b.optionOrders);

    // The same questions, groups next to each other in position order (no
    // shuffle-within-group flag), theory after every objective block.
    const QStringList order = uuids(a.questions);
    EXPECT_EQ(QSet<QString>(order.cbegin(), order.cend()).size(), 7);
    EXPECT_EQ(order.indexOf("g1a"), order.indexOf("g1b") + 1);
    EXPECT_EQ(order.indexOf("h1"), order.indexOf("h2") + 1);
    for (const char* theory : {"t1", "h1", "h2"})
        for (const char* objective : {"q1", "g1a", "g1b", "q3"})
            EXPECT_GT(order.indexOf(theory), order.indexOf(objective)) << theory << " before " << objective;
    const int g = int(order.indexOf("g1b")) + 1;
    EXPECT_EQ(a.questions.at(g - 1).instruction,
              QStringLiteral("Read the passage and answer questions %1–%2.").arg(g).arg(g + 1));

    // Options: a permutation each; the question that keeps its options keeps them.
    for (int i = 0; i < a.questions.size(); ++i) {
        QStringList sorted = a.optionOrders.at(i);
        sorted.sort();
        QStringList labels;
        for (const SchoolOption& option : a.questions.at(i).options) labels.append(option.label);
        EXPECT_EQ(sorted, labels);
        if (a.questions.at(i).uuid == QLatin1String("q1")) EXPECT_EQ(a.optionOrders.at(i), labels);
    }
    bool anyMoved = false;
    for (const QStringList& options : a.optionOrders)
        anyMoved = anyMoved || (!options.isEmpty() && options != QStringList{"A", "B", "C", "D"});
    EXPECT_TRUE(anyMoved);
}

TEST(SchoolPaperBlocks, ShufflesInsideAGroupOnlyWhenItsFirstQuestionSaysSo) {
    QList<SchoolQuestion> group;
    for (int i = 1; i <= 6; ++i) group.append(sq(QStringLiteral("p%1").arg(i), "single_choice", QStringLiteral("P"), i));
    bool everMoved = false;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SeededRandom random(seed);
        EXPECT_EQ(uuids(schoolPaperBlocks(group, random, false, true).questions),
                  (QStringList{"p1", "p2", "p3", "p4", "p5", "p6"}));
    }
    group[0].shuffleWithinGroup = true;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SeededRandom random(seed);
        everMoved = everMoved || uuids(schoolPaperBlocks(group, random, false, true).questions)
                                     != QStringList{"p1", "p2", "p3", "p4", "p5", "p6"};
    }
    EXPECT_TRUE(everMoved);
}

TEST(SchoolTest, DerivedValues) {
    SchoolTest exam = SchoolTest::fromJson(Json{{"uuid", "t"}, {"title", nullptr}});
    EXPECT_EQ(exam.title, QStringLiteral("School test"));
    EXPECT_EQ(exam.kind, QStringLiteral("exam"));
    EXPECT_TRUE(exam.locked());
    EXPECT_EQ(exam.kindLabel(), QStringLiteral("Examination"));
    EXPECT_EQ(exam.resultsRelease(), QStringLiteral("manual"));
    EXPECT_EQ(exam.attempts(), 1);

    exam.settings = Json{{"fullscreen", false}, {"results_release", "after_close"}, {"attempts", 0}, {"answer_any", 2}};
    EXPECT_FALSE(exam.locked());
    EXPECT_EQ(exam.resultsRelease(), QStringLiteral("after_close"));
    EXPECT_EQ(exam.attempts(), 0);
    exam.questions = QList<SchoolQuestion>{sq("a", "theory"), sq("b", "theory"), sq("c", "theory"), sq("d")};
    EXPECT_EQ(exam.answerAnyLine(), QStringLiteral("Answer any 2 of the 3 theory questions: your best 2 count."));
    exam.settings["answer_any"] = 3;
    EXPECT_EQ(exam.answerAnyLine(), std::nullopt);

    SchoolTest practice = SchoolTest::fromJson(Json{{"uuid", "p"}, {"kind", "practice"}});
    EXPECT_FALSE(practice.locked());
    EXPECT_EQ(practice.kindLabel(), QStringLiteral("Practice"));
    EXPECT_EQ(practice.resultsRelease(), QStringLiteral("immediate"));
    EXPECT_EQ(SchoolTest::fromJson(Json{{"uuid", "x"}, {"kind", "test"}}).kindLabel(), QStringLiteral("Test"));
    EXPECT_EQ(SchoolTest::fromJson(Json{{"uuid", "x"}, {"kind", "quiz"}}).kindLabel(), QStringLiteral("Examination"));
}

TEST(SchoolTest, TimesWithAndWithoutAZone) {
    EXPECT_EQ(schoolTime(Json("2026-03-02T09:00:00Z")), QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(schoolTime(Json("2026-03-02T10:00:00+01:00")), QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(schoolTime(Json("2026-03-02T09:00:00")),
              QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::LocalTime).toUTC());
    EXPECT_EQ(schoolTime(Json(12)), std::nullopt);
    EXPECT_EQ(schoolTime(Json("soon")), std::nullopt);
}

TEST(SchoolTest, StoredFormRoundTrips) {
    SchoolTest test;
    test.uuid = QStringLiteral("u-1");
    test.version = 3;
    test.title = QStringLiteral("Chemistry mid-term");
    test.opensAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    test.questions = QList<SchoolQuestion>{sq("a"), sq("b", "theory", QStringLiteral("G"), 2)};
    test.source = QStringLiteral("exam_server");
    const SchoolTest back = SchoolTest::fromJson(test.toJson());
    EXPECT_EQ(back.toJson(), test.toJson());
    EXPECT_TRUE(back.fromExamServer());
}

struct MetaCase {
    std::optional<QString> teacher;
    int questions;
    int minutes;
    Json attempts;
    bool withAttempts;
    QString expected;
};

TEST(SchoolTest, TestMetaTable) {
    const QList<MetaCase> cases = {
        {QStringLiteral("Mrs Bello"), 1, 0, nullptr, true, "Mrs Bello · 1 question · no time limit · one attempt"},
        {std::nullopt, 20, 45, 0, true, "20 questions · 45 minutes · try it as often as you like"},
        {std::nullopt, 40, 1, 3, true, "40 questions · 1 minute · 3 attempts"},
        {std::nullopt, 60, 90, 2, true, "60 questions · 1 h 30 · 2 attempts"},
        {QStringLiteral("Mr Obi"), 50, 120, 1, false, "Mr Obi · 50 questions · 2 h"},
    };
    for (const MetaCase& c : cases) {
        SchoolTest test;
        test.teacher = c.teacher;
        test.questionCount = c.questions;
        test.durationMinutes = c.minutes;
        if (!c.attempts.is_null()) test.settings = Json{{"attempts", c.attempts}};
        EXPECT_EQ(testMeta(test, c.withAttempts), c.expected);
    }
}

TEST(SealedPaper, OpensOnlyWithItsKey) {
    const QByteArray key = QbCrypto::randomBytes(32);
    const Json questions = SchoolQuestion::listToJson({sq("a"), sq("b")});
    const SealedPaper sealed = SealedPaper::seal(questions, key, 4);
    EXPECT_EQ(sealed.version, 4);
    EXPECT_FALSE(sealed.data.contains(QStringLiteral("Stem")));
    EXPECT_EQ(uuids(sealed.open(key)), (QStringList{"a", "b"}));
    EXPECT_THROW(sealed.open(QbCrypto::randomBytes(32)), QbCryptoException);
    EXPECT_EQ(SealedPaper::fromJson(Json{{"version", 1}}), std::nullopt);
}

TEST(SchoolQuestion, ReadsTheTeachersFormToo) {
    const SchoolQuestion q = SchoolQuestion::fromJson(Json{
        {"uuid", "tq"},
        {"stem", "Which?"},
        {"options", {{"A", "one"}, {"B", "two"}, {"C", "three"}}},
        {"correct", "C"},
        {"group", {{"uuid", "g"}, {"instruction", "Use the passage for {questions}."}, {"passage", "Once..."},
                   {"shuffle_within", true}}},
        {"group_position", 2}});
    ASSERT_EQ(q.options.size(), 3);
    EXPECT_EQ(q.options.at(1).body, QStringLiteral("two"));
    EXPECT_TRUE(q.options.at(2).right);
    EXPECT_FALSE(q.options.at(0).right);
    EXPECT_EQ(q.groupUuid, QStringLiteral("g"));
    EXPECT_EQ(q.groupPosition, 2);
    EXPECT_TRUE(q.shuffleWithinGroup);
    EXPECT_EQ(q.instructionTemplate, QStringLiteral("Use the passage for {questions}."));
    EXPECT_EQ(q.passage, QStringLiteral("Once..."));
    EXPECT_TRUE(q.hasKey());
    EXPECT_THROW(SchoolQuestion::fromJson(Json{{"stem", "no uuid"}}), JsonError);
}

TEST(SchoolQuestion, ShownWithOptionsRelabelledInTheOrderShown) {
    SchoolQuestion q = sq("x");
    const Question shown = q.toQuestion(schoolLocalId("x"), {"C", "B", "A", "D"}, QStringLiteral("Answer it."));
    EXPECT_LT(shown.id, 0);
    EXPECT_EQ(shown.id, schoolLocalId("x"));
    ASSERT_EQ(shown.options.size(), 4);
    EXPECT_EQ(shown.options.at(0).label, QStringLiteral("A"));
    EXPECT_EQ(shown.options.at(0).bodyQbm, QStringLiteral("three"));
    EXPECT_EQ(shown.correctLabel(), QStringLiteral("B")); // "two" stays second
    EXPECT_EQ(shown.instructionQbm, QStringLiteral("Answer it."));
    EXPECT_NE(schoolLocalId("x"), schoolLocalId("y"));
}

TEST(SchoolResult, ReadsTheTeachersKeysAndRoundTrips) {
    const SchoolResult result = SchoolResult::fromJson(Json{
        {"id", 9},
        {"assessment_uuid", "t"},
        {"released", true},
        {"correct", 3},
        {"total", 4},
        {"marks", 7.5},
        {"marks_total", 10},
        {"answers", {{{"uuid", "q-1"}, {"chosen", "B"}, {"correct", true}}, {{"id", 77}, {"text", "x"}}, {{"chosen", "A"}}}}});
    EXPECT_EQ(result.id, QStringLiteral("9"));
    EXPECT_TRUE(result.inMarks());
    ASSERT_EQ(result.answers.size(), 2); // an answer naming no question is skipped
    EXPECT_EQ(result.answers.at(0).questionKey, QStringLiteral("q-1"));
    EXPECT_EQ(result.answers.at(1).questionKey, QStringLiteral("pool-77"));
    EXPECT_EQ(SchoolResult::fromJson(result.toJson()).toJson(), result.toJson());
    SchoolResult plain = result;
    plain.marksTotal = 4;
    EXPECT_FALSE(plain.inMarks());
}

TEST(PaperSplit, AnswerAnyCountsTheBestMarksOnly) {
    PaperSplit split;
    split.theoryMarks = {10, 5, 8};
    split.awardedMarks = {4, 5, 7};
    EXPECT_EQ(split.theoryWorth(), 23);
    split.answerAny = 2;
    EXPECT_EQ(split.theoryWorth(), 18);
    EXPECT_EQ(split.theoryAwarded(), 12);
    split.answerAny = 3;
    EXPECT_EQ(split.theoryWorth(), 23);

    const auto back = PaperSplit::fromJson(Json{{"objectives", 4}, {"right", 3}, {"theory", 3}, {"theory_answered", 2},
                                                {"theory_marks", {10, 5, 8}}, {"answer_any", 2}});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->theoryWorth(), 18);
    EXPECT_EQ(back->theoryMarked, 0);
    EXPECT_EQ(back->theoryAwarded(), 0);
    EXPECT_EQ(PaperSplit::fromJson(Json::array()), std::nullopt);
}

TEST(PaperSplit, AtHandInAndOfResult) {
    const QList<SchoolQuestion> questions = {sq("a"), sq("b"), sq("t1", "theory"), sq("t2", "theory")};
    QList<Question> shown;
    for (const SchoolQuestion& q : questions) shown.append(q.toQuestion(schoolLocalId(q.uuid), {"A", "B", "C", "D"}, {}));
    shown[2].marks = 6;
    Sitting sitting;
    AnswerDraft right;
    right.questionId = schoolLocalId("a");
    right.chosenLabel = QStringLiteral("B");
    AnswerDraft theory;
    theory.questionId = schoolLocalId("t1");
    theory.text = QStringLiteral("Because the gas expands.");
    AnswerDraft blank;
    blank.questionId = schoolLocalId("t2");
    blank.text = QStringLiteral("   ");
    sitting.answers = {{right.questionId, right}, {theory.questionId, theory}, {blank.questionId, blank}};
    const PaperSplit atHandIn = PaperSplit::atHandIn(shown, sitting, 0);
    EXPECT_EQ(atHandIn.objectives, 2);
    EXPECT_EQ(atHandIn.right, 1);
    EXPECT_EQ(atHandIn.theory, 2);
    EXPECT_EQ(atHandIn.theoryAnswered, 1);
    EXPECT_EQ(atHandIn.theoryWorth(), 7);

    SchoolResult result = SchoolResult::fromJson(Json{
        {"id", "r1"},
        {"assessment_uuid", "t"},
        {"answers",
         {{{"uuid", "a"}, {"chosen", "B"}, {"correct", true}},
          {{"uuid", "b"}, {"chosen", "A"}, {"correct", false}},
          {{"uuid", "t1"}, {"text", "An answer"}, {"marks", 0.5}}}}});
    const PaperSplit ofResult = PaperSplit::ofResult(result, questions);
    EXPECT_EQ(ofResult.right, 1);
    EXPECT_EQ(ofResult.theoryAnswered, 1);
    EXPECT_EQ(ofResult.theoryMarked, 1);
    EXPECT_DOUBLE_EQ(ofResult.theoryAwarded(), 0.5);
}

TEST(Proctoring, SettingsAndWatchOrders) {
    EXPECT_EQ(ProctorSettings::fromJson(Json("camera")).watch, QStringLiteral("off"));
    const ProctorSettings camera =
        ProctorSettings::fromJson(Json{{"watch", "camera"}, {"pictures", true}, {"sentence", "  "}});
    EXPECT_TRUE(camera.withCamera());
    EXPECT_TRUE(camera.pictures);
    EXPECT_EQ(camera.sentence, std::nullopt);
    const ProctorSettings odd = ProctorSettings::fromJson(Json{{"watch", "everything"}, {"pictures", "yes"}});
    EXPECT_EQ(odd.watch, QStringLiteral("off"));
    EXPECT_FALSE(odd.pictures);

    EXPECT_EQ(WatchOrder::fromJson(Json()), std::nullopt);
    const auto screen = WatchOrder::fromJson(Json{{"screen", true}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->every, 2);
    EXPECT_EQ(screen->notice(), QStringLiteral("Your teacher is watching your screen"));
    const auto both = WatchOrder::fromJson(Json{{"screen", true}, {"camera", true}, {"every", 0}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->every, 1);
    EXPECT_EQ(both->notice(), QStringLiteral("Your teacher is watching your screen and camera"));

    // The period is kept to 1 s .. 1 h whatever a peer sends.
    const std::vector<std::pair<Json, int>> periods = {
        {3'000'000, 3600}, {-5, 1}, {1e300, 3600}, {-1e300, 1}, {2.9, 2}, {Json(18446744073709551615ull), 3600}};
    for (const auto& [every, expected] : periods) {
        const auto order = WatchOrder::fromJson(Json{{"screen", true}, {"every", every}});
        ASSERT_TRUE(order);
        EXPECT_EQ(order->every, expected) << every.dump();
    }
}

TEST(SchoolRecords, HugeNumbersFromPeersAreTakenAsMissing) {
    // Each would be undefined as a cast to an integer.
    const Json huge = 1e300;
    const SchoolTest test = SchoolTest::fromJson(Json{{"uuid", "t"}, {"version", huge}, {"question_count", huge},
                                                      {"duration_minutes", -1e300}, {"attempts_used", 1e19},
                                                      {"settings", {{"attempts", huge}, {"answer_any", huge}}}});
    EXPECT_EQ(test.version, 0);
    EXPECT_EQ(test.questionCount, 0);
    EXPECT_EQ(test.durationMinutes, 0);
    EXPECT_EQ(test.attemptsUsed, 0);

    const SchoolResult result = SchoolResult::fromJson(
        Json{{"id", 5}, {"attempt_no", huge}, {"correct", Json(18446744073709551615ull)}, {"total", 5e9},
             {"to_mark", huge}, {"marks", "1e999"}});
    EXPECT_EQ(result.correct, std::nullopt);
    EXPECT_EQ(result.total, std::nullopt);
    EXPECT_EQ(result.toMark, 0);
    EXPECT_EQ(result.marks, std::nullopt);

    const auto split = PaperSplit::fromJson(Json{{"objectives", huge}, {"right", -1e300}, {"theory", 3}});
    ASSERT_TRUE(split);
    EXPECT_EQ(split->objectives, 0);
    EXPECT_EQ(split->right, 0);
    EXPECT_EQ(split->theory, 3);
}

TEST(ExitCodes, EightDigitsFromTheTruncatedHmac) {
    const QByteArray keyBytes = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QString key = QString::fromLatin1(keyBytes.toBase64());
    const QString sitting = QStringLiteral("0190f1a2-0000-7000-8000-000000000001");

    // The same function written out with OpenSSL, as the exam server has it.
    const QByteArray message = (sitting + QStringLiteral(":7")).toUtf8();
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), keyBytes.constData(), int(keyBytes.size()), reinterpret_cast<const unsigned char*>(message.constData()),
         size_t(message.size()), mac, &length);
    const int offset = mac[length - 1] & 0x0f;
    const quint32 binary = (quint32(mac[offset] & 0x7f) << 24) | (quint32(mac[offset + 1]) << 16)
                           | (quint32(mac[offset + 2]) << 8) | quint32(mac[offset + 3]);
    const QString expected = QStringLiteral("%1").arg(binary % 100000000u, 8, 10, QLatin1Char('0'));

    EXPECT_EQ(ExitCodes::code(key, sitting, 7), expected);
    EXPECT_EQ(ExitCodes::match(key, sitting, expected.left(4) + QStringLiteral(" - ") + expected.mid(4)), 7);
    EXPECT_EQ(ExitCodes::match(key, QStringLiteral("another sitting"), expected), std::nullopt);
    EXPECT_EQ(ExitCodes::match(key, sitting, expected.left(7)), std::nullopt);
    EXPECT_EQ(fromBase64(ExitCodes::newKey().toLatin1())->size(), 16);
}

} // namespace
} // namespace qb
