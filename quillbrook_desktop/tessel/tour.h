#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/tessel/tessel_scope.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAbstractButton;
class QVariantAnimation;

namespace qb {

class TesselFace;

// Runs an assistant card from a view: the cards' runner, which the
// program's wiring hands to the moment card.
using TesselCardRunner = std::function<void(QWidget* context, const TesselCard& card)>;

// The guided tour over the whole window: it dims everything but a rounded
// hole around the view the step is about, and places a card with the face,
// the step's title and text, progress dots, "Hear it", "Skip" and "Next"
// ("Let's go" on the last step) beside the hole. The dim takes every
// pointer event, so the window under it cannot be used while the tour
// shows. Built by the host while TesselUi::touring() is set.
class TesselTour : public View {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 380;
    static constexpr int kHolePad = 6;
    static constexpr int kGap = 16;
    static constexpr int kHoleRadius = 14;
    static constexpr int kMoveMs = 450;
    static constexpr int kFadeMs = 220;

    explicit TesselTour(TesselUi& ui, QWidget* parent = nullptr);
    ~TesselTour() override;

    // Where the card's top-left corner goes in a space of `space` with the
    // (already grown) hole, or none: centred across at 28 % of the height
    // without a hole; right of the hole when there is room, its top 20 px
    // above the hole's, held within 12..H-260; else under the hole, its left
    // at the hole's right edge less the card's width, held within 12..W-392.
    static QPoint cardPlace(QSize space, const std::optional<QRect>& hole);

    int index() const { return index_; }
    // The undimmed hole in the tour's own coordinates, or none.
    const std::optional<QRect>& hole() const { return hole_; }
    QWidget* card() const { return card_; }
    QAbstractButton* nextButton() const { return next_; }
    QAbstractButton* skipButton() const { return skip_; } // null on the last step
    QAbstractButton* hearButton() const { return hear_; } // null without a voice

    // Speaks the current step when the voice is available and on.
    void voice();
    // The next step (and its voice), or done() after the last one.
    void next();
    // Stops the voice, marks the tour seen and ends it.
    void done();

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCard();
    void place(bool animate);
    void speak();

    TesselUi& ui_;
    int index_ = 0;
    int builtIndex_ = -1;
    std::optional<QRect> hole_;
    QWidget* dim_;
    QWidget* card_;
    QWidget* content_ = nullptr;
    TesselFace* face_ = nullptr;
    QAbstractButton* next_ = nullptr;
    QAbstractButton* skip_ = nullptr;
    QAbstractButton* hear_ = nullptr;
    bool placed_ = false;
    QPointer<QVariantAnimation> move_;
};

// The moment card: one TesselMoment from the controller, 380 px wide, with
// the face, the title over the body, "Not now", a button per action and,
// for a moment of the service (id above 0) with the voice available and on,
// "Hear it". Empty while there is no moment or the panel is open. Changes
// slide, grow and fade over 650 ms when motion is on.
class MomentCard : public View {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kChangeMs = 650;
    static constexpr int kMargin = 24; // from the parent's right and bottom

    explicit MomentCard(TesselUi& ui, QWidget* parent = nullptr);
    ~MomentCard() override;

    // What runs a moment's non-ask actions; set once by the program.
    static void setCardRunner(TesselCardRunner runner);
    static const TesselCardRunner& cardRunner();

    // The id of the moment shown, or none while the card is empty.
    std::optional<qint64> shownId() const { return shownId_; }
    QWidget* card() const { return card_; }
    QAbstractButton* closeButton() const { return close_; }
    QList<QAbstractButton*> actionButtons() const { return actions_; }
    QAbstractButton* hearButton() const { return hear_; }

    QSize sizeHint() const override;

    // The buttons' work.
    void dismiss();
    void act(int index);
    void hear();

protected:
    void rebuild() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeInParent();
    void build(const TesselMoment& moment);
    void clear();
    void animateChange(QWidget* outgoing, QRect outgoingAt);

    TesselUi& ui_;
    std::optional<qint64> shownId_;
    bool shown_ = false;
    QWidget* card_ = nullptr;
    TesselFace* face_ = nullptr;
    QAbstractButton* close_ = nullptr;
    QAbstractButton* hear_ = nullptr;
    QList<QAbstractButton*> actions_;
};

} // namespace qb
