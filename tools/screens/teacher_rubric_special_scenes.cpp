// The teacher's special mark sheets and nursery rubric with the demo
// teacher signed in: a number sheet with a red cell, a letter sheet, a
// child's card and the rubric's items dialog.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/accounts/account_manager.h"
#include "quillbrook_desktop/teacher/pages/scores/rubric_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook_desktop/teacher/pages/scores/special_sheet_editor.h"
#include "quillbrook_desktop/teacher/shell/teacher_shell.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

template <class Editor>
Editor* shownEditor(ScreensContext& c) {
    auto* page = c.find<qb::ScoresPage>();
    return page ? qobject_cast<Editor*>(page->editor()) : nullptr;
}

void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

void sendAndWait(ScreensContext& c, qb::SheetBar* bar) {
    if (!bar) throw SceneFailed("no send bar");
    c.waitFor([&] { return bar->sendButton()->isEnabled(); }, QStringLiteral("a sheet ready to send"));
    bar->sendButton()->click();
    c.waitFor([&] {
        auto* page = c.find<qb::ScoresPage>();
        auto* now = page ? page->editor()->findChild<qb::SheetBar*>() : nullptr;
        return now && now->statusChip() && now->statusChip()->text().startsWith(QStringLiteral("Sent to Scoreloft"));
    }, QStringLiteral("the sheet sent"), 60000);
}

void specialRubricScenes(ScreensContext& c) {
    c.teacherSignedIn();
    auto* shell = c.find<qb::TeacherShell>();
    if (!shell) throw SceneFailed("the teacher window is not shown");
    qb::TeacherApp* app = c.accounts().teacherApp();
    c.resizeWindow(ScreensContext::kWide);
    c.waitFor([&] { return !app->syncRunning(); }, QStringLiteral("no sync running"), 60000);
    shell->nav().go(qb::TeacherSection::scores);
    c.waitFor([&] { return c.find<qb::ScoresPage>() && !c.find<qb::ScoresPage>()->busy(); }, QStringLiteral("the scores page"));
    auto* page = c.find<qb::ScoresPage>();
    if (page->welcomeShown()) {
        c.find<QPushButton>(QStringLiteral("bringClasses"))->click();
        c.waitFor([&] { return !page->busy() && !page->welcomeShown(); }, QStringLiteral("the demo score book"), 60000);
    }

    // Basic Science in Pathway 1: a project score above its 20.
    page->chooseClass(QStringLiteral("pw1"));
    page->chooseSubject(QStringLiteral("BSC"));
    c.waitFor([&] { return shownEditor<qb::SpecialSheetEditor>(c) && shownEditor<qb::SpecialSheetEditor>(c)->grid(); },
              QStringLiteral("the special mark sheet"));
    qb::ScoreGrid* grid = shownEditor<qb::SpecialSheetEditor>(c)->grid();
    auto* first = qobject_cast<QLineEdit*>(grid->cell(1, QStringLiteral("c0")));
    auto* project = qobject_cast<QLineEdit*>(grid->cell(1, QStringLiteral("c2")));
    if (!first || !project) throw SceneFailed("no score cells");
    typeInto(first, QStringLiteral("9"));
    c.pause(200);
    project = qobject_cast<QLineEdit*>(shownEditor<qb::SpecialSheetEditor>(c)->grid()->cell(1, QStringLiteral("c2")));
    typeInto(project, QStringLiteral("25"));
    QTest::keyClick(project, Qt::Key_Return);
    c.pause(500);
    c.save(QStringLiteral("teacher-scores-special"));

    // Put right, new maxima (the exam maximum follows), sent.
    project = qobject_cast<QLineEdit*>(shownEditor<qb::SpecialSheetEditor>(c)->grid()->cell(1, QStringLiteral("c2")));
    typeInto(project, QStringLiteral("18"));
    c.pause(200);
    shownEditor<qb::SpecialSheetEditor>(c)->findChild<QPushButton*>(QStringLiteral("maximaButton"))->click();
    c.waitFor([&] { return c.find<qb::SpecialMaximaDialog>() && c.find<qb::SpecialMaximaDialog>()->isVisible(); },
              QStringLiteral("the maxima dialog"));
    auto* maxima = c.find<qb::SpecialMaximaDialog>();
    typeInto(maxima->fields().first(), QStringLiteral("20"));
    maxima->mainButton()->click();
    c.waitFor([&] { return shownEditor<qb::SpecialSheetEditor>(c)->gridKey().contains(QStringLiteral("exam50")); },
              QStringLiteral("the exam maximum to follow"));
    sendAndWait(c, shownEditor<qb::SpecialSheetEditor>(c)->bar());

    // Handwriting: letters only, no CA nor total.
    page->chooseSubject(QStringLiteral("HWR"));
    c.waitFor([&] { return shownEditor<qb::SpecialSheetEditor>(c) && shownEditor<qb::SpecialSheetEditor>(c)->grid(); },
              QStringLiteral("the letter sheet"));
    c.pause(500);
    c.save(QStringLiteral("teacher-scores-letters"));

    // Nursery 2: Ada's card with a grade and a comment.
    page->chooseClass(QStringLiteral("nur2"));
    c.waitFor([&] { return shownEditor<qb::RubricSheetEditor>(c) && shownEditor<qb::RubricSheetEditor>(c)->card(); },
              QStringLiteral("the child's card"));
    qb::RubricCard* card = shownEditor<qb::RubricSheetEditor>(c)->card();
    const QList<qb::ChoiceChip*> chips = card->chips(QStringLiteral("r4"));
    if (chips.isEmpty()) throw SceneFailed("no grade chips");
    chips.first()->click();
    c.pause(200);
    if (QLineEdit* comment = shownEditor<qb::RubricSheetEditor>(c)->card()->commentField(QStringLiteral("r4")))
        typeInto(comment, QStringLiteral("Asks for another story"));
    c.pause(500);
    c.saveBothSizes(QStringLiteral("teacher-scores-rubric"));

    // The items dialog.
    shownEditor<qb::RubricSheetEditor>(c)->findChild<QPushButton*>(QStringLiteral("editItems"))->click();
    c.waitFor([&] { return c.find<qb::RubricItemsDialog>() && c.find<qb::RubricItemsDialog>()->isVisible(); },
              QStringLiteral("the items dialog"));
    c.pause(500);
    c.save(QStringLiteral("teacher-scores-items"));
    c.find<QPushButton>(QStringLiteral("itemsCancel"))->click();
    c.waitFor([&] { return !c.find<qb::RubricItemsDialog>() || !c.find<qb::RubricItemsDialog>()->isVisible(); },
              QStringLiteral("the items dialog to close"));
    sendAndWait(c, shownEditor<qb::RubricSheetEditor>(c)->bar());

    // The third term has no items yet: checked, one changed and one added.
    page->chooseTerm(QStringLiteral("t3"));
    c.waitFor([&] { return shownEditor<qb::RubricSheetEditor>(c) &&
                           shownEditor<qb::RubricSheetEditor>(c)->findChild<QPushButton*>(QStringLiteral("checkItems")); },
              QStringLiteral("the first results panel"));
    shownEditor<qb::RubricSheetEditor>(c)->findChild<QPushButton*>(QStringLiteral("checkItems"))->click();
    c.waitFor([&] { return c.find<qb::RubricItemsDialog>() && c.find<qb::RubricItemsDialog>()->isVisible(); },
              QStringLiteral("the items dialog"));
    auto* items = c.find<qb::RubricItemsDialog>();
    items->fields(0).first()->setText(QStringLiteral("Shares toys with friends"));
    items->addButton(2)->click();
    items->fields(2).last()->setText(QStringLiteral("Hops on one foot"));
    items->useButton()->click();
    c.waitFor([&] { return shownEditor<qb::RubricSheetEditor>(c) && shownEditor<qb::RubricSheetEditor>(c)->card(); },
              QStringLiteral("the card over the checked items"));
    // The mid-term takes the same items.
    page->chooseWhich(QStringLiteral("mid"));
    c.waitFor([&] { return shownEditor<qb::RubricSheetEditor>(c) && shownEditor<qb::RubricSheetEditor>(c)->card() &&
                           shownEditor<qb::RubricSheetEditor>(c)->card()->chips(qb::typedItem(QStringLiteral("Hops on one foot")).k)
                                   .size() == 3; },
              QStringLiteral("the mid-term card with the same items"));
    page->chooseWhich(QStringLiteral("end"));
    c.waitFor([&] { return shownEditor<qb::RubricSheetEditor>(c) && shownEditor<qb::RubricSheetEditor>(c)->card(); },
              QStringLiteral("the end of term card"));
    shownEditor<qb::RubricSheetEditor>(c)->card()->chips(qb::typedItem(QStringLiteral("Hops on one foot")).k).first()->click();
    c.pause(300);
    sendAndWait(c, shownEditor<qb::RubricSheetEditor>(c)->bar());
    page->chooseTerm(QStringLiteral("t2"));
    shell->nav().go(qb::TeacherSection::home);
    c.pause(300);
}

} // namespace

// After the first scores scenes, before the pill's scenes break the sync.
QB_SCREEN_SCENE(963, "teacher-scores-two", specialRubricScenes);
