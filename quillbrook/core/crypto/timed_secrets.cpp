#include "quillbrook/core/crypto/timed_secrets.h"

#include "quillbrook/core/completer.h"
#include "quillbrook/core/guard.h"

namespace qb {

// One call racing its deadline. Shared by the call, its answer and its
// deadline, so whichever comes last finds it alive.
struct TimedSecrets::Race {
    Completer<bool> done; // true: answered; false: the deadline passed
    std::unique_ptr<Ticker> deadline;
};

namespace {

QCoro::Task<void> answerOf(QCoro::Task<std::optional<QString>> call, std::shared_ptr<std::optional<QString>> into,
                           std::shared_ptr<std::exception_ptr> error, Completer<bool> done) {
    try {
        *into = co_await std::move(call);
    } catch (...) {
        *error = std::current_exception();
    }
    done.complete(true);
}

QCoro::Task<void> answerOf(QCoro::Task<void> call, std::shared_ptr<std::exception_ptr> error, Completer<bool> done) {
    try {
        co_await std::move(call);
    } catch (...) {
        *error = std::current_exception();
    }
    done.complete(true);
}

} // namespace

TimedSecrets::TimedSecrets(std::unique_ptr<Secrets> inner, int deadlineMs, TickerFactory tickers)
    : inner_(std::move(inner)), deadlineMs_(deadlineMs), tickers_(std::move(tickers)) {}

TimedSecrets::~TimedSecrets() = default;

std::shared_ptr<TimedSecrets::Race> TimedSecrets::race() {
    auto race = std::make_shared<Race>();
    race->deadline = tickers_ ? tickers_() : qtTicker();
    race->deadline->start(deadlineMs_, [done = race->done]() mutable { done.complete(false); });
    return race;
}

QCoro::Task<void> TimedSecrets::settled(std::shared_ptr<Race> race) {
    const std::optional<bool> answered = co_await race->done.future();
    race->deadline->stop();
    if (!answered.value_or(false)) throw SecretsException::noAnswer();
}

QCoro::Task<std::optional<QString>> TimedSecrets::read(QString name) {
    std::shared_ptr<Race> call = race();
    auto value = std::make_shared<std::optional<QString>>();
    auto error = std::make_shared<std::exception_ptr>();
    spawn(answerOf(inner_->read(std::move(name)), value, error, call->done), "credential store read");
    co_await settled(call);
    if (*error) std::rethrow_exception(*error);
    co_return *value;
}

QCoro::Task<void> TimedSecrets::write(QString name, std::optional<QString> value) {
    std::shared_ptr<Race> call = race();
    auto error = std::make_shared<std::exception_ptr>();
    spawn(answerOf(inner_->write(std::move(name), std::move(value)), error, call->done), "credential store write");
    co_await settled(call);
    if (*error) std::rethrow_exception(*error);
}

} // namespace qb
