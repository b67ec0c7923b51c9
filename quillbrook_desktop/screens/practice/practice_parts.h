#pragma once

#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/practice/question.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "quillbrook_desktop/widgets/choice_chip.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QPainter;
class QScrollArea;
class QVariantAnimation;

namespace qb {

class QbmView;

// Markup in a theme text style (italic when asked), with the question's
// assets when given.
QbmView* markupView(const QString& markup, const TextStyle& style, const DiagramMap* assets, QWidget* parent,
                    bool italic = false);

// The head of a question on every page that shows one (the players, the
// daily card, the exam pages and every review): its instruction ("Choose
// the word most nearly opposite in meaning"), in italics in `style`, with
// the question's pictures; selectable on the pages that are read rather
// than answered. None when the question has no instruction: without it
// some questions cannot be answered at all.
QbmView* instructionView(const Question& q, const TextStyle& style, QWidget* parent, bool selectable = false);

// A vertical scroll area over `content` with no frame and no ground of its
// own, which takes no keyboard focus: a click in the text leaves the keys
// with the player.
QScrollArea* plainScroll(QWidget* content, QWidget* parent);

// Puts `next` in the place of `old` in `layout` and deletes `old`; without
// an old one, inserts `next` at `index` (-1: at the end) with `stretch`.
void replaceOrInsert(QBoxLayout* layout, QWidget* old, QWidget* next, int index, int stretch = 0);

// A 0-to-1 animation over `ms` that keeps its value in `t` and repaints
// `owner` at every step: the colour changes of option tiles and map squares.
QVariantAnimation* colourFade(QWidget* owner, double& t, int ms = 200);

// The frame both option tiles share (the practice card's and the daily
// card's): the option's letter in a box at the left, the body beside it in
// `row()`, at least the box's height plus 24 high, and a fade position `t()`
// that a change of state moves from 0 to 1 over 200 ms. Each tile keeps its
// own looks and paints them at `t()`.
class LetterTile : public QAbstractButton {
    Q_OBJECT
public:
    const QString& label() const { return label_; }
    // Whether it is fading to its new look now.
    bool fading() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // Named `namePrefix` + the label; a tap calls `onTap` (guarded, as `what`).
    LetterTile(const QString& label, const QString& namePrefix, double letterBox, std::function<void()> onTap,
               const char* what, QWidget* parent);

    QHBoxLayout* row() const { return row_; }
    double letterBox() const { return letterBox_; }
    double t() const { return t_; }
    // A locked tile takes no taps and shows no pointing hand.
    void setLocked(bool locked);
    // Fades from the old look to the new one, or shows the new one at once.
    void fadeToNewLook(bool atOnce);
    // The label centred in `box` in 15 px bold.
    void paintLetter(QPainter& painter, const QRectF& box, const QColor& color) const;

private:
    QString label_;
    double letterBox_;
    double t_ = 1;
    QHBoxLayout* row_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
};

// A small button of an icon, an optional text and its colours: the tip,
// back and report buttons of the player.
class PaintedButton : public QAbstractButton {
    Q_OBJECT
public:
    PaintedButton(QString icon, QString text, QColor fill, QColor ink, int height, double radius,
                  QWidget* parent = nullptr);

    const QString& iconName() const { return icon_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextStyle style() const;

    QString icon_;
    QColor fill_;
    QColor ink_;
    int height_;
    double radius_;
};

} // namespace qb
