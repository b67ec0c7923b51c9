#pragma once

#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace qb::spreadsheet {

// The part of a text the screen lays out: a cell may hold megabytes sent by
// the lab, and a label or a cell laid out at that size would stall the
// screen. Longer texts are cut and end in "…"; no line shows so much.
inline constexpr qsizetype kShownLength = 1'000;
QString shownPart(const QString& text);

// Where the grid puts its parts on a panel of a given size: the formula bar,
// the header row and the row-number column, the cells and the legend.
struct GridLayout {
    static constexpr double kBarHeight = 30;
    static constexpr double kNumberWidth = 34;
    static constexpr double kLegendSwatch = 14;

    QSizeF size;
    int cols = 1;
    int rows = 1;
    double colA = 0;      // column A is half as wide again as the others
    double colOther = 0;
    double rowHeight = 24;
    double top = kBarHeight + 8;  // the header row's top

    static GridLayout of(QSizeF size, int cols, int rows);
    // The height the grid needs at its smallest row height.
    static double minimumHeight(int rows);

    // Nothing is drawn on a panel narrower than the row-number column.
    bool drawable() const { return size.width() >= kNumberWidth && size.height() > 0; }
    QRectF bar() const { return {0, 0, size.width(), kBarHeight}; }
    // A cell of the grid: col −1 is the row-number column, row 0 the header row.
    QRectF cell(int col, int row) const;
    // The sheet cell (column from 0, row from 1) under a point, if any.
    std::optional<std::pair<int, int>> cellAt(QPointF at) const;
    double legendTop() const { return top + (rows + 1) * rowHeight + 10; }
};

// What the grid shows: the sheet, the chosen cell, the cells its formula
// uses, the cells just filled down, and whether formulas are shown.
struct GridLook {
    const Sheet* sheet = nullptr;
    QString selected;
    QSet<QString> uses;
    QSet<QString> filled;
    bool formulas = false;
};

namespace grid_colours {
inline constexpr QRgb chosen = 0xFFDCFCE7;
inline constexpr QRgb used = 0xFFFEF3C7;
inline constexpr QRgb filled = 0xFFECFDF5;
inline constexpr QRgb header = 0xFFF1F5F9;
inline constexpr QRgb firstRow = 0xFFF8FAFC;
inline constexpr QRgb border = 0xFFE3E7F7;
inline constexpr QRgb green = 0xFF15803D;
inline constexpr QRgb formula = 0xFF166534;
inline constexpr QRgb error = 0xFFC01048;
inline constexpr QRgb ink = 0xFF0E1233;
inline constexpr QRgb muted = 0xFF5F6690;
} // namespace grid_colours

// How one sheet cell is drawn.
struct CellLook {
    QRgb fill;
    QRgb border;
    double borderWidth;
    QRgb text;
    int weight;
    bool right;   // right-aligned
    bool mono;    // the monospace face
    QString shown;
};
CellLook cellLook(const GridLook& look, Sheet::Reading& reading, const QString& address, int row);

// Paints the grid over a panel of this size from its look.
void paintGrid(QPainter& p, QSizeF size, const GridLook& look);

// The grid: one painted widget; a press on a cell selects it.
class SheetGrid : public QWidget {
    Q_OBJECT
public:
    explicit SheetGrid(std::function<void(const QString&)> onSelect, QWidget* parent = nullptr);
    void setLook(GridLook look);
    const GridLook& look() const { return look_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(const QString&)> onSelect_;
    GridLook look_;
};

} // namespace qb::spreadsheet
