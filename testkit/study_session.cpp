#include "testkit/study_session.h"

#include "quillbrook/app/sitting_store.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/async.h"
#include "testkit/fake_packs.h"

#include <stdexcept>
#include <string>

namespace qb::test {

QuestionFixture choiceQuestion(qint64 id, QList<qint64> topics, std::optional<qint64> paper, std::optional<int> number,
                               std::optional<QString> level) {
    QuestionFixture q;
    q.id = id;
    q.paperId = paper;
    q.number = number;
    q.classLevel = std::move(level);
    q.stem = QStringLiteral("Question %1").arg(id);
    q.topicIds = std::move(topics);
    q.options = {{QStringLiteral("A"), QStringLiteral("One"), false, std::nullopt},
                 {QStringLiteral("B"), QStringLiteral("Two"), true, std::nullopt},
                 {QStringLiteral("C"), QStringLiteral("Three"), false, std::nullopt}};
    return q;
}

StudySession::StudySession() {
    if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the session");
    clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
    service.setNow(clock.nowUtc());
    if (!service.listen()) throw std::runtime_error("the fake service could not listen");
    routes = std::make_unique<FakeStudyRoutes>(service);
}

StudySession::~StudySession() {
    for (auto& app : apps_)
        if (app) runTask(app->close());
}

void StudySession::install(const QList<PackBuilder>& packs) {
    const QByteArray packKey = runTask(SecretValues::bytesOnce(keystore, QStringLiteral("db_key"), 32));
    PackStore store(packFolder(), packKey);
    for (const PackBuilder& pack : packs) installPack(store, pack);
    store.close();
}

StudyApp& StudySession::open(std::optional<QString> url, std::optional<QString> folder, Secrets* accountSecrets) {
    StudyAppOptions options;
    options.serviceUrl = url ? *url : service.baseUrl().toString();
    options.clock = &clock;
    apps_.push_back(std::make_unique<StudyApp>(
        folder.value_or(accountFolder()), keystore, frames,
        [this]() -> QCoro::Task<void> {
            ++signOuts;
            co_return;
        },
        packFolder(), accountSecrets ? *accountSecrets : secrets, service.signingKey().publicKey, options));
    StudyApp& app = *apps_.back();
    runTask(app.start());
    return app;
}

StudyApp& StudySession::signedIn() {
    StudyApp& app = open();
    runTask(app.acceptLogin(routes->loginReply()));
    runTask(app.sync());
    return app;
}

void StudySession::close(StudyApp& app) {
    for (auto& held : apps_) {
        if (held.get() != &app) continue;
        runTask(held->close());
        held.reset();
        return;
    }
}

SubjectInfo StudySession::subject(StudyApp& app, qint64 id) {
    for (const SubjectInfo& s : app.bank()->subjects())
        if (s.subjectId == id) return s;
    throw std::runtime_error("no installed subject " + std::to_string(id));
}

QStringList StudySession::queueSittings(StudyApp& app, int count, const QString& prefix) {
    QStringList ids;
    app.db()->db().transact([&] {
        for (int i = 0; i < count; ++i) {
            ids.append(prefix + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
            queueSitting(app, ids.last(), QStringLiteral("Chemistry"), clock.nowUtc().addMSecs(i));
        }
    });
    return ids;
}

void StudySession::queueSitting(StudyApp& app, const QString& id, const QString& title, const QDateTime& queuedAt) {
    Sitting s;
    s.id = id;
    s.mode = QStringLiteral("practice");
    s.title = title;
    s.questionIds = {101, 102};
    s.submittedAt = clock.nowUtc();
    s.criteria = Json{{"subject_id", 7}};
    SittingStore(*app.db())
        .queueFinished(s, {MarkedAnswer{101, {1}, false, false}, MarkedAnswer{102, {1, 2}, true, false}}, queuedAt);
}

} // namespace qb::test
