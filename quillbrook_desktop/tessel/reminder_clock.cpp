#include "quillbrook_desktop/tessel/reminder_clock.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/json.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace qb {

Q_LOGGING_CATEGORY(lcReminders, "qb.reminders")

namespace {

// The library's one initialisation: its answer, or what it threw.
struct Init {
    Completer<bool> settled;
    bool ready = false;
    std::exception_ptr error;
};

QPointer<LocalNotifications> gLibrary;
std::shared_ptr<Init> gInit;

QCoro::Task<void> initialise(std::shared_ptr<Init> init, QPointer<LocalNotifications> library) {
    try {
        if (library) {
            auto task = library->initialise(NotificationSettings{});
            init->ready = co_await std::move(task);
        }
    } catch (...) {
        init->error = std::current_exception();
    }
    init->settled.complete(true);
}

} // namespace

ReminderClock::ReminderClock(Ring onRing, Rules rules, Clock& clock, TickerFactory tickers, QObject* parent)
    : QObject(parent), onRing_(std::move(onRing)), rules_(std::move(rules)), clock_(clock),
      tickers_(std::move(tickers)), lastCheck_(clock_.nowUtc()) {}

ReminderClock::~ReminderClock() {
    if (timer_) timer_->stop();
}

void ReminderClock::start() {
    if (!timer_) timer_ = tickers_ ? tickers_() : qtTicker();
    QPointer<ReminderClock> self(this);
    timer_->start(kCheckMs, [self] { if (self) self->check(); });
    spawn(plan(), "planning reminders");
}

void ReminderClock::check() {
    const QDateTime now = clock_.nowUtc();
    const QList<ReminderRule> rules = rules_ ? rules_() : QList<ReminderRule>();
    for (const ReminderRule& rule : rules) {
        // One ring per rule, however many of its times fell in the interval.
        const QList<QDateTime> times = rule.ringsAfter(lastCheck_, 1);
        if (!times.isEmpty() && times.first() <= now) guarded([&] { onRing_(rule); }, "reminder ring");
    }
    lastCheck_ = now;
    spawn(plan(), "planning reminders");
}

QString ReminderClock::signature(const QList<ReminderRule>& rules, const QDate& localToday) {
    QStringList parts;
    for (const ReminderRule& r : rules) {
        QStringList days;
        for (int d : r.days) days.append(QString::number(d));
        parts.append(QStringList{r.uuid, r.title, r.time, r.repeat, days.join(QLatin1Char(',')),
                                 r.endsOn ? r.endsOn->toString(Qt::ISODate) : QStringLiteral("-")}
                         .join(QLatin1Char(' ')));
    }
    return QString::number(localToday.day()) + QLatin1Char(' ') + parts.join(QLatin1Char(';'));
}

LocalNotifications& ReminderClock::library() {
    if (!gLibrary) setLibrary(systemNotifications());
    return *gLibrary;
}

void ReminderClock::setLibrary(std::unique_ptr<LocalNotifications> library) {
    delete gLibrary.data();
    gInit.reset();
    if (!library) return; // the system's, made when first wanted
    // Owned by the application, so it goes before the bus and the event loop.
    library->setParent(QCoreApplication::instance());
    gLibrary = library.release();
}

QCoro::Task<bool> ReminderClock::ready() {
    if (!gInit) {
        LocalNotifications* lib = &library(); // made first: making it starts afresh
        gInit = std::make_shared<Init>();
        spawn(initialise(gInit, lib), "initialising notifications");
    }
    const std::shared_ptr<Init> init = gInit;
    co_await init->settled.future();
    if (init->error) std::rethrow_exception(init->error);
    co_return init->ready;
}

QCoro::Task<void> ReminderClock::cancelIds() {
    for (int id = kFirstId; id < kFirstId + kIds; ++id) {
        QPointer<LocalNotifications> library(&ReminderClock::library());
        auto task = library->cancel(id);
        co_await std::move(task);
    }
}

QCoro::Task<void> ReminderClock::cancelAll() {
    try {
        // Only a library this process initialised has anything to cancel.
        if (!gInit || !gInit->settled.isCompleted()) co_return;
        auto isReady = ready();
        if (!co_await std::move(isReady)) co_return;
        auto cancel = cancelIds();
        co_await std::move(cancel);
    } catch (const std::exception& e) {
        qCWarning(lcReminders) << "reminders could not be cancelled:" << e.what();
    }
}

QCoro::Task<void> ReminderClock::plan() {
    QPointer<ReminderClock> self(this);
    const QList<ReminderRule> rules = rules_ ? rules_() : QList<ReminderRule>();
    const QString sig = signature(rules, clock_.nowUtc().toLocalTime().date());
    if (planned_ == sig) co_return;
    // Stored before the first wait, so a second plan for the same rules and
    // day returns at once.
    planned_ = sig;
    try {
        auto isReady = ready();
        // A library that cannot schedule stays off until the rules or the day
        // change (the signature is kept).
        if (!co_await std::move(isReady) || !self) co_return;

        auto cancel = cancelIds();
        co_await std::move(cancel);
        if (!self) co_return;

        const QDateTime from = clock_.nowUtc().addSecs(kLeadSecs);
        QList<std::pair<const ReminderRule*, QDateTime>> due;
        for (const ReminderRule& rule : rules)
            for (const QDateTime& at : rule.ringsAfter(from, kHorizonDays)) due.append({&rule, at});
        std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        if (due.size() > kIds) due.resize(kIds);

        int id = kFirstId;
        for (const auto& [rule, at] : due) {
            LocalNotification n;
            n.id = id++;
            n.title = rule->title;
            n.body = rule->body.value_or(kNoBody);
            n.at = at.toUTC();
            n.payload = QString::fromStdString(Json{{"uuid", rule->uuid.toStdString()}}.dump());
            auto task = library().schedule(std::move(n));
            co_await std::move(task);
            if (!self) co_return;
        }
    } catch (const std::exception& e) {
        // Planned again from the start at the next check.
        qCWarning(lcReminders) << "reminders could not be planned:" << e.what();
        if (self) planned_.reset();
    }
}

} // namespace qb
