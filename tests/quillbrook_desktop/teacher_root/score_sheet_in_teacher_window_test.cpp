// The score sheet in the teacher's window: a row of scores typed with the
// keys while the bar's chips change their words, then a click on the next
// row; the grid stays under the pointer.
#include "teacher_root.h"

#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook_desktop/teacher/pages/scores/normal_sheet_editor.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook_desktop/teacher/pages/scores/scores_page.h"
#include "quillbrook_desktop/teacher/pages/scores/sheet_views.h"
#include "quillbrook_desktop/teacher/shell/teacher_nav.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/teacher_records.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace qb {
namespace {

class ScoreSheetTest : public test::TeacherRootTest {
protected:
    // The scores page on JSS 1A's Maths, first term.
    void openSheet(QSize size) {
        routes = std::make_unique<test::FakeTeacherRoutes>(env.service);
        routes->scoreBook = test::scoreBookJson();
        const Json school{{"id", 7}, {"name", "Greenfield College"}, {"scoreloft", true}, {"scoreloft_scores", true}};
        routes->school = school;
        open(size);
        if (HasFatalFailure()) return;
        teacher->db()->setJson(QStringLiteral("school"), school);
        test::runTask(teacher->refreshScores());
        shell->nav().go(TeacherSection::scores);
        settle();
        auto* page = shell->findChild<ScoresPage*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return !page->busy() && editor() && editor()->grid(); }));
        settle();
    }
    NormalSheetEditor* editor() const {
        auto* page = shell->findChild<ScoresPage*>();
        return page ? qobject_cast<NormalSheetEditor*>(page->editor()) : nullptr;
    }
    ScoreGrid* grid() const {
        NormalSheetEditor* shown = editor();
        return shown ? shown->grid() : nullptr;
    }
    // The cells a teacher types into in a row, left to right.
    QStringList typedColumns() const {
        QStringList ids;
        for (const GridColumn& c : grid()->setup().columns)
            if (!c.computed && qobject_cast<GridTextCell*>(grid()->cell(0, c.id))) ids << c.id;
        return ids;
    }
    QPoint onScreen(QWidget* w) const { return w->mapTo(window, w->rect().center()); }
    std::optional<ScoreDraft> stored() const {
        return teacher->scores()->draft(ScoreDraft::keyOf("normal", FName{"", "c1"}, FName{"Maths", "MTH"},
                                                          FName{"First term", "t1"}, "end"));
    }

    void typeARowThenClickTheNext(QSize size);

    std::unique_ptr<test::FakeTeacherRoutes> routes;
};

void ScoreSheetTest::typeARowThenClickTheNext(QSize size) {
    {
        openSheet(size);
        if (HasFatalFailure()) return;
        const QStringList ids = typedColumns();
        ASSERT_GE(ids.size(), 3);
        // Where Bola's first cell is before anything is typed: where the
        // teacher will click.
        QWidget* bolaFirst = grid()->cell(1, ids.first());
        const QPoint bolaAt = onScreen(bolaFirst);
        const int barHeight = editor()->bar()->height();

        QTest::mouseClick(grid()->cell(0, ids.first()), Qt::LeftButton);
        settle();
        // Ada's row: a score above the maximum among them, so the chips say
        // more than one thing.
        const QStringList scores{"15", "99", "7", "8", "30"};
        for (int i = 0; i < ids.size() && i < scores.size(); ++i) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(grid(), nullptr) << i;
            ASSERT_NE(qobject_cast<GridTextCell*>(focused), nullptr) << i;
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused, scores[i]);
            settle();
            // The grid scrolls sideways to the cell typed in; it never moves
            // up or down.
            EXPECT_EQ(onScreen(grid()->cell(1, ids.first())).y(), bolaAt.y())
                << "after typing " << scores[i].toStdString();
            EXPECT_EQ(editor()->bar()->height(), barHeight);
            if (i + 1 < ids.size() && i + 1 < scores.size()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
            }
        }
        auto* status = editor()->bar()->findChild<Chip*>("sheetStatus");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text(), "1 student typed, not sent");
        EXPECT_EQ(status->toolTip(), status->text()) << "the whole sentence in its tooltip";
        ASSERT_NE(editor()->bar()->findChild<Chip*>("sheetBad"), nullptr);

        // The click where Bola's row was lands in Bola's row.
        const QPoint click(onScreen(grid()->cell(1, ids.first())).x(), bolaAt.y());
        QWidget* under = window->childAt(click);
        ASSERT_NE(under, nullptr);
        ASSERT_TRUE(grid()->isAncestorOf(under)) << "the click falls on " << under->metaObject()->className() << " "
                                                 << under->objectName().toStdString();
        QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, click));
        settle();
        ASSERT_NE(grid(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), grid()->cell(1, ids.first()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "11");
        settle();
        const std::optional<ScoreDraft> draft = stored();
        ASSERT_TRUE(draft);
        EXPECT_TRUE(draft->rows.contains("a"));
        EXPECT_TRUE(draft->rows.contains("b")) << "Bola's row typed into";
        EXPECT_EQ(qobject_cast<GridTextCell*>(grid()->cell(0, ids.first()))->text(), "15");
        EXPECT_EQ(qobject_cast<GridTextCell*>(grid()->cell(1, ids.first()))->text(), "11");
        EXPECT_FALSE(draft->rows.contains("c")) << "nothing typed into Chidi's row";
    }
}

TEST_F(ScoreSheetTest, ARowTypedWithTheKeysThenAClickOnTheNextRowLandsInTheNextRowAt1280) {
    typeARowThenClickTheNext({1280, 800});
}

TEST_F(ScoreSheetTest, ARowTypedWithTheKeysThenAClickOnTheNextRowLandsInTheNextRowAt1024) {
    typeARowThenClickTheNext({1024, 700});
}

TEST_F(ScoreSheetTest, TabIntoTheTargetsCellLeavesItsTextWholeAndTheBandStaysOffTheNames) {
    openSheet({1024, 700});
    if (HasFatalFailure()) return;
    QString targets;
    for (const GridColumn& c : grid()->setup().columns)
        if (c.freeText) targets = c.id;
    ASSERT_FALSE(targets.isEmpty());
    auto* cell = qobject_cast<GridTextCell*>(grid()->cell(0, targets));
    ASSERT_NE(cell, nullptr);
    const QString before = cell->text();
    ASSERT_FALSE(before.isEmpty());
    // Tab from the cell before it.
    QWidget* previous = cell->previousInFocusChain();
    previous->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClick(previous, Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), cell);
    EXPECT_FALSE(cell->hasSelectedText());
    QTest::keyClick(cell, Qt::Key_X);
    settle();
    EXPECT_EQ(cell->text(), before + "x") << "a stray key adds to the text rather than wiping it";

    // Scrolled sideways, no band title shows over the number and the name.
    QScrollBar* bar = grid()->scroller()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    settle();
    QWidget* viewport = grid()->scroller()->viewport();
    const int pinnedRight = ScoreGrid::kNumberWidth + ScoreGrid::kNameWidth;
    for (QWidget* band : grid()->findChildren<QWidget*>("gridBand")) {
        const QRect at(band->mapTo(viewport, QPoint(0, 0)), band->size());
        if (!band->isVisible() || at.right() < 0) continue;
        if (at.left() < pinnedRight) {
            // Under the pinned part: hidden behind it.
            QWidget* top = viewport->childAt(QPoint(std::max(at.left(), 0) + 2, at.center().y()));
            EXPECT_NE(top, band) << qobject_cast<QLabel*>(band)->text().toStdString();
        }
    }
}

TEST_F(ScoreSheetTest, TheMaximaDialogTakesOnlyNumbersAndSaysWhyItRefuses) {
    openSheet({1280, 800});
    if (HasFatalFailure()) return;
    QTest::mouseClick(editor()->findChild<QPushButton*>("maximaButton"), Qt::LeftButton);
    MaximaDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        dialog = window->findChild<MaximaDialog*>();
        return dialog && dialog->isVisible();
    }));
    settle();
    QLineEdit* box = dialog->boxes("CA1").value(0);
    ASSERT_NE(box, nullptr);
    const struct {
        const char* keys;
        const char* shown;
        bool refused;
    } table[] = {{"abc", "", false}, {"1x2", "12", false}, {"0", "0", true}, {"-4", "4", false},
                 {"7.5", "7.5", false}, {"1.2.3", "1.23", false}, {"00", "00", true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.keys);
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, row.keys);
        settle();
        EXPECT_EQ(box->text(), row.shown);
        auto* why = dialog->findChildren<StyledLabel*>("maximaWhy").value(0);
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(why->isVisibleTo(dialog), row.refused);
        if (row.refused) EXPECT_EQ(why->text(), "Each maximum is a number above 0, or left empty.");
        EXPECT_EQ(dialog->mainButton()->isEnabled(), !row.refused);
    }
    dialog->reject();
    settle();
}

} // namespace
} // namespace qb

namespace qb {
namespace {

// 99 in a 10-mark column is refused, and the CA and total that sum it show
// a dash meanwhile, never "209" of 40; put right, they add up again.
TEST_F(ScoreSheetTest, ASumOverARefusedCellShowsNoScore) {
    openSheet({1280, 800});
    ASSERT_FALSE(HasFatalFailure());
    QString ten;
    for (const GridColumn& c : grid()->setup().columns)
        if (c.isNumber() && c.maximum == 10.0 && qobject_cast<GridTextCell*>(grid()->cell(0, c.id))) {
            ten = c.id;
            break;
        }
    ASSERT_FALSE(ten.isEmpty()) << "no 10-mark column on the sheet";
    const auto computed = [&](const char* id) {
        auto* label = qobject_cast<StyledLabel*>(grid()->cell(0, QString::fromLatin1(id)));
        return label ? label->text() : QStringLiteral("(no cell)");
    };
    const auto typeInto = [&](const QString& text) {
        QTest::mouseClick(grid()->cell(0, ten), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    };
    typeInto(QStringLiteral("99"));
    EXPECT_EQ(computed("ca"), QStringLiteral("\u2014"));
    EXPECT_EQ(computed("total"), QStringLiteral("\u2014"));
    typeInto(QStringLiteral("7"));
    EXPECT_NE(computed("ca"), QStringLiteral("\u2014"));
    bool ok = false;
    (void)computed("ca").toDouble(&ok);
    EXPECT_TRUE(ok) << computed("ca").toStdString();
    EXPECT_NE(computed("total"), QStringLiteral("\u2014"));
}

} // namespace
} // namespace qb
