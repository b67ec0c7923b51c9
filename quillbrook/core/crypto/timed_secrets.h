#pragma once

#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/ticker.h"

#include <memory>

namespace qb {

// A Secrets whose every call has a deadline. A credential store that never
// answers (an unlock prompt nobody answers, a keyring service that hangs)
// fails the call with SecretsException::noAnswer() once the deadline has
// passed, instead of holding up whatever waits on it for ever. The call
// itself cannot be taken back: an answer that comes later is dropped, and a
// write may still land.
class TimedSecrets : public Secrets {
public:
    static constexpr int kDeadlineMs = 30'000;

    // `tickers` times the deadlines; the program's timer when none.
    explicit TimedSecrets(std::unique_ptr<Secrets> inner, int deadlineMs = kDeadlineMs, TickerFactory tickers = {});
    ~TimedSecrets() override;

    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<void> write(QString name, std::optional<QString> value) override;

    Secrets& inner() const { return *inner_; }
    int deadlineMs() const { return deadlineMs_; }

private:
    struct Race;
    std::shared_ptr<Race> race();
    static QCoro::Task<void> settled(std::shared_ptr<Race> race);

    std::unique_ptr<Secrets> inner_;
    int deadlineMs_;
    TickerFactory tickers_;
};

} // namespace qb
