#include "quillbrook/core/qbm/qbm_view.h"

#include "quillbrook/core/qbm/font_cache.h"
#include "quillbrook/core/qbm/qbm_parser.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace qb {
namespace {

constexpr int kUnbounded = 1 << 20;

}  // namespace

QbmView::QbmView(QWidget* parent) : QbmView(QString(), parent) {}

QbmView::QbmView(const QString& markup, QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMarkup(markup);
}

void QbmView::setMarkup(const QString& markup) {
    if (doc_ && markup == markup_) return;
    markup_ = markup;
    doc_ = cachedQbm(markup);
    anchor_ = cursor_ = -1;
    invalidate();
}

void QbmView::setBaseStyle(const std::optional<QbmTextStyle>& style) {
    if (style == style_) return;
    style_ = style;
    invalidate();
}

void QbmView::setAssets(const DiagramMap& assets) {
    assets_ = assets;
    invalidate();
}

void QbmView::setAlignment(Qt::Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    invalidate();
}

void QbmView::setSelectable(bool selectable) {
    selectable_ = selectable;
    setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
    if (!selectable) anchor_ = cursor_ = -1;
    update();
}

QString QbmView::plainText() const { return layoutAt(std::max(width(), 1)).plainText; }

QString QbmView::selectedText() const {
    if (anchor_ < 0 || anchor_ == cursor_) return {};
    const int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
    return plainText().mid(from, to - from);
}

QbmLayoutOptions QbmView::layoutOptions() const {
    QbmLayoutOptions o;
    const QbmTextStyle style = style_.value_or(QbmTextStyle{});
    o.font = style.font(font());
    o.color = style.color.value_or(palette().color(foregroundRole()));
    o.lineHeight = style.height;
    o.alignment = alignment_;
    o.assets = assets_;
    return o;
}

const QbmLayout& QbmView::layoutAt(int width) const {
    for (const Cached& c : cache_) {
        if (c.width == width) return c.layout;
    }
    Cached& slot = cache_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % 3;
    slot.width = width;
    slot.layout = layoutQbm(*doc_, layoutOptions(), width);
    return slot.layout;
}

void QbmView::invalidate() {
    for (Cached& c : cache_) c = Cached{};
    updateGeometry();
    update();
}

int QbmView::heightForWidth(int width) const {
    if (doc_->isEmpty()) return 0;
    return int(std::ceil(layoutAt(std::max(width, 1)).height));
}

QSize QbmView::sizeHint() const {
    if (doc_->isEmpty()) return QSize(0, 0);
    const QbmLayout& natural = layoutAt(kUnbounded);
    if (natural.isEmpty()) return QSize(0, 0);
    // Long texts ask for a comfortable reading width, not one endless line.
    const int cap = int(std::ceil(fontPx(layoutOptions().font) * 36));
    const int w = std::min(int(std::ceil(natural.contentWidth)), cap);
    return QSize(w, heightForWidth(w));
}

QSize QbmView::minimumSizeHint() const {
    if (doc_->isEmpty()) return QSize(0, 0);
    const QSize hint = sizeHint();
    return QSize(std::min(hint.width(), int(std::ceil(fontPx(layoutOptions().font) * 4))), 0);
}

void QbmView::paintEvent(QPaintEvent*) {
    const QbmLayout& layout = layoutAt(std::max(width(), 1));
    if (layout.isEmpty()) return;
    QPainter p(this);
    if (selectable_ && anchor_ >= 0 && anchor_ != cursor_) {
        const int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
        QColor mark = palette().color(QPalette::Highlight);
        mark.setAlphaF(0.35f);
        for (const QbmFragment& f : layout.fragments) {
            if (!f.selectable) continue;
            const int start = f.textStart, end = f.textStart + int(f.text.size());
            if (end <= from || start >= to) continue;
            QRectF r = f.rect;
            if (f.kind == QbmFragment::Kind::Text) {
                MeasuredFont& m = measuredFont(layout.fonts[f.font]);
                const qreal x0 = m.advance(f.text.left(std::max(0, from - start)));
                const qreal x1 = m.advance(f.text.left(std::min(int(f.text.size()), to - start)));
                r = QRectF(f.rect.left() + x0, f.rect.top(), x1 - x0, f.rect.height());
            }
            p.fillRect(r, mark);
        }
    }
    paint(p, rect(), layout);
}

void QbmView::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange: invalidate(); break;
        default: break;
    }
    QWidget::changeEvent(event);
}

int QbmView::offsetAt(QPointF pos) const {
    const QbmLayout& layout = layoutAt(std::max(width(), 1));
    const QbmFragment* line = nullptr;
    qreal best = 1e18;
    for (const QbmFragment& f : layout.fragments) {
        if (!f.selectable) continue;
        const qreal dy = pos.y() < f.rect.top() ? f.rect.top() - pos.y() : std::max<qreal>(0, pos.y() - f.rect.bottom());
        if (dy < best) {
            best = dy;
            line = &f;
        }
    }
    if (!line) return 0;
    // Within the chosen line, the fragment nearest to the pointer.
    const QbmFragment* hit = nullptr;
    best = 1e18;
    for (const QbmFragment& f : layout.fragments) {
        if (!f.selectable || f.baseline != line->baseline) continue;
        const qreal dx = pos.x() < f.rect.left() ? f.rect.left() - pos.x() : std::max<qreal>(0, pos.x() - f.rect.right());
        if (dx < best) {
            best = dx;
            hit = &f;
        }
    }
    if (!hit) hit = line;
    if (hit->kind != QbmFragment::Kind::Text) {
        return hit->textStart + (pos.x() > hit->rect.center().x() ? int(hit->text.size()) : 0);
    }
    MeasuredFont& m = measuredFont(layout.fonts[hit->font]);
    const qreal x = pos.x() - hit->rect.left();
    int bestK = 0;
    qreal bestD = 1e18;
    for (int k = 0; k <= hit->text.size(); ++k) {
        if (k > 0 && k < hit->text.size() && hit->text[k].isLowSurrogate()) continue;
        const qreal d = std::abs(m.advance(hit->text.left(k)) - x);
        if (d < bestD) {
            bestD = d;
            bestK = k;
        }
    }
    return hit->textStart + bestK;
}

void QbmView::copySelection() const {
    const QString text = selectedText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void QbmView::mousePressEvent(QMouseEvent* event) {
    if (!selectable_ || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    anchor_ = cursor_ = offsetAt(event->position());
    update();
}

void QbmView::mouseMoveEvent(QMouseEvent* event) {
    if (!selectable_ || !(event->buttons() & Qt::LeftButton) || anchor_ < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    cursor_ = offsetAt(event->position());
    update();
}

void QbmView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!selectable_) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    anchor_ = 0;
    cursor_ = int(plainText().size());
    update();
}

void QbmView::keyPressEvent(QKeyEvent* event) {
    if (selectable_ && event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        anchor_ = 0;
        cursor_ = int(plainText().size());
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QbmView::contextMenuEvent(QContextMenuEvent* event) {
    if (!selectable_) {
        QWidget::contextMenuEvent(event);
        return;
    }
    // popup(), not exec(): no nested event loop.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("Copy"));
    copy->setEnabled(!selectedText().isEmpty());
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    menu->popup(event->globalPos());
}

}  // namespace qb
