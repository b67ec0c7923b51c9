#pragma once

#include "quillbrook/practice/sitting.h"
#include "quillbrook/school/school_test.h"

#include <QList>

#include <optional>

namespace qb {

class StudyApp;

// The student's school tests at a glance.
struct SchoolLists {
    // The running school sitting, or none.
    std::optional<Sitting> running;
    // Open now, not the running sitting's test, with an attempt left;
    // closing soonest first (no closing time counts as the year 2100).
    QList<SchoolTest> open;
    // Not open yet; opening soonest first (no time counts as 2100).
    QList<SchoolTest> coming;
    // Newest first (no time counts as the year 2000): the waiting hand-ins
    // (at most 500), the refused ones, the results, and the closed tests with
    // no attempt recorded, no waiting hand-in and not running.
    QList<DoneItem> done;

    static SchoolLists of(StudyApp& app);
};

} // namespace qb
