#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace qb {

// One box of the results' assessment list.
struct ListedBox {
    QString uuid;
    QString title;  // one line, or two when it does not fit, the second cut in the middle
    QString facts;  // "Test · Mathematics · 12 sat", the same
    bool unread = false; // results not released yet: the unread-mail icon behind the title

    friend bool operator==(const ListedBox&, const ListedBox&) = default;
};

// The assessments of the results page painted as one widget, so that a
// school's hundred assessments cost one widget and the boxes on screen are
// all that is drawn. Each box is a rounded card (the chosen one blue-edged
// on a pale blue fill) with the title and, below, the facts line. Under the
// pointer a box casts a shadow that grows in over 160 ms (at once while
// motion is off), as the page's other cards do; a click on a box chooses
// it. Tab stops on the list: the arrows (Home, End, Page Up and Down too)
// move a ring from box to box, scrolling it into sight, and Enter or Space
// chooses the box in the ring. A title too long for its box takes two
// lines, the second cut in the middle when still too long, so the end that
// tells "week 3" from "week 4" stays; a cut title is its box's tooltip. The
// widget is as tall as its boxes at its width and leaves scrolling to the
// scroll area around it.
class AssessmentList : public QWidget {
    Q_OBJECT
public:
    explicit AssessmentList(QList<ListedBox> boxes, int chosen, QWidget* parent = nullptr);

    const QList<ListedBox>& boxes() const { return boxes_; }
    int chosen() const { return chosen_; }
    // Marks another box as the chosen one (the ring goes with it).
    void setChosen(int i);
    // The box the keyboard's ring is on.
    int current() const { return current_; }
    // Scrolls the scroll area around the list so that box i is in sight.
    void reveal(int i);
    // Where box i is drawn, in the widget's coordinates; empty for none.
    QRect boxRect(int i) const;
    // The box under a point, or -1 (the gaps between boxes are none).
    int boxAt(const QPoint& pos) const;
    // The box under the pointer, or -1, and how far a box's shadow has
    // grown in: 0 at rest, 1 when fully shown.
    int hovered() const { return hovered_; }
    double liftProgress(int i) const;
    // The title (its lines joined by a line break) and facts as drawn at
    // the current width.
    QString shownTitle(int i) const;
    QString shownFacts(int i) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    // A box was clicked: the assessment it shows.
    void chose(const QString& uuid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The line heights and the narrowest width, worked out once per font
    // and text scale.
    struct Measures {
        int titleLine = 0;
        int factsLine = 0;
        int minWidth = 0;
    };
    // The boxes laid out at one width: their title lines, facts, heights
    // and places, worked out once per width.
    struct Laid {
        int width = -1;
        QList<QStringList> titles;
        QList<bool> cut; // the title lost letters to its "…"
        QList<QString> facts;
        QList<int> heights;
        QList<int> tops; // each box's top
        int height = 0;  // the whole list's
    };
    const Measures& measures() const;
    Laid layOut(int width) const;
    const Laid& laid() const;
    void forgetMeasures();
    int boxHeight(int i) const;
    QRect titleRect(int i) const;
    QRect iconRect(int i) const;
    QRect factsRect(int i) const;
    // Where a box and its shadow at full size are drawn.
    QRect paintedRect(int i) const;
    void setHovered(int i);
    void animate(int i, double target);
    void setCurrent(int i, bool inSight = true);

    QList<ListedBox> boxes_;
    int chosen_ = -1;
    int current_ = -1;
    int hovered_ = -1;
    int pressed_ = -1;
    QHash<int, double> progress_; // boxes whose shadow shows
    QHash<int, QPointer<QVariantAnimation>> animations_;
    mutable std::optional<Measures> measures_;
    mutable std::optional<Laid> laid_;
};

} // namespace qb
