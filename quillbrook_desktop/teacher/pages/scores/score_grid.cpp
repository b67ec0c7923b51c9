#include "quillbrook_desktop/teacher/pages/scores/score_grid.h"

#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qb {

namespace {

constexpr QRgb kGridViolet = 0xFF6941C6;
constexpr QRgb kGridRedInk = 0xFFC01048;
constexpr QRgb kGridRedFill = 0xFFFFF1F3;
constexpr QRgb kGridRedBorder = 0xFFE0457B;
constexpr QRgb kGridNoteTint = 0xFFFFF1E0;
constexpr QRgb kGridAltRow = 0xFFFAFBFE;
constexpr int kGridNumberHeight = 34;
constexpr int kNoteWidth = 640;

QString gridKey(int row, const QString& id) { return QString::number(row) + QLatin1Char('|') + id; }

// The text with only 0-9 and "." kept, and where the caret goes in it.
std::pair<QString, int> scoreCharacters(const QString& input, int pos) {
    QString kept;
    int keptPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) {
            kept.append(c);
        } else if (i < pos) {
            --keptPos;
        }
    }
    return {kept, std::clamp(keptPos, 0, int(kept.size()))};
}

// A row's background: tinted under a note, else alternating, over a hairline.
StyledLabel* gridLabel(const QString& text, const TextStyle& style, Qt::Alignment align, int width) {
    auto* label = new StyledLabel(text, style);
    label->setAlignment(align);
    label->setFixedWidth(width);
    return label;
}

} // namespace

// A line of the grid (the header, or a student's row) whose number and name
// stay at the left edge of the view while the score columns scroll under
// them: its pinned part is moved by the sideways scroll after every layout.
class GridRowFrame : public QWidget {
public:
    // A header line (index −1) paints nothing of its own.
    GridRowFrame(int index, QWidget* parent) : QWidget(parent), index_(index) {}
    bool noted = false;
    QWidget* pin = nullptr;

    void setPinOffset(int offset) {
        offset_ = offset;
        placePin();
    }
    // The fill of the row, opaque, which the pinned part shows too.
    QColor fill() const {
        if (index_ < 0) return QColor::fromRgba(palette::white);
        const QColor base = QColor::fromRgba(index_ % 2 == 0 ? palette::white : kGridAltRow);
        if (!noted) return base;
        const QColor tint = QColor::fromRgba(kGridNoteTint);
        constexpr double a = 0.45;
        return QColor::fromRgbF(float(tint.redF() * a + base.redF() * (1 - a)),
                                float(tint.greenF() * a + base.greenF() * (1 - a)),
                                float(tint.blueF() * a + base.blueF() * (1 - a)));
    }
    void restylePin() {
        if (!pin) return;
        QPalette colours = pin->palette();
        colours.setColor(QPalette::Window, fill());
        pin->setPalette(colours);
        pin->setAutoFillBackground(true);
    }

protected:
    bool event(QEvent* event) override {
        const bool done = QWidget::event(event);
        // The layout has placed the pinned part at the left of the content.
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) placePin();
        return done;
    }
    void paintEvent(QPaintEvent*) override {
        if (index_ < 0) return;
        QPainter painter(this);
        painter.fillRect(rect(), fill());
        painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgba(palette::cardBorder));
    }

private:
    void placePin() {
        if (!pin) return;
        pin->move(offset_, pin->y());
        pin->raise();
    }

    int index_;
    int offset_ = 0;
};


// ---- GridTextCell ------------------------------------------------------------

GridTextCell::GridTextCell(const QString& value, GridColumn column, std::function<void(const QString&)> onChange,
                           std::function<void(int)> move, QWidget* parent)
    : QLineEdit(parent), column_(std::move(column)), onChange_(std::move(onChange)), move_(std::move(move)) {
    setObjectName(QStringLiteral("gridCell"));
    setFixedHeight(kGridNumberHeight);
    setFixedWidth(int(column_.width));
    setFont(Qb::text().font());
    if (column_.isNumber()) {
        setAlignment(Qt::AlignCenter);
    } else {
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    setText(value);
    // Only what the teacher types or pastes is filtered: a stored value
    // shows as it is, red when its column refuses it.
    connect(this, &QLineEdit::textEdited, this, guard([this](QString text) {
                if (column_.isNumber()) {
                    const auto [kept, pos] = scoreCharacters(text, cursorPosition());
                    if (kept != text) {
                        setText(kept);
                        setCursorPosition(pos);
                        text = kept;
                    }
                }
                restyle();
                if (onChange_) onChange_(text);
            }, "score cell"));
    restyle();
}

void GridTextCell::setValue(const QString& value) {
    if (hasFocus() || value == text()) return;
    setText(value);
    restyle();
}

void GridTextCell::takeTyped(const QString& text) {
    setText(text);
    restyle();
}

void GridTextCell::restyle() {
    const bool ok = right();
    setToolTip(ok ? QString() : column_.refusal());
    setProperty("refused", !ok);
    const QString ink = QColor::fromRgba(ok ? palette::ink : kGridRedInk).name();
    const QString fill = QColor::fromRgba(ok ? palette::white : kGridRedFill).name();
    const QString border = QColor::fromRgba(ok ? palette::cardBorder : kGridRedBorder).name();
    const QString focusBorder = QColor::fromRgba(ok ? palette::primary : kGridRedBorder).name();
    setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; "
                                 "padding: 0 4px; } QLineEdit:focus { border: 2px solid %4; padding: 0 3px; }")
                      .arg(ink, fill, border, focusBorder));
}

void GridTextCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (move_) move_(1);
        event->accept();
        return;
    case Qt::Key_Up:
        if (move_) move_(-1);
        event->accept();
        return;
    default: QLineEdit::keyPressEvent(event);
    }
}

void GridTextCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A written note reached with Tab keeps its text: the caret goes to its
    // end, with nothing selected for a stray key to replace.
    if (!column_.isNumber()) {
        deselect();
        setCursorPosition(int(text().size()));
    }
    restyle();
}

void GridTextCell::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    restyle();
}

// ---- GridLetterCell ------------------------------------------------------------

GridLetterCell::GridLetterCell(const QString& value, std::function<void(const QString&)> onChange, QWidget* parent)
    : QComboBox(parent), onChange_(std::move(onChange)) {
    setObjectName(QStringLiteral("gridLetterCell"));
    addItem(QStringLiteral("–"), QString());
    for (const char* letter : {"A", "B", "C", "D", "E"}) addItem(QLatin1String(letter), QLatin1String(letter));
    setValue(value);
    connect(this, &QComboBox::activated, this, guard([this](int index) {
                if (onChange_) onChange_(itemData(index).toString());
            }, "letter cell"));
}

void GridLetterCell::setValue(const QString& value) {
    // Anything but the five letters shows as the empty choice.
    const int at = findData(value);
    setCurrentIndex(value.isEmpty() || at < 0 ? 0 : at);
}

QString GridLetterCell::value() const { return currentData().toString(); }

// ---- ScoreGrid -------------------------------------------------------------------

ScoreGrid::ScoreGrid(Setup setup, QWidget* parent) : QWidget(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("scoreGrid"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scoreGridScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    outer->addWidget(scroll_);
    connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ScoreGrid::pinTo);

    build();
}

void ScoreGrid::build() {
    rows_.clear();
    cells_.clear();
    bands_ = nullptr;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("scoreGridContent"));
    auto* list = new QVBoxLayout(content_);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);

    const TextStyle bandStyle = Qb::small(QColor::fromRgba(kGridViolet)).withWeight(600);
    bool grouped = false;
    for (const GridColumn& column : setup_.columns) grouped = grouped || column.group.has_value();
    lines_.clear();
    if (grouped) {
        // Pinned like the rows, with a blank over the number and the name:
        // a band's title scrolled sideways passes under it.
        auto* bandLine = new GridRowFrame(-1, content_);
        bands_ = bandLine;
        bands_->setObjectName(QStringLiteral("gridBands"));
        auto* line = new QHBoxLayout(bands_);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(0);
        bandLine->pin = new QWidget(bandLine);
        bandLine->pin->setObjectName(QStringLiteral("gridPinned"));
        bandLine->pin->setFixedWidth(kNumberWidth + kNameWidth);
        bandLine->restylePin();
        line->addWidget(bandLine->pin);
        lines_.append(bandLine);
        for (const auto& [title, width] : bands()) {
            auto* band = gridLabel(title, bandStyle, Qt::AlignCenter, width);
            band->setObjectName(QStringLiteral("gridBand"));
            band->setWordWrap(true);
            band->setMaximumHeight(int(2 * bandStyle.lineHeight()) + 2);
            line->addWidget(band);
        }
        line->addStretch(1);
        list->addWidget(bands_);
    }

    auto* header = new GridRowFrame(-1, content_);
    header->setObjectName(QStringLiteral("gridHeader"));
    auto* head = new QHBoxLayout(header);
    head->setContentsMargins(0, 4, 0, 6);
    head->setSpacing(0);
    header->pin = new QWidget(header);
    header->pin->setObjectName(QStringLiteral("gridPinned"));
    auto* headPin = new QHBoxLayout(header->pin);
    headPin->setContentsMargins(0, 0, 0, 0);
    headPin->setSpacing(0);
    headPin->addWidget(gridLabel(QStringLiteral("#"), Qb::label(), Qt::AlignCenter, kNumberWidth));
    headPin->addWidget(gridLabel(QStringLiteral("STUDENT"), Qb::label(), Qt::AlignLeft | Qt::AlignVCenter, kNameWidth));
    header->restylePin();
    head->addWidget(header->pin);
    lines_.append(header);
    for (const GridColumn& column : setup_.columns) {
        const QColor ink = QColor::fromRgba(column.computed ? palette::muted : palette::ink);
        const Qt::Alignment align = column.freeText ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
        auto* box = new QWidget(header);
        box->setFixedWidth(int(column.width) + kGap);
        auto* lines = new QVBoxLayout(box);
        lines->setContentsMargins(0, 0, kGap, 0);
        lines->setSpacing(0);
        auto* title = new StyledLabel(column.heading, Qb::label(ink));
        title->setObjectName(QStringLiteral("gridHeading"));
        title->setAlignment(align);
        title->setElide(Qt::ElideRight);
        lines->addWidget(title);
        if (column.hint) {
            auto* hint = new StyledLabel(*column.hint, Qb::small());
            hint->setObjectName(QStringLiteral("gridHint"));
            hint->setAlignment(align);
            hint->setElide(Qt::ElideRight);
            lines->addWidget(hint);
        }
        head->addWidget(box, 0, Qt::AlignBottom);
    }
    head->addStretch(1);
    list->addWidget(header);

    for (int i = 0; i < setup_.students.size(); ++i) list->addWidget(makeRow(i, setup_.students[i]));
    list->addStretch(1);
    content_->setFixedWidth(contentWidth());
    scroll_->setWidget(content_);
    fitHeight();
    pinTo(scroll_->horizontalScrollBar()->value());
}

void ScoreGrid::pinTo(int offset) {
    for (GridRowFrame* line : lines_) line->setPinOffset(offset);
}

bool ScoreGrid::eventFilter(QObject* watched, QEvent* event) {
    // A cell that takes the focus is scrolled clear of the pinned columns.
    if (event->type() == QEvent::FocusIn)
        if (auto* cell = qobject_cast<QWidget*>(watched); cell && content_->isAncestorOf(cell)) {
            const int left = cell->mapTo(content_, QPoint(0, 0)).x();
            QScrollBar* bar = scroll_->horizontalScrollBar();
            const int pinned = kNumberWidth + kNameWidth;
            if (left - pinned < bar->value()) bar->setValue(left - pinned);
            else if (left + cell->width() > bar->value() + scroll_->viewport()->width())
                bar->setValue(left + cell->width() - scroll_->viewport()->width());
        }
    return QWidget::eventFilter(watched, event);
}

int ScoreGrid::contentWidth() const {
    int width = kNumberWidth + kNameWidth + 24;
    for (const GridColumn& column : setup_.columns) width += int(column.width) + kGap;
    return width;
}

QList<std::pair<QString, int>> ScoreGrid::bands() const {
    QList<std::pair<QString, int>> out;
    std::optional<QString> last;
    for (const GridColumn& column : setup_.columns) {
        const int share = int(column.width) + kGap;
        if (column.group && last && *column.group == *last && !out.isEmpty()) {
            out.last().second += share;
        } else {
            out.append({column.group.value_or(QString()), share});
        }
        last = column.group;
    }
    return out;
}

QWidget* ScoreGrid::makeRow(int index, const ScoreStudent& student) {
    auto* frame = new GridRowFrame(index, content_);
    frame->setObjectName(QStringLiteral("gridRow"));
    auto* lines = new QVBoxLayout(frame);
    lines->setContentsMargins(0, 5, 0, 5);
    lines->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    frame->pin = new QWidget(frame);
    frame->pin->setObjectName(QStringLiteral("gridPinned"));
    auto* pinned = new QHBoxLayout(frame->pin);
    pinned->setContentsMargins(0, 0, 0, 0);
    pinned->setSpacing(0);
    pinned->addWidget(gridLabel(QString::number(index + 1), Qb::small(), Qt::AlignCenter, kNumberWidth));

    auto* nameBox = new QWidget(frame->pin);
    nameBox->setFixedWidth(kNameWidth);
    auto* nameLine = new QHBoxLayout(nameBox);
    nameLine->setContentsMargins(0, 0, 8, 0);
    nameLine->setSpacing(6);
    auto* name = new StyledLabel(student.name, Qb::text(QColor::fromRgba(palette::ink)).withWeight(600));
    name->setObjectName(QStringLiteral("gridName"));
    name->setElide(Qt::ElideRight);
    nameLine->addWidget(name, 1);
    pinned->addWidget(nameBox);
    frame->restylePin();
    top->addWidget(frame->pin);
    lines_.append(frame);

    for (const GridColumn& column : setup_.columns) {
        const QString value = setup_.value ? setup_.value(student.tag, column) : QString();
        QWidget* cell = nullptr;
        const QString tag = student.tag;
        const QString columnId = column.id;
        const auto changed = [this, tag, columnId](const QString& text) {
            if (!setup_.onChange) return;
            // The column as last given: its maximum may have changed since.
            for (const GridColumn& now : setup_.columns)
                if (now.id == columnId) return setup_.onChange(tag, now, text);
        };
        if (column.computed) {
            auto* label = new StyledLabel(value, Qb::text(QColor::fromRgba(kGridViolet)).withWeight(700));
            label->setAlignment(Qt::AlignCenter);
            label->setFixedWidth(int(column.width));
            label->setObjectName(QStringLiteral("gridComputed"));
            cell = label;
        } else if (column.letters) {
            auto* letter = new GridLetterCell(value, changed);
            letter->setFixedWidth(int(column.width));
            cell = letter;
        } else {
            const QString id = column.id;
            cell = new GridTextCell(value, column, changed, [this, index, id](int by) { move(index, id, by); });
        }
        cells_.insert(gridKey(index, column.id), cell);
        if (cell->focusPolicy() != Qt::NoFocus) cell->installEventFilter(this);
        auto* slot = new QWidget(frame);
        slot->setFixedWidth(int(column.width) + kGap);
        auto* slotLine = new QHBoxLayout(slot);
        slotLine->setContentsMargins(0, 0, kGap, 0);
        slotLine->addWidget(cell);
        top->addWidget(slot);
    }
    top->addStretch(1);
    lines->addLayout(top);
    rows_.append(Row{frame, nameLine, lines, nullptr, nullptr});
    placeExtras(index);
    return frame;
}

void ScoreGrid::placeExtras(int index) {
    Row& row = rows_[index];
    const QString& tag = setup_.students[index].tag;
    delete row.mark;
    row.mark = setup_.mark ? setup_.mark(tag) : nullptr;
    if (row.mark) {
        row.mark->setObjectName(QStringLiteral("gridMark"));
        row.nameLine->addWidget(row.mark);
        row.mark->show(); // at once: the rows are measured before a queued show

    }
    delete row.note;
    row.note = setup_.note ? setup_.note(tag) : nullptr;
    if (row.note) {
        auto* holder = new QWidget(row.frame);
        holder->setObjectName(QStringLiteral("gridNote"));
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(kNumberWidth, 0, 12, 0);
        // Narrow enough that its buttons stay in view on a wide grid.
        row.note->setMaximumWidth(kNoteWidth);
        line->addWidget(row.note);
        line->addStretch(1);
        row.note = holder;
        row.lines->addWidget(holder);
        holder->show();
    }
    static_cast<GridRowFrame*>(row.frame)->noted = row.note != nullptr;
    static_cast<GridRowFrame*>(row.frame)->restylePin();
    row.frame->update();
}

void ScoreGrid::refresh(Setup setup, const std::optional<QSet<QString>>& rows) {
    if (setup.columns != setup_.columns) {
        rebuild(std::move(setup));
        return;
    }
    setup_ = std::move(setup);
    for (int i = 0; i < rows_.size() && i < setup_.students.size(); ++i) {
        const QString& tag = setup_.students[i].tag;
        if (rows && !rows->contains(tag)) continue;
        for (const GridColumn& column : setup_.columns) {
            QWidget* cell = cells_.value(gridKey(i, column.id));
            const QString value = setup_.value ? setup_.value(tag, column) : QString();
            if (auto* text = qobject_cast<GridTextCell*>(cell)) {
                text->setValue(value);
            } else if (auto* letter = qobject_cast<GridLetterCell*>(cell)) {
                letter->setValue(value);
            } else if (auto* label = qobject_cast<StyledLabel*>(cell); label && label->text() != value) {
                label->setText(value);
            }
        }
        placeExtras(i);
    }
    fitHeight();
}

void ScoreGrid::rebuild(Setup setup) {
    // New columns (other maxima, headings or bands) make every row, the
    // header and the bands afresh; the cell being typed in keeps the focus,
    // its text and its caret, and the grid keeps its scroll.
    std::optional<std::pair<int, QString>> focused;
    QString typed;
    int caret = 0;
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        auto* text = qobject_cast<GridTextCell*>(it.value());
        if (!text || !text->hasFocus()) continue;
        const qsizetype bar = it.key().indexOf(QLatin1Char('|'));
        focused = std::pair{it.key().left(bar).toInt(), it.key().mid(bar + 1)};
        typed = text->text();
        caret = text->cursorPosition();
    }
    const int scrolled = scroll_->horizontalScrollBar()->value();
    setup_ = std::move(setup);
    // Later: the change may come from a keystroke in one of its cells.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    build();
    scroll_->horizontalScrollBar()->setValue(scrolled);
    if (!focused) return;
    if (auto* text = qobject_cast<GridTextCell*>(cell(focused->first, focused->second))) {
        text->setFocus(Qt::OtherFocusReason);
        if (text->text() != typed) text->takeTyped(typed);
        text->setCursorPosition(caret);
    }
}

QWidget* ScoreGrid::cell(int row, const QString& columnId) const { return cells_.value(gridKey(row, columnId)); }

QWidget* ScoreGrid::note(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].note : nullptr; }

QWidget* ScoreGrid::mark(int row) const { return row >= 0 && row < rows_.size() ? rows_[row].mark : nullptr; }

void ScoreGrid::move(int row, const QString& columnId, int by) {
    const int to = row + by;
    if (to < 0 || to >= rows_.size()) return;
    if (QWidget* target = cell(to, columnId); target && target->focusPolicy() != Qt::NoFocus) {
        target->setFocus(Qt::OtherFocusReason);
        scroll_->ensureWidgetVisible(target, 0, 0);
    }
}

void ScoreGrid::fitHeight() {
    // The notes wrap, so a row's height follows the width it gets: lay the
    // rows out at the grid's width with room to spare (the list's closing
    // stretch takes it), then keep what the last row needs.
    const int width = contentWidth();
    content_->setMinimumSize(0, 0);
    content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    content_->resize(width, 100000);
    content_->layout()->activate();
    QWidget* last = rows_.isEmpty() ? nullptr : rows_.last().frame;
    int height = 0;
    for (QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() || child == last) height = std::max(height, child->geometry().bottom() + 1);
    content_->setFixedSize(width, height);
    const int bar = scroll_->horizontalScrollBar()->sizeHint().height();
    scroll_->setFixedHeight(height + bar);
}

void showGrid(ScoreGrid*& grid, QString& gridKey, const QString& key, ScoreGrid::Setup setup, QVBoxLayout* column, int at,
              const std::optional<QSet<QString>>& rows) {
    const auto sameStudents = [&] {
        const QList<ScoreStudent>& shown = grid->setup().students;
        if (shown.size() != setup.students.size()) return false;
        for (qsizetype i = 0; i < shown.size(); ++i)
            if (shown[i].tag != setup.students[i].tag) return false;
        return true;
    };
    if (grid && key == gridKey && sameStudents()) {
        grid->refresh(std::move(setup), rows);
        return;
    }
    delete grid;
    grid = new ScoreGrid(std::move(setup));
    gridKey = key;
    column->insertWidget(at, grid);
}

} // namespace qb
