#include "quillbrook/teacher/question_reader.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/completer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace qb {

namespace {

QString joined(const QStringList& parts) { return parts.join(QDir::separator()); }

QString envOr(const char* name, const QString& fallback) {
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : fallback;
}

// "5 minutes" for the program's limit; tests' short limits in seconds.
QString limitText(std::chrono::milliseconds limit) {
    const qint64 ms = limit.count();
    if (ms % 60'000 == 0) {
        const qint64 minutes = ms / 60'000;
        return minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
    }
    return QStringLiteral("%1 seconds").arg(double(ms) / 1000.0);
}

// What one run left behind, filled in by the process's signals.
struct Run {
    QByteArray out;
    QByteArray err;
    int exitCode = 0;
    bool crashed = false;
    bool timedOut = false;
    bool tooLong = false;
    QString startFailure;
};

// The reader answers no more than a server may: past that it is stopped.
constexpr qint64 kMaxOutput = ApiClient::kMaxJsonBody;
// Of what it writes on standard error only the start is kept, for the log.
constexpr qint64 kMaxErrors = 64 * 1024;

QString sizeText(qint64 bytes) { return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024)); }

} // namespace

ReaderUnavailable::ReaderUnavailable(QString detail)
    : QbException(QStringLiteral("The question reader could not run here: ") + detail), detail_(std::move(detail)) {}

QuestionReader::QuestionReader(QString php, QString script, std::chrono::milliseconds limit)
    : php_(std::move(php)), script_(std::move(script)), limit_(limit) {}

QuestionReader QuestionReader::beside(std::chrono::milliseconds limit) {
    const QString base = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
#ifdef Q_OS_WIN
    const QString program = QStringLiteral("php-win.exe");
#else
    const QString program = QStringLiteral("php");
#endif
    return QuestionReader(envOr("QB_READER_PHP", joined({base, "reader", "php", program})),
                          envOr("QB_READER_SCRIPT", joined({base, "reader", "question-reader.php"})), limit);
}

bool QuestionReader::available() const {
    const QFileInfo php(php_);
    if (!php.exists() || !php.isFile()) return false;
    const QFileInfo script(script_);
    return script.exists() && script.isFile();
}

QCoro::Task<Json> QuestionReader::call(Json request) const {
    const QString folder = QFileInfo(php_).absolutePath();
    const QStringList arguments{
        QStringLiteral("-n"),
        QStringLiteral("-d"),
        QStringLiteral("extension_dir=") + folder + QDir::separator() + QStringLiteral("ext"),
        QStringLiteral("-d"),
        QStringLiteral("extension=gd"),
        QStringLiteral("-d"),
        QStringLiteral("extension=mbstring"),
        QStringLiteral("-d"),
        QStringLiteral("extension=zip"),
        script_,
    };

    // The process and the run outlive this frame if it is destroyed while
    // waiting: the process is parented to nothing and deletes itself once it
    // has ended.
    auto run = std::make_shared<Run>();
    auto* process = new QProcess;
    process->setWorkingDirectory(folder);
    Completer<bool> started;
    Completer<bool> ended;
    auto* limit = new QTimer(process);
    limit->setSingleShot(true);

    const auto drain = [process, run] {
        if (run->tooLong) {
            process->readAllStandardOutput();
            return;
        }
        run->out += process->readAllStandardOutput();
        if (run->out.size() <= kMaxOutput) return;
        run->tooLong = true;
        run->out.clear();
        process->kill();
    };
    const auto drainErrors = [process, run] {
        const QByteArray more = process->readAllStandardError();
        run->err += more.left(std::max<qint64>(0, kMaxErrors - run->err.size()));
    };
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, drain);
    QObject::connect(process, &QProcess::readyReadStandardError, process, drainErrors);
    QObject::connect(process, &QProcess::started, process, [started, limit, ms = limit_]() mutable {
        limit->start(ms);
        started.complete(true);
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, run, started](QProcess::ProcessError error) mutable {
                         if (error != QProcess::FailedToStart) return;
                         run->startFailure = process->errorString();
                         started.complete(false);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, run, ended, limit, drain, drainErrors](int code, QProcess::ExitStatus status) mutable {
                         limit->stop();
                         drain();
                         drainErrors();
                         run->exitCode = code;
                         run->crashed = status == QProcess::CrashExit;
                         ended.complete(true);
                         process->deleteLater();
                     });
    QObject::connect(limit, &QTimer::timeout, process, [process, run] {
        run->timedOut = true;
        process->kill();
    });

    process->start(php_, arguments);
    if (!(co_await started.future()).value_or(false)) {
        throw ReaderUnavailable(run->startFailure.isEmpty() ? QStringLiteral("the program did not start")
                                                            : run->startFailure);
    }
    // Written through the event loop while both outputs are drained, so a
    // reader that prints much before reading cannot stall; a reader that
    // exits early only makes the write fail, which is judged by its output.
    process->write(dumpJson(request));
    process->closeWriteChannel();
    co_await ended.future();

    if (run->tooLong) throw ReaderUnavailable(QStringLiteral("answered with more than ") + sizeText(kMaxOutput));
    const int code = run->crashed ? -1 : run->exitCode;
    Json reply;
    try {
        reply = parseJson(QString::fromUtf8(run->out).toUtf8());
    } catch (const JsonError&) {
        if (run->timedOut) throw ReaderUnavailable(QStringLiteral("took longer than ") + limitText(limit_));
        throw ReaderUnavailable(QStringLiteral("exit %1: %2").arg(code).arg(QString::fromUtf8(run->err).trimmed()));
    }
    if (!reply.is_object()) throw ReaderUnavailable(QStringLiteral("exit %1: no answer").arg(code));
    const auto ok = reply.find("ok");
    if (ok != reply.end() && ok->is_boolean() && ok->get<bool>()) {
        reply.erase("ok");
        co_return reply;
    }
    const auto message = reply.find("message");
    if (message == reply.end() || message->is_null())
        throw ApiException(422, QStringLiteral("The file could not be read."));
    throw ApiException(422, message->is_string() ? QString::fromStdString(message->get<std::string>())
                                                 : QString::fromUtf8(dumpJson(*message)));
}

} // namespace qb
