#include "quillbrook_desktop/screens/tools/accounting/accounting_views.h"

#include "quillbrook_desktop/theme/equal_figures.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace qb::accounting {

namespace {

constexpr QRgb kBox = 0xFFF8F9FC;
constexpr QRgb kBoxEdge = 0xFFE3E7F7;
constexpr QRgb kRule = 0xFF0E1233;
constexpr QRgb kHeadInk = 0xFF0E1233;
constexpr QRgb kBody = 0xFF3B4170;
constexpr QRgb kMuted = 0xFF5F6690;
constexpr QRgb kCarriedBlue = 0xFF1D3A8A;
constexpr qreal kPad = 10;
constexpr qreal kDayColumn = 20;
constexpr qreal kStemGap = 6;

QColor colour(QRgb c) { return QColor::fromRgba(c); }

TextStyle rowStyle() { return Qb::text(colour(kBody)).withSize(12).withHeight(1.3); }

// The text in at most two lines of `width`, the second cut with "…".
QStringList twoLines(const QString& text, const QFontMetricsF& fm, qreal width) {
    if (width <= 0) return {QString()};
    if (fm.horizontalAdvance(text) <= width) return {text};
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString first;
    int used = 0;
    for (; used < words.size(); ++used) {
        const QString next = first.isEmpty() ? words[used] : first + u' ' + words[used];
        if (fm.horizontalAdvance(next) > width) break;
        first = next;
    }
    if (first.isEmpty()) return {fm.elidedText(text, Qt::ElideRight, width)};
    const QString rest = QStringList(words.mid(used)).join(u' ');
    return {first, fm.elidedText(rest, Qt::ElideRight, width)};
}

} // namespace

TAccountView::TAccountView(TAccount account, QWidget* parent) : QWidget(parent), account_(std::move(account)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleName(account_.heading);
}

QSize TAccountView::sizeHint() const { return {320, heightForWidth(320)}; }
QSize TAccountView::minimumSizeHint() const { return {120, heightForWidth(120)}; }
int TAccountView::heightForWidth(int width) const { return layOut(width, nullptr); }

void TAccountView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    layOut(width(), &p);
}

int TAccountView::layOut(int width, QPainter* p) const {
    const qreal w = std::max(0, width);
    const TextStyle heading = Qb::text(colour(kHeadInk)).withSize(13).withWeight(700);
    const TextStyle row = rowStyle();
    const TextStyle carried = row.withColor(colour(kCarriedBlue)).withWeight(600);
    const TextStyle total = row.withColor(colour(kHeadInk)).withWeight(700);
    const TextStyle note = Qb::small(colour(kCarriedBlue));
    const qreal line = row.lineHeight();

    if (p) {
        p->setPen(QPen(colour(kBoxEdge), 1));
        p->setBrush(colour(kBox));
        p->drawRoundedRect(QRectF(0.5, 0.5, std::max<qreal>(0, w - 1), std::max<qreal>(0, height() - 1)), 10, 10);
    }
    qreal y = kPad;
    const qreal headHeight = heading.lineHeight();
    if (p) {
        p->setFont(heading.font());
        p->setPen(heading.color);
        p->drawText(QRectF(kPad, y, std::max<qreal>(0, w - 2 * kPad), headHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                    account_.heading);
    }
    y += headHeight + 4;
    const qreal ruleY = y;
    y += 6;

    const qreal mid = w / 2;
    const qreal sideWidth = std::max<qreal>(0, mid - kPad - kStemGap);
    const auto side = [&](const QList<TRow>& rows, qreal left, bool paint) {
        qreal at = y;
        // Only the name of the c/d line stands out; its day and amount read
        // like every other row's.
        const QFont plain = row.font();
        const QFontMetricsF plainMetrics(plain);
        for (const TRow& r : rows) {
            const TextStyle& nameStyle = r.carried ? carried : row;
            const QFont nameFont = nameStyle.font();
            const qreal amountWidth = equalFiguresWidth(plain, r.amount);
            const qreal nameWidth = std::max<qreal>(0, sideWidth - kDayColumn - amountWidth - 6);
            const QStringList names = twoLines(r.other, QFontMetricsF(nameFont), nameWidth);
            if (paint && p) {
                p->setFont(plain);
                p->setPen(colour(kMuted));
                p->drawText(QRectF(left, at, kDayColumn, line), Qt::AlignLeft | Qt::AlignVCenter, r.day);
                p->setFont(nameFont);
                p->setPen(nameStyle.color);
                for (int i = 0; i < names.size(); ++i)
                    p->drawText(QRectF(left + kDayColumn, at + i * line, nameWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                                names[i]);
                p->setFont(plain);
                p->setPen(row.color);
                const qreal baseline = at + (line - plainMetrics.height()) / 2 + plainMetrics.ascent();
                drawEqualFigures(*p, QPointF(left + sideWidth - amountWidth, baseline), r.amount);
            }
            at += line * qreal(names.size()) + 2;
        }
        return at;
    };
    const qreal leftEnd = side(account_.debit, kPad, true);
    const qreal rightEnd = side(account_.credit, mid + kStemGap, true);
    y = std::max({leftEnd, rightEnd, y + line});

    if (account_.balanced && account_.total > 0) {
        y += 2;
        if (p) {
            p->setPen(QPen(colour(kBoxEdge), 1));
            p->drawLine(QPointF(kPad, y), QPointF(mid - kStemGap, y));
            p->drawLine(QPointF(mid + kStemGap, y), QPointF(w - kPad, y));
        }
        y += 3;
        const QString text = _n(account_.total);
        if (p) {
            const QFont font = total.font();
            const QFontMetricsF fm(font);
            const qreal width = equalFiguresWidth(font, text);
            const qreal baseline = y + (line - fm.height()) / 2 + fm.ascent();
            p->setFont(font);
            p->setPen(total.color);
            drawEqualFigures(*p, QPointF(mid - kStemGap - width, baseline), text);
            drawEqualFigures(*p, QPointF(w - kPad - width, baseline), text);
        }
        y += line + 2;
    }
    const qreal stemEnd = y;
    if (!account_.broughtDown.isEmpty()) {
        const qreal noteHeight = note.lineHeight();
        if (p) {
            // Under the whole account, on the side of the balance.
            const qreal inner = std::max<qreal>(0, w - 2 * kPad);
            p->setFont(note.font());
            p->setPen(note.color);
            p->drawText(QRectF(kPad, y + 2, inner, noteHeight),
                        (account_.debitBalance ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                        QFontMetricsF(note.font()).elidedText(account_.broughtDown, Qt::ElideRight, inner));
        }
        y += noteHeight + 4;
    }
    if (p) {
        p->setPen(QPen(colour(kRule), 1.5));
        p->drawLine(QPointF(kPad, ruleY), QPointF(w - kPad, ruleY));
        p->drawLine(QPointF(mid, ruleY), QPointF(mid, stemEnd));
    }
    return int(std::ceil(y + kPad));
}

LedgerGrid::LedgerGrid(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LedgerGrid::add(TAccountView* view) {
    view->setParent(this);
    views_.append(view);
    view->show();
    place(width(), true);
    updateGeometry();
}

QSize LedgerGrid::sizeHint() const { return {640, heightForWidth(640)}; }
QSize LedgerGrid::minimumSizeHint() const { return {240, heightForWidth(240)}; }
int LedgerGrid::heightForWidth(int width) const { return place(width, false); }

void LedgerGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(event->size().width(), true);
}

int LedgerGrid::place(int width, bool move) const {
    if (views_.isEmpty()) return 0;
    const int n = columnsAt(width);
    const qreal each = std::max<qreal>(0, qreal(width - kGap * (n - 1)) / n);
    int y = 0;
    for (int first = 0; first < views_.size(); first += n) {
        int rowHeight = 0;
        for (int i = first; i < std::min<int>(first + n, int(views_.size())); ++i)
            rowHeight = std::max(rowHeight, views_[i]->heightForWidth(int(each)));
        for (int i = first; i < std::min<int>(first + n, int(views_.size())); ++i) {
            if (!move) break;
            const int column = i - first;
            const int x = int(std::round(column * (each + kGap)));
            views_[i]->setGeometry(x, y, int(each), rowHeight);
        }
        y += rowHeight + kGap;
    }
    return y - kGap;
}

} // namespace qb::accounting
