// The teacher's sync driver: one loop at a time with at most one pass more,
// the steps of a pass, their outcomes, the kept error records and the
// timers that ask for a sync.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_kv_keys.h"
#include "quillbrook/teacher/while_alive.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>
#include <utility>

namespace qb {

Q_LOGGING_CATEGORY(lcTeacherSync, "qb.teacher.sync")

using namespace teacher_kv;

// ---- Asking for a sync -----------------------------------------------------------------

void TeacherApp::requestSync(bool packsToo) {
    if (!hasToken() || closed_ || !db_) return;
    if (running_) {
        again_ = true;
        return;
    }
    running_ = Completer<bool>();
    spawn(syncLoop(packsToo), "teacher sync");
}

QCoro::Task<void> TeacherApp::sync(bool packsToo) {
    requestSync(packsToo);
    if (!running_) co_return;
    const Completer<bool> running = *running_;
    co_await running.future();
}

void TeacherApp::changedHere() {
    notifyListeners();
    if (closed_) return;
    if (!debounce_) debounce_ = newTicker();
    debounce_->start(debounceMs_, [this] {
        debounce_->stop();
        requestSync(false);
    });
}

void TeacherApp::retryWhileWaiting() {
    if (closed_) return;
    // The wait a failed pass's server asked for, taken once.
    const std::optional<int> asked = std::exchange(retryAfterMs_, std::nullopt);
    if (pendingCount() == 0) {
        if (retry_) retry_->stop();
        return;
    }
    if (retry_ && retry_->isActive() && !asked) return;
    if (!retry_) retry_ = newTicker();
    startRetry(asked.value_or(retryMs_));
}

void TeacherApp::startRetry(int intervalMs) {
    retry_->start(intervalMs, [this, intervalMs] {
        const bool ticked = guarded(
            [this] {
                requireOpen();
                if (pendingCount() == 0) {
                    retry_->stop();
                    return;
                }
                if (signedIn_ && syncStatus_ != SyncStatus::syncing) requestSync(false);
            },
            "teacher sync retry");
        if (!ticked) retry_->stop();
        // After the wait a server asked for, the usual period again.
        else if (intervalMs != retryMs_ && retry_->isActive()) startRetry(retryMs_);
    });
}

// ---- The loop and one pass -------------------------------------------------------------

QCoro::Task<void> TeacherApp::syncLoop(bool packsToo) {
    Completer<bool> done = *running_;
    bool packs = packsToo;
    while (true) {
        again_ = false;
        auto pass = syncOnce(packs);
        co_await std::move(pass);
        if (!again_ || syncStatus_ != SyncStatus::idle || !hasToken() || closed_) break;
        packs = false;
    }
    running_.reset();
    done.complete(true);
    retryWhileWaiting();
}

void TeacherApp::at(const QString& step, double fraction) {
    syncStep_ = step;
    syncFraction_ = fraction;
    notifyListeners();
}

QCoro::Task<void> TeacherApp::aside(QString step, std::function<QCoro::Task<void>()> work) {
    syncStep_ = step;
    std::exception_ptr failure;
    try {
        auto task = work();
        co_await std::move(task);
    } catch (const OfflineException&) {
        // Goes again at the next sync.
    } catch (const SignedOutException&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        noteError(step, e);
    } catch (...) {
        noteError(step, QbException(QStringLiteral("An unknown failure.")));
    }
}

QCoro::Task<void> TeacherApp::syncOnce(bool packsToo) {
    ++passCount_;
    scoresFailed_.reset();
    carryProblem_.reset();
    syncStatus_ = SyncStatus::syncing;
    syncProblem_.reset();
    syncProblemDetail_.reset();
    syncServer_ = serviceName();
    at(stepExchange(), 0.05);

    std::exception_ptr failure;
    try {
        if (!api_->token()) {
            auto server = syncWithServer();
            if (!co_await std::move(server)) throw OfflineException();
            at(stepCarry(), 0.85);
            auto carried = aside(stepCarry(), [this] { return carry(false); });
            co_await std::move(carried);
            synced();
        } else {
            std::exception_ptr exchangeFailure;
            try {
                auto run = exchange(*api_, QStringLiteral("central"), true);
                co_await std::move(run);
                syncedOnServer_ = false;
            } catch (...) {
                exchangeFailure = std::current_exception();
            }
            if (exchangeFailure) {
                if (!unreachable(exchangeFailure)) std::rethrow_exception(exchangeFailure);
                auto server = syncWithServer();
                if (!co_await std::move(server)) std::rethrow_exception(exchangeFailure);
                at(stepCarry(), 0.85);
                auto carried = aside(stepCarry(), [this] { return carry(false); });
                co_await std::move(carried);
                synced();
                try {
                    std::rethrow_exception(exchangeFailure);
                } catch (const ApiException& e) {
                    syncProblem_ = e.message();
                } catch (...) {
                }
            } else {
                at(stepFiles(), 0.6);
                auto files = aside(stepFiles(), [this] { return sendFiles(); });
                co_await std::move(files);
                at(stepScores(), 0.7);
                auto scores = aside(stepScores(), [this] { return syncScores(); });
                co_await std::move(scores);
                if (packsToo) {
                    at(stepPacks(), 0.75);
                    auto packs = aside(stepPacks(), [this] { return updatePacksStep(); });
                    co_await std::move(packs);
                }
                at(stepCarry(), 0.9);
                auto carried = aside(stepCarry(), [this] { return carry(true); });
                co_await std::move(carried);
                // Scores the service could not take are no finished sync.
                if (const std::optional<ApiException> scores = std::exchange(scoresFailed_, std::nullopt)) {
                    syncStep_ = stepScores();
                    throw *scores;
                }
                synced();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A carry that did not finish leaves the exam server's results or the
    // service's parcel on their way: the pass, done otherwise, says so.
    if (!failure && carryProblem_) {
        syncStatus_ = SyncStatus::error;
        syncStep_ = stepCarry();
        syncProblem_ = std::exchange(carryProblem_, std::nullopt);
        syncProblemDetail_.reset();
    }

    if (failure) {
        try {
            auto handle = failed(failure);
            co_await std::move(handle);
        } catch (const std::exception& e) {
            qCWarning(lcTeacherSync) << "the end of a sync pass failed:" << e.what();
        }
    }
    packProgress_.clear();
    notifyListeners();
}

QCoro::Task<void> TeacherApp::failed(std::exception_ptr failure) {
    bool signedOutNow = false;
    try {
        std::rethrow_exception(failure);
    } catch (const OfflineException&) {
        syncStatus_ = SyncStatus::offline;
    } catch (const SignedOutException&) {
        signedOutNow = true;
    } catch (const ApiException& e) {
        syncStatus_ = SyncStatus::error;
        syncProblem_ = e.message();
        syncProblemDetail_.reset();
        noteError(syncStep_, e);
        // A server that is busy says when to come back.
        if (e.status() >= 500 && e.status() <= 599 && e.retryAfter())
            if (const std::optional<qint64> wait = retryAfterWaitMs(*e.retryAfter(), now())) retryAfterMs_ = int(*wait);
    } catch (const std::exception& e) {
        syncStatus_ = SyncStatus::error;
        syncProblem_ = syncFailureMessage(syncServer_, syncStep_);
        syncProblemDetail_ = syncFailureDetail(e);
        noteError(syncStep_, e);
    } catch (...) {
        syncStatus_ = SyncStatus::error;
        syncProblem_ = syncFailureMessage(syncServer_, syncStep_);
    }
    if (signedOutNow) {
        auto out = signedOut();
        co_await std::move(out);
    }
}

QCoro::Task<bool> TeacherApp::syncWithServer() {
    const std::shared_ptr<ExamServerLink> link = examLink_;
    if (!link || !link->client().token()) co_return false;
    bool forget = false;
    try {
        auto check = whileAlive(alive_, link->ensureGenuine(), link);
        co_await std::move(check);
        syncServer_ = examServerName();
        syncStep_ = stepExchange();
        auto run = whileAlive(alive_,
                              exchange(link->client(),
                                       QStringLiteral("server:") + QString::number(link->server().serverId()), false),
                              link);
        co_await std::move(run);
        syncedOnServer_ = true;
        co_return true;
    } catch (const OfflineException&) {
        co_return false;
    } catch (const ExamServerException&) {
        co_return false;
    } catch (const SignedOutException&) {
        forget = true;
    }
    if (forget) {
        auto drop = forgetExamServerSignIn();
        co_await std::move(drop);
    }
    co_return false;
}

bool TeacherApp::unreachable(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OfflineException&) {
        return true;
    } catch (const ApiException& e) {
        return e.errorKey() == QStringLiteral("certificate");
    } catch (...) {
        return false;
    }
}

void TeacherApp::synced() {
    lastSyncedAt_ = now();
    db_->set(kLastSync, isoUtc(*lastSyncedAt_));
    syncStatus_ = SyncStatus::idle;
    syncFraction_ = 1;
}

// ---- Error records and the trusted time ----------------------------------------------------

void TeacherApp::noteError(const QString& step, const std::exception& error) {
    qCDebug(lcTeacherSync).noquote() << "sync: " + step + " with " + syncServer_ + ": " + syncFailureDetail(error);
    if (!db_ || !db_->isOpen()) return;
    const Json list = withSyncError(syncErrors(), syncErrorRecord(now(), error, syncServer_, step));
    db_->setJson(kSyncErrors, Json{{"list", list}});
}

void TeacherApp::leftOut(const QString& label, const QString& id, const std::exception& error) {
    QString step = QStringLiteral("reading ") + label + u' ' + id + QStringLiteral(" from the server");
    step.replace(QStringLiteral("  "), QStringLiteral(" "));
    noteError(step, error);
    notices_ << QStringLiteral("Something from the server (") + label +
                    QStringLiteral(") could not be read on this computer and was left out. Quillbrook "
                                   "has been told; sync again later.");
}

Json TeacherApp::syncErrors() {
    if (!db_ || !db_->isOpen()) return Json::array();
    try {
        return keptSyncErrors(db_->getJson(kSyncErrors));
    } catch (const JsonError&) {
        return Json::array();
    }
}

void TeacherApp::errorsSent(const Json& sent) {
    if (!sent.is_array() || sent.empty()) return;
    const Json rest = withoutSentErrors(syncErrors(), sent);
    if (rest.empty()) db_->set(kSyncErrors, std::nullopt);
    else db_->setJson(kSyncErrors, Json{{"list", rest}});
}

void TeacherApp::acceptTime(const Json& value, const QString& witness) {
    if (!value.is_string()) return;
    const std::optional<QDateTime> time = parseIso(value.get<QString>());
    if (!time) throw JsonError("server_time", "the server's time does not read as a time");
    if (!trusted_.acceptServerTime(*time, *clock_, witness) || !trusted_.time()) return;
    db_->set(kTrustedTime, isoUtc(*trusted_.time()));
    const std::optional<QDateTime>& wall = trusted_.takenOnWall();
    db_->set(kTrustedTimeWall, wall ? std::optional<QString>(isoUtc(*wall)) : std::nullopt);
}

// ---- The scores step -------------------------------------------------------------------

QCoro::Task<void> TeacherApp::syncScores() {
    if (!scoresShown()) co_return;
    std::optional<ApiException> failure;
    try {
        auto run = whileAlive(alive_, scores_->sync(*api_), api_);
        co_await std::move(run);
    } catch (const OfflineException&) {
        failure = ApiException(0, QStringLiteral("The connection dropped while sending scores to Scoreloft. They are "
                                                 "kept on this computer and go at the next sync."),
                               QStringLiteral("offline"));
    } catch (const ApiException& e) {
        failure = e;
    }
    if (!failure) co_return;
    // A refusal that holds its sheets (403, 422) ends the score pass itself;
    // whatever reaches here left them on their way, unanswered, and the
    // sync says so rather than ending as synced.
    scores_->setMessage(failure->message());
    scoresFailed_ = std::move(failure);
}

} // namespace qb
