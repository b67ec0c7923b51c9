#include "quillbrook_desktop/teacher/pages/import/card_face.h"

#include "quillbrook_desktop/theme/palette.h"

#include <QChildEvent>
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

} // namespace

void FaceCheckBox::paintOn(QPainter& painter) const {
    // As the box paints itself, onto the face's painter.
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.save();
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
    painter.restore();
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
            if (auto* w = static_cast<QWidget*>(watched); w->focusPolicy() != Qt::NoFocus && !isLive(w)) invalidate();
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
        dimmedAt_ = shown_;
        remember();
    }
    const QPixmap& picture = settled && shown_ > 0 ? dimmed_ : face_;
    QPainter p(this);
    // Rect by rect: a copy within one rectangle is far cheaper than drawing
    // through the clip of the whole masked region.
    for (const QRect& r : event->region()) {
        p.setClipRect(r);
        p.drawPixmap(QPointF(r.topLeft()), picture, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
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

} // namespace qb
