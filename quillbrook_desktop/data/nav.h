#pragma once

#include "quillbrook/core/notifier.h"
#include "quillbrook/ui/scope.h"

#include <QString>
#include <QtGlobal>

#include <any>
#include <array>
#include <optional>
#include <utility>

namespace qb {

// The pages of the student shell, in sidebar order.
enum class Section {
    home,
    study,
    lessons,
    guide,
    exam,
    school,
    knowledge,
    tools,
    progress,
    history,
    achievements,
    subjects,
    family,
    settings,
};

inline constexpr std::array<Section, 14> kAllSections = {
    Section::home,     Section::study,    Section::lessons,      Section::guide,    Section::exam,
    Section::school,   Section::knowledge, Section::tools,       Section::progress, Section::history,
    Section::achievements, Section::subjects, Section::family,   Section::settings,
};

// The sidebar entry's text, also the top bar's title on that page ("Study Mode").
QString sectionLabel(Section section);
// The Material Symbols name of the sidebar entry's icon.
QString sectionIcon(Section section);
// "LEARN", "TRACK" or "ME".
QString sectionGroup(Section section);
// The id the assistant's guided tour knows the entry by, or an empty text.
QString sectionTourId(Section section);

// The hand-over that opens the Study page on a subject and, optionally, a
// topic. Sent by the top bar's search and the progress page.
struct StudyPreset {
    qint64 subjectId = 0;
    std::optional<qint64> topicId;

    friend bool operator==(const StudyPreset&, const StudyPreset&) = default;
};

// The hand-over that opens the knowledge page's videos on a topic: the
// assistant's knowledge card sends it. The topic may be empty.
struct KnowledgeQuery {
    QString topic;

    friend bool operator==(const KnowledgeQuery&, const KnowledgeQuery&) = default;
};

// The student shell's navigation: the current section and one optional
// argument for the next page of a section to take.
//
//   NavScope::read(this).go(Section::study, StudyPreset{subjectId, topicId});
//   // ... and in the Study page's constructor:
//   if (auto preset = NavScope::read(this).take<StudyPreset>()) ...
//
// Arguments in use: a `qint64` subject id, a `StudyPreset` or the QString
// "mistakes" for the Study page; a `KnowledgeQuery` for the knowledge page.
// Pass texts as QString (not a string literal), or take<QString>() will not
// find them.
class Nav : public Notifier {
    Q_OBJECT
public:
    explicit Nav(QObject* parent = nullptr) : Notifier(parent) {}

    Section current() const { return current_; }

    // Makes `section` current and `arg` the pending argument (none when not
    // given), then notifies, also when the section does not change. When
    // the section is already shown and an argument is given, its page is
    // made anew so it takes the argument (see Shell).
    void go(Section section, std::any arg = {}) {
        current_ = section;
        pending_ = std::move(arg);
        ++goCount_;
        notifyListeners();
    }

    // The pending argument when it is a T, else none; the argument is gone
    // afterwards in both cases.
    template <class T>
    std::optional<T> take() {
        std::any arg = std::exchange(pending_, std::any());
        if (const T* value = std::any_cast<T>(&arg)) return *value;
        return std::nullopt;
    }

    // The pending argument whatever its type, for pages that accept several;
    // none when nothing is pending. Gone afterwards.
    std::optional<std::any> takeAny() {
        std::any arg = std::exchange(pending_, std::any());
        if (!arg.has_value()) return std::nullopt;
        return arg;
    }

    // The pending argument as it stands, without taking it: for the shell's
    // own bookkeeping and tests.
    bool hasPending() const { return pending_.has_value(); }

    // How many times go() ran: lets the shell tell a fresh go() from a
    // rebuild caused by something else.
    int goCount() const { return goCount_; }

private:
    Section current_ = Section::home;
    std::any pending_;
    int goCount_ = 0;
};

// Hands the shell's Nav to its pages. Only pages inside the shell may ask.
using NavScope = Scope<Nav, "NavScope">;

} // namespace qb
