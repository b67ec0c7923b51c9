#pragma once

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_state.h"

namespace qb {

// The practice of a tool whose working waits for the answer: "their_answer"
// says only "right" or "not right yet", there is no "question_answer"
// reading, and a wrong check shows no working (a right check or "Show me"
// does). Sets those three on `setup` and keeps the rest of it.
inline PracticeSetup answerFirstRules(PracticeSetup setup = {}) {
    setup.shortTheirAnswer = true;
    setup.questionAnswerReading = false;
    setup.workingAfterWrong = false;
    return setup;
}

// The practice texts whose waiting line says the working comes with the
// answer, or when asked for.
inline PracticeTexts waitingForAnswerTexts() {
    PracticeTexts texts;
    texts.waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    return texts;
}

} // namespace qb
