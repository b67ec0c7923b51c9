#pragma once

#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qb {

class HoverLift;
class StyledLabel;

// The roster's students the assessment is set for, in roster order, each
// once: those in a class it names and those it names itself.
QList<RosterStudent> targetsOf(const TAssessment& assessment, const Roster& roster);

// The words for whom it is set: "JSS 1A, JSS 1B and 3 chosen students";
// "A class" for a class the roster does not know; "Nobody yet".
QString targetLabel(const TAssessment& assessment, const Roster& roster);

// One assessment in a list: its kind's tile, the title (with a mark while it
// waits to go up), a line of kind, subject, classes, term and session, the
// number who sat it and its status. A tap opens it in the assessment editor
// (the freshest stored copy). Reads the TeacherScope; needs a PrefsScope.
class AssessmentRow : public QWidget {
    Q_OBJECT
public:
    explicit AssessmentRow(TAssessment assessment, QWidget* parent = nullptr);

    const TAssessment& assessment() const { return assessment_; }
    StyledLabel* title() const { return title_; }
    StyledLabel* line() const { return line_; }
    HoverLift* lift() const { return lift_; }

    // The line under the title.
    static QString lineFor(const TAssessment& assessment, const QString& subject, const QString& target,
                           const QString& season);

private:
    void open();

    TAssessment assessment_;
    StyledLabel* title_;
    StyledLabel* line_;
    HoverLift* lift_;
};

} // namespace qb
