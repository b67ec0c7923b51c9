#include "quillbrook_desktop/teacher/views/teacher_editors.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/views/back_bar.h"
#include "quillbrook_desktop/teacher/views/teacher_marks.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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
    QWidget* page = nullptr;
    if (assessmentMaker()) {
        page = assessmentMaker()(assessment, isNew);
    } else {
        const KindLook look = kindLook(assessment.kind);
        const QString title = isNew ? QStringLiteral("New ") + look.label.toLower()
                              : assessment.title.trimmed().isEmpty() ? QStringLiteral("Untitled")
                                                                     : assessment.title;
        page = comingEditorPage(look.icon, title,
                                QStringLiteral("Setting and changing examinations, tests and practice comes "
                                               "with the next update."));
    }
    page->setObjectName(QStringLiteral("assessmentEditor"));
    pushPage(context, page);
}

void openQuestionEditor(QWidget* context, const TQuestion& question, bool isNew) {
    QWidget* page = nullptr;
    if (questionMaker()) {
        page = questionMaker()(question, isNew);
    } else {
        page = comingEditorPage(QStringLiteral("quiz"), isNew ? QStringLiteral("New question") : QStringLiteral("Question"),
                                QStringLiteral("Writing and changing questions comes with the next update."));
    }
    page->setObjectName(QStringLiteral("questionEditor"));
    pushPage(context, page);
}

QWidget* comingEditorPage(const QString& icon, const QString& title, const QString& body) {
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette colours = page->palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(palette::page));
    page->setPalette(colours);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    auto* bar = new QHBoxLayout;
    bar->addWidget(makeBackButton(page, QStringLiteral("Back"), page));
    auto* heading = new StyledLabel(title, Qb::title(), page);
    heading->setObjectName(QStringLiteral("editorTitle"));
    heading->setElide(Qt::ElideRight);
    bar->addWidget(heading, 1);
    column->addLayout(bar);
    column->addWidget(new ComingPanel(icon, QColor::fromRgba(palette::primary), title, body));
    column->addStretch(1);
    return page;
}

} // namespace qb
