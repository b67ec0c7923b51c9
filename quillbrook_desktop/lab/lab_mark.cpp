#include "quillbrook_desktop/lab/lab_mark.h"

#include <QVBoxLayout>

namespace qb {

LabMark::LabMark(QString label, QWidget* child, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), child_(child) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child_) layout->addWidget(child_);
}

} // namespace qb
