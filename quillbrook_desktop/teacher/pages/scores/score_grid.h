#pragma once

#include "quillbrook/teacher/scores/score_book.h"
#include "quillbrook/teacher/scores/sheet_rules.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class ScoreGrid;
class GridRowFrame;

// The editing cell of a number or free-text column. It keeps what is being
// typed while it has the focus; a number cell lets only 0-9 and "." in.
class GridTextCell : public QLineEdit {
    Q_OBJECT
public:
    GridTextCell(const QString& value, GridColumn column, std::function<void(const QString&)> onChange,
                 std::function<void(int)> move, QWidget* parent = nullptr);

    // The grid's value for the cell: taken unless the cell has the focus.
    void setValue(const QString& value);
    // Shows what was being typed in the cell this one replaces.
    void takeTyped(const QString& text);
    // The column takes the text.
    bool right() const { return column_.takes(text()); }
    const GridColumn& column() const { return column_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void restyle();

    GridColumn column_;
    std::function<void(const QString&)> onChange_;
    std::function<void(int)> move_;
};

// The cell of a letters column: "–" or A to E.
class GridLetterCell : public QComboBox {
    Q_OBJECT
public:
    GridLetterCell(const QString& value, std::function<void(const QString&)> onChange, QWidget* parent = nullptr);
    void setValue(const QString& value);
    // The letter shown, or empty for "–".
    QString value() const;

private:
    std::function<void(const QString&)> onChange_;
};

// The keyboard-driven table of one sheet's scores: a row per student, a
// cell per column, notes under rows. It owns no data: it asks for each
// cell's text and reports every change at once. Enter and Down go to the
// same column in the next row, Up to the row before, never wrapping.
class ScoreGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6;
    static constexpr int kNumberWidth = 44;
    static constexpr int kNameWidth = 230;

    struct Setup {
        QList<ScoreStudent> students;
        QList<GridColumn> columns;
        std::function<QString(const QString& tag, const GridColumn& column)> value;
        std::function<void(const QString& tag, const GridColumn& column, const QString& text)> onChange;
        // A view under the row, or null.
        std::function<QWidget*(const QString& tag)> note;
        // A small view after the name, or null.
        std::function<QWidget*(const QString& tag)> mark;
    };

    explicit ScoreGrid(Setup setup, QWidget* parent = nullptr);

    // Takes new functions for the same students and shows every cell, note
    // and mark afresh; a focused cell keeps what is typed. Given `rows`,
    // only the rows of those tags are shown afresh (a keystroke changes its
    // own row alone). Columns other than those shown (new maxima, headings,
    // bands) make the header, the bands and every row afresh.
    void refresh(Setup setup, const std::optional<QSet<QString>>& rows = std::nullopt);

    // The cell of a row and column: a GridTextCell, a GridLetterCell or a
    // QLabel for a computed column.
    QWidget* cell(int row, const QString& columnId) const;
    QWidget* note(int row) const;
    QWidget* mark(int row) const;
    QWidget* bandRow() const { return bands_; }
    // The bands: their titles (empty for a column without a group) and widths.
    QList<std::pair<QString, int>> bands() const;
    QScrollArea* scroller() const { return scroll_; }
    const Setup& setup() const { return setup_; }
    // Moves the focus from the row's cell to the same column `by` rows on;
    // nowhere past the first or the last row.
    void move(int row, const QString& columnId, int by);
    // The grid's whole width: each column's width plus the gap, and 298.
    int contentWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps the number and name of the header and every row at the view's
    // left edge, `offset` being the sideways scroll.
    void pinTo(int offset);
    struct Row {
        QWidget* frame = nullptr;
        QHBoxLayout* nameLine = nullptr;
        QVBoxLayout* lines = nullptr;
        QWidget* note = nullptr;
        QWidget* mark = nullptr;
    };
    // Makes the bands, the header and the rows of setup_'s columns.
    void build();
    void rebuild(Setup setup);
    QWidget* makeRow(int index, const ScoreStudent& student);
    void placeExtras(int index);
    void fitHeight();

    Setup setup_;
    QScrollArea* scroll_;
    QWidget* content_;
    QWidget* bands_ = nullptr;
    QList<Row> rows_;
    QHash<QString, QWidget*> cells_; // "row|column id"
    QList<GridRowFrame*> lines_; // the header and the rows, pinned
};

// Shows a sheet's grid: `grid` refreshed in place while it was made for the
// same key and students, else a new grid (the old one deleted) inserted at
// `at` in `column`; `gridKey` follows the grid shown.
// `rows` as for `refresh`.
void showGrid(ScoreGrid*& grid, QString& gridKey, const QString& key, ScoreGrid::Setup setup, QVBoxLayout* column, int at,
              const std::optional<QSet<QString>>& rows = std::nullopt);

} // namespace qb
