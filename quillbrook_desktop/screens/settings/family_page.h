#pragma once

#include <QWidget>

namespace qb {

// The student's Family page: what the family features will bring, and the
// way to them on the web site for now.
class FamilyPage : public QWidget {
    Q_OBJECT
public:
    explicit FamilyPage(QWidget* parent = nullptr);
};

} // namespace qb
