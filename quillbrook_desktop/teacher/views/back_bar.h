#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qb {

// The back arrow of a teacher page (object name "backButton"): the arrow
// alone with the tip "Back", or the arrow and `text`. A click takes `page`
// off the page stack it is on.
QPushButton* makeBackButton(QWidget* page, const QString& text = {}, QWidget* parent = nullptr);

// The bar on top of a page opened over a list (marking, a student's
// answers): 72 high, the back arrow first; the page adds its title and
// buttons to `row`.
struct BackBar {
    QWidget* widget;
    QHBoxLayout* row;
};
BackBar makeBackBar(QWidget* page);

} // namespace qb
