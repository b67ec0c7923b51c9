#include "quillbrook_desktop/teacher/pages/results/student_rows.h"

#include "quillbrook/ui/icon.h"
#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace qb {

namespace {

constexpr QRgb kLateInk = 0xFFB54708;
constexpr QRgb kLateFill = 0xFFFFFAEB;
constexpr QRgb kNoteFill = 0xFFEFF4FF;
constexpr int kPad = 8;      // around a row's cells
constexpr int kGap = 8;      // between cells
constexpr int kChipGap = 6;  // between the name and its chips
constexpr int kChevron = 18;
constexpr int kNotSatRight = 32; // a row that opens nothing leaves the chevron's room empty

const QString& lateText() {
    static const QString text = QStringLiteral("late");
    return text;
}
const QString& noteText() {
    static const QString text = QStringLiteral("note");
    return text;
}
const QString& noteIcon() {
    static const QString icon = QStringLiteral("info");
    return icon;
}
QString moreText(int more) { return QStringLiteral("%1 more kept").arg(more); }
QString notSatText() { return QStringLiteral("Not sat yet"); }

TextStyle nameStyle(bool sat) { return Qb::text(QColor::fromRgba(sat ? palette::ink : palette::muted)); }
TextStyle scoreStyle() { return Qb::text(QColor::fromRgba(palette::ink)).withWeight(700); }

// Splits `width` by the shares, the last cell taking what rounding leaves.
QList<int> shareOut(int width, std::initializer_list<int> shares) {
    int total = 0;
    for (int s : shares) total += s;
    QList<int> out;
    int used = 0;
    int i = 0;
    for (int s : shares) {
        const int w = ++i == int(shares.size()) ? width - used : width * s / total;
        out.append(std::max(0, w));
        used += w;
    }
    return out;
}

QRect vCentred(int x, int width, const QRect& band, int height) {
    return QRect(x, band.top() + (band.height() - height) / 2, std::max(0, width), height);
}

StudentRows::Parts partsFor(const QRect& rect, const StudentRow& row) {
    StudentRows::Parts parts;
    parts.row = rect;
    const int line = int(std::ceil(Qb::text().lineHeight()));
    if (!row.sat) {
        const QRect inner = rect.adjusted(kPad, kPad, -kNotSatRight, -kPad);
        const QList<int> w = shareOut(inner.width() - 2 * kGap, {5, 3, 4});
        int x = inner.left();
        parts.name = vCentred(x, w[0], inner, line);
        x += w[0] + kGap;
        parts.className = vCentred(x, w[1], inner, line);
        x += w[1] + kGap;
        parts.notSat = vCentred(x, w[2], inner, line);
        return parts;
    }
    const QRect inner = rect.adjusted(kPad, kPad, -kPad, -kPad);
    parts.chevron = vCentred(inner.right() + 1 - kChevron, kChevron, inner, kChevron);
    const QList<int> w = shareOut(inner.width() - kChevron - 4 * kGap, {5, 3, 2, 2});
    int x = inner.left();
    const QRect who(x, inner.top(), w[0], inner.height());
    x += w[0] + kGap;
    parts.className = vCentred(x, w[1], inner, line);
    x += w[1] + kGap;
    parts.score = vCentred(x, w[2], inner, line);
    x += w[2] + kGap;
    parts.right = vCentred(x, w[3], inner, line);

    // The chips and "n more kept" keep their size at the cell's right end;
    // the name takes what is left.
    int end = who.right() + 1;
    if (row.moreKept >= 1) {
        const int width = int(std::ceil(Qb::small().measure(moreText(row.moreKept)).width()));
        parts.more = vCentred(end - width, width, who, line);
        end = parts.more.left() - kChipGap;
    }
    if (!row.notes.isEmpty()) {
        const QSize size = Chip::sizeFor(noteText(), noteIcon());
        parts.note = vCentred(end - size.width(), size.width(), who, size.height());
        end = parts.note.left() - kChipGap;
    }
    if (row.late) {
        const QSize size = Chip::sizeFor(lateText());
        parts.late = vCentred(end - size.width(), size.width(), who, size.height());
        end = parts.late.left() - kChipGap;
    }
    const int nameEnd = row.late || !row.notes.isEmpty() || row.moreKept >= 1 ? end : who.right() + 1;
    parts.name = vCentred(who.left(), nameEnd - who.left(), who, line);
    return parts;
}

// One line of text in a cell, ended with "…" when it does not fit.
void drawCell(QPainter& p, const QRect& cell, const TextStyle& style, const QString& text) {
    if (cell.isEmpty() || text.isEmpty()) return;
    const QString shown = QFontMetricsF(style.font()).elidedText(text, Qt::ElideRight, cell.width());
    p.save();
    p.setClipRect(cell);
    style.draw(p, cell.topLeft(), shown);
    p.restore();
}

class RowsModel : public QAbstractListModel {
public:
    RowsModel(const QList<StudentRow>& rows, QObject* parent) : QAbstractListModel(parent), rows_(rows) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows_.size()) return {};
        const StudentRow& row = rows_[index.row()];
        switch (role) {
        case Qt::DisplayRole: return row.name;
        case Qt::AccessibleTextRole: return row.spoken();
        case Qt::AccessibleDescriptionRole: return row.notes;
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= rows_.size()) return Qt::NoItemFlags;
        return rows_[index.row()].sat ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
    }

private:
    const QList<StudentRow>& rows_;
};

class RowsPainter : public QStyledItemDelegate {
public:
    explicit RowsPainter(StudentRows* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, view_->rowHeight());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const StudentRow& row = view_->rows()[index.row()];
        const StudentRows::Parts parts = partsFor(option.rect, row);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (row.sat && (option.state & QStyle::State_MouseOver)) {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor::fromRgba(palette::page));
            p->drawRoundedRect(box, 8, 8);
        }
        if (row.sat && (option.state & QStyle::State_HasFocus)) {
            p->setPen(QPen(QColor::fromRgba(palette::primary), 1.5));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        drawCell(*p, parts.name, nameStyle(row.sat), row.name);
        drawCell(*p, parts.className, Qb::small(), row.className);
        if (!row.sat) {
            drawCell(*p, parts.notSat, Qb::small(QColor::fromRgba(palette::hint)), notSatText());
            p->restore();
            return;
        }
        if (!parts.late.isEmpty())
            Chip::paint(*p, parts.late, lateText(), QColor::fromRgba(kLateFill), QColor::fromRgba(kLateInk));
        if (!parts.note.isEmpty())
            Chip::paint(*p, parts.note, noteText(), QColor::fromRgba(kNoteFill), QColor::fromRgba(palette::primary),
                        noteIcon());
        if (!parts.more.isEmpty()) drawCell(*p, parts.more, Qb::small(), moreText(row.moreKept));
        drawCell(*p, parts.score, scoreStyle(), row.score);
        drawCell(*p, parts.right, Qb::small(), row.right);
        paintIcon(*p, parts.chevron, QStringLiteral("chevron_right"), QColor::fromRgba(palette::hint));
        p->restore();
    }

private:
    StudentRows* view_;
};

} // namespace

QString StudentRow::spoken() const {
    QStringList parts{name};
    if (!className.isEmpty()) parts << className;
    if (!sat) return (parts << notSatText()).join(QStringLiteral(", "));
    parts << score << right;
    if (late) parts << lateText();
    if (!notes.isEmpty()) parts << noteText();
    if (moreKept >= 1) parts << moreText(moreKept);
    return parts.join(QStringLiteral(", "));
}

StudentRows::StudentRows(QList<StudentRow> rows, QWidget* parent) : QListView(parent), rows_(std::move(rows)) {
    setObjectName(QStringLiteral("studentRows"));
    setAccessibleName(QStringLiteral("Students"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setItemDelegate(new RowsPainter(this));
    setModel(new RowsModel(rows_, this));
    connect(this, &QAbstractItemView::clicked, this, &StudentRows::open);
    connect(&TextScale::instance(), &TextScale::changed, this, [this] {
        scheduleDelayedItemsLayout();
        fitHeight();
    });
    fitHeight();
}

int StudentRows::rowHeight() const {
    const double tallest = std::max({Qb::text().lineHeight(), double(Chip::sizeFor(noteText(), noteIcon()).height()),
                                     double(kChevron)});
    return int(std::ceil(tallest)) + 2 * kPad;
}

void StudentRows::fitHeight() { setFixedHeight(int(rows_.size()) * rowHeight()); }

StudentRows::Parts StudentRows::partsOf(int row) const {
    if (row < 0 || row >= rows_.size()) return {};
    return partsFor(visualRect(model()->index(row, 0)), rows_[row]);
}

QString StudentRows::toolTipAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return {};
    const StudentRow& row = rows_[index.row()];
    if (row.notes.isEmpty() || !partsFor(visualRect(index), row).note.contains(pos)) return {};
    return row.notes;
}

void StudentRows::open(const QModelIndex& index) {
    if (!index.isValid() || index.row() >= rows_.size()) return;
    const StudentRow& row = rows_[index.row()];
    if (row.sat && row.result >= 0) emit opened(row.result);
}

void StudentRows::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (currentIndex().isValid()) {
            open(currentIndex());
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QListView::keyPressEvent(event);
}

void StudentRows::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && rows_[index.row()].sat)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QListView::mouseMoveEvent(event);
}

// The list never scrolls itself: the wheel scrolls the page around it.
void StudentRows::wheelEvent(QWheelEvent* event) { event->ignore(); }

bool StudentRows::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const QModelIndex index = indexAt(help->pos());
            QToolTip::showText(help->globalPos(), tip, viewport(), partsFor(visualRect(index), rows_[index.row()]).note);
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

// The arrows move through rows taller together than the page: keep the
// current one in sight by scrolling the page.
void StudentRows::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (!current.isValid()) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widget()) {
            const QRect r = visualRect(current);
            const QPoint at = viewport()->mapTo(area->widget(), r.center());
            area->ensureVisible(at.x(), at.y(), 0, r.height() / 2 + kPad);
            return;
        }
    }
}

} // namespace qb
