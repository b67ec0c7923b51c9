#include "quillbrook_desktop/screens/tools/stats/stats_tool.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/lab/lab_mark.h"
#include "quillbrook_desktop/screens/tools/demo_step.h"
#include "quillbrook_desktop/screens/tools/pattern/column_parts.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/stats/stats_paint.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qb::stats {

namespace {

constexpr QRgb kTool = 0xFF0E9384;
constexpr QRgb kInk = 0xFF0E1233;
constexpr QRgb kErrorInk = 0xFFB42318;
// The working table's hairline between rows, and the room around a cell's text.
constexpr QRgb kRowLine = 0xFFE4E7EC;
const QMargins kCellMargins(8, 7, 8, 7);

const QString kList = QStringLiteral("list");
const QString kTable = QStringLiteral("table");
const QString kGrouped = QStringLiteral("grouped");
const QString kInputLabel = QStringLiteral("stats-input");
// The table's and the classes' fields are compact: a row of them reads as
// one line of the table.
const QString kCompactField = QStringLiteral("QLineEdit { padding: 8px 12px; }");

// The list is typed as one paragraph of thousands of characters. Qt lays a
// paragraph out whole at each keystroke and then drops its shaped glyphs, so
// placing the cursor and painting the few lines shown would itemize and shape
// it all over again; the blocks an edit touches keep them instead. What is
// laid out and drawn is the same.
void keepGlyphs(QTextDocument* document, int from, int added) {
    const QTextBlock last = document->findBlock(from + added);
    for (QTextBlock b = document->findBlock(from); b.isValid(); b = b.next()) {
        if (b.layout()) b.layout()->setCacheEnabled(true);
        if (b == last) break;
    }
}

InputMode modeOf(const QString& name) {
    if (name == kTable) return InputMode::Table;
    if (name == kGrouped) return InputMode::Grouped;
    return InputMode::List;
}

// One row of the working table: its cells sharing the width equally, on the
// row's background, with a hairline under it.
class TableRow : public QWidget {
public:
    TableRow(const QStringList& cells, bool bold, QRgb fill, bool line) : bold_(bold), fill_(fill), line_(line) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        setCells(cells);
    }

    // Shows these texts: the cells there are keep their labels, and only a
    // text that changed is set.
    void setCells(const QStringList& cells) {
        auto* row = static_cast<QHBoxLayout*>(layout());
        while (cells_.size() > cells.size()) delete cells_.takeLast();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i < cells_.size()) {
                if (cells_[i]->text() != cells[i]) cells_[i]->setText(cells[i]);
                continue;
            }
            TextStyle style = Qb::text(QColor::fromRgba(kInk)).withSize(13);
            if (bold_) style = style.withWeight(700);
            auto* cell = new StyledLabel(cells[i], style, this);
            cell->setContentsMargins(kCellMargins);
            cell->setWordWrap(true);
            row->addWidget(cell, 1);
            cells_.append(cell);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (qAlpha(fill_) > 0) p.fillRect(rect(), QColor::fromRgba(fill_));
        if (line_) p.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgba(kRowLine));
    }

private:
    bool bold_;
    QRgb fill_;
    bool line_;
    QList<StyledLabel*> cells_;
};

} // namespace

class ChartCard::Chart : public QWidget {
public:
    Chart(ChartCard* card, Marks marks) : card_(card), marks_(std::move(marks)) { setFixedHeight(260); }

    void refresh() {
        // Marks made for another size are no guide: the whole chart is drawn
        // again, and a resize repaints it whole anyway.
        if (!shown_ || shown_->size() != QSizeF(size())) {
            shown_.reset();
            update();
            return;
        }
        ChartMarks next = marks_ ? marks_(QSizeF(size())) : ChartMarks(QSizeF(size()));
        const QRegion changed = ChartMarks::changed(*shown_, next);
        shown_ = std::move(next);
        // The rest of the chart on screen is what the new marks draw there.
        if (!changed.isEmpty()) update(changed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!marks_ || card_->opacity() <= 0) return;
        if (!shown_ || shown_->size() != QSizeF(size())) shown_ = marks_(QSizeF(size()));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(card_->opacity());
        // Only the marks that reach the area being painted.
        shown_->paint(p, event->region());
    }

private:
    ChartCard* card_;
    Marks marks_;
    // The marks whose picture is on screen, or asked for by the updates
    // made since it was.
    std::optional<ChartMarks> shown_;
};

ChartCard::ChartCard(const QString& title, Marks marks, QWidget* parent) : QWidget(parent), title_(title) {
    chart_ = new Chart(this, std::move(marks));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new Panel(stackedColumn({{0, new StyledLabel(title, Qb::title())}, {10, chart_}})));
}

void ChartCard::refresh() { static_cast<Chart*>(chart_)->refresh(); }

void ChartCard::setOpacity(double opacity) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    chart_->update();
}

TableBody::TableBody(QWidget* parent)
    : QWidget(parent), style_(Qb::text(QColor::fromRgba(kInk)).withSize(13)), metrics_(style_.font()) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TableBody::setRows(const std::vector<QStringList>& rows) {
    // Where the rows lie as drawn now: when none moves, only the cells that
    // changed need drawing again (a keystroke moves the mean, and with it
    // the last cell of every row, but no other).
    const int w = width();
    const std::vector<int> before = tops(w);
    std::vector<std::pair<std::size_t, qsizetype>> changedCells;
    // Only the cells that changed are measured again.
    widest_.resize(rows.size());
    bounds_.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        const bool kept = i < rows_.size() && rows_[i].size() == row.size();
        if (kept && rows_[i] == row) continue;
        if (!kept) {
            bounds_[i].assign(std::size_t(row.size()), 0);
            changedCells.emplace_back(i, -1);  // the whole row
        }
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (kept && rows_[i][c] == row[c]) continue;
            bounds_[i][std::size_t(c)] = advanceBound(row[c]);
            if (kept) changedCells.emplace_back(i, c);
        }
        widest_[i] = bounds_[i].empty() ? 0 : *std::max_element(bounds_[i].begin(), bounds_[i].end());
    }
    if (changedCells.empty() && rows.size() == rows_.size()) return;
    rows_ = rows;
    tops_.clear();
    updateGeometry();
    if (tops(w) != before) {
        update();
        return;
    }
    // Each row's changed cells as one span (a cell between two changed ones
    // is drawn again as it is), and the rows one under another with the
    // same span as one rectangle: a region made cell by cell would cost
    // more than the drawing.
    QRegion changed;
    QRect run;
    for (std::size_t k = 0; k < changedCells.size();) {
        const std::size_t i = changedCells[k].first;
        QRect span;
        for (; k < changedCells.size() && changedCells[k].first == i; ++k) {
            const qsizetype c = changedCells[k].second;
            const double cell = cellWidth(w, rows_[i].size());
            span |= c < 0 ? QRect(0, before[i], w, before[i + 1] - before[i])
                          : QRectF(double(c) * cell, before[i], cell, before[i + 1] - before[i]).toAlignedRect();
        }
        if (!run.isEmpty() && run.left() == span.left() && run.right() == span.right() && run.bottom() + 1 == span.top()) {
            run.setBottom(span.bottom());
            continue;
        }
        if (!run.isEmpty()) changed += run;
        run = span;
    }
    if (!run.isEmpty()) changed += run;
    update(changed);
}

double TableBody::cellWidth(int width, qsizetype cells) const {
    return cells > 0 ? double(width) / double(cells) : double(width);
}

double TableBody::advanceBound(const QString& text) {
    // The sum of the characters' own advances: shaping the thousands of
    // cells a keystroke changes would cost more than the rest of the frame,
    // and a figure's width is its digits'.
    double sum = 0;
    for (QChar c : text) {
        auto found = charAdvance_.constFind(c.unicode());
        if (found == charAdvance_.constEnd()) found = charAdvance_.insert(c.unicode(), metrics_.horizontalAdvance(c));
        sum += *found;
    }
    return sum;
}

QStringList TableBody::linesOf(const QString& text, double bound, double width) const {
    // One line wherever the text fits with a pixel to spare; else broken as
    // a wrapping label breaks it.
    if (text.isEmpty() || bound + 1 <= width) return {text};
    QTextLayout layout(text, style_.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{text} : lines;
}

const std::vector<int>& TableBody::tops(int width) const {
    if (auto found = tops_.constFind(width); found != tops_.constEnd()) return *found;
    // A layout asks at a few widths in turn; more than that is a resize.
    if (tops_.size() >= 8) tops_.clear();
    std::vector<int> t;
    t.reserve(rows_.size() + 1);
    const double lh = style_.lineHeight();
    const int pad = kCellMargins.top() + kCellMargins.bottom();
    const int oneLine = int(std::ceil(lh)) + pad;
    int y = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        t.push_back(y);
        const QStringList& row = rows_[i];
        const double inner = cellWidth(width, row.size()) - kCellMargins.left() - kCellMargins.right();
        if (widest_[i] + 1 <= inner) {
            y += oneLine;
            continue;
        }
        qsizetype lines = 1;
        for (qsizetype c = 0; c < row.size(); ++c)
            lines = std::max(lines, linesOf(row[c], bounds_[i][std::size_t(c)], inner).size());
        y += int(std::ceil(double(lines) * lh)) + pad;
    }
    t.push_back(y);
    return *tops_.insert(width, std::move(t));
}

QRect TableBody::rowRect(std::size_t row) const {
    const std::vector<int>& t = tops(width());
    if (row + 1 >= t.size()) return {};
    return QRect(0, t[row], width(), t[row + 1] - t[row]);
}

int TableBody::heightForWidth(int width) const { return tops(width).back(); }

QSize TableBody::sizeHint() const { return QSize(200, heightForWidth(std::max(width(), 200))); }

QSize TableBody::minimumSizeHint() const { return QSize(0, 0); }

void TableBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void TableBody::paintEvent(QPaintEvent* event) {
    const std::vector<int>& t = tops(width());
    if (rows_.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect area = event->rect();
    // The first row that reaches into the exposed area.
    auto first = std::upper_bound(t.begin(), t.end() - 1, area.top());
    std::size_t i = first == t.begin() ? 0 : std::size_t(first - t.begin()) - 1;
    const double lh = style_.lineHeight();
    for (; i < rows_.size() && t[i] <= area.bottom(); ++i) {
        const QStringList& row = rows_[i];
        const double cell = cellWidth(width(), row.size());
        const double inner = cell - kCellMargins.left() - kCellMargins.right();
        const double tall = t[i + 1] - t[i] - kCellMargins.top() - kCellMargins.bottom();
        for (qsizetype c = 0; c < row.size(); ++c) {
            // A cell outside the area being painted would be clipped whole.
            if (!event->region().intersects(QRectF(double(c) * cell, t[i], cell, t[i + 1] - t[i]).toAlignedRect()))
                continue;
            // Centred down the row, as a label in a taller row is.
            const QStringList lines = linesOf(row[c], bounds_[i][std::size_t(c)], inner);
            double y = t[i] + kCellMargins.top() + std::max(0.0, (tall - double(lines.size()) * lh) / 2);
            for (const QString& line : lines) {
                style_.draw(p, QPointF(double(c) * cell + kCellMargins.left(), y), line);
                y += lh;
            }
        }
        p.fillRect(QRectF(0, t[i + 1] - 1, width(), 1), QColor::fromRgba(kRowLine));
    }
}

WorkingTable::WorkingTable(const WorkingTexts& texts, QWidget* parent) : QWidget(parent) {
    auto* table = new QWidget;
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    header_ = new TableRow(texts.header, true, 0xFFF4F5FA, true);
    rows->addWidget(header_);
    body_ = new TableBody;
    rows->addWidget(body_);
    total_ = new TableRow(texts.total, true, 0xFFECFDF3, false);
    rows->addWidget(new LabMark(QStringLiteral("How many (Σf)"), total_));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(new StyledLabel(QStringLiteral("THE WORKING"), Qb::label()));
    box->addSpacing(8);
    box->addWidget(table);
    box->addSpacing(10);
    mean_ = new WorkingLine(QStringLiteral("Mean"), texts.meanLine);
    sd_ = new WorkingLine(QStringLiteral("Standard deviation"), texts.sdLine);
    median_ = new WorkingLine(QStringLiteral("Median"), texts.medianLine);
    box->addWidget(mean_);
    box->addWidget(sd_);
    box->addWidget(median_);
    setTexts(texts, true);
}

void WorkingTable::setTexts(WorkingTexts texts, bool first) {
    if (!first) {
        if (texts.header != texts_.header) static_cast<TableRow*>(header_)->setCells(texts.header);
        if (texts.total != texts_.total) static_cast<TableRow*>(total_)->setCells(texts.total);
        if (texts.meanLine != texts_.meanLine) mean_->setText(texts.meanLine);
        if (texts.sdLine != texts_.sdLine) sd_->setText(texts.sdLine);
        if (texts.medianLine != texts_.medianLine) median_->setText(texts.medianLine);
    }
    median_->setVisible(!texts.medianLine.isEmpty());
    body_->setRows(texts.rows);
    texts_ = std::move(texts);
}

StatsTool::StatsTool(TickerFactory tickers, const Clock* clock, QWidget* parent)
    : View(parent), ToolLab(this), input_(openingInput()),
      frames_([this](qint64 ms) { onFrame(ms); }, std::move(tickers), clock) {
    const auto mode = [this](const QString& name, const char* label) {
        return ToolMode{.name = name,
                        .label = QString::fromUtf8(label),
                        .left = [this, name] { return left(modeOf(name)); },
                        .right = [this] { return right(); },
                        .ownRight = true};
    };
    screen_ = new ToolScreen({.title = QStringLiteral("Statistics"),
                              .subtitle = QStringLiteral("Mean, median, mode, spread, and the graphs, with the working"),
                              .colour = QColor::fromRgba(kTool),
                              .icon = QStringLiteral("bar_chart"),
                              .modes = {mode(kList, "A list"), mode(kTable, "Frequency table"),
                                        mode(kGrouped, "Grouped data")},
                              .onModeChanged = [this](const QString&) { changed(); }},
                             this);
    fillTool(this, screen_);
    rebuild();
}

StatsTool::~StatsTool() {
    frames_.stop();
    labDetach();
}

void StatsTool::setFrames(TickerFactory tickers, const Clock* clock) { frames_.setSources(std::move(tickers), clock); }

StatsInput StatsTool::input() const {
    StatsInput in = input_;
    in.mode = modeOf(screen_ ? screen_->mode() : kList);
    return in;
}

StatsReading StatsTool::reading() const { return readStats(input()); }

QString StatsTool::rowsShape() const {
    const InputMode mode = input().mode;
    return QStringLiteral("%1/%2/%3")
        .arg(int(mode))
        .arg(mode == InputMode::Grouped ? input_.classes.size() : input_.table.size())
        .arg(loads_);
}

QList<QWidget*> StatsTool::left(InputMode mode) {
    // The old column goes with its widgets.
    rowWidgets_.clear();
    rowFields_.clear();
    removeButtons_.clear();
    rowsShape_.clear();
    listField_ = nullptr;
    add_ = nullptr;

    QWidget* content = nullptr;
    if (mode == InputMode::List) {
        listField_ = new QPlainTextEdit(input_.list);
        listField_->setAccessibleName(QStringLiteral("Your numbers (commas or spaces between them)"));
        listField_->setFont(Qb::text(QColor::fromRgba(kInk)).withSize(15).font());
        const int line = listField_->fontMetrics().lineSpacing();
        listField_->setFixedHeight(line * 5 + 20);
        QTextDocument* document = listField_->document();
        keepGlyphs(document, 0, document->characterCount());
        connect(document, &QTextDocument::contentsChange, listField_,
                [document](int from, int, int added) { keepGlyphs(document, from, added); });
        connect(listField_, &QPlainTextEdit::textChanged, this, [this] {
            if (listField_ && listField_->toPlainText() != input_.list) setList(listField_->toPlainText());
        });
        auto* hint = new StyledLabel(QStringLiteral("Separate them with commas or spaces."), Qb::small());
        content = stackedColumn({{0, new StyledLabel(QStringLiteral("Your numbers"), Qb::title())}, {2, hint},
                                 {10, listField_}});
    } else {
        const bool grouped = mode == InputMode::Grouped;
        auto* header = new QWidget;
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(8);
        if (grouped) {
            headerRow->addWidget(new StyledLabel(QStringLiteral("Class"), Qb::label()), 2);
            headerRow->addWidget(new StyledLabel(QStringLiteral("Frequency"), Qb::label()), 1);
        } else {
            headerRow->addWidget(new StyledLabel(QStringLiteral("Value (x)"), Qb::label()), 1);
            headerRow->addWidget(new StyledLabel(QStringLiteral("Frequency (f)"), Qb::label()), 1);
        }
        headerRow->addSpacing(30);
        auto* rows = new QWidget;
        rowsBox_ = new QVBoxLayout(rows);
        rowsBox_->setContentsMargins(0, 0, 0, 0);
        rowsBox_->setSpacing(6);
        add_ = new QPushButton(glyphIcon(QStringLiteral("add"), QColor::fromRgba(kTool), 18),
                               grouped ? QStringLiteral("Add a class") : QStringLiteral("Add a row"));
        setButtonKind(add_, ButtonKind::text);
        connect(add_, &QPushButton::clicked, this, &StatsTool::addRow);
        content = stackedColumn({{0, header}, {6, rows}, {6, add_}});
    }
    inputPanel_ = new Panel(content);
    inputPanel_->setAccessibleName(kInputLabel);
    message_ = new StyledLabel(QString(), Qb::text(QColor::fromRgba(kErrorInk)));
    message_->setWordWrap(true);
    message_->hide();

    auto* tiles = new QWidget;
    auto* wrap = new WrapLayout(8, 8, tiles);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i] = new ResultTile({}, {}, QString(), QColor::fromRgba(i == 0 ? kTool : kInk));
        wrap->addWidget(tiles_[i]);
    }
    tilesPanel_ = new Panel(tiles);
    tilesPanel_->hide();
    if (mode != InputMode::List) {
        makeRows();
        rowsShape_ = rowsShape();
    }
    return {stackedColumn({{12, inputPanel_}, {10, message_}, {12, tilesPanel_}})};
}

void StatsTool::makeRows() {
    if (!rowsBox_) return;
    const bool grouped = modeOf(screen_ ? screen_->mode() : kList) == InputMode::Grouped;
    // Fields replaced while a frame may still show them go once it is drawn.
    for (QWidget* w : rowWidgets_) {
        rowsBox_->removeWidget(w);
        w->hide();
        w->deleteLater();
    }
    rowWidgets_.clear();
    rowFields_.clear();
    removeButtons_.clear();
    const std::size_t count = grouped ? input_.classes.size() : input_.table.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto* w = new QWidget;
        auto* line = new QHBoxLayout(w);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        QList<QLineEdit*> fields;
        const QStringList hints = grouped ? QStringList{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("f")}
                                          : QStringList{QStringLiteral("x"), QStringLiteral("f")};
        for (int c = 0; c < hints.size(); ++c) {
            const QString text = grouped ? input_.classes[i].value(c) : (c == 0 ? input_.table[i].first : input_.table[i].second);
            auto* field = new QLineEdit(text);
            field->setPlaceholderText(hints[c]);
            field->setMinimumWidth(40);
            field->setStyleSheet(kCompactField);
            connect(field, &QLineEdit::textEdited, this, [this, i, c, grouped](const QString& t) {
                if (grouped) setClassText(int(i), c, t);
                else setTableText(int(i), c, t);
            });
            if (grouped && c == 1) line->addWidget(new StyledLabel(QStringLiteral("–"), Qb::text()));
            line->addWidget(field, 1);
            fields << field;
        }
        auto* remove = new QToolButton;
        remove->setIcon(glyphIcon(QStringLiteral("close"), QColor::fromRgba(0xFF5F6690), 16));
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setFixedWidth(30);
        connect(remove, &QToolButton::clicked, this, [this, i] { removeRow(int(i)); });
        line->addWidget(remove);
        rowsBox_->addWidget(w);
        rowWidgets_.push_back(w);
        rowFields_.push_back(fields);
        removeButtons_.push_back(remove);
    }
}

QWidget* StatsTool::right() {
    right_ = new QWidget;
    rightBox_ = new QVBoxLayout(right_);
    rightBox_->setContentsMargins(0, 0, 0, 0);
    rightBox_->setSpacing(0);
    rightShape_.clear();
    shown_.reset();
    return right_;
}

void StatsTool::fillRight(const StatsReading& reading) {
    if (!rightBox_) return;
    const Stats* stats = std::get_if<Stats>(&reading);
    const bool results = stats && stats->n() > 0;
    // The data set the working shows, whose texts the new working may keep.
    std::optional<Stats> before = std::move(shown_);
    if (results) shown_ = *stats;
    else shown_.reset();
    const bool cardsWere = cardsShown_;
    cardsShown_ = results;
    const QString shape = !results ? QStringLiteral("none") : stats->isGrouped() ? kGrouped : QStringLiteral("single");
    if (shape != rightShape_) {
        // Cards shown before this change (of the mode, which builds the
        // right area anew) count as the same cards: they fade in once, when
        // they first appear, not again at a change of mode.
        const bool cardsBefore = cardsWere;
        rightShape_ = shape;
        while (QLayoutItem* item = rightBox_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!results) {
            placeholder_ = new StyledLabel(QStringLiteral("Your numbers show here as graphs and a table."), Qb::text());
            placeholder_->setAlignment(Qt::AlignCenter);
            placeholder_->setWordWrap(true);
            auto* holder = new QWidget;
            auto* centred = new QVBoxLayout(holder);
            centred->addStretch(1);
            centred->addWidget(placeholder_);
            centred->addStretch(1);
            rightBox_->addWidget(new Panel(holder), 1);
            frames_.stop();
        } else {
            const bool grouped = stats->isGrouped();
            bars_ = new ChartCard(grouped ? QStringLiteral("Histogram") : QStringLiteral("Bar chart"),
                                  [this](QSizeF size) {
                                      return shown_ ? barsMarks(size, *shown_, &barLabels_) : ChartMarks(size);
                                  });
            ogive_ = new ChartCard(
                grouped ? QStringLiteral("Cumulative frequency curve (ogive)") : QStringLiteral("Cumulative frequency"),
                [this](QSizeF size) {
                    return shown_ ? ogiveMarks(size, *shown_, &ogiveLabels_) : ChartMarks(size);
                });
            auto* charts = new QWidget;
            auto* chartRow = new QHBoxLayout(charts);
            chartRow->setContentsMargins(0, 0, 0, 0);
            chartRow->setSpacing(14);
            chartRow->addWidget(bars_, 1);
            chartRow->addWidget(ogive_, 1);
            auto* workingHolder = new QWidget;
            auto* workingBox = new QVBoxLayout(workingHolder);
            workingBox->setContentsMargins(0, 0, 0, 0);
            workingHolder_ = workingHolder;
            workingPanel_ = new Panel(workingHolder);
            auto* column = new QWidget;
            auto* list = new QVBoxLayout(column);
            list->setContentsMargins(0, 0, 0, 0);
            list->setSpacing(14);
            list->addWidget(charts);
            list->addWidget(workingPanel_);
            list->addStretch(1);
            auto* area = new QScrollArea;
            area->setWidgetResizable(true);
            area->setFrameShape(QFrame::NoFrame);
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->viewport()->setAutoFillBackground(false);
            area->setWidget(column);
            column->setAutoFillBackground(false);
            rightBox_->addWidget(area, 1);
            working_ = nullptr;
            // Cards fade in when they appear; cards already shown carry on
            // at the fade's current opacity.
            if (!cardsBefore) startFade();
            else {
                bars_->setOpacity(fade_);
                ogive_->setOpacity(fade_);
            }
        }
    }
    if (!results) return;
    WorkingTexts texts =
        working_ && before ? workingTexts(*stats, &working_->texts(), &*before) : workingTexts(*stats);
    if (!working_) {
        working_ = new WorkingTable(texts);
        static_cast<QVBoxLayout*>(workingHolder_->layout())->addWidget(working_);
    } else {
        working_->setTexts(std::move(texts));
    }
    if (bars_) bars_->refresh();
    if (ogive_) ogive_->refresh();
}

void StatsTool::startFade() {
    if (!PrefsScope::motionIfProvided(this)) {
        frames_.stop();
        fade_ = 1;
    } else {
        fade_ = 0;
        frames_.stop();
        frames_.start();
    }
    if (bars_) bars_->setOpacity(fade_);
    if (ogive_) ogive_->setOpacity(fade_);
}

void StatsTool::onFrame(qint64 ms) {
    const double t = std::clamp(double(ms) / kFadeMs, 0.0, 1.0);
    fade_ = 1 - std::pow(1 - t, 3);  // ease-out cubic
    if (t >= 1) {
        fade_ = 1;
        frames_.stop();
    }
    if (bars_) bars_->setOpacity(fade_);
    if (ogive_) ogive_->setOpacity(fade_);
}

void StatsTool::rebuild() {
    const StatsInput in = input();
    const StatsReading read = readStats(in);
    if (in.mode != InputMode::List) {
        const QString shape = rowsShape();
        if (shape != rowsShape_) {
            rowsShape_ = shape;
            makeRows();
        }
    }
    if (listField_ && listField_->toPlainText() != input_.list) listField_->setPlainText(input_.list);

    const QString* message = std::get_if<QString>(&read);
    if (message_) {
        message_->setText(message ? *message : QString());
        message_->setVisible(message != nullptr);
    }
    const Stats* stats = std::get_if<Stats>(&read);
    const bool results = stats && stats->n() > 0;
    if (tilesPanel_) tilesPanel_->setVisible(results);
    if (results) {
        const std::vector<ResultText> texts = resultTexts(*stats);
        for (std::size_t i = 0; i < tiles_.size() && i < texts.size(); ++i) {
            if (!tiles_[i]) continue;
            tiles_[i]->setLabel(texts[i].label);
            tiles_[i]->setValue(texts[i].value);
            tiles_[i]->setNote(texts[i].note.isEmpty() ? std::nullopt : std::optional<QString>(texts[i].note));
        }
    }
    fillRight(read);
    screen_->refresh();
}

void StatsTool::setList(const QString& text) {
    input_.list = text;
    changed();
}

void StatsTool::setTableText(int row, int column, const QString& text) {
    if (row < 0 || row >= int(input_.table.size())) return;
    (column == 0 ? input_.table[std::size_t(row)].first : input_.table[std::size_t(row)].second) = text;
    changed();
}

void StatsTool::setClassText(int row, int column, const QString& text) {
    if (row < 0 || row >= int(input_.classes.size()) || column < 0 || column > 2) return;
    QStringList& r = input_.classes[std::size_t(row)];
    while (r.size() < 3) r << QString();
    r[column] = text;
    changed();
}

void StatsTool::addRow() {
    if (modeOf(screen_->mode()) == InputMode::Grouped) input_.classes.push_back({QString(), QString(), QString()});
    else input_.table.emplace_back();
    changed();
}

void StatsTool::removeRow(int row) {
    if (modeOf(screen_->mode()) == InputMode::Grouped) {
        if (row >= 0 && row < int(input_.classes.size())) input_.classes.erase(input_.classes.begin() + row);
    } else if (row >= 0 && row < int(input_.table.size())) {
        input_.table.erase(input_.table.begin() + row);
    }
    changed();
}

bool StatsTool::loadTableText(const QString& text) {
    const auto rows = loadTable(text);
    if (!rows) return false;
    input_.table.clear();
    for (const QStringList& r : *rows) input_.table.emplace_back(r.value(0), r.value(1));
    ++loads_;
    changed();
    return true;
}

bool StatsTool::loadClassesText(const QString& text) {
    const auto rows = loadClasses(text);
    if (!rows) return false;
    input_.classes = *rows;
    ++loads_;
    changed();
    return true;
}

QList<QLineEdit*> StatsTool::rowFields(int row) const {
    return row >= 0 && row < int(rowFields_.size()) ? rowFields_[std::size_t(row)] : QList<QLineEdit*>{};
}

QList<QWidget*> StatsTool::removeButtons() const { return {removeButtons_.begin(), removeButtons_.end()}; }

std::vector<ResultTile*> StatsTool::tiles() const {
    std::vector<ResultTile*> out;
    for (const auto& t : tiles_) out.push_back(t.data());
    return out;
}

bool StatsTool::tilesShown() const { return tilesPanel_ && tilesPanel_->isVisibleTo(const_cast<StatsTool*>(this)); }

QList<ChartCard*> StatsTool::cards() const {
    QList<ChartCard*> out;
    if (bars_) out << bars_.data();
    if (ogive_) out << ogive_.data();
    return out;
}

std::vector<LabControl> StatsTool::labControls() const {
    auto* self = const_cast<StatsTool*>(this);
    QObject* anchor = inputPanel_.data();
    return {
        screen_->modeControl(),
        LabControl::text({.id = QStringLiteral("numbers"),
                          .label = QStringLiteral("Your numbers (commas or spaces between them)"),
                          .value = [self] { return self->input_.list; },
                          .set = [self](const QString& text) { self->setList(text); },
                          .mode = kList,
                          .anchor = anchor}),
        LabControl::text({.id = QStringLiteral("table"),
                          .label = QStringLiteral("The table, as value:frequency pairs (\"1:3, 2:7\")"),
                          .value = [self] { return tableText(self->input_.table); },
                          .set = [self](const QString& text) { self->loadTableText(text); },
                          .mode = kTable,
                          .anchor = anchor}),
        LabControl::text({.id = QStringLiteral("classes"),
                          .label = QStringLiteral("The classes, as from-to:frequency (\"10-19:4, 20-29:9\")"),
                          .value = [self] { return classesText(self->input_.classes); },
                          .set = [self](const QString& text) { self->loadClassesText(text); },
                          .mode = kGrouped,
                          .anchor = anchor}),
    };
}

std::vector<LabReading> StatsTool::labReadings() const {
    std::vector<LabReading> out;
    for (const ReadingText& r : readingTexts(reading()))
        out.push_back({.id = r.id, .label = r.label, .value = Json(r.value.toStdString())});
    return out;
}

std::vector<LabDemo> StatsTool::labDemos() const {
    return {
        {QStringLiteral("Mean, median and mode"),
         {demoStep("Ten numbers. The mean adds them up, 150, and shares them out over how many there are, 10: 15.",
                   {{"mode", "list"}, {"numbers", "12, 15, 11, 18, 15, 20, 13, 15, 17, 14"}}, nullptr, "mean"),
          demoStep("The median is the middle one in order: 11, 12, 13, 14, 15, 15, 15, 17, 18, 20. With ten, it is "
                   "halfway between the 5th and the 6th: 15.",
                   {}, nullptr, "median", "think"),
          demoStep("The mode is the commonest: 15, three times. The range is 20 − 11 = 9.", {}, nullptr, "modal"),
          demoStep("Change the 20 to 60: the mean jumps to 19, but the median stays at 15. One extreme value pulls the "
                   "mean, not the median.",
                   {{"numbers", "12, 15, 11, 18, 15, 60, 13, 15, 17, 14"}}, nullptr, "mean", "proud")}},
        {QStringLiteral("A frequency table"),
         {demoStep("Scores from 1 to 5, scored 3, 7, 9, 6 and 5 times: 30 in all.",
                   {{"mode", "table"}, {"table", "1:3, 2:7, 3:9, 4:6, 5:5"}}, nullptr, "n"),
          demoStep("The mean is Σfx ÷ Σf: 3 + 14 + 27 + 24 + 25 = 93, and 93 ÷ 30 = 3.1.", {}, nullptr, "mean", "think"),
          demoStep("The mode is the score with the highest frequency: 3, scored 9 times. The median, the 15th and 16th "
                   "of the 30 in order, is 3 too.",
                   {}, nullptr, "median", "proud")}},
        {QStringLiteral("Grouped data"),
         {demoStep("Forty marks in classes of ten. For the mean, each class counts at its midpoint: 14.5, 24.5, 34.5, "
                   "44.5 and 54.5.",
                   {{"mode", "grouped"}, {"classes", "10-19:4, 20-29:9, 30-39:15, 40-49:8, 50-59:4"}}, nullptr, "n"),
          demoStep("Σfx = 58 + 220.5 + 517.5 + 356 + 218 = 1,370, so the mean is 1,370 ÷ 40 = 34.25.", {}, nullptr,
                   "mean", "think"),
          demoStep("The modal class is 30–39, with 15. The cumulative frequency curve gives the median and the "
                   "quartiles: read across at 20, 10 and 30.",
                   {}, nullptr, "modal", "proud")}},
    };
}

} // namespace qb::stats
