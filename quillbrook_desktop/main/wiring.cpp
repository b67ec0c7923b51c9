#include "quillbrook_desktop/main/wiring.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook_desktop/screens/daily/daily_page.h"
#include "quillbrook_desktop/screens/exam/exam_result_page.h"
#include "quillbrook_desktop/screens/exam/hall/jamb_ready_screen.h"
#include "quillbrook_desktop/screens/exam/jamb_exam_screen.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"
#include "quillbrook_desktop/screens/exam/utme/exam_date_prompt.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/subjects/study_guide_page.h"
#include "quillbrook_desktop/screens/tools/catalogue.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"
#include "quillbrook_desktop/teacher/pages/authoring/question_editor_page.h"
#include "quillbrook_desktop/teacher/pages/marking/marking_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/tessel/cards.h"
#include "quillbrook_desktop/tessel/tour.h"

#include <QPointer>

#include <memory>

namespace qb {

namespace {

TeacherSection sectionOf(TesselTeacherSection section) {
    switch (section) {
    case TesselTeacherSection::teaching: return TeacherSection::teaching;
    case TesselTeacherSection::assessments: return TeacherSection::assessments;
    case TesselTeacherSection::results: return TeacherSection::results;
    case TesselTeacherSection::bank: return TeacherSection::bank;
    case TesselTeacherSection::materials: return TeacherSection::materials;
    case TesselTeacherSection::reminders: return TeacherSection::reminders;
    case TesselTeacherSection::reports: return TeacherSection::reports;
    }
    return TeacherSection::home;
}

// The teacher window as the assistant's cards reach it: its navigator, its
// session's sync, and the editor and marking pages pushed on the
// application's page stack. Both objects are watched: a card still running
// when the teacher signs out finds them gone and does nothing more.
class TeacherWindowCards : public TesselTeacherShell {
public:
    TeacherWindowCards(TeacherNav* nav, TeacherApp* app) : nav_(nav), app_(app) {}

    void go(TesselTeacherSection section, std::optional<QString> arg) override {
        if (nav_) nav_->go(sectionOf(section), arg ? QVariant(*arg) : QVariant());
    }

    QCoro::Task<void> sync(bool packsToo) override {
        QPointer<TeacherApp> app = app_;
        if (app) co_await app->sync(packsToo);
    }

    std::optional<TesselAssessment> assessment(const QString& uuid) override {
        if (!app_) return std::nullopt;
        const std::optional<TAssessment> found = app_->assessment(uuid);
        if (!found) return std::nullopt;
        return TesselAssessment{found->uuid, int(found->sat), !app_->results(found->uuid).isEmpty()};
    }

    QCoro::Task<void> openEditor(QWidget* context, QString uuid) override {
        co_await push(context, uuid, [](const TAssessment& a) -> QWidget* { return new AssessmentEditorPage(a, false); });
    }

    QCoro::Task<void> openMarking(QWidget* context, QString uuid) override {
        co_await push(context, uuid, [](const TAssessment& a) -> QWidget* { return new MarkingPage(a); });
    }

private:
    QCoro::Task<void> push(QWidget* context, QString uuid, std::function<QWidget*(const TAssessment&)> make) {
        QPointer<TeacherApp> app = app_;
        PageStack* stack = context ? PageStack::of(context) : nullptr;
        if (!app || !stack) co_return;
        const std::optional<TAssessment> found = app->assessment(uuid);
        if (!found) co_return;
        co_await stack->push(make(*found));
    }

    QPointer<TeacherNav> nav_;
    QPointer<TeacherApp> app_;
};

std::shared_ptr<TesselTeacherShell> teacherWindowOf(QWidget* context) {
    if (!context) return nullptr;
    // Only from inside the teacher window: a page pushed over it sees no
    // navigator, and its cards are run again from the window.
    TeacherNav* nav = TeacherNavScope::maybeRead(context);
    TeacherApp* app = TeacherScope::maybeRead(context);
    if (!nav || !app) return nullptr;
    return std::make_shared<TeacherWindowCards>(nav, app);
}

// The catalogue as lessons offer it: a lesson's link to a tool opens the
// tool in its host over the lesson.
QList<LessonPage::Tool> lessonTools() {
    QList<LessonPage::Tool> out;
    for (const ToolInfo& tool : tools()) {
        const ToolInfo* row = &tool; // the catalogue lives as long as the process
        out.append(LessonPage::Tool{tool.id, tool.title, [row] { return row->route(); }});
    }
    return out;
}

} // namespace

void wireScreens(const Clock& clock) {
    // The assistant's cards are in its views, which the pages link for their
    // assistant buttons, so the cards reach the pages above through these.
    TesselCardPages& pages = tesselCardPages();
    // The result and review pages link the assistant's views.
    pages.practice = [](const Sitting& sitting) -> QWidget* { return new PracticePage(sitting); };
    // The daily set links the practice player, and through it the assistant.
    pages.daily = [](const Sitting& sitting) -> QWidget* { return new DailyPage(sitting); };
    // The exam hall is in the sitting screens' group, which links the assistant.
    pages.jambReady = [](QList<UtmePlanEntry> sections, UtmeFormat format) -> QWidget* {
        return new JambReadyScreen(std::move(sections), std::move(format));
    };
    // The lesson screens link the assistant's views.
    pages.openLesson = [](QWidget* context, LessonInfo lesson) { return openLesson(context, std::move(lesson)); };
    // The library's video action likewise, so the assistant's views link no
    // page library at all.
    pages.playVideo = [](QWidget* context, KbVideo video) { return playVideo(context, std::move(video)); };
    // The tool host links the assistant's views, and the catalogue every tool.
    pages.tool = [](const QString& id) -> std::function<QWidget*()> {
        const ToolInfo* tool = findTool(id);
        if (!tool) return {};
        return [tool] { return tool->route(); };
    };
    // The teacher's shell links the assistant's views (its sidebar card).
    pages.teacher = teacherWindowOf;
    // The moment card and the card runner share a library, but the runner
    // acts only through the openers above, so it is handed over with them.
    MomentCard::setCardRunner([](QWidget* context, const TesselCard& card) {
        spawn(runTesselCard(context, card), "moment card");
    });
    // The teacher views are below the authoring pages, which build on them,
    // yet the views' buttons open the editors.
    AssessmentEditorPage::install();
    QuestionEditorPage::install();
    // The lesson page does not link the tool catalogue (every tool), whose
    // tools its links open.
    LessonPage::setTools(lessonTools());
    // The study guide does not link the sitting screens' group, whose UTME
    // screens hold the exam-date prompt it shows.
    StudyGuidePage::setExamDatePrompt([clock = &clock] { return new ExamDatePrompt(clock); });
    // The practice player is below the daily page, which builds on it, yet a
    // daily set left half-way, carried on from a new practice set, plays there.
    PracticePage::dailyPlayer() = [](const Sitting& sitting) -> QWidget* { return new DailyPage(sitting); };
    // The room falls back to the UTME result screen; the program shows the
    // exam result page, which reviews any sitting of the room.
    JambExamScreen::resultScreen() = [](const Sitting& sitting) -> QWidget* { return new ExamResultPage(sitting); };
}

QList<WiredHook> screenHooks() {
    const TesselCardPages& pages = tesselCardPages();
    return {
        {QStringLiteral("assistant cards: practice page"), bool(pages.practice)},
        {QStringLiteral("assistant cards: daily page"), bool(pages.daily)},
        {QStringLiteral("assistant cards: UTME ready screen"), bool(pages.jambReady)},
        {QStringLiteral("assistant cards: lessons"), bool(pages.openLesson)},
        {QStringLiteral("assistant cards: videos"), bool(pages.playVideo)},
        {QStringLiteral("assistant cards: tools"), bool(pages.tool)},
        {QStringLiteral("assistant cards: teacher window"), bool(pages.teacher)},
        {QStringLiteral("moment card: card runner"), bool(MomentCard::cardRunner())},
        {QStringLiteral("teacher views: assessment editor"), bool(assessmentEditor())},
        {QStringLiteral("teacher views: question editor"), bool(questionEditor())},
        {QStringLiteral("lesson page: tools"), !LessonPage::tools().isEmpty()},
        {QStringLiteral("study guide: exam-date prompt"), bool(StudyGuidePage::examDatePrompt())},
        {QStringLiteral("practice page: daily page"), bool(PracticePage::dailyPlayer())},
        {QStringLiteral("exam room: result page"), bool(JambExamScreen::resultScreen())},
    };
}

} // namespace qb
