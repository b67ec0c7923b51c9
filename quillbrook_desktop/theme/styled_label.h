#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QLabel>

namespace qb {

// A plain-text label drawn in a TextStyle: its font, colour, letter spacing
// and line height (which QLabel itself cannot do). It follows the text
// scale. text() stays the plain text shown.
class StyledLabel : public QLabel {
    Q_OBJECT
public:
    explicit StyledLabel(const QString& text, TextStyle style, QWidget* parent = nullptr);

    const TextStyle& textStyle() const { return style_; }
    void setTextStyle(const TextStyle& style);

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

    TextStyle style_;
};

} // namespace qb
