#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_grid.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_numbers.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qb::spreadsheet {

namespace {

QColor rgba(QRgb value) { return QColor::fromRgba(value); }

QFont faceOf(bool mono, double pixels, int weight, bool italic = false) {
    TextStyle style{.size = pixels, .weight = weight};
    if (mono) style.family = QStringLiteral("monospace");
    QFont font = style.font();
    if (mono) font.setStyleHint(QFont::Monospace);
    font.setItalic(italic);
    return font;
}

// A text on one line in `box`, cut with an ellipsis.
void lineIn(QPainter& p, const QRectF& box, const QString& text, Qt::Alignment align) {
    if (box.width() <= 0 || box.height() <= 0) return;
    const QString cut = QFontMetricsF(p.font()).elidedText(shownPart(text), Qt::ElideRight, box.width());
    p.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine), cut);
}

QString addressOf(int col, int row) { return QChar(u'A' + col) + QString::number(row); }

} // namespace

QString shownPart(const QString& text) {
    if (text.size() <= kShownLength) return text;
    qsizetype cut = kShownLength;
    if (text[cut - 1].isHighSurrogate()) --cut;  // never half a character
    return text.left(cut) + QStringLiteral("…");
}

GridLayout GridLayout::of(QSizeF size, int cols, int rows) {
    GridLayout g;
    g.size = QSizeF(std::isfinite(size.width()) ? std::max(0.0, size.width()) : 0.0,
                    std::isfinite(size.height()) ? std::max(0.0, size.height()) : 0.0);
    g.cols = std::max(cols, 1);
    g.rows = std::max(rows, 1);
    const double inner = std::max(0.0, g.size.width() - kNumberWidth);
    g.colA = inner / (g.cols + 0.5) * 1.5;
    g.colOther = (inner - g.colA) / std::max(g.cols - 1, 1);
    g.rowHeight = safeClamp((g.size.height() - 96) / (g.rows + 1), 24, 42);
    return g;
}

double GridLayout::minimumHeight(int rows) { return kBarHeight + 8 + (std::max(rows, 1) + 1) * 24.0 + 10 + 20; }

QRectF GridLayout::cell(int col, int row) const {
    const double y = top + row * rowHeight;
    if (col < 0) return {0, y, kNumberWidth, rowHeight};
    const double x = col == 0 ? kNumberWidth : kNumberWidth + colA + (col - 1) * colOther;
    return {x, y, col == 0 ? colA : colOther, rowHeight};
}

std::optional<std::pair<int, int>> GridLayout::cellAt(QPointF at) const {
    if (!drawable() || !(at.x() >= kNumberWidth) || !(at.y() >= top + rowHeight)) return std::nullopt;
    // Bounds first, in doubles: a point far off (or a column of no width)
    // must not reach the conversion to int.
    const double rowAt = std::floor((at.y() - top) / rowHeight);
    if (!(rowAt <= rows)) return std::nullopt;
    const double x = at.x() - kNumberWidth;
    if (x > colA + (cols - 1) * colOther) return std::nullopt;
    const int col = x < colA || colOther <= 0 ? 0 : std::min(cols - 1, 1 + int(std::floor((x - colA) / colOther)));
    return std::pair{col, int(rowAt)};
}

CellLook cellLook(const GridLook& look, Sheet::Reading& reading, const QString& address, int row) {
    const Sheet& sheet = *look.sheet;
    const CellValue value = reading.value(address);
    const bool formula = sheet.isFormula(address);
    const bool chosen = address == look.selected;
    CellLook c;
    c.fill = chosen                             ? grid_colours::chosen
             : look.uses.contains(address)     ? grid_colours::used
             : look.filled.contains(address)   ? grid_colours::filled
             : row == 1                        ? grid_colours::firstRow
                                               : 0xFFFFFFFF;
    c.border = chosen ? grid_colours::green : grid_colours::border;
    c.borderWidth = chosen ? 2 : 0.6;
    c.text = value.isError()                   ? grid_colours::error
             : (formula && !look.formulas)     ? grid_colours::formula
                                               : grid_colours::ink;
    c.weight = (row == 1 || chosen) ? 700 : 500;
    c.right = value.isNumber() && !look.formulas;
    c.mono = look.formulas;
    c.shown = reading.shown(address, look.formulas);
    return c;
}

void paintGrid(QPainter& p, QSizeF size, const GridLook& look) {
    if (!look.sheet) return;
    const Sheet& sheet = *look.sheet;
    const GridLayout g = GridLayout::of(size, sheet.cols(), sheet.rows());
    if (!g.drawable()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // The formula bar: the address, "fx" and the content as typed.
    const QRectF bar = g.bar();
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(grid_colours::chosen));
    p.drawRoundedRect(bar, 6, 6);
    p.setFont(faceOf(false, 14, 800));
    p.setPen(rgba(grid_colours::formula));
    const double addressWidth = QFontMetricsF(p.font()).horizontalAdvance(look.selected) + 4;
    QRectF at = bar.adjusted(10, 0, -10, 0);
    lineIn(p, QRectF(at.left(), at.top(), std::min(addressWidth, at.width()), at.height()), look.selected, Qt::AlignLeft);
    at.setLeft(at.left() + addressWidth + 10);
    p.setFont(faceOf(false, 14, 500, true));
    p.setPen(rgba(grid_colours::muted));
    const double fxWidth = QFontMetricsF(p.font()).horizontalAdvance(QStringLiteral("fx")) + 4;
    lineIn(p, QRectF(at.left(), at.top(), std::max(0.0, std::min(fxWidth, at.width())), at.height()),
           QStringLiteral("fx"), Qt::AlignLeft);
    at.setLeft(at.left() + fxWidth + 10);
    p.setFont(faceOf(true, 14, 400));
    p.setPen(rgba(grid_colours::ink));
    lineIn(p, at, sheet.raw(look.selected), Qt::AlignLeft);

    // The header row and the row numbers.
    const QFont headerFont = faceOf(look.formulas, 13.5, 700);
    auto header = [&](const QRectF& box, const QString& text) {
        p.setPen(QPen(rgba(grid_colours::border), 0.6));
        p.setBrush(rgba(grid_colours::header));
        p.drawRect(box);
        p.setPen(rgba(grid_colours::muted));
        p.setFont(headerFont);
        lineIn(p, box.adjusted(4, 0, -4, 0), text, Qt::AlignHCenter);
    };
    header(g.cell(-1, 0), QString());
    for (int c = 0; c < sheet.cols(); ++c) header(g.cell(c, 0), QString(QChar(u'A' + c)));

    Sheet::Reading reading(sheet);
    QRectF chosenBox;
    for (int r = 1; r <= sheet.rows(); ++r) {
        header(g.cell(-1, r), QString::number(r));
        for (int c = 0; c < sheet.cols(); ++c) {
            const QString address = addressOf(c, r);
            const QRectF box = g.cell(c, r);
            const CellLook look2 = cellLook(look, reading, address, r);
            p.setPen(QPen(rgba(grid_colours::border), 0.6));
            p.setBrush(rgba(look2.fill));
            p.drawRect(box);
            if (address == look.selected) chosenBox = box;
            p.setFont(faceOf(look2.mono, 13.5, look2.weight));
            p.setPen(rgba(look2.text));
            lineIn(p, box.adjusted(6, 0, -6, 0), look2.shown, look2.right ? Qt::AlignRight : Qt::AlignLeft);
        }
    }
    // The chosen cell's border on top of its neighbours'.
    if (!chosenBox.isNull()) {
        p.setPen(QPen(rgba(grid_colours::green), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(chosenBox.adjusted(1, 1, -1, -1));
    }

    // The legend.
    const std::pair<QRgb, QString> keys[] = {{grid_colours::chosen, QStringLiteral("the cell chosen")},
                                            {grid_colours::used, QStringLiteral("the cells its formula uses")},
                                            {grid_colours::filled, QStringLiteral("just filled down")}};
    const TextStyle small = Qb::small();
    p.setFont(small.withSize(12.5).font());
    double x = 0;
    const double y = g.legendTop();
    for (const auto& [colour, text] : keys) {
        if (x >= g.size.width()) break;
        p.setPen(QPen(rgba(grid_colours::border), 1));
        p.setBrush(rgba(colour));
        p.drawRect(QRectF(x, y, GridLayout::kLegendSwatch, GridLayout::kLegendSwatch));
        x += GridLayout::kLegendSwatch + 6;
        p.setPen(rgba(grid_colours::muted));
        const double w = QFontMetricsF(p.font()).horizontalAdvance(text) + 2;
        lineIn(p, QRectF(x, y - 3, std::max(0.0, std::min(w, g.size.width() - x)), 20), text, Qt::AlignLeft);
        x += w + 16;
    }
    p.restore();
}

SheetGrid::SheetGrid(std::function<void(const QString&)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::PointingHandCursor);
}

void SheetGrid::setLook(GridLook look) {
    const int before = look_.sheet ? look_.sheet->rows() : -1;
    look_ = std::move(look);
    if ((look_.sheet ? look_.sheet->rows() : -1) != before) updateGeometry();
    update();
}

QSize SheetGrid::sizeHint() const { return {600, int(GridLayout::minimumHeight(look_.sheet ? look_.sheet->rows() : 1)) + 200}; }

QSize SheetGrid::minimumSizeHint() const {
    return {0, int(std::ceil(GridLayout::minimumHeight(look_.sheet ? look_.sheet->rows() : 1)))};
}

void SheetGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintGrid(p, QSizeF(size()), look_);
}

void SheetGrid::mousePressEvent(QMouseEvent* event) {
    if (!look_.sheet) return;
    const GridLayout g = GridLayout::of(QSizeF(size()), look_.sheet->cols(), look_.sheet->rows());
    if (const auto cell = g.cellAt(event->position())) {
        if (onSelect_) onSelect_(addressOf(cell->first, cell->second));
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace qb::spreadsheet
