#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/notifier.h"
#include "quillbrook_desktop/teacher/material_records.h"
#include "quillbrook_desktop/teacher/teacher_db.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace qb {

class ApiClient;
class Clock;
class ExamServerLink;
class Secrets;

// What tests change in a TeacherApp; the program uses the defaults.
struct TeacherAppOptions {
    std::optional<QString> serviceUrl; // the built-in service address when none
    const Clock* clock = nullptr;      // the system clock when null
    std::shared_ptr<QNetworkAccessManager> http;
};

// A teacher's or school admin's session on this computer: the account's
// encrypted "teacher.db" (keyed with the account secrets' "db_key"), the
// service client with its token, the exam-server link with its own token,
// and the signed-in staff account. The teacher workspace builds on it.
//
// Everything runs on the UI thread. After start(), close() must be awaited
// before the object is destroyed.
class TeacherApp : public Notifier {
    Q_OBJECT

public:
    using SignOutCallback = std::function<QCoro::Task<void>()>;
    using Options = TeacherAppOptions;

    // Opens nothing and never fails.
    TeacherApp(QString accountFolder, Secrets& keystore, SignOutCallback signOut, QString packFolder,
               Secrets& secrets, QByteArray signingKey, Options options = {});
    ~TeacherApp() override;

    // Opens the account folder and teacher.db, and loads the staff account
    // and the tokens kept. Signed in when it holds a token (service or exam
    // server) and an account. Fails when the session cannot be opened.
    QCoro::Task<void> start();
    // Closes teacher.db.
    QCoro::Task<void> close();

    // The service's sign-in reply: keeps "token" ("api_token"), the staff
    // account and the server time; signed in; notifies.
    QCoro::Task<void> acceptLogin(Json reply);
    // The exam server's sign-in reply: keeps the staff account and the server
    // time, and the token through acceptExamServerLogin; signed in; notifies.
    QCoro::Task<void> acceptServerSignIn(Json reply);
    // With a link and "exam_server" true: keeps "token" as the link's token
    // ("exam_server_token:<server id>") and notifies; otherwise nothing.
    QCoro::Task<void> acceptExamServerLogin(Json reply);
    // Sets the link (or none); a link without a token gets the one stored for
    // its server. Notifies.
    QCoro::Task<void> adoptExamServer(std::shared_ptr<ExamServerLink> link);
    // The service answered that this session is signed out: drops the
    // service token (kept and in use), notifies and calls the sign-out
    // callback, once for the session.
    QCoro::Task<void> signedOut();

    bool signedIn() const { return signedIn_; }
    const std::optional<StaffInfo>& account() const { return account_; }
    const std::shared_ptr<ExamServerLink>& examLink() const { return examLink_; }
    ApiClient& api() { return *api_; }
    const std::optional<QDateTime>& serverTime() const { return serverTime_; }
    // Records waiting to go up (TeacherDb::pendingCount); 0 while closed.
    int pendingCount() { return db_ ? db_->pendingCount() : 0; }
    // Set by start(); null before and after close().
    TeacherDb* db() { return db_.get(); }
    const QString& folder() const { return folder_; }

private:
    void requireOpen() const;
    std::optional<QString> linkTokenKey() const;
    void takeAccount(const Json& reply);
    void takeTime(const Json& reply);
    std::optional<QString> kvText(const QString& key);
    void putKv(const QString& key, const QString& value);

    QString folder_;
    Secrets& keystore_;
    SignOutCallback signOut_;
    QString packFolder_;
    Secrets& secrets_;
    QByteArray signingKey_;
    const Clock* clock_;
    std::unique_ptr<ApiClient> api_;
    std::shared_ptr<ExamServerLink> examLink_;
    std::unique_ptr<TeacherDb> db_;
    std::optional<StaffInfo> account_;
    std::optional<QDateTime> serverTime_;
    bool signedIn_ = false;
    bool signOutCalled_ = false;
};

} // namespace qb
