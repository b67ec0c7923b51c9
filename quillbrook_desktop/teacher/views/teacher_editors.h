#pragma once

#include "quillbrook_desktop/teacher/assessment_records.h"
#include "quillbrook_desktop/teacher/question_records.h"

#include <QWidget>

#include <functional>

namespace qb {

// Where the teacher views open the editors of an assessment and of a
// question: the page is made by a settable maker and pushed, not awaited,
// on the application's page stack. Until the editors are installed the
// makers give a page with the common "coming" panel and a back button.
using AssessmentEditorMaker = std::function<QWidget*(const TAssessment& assessment, bool isNew)>;
using QuestionEditorMaker = std::function<QWidget*(const TQuestion& question, bool isNew)>;

// An empty maker puts the "coming" page back.
void setAssessmentEditor(AssessmentEditorMaker maker);
void setQuestionEditor(QuestionEditorMaker maker);
// The makers installed (empty: the "coming" page).
const AssessmentEditorMaker& assessmentEditor();
const QuestionEditorMaker& questionEditor();

// Push the editor on the page stack that holds `context`; nothing when no
// page stack holds it.
void openAssessmentEditor(QWidget* context, const TAssessment& assessment, bool isNew);
void openQuestionEditor(QWidget* context, const TQuestion& question, bool isNew);

// The page that stands in for an editor still to come: a bar with a back
// button and the page's title, over the "coming" panel.
QWidget* comingEditorPage(const QString& icon, const QString& title, const QString& body);

} // namespace qb
