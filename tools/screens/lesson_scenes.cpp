// The lessons as a new student meets them against the demo: the subject
// grid, a subject's lessons by class, a lesson with mathematics in the web
// view, the assistant asked about it beside it, the next lesson, and the same
// lesson in its plain form.
#include "tools/screens/screens.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/screens/library/lessons/lesson_page.h"
#include "quillbrook_desktop/screens/library/lessons/lessons_page.h"
#include "quillbrook_desktop/shell/shell.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"
#include "quillbrook_desktop/theme/prefs_scope.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

qb::LessonPage* waitForLesson(ScreensContext& c, qint64 id) {
    // A page just replaced may linger, hidden, until it is deleted.
    qb::LessonPage* page = nullptr;
    c.waitFor([&] {
        page = nullptr;
        for (auto* shown : c.app().findChildren<qb::LessonPage*>())
            if (shown->info().id == id && shown->isVisible()) page = shown;
        return page && page->mode().has_value();
    }, QStringLiteral("lesson %1").arg(id), 90000);
    return page;
}

void lessonScenes(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.app().resize(1280, 800);
    auto* entry = c.find<QWidget>(QStringLiteral("section-Lessons"));
    if (!entry) throw SceneFailed("no Lessons entry in the sidebar");
    QTest::mouseClick(entry, Qt::LeftButton);
    c.waitFor([&] { return c.find<QWidget>(QStringLiteral("subjectGrid")) != nullptr; }, QStringLiteral("the subject grid"));
    c.pause(400);
    c.save(QStringLiteral("lessons-grid"));

    // Mathematics: its lessons by class, the student's own class first.
    auto* maths = c.find<QWidget>(QStringLiteral("subjectTile:2"));
    if (!maths) throw SceneFailed("no Mathematics tile");
    QTest::mouseClick(maths, Qt::LeftButton, {}, maths->rect().center());
    c.waitFor([&] { return c.find<QWidget>(QStringLiteral("levelPanel:SS3")) != nullptr; }, QStringLiteral("the levels"));
    c.pause(400);
    c.save(QStringLiteral("lessons-levels"));

    // The laws of logarithms in the web view, then the next lesson of SS3.
    auto* row = c.find<qb::LessonRow>(QStringLiteral("lessonRow:203"));
    if (!row) throw SceneFailed("no lesson 203");
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    qb::LessonPage* lesson = waitForLesson(c, 203);
    if (lesson->mode() != true) throw SceneFailed("the lesson did not open in the web view");
    c.waitFor([&] { return lesson->sent() > 0; }, QStringLiteral("the lesson sent to its page"), 60000);
    c.pause(2500); // the page typesets its mathematics
    c.save(QStringLiteral("lesson-web"));
    // The student asks about the lesson: the assistant opens beside it.
    if (auto* ask = lesson->findChild<QAbstractButton*>(QStringLiteral("askAboutLesson"))) {
        ask->click();
        c.pause(2500); // the panel slides in and the first answer arrives
        c.save(QStringLiteral("lesson-ask-tessel"));
        // A click on the scrim beside it closes it, before the lesson goes on.
        if (auto* beside = c.find<QWidget>(QStringLiteral("TesselBeside")))
            QTest::mouseClick(beside, Qt::LeftButton, {}, QPoint(20, beside->height() / 2));
        c.waitFor([&] {
            auto* beside = c.find<QWidget>(QStringLiteral("TesselBeside"));
            return !beside || !beside->isVisible();
        },
                  QStringLiteral("the assistant beside the lesson to close"));
        c.pause(400);
    }
    auto* next = lesson->findChild<QAbstractButton*>(QStringLiteral("nextLesson"));
    if (!next) throw SceneFailed("no Next button on lesson 203");
    next->click();
    qb::LessonPage* following = waitForLesson(c, 204);
    c.waitFor([&] { return following->sent() > 0; }, QStringLiteral("the next lesson sent"), 60000);
    c.pause(2000);
    c.save(QStringLiteral("lesson-web-next"));

    // Where the web view cannot start: the plain lesson.
    auto previous = qb::LessonPage::playerAvailable();
    qb::LessonPage::playerAvailable() = []() -> QCoro::Task<bool> { co_return false; };
    auto* back = following->findChild<QAbstractButton*>(QStringLiteral("beforeLesson"));
    if (!back) throw SceneFailed("no Before button on lesson 204");
    back->click();
    qb::LessonPage* shownNow = waitForLesson(c, 203);
    c.pause(600);
    c.save(QStringLiteral("lesson-plain"));
    qb::LessonPage::playerAvailable() = previous;
    if (auto* close = shownNow->findChild<QAbstractButton*>(QStringLiteral("closeButton"))) close->click();
    c.pause(400);
    c.app().resize(windowSize);
}

// The assistant's answer beside a lesson, in Large text, at both sizes.
void lessonAnswerInLargeText(ScreensContext& c) {
    auto* shell = c.find<qb::Shell>();
    qb::StudyApp* study = c.accounts().studyApp();
    if (!shell || !study || !study->lessons()) throw SceneFailed("no student shell with lessons");
    std::optional<qb::LessonInfo> quadratic;
    for (const qb::LessonInfo& info : study->lessons()->list())
        if (info.id == 202) quadratic = info;
    if (!quadratic) throw SceneFailed("no lesson 202");
    qb::DeskPrefs& prefs = qb::PrefsScope::of(shell);
    const double before = prefs.textScale();
    prefs.update({.textScale = qb::DeskPrefs::kTextScaleMax});
    c.resizeWindow(ScreensContext::kWide);
    qb::spawn(qb::openLesson(shell, *quadratic), "open a lesson");
    qb::LessonPage* lesson = waitForLesson(c, 202);
    c.waitFor([&] { return lesson->mode() == false || lesson->sent() > 0; }, QStringLiteral("the lesson shown"), 60000);
    qb::TesselUi* ui = qb::TesselUi::active();
    const int messages = ui ? int(ui->tessel().messages().size()) : 0;
    auto* askButton = lesson->findChild<QAbstractButton*>(QStringLiteral("askAboutLesson"));
    if (!askButton) throw SceneFailed("no Ask button on the lesson");
    askButton->click();
    if (ui)
        c.waitFor([&] {
            const auto& all = ui->tessel().messages();
            return all.size() > messages + 1 && !ui->tessel().thinking();
        }, QStringLiteral("the assistant's answer"));
    c.pause(1200); // the panel slides in and lays out its answer
    c.saveBothSizes(QStringLiteral("lesson-answer-large-text"));
    if (auto* beside = c.find<QWidget>(QStringLiteral("TesselBeside")))
        QTest::mouseClick(beside, Qt::LeftButton, {}, QPoint(20, beside->height() / 2));
    c.pause(400);
    if (auto* stack = c.find<qb::PageStack>()) stack->popUntilFirst();
    prefs.update({.textScale = before});
    c.pause(400);
}

} // namespace

QB_SCREEN_SCENE(540, "lessons", lessonScenes);
QB_SCREEN_SCENE(541, "lesson-answer-large-text", lessonAnswerInLargeText);
