#include "quillbrook_desktop/shell/section_pages.h"

#include "quillbrook_desktop/screens/exam/hall/exam_hall_page.h"
#include "quillbrook_desktop/screens/exam/school/school_tests_page.h"
#include "quillbrook_desktop/screens/home/achievements_page.h"
#include "quillbrook_desktop/screens/home/history_page.h"
#include "quillbrook_desktop/screens/home/home_page.h"
#include "quillbrook_desktop/screens/home/progress_page.h"
#include "quillbrook_desktop/screens/library/knowledge_page.h"
#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"
#include "quillbrook_desktop/screens/settings/family_page.h"
#include "quillbrook_desktop/screens/settings/settings_page.h"
#include "quillbrook_desktop/screens/practice/study_page.h"
#include "quillbrook_desktop/screens/subjects/study_guide_page.h"
#include "quillbrook_desktop/screens/subjects/subjects_page.h"
#include "quillbrook_desktop/screens/tools/tools_page.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QWidget>

#include <functional>
#include <map>

namespace qb {

namespace {

QWidget* comingPage(Section section) {
    auto* panel = new ComingPanel(sectionIcon(section), QColor::fromRgba(palette::primary), sectionLabel(section),
                                  QStringLiteral("This part of Quillbrook is on its way."));
    return new PageBody({panel});
}

} // namespace

// One line per built page; every other section shows the coming panel.
QWidget* makeSectionPage(Section section) {
    static const std::map<Section, std::function<QWidget*()>> pages = {
        {Section::home, [] { return new HomePage; }},
        {Section::study, [] { return new StudyPage; }},
        {Section::exam, [] { return new ExamHallPage; }},
        {Section::lessons, [] { return new LessonsPage; }},
        {Section::progress, [] { return new ProgressPage; }},
        {Section::history, [] { return new HistoryPage; }},
        {Section::achievements, [] { return new AchievementsPage; }},
        {Section::knowledge, [] { return new KnowledgePage; }},
        {Section::guide, [] { return new StudyGuidePage; }},
        {Section::subjects, [] { return new SubjectsPage; }},
        {Section::family, [] { return new FamilyPage; }},
        {Section::settings, [] { return new SettingsPage; }},
        {Section::school, [] { return new SchoolTestsPage; }},
        {Section::tools, [] { return new ToolsPage; }},
    };
    const auto found = pages.find(section);
    return found != pages.end() ? found->second() : comingPage(section);
}

} // namespace qb
