#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

namespace qb {

// The question reader could not run on this computer, or gave no usable
// reply: the caller has a server read the content instead.
class ReaderUnavailable : public QbException {
public:
    explicit ReaderUnavailable(QString detail);
    const QString& detail() const noexcept { return detail_; }

private:
    QString detail_;
};

// The client of the outside question reader: an interpreter and one reader
// script, started once per request. One JSON request goes in on standard
// input and one JSON reply comes back on standard output. Immutable once
// made; two calls may run at once, each with its own process.
class QuestionReader {
public:
    static constexpr std::chrono::milliseconds kLimit{300'000};

    QuestionReader(QString php, QString script, std::chrono::milliseconds limit = kLimit);

    // "reader/php/php" (Windows: "reader\php\php-win.exe") and
    // "reader/question-reader.php" beside the running program;
    // "QB_READER_PHP" and "QB_READER_SCRIPT" override each. Checks nothing.
    static QuestionReader beside(std::chrono::milliseconds limit = kLimit);

    const QString& php() const { return php_; }
    const QString& script() const { return script_; }
    std::chrono::milliseconds limit() const { return limit_; }

    // Both files exist (the script is not looked at without the interpreter).
    bool available() const;

    // Runs the reader on the request and returns its reply without "ok".
    // ReaderUnavailable when it cannot start or gives no usable reply
    // (including a run killed at the limit with nothing readable printed);
    // ApiException 422 with the reader's message when it refuses the content.
    // The exit code never decides: a reply with "ok" true wins whatever it is.
    QCoro::Task<Json> call(Json request) const;

private:
    QString php_;
    QString script_;
    std::chrono::milliseconds limit_;
};

} // namespace qb
