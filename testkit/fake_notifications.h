#pragma once

#include "quillbrook/core/clock.h"
#include "quillbrook_desktop/tessel/local_notifications.h"

#include <QList>

#include <optional>

namespace qb::test {

// A notifications library that shows nothing: it records every call and
// answers as the test scripts it. Like the real one it refuses every call
// before it initialised, and a time not after its clock's now.
class FakeLocalNotifications final : public LocalNotifications {
public:
    explicit FakeLocalNotifications(Clock& clock) : clock_(clock) {}

    QCoro::Task<bool> initialise(NotificationSettings settings) override {
        ++initialisations;
        this->settings = settings;
        if (initialiseThrows) throw NotificationError("the library failed");
        ready_ = initialiseAnswer;
        co_return ready_;
    }
    QCoro::Task<void> cancel(int id) override {
        if (!ready_) throw NotificationError("not initialised");
        cancels.append(id);
        scheduled.removeIf([id](const LocalNotification& n) { return n.id == id; });
        co_return;
    }
    QCoro::Task<void> schedule(LocalNotification n) override {
        if (!ready_) throw NotificationError("not initialised");
        ++schedules;
        if (failSchedule && --*failSchedule == 0) {
            failSchedule.reset();
            throw NotificationError("the library failed");
        }
        if (n.at <= clock_.nowUtc()) throw NotificationError("a time in the past");
        scheduled.removeIf([&](const LocalNotification& s) { return s.id == n.id; });
        scheduled.append(std::move(n));
        co_return;
    }

    // Scripted answers.
    bool initialiseAnswer = true;
    bool initialiseThrows = false;
    std::optional<int> failSchedule;   // the n-th schedule from now throws

    // What was called.
    int initialisations = 0;
    NotificationSettings settings;
    int schedules = 0;
    QList<int> cancels;
    QList<LocalNotification> scheduled;   // what is scheduled now, in call order

private:
    Clock& clock_;
    bool ready_ = false;
};

} // namespace qb::test
