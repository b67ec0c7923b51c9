#include "quillbrook_desktop/teacher/pages/import/card_face.h"

#include "quillbrook_desktop/theme/palette.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include <QChildEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace qb {

namespace {

QColor veilColour(double amount) {
    QColor veil = QColor::fromRgba(palette::page);
    veil.setAlphaF(amount);
    return veil;
}

// The faces holding pictures, the one painted last first.
QList<CardFace*>& withPictures() {
    static QList<CardFace*> faces;
    return faces;
}

// Fills `n` 32-bit pixels with one value. Where the C library's wide
// characters are 32 bits its wmemset is that, with the widest stores the
// processor has (a plain loop is built for the oldest processors).
void fill32(quint32* at, quint32 value, qsizetype n) {
    if constexpr (sizeof(wchar_t) == sizeof(quint32)) {
        wchar_t wide;
        std::memcpy(&wide, &value, sizeof value);
        std::wmemset(reinterpret_cast<wchar_t*>(at), wide, size_t(n));
    } else {
        std::fill_n(at, n, value);
    }
}

} // namespace

void FaceCheckBox::paintOn(QPainter& painter) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : devicePixelRatioF();
    const LookKey key{int(option.state), option.rect.size(), dpr, palette().cacheKey(), style(), font(), option.text, option.icon.cacheKey()};
    auto it = std::find_if(looks_.begin(), looks_.end(), [&](const auto& look) { return look.first == key; });
    if (it == looks_.end()) {
        // As the box paints itself, onto a clear picture of its size.
        QPixmap look((QSizeF(option.rect.size()) * dpr).toSize());
        look.setDevicePixelRatio(dpr);
        look.fill(Qt::transparent);
        QPainter p(&look);
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.setBrush(palette().brush(backgroundRole()));
        style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
        p.end();
        looks_.prepend({key, std::move(look)});
        if (looks_.size() > kLooks) looks_.removeLast();
    } else {
        looks_.move(it - looks_.begin(), 0);
    }
    painter.drawPixmap(option.rect.topLeft(), looks_.first().second);
}

PictureRuns::PictureRuns(const QImage& picture) {
    if (picture.depth() != 32 || picture.isNull()) return;
    format_ = picture.format();
    size_ = picture.size();
    // Shorter stretches of one colour are copied with their neighbours: a
    // run costs a call of its own.
    constexpr int kLeast = 24;
    const int width = size_.width();
    rows_.reserve(size_.height() + 1);
    for (int y = 0; y < size_.height(); ++y) {
        rows_.append(int(runs_.size()));
        const auto* px = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        int copyFrom = 0;
        const auto copy = [&](int to) {
            if (copyFrom >= to) return;
            runs_.append({copyFrom, to, quint32(pixels_.size()), false});
            pixels_.insert(pixels_.end(), px + copyFrom, px + to);
        };
        for (int x = 0; x < width;) {
            int end = x + 1;
            while (end < width && px[end] == px[x]) ++end;
            if (end - x >= kLeast) {
                copy(x);
                runs_.append({x, end, px[x], true});
                copyFrom = end;
            }
            x = end;
        }
        copy(width);
    }
    rows_.append(int(runs_.size()));
}

bool PictureRuns::drawInto(QImage& target, const QPoint& to, const QRect& area) const {
    if (isNull() || target.format() != format_ || !target.isDetached()) return false;
    // Only what lies inside both images.
    QRect from = area & QRect(QPoint(), size_);
    from &= target.rect().translated(-to);
    if (from.isEmpty()) return true;
    const qsizetype stride = target.bytesPerLine();
    uchar* bits = target.bits();
    for (int y = from.top(); y <= from.bottom(); ++y) {
        auto* dst = reinterpret_cast<quint32*>(bits + (y + to.y()) * stride) + to.x();
        for (int i = rows_[y], last = rows_[y + 1]; i < last; ++i) {
            const Run& run = runs_[i];
            const int a = std::max(run.from, from.left()), b = std::min(run.to, from.right() + 1);
            if (a >= b) continue;
            if (run.fill) fill32(dst + a, run.value, b - a);
            else std::memcpy(dst + a, pixels_.data() + run.value + (a - run.from), size_t(b - a) * sizeof(quint32));
        }
    }
    return true;
}

CardFace::CardFace(QWidget* card, QWidget* panel, const QList<FaceCheckBox*>& live)
    : QWidget(card), card_(card), panel_(panel) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (FaceCheckBox* w : live) live_.append(w);
    anim_.setDuration(180);
    connect(&anim_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        update();
    });
    connect(&anim_, &QVariantAnimation::finished, this, [this] { update(); });
    card_->installEventFilter(this);
    watch(panel_);
    place();
}

CardFace::~CardFace() { withPictures().removeOne(this); }

void CardFace::fadeTo(double amount, bool animate) {
    anim_.stop();
    if (!animate) {
        shown_ = amount;
        update();
        return;
    }
    anim_.setStartValue(shown_);
    anim_.setEndValue(amount);
    anim_.start();
}

void CardFace::invalidate() {
    drop();
    update();
}

bool CardFace::isLive(const QWidget* widget) const {
    for (const QPointer<FaceCheckBox>& w : live_)
        if (w && (w == widget || w->isAncestorOf(widget))) return true;
    return false;
}

void CardFace::watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) watch(child);
}

bool CardFace::eventFilter(QObject* watched, QEvent* event) {
    // Painting the picture polishes widgets not shown before (the hidden
    // answer words): what that sends is already in the picture.
    if (drawing_) return false;
    if (watched == card_) {
        if (event->type() == QEvent::Resize) {
            place();
            invalidate();
        }
        return false;
    }
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            invalidate();
            break;
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange: invalidate(); break;
        // A pictured control that takes focus (a button) looks different
        // while hovered, pressed, focused or disabled.
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
            if (auto* w = static_cast<QWidget*>(watched); w->focusPolicy() == Qt::NoFocus) break;
            else if (!isLive(w)) invalidate();
            // A live control's own repaint is hidden under the face: the
            // face repaints it there, once the event has changed its look.
            else update(QRect(w->mapTo(card_, QPoint()), w->size()));
            break;
        case QEvent::ChildAdded:
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
                watch(static_cast<QWidget*>(child));
                invalidate();
            }
            break;
        default: break;
    }
    return false;
}

// The face covers the whole card, its live controls too: one opaque
// widget, so a repaint of the card paints nothing under it.
void CardFace::place() { setGeometry(card_->rect()); }

QList<QRect> CardFace::liveRects() const {
    QList<QRect> out;
    for (const QPointer<FaceCheckBox>& w : live_)
        if (w && w->isVisibleTo(card_)) out.append(QRect(w->mapTo(card_, QPoint()), w->size()));
    return out;
}

void CardFace::drop() {
    face_ = QPixmap();
    dimmed_ = QPixmap();
    faceRuns_ = {};
    dimmedRuns_ = {};
    withPictures().removeOne(this);
}

qint64 CardFace::bytes() const {
    const auto of = [](const QPixmap& p) { return qint64(p.width()) * p.height() * p.depth() / 8; };
    return of(face_) + of(dimmed_);
}

void CardFace::draw() {
    const qreal dpr = devicePixelRatioF();
    // A pixmap: the screen's own format, so drawing it is a plain copy. The
    // rounded corners show the page behind the card, as on the page.
    QPixmap picture((QSizeF(size()) * dpr).toSize());
    picture.setDevicePixelRatio(dpr);
    picture.fill(QColor::fromRgba(palette::page));
    drawing_ = true;
    panel_->render(&picture, panel_->pos(), QRegion(), QWidget::DrawChildren);
    // Where a live control stands the picture holds only the panel under
    // it: the control is drawn over that at each paint.
    for (const QRect& r : liveRects()) panel_->render(&picture, r.topLeft(), QRegion(r.translated(-panel_->pos())), {});
    drawing_ = false;
    face_ = std::move(picture);
    dimmed_ = QPixmap();
    faceRuns_ = {};
    dimmedRuns_ = {};
    remember();
}

// The faces painted last keep their pictures within the budget.
void CardFace::remember() {
    QList<CardFace*>& faces = withPictures();
    faces.removeOne(this);
    faces.prepend(this);
    qint64 total = 0;
    for (const CardFace* face : std::as_const(faces)) total += face->bytes();
    while (faces.size() > 1 && total > kBudget) {
        total -= faces.last()->bytes();
        faces.takeLast()->drop();
    }
}

void CardFace::paintEvent(QPaintEvent* event) {
    const qreal dpr = devicePixelRatioF();
    if (face_.isNull() || face_.devicePixelRatio() != dpr || face_.size() != (QSizeF(size()) * dpr).toSize()) draw();
    const bool settled = anim_.state() != QAbstractAnimation::Running;
    if (settled && shown_ > 0 && (dimmed_.isNull() || dimmedAt_ != shown_)) {
        // A settled veil: the dimmed picture is made once.
        dimmed_ = face_.copy();
        QPainter(&dimmed_).fillRect(QRectF(QPointF(), QSizeF(size())), veilColour(shown_));
        dimmedRuns_ = {};
        dimmedAt_ = shown_;
        remember();
    }
    const bool dim = settled && shown_ > 0;
    const QPixmap& picture = dim ? dimmed_ : face_;
    PictureRuns& runs = dim ? dimmedRuns_ : faceRuns_;
    QPainter p(this);
    // Rect by rect: a copy within one rectangle is far cheaper than drawing
    // through the clip of the whole masked region.
    for (const QRect& r : event->region()) {
        if (!drawDirect(p, picture, runs, r)) {
            p.setClipRect(r);
            p.drawPixmap(QPointF(r.topLeft()), picture, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
        }
        if (!settled && shown_ > 0) p.fillRect(r, veilColour(shown_));
        // The live controls, each on the undimmed panel and under a veil of
        // its own.
        for (const QPointer<FaceCheckBox>& w : std::as_const(live_)) {
            if (!w || !w->isVisibleTo(card_)) continue;
            const QRect at(w->mapTo(card_, QPoint()), w->size());
            const QRect part = at & r;
            if (part.isEmpty()) continue;
            p.setClipRect(part);
            p.drawPixmap(QPointF(part.topLeft()), face_, QRectF(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr));
            p.translate(at.topLeft());
            w->paintOn(p);
            p.translate(-at.topLeft());
            if (shown_ > 0) p.fillRect(part, veilColour(shown_));
        }
    }
}

// The window's backing store is a raster image: unscaled, the picture's
// runs are written into it, inside the rect being painted (the painter's
// clip is that region, so nothing outside it is touched).
bool CardFace::drawDirect(QPainter& painter, const QPixmap& picture, PictureRuns& runs, const QRect& rect) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || picture.devicePixelRatio() != 1) return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    const QTransform at = painter.deviceTransform();
    if (at.type() > QTransform::TxTranslate || at.dx() != std::round(at.dx()) || at.dy() != std::round(at.dy())) return false;
    if (runs.isNull()) runs = PictureRuns(picture.toImage());
    auto* target = static_cast<QImage*>(device);
    if (target->devicePixelRatio() != 1) return false;
    return runs.drawInto(*target, QPoint(int(at.dx()), int(at.dy())), rect);
}

} // namespace qb
