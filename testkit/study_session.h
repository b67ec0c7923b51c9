#pragma once

#include "quillbrook/app/study_app.h"
#include "quillbrook/school/frame_source.h"
#include "testkit/fake_clock.h"
#include "testkit/fake_service.h"
#include "testkit/fake_study_routes.h"
#include "testkit/memory_secrets.h"
#include "testkit/pack_builder.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace qb::test {

// A frame source with no pictures at all.
class NoFrames : public FrameSource {
public:
    QCoro::Task<std::optional<QByteArray>> screen() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> camera() override { co_return std::nullopt; }
    QCoro::Task<void> release() override { co_return; }
};

// A multiple-choice question with options A "One", B "Two" (right) and
// C "Three", stem "Question <id>".
QuestionFixture choiceQuestion(qint64 id, QList<qint64> topics, std::optional<qint64> paper = std::nullopt,
                               std::optional<int> number = std::nullopt,
                               std::optional<QString> level = std::nullopt);

// A student's session on a temporary account folder: the fake online service
// with the student routes (Ada), a fake clock at 2026-03-02 09:00 UTC, packs
// installed from builders, and StudyApps opened over it. Closes every
// StudyApp it opened when it goes.
//
//   StudySession session;
//   session.install({myPack()});
//   StudyApp& app = session.signedIn();
class StudySession {
public:
    // Listens on loopback; throws when the fake service cannot.
    StudySession();
    ~StudySession();
    StudySession(const StudySession&) = delete;
    StudySession& operator=(const StudySession&) = delete;

    // Installs packs into the device's pack folder (before open()).
    void install(const QList<PackBuilder>& packs);

    QString accountFolder() const { return dir_.filePath(QStringLiteral("account")); }
    QString packFolder() const { return dir_.filePath(QStringLiteral("packs")); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Opens a StudyApp over the account folder (or `folder`) against the fake
    // service (or `url`) and starts it.
    StudyApp& open(std::optional<QString> url = std::nullopt, std::optional<QString> folder = std::nullopt,
                   Secrets* accountSecrets = nullptr);
    // Opens the account, signs Ada in and waits for the first sync.
    StudyApp& signedIn();
    // Closes the app (awaited) and forgets it, as a sign-out or a restart does.
    void close(StudyApp& app);

    // The installed subject with this id; throws when there is none.
    static SubjectInfo subject(StudyApp& app, qint64 id);

    // Puts `count` finished practice sittings ("<prefix>00000" on, oldest
    // first) straight into the outbox in one transaction, as a hand-in
    // leaves them but without starting a sync; returns their ids.
    QStringList queueSittings(StudyApp& app, int count, const QString& prefix = QStringLiteral("q-"));
    // Queues one such sitting, or keeps a queued one again under its new
    // title: questions 101 (wrong) and 102 (right), handed in at the clock's now.
    void queueSitting(StudyApp& app, const QString& id, const QString& title, const QDateTime& queuedAt);

    FakeClock clock;
    MemorySecrets keystore;
    MemorySecrets secrets;
    NoFrames frames;
    FakeService service;
    std::unique_ptr<FakeStudyRoutes> routes;
    int signOuts = 0;

private:
    QTemporaryDir dir_;
    std::vector<std::unique_ptr<StudyApp>> apps_;
};

} // namespace qb::test
