#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QFont>
#include <QLabel>

#include <array>

namespace qb {

// A plain-text label drawn in a TextStyle: its font, colour, letter spacing
// and line height (which QLabel itself cannot do). It follows the text
// scale. text() stays the plain text shown (the whole text, also when it is
// drawn elided).
class StyledLabel : public QLabel {
    Q_OBJECT
public:
    explicit StyledLabel(const QString& text, TextStyle style, QWidget* parent = nullptr);

    const TextStyle& textStyle() const { return style_; }
    void setTextStyle(const TextStyle& style);

    // A label that does not wrap can end each line that does not fit in its
    // width with "…" (Qt::ElideNone, the default, cuts it at the edge). An
    // eliding label asks for little width as its minimum. Wrapping labels
    // ignore it.
    Qt::TextElideMode elideMode() const { return elide_; }
    void setElide(Qt::TextElideMode mode);
    // A wrapping label may show at most `lines` lines (0, the default, shows
    // them all): a longer text ends the last line shown with "…", and the
    // label asks only for the height of the lines it shows.
    int maxLines() const { return maxLines_; }
    void setMaxLines(int lines);
    // Digits set in cells of equal width (see equal_figures.h), for a clock or
    // a number that changes in place. Meant for a label that does not wrap;
    // such a label does not elide either.
    bool equalFigures() const { return figures_; }
    void setEqualFigures(bool on);
    // The text as drawn at the current width: text() with its lines elided.
    QString shownText() const;
    // Where the first line's baseline is drawn, from the label's top.
    double firstBaseline() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStyle();
    // Lays the text out in lines of at most `width` (unbounded when width
    // is negative or the label does not wrap); gives the size used.
    QSizeF layoutSize(double width) const;

    bool elides() const { return elide_ != Qt::ElideNone && !wordWrap() && !figures_; }
    bool clamps() const { return maxLines_ > 0 && wordWrap(); }
    // The text cut to maxLines lines of `width`: the lines before the last
    // one shown, each as a paragraph of its own, then the rest elided.
    QString clampedText(double width) const;

    // The last few measured sizes: a layout asks the same label for its
    // height at the same widths again and again while only a neighbour's
    // text changed, and breaking the lines is most of a relayout. Each is
    // valid only for the text, font, line height and wrapping it was
    // measured with.
    struct Measured {
        double width = 0;
        QSizeF size;
    };
    struct Measures {
        QString text;
        QFont font;
        double lineHeight = 0;
        bool wrap = false;
        bool figures = false;
        int maxLines = 0;
        std::array<Measured, 8> kept;
        int count = 0;
        int next = 0;
    };
    mutable Measures measures_;

    TextStyle style_;
    Qt::TextElideMode elide_ = Qt::ElideNone;
    bool figures_ = false;
    int maxLines_ = 0;
};

} // namespace qb
