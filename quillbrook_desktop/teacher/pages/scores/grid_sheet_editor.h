#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"
#include "quillbrook/teacher/scores/sheet_ref.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qb {

class SheetBar;

// What the editors of sheets typed on the score grid (normal and special
// mark sheets) have in common: the sheet they show, the send bar on top,
// the grid under it and the views made afresh below at every build, the
// title, and filling a column from one of the teacher's tests.
class GridSheetEditor : public View {
    Q_OBJECT
public:
    const SheetRef& sheet() const { return *sheet_; }

    SheetBar* bar() const { return bar_; }
    ScoreGrid* grid() const { return grid_; }
    // The grid's key: the sheet's key and the column ids (with what else
    // makes a fresh grid).
    const QString& gridKey() const { return gridKey_; }

    // Types a cell's whole text into the draft and saves it (no notify).
    virtual void set(const QString& tag, const GridColumn& column, const QString& text) = 0;
    // Fills a column from one of the teacher's tests.
    QCoro::Task<void> fillColumn();

    // The class and the subject.
    QString title() const;

protected:
    GridSheetEditor(const SheetRef& sheet, const QString& name, QWidget* parent);

    // The columns of the model shown (none while no model is), and the tags
    // of the rows shown: what a test may fill.
    virtual std::optional<QList<GridColumn>> modelColumns() const = 0;
    virtual QSet<QString> shownTags() const = 0;

    // Deletes the bar and the views below made at the last build.
    void clearExtras();
    // Deletes the grid.
    void dropGrid();
    void placeBar(SheetBar* bar);
    // Adds a view below, deleted at the next build.
    void placeBelow(QWidget* view);
    // The "Fill from a Quillbrook test" button.
    QPushButton* fillButton();
    // Shows the grid under the bar, its cells typed through `set`; the key is
    // the sheet's with `ids`. `rows` as for ScoreGrid::refresh.
    void placeGrid(ScoreGrid::Setup setup, const QStringList& ids,
                   const std::optional<QSet<QString>>& rows = std::nullopt);

    std::unique_ptr<SheetRef> sheet_;
    QVBoxLayout* column_;

private:
    SheetBar* bar_ = nullptr;
    ScoreGrid* grid_ = nullptr;
    QString gridKey_;
    QList<QWidget*> below_; // made afresh at every build
};

} // namespace qb
