#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace qb {

// How the dialog frame draws: the card's fill and corner radius, the scrim
// over the page, and the card's shadow (a painter of the box's shadow and how
// far it reaches). The theme sets it once at start; the defaults are the
// theme's own, so tests without the theme see the same frame.
struct DialogLook {
    QColor fill = Qt::white;
    double radius = 22;
    QColor scrim = QColor(0, 0, 0, 0x8A);
    // Space kept free between the card and the window's edges.
    int insetH = 40;
    int insetV = 24;
    std::function<void(QPainter&, const QRectF& box, double radius)> shadow;
    double shadowExtent = 0;
};

const DialogLook& dialogLook();
void setDialogLook(DialogLook look);

// The frame of every dialog: a layer over the whole application window that
// dims the page and holds the dialog, centred, on a white rounded card. The
// card grows with the dialog's content up to the window's size and scrolls
// beyond it. While it is shown, keyboard focus stays inside the dialog (Tab
// cycles within it), Esc rejects it and a click on the dimmed page rejects
// it. The frame goes when the dialog finishes or is deleted. Scope lookups
// from inside the dialog start at the widget it was opened from (its parent
// before it moved into the frame), so it sees that view's scopes.
class DialogFrame : public QWidget {
    Q_OBJECT
public:
    // Moves `dialog` into a new frame over `window` (the dialog is not
    // shown yet).
    DialogFrame(QDialog* dialog, QWidget* window);
    ~DialogFrame() override;

    QDialog* dialog() const { return dialog_; }
    // The white card around the dialog, in the frame's coordinates.
    QRect cardRect() const { return card_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // The frame holding `dialog`, or null for a dialog not in one.
    static DialogFrame* of(const QWidget* dialog);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void keepFocusInside(QWidget* now);

    QPointer<QDialog> dialog_;
    QPointer<QWidget> window_;
    QPointer<QWidget> focusBefore_;
    const QObject* dialogObject_;
    const QObject* windowObject_;
    QScrollArea* scroll_;
    QRect card_;
};

// Whether a dialog's frame is shown over `window`.
bool dialogShownOver(const QWidget* window);

// Opens `dialog` in a DialogFrame over its parent's window with open() and
// moves the keyboard focus into it. A dialog without a parent opens as a
// window of its own.
void openInFrame(QDialog* dialog);

} // namespace qb
