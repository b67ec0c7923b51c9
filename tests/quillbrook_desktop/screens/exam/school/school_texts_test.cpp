// What the school test pages say, worked out from a real session's stored
// tests, results and hand-ins.
#include "quillbrook_desktop/screens/exam/school/school_texts.h"

#include "school_fixture.h"

#include "quillbrook/practice/question_bank.h"

namespace qb {
namespace {

using test::SchoolFixture;
using test::schoolPaper;

class SchoolTextsTest : public SchoolFixture {
protected:
    // Stores a test straight into the session, as a sync would.
    SchoolTest put(Json meta, Json questions = schoolPaper(3)) {
        meta["questions"] = questions;
        SchoolTest test = SchoolTest::fromJson(meta);
        app->school().putTest(test);
        return test;
    }
    SchoolResult result(Json fields) {
        fields["id"] = fields.value("id", std::string("r-1"));
        return SchoolResult::fromJson(fields);
    }
};

TEST_F(SchoolTextsTest, OpeningDaysCountWholeDaysAhead) {
    const QDateTime at = now();
    const struct {
        std::optional<qint64> hours;
        const char* day;
    } cases[] = {{std::nullopt, "today"}, {-5, "today"}, {20, "today"}, {24, "tomorrow"},
                 {30, "tomorrow"},         {47, "tomorrow"}, {48, "in 2 days"}, {72, "in 3 days"}};
    for (const auto& c : cases) {
        const std::optional<QDateTime> opens = c.hours ? std::optional(at.addSecs(*c.hours * 3600)) : std::nullopt;
        EXPECT_EQ(openingDay(at, opens), c.day) << c.hours.value_or(-1);
    }
}

TEST_F(SchoolTextsTest, TestRowsSayWhetherTheyOpenOrWhenTheyCome) {
    SchoolTest sealed = SchoolTest::fromJson(meta("a", "Sealed", "exam", 30 * 3600, 0));
    sealed.sealedPaper = SealedPaper{1, QStringLiteral("AAAA")};
    const SchoolTest here = put(meta("b", "Here", "test", 72 * 3600, 0));
    EXPECT_EQ(testRow(sealed, false, now()).status,
              (StatusPill{"Downloads at the next sync", 0xFF3B4170, 0xFFF3F5FF}));
    EXPECT_EQ(testRow(here, false, now()).status.text, "On this computer, opens in 3 days");
    EXPECT_EQ(testRow(here, true, now()).status, (StatusPill{"Open now", 0xFF05603A, 0xFFECFDF3}));
    EXPECT_TRUE(testRow(here, false, now()).meta.startsWith("Test · "));
    EXPECT_TRUE(testRow(here, false, now()).meta.endsWith("Mrs Okafor · 3 questions · 30 minutes"));
    EXPECT_FALSE(testRow(here, true, now()).score);
}

TEST_F(SchoolTextsTest, DoneRowsTakeTheirStatusAndScoreFromTheItem) {
    const SchoolTest test = put(meta("t", "Mid-term", "exam", -3600, 3600));
    const SchoolTest marking = put(meta("m", "Essay test", "test", -3600, 3600), schoolPaper(2, 2));
    const auto released = [&](Json r) {
        r["released"] = true;
        return result(r);
    };
    const struct {
        const char* name;
        DoneItem item;
        const char* status;
        QRgb ink;
        std::optional<QString> score;
    } cases[] = {
        {"waiting", DoneItem{test, std::nullopt, true, std::nullopt, now()},
         "Handed in · goes to your school at the next sync", 0xFF1D3A8A, std::nullopt},
        {"refused", DoneItem{test, std::nullopt, false, QStringLiteral("the test had closed"), std::nullopt},
         "Not taken: the test had closed", 0xFFC01048, std::nullopt},
        {"never taken", DoneItem{test, std::nullopt, false, std::nullopt, now()}, "Closed · not taken", 0xFF5F6690,
         std::nullopt},
        {"not released", DoneItem{test, result({{"total", 10}, {"correct", 7}}), false, std::nullopt, now()},
         "Waiting for your teacher", 0xFF3B4170, std::nullopt},
        {"half marks", DoneItem{test, released({{"total", 10}, {"marks", 12.5}, {"marks_total", 20}}), false,
                                std::nullopt, now()},
         "Result released", 0xFF05603A, QStringLiteral("12.5/20")},
        {"whole marks", DoneItem{test, released({{"total", 10}, {"marks", 12}, {"marks_total", 20}}), false,
                                 std::nullopt, now()},
         "Result released", 0xFF05603A, QStringLiteral("12/20")},
        {"right of total", DoneItem{test, released({{"total", 10}, {"correct", 7}}), false, std::nullopt, now()},
         "Result released", 0xFF05603A, QStringLiteral("7/10")},
        {"theory to mark",
         DoneItem{marking,
                  released({{"total", 4},
                            {"to_mark", 2},
                            {"answers", Json::array({Json{{"uuid", "q-1"}, {"correct", true}},
                                                     Json{{"uuid", "q-2"}, {"correct", false}}})}}),
                  false, std::nullopt, now()},
         "Objectives marked · theory with your teacher", 0xFF6941C6, QStringLiteral("1/2")},
    };
    for (const auto& c : cases) {
        const RowTexts row = doneRow(c.item);
        EXPECT_EQ(row.status.text, c.status) << c.name;
        EXPECT_EQ(row.status.ink, c.ink) << c.name;
        EXPECT_EQ(row.score, c.score) << c.name;
    }
    DoneItem gone{std::nullopt, released({{"attempt_no", 2}, {"late", true}}), false, std::nullopt, std::nullopt};
    EXPECT_EQ(doneRow(gone).title, "A school test");
    EXPECT_EQ(doneRow(gone).meta, "attempt 2 · handed in late");
}

TEST_F(SchoolTextsTest, TheConfirmationIsWordedByKindAndLock) {
    ProctorSettings proctor;
    proctor.sentence = QStringLiteral("Your teacher may watch your screen.");
    Json unlocked = meta("u", "Quiz", "test", -60, 3600, Json{{"fullscreen", false}});
    const struct {
        const char* name;
        Json meta;
        const char* start;
        const char* closing;
        bool lock;
        bool proctorShown;
    } cases[] = {
        {"practice untimed", meta("p0", "Drill", "practice", 0, 0, Json::object(), 0), "Start",
         "You see the answer and your teacher's working after each question.", false, false},
        {"practice timed", meta("p1", "Drill", "practice", 0, 0, Json::object(), 20), "Start",
         "You see the answer and your teacher's working after each question. The timer starts now.", false, false},
        {"locked exam", meta("e", "Mock", "exam", 0, 0), "I understand: start", nullptr, true, true},
        {"unlocked test", unlocked, "Start the test",
         "The timer starts now and cannot pause. The screen stays full screen until you hand in, and your paper is "
         "handed in when the time runs out.",
         false, true},
    };
    for (const auto& c : cases) {
        const StartTexts t = startTexts(SchoolTest::fromJson(c.meta), proctor);
        EXPECT_EQ(t.startLabel, c.start) << c.name;
        if (c.closing) EXPECT_EQ(t.closing, c.closing) << c.name;
        EXPECT_EQ(t.lockHeading.has_value(), c.lock) << c.name;
        EXPECT_EQ(t.proctor.has_value(), c.proctorShown) << c.name;
    }
    const StartTexts locked = startTexts(SchoolTest::fromJson(meta("e", "Mock", "exam", 0, 0)), proctor);
    EXPECT_EQ(locked.title, "Start Mock?");
    EXPECT_EQ(*locked.lockHeading, "This examination is locked");
    EXPECT_TRUE(locked.closing.contains("press \"Need to leave?\" first."));
    EXPECT_EQ(locked.meta, "Mrs Okafor · 3 questions · 30 minutes · one attempt");
}

TEST_F(SchoolTextsTest, ResultsScoreByMarksOrRightAndColourTheRing) {
    put(meta("t", "Mid-term", "exam", -3600, 3600));
    const SchoolResultFacts marks =
        resultFacts(*app, result({{"assessment_uuid", "t"}, {"released", true}, {"total", 10}, {"marks", 12.5},
                                  {"marks_total", 20}, {"attempt_no", 2}, {"late", true}}));
    EXPECT_EQ(marks.bigText, "12.5");
    EXPECT_EQ(marks.smallText, "of 20 marks");
    EXPECT_EQ(marks.percent, "63%");
    EXPECT_EQ(marks.title, "Mid-term · result");
    EXPECT_EQ(marks.label, "EXAMINATION · MRS OKAFOR");
    EXPECT_EQ(marks.sentences, "It was handed in after the time. Attempt 2.");

    const struct {
        int right;
        QRgb colour;
        const char* percent;
    } rings[] = {{7, 0xFF6CE9A6, "70%"}, {5, 0xFFFFB020, "50%"}, {4, 0xFF4FA3FF, "40%"}};
    for (const auto& c : rings) {
        const SchoolResultFacts f = resultFacts(*app, result({{"assessment_uuid", "t"}, {"released", true},
                                                        {"total", 10}, {"correct", c.right}}));
        EXPECT_EQ(f.smallText, "of 10 right");
        EXPECT_EQ(f.percent, c.percent);
        EXPECT_EQ(ringColour(f.fraction), QColor::fromRgba(c.colour)) << c.right;
    }
    // Nothing given: no division by zero.
    EXPECT_EQ(resultFacts(*app, result({{"assessment_uuid", "t"}, {"released", true}})).percent, "0%");
}

TEST_F(SchoolTextsTest, AResultWithTheoryToMarkSplitsOnlyWithTheQuestionsHere) {
    put(meta("w", "Essay test", "test", -3600, 3600, Json{{"answer_any", 2}}), schoolPaper(2, 4));
    const Json fields{{"assessment_uuid", "w"}, {"released", true}, {"total", 6}, {"correct", 2}, {"to_mark", 3},
                      {"submitted_at", isoUtc(now())},
                      {"answers", Json::array({Json{{"uuid", "q-1"}, {"correct", true}},
                                               Json{{"uuid", "t-1"}, {"text", "An essay"}, {"marks", 4}}})}};
    const SchoolResultFacts here = resultFacts(*app, result(fields));
    ASSERT_TRUE(here.split);
    EXPECT_EQ(here.bigText, "1");
    EXPECT_EQ(here.smallText, "of 2 objectives");
    EXPECT_TRUE(here.sentences.endsWith("Your objective score; the theory is with your teacher, and your full score "
                                        "comes when it is marked."));
    const TheoryTexts theory = theoryTexts(*here.split);
    EXPECT_EQ(theory.heading, "Theory: 1 of 1 marked so far");
    ASSERT_EQ(theory.figures.size(), 4);
    EXPECT_EQ(theory.figures[0], (std::pair<QString, QString>("4", "questions")));
    EXPECT_EQ(theory.figures[2], (std::pair<QString, QString>("10", "marks (best 2 count)")));
    EXPECT_EQ(theory.figures[3], (std::pair<QString, QString>("4", "so far")));

    Json gone = fields;
    gone["assessment_uuid"] = "elsewhere";
    const SchoolResultFacts away = resultFacts(*app, result(gone));
    EXPECT_FALSE(away.split);
    EXPECT_EQ(away.title, "School test · result");
    EXPECT_EQ(away.label, "SCHOOL TEST");
    EXPECT_EQ(away.smallText, "of 6 right");
    EXPECT_TRUE(away.sentences.endsWith(
        "3 written answers are still being marked; they count once your teacher marks them."));
    EXPECT_EQ(theoryTexts(PaperSplit{}).heading, "Theory: sent to your teacher for marking");
}

// A handed-in school sitting of the stored test `uuid`, with `chosen` answers
// on its first questions.
class HandedInTextsTest : public SchoolTextsTest {
protected:
    // Publishes a test on the school's side and syncs it here.
    void add(Json meta, Json questions = schoolPaper(3)) {
        school.addTest(std::move(meta), std::move(questions), false);
        sync();
    }
    Sitting handIn(const QString& uuid, int chosen, bool leftWindow = false, bool timeUp = false) {
        const SchoolTest test = stored(uuid);
        Sitting s = app->startSchoolTest(test);
        const QList<Question> questions = app->schoolQuestions(s);
        for (int i = 0; i < chosen && i < questions.size(); ++i)
            s.answerFor(questions[i].id, 1, session.clock).chosenLabel = QStringLiteral("B");
        if (leftWindow) s.criteria["left_window"] = true;
        return app->submitExam(s, timeUp);
    }
};

TEST_F(HandedInTextsTest, SentencesFollowTheReleaseKeysAndTheory) {
    add(meta("man", "Mid-term", "exam", -3600, 3600));
    add(meta("imm", "Quiz", "test", -3600, 3600, Json{{"results_release", "immediate"}}));
    add(meta("immt", "Essay quiz", "test", -3600, 3600, Json{{"results_release", "immediate"}}), schoolPaper(2, 1));
    add(meta("aft", "Final", "exam", -3600, 3600, Json{{"results_release", "after_close"}}));

    const HandedInFacts manual = handedInFacts(*app, handIn("man", 2));
    EXPECT_FALSE(manual.showScore);
    EXPECT_EQ(manual.heading, "Handed in");
    EXPECT_EQ(manual.label, "EXAMINATION · HANDED IN");
    EXPECT_EQ(manual.sentences,
              "You answered 2 of 3. Your teacher releases the results; they will be on School Tests.");
    EXPECT_EQ(manual.status, "Kept safe on this computer. It goes to your school at the next sync.");

    const HandedInFacts quiz = handedInFacts(*app, handIn("imm", 3));
    ASSERT_TRUE(quiz.showScore);
    EXPECT_EQ(quiz.bigText, "3");
    EXPECT_EQ(quiz.smallText, "of 3 right");
    EXPECT_EQ(quiz.label, "TEST · HANDED IN");
    EXPECT_EQ(quiz.theory, 0);

    const HandedInFacts essay = handedInFacts(*app, handIn("immt", 1));
    ASSERT_TRUE(essay.showScore);
    EXPECT_EQ(essay.smallText, "of 2 objectives");
    EXPECT_EQ(essay.sentences, "You answered 1 of 3. Your objective score is here now; the theory goes to your "
                               "teacher to mark, and your full score comes when it is marked.");

    const HandedInFacts left = handedInFacts(*app, handIn("aft", 0, true, true));
    EXPECT_EQ(left.sentences,
              "You left the exam window, so it was handed in for you (this test is locked). The time ran out, so it "
              "was handed in for you. You answered 0 of 3. Your results come when it closes; they will be on School "
              "Tests.");
}

TEST_F(HandedInTextsTest, WithoutKeysTheScoreWaitsForTheSchool) {
    // The keys stay on the school's side: nothing is marked here.
    Json keyless = schoolPaper(2, 2);
    for (Json& q : keyless)
        if (q.contains("options"))
            for (Json& o : q["options"]) o["right"] = false;
    add(meta("imm", "Quiz", "test", -3600, 3600, Json{{"results_release", "immediate"}}), keyless);
    add(meta("pr", "Drill", "practice", -3600, 3600, Json{{"attempts", 0}}), keyless);
    const Sitting quiz = handIn("imm", 1);
    const HandedInFacts waiting = handedInFacts(*app, quiz);
    EXPECT_FALSE(waiting.showScore);
    EXPECT_TRUE(waiting.sentences.endsWith("Your objective score comes when this computer next reaches your school."));
    EXPECT_FALSE(waiting.canPractise);

    const HandedInFacts practice = handedInFacts(*app, handIn("pr", 0));
    EXPECT_EQ(practice.heading, "Practice done");
    EXPECT_EQ(practice.label, "PRACTICE · HANDED IN");
    EXPECT_TRUE(practice.sentences.endsWith("2 written answers go to your teacher to mark."));
    EXPECT_TRUE(practice.canPractise);

    // Once the hand-ins have gone up, the school has them.
    sync();
    const HandedInFacts gone = handedInFacts(*app, quiz);
    EXPECT_TRUE(gone.sentences.endsWith("Your objective score comes when your school has marked it."));
    EXPECT_EQ(gone.status, "Your school has it.");
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST(ServerWayTest, SaysWhichWayTheTestsComeForEachStateOfTheLink) {
    const QString school = QStringLiteral("Greenfield College");
    const struct {
        std::optional<QString> linked;
        std::optional<bool> reachable;
        const char* text;
    } cases[] = {
        {std::nullopt, std::nullopt, "This computer takes its tests through Quillbrook online."},
        {std::nullopt, false, "This computer takes its tests through Quillbrook online."},
        {school, true, "This computer takes its tests from Greenfield College's exam server, even with no internet."},
        {school, false, "Linked to Greenfield College's exam server, which did not answer: tests come through "
                        "Quillbrook online until it does."},
        {school, std::nullopt,
         "Linked to Greenfield College's exam server: this computer takes its tests from it once it answers."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serverWay(c.linked, c.reachable).text.toStdString(), c.text);
}

} // namespace
} // namespace qb
