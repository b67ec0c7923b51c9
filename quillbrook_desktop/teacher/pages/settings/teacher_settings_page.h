#pragma once

#include "quillbrook/core/sync_status.h"
#include "quillbrook/ui/view.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QBoxLayout;

namespace qb {

struct StaffInfo;
struct WaitingItem;

// The teacher window's settings: who is signed in, the sync with the records
// still waiting to go up and "Sync now", the exam-server line, text size,
// animations and the assistant's switches, the about panel, "Sign out", and
// the subjects whose past questions this computer downloads. It keeps no
// state: every build reads the open TeacherApp and the preferences.
class TeacherSettingsPage : public View {
    Q_OBJECT
public:
    explicit TeacherSettingsPage(QWidget* parent = nullptr);

    // Waiting records listed by name; the rest are counted on one line.
    static constexpr int kWaitingShown = 12;
    static constexpr int kTitleCut = 70;
    // The settings column and the subjects stand side by side when the
    // width inside the page frame is above this.
    static constexpr int kSideBySideAbove = 900;

    // The avatar's letter: the first character of the first name; "?" with
    // no staff record or a blank name.
    static QString avatarLetter(const std::optional<StaffInfo>& staff);
    // "Not synced yet.", the exam-server sentence, or "Last synced …" with
    // what waits.
    static QString syncLine(const std::optional<QDateTime>& lastSynced, bool onServer, int pending,
                            const QDateTime& nowUtc);
    // A waiting record's line, and whether it is one the server turned down
    // (shown in red).
    static QString waitingLine(const WaitingItem& item);
    static bool waitingRefused(const WaitingItem& item);
    // A fraction as a whole percentage, halves away from zero.
    static QString percent(double fraction);

    bool sideBySide() const { return sideBySide_; }

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> body_;
    // Everything the last build showed, as texts: a rebuild that would show
    // the same keeps the page as it is.
    QStringList shown_;
    QBoxLayout* columns_ = nullptr;
    bool sideBySide_ = false;
};

} // namespace qb
