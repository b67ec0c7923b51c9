#pragma once

#include "quillbrook/core/json.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace qb {

class OnlineLoader;
class TeacherApp;

// The words under a reminder's title: its "when", "from " and its "from"
// when present, and "by email too" when "email" is true, joined with " · ".
QString reminderLine(const Json& reminder);

// The teacher window's reminders section: the reminders the online service
// holds for the teacher, fetched at each visit (never from the exam server,
// nothing kept here), each with "Stop", and "New reminder". When the list
// cannot be fetched, the loader's failure panel is followed by the rules
// ringing on this computer. After a change the page waits for a sync, so
// those rules follow, and loads the list again.
class TeacherRemindersPage : public QWidget {
    Q_OBJECT
public:
    explicit TeacherRemindersPage(QWidget* parent = nullptr);

    OnlineLoader* loader() const { return loader_; }

    // Stops the reminder behind "Stopping…" and reloads when it went.
    QCoro::Task<void> stop(QString uuid, std::function<void()> reload);
    // Opens the dialog; reloads when a reminder was set.
    QCoro::Task<void> newReminder(std::function<void()> reload);

private:
    QWidget* build(const Json& reply, std::function<void()> reload);
    QWidget* offlineRules();

    OnlineLoader* loader_;
};

} // namespace qb
