#include "quillbrook_desktop/screens/tools/split_row.h"

#include "quillbrook_desktop/theme/palette.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/theme/text_style.h"

#include <QHBoxLayout>

namespace qb {

SplitRow::SplitRow(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(36);
    setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; text-align: left; }"
                                 "QPushButton:checked { background: #EEF4FF; }"
                                 "QPushButton:hover:!checked { background: #F6F7FC; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    left_ = new StyledLabel(QString(), Qb::text(), this);
    left_->setElide(Qt::ElideRight);
    TextStyle bold = Qb::text(QColor::fromRgba(palette::ink));
    bold.weight = 600;
    right_ = new StyledLabel(QString(), bold, this);
    left_->setAttribute(Qt::WA_TransparentForMouseEvents);
    right_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(left_, 1);
    row->addWidget(right_, 0, Qt::AlignRight);
}

void SplitRow::setTexts(const QString& left, const QString& right) {
    left_->setText(left);
    right_->setText(right);
    setAccessibleName(left + QStringLiteral(" ") + right);
}

QString SplitRow::leftText() const { return left_->text(); }
QString SplitRow::rightText() const { return right_->text(); }

} // namespace qb
