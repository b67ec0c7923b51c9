#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/school/school_test.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

class AppDb;

// A hand-in in the school outbox: what goes up to "/school/sync", and the
// server's refusal reason once it refused it.
struct SchoolHandIn {
    QString id;
    QString testUuid;
    Json json;
    QDateTime submittedAt;
    std::optional<QString> refused;
};

// The student's school tests, results and hand-ins in app.db (tables
// school_tests, school_results and school_outbox, made when missing). A
// hand-in stays in the outbox until the server accepts it: through
// restarts, failed syncs and sign-outs. Writes of several rows run in one
// transaction.
class SchoolStore {
public:
    explicit SchoolStore(AppDb& db);

    // The student whose hand-ins count: hand-ins carry "student_id", and
    // another student's stay in the outbox untouched (never sent with this
    // student's sign-in) until their owner signs in again. None: all count.
    void setOwner(std::optional<QString> studentId) { owner_ = std::move(studentId); }

    // Forgets the tests and results of the student who used this folder
    // before; the outbox stays.
    void forgetTestsAndResults();

    // Every stored test, in storage order, read afresh.
    QList<SchoolTest> tests();
    std::optional<SchoolTest> test(const QString& uuid);
    void putTest(const SchoolTest& test);
    void removeTest(const QString& uuid);

    // The stored results, of one test when its uuid is given.
    QList<SchoolResult> results(const std::optional<QString>& testUuid = std::nullopt);
    void putResult(const SchoolResult& result);

    // ---- The school outbox ---------------------------------------------------
    void addHandIn(const SchoolHandIn& handIn);
    // The owner's waiting (not refused) hand-ins, oldest first, at most `limit`.
    QList<SchoolHandIn> waiting(int limit = 500);
    QList<SchoolHandIn> refused();
    // The owner's hand-ins of a test waiting, not refused.
    int pendingFor(const QString& testUuid);
    // The owner's hand-ins waiting, not refused.
    int pendingCount();
    // The server took these: they leave the outbox, and are remembered as
    // sent (table school_sent) so that they go on counting as attempts
    // whatever another server says later.
    void accept(const QStringList& ids);
    // The attempts this computer knows of for the test: the larger of the
    // server's count and the owner's hand-ins sent or the results held
    // (each at least one attempt, the numbered result the highest), plus
    // the hand-ins still waiting. Two servers of one school each count
    // only what reached them; a test handed in on one stays handed in when
    // the other syncs last.
    int attemptsMade(const SchoolTest& test);
    // The server refused it: it stays, with the reason, and is not sent again.
    void refuse(const QString& id, const QString& reason);

    AppDb& db() { return db_; }

private:
    AppDb& db_;
    std::optional<QString> owner_;
};

} // namespace qb
