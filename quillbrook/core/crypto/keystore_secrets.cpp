#include "quillbrook/core/crypto/keystore_secrets.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace qb {
namespace {

struct Outcome {
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

Outcome outcomeOf(QKeychain::Job* job) {
    Outcome outcome{job->error(), {}};
    if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(job); reader && outcome.error == QKeychain::NoError)
        outcome.text = reader->textData();
    return outcome;
}

// Runs a job to its end and takes its outcome while the job is alive. Some
// failures finish the job inside start(), so the outcome is caught by a
// connection made before it. The job deletes itself once finished
// (autoDelete), so nothing leaks when the awaiting task is dropped half-way.
QCoro::Task<Outcome> finish(QKeychain::Job* job) {
    auto outcome = std::make_shared<std::optional<Outcome>>();
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [outcome](QKeychain::Job* done) { *outcome = outcomeOf(done); });
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
    if (!*outcome) co_await qCoro(job, &QKeychain::Job::finished);
    co_return **outcome;
}

// The store's own error text may name the entry; it is not shown, only the
// kind of failure is.
[[noreturn]] void fail(QKeychain::Error error) {
    switch (error) {
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        throw SecretsException(QStringLiteral(
            "This computer's credential store refused access. Unlock the system keyring, then try again."));
    default:
        throw SecretsException::noAnswer();
    }
}

} // namespace

KeystoreSecrets::KeystoreSecrets(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeystoreSecrets::read(QString name) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(name);
    const Outcome outcome = co_await finish(job);
    switch (outcome.error) {
    case QKeychain::NoError:
        co_return outcome.text;
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    default:
        fail(outcome.error);
    }
}

QCoro::Task<void> KeystoreSecrets::write(QString name, std::optional<QString> value) {
    if (value) {
        auto* job = new QKeychain::WritePasswordJob(service_);
        job->setKey(name);
        job->setTextData(*value);
        const Outcome outcome = co_await finish(job);
        if (outcome.error != QKeychain::NoError) fail(outcome.error);
    } else {
        auto* job = new QKeychain::DeletePasswordJob(service_);
        job->setKey(name);
        const Outcome outcome = co_await finish(job);
        if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound) fail(outcome.error);
    }
}

} // namespace qb
