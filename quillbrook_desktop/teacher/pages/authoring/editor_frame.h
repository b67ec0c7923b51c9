#pragma once

class QHBoxLayout;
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

} // namespace qb
