#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/school_paper.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/ui/view.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace qb {

// The score dial of the school result pages: a ring 120 px across with a
// 10 px stroke on a faint white track, filled to the fraction (clamped to
// 0..1) in green from 0.7, amber from 0.5 and blue below, with the large
// text over the small one in its centre.
class SchoolScoreRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 120;

    SchoolScoreRing(double fraction, QString bigText, QString smallText, QWidget* parent = nullptr);

    double fraction() const { return fraction_; }
    QColor colour() const;
    const QString& bigText() const { return big_; }
    const QString& smallText() const { return small_; }

    QSize sizeHint() const override { return {kSide, kSide}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
    QString big_;
    QString small_;
};

// The white card of a paper's written part: how much of it is marked, and
// its figures (questions, answered, marks, and the marks so far once any
// answer is marked).
class TheoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit TheoryPanel(const PaperSplit& split, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The page that takes a player's place once a school sitting is handed in:
// the score when this computer may show it, what happens next, where the
// hand-in is, and the ways on. Rebuilt whenever the session changes, so a
// sync that takes the hand-in or brings the result shows here.
class SchoolHandedInPage : public View {
    Q_OBJECT
public:
    explicit SchoolHandedInPage(Sitting sitting, QWidget* parent = nullptr);

    const Sitting& sitting() const { return sitting_; }

protected:
    void rebuild() override;

private:
    void practiseAgain();

    Sitting sitting_;
    QWidget* body_ = nullptr;
};

// A released result of a school test: the score ring, the percentage, what
// is still being marked, the theory card and the way into the review.
class SchoolResultPage : public View {
    Q_OBJECT
public:
    explicit SchoolResultPage(SchoolResult result, QWidget* parent = nullptr);

    const SchoolResult& result() const { return result_; }

protected:
    void rebuild() override;

private:
    SchoolResult result_;
    QWidget* body_ = nullptr;
};

} // namespace qb
