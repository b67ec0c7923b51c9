#pragma once

#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/question_records.h"

#include <QWidget>

#include <functional>

namespace qb {

// Where the teacher views open the editors of an assessment and of a
// question: the page is made by a settable maker and pushed, not awaited,
// on the application's page stack. The program installs both makers at
// start; opening an editor with none installed is a wiring fault and throws.
using AssessmentEditorMaker = std::function<QWidget*(const TAssessment& assessment, bool isNew)>;
using QuestionEditorMaker = std::function<QWidget*(const TQuestion& question, bool isNew)>;

// An empty maker uninstalls the editor (tests).
void setAssessmentEditor(AssessmentEditorMaker maker);
void setQuestionEditor(QuestionEditorMaker maker);
// The makers installed (empty: the "coming" page).
const AssessmentEditorMaker& assessmentEditor();
const QuestionEditorMaker& questionEditor();

// Push the editor on the page stack that holds `context`; nothing when no
// page stack holds it.
void openAssessmentEditor(QWidget* context, const TAssessment& assessment, bool isNew);
void openQuestionEditor(QWidget* context, const TQuestion& question, bool isNew);

} // namespace qb
