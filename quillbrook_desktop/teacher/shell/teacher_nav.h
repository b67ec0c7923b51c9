#pragma once

#include "quillbrook/core/notifier.h"
#include "quillbrook/ui/scope.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qb {

// The sections of the teacher window, in the sidebar's order.
enum class TeacherSection {
    home,
    teaching,
    assessments,
    bank,
    materials,
    classes,
    results,
    scores,
    live,
    tools,
    reminders,
    reports,
    settings,
};

inline constexpr int kTeacherSectionCount = 13;

QList<TeacherSection> allTeacherSections();
QString teacherSectionLabel(TeacherSection section);
// The icon's name in the desktop icon set.
QString teacherSectionIcon(TeacherSection section);
// "TEACH", "TOOLS" or "ME".
QString teacherSectionGroup(TeacherSection section);
// "TeacherSection." and the value's name.
QString teacherSectionText(TeacherSection section);

// The teacher window's navigation: the section on screen and a one-time
// argument for the page it opens.
class TeacherNav : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;

    TeacherSection section() const { return section_; }
    bool hasArgument() const { return argument_.isValid(); }

    // Moves to the section with the argument (none clears a pending one);
    // notifies even when the section stays.
    void go(TeacherSection section, QVariant arg = {});

    // The pending argument when it holds a T, else none; cleared either way.
    template <typename T>
    std::optional<T> take() {
        const QVariant arg = std::exchange(argument_, QVariant());
        if (!arg.isValid() || arg.metaType() != QMetaType::fromType<T>()) return std::nullopt;
        return arg.value<T>();
    }

private:
    TeacherSection section_ = TeacherSection::home;
    QVariant argument_;
};

// Hands the shell's TeacherNav to its pages.
using TeacherNavScope = Scope<TeacherNav, "TeacherNavScope">;

} // namespace qb
