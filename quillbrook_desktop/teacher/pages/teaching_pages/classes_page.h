#pragma once

#include "quillbrook/ui/view.h"
#include "quillbrook/teacher/material_records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

class TeacherApp;

// One student's hand-ins of the teacher's examinations and tests.
struct HandInTally {
    qint64 sat = 0;
    double scoreSum = 0; // the hand-ins' scores, each a fraction of 1

    // The mean score; none without hand-ins.
    std::optional<double> average() const;
};

// Every hand-in kept on this computer of the teacher's assessments that are
// neither practice nor deleted, extra attempts included, by student id.
QHash<qint64, HandInTally> tallyHandIns(TeacherApp& app);
// The class shown: the chosen one while the roster has it, else the first;
// none when the roster has no classes.
std::optional<RosterClass> shownClass(const Roster& roster, std::optional<qint64> chosen);
// The students sorted by name, compared character by character by code
// (capitals before small letters).
QList<RosterStudent> byName(QList<RosterStudent> students);

// The classes section: the roster's classes at the left with their student
// counts, and the chosen class's students with their admission numbers,
// how many examinations and tests each handed in and their average. Reads
// only this computer's data and redraws when the TeacherApp notifies.
class ClassesPage : public View {
    Q_OBJECT
public:
    static constexpr int kListWidth = 250;

    explicit ClassesPage(QWidget* parent = nullptr);

    // The class the teacher chose, none until a click.
    std::optional<qint64> chosen() const { return chosen_; }
    // Chooses a class, as a click on its box does.
    void choose(qint64 classId);

protected:
    void rebuild() override;

private:
    QWidget* classList(const Roster& roster, qint64 shown);
    QWidget* studentTable(const QList<RosterStudent>& students, const QHash<qint64, HandInTally>& tallies);

    std::optional<qint64> chosen_;
    QWidget* content_ = nullptr;
};

} // namespace qb
