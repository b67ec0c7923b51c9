#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/teacher_kv_keys.h"
#include "quillbrook/teacher/while_alive.h"

namespace qb {

using namespace teacher_kv;

namespace {

const QString kApiToken = QStringLiteral("api_token");
const QString kDbKey = QStringLiteral("db_key");
const QString kCentralCursor = QStringLiteral("central");
// Where sessions kept the staff account and the server's time before.
const QString kOldStaff = QStringLiteral("account");
const QString kOldTime = QStringLiteral("server_time");
// Each marker, when missing, makes the next start read every school's data
// again from the beginning (once).
const QStringList kResyncMarkers = {QStringLiteral("resync:v3.147"), QStringLiteral("resync:v3.166")};

const Json& accountPart(const Json& reply) {
    if (!reply.is_object() || !reply.contains("account") || !reply["account"].is_object())
        throw JsonError("account", "the sign-in reply has no account");
    return reply["account"];
}

} // namespace

// ---- Construction ----------------------------------------------------------------

TeacherApp::TeacherApp(QString accountFolder, Secrets& keystore, SignOutCallback signOut, QString packFolder,
                       Secrets& secrets, QByteArray signingKey, Options options)
    : folder_(std::move(accountFolder)),
      keystore_(keystore),
      signOut_(std::move(signOut)),
      packFolder_(std::move(packFolder)),
      secrets_(secrets),
      signingKey_(std::move(signingKey)),
      clock_(options.clock ? options.clock : &Clock::system()),
      debounceMs_(options.debounceMs),
      retryMs_(options.retryMs),
      tickers_(options.tickers ? std::move(options.tickers) : TickerFactory(qtTicker)),
      api_(std::make_shared<ApiClient>(options.serviceUrl.value_or(AppConfig::serviceUrl()), options.http)),
      reader_(QuestionReader::beside(options.readerLimit)) {}

TeacherApp::~TeacherApp() {
    *alive_ = false;
    closed_ = true;
    if (debounce_) debounce_->stop();
    if (retry_) retry_->stop();
    if (db_) db_->close();
    if (packs_) packs_->close();
}

QDateTime TeacherApp::now() const { return clock_->nowUtc(); }

std::unique_ptr<Ticker> TeacherApp::newTicker() { return tickers_(); }

// ---- Opening and closing ---------------------------------------------------------------

QCoro::Task<void> TeacherApp::start() {
    if (!DurableFile::makeFolder(folder_))
        throw QbException(QStringLiteral("The folder for this account could not be made on this computer."));
    auto accountKeyTask = SecretValues::bytesOnce(secrets_, kDbKey, 32);
    const QByteArray accountKey = co_await std::move(accountKeyTask);
    auto packKeyTask = SecretValues::bytesOnce(keystore_, kDbKey, 32);
    const QByteArray packKey = co_await std::move(packKeyTask);

    db_ = std::make_unique<TeacherDb>(TeacherDb::pathIn(folder_), accountKey, *clock_);
    packs_ = std::make_shared<PackStore>(packFolder_, packKey);
    bank_ = std::make_unique<QuestionBank>(*packs_);
    scores_ = std::make_unique<ScoreSync>(*db_, notices_, [this] { return now(); });
    auto identityTask = DeviceIdentity::load(keystore_);
    identity_ = co_await std::move(identityTask);

    adoptLegacyEntries();
    if (const auto stored = db_->getJson(kStaff)) account_ = StaffInfo::fromJson(*stored);
    if (const auto time = db_->get(kTrustedTime)) {
        const std::optional<QString> wall = db_->get(kTrustedTimeWall);
        trusted_.set(parseIso(*time), wall ? parseIso(*wall) : std::nullopt);
    }
    if (const auto last = db_->get(kLastSync)) lastSyncedAt_ = parseIso(*last);
    for (const QString& marker : kResyncMarkers) {
        if (db_->get(marker)) continue;
        db_->resetCursors();
        db_->set(marker, QStringLiteral("1"));
    }

    auto tokenTask = secrets_.read(kApiToken);
    api_->setToken(co_await std::move(tokenTask));
    if (const std::shared_ptr<ExamServerLink> link = examLink_) {
        auto restore = link->restoreToken(secrets_);
        co_await std::move(restore);
    }

    signedIn_ = account_.has_value();
    notifyListeners();
    retryWhileWaiting();
    if (api_->token()) requestSync(true);
}

void TeacherApp::adoptLegacyEntries() {
    if (const auto old = db_->get(kOldStaff)) {
        if (!db_->get(kStaff)) {
            try {
                Json account = parseJson(old->toUtf8());
                // The id was kept as text there.
                if (account.is_object() && account.contains("id") && account["id"].is_string()) {
                    bool ok = false;
                    const qint64 id = account["id"].get<QString>().toLongLong(&ok);
                    if (ok) account["id"] = id;
                }
                db_->setJson(kStaff, StaffInfo::fromJson(account).toJson());
            } catch (const JsonError&) {
                // Unreadable: the next sign-in brings the account again.
            }
        }
        db_->set(kOldStaff, std::nullopt);
    }
    if (const auto old = db_->get(kOldTime)) {
        if (!db_->get(kTrustedTime))
            if (const auto time = parseIso(*old)) db_->set(kTrustedTime, isoUtc(*time));
        db_->set(kOldTime, std::nullopt);
    }
}

QCoro::Task<void> TeacherApp::close() {
    closed_ = true;
    if (debounce_) debounce_->stop();
    if (retry_) retry_->stop();
    // The sync loop and a score pass started by the score pages both write
    // to teacher.db: it stays open until neither runs.
    while (running_ || (scores_ && scores_->busy())) {
        if (running_) {
            const Completer<bool> running = *running_;
            co_await running.future();
        }
        if (scores_) {
            auto settled = scores_->settled();
            co_await std::move(settled);
        }
    }
    if (packs_) packs_->close();
    if (db_) db_->close();
    db_.reset();
}

// ---- Sign-in and links -----------------------------------------------------------------

void TeacherApp::takeStaff(const Json& reply) {
    const std::optional<StaffInfo> previous = account_;
    StaffInfo staff = StaffInfo::fromJson(accountPart(reply));
    // Another school's data must be read from the beginning; the exam
    // servers' cursors belong to their own schools.
    if (previous && previous->schoolId != staff.schoolId) db_->setCursor(kCentralCursor, 0);
    db_->setJson(kStaff, staff.toJson());
    account_ = std::move(staff);
}

QCoro::Task<void> TeacherApp::acceptLogin(Json reply) {
    requireOpen();
    const QString token = readString(reply, "token");
    api_->setToken(token);
    auto write = secrets_.write(kApiToken, token);
    co_await std::move(write);
    takeStaff(reply);
    acceptTime(records::valueAt(reply, "server_time"));
    signedIn_ = true;
    signOutCalled_ = false;
    notifyListeners();
    // Not awaited: the account manager holds the sign-in page until this
    // returns, and the session must be its own before a pass can sign it out.
    requestSync(true);
}

QCoro::Task<void> TeacherApp::acceptServerSignIn(Json reply) {
    requireOpen();
    takeStaff(reply);
    acceptTime(records::valueAt(reply, "server_time"));
    auto keep = acceptExamServerLogin(reply);
    co_await std::move(keep);
    signedIn_ = true;
    notifyListeners();
    requestSync(true);
}

QCoro::Task<void> TeacherApp::acceptExamServerLogin(Json reply) {
    const std::shared_ptr<ExamServerLink> link = examLink_;
    if (!link || !reply.is_object() || !records::flag(reply, "exam_server")) co_return;
    requireOpen();
    const QString token = readString(reply, "token");
    link->client().setToken(token);
    auto write = secrets_.write(link->tokenSecretName(), token);
    co_await std::move(write);
    notifyListeners();
}

QCoro::Task<void> TeacherApp::adoptExamServer(std::shared_ptr<ExamServerLink> link) {
    examLink_ = link;
    if (link && !link->client().token()) {
        auto restore = link->restoreToken(secrets_);
        co_await std::move(restore);
    }
    notifyListeners();
}

QCoro::Task<void> TeacherApp::forgetExamServerSignIn() {
    const std::shared_ptr<ExamServerLink> link = examLink_;
    if (!link) co_return;
    link->client().setToken(std::nullopt);
    auto drop = secrets_.write(link->tokenSecretName(), std::nullopt);
    co_await std::move(drop);
    notifyListeners();
}

QCoro::Task<void> TeacherApp::signedOut() {
    api_->setToken(std::nullopt);
    auto drop = secrets_.write(kApiToken, std::nullopt);
    co_await std::move(drop);
    syncStatus_ = SyncStatus::idle;
    syncProblem_ = QStringLiteral("You were signed out of Quillbrook online. Sign in again to send your work.");
    notifyListeners();
    if (!signOutCalled_ && signOut_) {
        signOutCalled_ = true;
        spawn(signOut_(), "sign-out");
    }
}

QCoro::Task<ApiClient*> TeacherApp::liveClient() {
    if (const std::shared_ptr<ExamServerLink> link = examLink_; link && link->client().token()) {
        bool genuine = false;
        try {
            auto check = whileAlive(alive_, link->ensureGenuine(), link);
            co_await std::move(check);
            genuine = true;
        } catch (...) {
            // Not there, or not itself: the service serves live exams too.
        }
        if (genuine && examLink_ == link) co_return &link->client();
    }
    co_return api_->token() ? api_.get() : nullptr;
}

void TeacherApp::requireOpen() const {
    if (!db_ || !db_->isOpen()) throw QbException(QStringLiteral("This account is not open on this computer."));
}

bool TeacherApp::hasToken() const {
    return api_->token().has_value() || (examLink_ && examLink_->client().token().has_value());
}

std::optional<QString> TeacherApp::linkTokenKey() const {
    if (!examLink_) return std::nullopt;
    return examLink_->tokenSecretName();
}

// ---- Scores, notices, subjects ----------------------------------------------------------

bool TeacherApp::onTalvero() {
    if (!db_ || !db_->isOpen()) return false;
    try {
        const auto school = db_->getJson(QStringLiteral("school"));
        return school && records::flag(*school, "scoreloft");
    } catch (const JsonError&) {
        return false;
    }
}

bool TeacherApp::scoresShown() {
    if (!onTalvero()) return false;
    try {
        if (const auto school = db_->getJson(QStringLiteral("school")); school && records::flag(*school, "scoreloft_scores"))
            return true;
    } catch (const JsonError&) {
    }
    for (const ScoreDraft& draft : db_->scoreDrafts())
        if (draft.hasWork() || draft.inflight || !draft.conflicts.empty()) return true;
    return false;
}

int TeacherApp::scoreSheetsWaiting() {
    if (!db_ || !db_->isOpen()) return 0;
    int n = 0;
    for (const ScoreDraft& draft : db_->scoreDrafts())
        if (draft.hasWork() || draft.inflight) ++n;
    return n;
}

QCoro::Task<void> TeacherApp::refreshScores() {
    requireOpen();
    if (closed_) co_return;
    if (!api_->token()) {
        scores_->setMessage(QStringLiteral(
            "Sign in to Quillbrook online to bring your classes from Scoreloft. What you type is kept on this computer."));
    } else {
        try {
            auto run = whileAlive(alive_, scores_->sync(*api_, true), api_);
            co_await std::move(run);
        } catch (const OfflineException&) {
            scores_->setMessage(QStringLiteral(
                "No internet. What you type is kept on this computer and goes to Scoreloft at the next sync."));
        } catch (const SignedOutException&) {
            scores_->setMessage(
                QStringLiteral("You were signed out of Quillbrook online. Sign in again to send your scores."));
        } catch (const ApiException& e) {
            scores_->setMessage(e.message());
        }
    }
    notifyListeners();
}

void TeacherApp::clearNotices() {
    notices_.clear();
    notifyListeners();
}

QSet<qint64> TeacherApp::downloadSubjects() {
    QSet<qint64> ids;
    if (!db_ || !db_->isOpen()) return ids;
    const auto stored = db_->getJson(QStringLiteral("download_subjects"));
    if (!stored) return ids;
    const Json& list = records::valueAt(*stored, "ids");
    if (!list.is_array()) return ids;
    for (const Json& id : list) {
        if (!id.is_number_integer()) throw JsonError("ids", "a download subject is not a whole number");
        ids.insert(id.get<qint64>());
    }
    return ids;
}

} // namespace qb
