// The teacher's reminders page with its new-reminder dialog, and the notes
// and books list with its editor (the teacher's own note, and another
// teacher's book read-only), with the demo teacher signed in.
#include "tools/screens/screens.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/teacher/pages/materials/material_editor_page.h"
#include "quillbrook_desktop/teacher/pages/materials/materials_page.h"
#include "quillbrook_desktop/teacher/pages/reminders/new_reminder_dialog.h"
#include "quillbrook_desktop/teacher/pages/reminders/reminders_page.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

// The demo teacher's window, wide, at a section.
void teacherSection(ScreensContext& c, qb::TeacherSection section) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    c.resizeWindow(ScreensContext::kWide);
    shell->nav().go(section);
}

void remindersScenes(ScreensContext& c) {
    teacherSection(c, qb::TeacherSection::reminders);
    c.waitFor(
        [&] {
            auto* page = c.find<qb::TeacherRemindersPage>();
            return page && page->isVisible() && page->loader()->state() == qb::OnlineLoader::State::done;
        },
        QStringLiteral("the reminders list"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-reminders"));

    // The dialog: a weekly reminder for Friday and Monday with a note.
    c.find<qb::TeacherRemindersPage>()->findChild<QPushButton*>(QStringLiteral("newReminderButton"))->click();
    c.waitFor([&] { return c.find<qb::NewReminderDialog>() && c.find<qb::NewReminderDialog>()->isVisible(); },
              QStringLiteral("the new-reminder dialog"));
    auto* dialog = c.find<qb::NewReminderDialog>();
    dialog->titleBox()->setText(QStringLiteral("Collect the SS2 Gold lab reports"));
    dialog->repeatButton(QStringLiteral("weekly"))->click();
    dialog->dayChip(QStringLiteral("fri"))->click();
    dialog->dayChip(QStringLiteral("mon"))->click();
    dialog->noteBox()->setPlainText(QStringLiteral("Bring the marking scheme."));
    c.pause(500);
    c.save(QStringLiteral("teacher-new-reminder"));
    dialog->cancelButton()->click();
    c.pause(400);
}

void materialsScenes(ScreensContext& c) {
    teacherSection(c, qb::TeacherSection::materials);
    c.waitFor(
        [&] {
            auto* page = c.find<qb::MaterialsPage>();
            return page && page->isVisible() && !page->shown().isEmpty();
        },
        QStringLiteral("the notes and books"));
    c.pause(600);
    c.saveBothSizes(QStringLiteral("teacher-materials"));

    const auto openEditor = [&](const QString& uuid, const QString& name, bool andBelow) {
        auto* page = c.find<qb::MaterialsPage>();
        for (const qb::TMaterial& m : page->shown())
            if (m.uuid == uuid) page->openEditor(m);
        const auto editor = [&]() -> qb::MaterialEditorPage* {
            for (auto* shown : c.app().findChildren<qb::MaterialEditorPage*>())
                if (shown->isVisible() && shown->working().uuid == uuid) return shown;
            return nullptr;
        };
        c.waitFor([&] { return editor() != nullptr; }, QStringLiteral("the editor"));
        c.pause(700);
        c.save(name);
        QPointer<qb::MaterialEditorPage> open = editor();
        if (andBelow) {
            // The body and how students see it, at the foot of the page.
            if (auto* scroll = open->findChild<QScrollArea*>()) scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            c.pause(500);
            c.save(name + QStringLiteral("-body"));
        }
        if (qb::PageStack* stack = qb::PageStack::of(open)) stack->pop();
        c.waitFor([&] { return !open || !open->isVisible(); }, QStringLiteral("the list again"));
        c.pause(400);
    };
    openEditor(QStringLiteral("demo-m-1"), QStringLiteral("teacher-material-editor"), true);
    openEditor(QStringLiteral("demo-m-3"), QStringLiteral("teacher-material-read-only"), false);
}

} // namespace

QB_SCREEN_SCENE(950, "teacher-reminders", remindersScenes);
QB_SCREEN_SCENE(955, "teacher-materials", materialsScenes);
