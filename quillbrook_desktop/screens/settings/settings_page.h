#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook/ui/view.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace qb {

class StudyApp;
struct Countdown;
enum class SyncStatus;
enum class PackStatus;

// The student's Settings page: who is signed in and their exams, the sync,
// the past questions, what is kept on this computer, how the program looks,
// the about panel with the update button, and "Sign out". It follows the
// open StudyApp and the preferences as they change.
class SettingsPage : public View {
    Q_OBJECT
public:
    explicit SettingsPage(const Clock& clock = Clock::system(), QWidget* parent = nullptr);

    // The avatar's letters: the first letter of each of the first two words,
    // upper-cased; "S" when there is no name.
    static QString initials(const std::optional<QString>& name);
    // "Label (N days)" joined with " · ", or "None set".
    static QString examsText(const QList<Countdown>& countdowns);
    static QString syncStatusText(SyncStatus status, const std::optional<QString>& step, double fraction,
                                  const std::optional<QDateTime>& lastSynced, const QDateTime& now);
    static QString packStatusText(PackStatus status, double progress, int done, int fetching, int installed);
    // What a finished download installed: the subjects' names (a count
    // past three), or that all were up to date.
    static QString packsInstalledText(const QStringList& names);
    // "Nothing" for 0, else the digits.
    static QString waitingText(int waiting);
    // The day the computer can work offline until: 30 days after the last
    // sync, "—" without one.
    static QString offlineUntilText(const std::optional<QDateTime>& lastSynced);
    static QString dataFolderText(const QString& folder);

protected:
    void rebuild() override;

private:
    const Clock& clock_;
    QPointer<QWidget> body_;
    // Kept across rebuilds, so a check for updates under way keeps its button.
    QPointer<QWidget> about_;
};

} // namespace qb
