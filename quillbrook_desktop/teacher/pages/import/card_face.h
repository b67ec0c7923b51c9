#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QCheckBox>
#include <QVariantAnimation>
#include <QWidget>

namespace qb {


// A tick box drawn by the card's face (it is under the face, which paints it
// as the box would).
class FaceCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    void paintOn(QPainter& painter) const;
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

    QWidget* card_;
    QWidget* panel_;
    QList<QPointer<FaceCheckBox>> live_;
    QPixmap face_;
    QPixmap dimmed_;
    double dimmedAt_ = -1;
    bool drawing_ = false;
    double shown_ = 0;
    QVariantAnimation anim_;
};

} // namespace qb
