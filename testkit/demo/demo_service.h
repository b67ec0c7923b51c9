#pragma once

#include "quillbrook/core/json.h"
#include "testkit/demo/demo_content.h"
#include "testkit/demo/demo_progress.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

namespace qb::test {

class FakeExamServer;
class FakePacks;
class FakeSchoolRoutes;
class FakeService;
class FakeStudyRoutes;
class FakeReminderRoutes;
class FakeTeacherRoutes;
class FakeTeachingRoutes;
class DemoLive;
class DemoSchoolRecords;

// The demo service could not start; the message says why (a port in use, a
// missing password, content that does not read).
class DemoServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DemoOptions {
    // The online service on 127.0.0.1; the default build talks to 8787.
    quint16 servicePort = 8787;
    // The school's exam server on 127.0.0.1: its HTTP port and the UDP port
    // its discovery responder answers on. 0 takes a free port.
    quint16 examServerPort = 8788;
    quint16 discoveryPort = 47820;
    // The demo accounts' passwords; both must be set (qb_demo_service takes
    // them from its options or the environment, else makes random ones).
    QString studentPassword;
    QString teacherPassword;
    // The folder where the demo keeps its sign-ins (tokens and devices) and
    // the work it received, so that a restart keeps students signed in and
    // their progress; empty keeps nothing.
    QString dataDir;

    // Free ports and fresh random passwords: a demo that any number of tests
    // can start beside each other.
    static DemoOptions onFreePorts();
};

// The local demo service: the online service and a school's exam server
// that the program talks to on this computer, with sample content.
//
//   - The online service on 127.0.0.1 (FakeService, signed with the demo key
//     that the default build trusts): "/login" for the demo student and the
//     demo teacher, a session token per sign-in, the student's "/sync",
//     past sittings, hidden subjects, exam target and knowledge library
//     (FakeStudyRoutes), and "/packs" with the sample content packs
//     (FakePacks), whose keys are sealed to the device that signed in.
//   - The exam server of the sample school on 127.0.0.1 (FakeExamServer):
//     its hello with a certificate signed by the demo key, the discovery
//     responder on UDP, and "/login" for both accounts.
//   - On both, the student's school routes (FakeSchoolRoutes): "/school/sync"
//     with the sample school's tests, opening, check-ins and frames.
//   - On both, the teacher's school routes (FakeTeacherRoutes): the sample
//     school's staff, roster, subjects, sessions and term, questions (one
//     passage, one picture), assessments with hand-ins, notes and books (one
//     with a file, one a link, two by another teacher) and the reminder
//     rules, handed to a teacher's first sync; on the service also its score
//     book and the teacher's own reminders (FakeReminderRoutes), whose rules
//     follow with the next sync.
//
// Everything runs on the thread that made it, in its event loop.
class DemoService : public QObject {
    Q_OBJECT

public:
    explicit DemoService(DemoOptions options, QObject* parent = nullptr);
    ~DemoService() override;

    // Reads the content, builds and publishes the packs, then listens.
    // Throws DemoServiceError when it cannot.
    void start();

    // "http://127.0.0.1:<port>": the base address of the online service.
    QUrl serviceUrl() const;
    // "http://127.0.0.1:<port>" of the exam server.
    QString examServerUrl() const;
    quint16 discoveryPort() const;

    static QString studentLogin() { return QStringLiteral("demo.student"); }
    static QString teacherLogin() { return QStringLiteral("demo.teacher"); }
    const DemoOptions& options() const { return options_; }

    // The sample school: {"id", "name"}.
    static qb::Json school();
    // The demo student as the service names it ("id", "name", "class_level").
    static qb::Json student();
    // The demo teacher's account part ("kind" "staff", "id", "name", "role",
    // "logins", "school").
    static qb::Json teacherAccount();

    // What qb_demo_service prints once the service listens: the addresses,
    // the content, and the demo logins with their passwords.
    QStringList banner() const;

    const DemoContent& content() const { return content_; }
    FakeService& service() { return *service_; }
    FakeExamServer& examServer() { return *examServer_; }
    // The school routes on the online service and on the exam server.
    FakeSchoolRoutes& schoolRoutes() { return *school_; }
    FakeSchoolRoutes& examServerSchoolRoutes() { return *examSchool_; }
    // The teacher's school routes on the online service and on the exam server.
    FakeTeacherRoutes& teacherRoutes() { return *teacher_; }
    FakeTeacherRoutes& examServerTeacherRoutes() { return *examTeacher_; }
    // The teacher's own reminders on the online service.
    FakeReminderRoutes& reminderRoutes() { return *reminders_; }
    // The sample exam under way, on both.
    DemoLive& live() { return *live_; }
    // The school's questions, assessments and hand-ins as they stand now.
    const DemoSchoolRecords& schoolRecords() const { return *records_; }

    // Sign-ins so far, by login (for the console and for tests).
    QStringList signIns() const { return signIns_; }

    // The file in the data folder that holds what the demo keeps.
    static QString stateFileName() { return QStringLiteral("demo-state.json"); }

    // A password of 12 letters and digits from a secure random source,
    // without look-alike characters.
    static QString randomPassword();

signals:
    // Someone signed in to the online service with a demo account.
    void signedIn(const QString& login);

private:
    struct Session {
        QString login;
        QByteArray devicePublicKey; // X25519, 32 bytes
    };

    qb::Json studentReply(const QString& token) const;
    qb::Json teacherReply(const QString& token) const;
    qb::Json progress() const;
    // The practice sets the service already had when the demo starts, on
    // the practised days of `calendar`.
    qb::Json startingSittings(const qb::Json& calendar) const;
    QByteArray deviceKeyOf(const QByteArray& authorization) const;
    // The student's progress now: the service's with the received work laid
    // over the demo's starting history.
    void updateProgress();
    void installTeacherSchool();
    void handPublishedTestsToStudents(const Json& sample);
    void followStudentSittings();
    // A student's hand-in that reached either peer.
    void takeHandIn(const Json& handIn);
    // Both peers' student sync lists the student's results and attempts as
    // the school now holds them.
    void handStudentsTheirResults();
    // The notes and books a teacher's sync sent, as the peer took them.
    void handMaterialsToStudents(const Json& sent, const Json& accepted);
    // The sample school's published notes and books meant for the student.
    void handSampleMaterialsToStudents(const Json& sample);
    // Whether a material is meant for the demo student.
    bool forStudent(const Json& material) const;
    // A material as the student's school sync lists it.
    Json studentMaterial(const Json& material, qint64 version, const QString& publishedAt) const;
    Json studentMaterialsJson() const;
    void loadState();
    // When the first start laid out the starting history, as the data folder keeps it.
    std::optional<QDateTime> storedAnchor() const;
    void saveState() const;

    DemoOptions options_;
    DemoContent content_;
    std::unique_ptr<FakeService> service_;
    std::unique_ptr<FakeStudyRoutes> study_;
    std::unique_ptr<FakePacks> packs_;
    std::unique_ptr<FakeExamServer> examServer_;
    std::unique_ptr<FakeSchoolRoutes> school_;
    std::unique_ptr<FakeSchoolRoutes> examSchool_;
    std::unique_ptr<FakeTeacherRoutes> teacher_;
    std::unique_ptr<FakeTeacherRoutes> examTeacher_;
    std::unique_ptr<FakeReminderRoutes> reminders_;
    std::unique_ptr<FakeTeachingRoutes> teaching_; // reports, teaching, revision tests
    std::unique_ptr<DemoLive> live_;
    std::unique_ptr<DemoSchoolRecords> records_; // the school's records as the teacher changes them
    QMap<QString, Json> handIns_;      // the student's hand-ins to either peer, by id
    QList<Json> sampleResults_;        // the student's sample results
    QList<Json> schoolResults_;        // every result the student's school sync lists, released or not
    QHash<QString, qint64> sampleAttempts_; // the sample tests' attempts before the demo started
    QSet<QString> published_;          // the teacher's tests handed to the student
    Json liveStudent_;                 // the student as the live view's row names them
    QMap<QString, Json> studentMaterials_; // the notes and books published to the student, by uuid
    QHash<QString, Session> sessions_; // by token
    std::unique_ptr<DemoProgress> learned_;
    qb::Json history_;                 // the starting snapshot
    QDateTime anchor_;                 // when it was laid out
    QList<qb::Json> received_;         // sittings taken by "/sync", in order
    QStringList signIns_;
    bool started_ = false;
    bool loopbackBroadcast_ = false;
};

} // namespace qb::test
