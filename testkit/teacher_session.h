#pragma once

#include "quillbrook/teacher/teacher_app.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_packs.h"
#include "testkit/fake_service.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/manual_tickers.h"
#include "testkit/memory_secrets.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace qb {
class ExamServerLink;
}

namespace qb::test {

// A teacher's session on a temporary staff account: the fake online service
// with the teacher's routes (Mrs Bello of Greenfield College, staff id 900,
// school 7), a fake clock at 2026-03-02 09:00 UTC, timers that tick only
// when the test fires them, and TeacherApps opened over it. An exam server
// (with the same routes) is made on demand; the service's pack list is
// empty until a test publishes packs. Closes every TeacherApp it
// opened when it goes.
//
//   TeacherSession session;
//   TeacherApp& app = session.signedIn();
class TeacherSession {
public:
    // Listens on loopback; throws when the fake service cannot.
    TeacherSession();
    ~TeacherSession();
    TeacherSession(const TeacherSession&) = delete;
    TeacherSession& operator=(const TeacherSession&) = delete;

    QString accountFolder() const { return dir_.filePath(QStringLiteral("staff-900")); }
    QString packFolder() const { return dir_.filePath(QStringLiteral("packs")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // The staff account as the service's sign-in reply carries it.
    static Json staffAccount(qint64 id = 900, qint64 schoolId = 7);
    // The service's sign-in reply: "token", "account", "server_time".
    Json loginReply(qint64 schoolId = 7) const;

    // The fake exam server (server id 101, on 127.0.0.2) with the teacher's
    // routes, listening; made at the first call.
    FakeExamServer& examServer();
    FakeTeacherRoutes& serverRoutes();
    // A link to it, as the account manager makes one.
    std::shared_ptr<ExamServerLink> link();

    // Makes a TeacherApp over the account folder against the fake service
    // (or `url`) with the link, if any, and starts it.
    TeacherApp& open(std::optional<QString> url = std::nullopt, std::shared_ptr<ExamServerLink> link = nullptr);
    // Makes a TeacherApp without starting it.
    TeacherApp& make(std::optional<QString> url = std::nullopt, std::shared_ptr<ExamServerLink> link = nullptr);
    // Opens the account, signs Mrs Bello in and waits for the first sync.
    TeacherApp& signedIn();
    // Waits until no sync runs (the one started by a sign-in, say).
    void settle(TeacherApp& app);
    // Closes the app (awaited) and forgets it, as a sign-out or a restart does.
    void close(TeacherApp& app);
    // Destroys the app without closing it, as a crash does.
    void drop(TeacherApp& app);
    // API requests the fake service received for this path.
    int requestsTo(const QString& path) const;

    FakeClock clock;
    ManualTickers tickers;
    MemorySecrets keystore;
    MemorySecrets secrets;
    FakeService service;
    std::unique_ptr<FakeTeacherRoutes> routes;
    // The service's pack list (empty until a test publishes a pack), sealed
    // to this computer's device key.
    std::unique_ptr<FakePacks> packs;
    int signOuts = 0;
    // The longest a question-reader run may take in the TeacherApps made
    // from here on (the reader is found through "QB_READER_PHP" and
    // "QB_READER_SCRIPT" when they are made).
    std::chrono::milliseconds readerLimit = QuestionReader::kLimit;

private:
    QTemporaryDir dir_;
    std::unique_ptr<FakeExamServer> examServer_;
    std::unique_ptr<FakeTeacherRoutes> serverRoutes_;
    std::vector<std::unique_ptr<TeacherApp>> apps_;
};

} // namespace qb::test
