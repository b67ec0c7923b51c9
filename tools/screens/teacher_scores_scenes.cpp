// The teacher's scores section with the demo teacher signed in: the welcome
// panel before the first book, a mark sheet with a red score and a conflict
// note, the maxima dialog, and a sheet sent to Scoreloft.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "testkit/demo/demo_service.h"
#include "testkit/fake_teacher_routes.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

qb::NormalSheetEditor* sheetEditor(ScreensContext& c) {
    auto* page = c.find<qb::ScoresPage>();
    return page ? qobject_cast<qb::NormalSheetEditor*>(page->editor()) : nullptr;
}

qb::GridTextCell* scoreCell(ScreensContext& c, int row, const QString& column) {
    qb::NormalSheetEditor* editor = sheetEditor(c);
    if (!editor || !editor->grid()) throw SceneFailed("the mark sheet is not shown");
    auto* cell = qobject_cast<qb::GridTextCell*>(editor->grid()->cell(row, column));
    if (!cell) throw SceneFailed("no cell " + column.toStdString());
    return cell;
}

QString sheetStatus(ScreensContext& c) {
    qb::NormalSheetEditor* editor = sheetEditor(c);
    auto* chip = editor && editor->bar() ? editor->bar()->statusChip() : nullptr;
    return chip ? chip->text() : QString();
}

void scoresScenes(ScreensContext& c) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    qb::TeacherApp* app = c.accounts().teacherApp();
    qb::test::FakeTeacherRoutes& routes = c.demo().teacherRoutes();
    c.resizeWindow(ScreensContext::kWide);
    c.waitFor([&] { return !app->syncRunning(); }, QStringLiteral("no sync running"), 60000);

    // Before the first book: Scoreloft has none to give yet.
    const qb::Json demoBook = routes.scoreBook;
    routes.scoreBook = qb::Json{{"enabled", true}, {"message", nullptr}, {"book", nullptr}};
    app->db()->setJson(QStringLiteral("score_book"), std::nullopt);
    app->db()->set(QStringLiteral("score_book_at"), std::nullopt);
    app->scores()->setMessage(std::nullopt);
    shell->nav().go(qb::TeacherSection::scores);
    c.waitFor([&] { return c.find<qb::ScoresPage>() && !c.find<qb::ScoresPage>()->busy() &&
                           c.find<qb::ScoresPage>()->welcomeShown(); },
              QStringLiteral("the welcome panel"));
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-scores-welcome"));

    // "Bring my classes": the demo school's book, SS2 Gold's Chemistry sheet.
    routes.scoreBook = demoBook;
    c.find<QPushButton>(QStringLiteral("bringClasses"))->click();
    c.waitFor([&] { return sheetEditor(c) && sheetEditor(c)->grid(); }, QStringLiteral("the mark sheet"), 60000);

    // A conflict Scoreloft answered for Chidi, and a score above its maximum for Tolu.
    qb::ScoreDraft draft = sheetEditor(c)->sheet().draftNow();
    draft.setRow(QStringLiteral("st-22"), QStringLiteral("sl-st-22-0"), qb::Json{{"parts", {{"CA1", {"11", "9"}}, {"Clw1", {"6"}}}}, {"exam", "31"}});
    draft.conflicts = qb::Json{{"st-22", "Changed on Scoreloft by your admin after you began."}};
    app->saveScores(draft);
    c.pause(300);
    qb::GridTextCell* cell = scoreCell(c, 0, QStringLiteral("CA2#0"));
    // Typed in as a teacher types: the window has the keyboard, so the cell
    // being typed in shows its focus.
    c.app().activateWindow();
    c.pause(100);
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("12"));
    QTest::keyClick(cell, Qt::Key_Return);
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-scores-sheet"));

    // The maximum scores.
    sheetEditor(c)->findChild<QPushButton*>(QStringLiteral("maximaButton"))->click();
    c.waitFor([&] { return c.find<qb::MaximaDialog>() && c.find<qb::MaximaDialog>()->isVisible(); },
              QStringLiteral("the maxima dialog"));
    c.pause(500);
    c.save(QStringLiteral("teacher-scores-maxima"));
    c.find<QPushButton>(QStringLiteral("maximaCancel"))->click();
    c.waitFor([&] { return !c.find<qb::MaximaDialog>() || !c.find<qb::MaximaDialog>()->isVisible(); },
              QStringLiteral("the maxima dialog to close"));

    // Put right, settle the conflict, send.
    cell = scoreCell(c, 0, QStringLiteral("CA2#0"));
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("9"));
    c.pause(300);
    if (QWidget* note = sheetEditor(c)->grid()->note(1))
        if (auto* keep = note->findChild<QPushButton*>(QStringLiteral("keepMine"))) keep->click();
    c.waitFor([&] { return sheetEditor(c)->bar()->sendButton()->isEnabled(); }, QStringLiteral("a sheet ready to send"));
    sheetEditor(c)->bar()->sendButton()->click();
    c.waitFor([&] { return sheetStatus(c).startsWith(QStringLiteral("Sent to Scoreloft")); },
              QStringLiteral("the sheet sent"), 60000);
    c.pause(500);
    c.save(QStringLiteral("teacher-scores-sent"));
    shell->nav().go(qb::TeacherSection::home);
    c.pause(300);
}

} // namespace

// After the student has signed out, before the pill's scenes break the sync.
QB_SCREEN_SCENE(962, "teacher-scores", scoresScenes);
