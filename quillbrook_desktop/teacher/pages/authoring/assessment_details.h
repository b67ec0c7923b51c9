#pragma once

#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/material_records.h"

#include <qcoro/qcorotask.h>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace qb {

class StyledLabel;
class TeacherApp;

// A change of the edited assessment, carried by the editor's edit step.
using AssessmentChange = std::function<void(TAssessment&)>;
// The number boxes pass keepForm, so the box being typed in stays.
struct EditStep {
    std::function<void(const AssessmentChange&, bool keepForm)> run;
    void operator()(const AssessmentChange& change, bool keepForm = false) const { run(change, keepForm); }
};

// A date and time of an assessment: the value in this computer's local time,
// a clear button, and a click that asks the date picker (365 days back to
// 730 ahead of `now`) and then the time picker (9:00 when empty). The
// choice goes to `onChange` in UTC with seconds 0; a cancelled picker, or a
// field gone meanwhile, changes nothing.
class TimeField : public QWidget {
    Q_OBJECT
public:
    TimeField(const QString& label, std::optional<QDateTime> value, QString emptyText, QDateTime now,
              std::function<void(std::optional<QDateTime>)> onChange, QWidget* parent = nullptr);

    QString shownText() const;
    QPushButton* valueButton() const { return value_; }
    QPushButton* clearButton() const { return clear_; }
    // Asks the pickers (what a click does).
    QCoro::Task<void> pick();

private:
    std::optional<QDateTime> stored_;
    QDateTime now_;
    std::function<void(std::optional<QDateTime>)> onChange_;
    QPushButton* value_ = nullptr;
    QPushButton* clear_ = nullptr;
};

// What the teacher left in the form's number boxes that the form refuses
// (and so never stored), by the box's name.
using RefusedTexts = QHash<QString, QString>;

// The details form of the assessment editor: four panels (title and type
// below the page's own title box, who sits it, other teachers, when and
// how), built afresh at every redraw. Every change goes through `edit`.
// Read-only unless `mayChange`; type and subject fixed while locked. A box
// named in `refused` shows that text again, refused as before, so a redraw
// (a sync landing, say) never puts back the stored number under the
// teacher's hands; the stored number shows where the new form takes it.
QWidget* assessmentDetails(TeacherApp& app, const TAssessment& assessment, bool mayChange, const EditStep& edit,
                           const RefusedTexts& refused = {});

// The refused texts of the number boxes under `form`.
RefusedTexts refusedTexts(const QWidget* form);

// The three choosers: each opens its picker over `context`, awaits it, and
// applies a confirmed choice through `edit`; a cancelled one changes nothing.
QCoro::Task<void> chooseClasses(QWidget* context, Roster roster, TAssessment assessment, EditStep edit);
QCoro::Task<void> chooseStudents(QWidget* context, Roster roster, TAssessment assessment, EditStep edit);
QCoro::Task<void> chooseDelegates(QWidget* context, TeacherApp& app, Roster roster, TAssessment assessment,
                                  EditStep edit);

} // namespace qb
