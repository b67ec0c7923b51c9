#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

namespace qb {


// A tick box drawn by the card's face (it is under the face, which paints it
// as the box would). Its looks are kept as small pictures, one for each
// state it was drawn in: a tick repaints the face, and the style drawing the
// box anew each time cost more than the rest of that repaint bar the copy.
class FaceCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    void paintOn(QPainter& painter) const;

private:
    // What the box's look depends on.
    struct LookKey {
        int state = 0;
        QSize size;
        qreal dpr = 1;
        qint64 palette = 0;
        const void* style = nullptr;
        QFont font;
        QString text;
        qint64 icon = 0;
        bool operator==(const LookKey&) const = default;
    };
    static constexpr int kLooks = 4;
    mutable QList<std::pair<LookKey, QPixmap>> looks_; // the last used first
};

// An opaque picture read as rows of runs: stretches of one colour, filled,
// and the rest, copied. Copying a card's picture into the window was most
// of a tick's repaint, and most of a card is blank: a fill writes without
// reading anything.
class PictureRuns {
public:
    PictureRuns() = default;
    // `picture` in a 32-bit format; empty otherwise.
    explicit PictureRuns(const QImage& picture);
    bool isNull() const { return size_.isEmpty(); }
    // Draws the picture's `area` (its pixels) at `to` in `target`, of the
    // same format; false, having drawn nothing, when it cannot.
    bool drawInto(QImage& target, const QPoint& to, const QRect& area) const;

private:
    struct Run {
        int from, to;  // [from, to) along the row
        quint32 value; // a fill's colour, or where a copy's pixels start in pixels_
        bool fill;
    };
    QImage::Format format_ = QImage::Format_Invalid;
    QSize size_;
    QList<int> rows_; // where each row's runs start in runs_, and the end
    QList<Run> runs_;
    // The copied stretches' pixels one after another: a few per cent of the
    // picture, so they stay in the processor's cache between ticks where
    // the picture's rows would not.
    std::vector<quint32> pixels_;
};

// A review card drawn from a picture of itself. Ticking a card dims all of
// it (55 % when dropped), and painting the card's widgets again for that
// (texts shaped, the rounded panel filled, a veil blended over the whole
// card) costs many times laying out its markup. So the card's panel is
// painted once into a picture, kept and dimmed, and the face covers the
// panel with it, opaque: a repaint of the card draws one picture.
//
// The picture is made again only after something inside the panel moved,
// resized, showed, hid (a drop-down's list too) or changed its palette,
// font or style; after a control in it (a button, the drop-down) was
// hovered, pressed, focused or disabled; or after `invalidate`. The live
// controls (the tick, which a tick changes) are drawn by the face at each
// paint, over the panel in the picture and under a veil of their own, so the
// face covers the whole card and nothing under it is painted. Only the faces painted last
// keep their pictures; the others make them again when next painted.
class CardFace : public QWidget {
    Q_OBJECT
public:
    // Over `panel`, which fills `card` on the page's colour; `live` are the
    // controls inside the panel that paint themselves.
    CardFace(QWidget* card, QWidget* panel, const QList<FaceCheckBox*>& live);
    ~CardFace() override;

    // The veil of the page's colour over the card: 0 for full strength,
    // 0.45 for 55 %.
    double veil() const { return shown_; }
    void fadeTo(double amount, bool animate);
    // Something inside the panel looks different: the picture is made again
    // at the next paint.
    void invalidate();
    // Whether a picture is held now (it is made when the face is painted).
    bool pictured() const { return !face_.isNull(); }

    // How many bytes of pictures the faces painted last keep at most (the
    // last one painted keeps its pictures whatever their size).
    static constexpr qint64 kBudget = 48 << 20;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isLive(const QWidget* widget) const;
    QList<QRect> liveRects() const;
    void watch(QWidget* widget);
    void place();
    void drop();
    void remember();
    qint64 bytes() const;
    void draw();
    // Draws `picture` over `rect` straight into the window's raster image
    // when the painter paints there unscaled; false when it does not.
    bool drawDirect(QPainter& painter, const QPixmap& picture, PictureRuns& runs, const QRect& rect);

    QWidget* card_;
    QWidget* panel_;
    QList<QPointer<FaceCheckBox>> live_;
    QPixmap face_;
    QPixmap dimmed_;
    PictureRuns faceRuns_;
    PictureRuns dimmedRuns_;
    double dimmedAt_ = -1;
    bool drawing_ = false;
    double shown_ = 0;
    QVariantAnimation anim_;
};

} // namespace qb
