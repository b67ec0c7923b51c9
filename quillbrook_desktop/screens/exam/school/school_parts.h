#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QBoxLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace qb {

// Pieces the school test pages share.

// A label in a text style, named for tests and the screens tool.
QWidget* schoolText(const QString& text, const TextStyle& style, const QString& name = {}, bool wrap = false);

// A scroll area whose content is `column`, centred and at most 900 px wide.
QWidget* centredScroll(QLayout* column, const QString& name, int maxWidth = 900);

// Lays its children side by side from `breakpoint` px of width, one above
// the other below it. The width is its own, or that of the widget it is
// told to measure (a card's row follows the page's width, not its own).
class BreakRow : public QWidget {
    Q_OBJECT
public:
    BreakRow(int breakpoint, int spacing, QWidget* parent = nullptr);

    void measureWidthOf(QWidget* widget);
    void addWidget(QWidget* child, int stretch = 1);
    bool sideBySide() const;
    QBoxLayout* box() const { return box_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange(int width);

    int breakpoint_;
    QPointer<QWidget> measured_;
    QBoxLayout* box_;
};

} // namespace qb
