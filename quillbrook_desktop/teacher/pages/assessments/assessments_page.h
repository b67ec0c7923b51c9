#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/assessment_records.h"
#include "quillbrook/teacher/teacher_app.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qb {

class PageBody;

// The view choices of the assessments list. The session filter starts at
// the current session and a value no drop-down offers stays in force.
struct AssessmentFilters {
    std::optional<qint64> seasonId;
    std::optional<qint64> term;
    std::optional<QString> kind;
    std::optional<qint64> classId;
    QString status = QStringLiteral("all"); // "all", "draft", "scheduled", "open", "closed"
    bool mineOnly = false;
    QString search;
};

// The assessments that pass every filter, the signed-in teacher's own
// first and otherwise in the given order. "Mine only" takes the author and
// the delegates; the search is one lower-case piece of the title or of the
// subject's name ("Subject" for one the school does not list).
QList<TAssessment> listedAssessments(const QList<TAssessment>& all, const AssessmentFilters& filters,
                                     std::optional<qint64> staffId, const QList<SchoolSubject>& subjects,
                                     const QDateTime& now);

// The teacher window's assessments section: the search and "New
// assessment" menu, the drop-downs, status chips and "Mine only", and the
// listed assessments as rows. Rebuilt from the TeacherApp in TeacherScope.
class AssessmentsPage : public View {
    Q_OBJECT
public:
    explicit AssessmentsPage(QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return search_; }
    QPushButton* newButton() const { return new_; }
    const AssessmentFilters& filters() const { return filters_; }
    // The assessments the rows show now.
    const QList<TAssessment>& shown() const { return shown_; }

protected:
    void rebuild() override;

private:
    QWidget* filterRow(TeacherApp& app);

    PageBody* body_;
    QLineEdit* search_;
    QPushButton* new_;
    QWidget* filtersView_ = nullptr;
    QWidget* list_ = nullptr;
    AssessmentFilters filters_;
    bool sessionTaken_ = false;
    QList<TAssessment> shown_;
};

} // namespace qb
