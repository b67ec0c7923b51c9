#pragma once

#include <QList>
#include <QListView>
#include <QRect>
#include <QString>

namespace qb {

// One line of the results' student list: a student with a counted hand-in,
// or one of the assessment's students who has not handed in yet.
struct StudentRow {
    bool sat = true;
    int result = -1;   // the ranked hand-in a sat row opens
    QString name;      // the roster name, or "Student <id>"
    QString className;
    QString score;     // "63%"; empty while not sat
    QString right;     // "12.5/25 · 2 to mark"; empty while not sat
    bool late = false;
    QString notes;     // every note of the hand-in, one a line: the "note" chip's tooltip; empty: no chip
    int moreKept = 0;  // the student's other hand-ins kept; shown from 1

    // What a screen reader says for the row.
    QString spoken() const;
};

// The student rows painted as one list, so that hundreds of hand-ins cost
// one widget: each sat row shows the name with its "late" and "note" chips
// and "n more kept", the class, the score, the marks and a chevron; it
// lights under the pointer and opens on a click, or on Enter or Space when
// it has the keyboard's focus (the arrows move it). A row of a student who
// has not sat shows the name, the class and "Not sat yet", muted, and opens
// nothing. The list is as tall as its rows and leaves scrolling to the page.
class StudentRows : public QListView {
    Q_OBJECT
public:
    explicit StudentRows(QList<StudentRow> rows, QWidget* parent = nullptr);

    const QList<StudentRow>& rows() const { return rows_; }

    // Where a row and its parts are drawn, in the viewport's coordinates;
    // an empty rect for a part the row does not show.
    struct Parts {
        QRect row, name, late, note, more, className, score, right, chevron, notSat;
    };
    Parts partsOf(int row) const;
    // The tooltip at a point of the viewport: the notes over a "note" chip.
    QString toolTipAt(const QPoint& pos) const;
    int rowHeight() const;

signals:
    // A sat row was chosen; the ranked hand-in it shows.
    void opened(int result);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void fitHeight();
    void open(const QModelIndex& index);

    QList<StudentRow> rows_;
};

} // namespace qb
