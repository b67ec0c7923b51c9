#pragma once

#include "quillbrook/core/notifier.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/lab/lab_records.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

// Numeric: typed answers with "Check" and "Show me" (a choice question among
// them is answered by a pick). ChoiceOnly: every question is multiple choice,
// answered by one pick.
enum class PracticeForm { Numeric, ChoiceOnly };

// How a tool's practice departs from the common one. A tool fills only what
// differs.
struct PracticeSetup {
    using Maker = std::function<std::shared_ptr<const PracticeQuestion>(SeededRandom&, std::optional<int> previous)>;

    PracticeForm form = PracticeForm::Numeric;
    // The tool's `random`: a question of a kind other than `previous`. Use
    // practiceMaker to wrap a function that returns the question by value.
    Maker next{};
    // Judges typed text (or a picked option). Empty: choiceCheck for a
    // choice question, else numericCheck within `tolerance`.
    std::function<bool(const PracticeQuestion&, const QString&)> check{};
    Tolerance tolerance{};
    // Whether a typed text can be judged at all. Empty: always. A check of a
    // text it refuses clears the verdict instead of judging it.
    std::function<bool(const PracticeQuestion&, const QString&)> readable{};
    // The answer text: answerText at `places`, unless the tool writes its own.
    int places = 1;
    std::function<QString(const PracticeQuestion&)> answerText{};
    // Whether the answer text carries script markup ("10101_{2}"): the
    // working's answer line then lowers and raises its groups.
    bool answerMarkup = false;
    // "their_answer" as "right" or "not right yet", present only after a
    // check, instead of the answer and its verdict.
    bool shortTheirAnswer = false;
    // Whether the tool reports "question_answer".
    bool questionAnswerReading = true;
    // Whether a wrong check shows the working (and with it the answer).
    // False, the safe default: only a right check or "Show me" does, so a
    // junk answer never reveals it. A tool whose practice opens the working
    // after any check says so.
    bool workingAfterWrong = false;
    // Whether a pick of a choice question, right or wrong, shows the working
    // even where a wrong typed answer does not (workingAfterWrong false).
    // A choice-only practice always explains its question after a pick.
    bool workingAfterPick = false;
    // Whether a choice question's options stay open after a pick: each is
    // lettered ("A.  …"), can be picked again (the last pick is the
    // verdict), and only the picked one is tinted; "Show me" stands under
    // them, a wrong pick reads as a wrong typed answer, and the "question"
    // reading lists the lettered options on lines of their own.
    bool openOptions = false;
    // Whether the working of a choice question ends with "Answer: " and the
    // right option; false: its working lines already name it.
    bool choiceAnswerLine = true;
};

// Wraps a tool's `random` that returns its question class (PracticeQuestion
// or a class derived from it) by value.
template <typename F>
PracticeSetup::Maker practiceMaker(F random) {
    return [random = std::move(random)](SeededRandom& rng, std::optional<int> previous) {
        using Q = std::decay_t<decltype(random(rng, previous))>;
        return std::shared_ptr<const PracticeQuestion>(std::make_shared<const Q>(random(rng, previous)));
    };
}

// The setup of a tool whose question class Q draws its own questions
// (`Q::random`), judges a typed answer (`check`) and writes its answer
// (`answerText`); `setup` gives the rest.
template <typename Q>
PracticeSetup ownQuestionRules(PracticeSetup setup) {
    setup.next = practiceMaker(&Q::random);
    setup.check = [](const PracticeQuestion& q, const QString& typed) { return static_cast<const Q&>(q).check(typed); };
    setup.answerText = [](const PracticeQuestion& q) { return static_cast<const Q&>(q).answerText(); };
    return setup;
}

// The practise mode's state: the question, the typed answer, the pick, the
// verdict and whether the working was asked for, and the lab pieces that
// read and drive them. Every change notifies, so the tool and its practice
// views rebuild.
class PracticeState : public Notifier {
    Q_OBJECT
public:
    // Draws the first question (no previous kind) with a generator of this seed.
    PracticeState(PracticeSetup setup, std::uint64_t seed, QObject* parent = nullptr);

    // The seed of a tool's generator for one opening: random, unless a test
    // fixed it with FixedOpeningSeed.
    static std::uint64_t openingSeed();

    const PracticeSetup& setup() const { return setup_; }
    PracticeForm form() const { return setup_.form; }
    // The generator; a tool may also draw random parts of its model with it.
    SeededRandom& rng() { return rng_; }

    const PracticeQuestion& question() const { return *question_; }
    // Counts the questions drawn: changes with every new question.
    int serial() const { return serial_; }
    // The question as the tool's own class (the type its maker returns).
    template <typename Q>
    const Q& questionAs() const {
        return static_cast<const Q&>(*question_);
    }

    // The answer field's text. Typing does not rebuild.
    const QString& typed() const { return typed_; }
    void setTyped(const QString& text) { typed_ = text; }
    const std::optional<QString>& picked() const { return picked_; }
    // The typed text as it was at the last check that gave a verdict.
    const QString& checked() const { return checked_; }
    // The verdict on the current question: the last check or pick; none
    // before either.
    std::optional<bool> right() const { return right_; }
    bool shown() const { return shown_; }
    // Whether the working is on show: after a check (a right one only, when
    // the tool asks), a pick or "Show me".
    bool workingShown() const {
        const bool pickOpens = picked_ && (setup_.workingAfterPick || setup_.form == PracticeForm::ChoiceOnly);
        return shown_ || (right_ && (*right_ || setup_.workingAfterWrong || pickOpens));
    }

    // Whether this text (typed or picked) answers the current question.
    bool judge(const QString& answer) const;
    // Judges the typed answer; the text stays, so it can be changed and
    // checked again.
    void check();
    // Shows the working without a verdict.
    void showMe();
    // Picks an option of a choice question: once per question, unless the
    // options stay open. False, with nothing changed, after a pick (options
    // not open) or for a text that is no option.
    bool pick(const QString& option);
    // A question of another kind; the field, pick, verdict and "shown" cleared.
    void nextQuestion();

    QString answerText() const;

    // The practise readings: "question", "question_answer" (unless the tool
    // has none) and "their_answer", in that order, in mode "practise".
    std::vector<LabReading> labReadings() const;
    // "new_question": "Another question", an action in mode "practise".
    LabControl newQuestionControl();

    // The widgets that show the question and the learner's answer, and the
    // answer's line of the working, for the lab's pointer.
    void setQuestionAnchors(QObject* question, QObject* theirAnswer);
    void setAnswerAnchor(QObject* answer);

    // The verdict as it applies to the answer standing now: the pick's, or
    // the last check's while the field still holds the text it judged; none
    // once the field is edited. What the assistant is told.
    std::optional<bool> verdictOfShown() const;

private:
    QString theirAnswer() const;

    PracticeSetup setup_;
    SeededRandom rng_;
    std::shared_ptr<const PracticeQuestion> question_;
    QString typed_;
    QString checked_;
    std::optional<QString> picked_;
    std::optional<bool> right_;
    bool shown_ = false;
    int serial_ = 1;
    QPointer<QObject> questionAnchor_;
    QPointer<QObject> theirAnchor_;
    QPointer<QObject> answerAnchor_;
};

// Fixes PracticeState::openingSeed() while it lives, so a tool opened through
// the catalogue in a test draws known questions.
class FixedOpeningSeed {
public:
    explicit FixedOpeningSeed(std::uint64_t seed);
    ~FixedOpeningSeed();
    FixedOpeningSeed(const FixedOpeningSeed&) = delete;
    FixedOpeningSeed& operator=(const FixedOpeningSeed&) = delete;

private:
    std::optional<std::uint64_t> before_;
};

// The "mode" control of a tool with pages: "Mode", its options each page's
// name and switch label in the switch's order.
LabControl modeControl(LabOptions modes, std::function<QString()> value, std::function<void(const QString&)> set);

} // namespace qb
