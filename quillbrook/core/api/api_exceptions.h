#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qb {

// The online service or the exam server could not be reached: no
// connection, a socket or client error, or the call's time-out. It carries no
// words of its own for the user; pages test for it and show their own
// no-connection texts. Its text form is "No connection.".
class OfflineException : public QbException {
public:
    OfflineException() : QbException(QStringLiteral("No connection.")) {}
};

// The server answered 401: the session is no longer signed in there.
class SignedOutException : public QbException {
public:
    SignedOutException(std::optional<QString> errorKey, QString message)
        : QbException(std::move(message)), errorKey_(std::move(errorKey)) {}

    // The reply's "error", or none.
    const std::optional<QString>& errorKey() const noexcept { return errorKey_; }

private:
    std::optional<QString> errorKey_;
};

// Any other refusal, or a reply that cannot be read. status() is the HTTP
// status; 0 for failures raised inside the program. message() is a finished
// sentence that pages show as it stands.
class ApiException : public QbException {
public:
    ApiException(int status, QString message, std::optional<QString> errorKey = std::nullopt)
        : QbException(std::move(message)), status_(status), errorKey_(std::move(errorKey)) {}

    int status() const noexcept { return status_; }
    // The reply's "error", or none.
    const std::optional<QString>& errorKey() const noexcept { return errorKey_; }
    // The reply's "Retry-After" header as it came, or none.
    const std::optional<QString>& retryAfter() const noexcept { return retryAfter_; }
    void setRetryAfter(std::optional<QString> value) { retryAfter_ = std::move(value); }

    // The server's TLS certificate could not be verified and the request
    // could not be sealed: status 495, key "certificate".
    static ApiException certificate();
    // A 2xx reply whose body is not a JSON object: key "bad_answer".
    static ApiException badAnswer(int status);
    // A reply larger than the call takes: status 0, key "too_large".
    static ApiException tooLarge();

private:
    int status_;
    std::optional<QString> errorKey_;
    std::optional<QString> retryAfter_;
};

// The shortest and the longest wait a server's "Retry-After" may set.
inline constexpr qint64 kRetryAfterMinMs = 1000;
inline constexpr qint64 kRetryAfterMaxMs = 30 * 60 * 1000;

// How long a "Retry-After" value asks to wait from `now`, in milliseconds
// held within kRetryAfterMinMs and kRetryAfterMaxMs: whole seconds (any
// number of digits, leading zeros adding nothing), or an HTTP date in any
// of its forms ("Wed, 21 Oct 2026 07:28:00 GMT", the obsolete "Wednesday,
// 21-Oct-26 07:28:00 GMT" and "Wed Oct 21 07:28:00 2026", or one with a
// numeric zone); a date gone by asks for the shortest wait. None when it
// reads as neither (a negative number, words).
std::optional<qint64> retryAfterWaitMs(const QString& value, const QDateTime& now);

// The sentence for a refusal with this status when the reply names none:
// "Something went wrong (<status>)." below 500, else the server-problem one.
QString defaultRefusalMessage(int status);

// The user's sentence for a refusal: the reply's "message" when it is a text
// that is not blank; else the first text found among the values of "errors"
// (a text value counts, and for a list its first text element), in order;
// else defaultRefusalMessage(status). `reply` may be anything, even null.
QString refusalMessage(const Json& reply, int status);

// The reply's "error" when it is a text, else none.
std::optional<QString> refusalKey(const Json& reply);

// Throws the failure for a refusal (a status outside 200..299): 401 gives
// SignedOutException, anything else ApiException. `body` is the raw reply,
// read as JSON when it is JSON; `retryAfter` its "Retry-After" header.
[[noreturn]] void throwRefusal(int status, QByteArrayView body, QByteArrayView retryAfter = {});

} // namespace qb
