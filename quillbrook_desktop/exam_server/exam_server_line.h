#pragma once

#include "quillbrook/ui/view.h"

class QPushButton;

namespace qb {

class Icon;
class StyledLabel;

// The line that shows this computer's link to the school's exam server, with
// a button ("Link" or "Change") that opens the exam-server dialog. Needs an
// AccountScope above it; follows the manager's changes.
class ExamServerLine : public View {
    Q_OBJECT
public:
    explicit ExamServerLine(QWidget* parent = nullptr);

    static QString unlinkedText() {
        return QStringLiteral("On a school lab computer? Link it to your school's exam server.");
    }
    // "Linked to <school>'s exam server at <address>".
    static QString linkedText(const QString& schoolName, const QString& address);
    // What the watch found, waiting for the user: "Found <school>'s exam
    // server at <address>. Check it, then link it."
    static QString offeredText(const QString& schoolName, const QString& address);

    QString text() const;
    QPushButton* button() const { return button_; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Icon* icon_;
    StyledLabel* text_;
    QPushButton* button_;
};

} // namespace qb
