#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/exam/paper_exam_session.h"

class QWidget;

namespace qb {

// What the exam pages opened from the hall and the ready screen are made
// with: the program leaves both empty (system clock, real timers, the
// application's lifecycle); tests give their own.
struct ExamPageOptions {
    ExamRoomOptions room;
    PaperExamOptions paper;
};
ExamPageOptions& examPageOptions();

// The page a running or new exam sitting is sat on, chosen by its skin
// alone: the exam room for "jamb", the paper exam page for anything else.
QWidget* examPageFor(const Sitting& sitting);

} // namespace qb
