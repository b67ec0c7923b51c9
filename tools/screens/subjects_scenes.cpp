// The student's subjects and study guide as a new student tries them
// against the demo: a subject hidden and shown again on "My Subjects", then
// the study guide with its subject panels, a next topic practised and left,
// and a topic's lessons.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/subjects/study_guide_page.h"
#include "quillbrook_desktop/screens/subjects/subjects_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

template <class Page>
Page& openSection(ScreensContext& c, qb::Section section, const QString& what) {
    auto* shell = c.find<qb::Shell>();
    if (!shell) throw SceneFailed("the student shell is not shown");
    shell->nav().go(section);
    c.waitFor([&] { return c.find<Page>() != nullptr && c.find<Page>()->isVisible(); }, what);
    c.pause(700);
    return *c.find<Page>();
}

void leaveToShell(ScreensContext& c) {
    auto* stack = c.find<qb::PageStack>();
    if (!stack) throw SceneFailed("no page stack");
    stack->popUntilFirst();
    c.waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return stack->depth() <= 1;
    }, QStringLiteral("the shell again"));
}

// The first subject row whose switch reacts.
QWidget* hideableRow(qb::SubjectsPage& page) {
    for (auto* toggle : page.findChildren<qb::ShowSwitch*>(QStringLiteral("show")))
        if (toggle->isEnabled()) return toggle->parentWidget()->parentWidget();
    throw SceneFailed("no subject can be hidden");
}

QString rowStatus(QWidget* row) {
    auto* label = row->findChild<qb::StyledLabel*>(QStringLiteral("subjectStatus"));
    return label ? label->text() : QString();
}

void flip(ScreensContext& c, qb::SubjectsPage& page, QWidget* row, const QString& expected) {
    const QString name = row->objectName();
    QTest::mouseClick(row->findChild<qb::ShowSwitch*>(QStringLiteral("show")), Qt::LeftButton);
    c.waitFor([&] {
        QWidget* now = page.findChild<QWidget*>(name);
        return !page.busy() && now && rowStatus(now) == expected;
    }, QStringLiteral("the subject's new state"));
    c.pause(300);
}

void subjectsScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    auto& page = openSection<qb::SubjectsPage>(c, qb::Section::subjects, QStringLiteral("the subjects page"));
    c.save(QStringLiteral("subjects"));
    const QString name = hideableRow(page)->objectName();
    flip(c, page, page.findChild<QWidget*>(name), QStringLiteral("Hidden from your screens"));
    c.save(QStringLiteral("subjects-one-hidden"));
    flip(c, page, page.findChild<QWidget*>(name), QStringLiteral("Shown"));
}

void guideScenes(ScreensContext& c) {
    c.resizeWindow(ScreensContext::kWide);
    auto& guide = openSection<qb::StudyGuidePage>(c, qb::Section::guide, QStringLiteral("the study guide"));
    c.save(QStringLiteral("study-guide"));

    // Further down: the subject panels with their next topics.
    auto* body = guide.findChild<qb::PageBody*>(QStringLiteral("guideBody"));
    QWidget* panel = nullptr;
    for (QWidget* w : guide.findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("subjectPanel:"))) {
            panel = w;
            break;
        }
    if (!body || !panel) throw SceneFailed("the guide has no subject panel");
    body->verticalScrollBar()->setValue(panel->mapTo(body->widget(), QPoint(0, 0)).y() - 24);
    c.pause(400);
    c.save(QStringLiteral("study-guide-subjects"));
    body->verticalScrollBar()->setValue(0);
    c.pause(200);

    auto* practise = guide.findChild<QAbstractButton*>(QStringLiteral("practise"));
    if (!practise) throw SceneFailed("the guide has no topic to practise");
    QTest::mouseClick(practise, Qt::LeftButton);
    c.waitFor([&] { return c.find<qb::PracticePage>() != nullptr; }, QStringLiteral("the practice page"));
    c.pause(700);
    c.save(QStringLiteral("study-guide-practice"));
    leaveToShell(c);
    c.pause(500);

    auto* lessons = c.find<qb::StudyGuidePage>()->findChild<QAbstractButton*>(QStringLiteral("lessons"));
    if (!lessons) throw SceneFailed("the guide has no lessons button");
    QTest::mouseClick(lessons, Qt::LeftButton);
    c.waitFor([&] {
        auto* videos = c.find<qb::KnowledgeVideos>();
        return c.find<qb::TopicLessonsPage>() && videos && videos->state() != qb::SearchState::running;
    }, QStringLiteral("the topic's lessons"));
    c.pause(700);
    c.save(QStringLiteral("study-guide-lessons"));
    leaveToShell(c);
}

} // namespace

// After the library scenes, before the practice scenes leave any history.
QB_SCREEN_SCENE(540, "subjects", subjectsScenes);
QB_SCREEN_SCENE(545, "study-guide", guideScenes);
