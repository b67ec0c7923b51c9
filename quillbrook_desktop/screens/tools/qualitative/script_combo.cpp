#include "quillbrook_desktop/screens/tools/qualitative/script_combo.h"

#include "quillbrook_desktop/screens/tools/script_paint.h"

#include <QPainter>
#include <QStylePainter>

#include <cmath>

namespace qb::qa {
namespace {

constexpr double kItemPadH = 12;
constexpr QRgb kItemInk = 0xFF0E1233u;
constexpr QRgb kPlaceholderInk = 0xFF5F6690u;

} // namespace

TextStyle ScriptComboBox::itemStyle() { return TextStyle{.size = 15, .weight = 500, .color = QColor::fromRgba(kItemInk)}; }

void ScriptItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // The style draws the row's background, hover and selection; the text is ours.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    else painter->fillRect(option.rect, (option.state & QStyle::State_Selected) ? option.palette.highlight() : Qt::NoBrush);
    const QRectF r = option.rect;
    painter->save();
    painter->setClipRect(r);
    paintScript(*painter, text, QPointF(r.left() + kItemPadH, r.center().y()), ScriptComboBox::itemStyle(), 1);
    painter->restore();
}

QSize ScriptItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const TextStyle look = ScriptComboBox::itemStyle();
    const ScriptLayout laid = layoutScript(text, QPointF(0, 0), look, 1);
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    return {std::max(base.width(), int(std::ceil(laid.width + 2 * kItemPadH))), std::max(base.height(), int(std::ceil(look.size * 2.2)))};
}

ScriptComboBox::ScriptComboBox(bool placeholderFirst, QWidget* parent) : QComboBox(parent), placeholderFirst_(placeholderFirst) {
    setItemDelegate(new ScriptItemDelegate(this));
    setMinimumHeight(40);
}

void ScriptComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    option.currentText.clear();
    option.currentIcon = {};
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRectF field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (text.isEmpty() || field.isEmpty()) return;
    TextStyle look = itemStyle();
    if (placeholderFirst_ && currentIndex() == 0) look.color = QColor::fromRgba(kPlaceholderInk);
    if (!isEnabled()) look.color.setAlphaF(0.38);
    painter.setClipRect(field);
    paintScript(painter, text, QPointF(field.left() + 4, field.center().y()), look, 1);
}

} // namespace qb::qa
