#include "quillbrook_desktop/teacher/teacher_app.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"

namespace qb {

namespace {

const QString kTeacherToken = QStringLiteral("api_token");
const QString kTeacherDbKey = QStringLiteral("db_key");
const QString kStaffEntry = QStringLiteral("staff");
// Where sessions kept the staff account before it had its own key.
const QString kOldStaffEntry = QStringLiteral("account");
const QString kServerTimeEntry = QStringLiteral("server_time");

// The staff account of a sign-in reply: its "account" object.
const Json& accountPart(const Json& reply) {
    static const Json none;
    if (!reply.is_object()) return none;
    const auto found = reply.find("account");
    return found != reply.end() && found->is_object() ? *found : none;
}

} // namespace

// ---- TeacherApp ------------------------------------------------------------------

TeacherApp::TeacherApp(QString accountFolder, Secrets& keystore, SignOutCallback signOut, QString packFolder,
                       Secrets& secrets, QByteArray signingKey, Options options)
    : folder_(std::move(accountFolder)),
      keystore_(keystore),
      signOut_(std::move(signOut)),
      packFolder_(std::move(packFolder)),
      secrets_(secrets),
      signingKey_(std::move(signingKey)),
      clock_(options.clock ? options.clock : &Clock::system()),
      api_(std::make_unique<ApiClient>(options.serviceUrl.value_or(AppConfig::serviceUrl()), options.http)) {}

TeacherApp::~TeacherApp() = default;

QCoro::Task<void> TeacherApp::start() {
    if (!DurableFile::makeFolder(folder_))
        throw QbException(QStringLiteral("The folder for this account could not be made on this computer."));
    auto keyTask = SecretValues::bytesOnce(secrets_, kTeacherDbKey, 32);
    const QByteArray key = co_await std::move(keyTask);
    db_ = std::make_unique<TeacherDb>(TeacherDb::pathIn(folder_), key, *clock_);

    std::optional<QString> stored = kvText(kStaffEntry);
    if (!stored) stored = kvText(kOldStaffEntry);
    if (stored) {
        try {
            account_ = StaffInfo::fromJson(parseJson(stored->toUtf8()));
        } catch (const JsonError&) {
            // A damaged entry is taken again at the next sign-in.
        }
    }
    if (const auto time = kvText(kServerTimeEntry)) serverTime_ = parseIso(*time);

    auto tokenTask = secrets_.read(kTeacherToken);
    api_->setToken(co_await std::move(tokenTask));
    if (const std::shared_ptr<ExamServerLink> link = examLink_) {
        auto restore = link->restoreToken(secrets_);
        co_await std::move(restore);
    }
    signedIn_ = account_ && (api_->token() || (examLink_ && examLink_->client().token()));
    notifyListeners();
}

QCoro::Task<void> TeacherApp::close() {
    db_.reset();
    co_return;
}

QCoro::Task<void> TeacherApp::acceptLogin(Json reply) {
    requireOpen();
    const QString token = readString(reply, "token");
    takeAccount(reply);
    api_->setToken(token);
    auto write = secrets_.write(kTeacherToken, token);
    co_await std::move(write);
    takeTime(reply);
    signedIn_ = true;
    notifyListeners();
}

QCoro::Task<void> TeacherApp::acceptServerSignIn(Json reply) {
    requireOpen();
    takeAccount(reply);
    takeTime(reply);
    auto keep = acceptExamServerLogin(reply);
    co_await std::move(keep);
    signedIn_ = true;
    notifyListeners();
}

QCoro::Task<void> TeacherApp::acceptExamServerLogin(Json reply) {
    if (!examLink_ || !reply.is_object() || reply.value("exam_server", false) != true) co_return;
    requireOpen();
    const QString token = readString(reply, "token");
    examLink_->client().setToken(token);
    auto write = secrets_.write(*linkTokenKey(), token);
    co_await std::move(write);
    notifyListeners();
}

QCoro::Task<void> TeacherApp::adoptExamServer(std::shared_ptr<ExamServerLink> link) {
    examLink_ = link;
    if (link) {
        auto restore = link->restoreToken(secrets_);
        co_await std::move(restore);
    }
    notifyListeners();
}

QCoro::Task<void> TeacherApp::signedOut() {
    api_->setToken(std::nullopt);
    auto dropToken = secrets_.write(kTeacherToken, std::nullopt);
    co_await std::move(dropToken);
    signedIn_ = account_ && examLink_ && examLink_->client().token();
    notifyListeners();
    if (!signOutCalled_ && signOut_) {
        signOutCalled_ = true;
        spawn(signOut_(), "sign-out");
    }
}

void TeacherApp::requireOpen() const {
    if (!db_) throw QbException(QStringLiteral("This account is not open on this computer."));
}

std::optional<QString> TeacherApp::linkTokenKey() const {
    if (!examLink_) return std::nullopt;
    return examLink_->tokenSecretName();
}

void TeacherApp::takeAccount(const Json& reply) {
    const Json& part = accountPart(reply);
    if (part.is_null()) return;
    StaffInfo info = StaffInfo::fromJson(part);
    putKv(kStaffEntry, QString::fromUtf8(dumpJson(info.toJson())));
    account_ = std::move(info);
}

void TeacherApp::takeTime(const Json& reply) {
    if (!reply.is_object() || !reply.contains("server_time") || !reply["server_time"].is_string()) return;
    const QString text = reply["server_time"].get<QString>();
    if (const auto time = parseIso(text)) {
        serverTime_ = time;
        putKv(kServerTimeEntry, isoUtc(*time));
    }
}

std::optional<QString> TeacherApp::kvText(const QString& key) { return db_->get(key); }

void TeacherApp::putKv(const QString& key, const QString& value) { db_->set(key, value); }

} // namespace qb
