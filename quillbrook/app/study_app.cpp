#include "quillbrook/app/study_app.h"

#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/folder_stores.h"
#include "quillbrook/core/api/sealed_channel.h"
#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/crypto/device_identity.h"
#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/core/time_text.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/lessons/lesson_bank.h"
#include "quillbrook/practice/answer_judge.h"
#include "quillbrook/practice/engine/study_day.h"
#include "quillbrook/practice/question_bank.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRandomGenerator>

#include <algorithm>

namespace qb {

Q_LOGGING_CATEGORY(lcStudy, "qb.study")

namespace {

const QString kApiToken = QStringLiteral("api_token");
const QString kDbKey = QStringLiteral("db_key");
const QString kStudent = QStringLiteral("student");
const QString kProgress = QStringLiteral("progress");
const QString kTrustedTime = QStringLiteral("trusted_time");
// The computer's clock when the trusted time was taken: the next run tells
// from it how far that time has moved on since.
const QString kTrustedTimeWall = QStringLiteral("trusted_time_wall");
const QString kLastSync = QStringLiteral("last_sync_at");
const QString kSyncErrors = QStringLiteral("sync_errors");

QStringList textIds(const Json& list) {
    QStringList ids;
    for (const Json& id : list) {
        if (id.is_string()) ids.append(id.get<QString>());
        else if (id.is_number_integer()) ids.append(QString::number(id.get<qint64>()));
    }
    return ids;
}

// The list the "/sync" answer holds under `key`, or none when it names
// none; a value there that is not a list is no answer.
const Json* outcomeList(const Json& reply, const char* key) {
    const auto found = reply.find(key);
    if (found == reply.end() || found->is_null()) return nullptr;
    if (!found->is_array()) throw ApiException::badAnswer(200);
    return &*found;
}

// What the service said of what was sent. The sittings a reply names are
// always applied. The reports it lists under "reports_accepted" leave; a
// reply that says what became of the sittings and keeps no such list took
// every report it carried (the service's interface need not name them). A
// reply that names no sitting list at all (an empty object from a proxy or
// a half-working server) is no answer to a request that carried sittings or
// reports: it fails as unreadable, and nothing leaves the outbox or the
// reports. To a request that carried neither there is nothing to name, and
// an empty answer is the whole answer.
SyncOutcome outcomeOf(const Json& reply, qsizetype sittingsSent, const QList<Json>& reportsSent) {
    if (!reply.is_object()) throw ApiException::badAnswer(200);
    const Json* accepted = outcomeList(reply, "accepted");
    const Json* duplicates = outcomeList(reply, "duplicates");
    const Json* rejected = outcomeList(reply, "rejected");
    if (!accepted && !duplicates && !rejected && (sittingsSent > 0 || !reportsSent.isEmpty()))
        throw ApiException::badAnswer(200);
    SyncOutcome outcome;
    if (accepted) outcome.accepted = textIds(*accepted);
    if (duplicates) outcome.duplicates = textIds(*duplicates);
    if (rejected) {
        for (const Json& entry : *rejected) {
            if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
            const auto reason = entry.find("reason");
            outcome.rejected.append({entry["id"].get<QString>(),
                                     reason != entry.end() && reason->is_string() ? reason->get<QString>() : QString()});
        }
    }
    if (const Json* reports = outcomeList(reply, "reports_accepted")) {
        outcome.reportsAccepted = textIds(*reports);
    } else {
        Json carried = Json::array();
        for (const Json& report : reportsSent)
            if (report.is_object() && report.contains("id")) carried.push_back(report["id"]);
        outcome.reportsAccepted = textIds(carried);
    }
    return outcome;
}

// The service found the request's body too large.
bool refusedAsTooLarge(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        return e.status() == 413;
    } catch (...) {
        return false;
    }
}

// A pass that sent work and got none of it taken. It ends in error, and is
// tried again as a server's trouble is.
class NothingTaken : public ApiException {
public:
    explicit NothingTaken(const QString& message) : ApiException(200, message, QStringLiteral("nothing_taken")) {}
};

QString nothingTakenMessage(int sittingsWaiting) {
    if (sittingsWaiting == 0)
        return StudyApp::serviceName()
               + QStringLiteral(" did not take the question reports sent to it. They are still waiting on this "
                                "computer and go up at the next sync.");
    return StudyApp::serviceName()
           + (sittingsWaiting == 1
                  ? QStringLiteral(" did not take the sitting sent to it. 1 sitting is still waiting on this computer "
                                   "and goes up at the next sync.")
                  : QStringLiteral(" did not take the sittings sent to it. %1 sittings are still waiting on this "
                                   "computer and go up at the next sync.")
                        .arg(sittingsWaiting));
}

// A sitting as the student knows it: its title and when it was handed in.
QString sittingLabel(const QByteArray& text) {
    try {
        const Sitting sitting = Sitting::fromJson(parseJson(text));
        QString label = QStringLiteral("\u201C") + sitting.title + QStringLiteral("\u201D");
        if (sitting.submittedAt) label += QStringLiteral(" of ") + whenText(*sitting.submittedAt);
        return label;
    } catch (const std::exception&) {
        return QStringLiteral("One sitting");
    }
}

// A sentence names this many sittings at most, and counts the rest.
constexpr int kSittingsNamed = 3;

// The first few of `labels`, and how many more of `total` there are:
// "“A”, “B”, “C” and 247 more".
QString fewNamed(const QStringList& labels, qsizetype total) {
    const QString named = labels.mid(0, kSittingsNamed).join(QStringLiteral(", "));
    const qsizetype more = total - std::min<qsizetype>(labels.size(), kSittingsNamed);
    return more > 0 ? named + QStringLiteral(" and %1 more").arg(more) : named;
}

// The sittings no request could carry, however small: named, and said to stay.
QString tooLargeMessage(const QStringList& labels) {
    const QString stays = QStringLiteral(" It stays on this computer; the rest of your work went up.");
    if (labels.size() == 1)
        return labels.first() + QStringLiteral(" is too large for ") + StudyApp::serviceName()
               + QStringLiteral(" to take, so it could not go up.") + stays;
    return QStringLiteral("%1 sittings are too large for ").arg(labels.size()) + StudyApp::serviceName()
           + QStringLiteral(" to take, so they could not go up: ") + fewNamed(labels, labels.size())
           + QStringLiteral(". They stay on this computer; the rest of your work went up.");
}

// A service that refused even one sitting alone before anything went: it
// refuses whatever comes from here, and asking again with each sitting in
// turn would only flood it. `labels` are the first sittings waiting.
QString refusesEverythingMessage(const QStringList& labels, int waiting) {
    return StudyApp::serviceName()
           + QStringLiteral(" refuses what this computer sends, even a single sitting, so none of your %1 sittings "
                            "could go up: ")
                 .arg(waiting)
           + fewNamed(labels, waiting)
           + QStringLiteral(". They stay on this computer and go up once it takes them again.");
}

// The server's time a reply vouches for: its own "server_time", else its
// progress snapshot's. A reply is one voice for the trusted clock, however
// many times it states the time.
Json replyTime(const Json& reply) {
    if (!reply.is_object()) return Json();
    if (const auto time = reply.find("server_time"); time != reply.end() && time->is_string()) return *time;
    if (const auto progress = reply.find("progress"); progress != reply.end() && progress->is_object())
        if (const auto time = progress->find("server_time"); time != progress->end() && time->is_string()) return *time;
    return Json();
}

// The "/sync" body {"sittings", "reports", "app_errors"}, the sittings'
// texts written in as they stand.
QByteArray syncBody(const QList<QByteArray>& sittings, const QList<Json>& reports, const Json& errors) {
    Json reportList = Json::array();
    for (const Json& report : reports) reportList.push_back(report);
    const QByteArray reportText = dumpJson(reportList);
    const QByteArray errorText = dumpJson(errors);
    qsizetype size = reportText.size() + errorText.size() + 48;
    for (const QByteArray& sitting : sittings) size += sitting.size() + 1;
    QByteArray body;
    body.reserve(size);
    body += "{\"sittings\":[";
    for (qsizetype i = 0; i < sittings.size(); ++i) {
        if (i > 0) body += ',';
        body += sittings[i];
    }
    body += "],\"reports\":";
    body += reportText;
    body += ",\"app_errors\":";
    body += errorText;
    body += '}';
    return body;
}

} // namespace

StudyApp::StudyApp(QString accountFolder, Secrets& keystore, FrameSource& frames, SignOutCallback signOut,
                   QString packFolder, Secrets& secrets, QByteArray signingKey, Options options)
    : folder_(std::move(accountFolder)),
      keystore_(keystore),
      frames_(frames),
      signOut_(std::move(signOut)),
      packFolder_(std::move(packFolder)),
      secrets_(secrets),
      signingKey_(std::move(signingKey)),
      clock_(options.clock ? options.clock : &Clock::system()),
      api_(std::make_unique<ApiClient>(options.serviceUrl.value_or(AppConfig::serviceUrl()), options.http)) {}

StudyApp::~StudyApp() {
    if (db_) db_->close();
    if (packs_) packs_->close();
}

// ---- Session -----------------------------------------------------------------

QCoro::Task<void> StudyApp::start() {
    if (!DurableFile::makeFolder(folder_))
        throw QbException(QStringLiteral("The folder for this account could not be made on this computer."));
    auto accountKeyTask = SecretValues::bytesOnce(secrets_, kDbKey, 32);
    const QByteArray accountKey = co_await std::move(accountKeyTask);
    auto packKeyTask = SecretValues::bytesOnce(keystore_, kDbKey, 32);
    const QByteArray packKey = co_await std::move(packKeyTask);

    db_ = std::make_unique<AppDb>(QDir(folder_).filePath(QStringLiteral("app.db")), accountKey);
    store_ = std::make_unique<SittingStore>(*db_);
    packs_ = std::make_unique<PackStore>(packFolder_, packKey);

    if (const auto stored = db_->getJson(kStudent)) {
        try {
            student_ = StudentInfo::fromJson(*stored);
        } catch (const JsonError&) {
        }
    }
    const std::optional<QString> level = student_ ? student_->classLevel : std::nullopt;
    bank_ = std::make_unique<QuestionBank>(*packs_, examStage(level));
    lessons_ = std::make_unique<LessonBank>(*packs_, level);

    if (const auto time = db_->getText(kTrustedTime)) {
        const std::optional<QString> wall = db_->getText(kTrustedTimeWall);
        trusted_.set(parseIso(*time), wall ? parseIso(*wall) : std::nullopt);
    }
    if (const auto last = db_->getText(kLastSync)) lastSyncedAt_ = parseIso(*last);
    if (const auto progress = db_->getJson(kProgress)) {
        try {
            snapshot_ = std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(*progress));
        } catch (const std::exception& e) {
            qCWarning(lcStudy) << "the kept progress could not be read:" << e.what();
        }
    }

    auto tokenTask = secrets_.read(kApiToken);
    api_->setToken(co_await std::move(tokenTask));
    if (const std::shared_ptr<ExamServerLink> link = examLink_) {
        auto restore = link->restoreToken(secrets_);
        co_await std::move(restore);
    }

    phase_ = api_->token() && student_ ? Phase::ready : Phase::signedOut;
    notifyListeners();
    if (api_->token()) requestSync();
}

QCoro::Task<void> StudyApp::close() {
    closed_ = true;
    if (serverRetry_) serverRetry_->stop();
    auto school = stopSchool();
    co_await std::move(school);
    if (running_) {
        const Completer<bool> running = *running_;
        co_await running.future();
    }
    if (packRun_) {
        const Completer<bool> running = *packRun_;
        co_await running.future();
    }
    if (packs_) packs_->close();
    if (db_) db_->close();
}

std::optional<QString> StudyApp::linkTokenKey() const {
    if (!examLink_) return std::nullopt;
    return examLink_->tokenSecretName();
}

QCoro::Task<void> StudyApp::acceptLogin(Json reply) {
    if (reply.is_object() && reply.value("exam_server", false) == true) {
        auto task = acceptExamServerLogin(std::move(reply));
        co_await std::move(task);
        co_return;
    }
    requireOpen();
    const QString token = readString(reply, "token");
    const StudentInfo student = StudentInfo::fromJson(reply.contains("student") ? reply["student"] : Json());

    // This folder held another student's work: none of it is theirs to see,
    // and none of it may go up under their sign-in.
    if (student_ && student_->id != student.id) {
        auto forget = forgetOtherStudent();
        co_await std::move(forget);
    }
    student_ = student;
    db_->putJson(kStudent, student.toJson());
    bank_->setOwnerStage(examStage(student.classLevel));
    bank_->forgetCache();
    lessons_->setClassLevel(student.classLevel);
    // The school is the account part's; a top-level "school" adds what that lacks.
    Json school = Json::object();
    if (const auto account = reply.find("account"); account != reply.end() && account->is_object())
        if (const auto own = account->find("school"); own != account->end() && own->is_object()) school = *own;
    if (const auto top = reply.find("school"); top != reply.end() && top->is_object())
        for (auto member = top->begin(); member != top->end(); ++member)
            if (!school.contains(member.key())) school[member.key()] = member.value();
    if (!school.empty()) db_->putJson(QStringLiteral("school"), school);

    // Kept last: a sign-in that could not be kept leaves the folder signed out.
    auto write = secrets_.write(kApiToken, token);
    co_await std::move(write);
    api_->setToken(token);

    if (reply.contains("progress") && reply["progress"].is_object()) {
        try {
            takeSnapshot(reply["progress"]);
        } catch (const SnapshotException& e) {
            noteError(stepSendingAnswers(), e);
        }
    }
    acceptTime(replyTime(reply));

    phase_ = Phase::ready;
    notifyListeners();
    requestSync();
}

QCoro::Task<void> StudyApp::forgetOtherStudent() {
    // The folder is signed out before anything else, so that whatever fails
    // on the way, nothing of the first student goes up under anyone's
    // sign-in: a running sync ends first, then their sign-ins go (in memory,
    // then kept), then their data and files.
    if (running_) {
        const Completer<bool> running = *running_;
        co_await running.future();
    }
    phase_ = Phase::signedOut;
    api_->setToken(std::nullopt);
    const std::shared_ptr<ExamServerLink> link = examLink_;
    const std::optional<QString> linkKey = linkTokenKey();
    if (link) link->client().setToken(std::nullopt);
    auto dropToken = secrets_.write(kApiToken, std::nullopt);
    co_await std::move(dropToken);
    if (linkKey) {
        auto dropLink = secrets_.write(*linkKey, std::nullopt);
        co_await std::move(dropLink);
    }
    requireOpen();

    if (QDir materials(materialsFolder()); materials.exists() && !materials.removeRecursively())
        throw QbException(QStringLiteral("The files the last student saved on this computer could not be deleted."));
    forgetFolderStores(folder_);
    db_->db().transact([&] {
        store_->clearLocalData();
        school().forgetTestsAndResults(); // their hand-ins stay, and wait for them
        materials().clear();
    });
    student_.reset();
    snapshot_.reset();
    lastSyncedAt_.reset();
    rememberTrustedTime(); // the computer's trusted time is nobody's data
    // Rebuilt, the file keeps no free page holding the other student's
    // content (a sync's deletes leave them unzeroed). A rebuild the disk
    // has no room for does not stop the sign-in.
    try {
        db_->db().script("VACUUM");
    } catch (const DbException& e) {
        qCWarning(lcStudy).noquote() << "app.db was not rebuilt after another student signed in:" << e.detail();
    }
}

QCoro::Task<void> StudyApp::acceptExamServerLogin(Json reply) {
    requireOpen();
    if (!examLink_) throw ApiException(400, QStringLiteral("This computer is not linked to an exam server."));
    std::optional<StudentInfo> student;
    if (reply.contains("student") && reply["student"].is_object()) student = StudentInfo::fromJson(reply["student"]);
    if (student_ && student && student_->id != student->id)
        throw ApiException(409, QStringLiteral("That sign-in belongs to someone else."));
    const QString token = readString(reply, "token");

    examLink_->client().setToken(token);
    auto write = secrets_.write(*linkTokenKey(), token);
    co_await std::move(write);
    acceptTime(reply.value("server_time", Json()));

    if (!student_ && student) {
        student->signedInWith = QStringLiteral("exam_server");
        student_ = student;
        db_->putJson(kStudent, student->toJson());
        bank_->setOwnerStage(examStage(student->classLevel));
        bank_->forgetCache();
        lessons_->setClassLevel(student->classLevel);
        phase_ = Phase::ready;
    } else if (student_) {
        // The same student signing in on the exam server again: a session
        // without a service token reopens signed out and becomes ready here.
        phase_ = Phase::ready;
    }
    notifyListeners();
    requestSync();
}

QCoro::Task<void> StudyApp::adoptExamServer(std::shared_ptr<ExamServerLink> link) {
    examLink_ = link;
    if (link) {
        auto restore = link->restoreToken(secrets_);
        co_await std::move(restore);
    }
    notifyListeners();
}

std::optional<QString> StudyApp::schoolId() const {
    if (!db_ || !db_->isOpen()) return std::nullopt;
    const auto school = db_->getJson(QStringLiteral("school"));
    if (!school || !school->contains("id")) return std::nullopt;
    const Json& id = (*school)["id"];
    if (id.is_string()) return id.get<QString>();
    if (id.is_number_integer()) return QString::number(id.get<qint64>());
    return std::nullopt;
}

std::optional<QString> StudyApp::schoolName() const {
    if (!db_ || !db_->isOpen()) return std::nullopt;
    const auto school = db_->getJson(QStringLiteral("school"));
    if (!school || !school->contains("name") || !(*school)["name"].is_string()) return std::nullopt;
    return (*school)["name"].get<QString>();
}

QDateTime StudyApp::trustedNow() const { return trusted_.trustedNow(clock()); }

void StudyApp::requireOpen() const {
    if (!db_ || !db_->isOpen()) throw QbException(QStringLiteral("This account is not open on this computer."));
}

void StudyApp::takeSnapshot(const Json& progress) {
    // Read whole before anything is kept: a snapshot is taken entirely or not at all.
    auto snapshot = std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(progress));
    db_->putJson(kProgress, progress);
    snapshot_ = std::move(snapshot);
}

void StudyApp::acceptTime(const Json& value, const QString& witness) {
    bool moved = acceptSignedClock();
    if (value.is_string()) moved = trusted_.acceptServerTime(value.get<QString>(), clock(), witness) || moved;
    if (moved) rememberTrustedTime();
}

QString StudyApp::passWitness(const QString& server) const {
    return inPass_ ? server + QStringLiteral(" #") + QString::number(passCount_) : QString();
}

bool StudyApp::acceptSignedClock() {
    // Only the sealed channel's clock is signed; it alone may move the
    // trusted time further than a day past this computer's clock. The offset
    // is from this computer's clock as it read when the clock reply came, so
    // it is taken once: applied again later, a computer's clock set back
    // since would take the trusted time back with it.
    const std::shared_ptr<SealedChannel> channel = ApiClient::sealedChannel();
    const std::optional<qint64> offset = channel ? channel->clockOffsetMs() : std::nullopt;
    if (!offset || offset == signedOffsetTaken_) return false;
    signedOffsetTaken_ = offset;
    return trusted_.acceptSignedTime(clock().nowUtc().addMSecs(*offset), clock());
}

void StudyApp::rememberTrustedTime() {
    if (!trusted_.time() || !db_ || !db_->isOpen()) return;
    db_->putText(kTrustedTime, isoUtc(*trusted_.time()));
    if (const std::optional<QDateTime>& wall = trusted_.takenOnWall()) db_->putText(kTrustedTimeWall, isoUtc(*wall));
    else db_->remove(kTrustedTimeWall);
}

// ---- Sittings ----------------------------------------------------------------

void StudyApp::saveActive(const Sitting& sitting) {
    requireOpen();
    if (sitting.mode == QLatin1String("school")) {
        saveExam(sitting);
        return;
    }
    store_->saveActive(sitting);
}

std::optional<Sitting> StudyApp::activeSitting() {
    if (!store_ || !db_->isOpen()) return std::nullopt;
    return store_->activeSitting();
}

QList<Sitting> StudyApp::leftSittings() {
    if (!store_ || !db_->isOpen()) return {};
    return store_->leftSittings();
}

QList<Sitting> StudyApp::halfDoneSittings() {
    if (!store_ || !db_->isOpen()) return {};
    QList<Sitting> sets;
    if (std::optional<Sitting> active = store_->activeSitting(); active && active->anyAnswered())
        sets.append(std::move(*active));
    for (Sitting& left : store_->leftSittings())
        if (left.anyAnswered()) sets.append(std::move(left));
    return sets;
}

void StudyApp::dropUnanswered(const Sitting& sitting) {
    requireOpen();
    if (sitting.anyAnswered() || !store_->dropActive(sitting.id)) return;
    notifyListeners();
}

std::optional<Sitting> StudyApp::resumeLeft(const QString& id) {
    requireOpen();
    std::optional<Sitting> resumed = store_->resumeLeft(id);
    notifyListeners();
    return resumed;
}

void StudyApp::throwAwayLeft(const QString& id) {
    requireOpen();
    store_->dropLeft(id);
    notifyListeners();
}

Sitting StudyApp::finish(Sitting sitting) {
    requireOpen();
    // School hand-ins go through the school outbox, never "/sync".
    if (sitting.mode == QLatin1String("school")) return handInSchool(std::move(sitting));
    // Stamped on the trusted clock, never before the sitting began: a
    // computer's clock set back meanwhile must not send a sitting handed in
    // before it started. A sitting begun in this run lasts what the steady
    // clock says, also when a server's time put right moved the trusted
    // clock back or on since its start.
    const QDateTime now = trustedNow();
    const auto begun = begunSteadyMs_.constFind(sitting.id);
    if (!sitting.submittedAt) {
        if (begun != begunSteadyMs_.constEnd() && sitting.startedAt)
            sitting.submittedAt = sitting.startedAt->addMSecs(std::max<qint64>(0, clock().monotonicMs() - *begun));
        else sitting.submittedAt = now;
    }
    if (begun != begunSteadyMs_.constEnd()) begunSteadyMs_.erase(begun);
    if (sitting.startedAt && *sitting.submittedAt < *sitting.startedAt) sitting.submittedAt = sitting.startedAt;

    QHash<qint64, Question> questions;
    for (const Question& q : bank_->loadMany(sitting.questionIds)) questions.insert(q.id, q);
    QList<MarkedAnswer> marks;
    for (const qint64 id : sitting.questionIds) {
        const auto found = questions.constFind(id);
        const qint64 version = found != questions.constEnd() ? found->contentVersion : 1;
        const AnswerDraft& draft = sitting.answerFor(id, version, clock());
        if (found == questions.constEnd()) {
            // No longer on this computer (its pack removed or damaged since):
            // the verdict given when it was checked stands.
            if (draft.right) marks.append(MarkedAnswer{id, {}, *draft.right, draft.tipUsed});
            continue;
        }
        const std::optional<bool> right = AnswerJudge::judge(*found, &draft);
        if (!right) continue; // a theory answer waits for a teacher
        marks.append(MarkedAnswer{id, found->topicIds, *right, draft.tipUsed});
    }
    try {
        store_->queueFinished(sitting, marks, now);
    } catch (const DbException& e) {
        if (!e.damaged()) throw;
        handInMetDamage(e, UnsavedHandIn{sitting.id, dumpJson(sitting.toJson()), now, std::nullopt, std::nullopt});
    }
    notifyListeners();
    requestSync();
    return sitting;
}

QList<HistoryItem> StudyApp::history(int limit) {
    requireOpen();
    return store_->history(limit);
}

QCoro::Task<Sitting> StudyApp::openPastSitting(QString id) {
    requireOpen();
    if (auto past = store_->pastSitting(id)) co_return *past;
    auto fetch = api_->sitting(id);
    const Json reply = co_await std::move(fetch);
    const Json& body = reply.contains("sitting") && reply["sitting"].is_object() ? reply["sitting"] : reply;
    Sitting sitting;
    try {
        sitting = Sitting::fromJson(body);
    } catch (const std::exception&) {
        throw ApiException::badAnswer(200);
    }
    if (db_ && db_->isOpen()) store_->rememberPast(sitting);
    co_return sitting;
}

void StudyApp::report(qint64 questionId, const QString& reasonKey, const QString& note) {
    guarded(
        [&] {
            requireOpen();
            Json report = Json{{"id", uuidV7(clock())}, {"question_id", questionId}, {"reason", reasonKey}};
            if (const QString body = note.trimmed(); !body.isEmpty()) report["body"] = body;
            report["created_at"] = isoUtc(clock().nowUtc());
            store_->addReport(report);
            notifyListeners();
            requestSync();
        },
        "report");
}

int StudyApp::pendingCount() {
    if (!store_ || !db_->isOpen()) return 0;
    return store_->outboxCount() + school().pendingCount();
}

// ---- Sync --------------------------------------------------------------------

bool StudyApp::hasToken() const {
    return api_->token().has_value() || (examLink_ && examLink_->client().token().has_value());
}

void StudyApp::requestSync() {
    if (!hasToken() || closed_ || !db_) return;
    if (running_) {
        again_ = true;
        return;
    }
    running_ = Completer<bool>();
    spawn(syncLoop(), "sync");
}

QCoro::Task<void> StudyApp::sync() {
    if (!hasToken() || closed_ || !db_) co_return;
    // Joining a running pass, this call asks for one more even if that pass
    // fails: the pass may have been refused before this call was made.
    if (running_) asked_ = true;
    requestSync();
    if (!running_) co_return; // the loop already ended
    const Completer<bool> running = *running_;
    co_await running.future();
}

QCoro::Task<void> StudyApp::syncLoop() {
    Completer<bool> done = *running_;
    do {
        again_ = false;
        asked_ = false;
        // Whatever a pass throws, the loop ends and says so: close() and
        // every sync() waiting on it must see it finish.
        bool passFailed = false;
        ++passCount_;
        inPass_ = true;
        try {
            auto pass = syncOnce();
            co_await std::move(pass);
        } catch (...) {
            reportCurrentException("sync pass");
            passFailed = true;
        }
        inPass_ = false;
        if (passFailed && syncStatus_ == SyncStatus::syncing) {
            syncStatus_ = SyncStatus::error;
            syncProblem_ = syncFailureMessage(serviceName(), syncStep_.value_or(stepSendingAnswers()));
            notifyListeners();
        }
    } while ((asked_ || (again_ && syncStatus_ == SyncStatus::idle)) && hasToken() && !closed_);
    running_.reset();
    done.complete(true);
}

void StudyApp::at(const QString& step, double fraction) {
    syncStep_ = step;
    syncFraction_ = fraction;
    notifyListeners();
}

QCoro::Task<void> StudyApp::syncOnce() {
    syncStatus_ = SyncStatus::syncing;
    syncProblem_ = dataNotice_;
    syncProblemDetail_.reset();
    at(stepSendingAnswers(), 0.05);

    // co_await may not stand in a handler, so the failure is taken out first.
    std::exception_ptr failure;
    try {
        if (api_->token()) {
            auto send = sendAnswers();
            co_await std::move(send);
            lastSyncedAt_ = clock().nowUtc();
            db_->putText(kLastSync, isoUtc(*lastSyncedAt_));
            syncStatus_ = SyncStatus::idle;
            syncFraction_ = 1;
            syncStep_ = stepDone();
        } else {
            // Signed in through the exam server only: nothing can reach the
            // service, so nothing counts as synced with it.
            syncStatus_ = SyncStatus::offline;
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        bool signedOutNow = false;
        const QString step = syncStep_.value_or(stepSendingAnswers());
        try {
            std::rethrow_exception(failure);
        } catch (const OfflineException&) {
            syncStatus_ = SyncStatus::offline;
        } catch (const SignedOutException&) {
            signedOutNow = true;
        } catch (const ApiException& e) {
            syncStatus_ = SyncStatus::error;
            syncProblem_ = e.message();
            noteError(step, e);
        } catch (const DbException& e) {
            // Damaged pages fail every later pass the same way: the session
            // ends, and what still reads is kept apart from them.
            if (e.damaged()) {
                damageMet(e);
            } else {
                syncStatus_ = SyncStatus::error;
                syncProblem_ = syncFailureMessage(serviceName(), step);
                syncProblemDetail_ = syncFailureDetail(e);
                noteError(step, e);
            }
        } catch (const std::exception& e) {
            syncStatus_ = SyncStatus::error;
            syncProblem_ = syncFailureMessage(serviceName(), step);
            syncProblemDetail_ = syncFailureDetail(e);
            noteError(step, e);
        } catch (...) {
            syncStatus_ = SyncStatus::error;
            syncProblem_ = syncFailureMessage(serviceName(), step);
        }
        if (signedOutNow) {
            try {
                auto out = signedOut();
                co_await std::move(out);
            } catch (...) {
                reportCurrentException("signing out");
            }
        }
    } else {
        guarded([this] { afterSync(); }, "after a sync");
    }
    if (damageFound_) {
        notifyListeners();
        co_return;
    }
    retryAfterServerError(failure);
    // The school's hand-ins go up even when the service could not be reached:
    // the school's exam server may well be.
    auto school = schoolSyncStep();
    co_await std::move(school);
    notifyListeners();
}

QCoro::Task<void> StudyApp::sendAnswers() {
    // A reply read through and checked, waiting to be kept.
    struct Received {
        SyncOutcome outcome;
        std::optional<ProgressSnapshot> snapshot;
        Json progress;
        bool timeMoved = false;
        Json errors; // the kept errors that went up with its request
    };
    // The batch after the one in flight, read while its reply is awaited
    // (once its body has gone out, the wait is idle). `mark` is the file's
    // write mark when it was read: unmoved, the batch still follows the one
    // in flight.
    struct ReadAhead {
        SittingStore::OutboxRun run;
        Db::WriteMark mark;
    };
    Db& db = db_->db();
    int sent = 0; // sittings that left the outbox
    int left = 0; // those waiting in it after the last keep
    std::optional<ReadAhead> ahead;
    // When a reply comes while the next batch is already read and nothing
    // else waits to go up, that batch goes at once and the reply is kept
    // while its body is out: the wait for the service is idle, so keeping
    // (and its syncs to the disk) no longer stands between one request and
    // the next. A keep lost with the next request out costs only a re-send:
    // the service reports a sitting it holds as a duplicate.
    std::optional<Received> waiting;
    std::exception_ptr keepFailure;
    bool keptNothing = false; // a reply kept while the next was out took nothing

    auto keep = [&](Received& received) {
        int taken = 0;
        // The sittings and answers it deletes are the service's now; zeroing
        // their pages too would double what each round writes. When the
        // folder changes hands, acceptLogin vacuums the file.
        const QuickDeletes quick(db);
        const int before = store_->outboxCount();
        // One transaction per answer: the sittings' fate, the reports, the
        // errors that went up, the snapshot and the time.
        db.transact([&] {
            taken = store_->applySync(received.outcome, clock().nowUtc());
            const Json rest = withoutSentErrors(keptSyncErrors(db_->getJson(kSyncErrors)), received.errors);
            if (rest.empty()) db_->remove(kSyncErrors);
            else db_->putJson(kSyncErrors, Json{{"list", rest}});
            if (received.snapshot) db_->putJson(kProgress, received.progress);
            if (received.timeMoved) rememberTrustedTime();
        });
        if (received.snapshot) snapshot_ = std::make_shared<const ProgressSnapshot>(std::move(*received.snapshot));
        left = store_->outboxCount();
        sent += before - left;
        return taken;
    };
    auto keepWaiting = [&] {
        if (!waiting) return;
        Received received = std::move(*waiting);
        waiting.reset();
        try {
            keptNothing = keep(received) == 0;
        } catch (...) {
            keepFailure = std::current_exception();
        }
    };
    // Sittings a request carries: halved whenever the service finds a body
    // too large (413), and kept so for the rest of the pass. Sittings that
    // cannot go even alone stay at the head of the outbox, skipped.
    int limit = kBatch;
    int fitted = 0; // the most sittings a request of this pass went up with
    int skip = 0;
    QStringList cannotGo;
    // Reads the batch after `flying` when those rows still lead the outbox.
    auto readAhead = [&](const QList<qint64>& flying) {
        guarded(
            [&] {
                if (skip > 0 || store_->outboxRows(int(flying.size())) != flying) return;
                SittingStore::OutboxRun run = store_->outboxRun(limit, int(flying.size()));
                if (!run.rows.isEmpty()) ahead = ReadAhead{std::move(run), db.writeMark()};
            },
            "reading the next batch ahead");
    };
    auto showProgress = [&] {
        at(stepSendingAnswers(), 0.05 + 0.9 * double(sent) / double(std::max(1, sent + left)));
    };

    SittingStore::OutboxRun batch = store_->outboxRun(kBatch);
    QList<Json> reports = store_->reports();
    Json errors = keptSyncErrors(db_->getJson(kSyncErrors));
    while (true) {
        ahead.reset();
        const bool keepingMeanwhile = waiting.has_value();
        auto onSent = [&, flying = batch.rows] {
            if (closed_ || !db_->isOpen() || db.inTransaction()) return;
            keepWaiting();
            if (!keepFailure) readAhead(flying);
        };
        std::exception_ptr failure;
        Json reply;
        try {
            auto request = api_->syncText(syncBody(batch.texts, reports, errors), std::move(onSent));
            reply = co_await std::move(request);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!db_->isOpen()) co_return;
        keepWaiting(); // when the body never said it had gone out
        if (keepFailure) std::rethrow_exception(keepFailure);
        if (failure && !batch.rows.isEmpty() && refusedAsTooLarge(failure)) {
            if (batch.rows.size() > 1) {
                limit = int(batch.rows.size() / 2);
            } else if (const int waiting = store_->outboxCount(); fitted == 0 && waiting > 1) {
                // Nothing has gone and one sitting alone is refused: the
                // pass stops here rather than try every sitting in turn.
                QStringList labels;
                for (const QByteArray& text : store_->outboxRun(kSittingsNamed).texts) labels.append(sittingLabel(text));
                throw ApiException(413, refusesEverythingMessage(labels, waiting), QStringLiteral("sync_refused"));
            } else {
                // Set aside; the rest goes as many at a time as have gone.
                cannotGo.append(sittingLabel(batch.texts.first()));
                ++skip;
                limit = fitted > 0 ? fitted : kBatch;
            }
            batch = store_->outboxRun(limit, skip);
            if (batch.rows.isEmpty() && reports.isEmpty()) break;
            continue;
        }
        if (failure) std::rethrow_exception(failure);
        fitted = std::max(fitted, int(batch.rows.size()));
        if (keepingMeanwhile) showProgress();

        // Everything is read before anything is kept.
        Received received;
        received.outcome = outcomeOf(reply, batch.rows.size(), reports);
        received.errors = errors;
        if (reply.contains("progress") && !reply["progress"].is_null()) {
            received.snapshot = ProgressSnapshot::fromJson(reply["progress"]);
            received.progress = reply["progress"];
        }
        // The server's time moves the trusted clock; it is kept with the rest.
        received.timeMoved = acceptSignedClock();
        if (const Json time = replyTime(reply); time.is_string())
            received.timeMoved =
                trusted_.acceptServerTime(time.get<QString>(), clock(), passWitness(serviceName())) || received.timeMoved;

        // The batch read ahead goes now if nothing has written to the file
        // since it was read, and neither this request nor the next carries
        // reports or errors (they leave only once a reply is kept).
        const SyncOutcome& outcome = received.outcome;
        const bool saysSomething = !outcome.accepted.isEmpty() || !outcome.duplicates.isEmpty() || !outcome.rejected.isEmpty();
        if (!closed_ && !keptNothing && saysSomething && ahead && db.writeMark() == ahead->mark && reports.isEmpty()
            && errors.empty() && store_->reportCount() == 0 && keptSyncErrors(db_->getJson(kSyncErrors)).empty()) {
            waiting = std::move(received);
            batch = std::move(ahead->run);
            continue;
        }

        const Db::WriteMark beforeKeep = db.writeMark();
        const int taken = keep(received);
        // Keeping the reply only takes rows out of the outbox, which the
        // look at its leading rows will see.
        if (ahead && ahead->mark == beforeKeep) ahead->mark = db.writeMark();
        else ahead.reset();
        showProgress();
        if (left <= skip && store_->reportCount() == 0) break;
        if (closed_) break; // the reply is kept; the rest waits for the next session
        // A reply that took nothing would send the same batch for ever, and
        // the work it left is not synced: the pass says so and is tried again.
        // A request that carried nothing had nothing to take; what came
        // meanwhile goes next.
        const bool carried = !batch.rows.isEmpty() || !reports.isEmpty();
        if ((carried && taken == 0) || keptNothing) throw NothingTaken(nothingTakenMessage(left));
        if (ahead && db.writeMark() == ahead->mark && store_->outboxRows(limit) == ahead->run.rows)
            batch = std::move(ahead->run);
        else
            batch = store_->outboxRun(limit, skip);
        reports = store_->reports();
        errors = keptSyncErrors(db_->getJson(kSyncErrors));
    }
    if (!cannotGo.isEmpty()) throw ApiException(413, tooLargeMessage(cannotGo), QStringLiteral("sitting_too_large"));
}

void StudyApp::retryAfterServerError(const std::exception_ptr& failure) {
    std::optional<qint64> waitMs;
    // A minute, then twice the wait before, up to the longest.
    const auto backOff = [this] {
        serverRetryMs_ = serverRetryMs_ == 0 ? kServerRetryFirstMs : std::min(serverRetryMs_ * 2, kServerRetryMaxMs);
        return serverRetryMs_;
    };
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const NothingTaken&) {
            waitMs = backOff();
        } catch (const ApiException& e) {
            if (e.status() >= 500 && e.status() <= 599) {
                // An HTTP date is on the server's clock, which the trusted clock follows.
                const std::optional<qint64> asked =
                    e.retryAfter() ? retryAfterWaitMs(*e.retryAfter(), trustedNow()) : std::nullopt;
                waitMs = asked ? *asked : backOff();
            }
        } catch (...) {
        }
    }
    if (!waitMs || closed_) {
        serverRetryMs_ = 0; // the next server error waits a minute again
        if (serverRetry_) serverRetry_->stop();
        return;
    }
    if (!serverRetry_) serverRetry_ = makeTicker();
    serverRetry_->start(int(*waitMs), [this] {
        serverRetry_->stop();
        requestSync();
    });
}

QCoro::Task<void> StudyApp::signedOut() {
    // Signed out in memory first: whatever the disk or the keyring does
    // next, nothing goes up with these tokens again.
    api_->setToken(std::nullopt);
    const std::shared_ptr<ExamServerLink> link = examLink_;
    const std::optional<QString> linkKey = link && link->client().token() ? linkTokenKey() : std::nullopt;
    if (linkKey) link->client().setToken(std::nullopt);
    std::optional<QString> notWiped;
    try {
        auto dropToken = secrets_.write(kApiToken, std::nullopt);
        co_await std::move(dropToken);
        if (linkKey) {
            auto dropLink = secrets_.write(*linkKey, std::nullopt);
            co_await std::move(dropLink);
        }
    } catch (const QbException& e) {
        notWiped = e.message();
    } catch (const std::exception& e) {
        notWiped = QString::fromUtf8(e.what());
    }
    if (notWiped) {
        qCWarning(lcStudy).noquote() << "the sign-in could not be wiped:" << *notWiped;
        signOutProblem_ = QStringLiteral("This computer could not wipe your old sign-in, but you are signed out "
                                         "all the same. ")
                          + *notWiped;
        syncProblem_ = signOutProblem_;
    }
    syncStatus_ = SyncStatus::idle;
    if (!signOutCalled_ && signOut_) {
        signOutCalled_ = true;
        spawn(signOut_(), "sign-out");
    }
}

QString StudyApp::damagedHandInMessage() {
    return QStringLiteral("This sitting could not be saved with the rest of your work: the data kept for you on this "
                          "computer is damaged. Quillbrook is closing your session to put that data aside and keep "
                          "what still reads; sign in again to carry on.");
}

void StudyApp::handInMetDamage(const DbException& damage, UnsavedHandIn handIn) {
    unsavedHandIns_.append(std::move(handIn));
    damageMet(damage);
    throw QbException(damagedHandInMessage());
}

void StudyApp::damageMet(const DbException& damage) {
    qCWarning(lcStudy).noquote() << "app.db is damaged:" << damage.detail();
    syncStatus_ = SyncStatus::error;
    syncProblem_ = QStringLiteral("The data kept for you on this computer is damaged, so Quillbrook is closing your "
                                  "session to put it aside. Sign in again to carry on.");
    syncProblemDetail_ = syncFailureDetail(damage);
    if (damageFound_) return;
    damageFound_ = true;
    // Nothing goes up from a file whose pages no longer read back as
    // written; the sign-ins kept go aside with it.
    api_->setToken(std::nullopt);
    if (examLink_) examLink_->client().setToken(std::nullopt);
    if (serverRetry_) serverRetry_->stop();
    if (retryTicker_) retryTicker_->stop();
    notifyListeners();
    if (signOutCalled_ || !signOut_) return;
    signOutCalled_ = true;
    // On the next turn: the manager closes this session, and the hand-in or
    // sync that met the damage must have ended first. A session closed
    // meanwhile is no longer the one open.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!closed_) spawn(signOut_(), "closing a damaged session");
        },
        Qt::QueuedConnection);
}

void StudyApp::noteError(const QString& step, const std::exception& error, const std::optional<QString>& server) {
    const QString peer = server.value_or(serviceName());
    qCDebug(lcStudy).noquote() << "sync:" << step << "with" << peer << ":" << error.what();
    if (!db_ || !db_->isOpen()) return;
    guarded(
        [&] {
            const Json record = syncErrorRecord(clock().nowUtc(), error, peer, step);
            const Json list = withSyncError(keptSyncErrors(db_->getJson(kSyncErrors)), record);
            db_->putJson(kSyncErrors, Json{{"list", list}});
        },
        "keeping a sync error");
}

void StudyApp::noteDataReset(QString notice) {
    dataNotice_ = std::move(notice);
    if (syncStatus_ != SyncStatus::error && syncStatus_ != SyncStatus::offline) syncProblem_ = dataNotice_;
    notifyListeners();
}

Json StudyApp::syncErrors() {
    if (!db_ || !db_->isOpen()) return Json::array();
    return keptSyncErrors(db_->getJson(kSyncErrors));
}

void StudyApp::afterSync() {
    // The session's first sync, or a subject added on the service, brings
    // packs down. A list that had nothing for a subject is not asked again
    // at every sync; the Settings page can still ask for it.
    if (!api_->token() || closed_ || packRun_) return;
    const QList<InstalledPack> installed = packs_->installed();
    bool wanted = !packsLookedFor_ && installed.isEmpty();
    if (!wanted && snapshot_)
        for (const qint64 subject : snapshot_->subjectIds())
            if (std::none_of(installed.cbegin(), installed.cend(),
                             [&](const InstalledPack& p) { return p.subjectId == subject; })
                && !(packsLookedFor_ && packsLookedFor_->contains(subject)))
                wanted = true;
    if (wanted) spawn(downloadPacks(), "pack download");
}

// ---- Practice engine ---------------------------------------------------------

ProgressView StudyApp::progress() {
    if (!store_ || !db_->isOpen()) return ProgressView(snapshot_, {});
    const int hour = rules().streakDayStartHour;
    return ProgressView(snapshot_, store_->localAnswers(), store_->unsyncedDailyDays(hour),
                        store_->finishedDailyDays(hour), store_->lastPracticeAt());
}

QDate StudyApp::todayDate() const { return studyDay(trustedNow(), rules().streakDayStartHour); }

QString StudyApp::today() const { return dayText(todayDate()); }

StreakInfo StudyApp::streak() { return progress().streakOn(todayDate()); }

QList<SubjectInfo> StudyApp::subjects() {
    if (!bank_) return {};
    const QSet<qint64> hidden = snapshot_ ? snapshot_->hiddenSubjectIds() : QSet<qint64>();
    QList<SubjectInfo> visible;
    for (const SubjectInfo& subject : bank_->subjects())
        if (!hidden.contains(subject.subjectId)) visible.append(subject);
    return visible;
}

QList<QuestionMeta> StudyApp::visibleMetas() {
    QSet<qint64> ids;
    for (const SubjectInfo& subject : subjects()) ids.insert(subject.subjectId);
    if (ids.isEmpty()) return {};
    return bank_->metas(ids);
}

int StudyApp::dueCount() {
    const QList<qint64> due = progress().dueMistakes(clock().nowUtc());
    if (due.isEmpty()) return 0;
    // The few mistakes due are looked for among the questions, rather than
    // every question put in a set.
    const QSet<qint64> wanted(due.cbegin(), due.cend());
    QSet<qint64> present;
    for (const QuestionMeta& meta : visibleMetas())
        if (wanted.contains(meta.id)) present.insert(meta.id);
    return int(std::count_if(due.cbegin(), due.cend(), [&](qint64 id) { return present.contains(id); }));
}

std::optional<DailyPlan> StudyApp::todaysDaily() {
    requireOpen();
    const QList<QuestionMeta> metas = visibleMetas();
    if (metas.isEmpty()) return std::nullopt;
    QSet<qint64> present;
    for (const QuestionMeta& meta : metas) present.insert(meta.id);

    const ProgressView view = progress();
    const QDate day = todayDate();
    // "Daily Tessel gives you those first": the mistakes due now lead
    // whichever set today's is.
    const QDateTime now = clock().nowUtc();
    if (auto service = serviceDaily(view, present, day)) return dueFirst(*service, view, present, now);

    const QString key = QStringLiteral("daily:") + dayText(day);
    if (const auto kept = db_->getJson(key))
        if (auto plan = DailyPlan::fromJson(*kept); plan && !plan->questionIds.isEmpty())
            return dueFirst(*plan, view, present, now);

    const QString studentKey = student_ ? student_->id.value_or(student_->name) : QString();
    DailyPlan plan = composeDaily(view, metas, day, now, studentKey);
    if (plan.questionIds.isEmpty()) return std::nullopt;
    db_->putJson(key, plan.toJson());
    return plan;
}

Sitting StudyApp::startDaily(const DailyPlan& plan) {
    requireOpen();
    Sitting sitting;
    sitting.id = uuidV7(clock());
    sitting.mode = QStringLiteral("daily");
    sitting.kind = plan.kind;
    sitting.title = plan.isWarmup() ? QStringLiteral("Warm-up") : QStringLiteral("Daily Tessel");
    sitting.startedAt = trustedNow();
    begunSteadyMs_.insert(sitting.id, clock().monotonicMs());
    sitting.questionIds = plan.questionIds;
    sitting.criteria = Json{{"kind", plan.kind}};
    store_->startActive(sitting);
    return sitting;
}

std::optional<Sitting> StudyApp::startPractice(const SubjectInfo& subject, const PracticeChoice& choice) {
    requireOpen();
    Sitting sitting;
    sitting.mode = QStringLiteral("practice");
    if (choice.paper) {
        sitting.questionIds = paperQuestionIds(*packs_, subject.subjectId, choice.paper->paperId);
        sitting.title = subject.name + QStringLiteral(" · ") + choice.paper->label();
        sitting.criteria = Json{{"subject_id", subject.subjectId},
                                {"filters", {{"paper_id", choice.paper->paperId}, {"exam_body", choice.paper->examBody}}},
                                {"feedback", "each"}};
    } else {
        SeededRandom random(QRandomGenerator::global()->generate64());
        sitting.questionIds = drawPractice(bank_->metas(QSet<qint64>{subject.subjectId}), choice, progress(), random);
        sitting.title = subject.name;
        if (choice.topicIds.size() == 1)
            for (const TopicInfo& topic : bank_->topics(subject.subjectId))
                if (topic.id == *choice.topicIds.cbegin()) sitting.title = topic.name;
        sitting.criteria = Json{{"subject_id", subject.subjectId}, {"filters", practiceFilters(choice)}, {"feedback", "each"}};
    }
    if (sitting.questionIds.isEmpty()) return std::nullopt;
    sitting.id = uuidV7(clock());
    sitting.startedAt = trustedNow();
    begunSteadyMs_.insert(sitting.id, clock().monotonicMs());
    store_->startActive(sitting);
    return sitting;
}

QCoro::Task<void> StudyApp::setHiddenSubjects(QSet<qint64> ids) {
    requireOpen();
    QList<qint64> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    auto request = api_->setHiddenSubjects(sorted);
    const Json reply = co_await std::move(request);
    requireOpen();
    takeSnapshot(reply.contains("progress") ? reply["progress"] : Json());
    acceptTime(replyTime(reply));
    notifyListeners();
}

QCoro::Task<void> StudyApp::setExamDate(QString examBody, QDate date) {
    requireOpen();
    const QString text = QStringLiteral("%1-%2-%3")
                             .arg(date.year(), 4, 10, QLatin1Char('0'))
                             .arg(date.month(), 2, 10, QLatin1Char('0'))
                             .arg(date.day(), 2, 10, QLatin1Char('0'));
    auto request = api_->setExamTarget(examBody, text);
    const Json reply = co_await std::move(request);
    requireOpen();
    takeSnapshot(reply.contains("progress") ? reply["progress"] : Json());
    acceptTime(replyTime(reply));
    notifyListeners();
}

bool StudyApp::needsExamDate() const { return snapshot_ && snapshot_->countdowns().isEmpty(); }

StudyGuideView StudyApp::studyGuide() {
    if (!bank_) return {};
    std::optional<Countdown> first;
    if (snapshot_ && !snapshot_->countdowns().isEmpty()) first = snapshot_->countdowns().first();
    return buildStudyGuide(*bank_, student_ ? student_->classLevel : std::nullopt, first, progress(), subjects());
}

QList<ReminderRule> StudyApp::reminders() const {
    QList<ReminderRule> rules;
    if (!snapshot_) return rules;
    const Json& raw = snapshot_->raw();
    const auto list = raw.find("reminders");
    if (list == raw.end() || !list->is_array()) return rules;
    for (const Json& entry : *list) {
        if (!entry.is_object() || !entry.contains("uuid") || !entry["uuid"].is_string() || !entry.contains("starts_on")
            || !entry["starts_on"].is_string())
            continue;
        try {
            rules.append(ReminderRule::fromJson(entry));
        } catch (const JsonError&) {
        }
    }
    return rules;
}

// ---- Knowledge library -------------------------------------------------------

QCoro::Task<QList<KbBook>> StudyApp::knowledgeBooks(QString query) {
    auto request = api_->knowledgeBooks(query);
    const Json reply = co_await std::move(request);
    co_return booksFromReply(reply);
}

QCoro::Task<VideoResults> StudyApp::knowledgeVideos(QString query, bool savedOnly, std::optional<qint64> topicId) {
    auto request = api_->knowledgeVideos(query, savedOnly, topicId);
    const Json reply = co_await std::move(request);
    co_return VideoResults::fromJson(reply);
}

QCoro::Task<std::pair<std::optional<QString>, std::optional<bool>>> StudyApp::rateVideo(qint64 id,
                                                                                        std::optional<bool> vote) {
    auto request = api_->rateVideo(QString::number(id), vote);
    const Json reply = co_await std::move(request);
    std::optional<QString> helpful;
    std::optional<bool> myVote;
    if (const auto h = reply.find("helpful"); h != reply.end() && h->is_string()) helpful = h->get<QString>();
    if (const auto v = reply.find("my_vote"); v != reply.end() && v->is_boolean()) myVote = v->get<bool>();
    co_return std::pair{helpful, myVote};
}

QCoro::Task<bool> StudyApp::saveVideo(qint64 id, bool wanted) {
    auto request = api_->saveVideo(QString::number(id), wanted);
    const Json reply = co_await std::move(request);
    if (const auto saved = reply.find("saved"); saved != reply.end() && saved->is_boolean()) co_return saved->get<bool>();
    co_return wanted;
}

// ---- Packs -------------------------------------------------------------------

double StudyApp::packProgress() const {
    if (packProgress_.isEmpty()) return 0;
    double sum = 0;
    for (const double fraction : packProgress_) sum += fraction;
    return sum / double(packProgress_.size());
}

int StudyApp::packsDone() const {
    return int(std::count_if(packProgress_.cbegin(), packProgress_.cend(), [](double f) { return f >= 1.0; }));
}

QCoro::Task<void> StudyApp::downloadPacks() {
    requireOpen();
    if (packRun_) {
        const Completer<bool> running = *packRun_;
        co_await running.future();
        co_return;
    }
    packRun_ = Completer<bool>();
    Completer<bool> done = *packRun_;
    packStatus_ = PackStatus::downloading;
    packProgress_.clear();
    packMessage_.reset();
    packsInstalled_.reset();
    notifyListeners();

    std::optional<QString> failure;
    QSet<qint64> wanted;
    try {
        auto identityTask = DeviceIdentity::load(keystore_);
        const DeviceIdentity identity = co_await std::move(identityTask);
        if (snapshot_)
            for (const qint64 id : snapshot_->subjectIds()) wanted.insert(id);
        std::function<bool(qint64)> only;
        if (!wanted.isEmpty()) only = [wanted](qint64 id) { return wanted.contains(id); };
        // Held for the whole download: linking, unlinking or the watch's
        // auto-link may replace examLink_ while the packs come down.
        const std::shared_ptr<ExamServerLink> link = examLink_;
        PackMirror mirror;
        if (link) mirror = link->packMirror();
        auto run = updatePacks(*api_, identity.secretKey, packProgress_, [this] { notifyListeners(); }, *packs_,
                               signingKey_, only, mirror);
        co_await std::move(run);
    } catch (const QbException& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (bank_) bank_->forgetCache();
    // A download that failed is tried again at the next sync.
    if (!failure) packsLookedFor_ = packsLookedFor_.value_or(QSet<qint64>()).unite(wanted);
    packStatus_ = failure ? PackStatus::failed : PackStatus::done;
    packMessage_ = failure;
    // Each subject whose packs were installed has its entry in the progress.
    if (!failure) packsInstalled_ = packProgress_.keys();
    packProgress_.clear();
    packRun_.reset();
    done.complete(true);
    notifyListeners();
}

} // namespace qb
