#pragma once

#include <QPushButton>

namespace qb {

class StyledLabel;

// A dense, clickable list row: a text on the left and a bold text on the
// right (a unit and the amount in it, a worked line and its answer). A
// checked row is shown selected.
class SplitRow : public QPushButton {
    Q_OBJECT
public:
    explicit SplitRow(QWidget* parent = nullptr);
    void setTexts(const QString& left, const QString& right);
    QString leftText() const;
    QString rightText() const;

private:
    StyledLabel* left_;
    StyledLabel* right_;
};

} // namespace qb
