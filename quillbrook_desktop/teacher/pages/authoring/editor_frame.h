#pragma once

class QHBoxLayout;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace qb {

// The frame both editors share: the page on the page colour, one column,
// and at its top a white title bar 72 high that starts with a back button
// ("backButton"). The caller fills the bar's row and the column.
struct EditorFrame {
    QVBoxLayout* column;
    QHBoxLayout* barRow;
    QPushButton* back;
};
EditorFrame editorFrame(QWidget* page);

// The editors' fixed bar of actions under the scrolling form ("actionsBar"):
// a line, then a white band with the given layout, added to the column.
QWidget* editorActionsBar(QWidget* page, QVBoxLayout* column, QLayout* content);

} // namespace qb
