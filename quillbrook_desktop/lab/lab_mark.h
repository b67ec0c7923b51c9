#pragma once

#include "quillbrook_desktop/lab/lab_labelled.h"

#include <QString>
#include <QWidget>

#include <utility>

namespace qb {

// Marks where a tool shows a reading: wraps the widget that shows it, shows
// that widget unchanged, and answers the reading's label to the lab player.
class LabMark : public QWidget, public LabLabelled {
    Q_OBJECT
public:
    LabMark(QString label, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    // A reading whose label follows the tool's state ("In water (…)").
    void setLabel(QString label) { label_ = std::move(label); }

    unsigned labKinds() const override { return LabLabelled::Reading; }
    QString labLabel() const override { return label_; }

private:
    QString label_;
    QWidget* child_;
};

} // namespace qb
