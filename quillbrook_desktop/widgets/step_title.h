#pragma once

#include <QString>
#include <QWidget>

namespace qb {

class StyledLabel;

// A numbered step heading: a 24 px blue circle with the number in white,
// 10 px of space, the title in the title style taking the remaining width,
// and an optional view at the end of the row; 12 px of space below it.
class StepTitle : public QWidget {
    Q_OBJECT
public:
    StepTitle(int number, const QString& title, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    int number() const { return number_; }
    QString title() const;
    QWidget* trailing() const { return trailing_; }

private:
    int number_;
    StyledLabel* title_;
    QWidget* trailing_;
};

} // namespace qb
