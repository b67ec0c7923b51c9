#include "quillbrook_desktop/teacher/views/teacher_editors.h"

#include "quillbrook/ui/page_stack.h"

#include <stdexcept>

namespace qb {

namespace {

AssessmentEditorMaker& assessmentMaker() {
    static AssessmentEditorMaker maker;
    return maker;
}

QuestionEditorMaker& questionMaker() {
    static QuestionEditorMaker maker;
    return maker;
}

void pushPage(QWidget* context, QWidget* page) {
    PageStack* stack = PageStack::of(context);
    if (!stack) {
        delete page;
        return;
    }
    // Pushed, not awaited: the editor saves on its own.
    (void)stack->push(page);
}

} // namespace

void setAssessmentEditor(AssessmentEditorMaker maker) { assessmentMaker() = std::move(maker); }
void setQuestionEditor(QuestionEditorMaker maker) { questionMaker() = std::move(maker); }
const AssessmentEditorMaker& assessmentEditor() { return assessmentMaker(); }
const QuestionEditorMaker& questionEditor() { return questionMaker(); }

void openAssessmentEditor(QWidget* context, const TAssessment& assessment, bool isNew) {
    // The program installs the editor at start; a view that reaches this
    // without one is a wiring fault, not something a teacher should meet.
    if (!assessmentMaker()) throw std::logic_error("the assessment editor is not installed");
    QWidget* page = assessmentMaker()(assessment, isNew);
    page->setObjectName(QStringLiteral("assessmentEditor"));
    pushPage(context, page);
}

void openQuestionEditor(QWidget* context, const TQuestion& question, bool isNew) {
    if (!questionMaker()) throw std::logic_error("the question editor is not installed");
    QWidget* page = questionMaker()(question, isNew);
    page->setObjectName(QStringLiteral("questionEditor"));
    pushPage(context, page);
}

} // namespace qb
