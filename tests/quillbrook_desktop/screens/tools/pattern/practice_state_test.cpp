#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace qb {
namespace {

// Two kinds taking turns: kind 0 asks for 12 N (within 1 %), kind 1 is a
// choice of "Force" among three. The first question is kind 0.
PracticeQuestion make(int kind) {
    if (kind == 0)
        return {.kind = 0, .text = QStringLiteral("How big is the force?"),
                .working = {QStringLiteral("F = ma"), QStringLiteral("= 12 N")}, .answer = 12,
                .unit = QStringLiteral("N")};
    return {.kind = 1, .text = QStringLiteral("Which is a vector?"), .working = {QStringLiteral("It has a direction.")},
            .choices = QStringList{QStringLiteral("Mass"), QStringLiteral("Force"), QStringLiteral("Time")},
            .correct = QStringLiteral("Force")};
}

PracticeSetup setup(PracticeForm form = PracticeForm::Numeric) {
    return {.form = form,
            .next = practiceMaker([](SeededRandom&, std::optional<int> previous) { return make(previous ? 1 - *previous : 0); }),
            .tolerance = {.fraction = 0.01}};
}

// The value of a reading, or none when it is not reported.
std::optional<QString> reading(const PracticeState& state, const QString& id) {
    for (const auto& r : state.labReadings())
        if (r.id == id) return QString::fromStdString(r.value.get<std::string>());
    return std::nullopt;
}

TEST(PracticeState, TheirAnswerReadsTheTypedTextAndItsVerdict) {
    PracticeState state(setup(), 1);
    EXPECT_EQ(reading(state, "their_answer"), "none yet");
    state.setTyped(QStringLiteral(" 12 "));
    EXPECT_EQ(reading(state, "their_answer"), "12");  // typed, not checked
    state.setTyped(QStringLiteral("13"));
    state.check();
    EXPECT_EQ(state.right(), false);
    EXPECT_EQ(reading(state, "their_answer"), "13, not right");
    state.setTyped(QStringLiteral("12 N"));
    state.check();  // each check replaces the verdict
    EXPECT_EQ(reading(state, "their_answer"), "12 N, right");
    state.setTyped(QString());
    state.check();
    EXPECT_EQ(state.right(), false);  // an empty field is simply not right
    EXPECT_EQ(reading(state, "their_answer"), "none yet");
    EXPECT_EQ(reading(state, "question"), "How big is the force?");
    EXPECT_EQ(reading(state, "question_answer"), "12 N");
}

TEST(PracticeState, TheirAnswerKeepsAVerdictOnlyWithTheTextItJudged) {
    PracticeState state(setup(), 1);
    state.setTyped(QStringLiteral("12345"));
    state.check();
    EXPECT_EQ(reading(state, "their_answer"), "12345, not right");
    // Edited after the check: the new text has no verdict yet.
    state.setTyped(QStringLiteral("12"));
    EXPECT_EQ(reading(state, "their_answer"), "12");
    state.check();
    EXPECT_EQ(reading(state, "their_answer"), "12, right");
    state.setTyped(QStringLiteral("12345"));
    EXPECT_EQ(reading(state, "their_answer"), "12345") << "never an unchecked text reported right";
    state.setTyped(QStringLiteral(" 12 "));
    EXPECT_EQ(reading(state, "their_answer"), "12, right") << "the text it judged, spaces aside";

    PracticeSetup brief = setup();
    brief.shortTheirAnswer = true;
    PracticeState shortForm(std::move(brief), 1);
    shortForm.setTyped(QStringLiteral("12"));
    shortForm.check();
    EXPECT_EQ(reading(shortForm, "their_answer"), "right");
    shortForm.setTyped(QStringLiteral("12345"));
    EXPECT_EQ(reading(shortForm, "their_answer"), std::nullopt);
}

TEST(PracticeState, TheWorkingWaitsForTheAnswerUnlessTheToolOpensIt) {
    PracticeState waits(setup(), 1);
    waits.setTyped(QStringLiteral("junk"));
    waits.check();
    EXPECT_FALSE(waits.workingShown()) << "the safe default: a wrong check gives nothing away";
    waits.setTyped(QStringLiteral("12"));
    waits.check();
    EXPECT_TRUE(waits.workingShown());

    PracticeSetup opens = setup();
    opens.workingAfterWrong = true;
    PracticeState opened(std::move(opens), 1);
    opened.setTyped(QStringLiteral("junk"));
    opened.check();
    EXPECT_TRUE(opened.workingShown());

    // A choice-only practice explains its question after any pick.
    PracticeState choices(setup(PracticeForm::ChoiceOnly), 1);
    choices.nextQuestion();
    ASSERT_TRUE(choices.pick(QStringLiteral("Mass")));
    EXPECT_TRUE(choices.workingShown());
}

TEST(PracticeState, ShowMeShowsTheWorkingWithoutAVerdict) {
    PracticeState state(setup(), 1);
    EXPECT_FALSE(state.workingShown());
    state.showMe();
    EXPECT_TRUE(state.workingShown());
    EXPECT_FALSE(state.right().has_value());
}

TEST(PracticeState, AChoiceIsPickedOnceAndJudged) {
    PracticeState state(setup(), 1);
    state.nextQuestion();
    ASSERT_TRUE(state.question().isChoice());
    EXPECT_EQ(reading(state, "their_answer"), "none yet");
    EXPECT_FALSE(state.pick(QStringLiteral("Weight")));  // no such option
    EXPECT_TRUE(state.pick(QStringLiteral("Mass")));
    EXPECT_FALSE(state.pick(QStringLiteral("Force")));  // once per question
    EXPECT_EQ(state.picked(), "Mass");
    EXPECT_EQ(state.right(), false);
    EXPECT_FALSE(state.workingShown()) << "a wrong pick of a typed practice waits, as a wrong check does";
    EXPECT_EQ(reading(state, "their_answer"), "Mass, not right");
    EXPECT_EQ(reading(state, "question_answer"), "Force");
}

TEST(PracticeState, NextQuestionChangesKindAndClearsEverything) {
    PracticeState state(setup(), 1);
    QSignalSpy changed(&state, &Notifier::changed);
    state.setTyped(QStringLiteral("7"));
    state.check();
    state.showMe();
    const int serial = state.serial();
    state.nextQuestion();
    EXPECT_EQ(state.question().kind, 1);
    EXPECT_NE(state.serial(), serial);
    EXPECT_TRUE(state.typed().isEmpty());
    EXPECT_FALSE(state.right().has_value());
    EXPECT_FALSE(state.shown());
    state.pick(QStringLiteral("Force"));
    state.nextQuestion();
    EXPECT_FALSE(state.picked().has_value());
    EXPECT_EQ(changed.count(), 5);  // check, show, next, pick, next
}

TEST(PracticeState, TheLabActionDrawsTheNextQuestion) {
    PracticeState state(setup(), 1);
    state.setTyped(QStringLiteral("12"));
    state.check();
    const LabControl control = state.newQuestionControl();
    EXPECT_EQ(control.id, "new_question");
    EXPECT_EQ(control.label, "Another question");
    EXPECT_EQ(control.kind, LabKind::Action);
    EXPECT_EQ(control.mode, "practise");
    control.run();
    EXPECT_EQ(state.question().kind, 1);
    EXPECT_FALSE(state.right().has_value());
    EXPECT_TRUE(state.typed().isEmpty());
}

TEST(PracticeState, TheShortFormReportsOnlyAfterACheck) {
    PracticeSetup s = setup();
    s.shortTheirAnswer = true;
    s.questionAnswerReading = false;
    PracticeState state(std::move(s), 1);
    state.setTyped(QStringLiteral("12"));
    EXPECT_EQ(reading(state, "their_answer"), std::nullopt);
    EXPECT_EQ(reading(state, "question_answer"), std::nullopt);
    state.setTyped(QStringLiteral("11"));
    state.check();
    EXPECT_EQ(reading(state, "their_answer"), "not right yet");
    state.setTyped(QStringLiteral("12"));
    state.check();
    EXPECT_EQ(reading(state, "their_answer"), "right");
    const auto ids = [&] {
        QStringList out;
        for (const auto& r : state.labReadings()) out << r.id;
        return out;
    }();
    EXPECT_EQ(ids, (QStringList{"question", "their_answer"}));
}

TEST(PracticeState, AToolsOwnCheckerAndAnswerTextReplaceTheCommonOnes) {
    PracticeSetup s = setup();
    s.check = [](const PracticeQuestion&, const QString& typed) { return typed.trimmed().toLower() == "north"; };
    s.answerText = [](const PracticeQuestion&) { return QStringLiteral("north"); };
    PracticeState state(std::move(s), 1);
    state.setTyped(QStringLiteral("12"));
    state.check();
    EXPECT_EQ(state.right(), false);
    state.setTyped(QStringLiteral(" North"));
    state.check();
    EXPECT_EQ(state.right(), true);
    EXPECT_EQ(state.answerText(), "north");
}

TEST(PracticeState, TheSeedFixesTheQuestions) {
    const PracticeSetup seeded{.next = practiceMaker([](SeededRandom& rng, std::optional<int>) {
        return PracticeQuestion{.kind = int(rng.nextInt(1000)), .answer = 1};
    })};
    PracticeState a(seeded, 42), b(seeded, 42);
    EXPECT_EQ(a.question().kind, b.question().kind);
    {
        FixedOpeningSeed fixed(42);
        EXPECT_EQ(PracticeState::openingSeed(), 42u);
        PracticeState c(seeded, PracticeState::openingSeed());
        EXPECT_EQ(c.question().kind, a.question().kind);
    }
}

TEST(ModeControl, MapsEachModeNameToItsLabelInOrder) {
    QString mode = QStringLiteral("explore");
    const LabControl control = modeControl({{QStringLiteral("explore"), QStringLiteral("Explore")},
                                            {QStringLiteral("practise"), QStringLiteral("Practise")}},
                                           [&] { return mode; }, [&](const QString& m) { mode = m; });
    EXPECT_EQ(control.id, "mode");
    EXPECT_EQ(control.label, "Mode");
    EXPECT_FALSE(control.mode.has_value());
    EXPECT_EQ(control.accept(Json("Practise")), Json("practise"));
    EXPECT_TRUE(control.accept(Json("later")).is_null());
    control.set(Json("practise"));
    EXPECT_EQ(mode, "practise");
}

} // namespace
} // namespace qb
