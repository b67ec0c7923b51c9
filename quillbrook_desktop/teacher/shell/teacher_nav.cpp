#include "quillbrook_desktop/teacher/shell/teacher_nav.h"

#include <utility>

namespace qb {

namespace {

struct SectionRow {
    const char* name;
    const char* label;
    const char* icon;
    const char* group;
};

// By TeacherSection value.
constexpr SectionRow kRows[kTeacherSectionCount] = {
    {"home", "Home", "home", "TEACH"},
    {"teaching", "Teaching", "insights", "TEACH"},
    {"assessments", "Assessments", "assignment", "TEACH"},
    {"bank", "Question bank", "inventory_2", "TEACH"},
    {"materials", "Notes & books", "menu_book", "TEACH"},
    {"classes", "Classes", "groups", "TEACH"},
    {"results", "Results", "leaderboard", "TEACH"},
    {"scores", "Scores", "grading", "TEACH"},
    {"live", "Live", "sensors", "TEACH"},
    {"tools", "Tools", "category", "TOOLS"},
    {"reminders", "Reminders", "alarm", "ME"},
    {"reports", "Reports", "description", "ME"},
    {"settings", "Settings", "tune", "ME"},
};

const SectionRow& row(TeacherSection section) { return kRows[static_cast<int>(section)]; }

} // namespace

QList<TeacherSection> allTeacherSections() {
    QList<TeacherSection> out;
    for (int i = 0; i < kTeacherSectionCount; ++i) out << static_cast<TeacherSection>(i);
    return out;
}

QString teacherSectionLabel(TeacherSection section) { return QString::fromUtf8(row(section).label); }
QString teacherSectionIcon(TeacherSection section) { return QString::fromUtf8(row(section).icon); }
QString teacherSectionGroup(TeacherSection section) { return QString::fromUtf8(row(section).group); }
QString teacherSectionText(TeacherSection section) {
    return QStringLiteral("TeacherSection.") + QString::fromUtf8(row(section).name);
}

void TeacherNav::go(TeacherSection section, QVariant arg) {
    section_ = section;
    argument_ = std::move(arg);
    notifyListeners();
}

} // namespace qb
