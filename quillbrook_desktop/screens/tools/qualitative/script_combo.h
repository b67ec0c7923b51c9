#pragma once

#include "quillbrook_desktop/theme/text_style.h"

#include <QComboBox>
#include <QStyledItemDelegate>

namespace qb::qa {

// Draws a list item's text with paintScript, so ion labels such as "SO₄²⁻"
// show real subscripts and superscripts instead of the font's small glyphs.
class ScriptItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A drop-down of script labels: its list and its closed box both paint the
// text with paintScript. The first item may stand for "nothing chosen"
// (`placeholderFirst`): the closed box shows it in grey.
class ScriptComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ScriptComboBox(bool placeholderFirst = false, QWidget* parent = nullptr);

    // The look of every label, item or closed box.
    static TextStyle itemStyle();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool placeholderFirst_;
};

} // namespace qb::qa
