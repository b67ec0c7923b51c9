// The score grid on its own: cells, bands, the keyboard and refreshes.
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"

#include "quillbrook_desktop/theme/styled_label.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

GridColumn gridColumn(const char* id, std::optional<double> maximum = std::nullopt, std::optional<QString> group = {}) {
    GridColumn column;
    column.id = id;
    column.heading = QString(id).toUpper();
    column.maximum = maximum;
    column.group = std::move(group);
    return column;
}

class ScoreGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        GridColumn letter = gridColumn("grade");
        letter.letters = true;
        GridColumn total = gridColumn("total");
        total.computed = true;
        GridColumn remark = gridColumn("remark");
        remark.freeText = true;
        remark.width = 240;
        columns = {gridColumn("t1", 10, "Tests"), gridColumn("t2", 10, "Tests"), gridColumn("free"), letter, total, remark};
        values = {{"a|t1", "4"}, {"b|t1", "x"}, {"a|grade", "B"}, {"b|grade", "b"}, {"a|total", "14"}};
        make();
    }
    ScoreGrid::Setup setup() {
        ScoreGrid::Setup s;
        s.students = {{"a", "Ada Obi"}, {"b", "Bola Ade"}, {"c", "Chidi Eze"}};
        s.columns = columns;
        s.value = [this](const QString& tag, const GridColumn& c) { return values.value(tag + "|" + c.id); };
        s.onChange = [this](const QString& tag, const GridColumn& c, const QString& text) {
            changes << tag + "|" + c.id + "=" + text;
            values[tag + "|" + c.id] = text;
        };
        s.note = [this](const QString& tag) -> QWidget* { return noted.contains(tag) ? new QLabel("note " + tag) : nullptr; };
        s.mark = [](const QString&) -> QWidget* { return nullptr; };
        return s;
    }
    void make() {
        grid = std::make_unique<ScoreGrid>(setup());
        grid->resize(900, 400);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        QCoreApplication::processEvents();
    }
    GridTextCell* text(int row, const char* id) { return qobject_cast<GridTextCell*>(grid->cell(row, id)); }
    QWidget* focused() { return QApplication::focusWidget(); }

    QList<GridColumn> columns;
    QMap<QString, QString> values;
    QStringList changes;
    QSet<QString> noted;
    std::unique_ptr<ScoreGrid> grid;
};

TEST_F(ScoreGridTest, CellsShowValuesAndRefuseWhatTheirColumnDoesNotTake) {
    EXPECT_EQ(text(0, "t1")->text(), "4");
    EXPECT_TRUE(text(0, "t1")->right());
    EXPECT_EQ(text(1, "t1")->toolTip(), "Above the maximum of 10"); // "x" never reads
    EXPECT_TRUE(text(1, "t1")->property("refused").toBool());
    EXPECT_EQ(qobject_cast<StyledLabel*>(grid->cell(0, "total"))->text(), "14");
    EXPECT_EQ(grid->cell(0, "total")->focusPolicy(), Qt::NoFocus);

    // Typing: only digits and points reach a number cell, and each change is reported whole.
    GridTextCell* cell = text(2, "t2");
    cell->setFocus();
    QTest::keyClicks(cell, "1a2.5");
    EXPECT_EQ(cell->text(), "12.5");
    EXPECT_EQ(changes.last(), "c|t2=12.5");
    EXPECT_EQ(cell->toolTip(), "Above the maximum of 10");
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClick(cell, Qt::Key_Backspace);
    EXPECT_EQ(cell->text(), "1");
    EXPECT_EQ(cell->toolTip(), "");

    GridTextCell* free = text(0, "free");
    free->setFocus();
    QTest::keyClicks(free, ".");
    EXPECT_EQ(free->toolTip(), "Not a score");
    GridTextCell* remark = text(0, "remark");
    remark->setFocus();
    QTest::keyClicks(remark, "Good work!");
    EXPECT_EQ(remark->text(), "Good work!");
    EXPECT_TRUE(remark->toolTip().isEmpty());
}

TEST_F(ScoreGridTest, LetterCellsShowOnlyTheFiveLetters) {
    auto* a = qobject_cast<GridLetterCell*>(grid->cell(0, "grade"));
    auto* b = qobject_cast<GridLetterCell*>(grid->cell(1, "grade"));
    EXPECT_EQ(a->currentText(), "B");
    EXPECT_EQ(b->currentText(), "–"); // lower case is not a grade
    EXPECT_EQ(a->count(), 6);
    a->activated(0);
    EXPECT_EQ(changes.last(), "a|grade=");
    a->activated(5);
    EXPECT_EQ(changes.last(), "a|grade=E");
}

TEST_F(ScoreGridTest, EnterAndArrowsMoveDownTheColumnWithoutWrapping) {
    text(0, "t1")->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focused(), text(1, "t1"));
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(focused(), text(2, "t1"));
    QTest::keyClick(focused(), Qt::Key_Down); // the last row stays
    EXPECT_EQ(focused(), text(2, "t1"));
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(focused(), text(1, "t1"));
    QTest::keyClick(focused(), Qt::Key_Up);
    QTest::keyClick(focused(), Qt::Key_Up); // the first row stays
    EXPECT_EQ(focused(), text(0, "t1"));
    text(0, "remark")->setFocus();
    QTest::keyClick(focused(), Qt::Key_Enter);
    EXPECT_EQ(focused(), text(1, "remark"));
}

TEST_F(ScoreGridTest, AFocusedCellKeepsWhatIsTyped) {
    GridTextCell* cell = text(0, "t1");
    cell->setFocus();
    QTest::keyClicks(cell, "7");
    values["a|t1"] = "9";   // the sheet changed it meanwhile
    values["b|t1"] = "3";   // and another cell
    values["a|total"] = "20";
    grid->refresh(setup());
    EXPECT_EQ(cell->text(), "47");
    EXPECT_EQ(text(1, "t1")->text(), "3");
    EXPECT_EQ(qobject_cast<StyledLabel*>(grid->cell(0, "total"))->text(), "20");
    text(1, "t1")->setFocus();
    grid->refresh(setup());
    EXPECT_EQ(cell->text(), "9");
}

TEST_F(ScoreGridTest, BandsNotesAndWidth) {
    const QList<std::pair<QString, int>> bands = grid->bands();
    ASSERT_EQ(bands.size(), 5);
    EXPECT_EQ(bands[0], std::pair(QString("Tests"), 2 * (66 + 6))); // two neighbours share one band
    EXPECT_EQ(bands[1], std::pair(QString(), 66 + 6));              // a column without a group: an empty band
    EXPECT_EQ(bands[4], std::pair(QString(), 240 + 6));
    EXPECT_EQ(grid->contentWidth(), 5 * 72 + 246 + 298);

    EXPECT_EQ(grid->note(1), nullptr);
    noted.insert("b");
    grid->refresh(setup());
    ASSERT_NE(grid->note(1), nullptr);
    EXPECT_EQ(grid->note(1)->findChild<QLabel*>()->text(), "note b");
    noted.clear();
    grid->refresh(setup());
    EXPECT_EQ(grid->note(1), nullptr);

    columns = {gridColumn("x", 5)};
    make();
    EXPECT_EQ(grid->bandRow(), nullptr); // no group: no band row
}

} // namespace
} // namespace qb

namespace qb {
namespace {

// Scrolled sideways, the number and the student stay at the left edge, and a
// cell that takes the focus comes out from under them.
TEST_F(ScoreGridTest, NumberAndNameStayPutWhileTheScoresScroll) {
    grid->resize(480, 400);
    QCoreApplication::processEvents();
    QScrollBar* bar = grid->scroller()->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QWidget* viewport = grid->scroller()->viewport();
    const auto names = grid->findChildren<StyledLabel*>("gridName");
    ASSERT_EQ(names.size(), 3);
    const int nameX = names[0]->mapTo(viewport, QPoint(0, 0)).x();
    const QWidget* header = grid->findChild<QWidget*>("gridHeader");
    const int headerX = header->findChild<QWidget*>("gridPinned")->mapTo(viewport, QPoint(0, 0)).x();

    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    for (StyledLabel* name : names) EXPECT_EQ(name->mapTo(viewport, QPoint(0, 0)).x(), nameX) << name->text().toStdString();
    EXPECT_EQ(header->findChild<QWidget*>("gridPinned")->mapTo(viewport, QPoint(0, 0)).x(), headerX);

    // A refresh lays the rows out again; they stay pinned.
    grid->refresh(setup());
    QCoreApplication::processEvents();
    for (StyledLabel* name : grid->findChildren<StyledLabel*>("gridName"))
        EXPECT_EQ(name->mapTo(viewport, QPoint(0, 0)).x(), nameX);

    // The first score cell takes the focus: it is scrolled clear of the names.
    text(0, "t1")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_GE(text(0, "t1")->mapTo(viewport, QPoint(0, 0)).x(), ScoreGrid::kNumberWidth + ScoreGrid::kNameWidth);
}

} // namespace
} // namespace qb
