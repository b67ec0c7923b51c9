#include "quillbrook_desktop/data/nav.h"

namespace qb {

QString sectionLabel(Section section) {
    switch (section) {
    case Section::home: return QStringLiteral("Home");
    case Section::study: return QStringLiteral("Study Mode");
    case Section::lessons: return QStringLiteral("Lessons");
    case Section::guide: return QStringLiteral("Study guide");
    case Section::exam: return QStringLiteral("Exam Mode");
    case Section::school: return QStringLiteral("School Tests");
    case Section::knowledge: return QStringLiteral("Knowledge Base");
    case Section::tools: return QStringLiteral("Tools");
    case Section::progress: return QStringLiteral("My Progress");
    case Section::history: return QStringLiteral("History");
    case Section::achievements: return QStringLiteral("Achievements");
    case Section::subjects: return QStringLiteral("My Subjects");
    case Section::family: return QStringLiteral("Family");
    case Section::settings: return QStringLiteral("Settings");
    }
    return {};
}

QString sectionIcon(Section section) {
    switch (section) {
    case Section::home: return QStringLiteral("home");
    case Section::study: return QStringLiteral("edit_note");
    case Section::lessons: return QStringLiteral("play_lesson");
    case Section::guide: return QStringLiteral("map");
    case Section::exam: return QStringLiteral("timer");
    case Section::school: return QStringLiteral("school");
    case Section::knowledge: return QStringLiteral("local_library");
    case Section::tools: return QStringLiteral("construction");
    case Section::progress: return QStringLiteral("insights");
    case Section::history: return QStringLiteral("history");
    case Section::achievements: return QStringLiteral("emoji_events");
    case Section::subjects: return QStringLiteral("category");
    case Section::family: return QStringLiteral("family_restroom");
    case Section::settings: return QStringLiteral("settings");
    }
    return {};
}

QString sectionGroup(Section section) {
    switch (section) {
    case Section::progress:
    case Section::history:
    case Section::achievements: return QStringLiteral("TRACK");
    case Section::subjects:
    case Section::family:
    case Section::settings: return QStringLiteral("ME");
    default: return QStringLiteral("LEARN");
    }
}

QString sectionTourId(Section section) {
    switch (section) {
    case Section::home: return QStringLiteral("daily");
    case Section::study: return QStringLiteral("practice");
    case Section::exam: return QStringLiteral("exam-mode");
    case Section::progress: return QStringLiteral("progress");
    default: return {};
    }
}

} // namespace qb
