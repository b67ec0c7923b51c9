#include "testkit/demo/demo_service.h"

#include <algorithm>

#include "quillbrook/teacher/question_records.h"

#include "testkit/demo/demo_library.h"
#include "testkit/demo/demo_teaching.h"
#include "testkit/demo/demo_live.h"
#include "testkit/demo/demo_tessel.h"
#include "testkit/fake_exam_server.h"
#include "testkit/fake_packs.h"
#include "testkit/fake_reminder_routes.h"
#include "testkit/fake_school_routes.h"
#include "testkit/fake_service.h"
#include "testkit/fake_study_routes.h"
#include "testkit/fake_teacher_routes.h"
#include "testkit/demo/demo_school_records.h"
#include "testkit/demo/demo_templates.h"
#include "testkit/fake_teaching_routes.h"
#include "testkit/demo/demo_imports.h"
#include "testkit/token_builder.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <sodium.h>

#include <cmath>

namespace qb::test {
namespace {

// The service checks a question a teacher sends and hands it back approved
// when nothing is missing, with its author and a key for its picture; a
// question that still lacks something comes back as the draft it is.
void approveTeachersQuestions(FakeTeacherRoutes& routes, qint64 authorId) {
    routes.tweak = [before = routes.tweak, authorId](Json& reply, const Json& body) {
        if (before) before(reply, body);
        QHash<QString, qint64> accepted;
        for (const Json& item : reply.value("accepted", Json::array()))
            if (item.value("kind", std::string()) == "question")
                accepted.insert(item.value("uuid", QString()), item.value("version", qint64(0)));
        if (accepted.isEmpty()) return;
        if (!reply.contains("questions") || !reply["questions"].is_array()) reply["questions"] = Json::array();
        for (const Json& record : body.value("questions", Json::array())) {
            const QString uuid = record.value("uuid", QString());
            if (!accepted.contains(uuid) || record.value("retired", false)) continue;
            Json approved = record;
            approved.erase("base_version");
            approved["version"] = accepted.value(uuid);
            approved["author_id"] = authorId;
            if (qb::TQuestion::fromJson(approved).localProblems().isEmpty()) approved["status"] = "approved";
            if (approved.contains("image") && approved["image"].is_object() && !approved["image"].contains("key"))
                approved["image"]["key"] = (QStringLiteral("picture-") + uuid.left(8)).toStdString();
            reply["questions"].push_back(approved);
        }
    };
}

using Reply = FakeService::Reply;
using Request = FakeService::Request;

constexpr qint64 kSchoolId = 12;
constexpr qint64 kStudentId = 5001;
constexpr qint64 kTeacherId = 801;
// "Chemical equations and the mole concept" in content/chemistry.json.
constexpr qint64 kChemistryEquationsTopic = 42;
constexpr const char* kChemistryEquationsTopicName = "Chemical equations and the mole concept";

QString demoSessionToken() {
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return QString::fromLatin1(qb::base64Url(bytes));
}

Reply demoRefusal(int status, const char* error, const char* message) {
    return Reply::json({{"error", error}, {"message", message}}, status);
}

} // namespace

DemoService::DemoService(DemoOptions options, QObject* parent) : QObject(parent), options_(std::move(options)) {}

DemoService::~DemoService() = default;

DemoOptions DemoOptions::onFreePorts() {
    DemoOptions options;
    options.servicePort = 0;
    options.examServerPort = 0;
    options.discoveryPort = 0;
    options.studentPassword = DemoService::randomPassword();
    options.teacherPassword = DemoService::randomPassword();
    return options;
}

QString DemoService::randomPassword() {
    ensureSodium();
    static const QByteArray alphabet("abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 12; ++i) password += QLatin1Char(alphabet[int(randombytes_uniform(uint32_t(alphabet.size())))]);
    return password;
}

Json DemoService::school() { return Json{{"id", kSchoolId}, {"name", "Harmattan Hill College"}}; }

Json DemoService::student() {
    return Json{{"id", kStudentId}, {"name", "Tolu Adeyemi"}, {"class_level", "SS3"}};
}

Json DemoService::teacherAccount() {
    Json school = DemoService::school();
    school["code"] = "HHC";
    return Json{{"kind", "staff"},   {"id", kTeacherId},
                {"name", "Grace Eze"}, {"role", "teacher"},
                {"logins", {teacherLogin()}}, {"school", school}};
}

Json DemoService::progress() const {
    // The shape of a real snapshot, with the demo's subjects and questions.
    Json progress = progressFixture(anchor_);
    Json subjects = Json::array();
    const double accuracy[] = {0.71, 0.58, 0.64, 0.49};
    const double coverage[] = {0.46, 0.62, 0.31, 0.18};
    const char* states[] = {"nearly", "not_yet", "nearly", "not_yet"};
    Json ids = Json::array();
    for (qsizetype i = 0; i < content_.subjects().size(); ++i) {
        const DemoSubject& subject = content_.subjects()[i];
        ids.push_back(subject.id);
        subjects.push_back(Json{{"id", subject.id},
                                {"state", states[i % 4]},
                                {"accuracy", accuracy[i % 4]},
                                {"coverage", coverage[i % 4]},
                                {"readiness", (accuracy[i % 4] + coverage[i % 4]) / 2}});
    }
    progress["summary"]["subjects"] = subjects;
    progress["subject_ids"] = ids;
    const QDateTime now = anchor_.toUTC();
    // The school and class the settings page names, and what the service
    // had already seen: the longest streak of nine days earned the 7-day
    // medal, and the last days of practice each left a row in the history.
    progress["summary"]["plan"] = Json{{"school", school()["name"]}, {"class", student()["class_level"]}};
    progress["summary"]["achievements"] =
        Json::array({Json{{"type", "streak_7"},
                          {"title", "7-day streak"},
                          {"detail", "Seven days of practice in a row"},
                          {"earned_at", qb::isoUtc(now.addDays(-24))}}});
    Json history = Json::array();
    const QHash<qint64, DemoAnswerKey> keys = content_.answerKeys();
    for (const Json& sitting : startingSittings(progress["summary"]["calendar"])) {
        int correct = 0;
        for (const auto& [id, answer] : sitting["answers"].items())
            if (answer["chosen_label"].get<QString>() == keys.value(answer["question_id"].get<qint64>()).answer)
                ++correct;
        history.push_back(Json{{"id", sitting["id"]},
                               {"mode", sitting["mode"]},
                               {"title", sitting["title"]},
                               {"questions", sitting["question_ids"].size()},
                               {"correct", correct},
                               {"submitted_at", sitting["submitted_at"]}});
    }
    progress["summary"]["history"] = history;
    progress["mistakes"] = Json{
        {{"question_id", 2009}, {"due_at", qb::isoUtc(now.addDays(-1))}, {"streak", 0}, {"step", 0}},
        {{"question_id", 3021}, {"due_at", qb::isoUtc(now.addDays(-1))}, {"streak", 0}, {"step", 0}},
        {{"question_id", 1022}, {"due_at", qb::isoUtc(now.addDays(3))}, {"streak", 1}, {"step", 1}},
    };
    progress["seen"] = Json{{"2009", 2}, {"3021", 1}, {"1022", 3}, {"2017", 1}};
    progress["topics"] = Json{{"23", "1101101"}, {"36", "010"}, {"14", "1110"}};
    if (progress.contains("reminders") && progress["reminders"].is_array())
        for (Json& reminder : progress["reminders"])
            if (reminder.contains("action") && reminder["action"].contains("params"))
                reminder["action"]["params"]["subject_id"] = 2;
    return progress;
}

Json DemoService::startingSittings(const Json& calendar) const {
    // One practice set of ten a practised day, newest first, each from one
    // subject, at 18:00 Lagos time: the service still has them, so their
    // reviews open on any computer.
    const double accuracy[] = {0.7, 0.6, 0.6, 0.5};
    Json sittings = Json::array();
    if (!calendar.is_array()) return sittings;
    for (qsizetype i = 0; i < content_.subjects().size() && i < qsizetype(calendar.size()); ++i) {
        const DemoSubject& subject = content_.subjects()[i];
        const QDate day = QDate::fromString(calendar[calendar.size() - 1 - size_t(i)].get<QString>(), Qt::ISODate);
        const QDateTime submitted(day, QTime(17, 0), Qt::UTC);
        QList<qint64> ids = subject.keys.keys();
        std::sort(ids.begin(), ids.end());
        ids = ids.mid(0, 10);
        const int right = int(std::lround(ids.size() * accuracy[i % 4]));
        Json answers = Json::object();
        for (qsizetype k = 0; k < ids.size(); ++k) {
            const QString answer = subject.keys.value(ids[k]).answer;
            const QString chosen = k < right ? answer : (answer == u"A" ? QStringLiteral("B") : QStringLiteral("A"));
            answers[std::to_string(ids[k])] = Json{{"id", QStringLiteral("demo-answer-%1-%2").arg(i + 1).arg(k + 1)},
                                                   {"question_id", ids[k]},
                                                   {"chosen_label", chosen},
                                                   {"checked", true},
                                                   {"tip_used", false}};
        }
        Json questionIds = Json::array();
        for (qint64 id : ids) questionIds.push_back(id);
        sittings.push_back(Json{{"id", QStringLiteral("demo-history-%1").arg(i + 1)},
                                {"mode", "practice"},
                                {"title", subject.name + QStringLiteral(" practice")},
                                {"started_at", qb::isoUtc(submitted.addSecs(-900))},
                                {"submitted_at", qb::isoUtc(submitted)},
                                {"question_ids", questionIds},
                                {"answers", answers}});
    }
    return sittings;
}

Json DemoService::studentReply(const QString& token) const {
    Json account = {{"kind", "student"}, {"id", kStudentId}, {"name", student()["name"]},
                    {"logins", {studentLogin()}}, {"role", "student"}, {"school", school()}};
    // The service's current snapshot, which "/subjects/hidden" changes too.
    Json progress = service_->progress();
    progress["server_time"] = qb::isoUtc(service_->now());
    return Json{{"token", token},         {"account", account},
                {"student", student()},   {"school", school()},
                {"exam_server", false},   {"server_time", qb::isoUtc(service_->now())},
                {"progress", progress}};
}

Json DemoService::teacherReply(const QString& token) const {
    return Json{{"token", token},
                {"account", teacherAccount()},
                {"exam_server", false},
                {"server_time", qb::isoUtc(service_->now())}};
}

QByteArray DemoService::deviceKeyOf(const QByteArray& authorization) const {
    if (!authorization.startsWith("Bearer ")) return {};
    const auto found = sessions_.constFind(QString::fromUtf8(authorization.mid(7)));
    return found == sessions_.constEnd() ? QByteArray() : found->devicePublicKey;
}

void DemoService::start() {
    if (started_) throw DemoServiceError("The demo service is already running.");
    if (options_.studentPassword.isEmpty() || options_.teacherPassword.isEmpty())
        throw DemoServiceError("The demo accounts need their passwords.");
    try {
        content_ = DemoContent::load();
    } catch (const DemoContentError& e) {
        throw DemoServiceError(std::string("The sample content could not be read: ") + e.what());
    }

    service_ = std::make_unique<FakeService>(demoServiceSigningKey());
    // Nothing but a session's own token opens the service.
    service_->setToken(demoSessionToken());
    study_ = std::make_unique<FakeStudyRoutes>(*service_);
    // The starting history is laid out from the first start on, not again
    // at each restart (a restart after midnight would move it a day).
    anchor_ = storedAnchor().value_or(service_->now());
    history_ = progress();
    service_->setProgress(history_);
    for (const Json& sitting : startingSittings(history_["summary"]["calendar"])) study_->holdSitting(sitting);
    learned_ = std::make_unique<DemoProgress>(content_.answerKeys());
    study_->onAccepted = [this](const Json& sitting) {
        learned_->receive(sitting);
        received_.append(sitting);
        saveState();
    };
    // Worked out at every reply, as the service does: today's set is made
    // when asked, with the mistakes due by then first.
    study_->beforeProgress = [this] { updateProgress(); };
    // The library's sample books and videos are about chemistry: point them
    // at the demo's chemistry and its topic on equations and the mole.
    for (const DemoSubject& subject : content_.subjects()) {
        if (subject.code != QLatin1String("chemistry")) continue;
        for (Json& book : study_->books)
            if (book.contains("subject_id")) book["subject_id"] = subject.id;
        for (Json& video : study_->videos)
            for (Json& topic : video["topics"]) {
                topic["id"] = kChemistryEquationsTopic;
                topic["name"] = kChemistryEquationsTopicName;
            }
    }

    service_->route("POST", QStringLiteral("/login"), [this](const Request& request) {
        Json body;
        try {
            body = qb::parseJson(request.body);
        } catch (const std::exception&) {
            return demoRefusal(400, "bad_request", "The sign-in could not be read.");
        }
        if (!body.is_object()) return demoRefusal(400, "bad_request", "The sign-in could not be read.");
        const QString login = QString::fromStdString(body.value("login", std::string())).trimmed().toLower();
        const QString password = QString::fromStdString(body.value("password", std::string()));
        const bool isStudent = login == studentLogin() && password == options_.studentPassword;
        const bool isTeacher = login == teacherLogin() && password == options_.teacherPassword;
        if (!isStudent && !isTeacher) return demoRefusal(401, "bad_login", "That login and password do not match.");

        const Json device = body.value("device", Json::object());
        const auto key = device.is_object() && device.contains("public_key") && device["public_key"].is_string()
            ? qb::fromBase64(device["public_key"].get<QString>().toLatin1())
            : std::nullopt;
        if (!key || key->size() != crypto_box_PUBLICKEYBYTES)
            return demoRefusal(422, "invalid", "This computer did not send its key.");

        const QString token = demoSessionToken();
        sessions_.insert(token, Session{login, *key});
        service_->acceptToken(token);
        saveState();
        signIns_.append(login);
        emit signedIn(login);
        if (isStudent) updateProgress();
        return Reply::json(isStudent ? studentReply(token) : teacherReply(token));
    });

    // The exam the student names is the one the service counts down to.
    service_->route("POST", QStringLiteral("/exam-target"), [this](const Request& request) {
        Json body;
        try {
            body = qb::parseJson(request.body);
        } catch (const std::exception&) {
            return demoRefusal(400, "bad_request", "The exam date could not be read.");
        }
        const QString examBody = body.is_object() ? body.value("exam_body", QString()) : QString();
        const QDate date = QDate::fromString(body.is_object() ? body.value("exam_date", QString()) : QString(), Qt::ISODate);
        const QDate today = service_->now().toUTC().addSecs(3600).date();
        if (examBody.isEmpty() || !date.isValid()) return demoRefusal(422, "invalid", "Choose an exam and its date.");
        if (date <= today) return demoRefusal(422, "invalid", "That date has passed.");
        const QString label = examBody == u"JAMB"   ? QStringLiteral("UTME")
                              : examBody == u"WAEC" ? QStringLiteral("WASSCE")
                              : examBody == u"NECO" ? QStringLiteral("NECO SSCE")
                                                    : examBody;
        Json progress = service_->progress();
        progress["countdown"] = Json::array({Json{{"label", label},
                                                  {"days", today.daysTo(date)},
                                                  {"date", date.toString(Qt::ISODate)},
                                                  {"exam_body", examBody}}});
        service_->setProgress(progress);
        progress["server_time"] = qb::isoUtc(service_->now());
        return Reply::json(Json{{"progress", progress}, {"server_time", qb::isoUtc(service_->now())}});
    });

    packs_ = std::make_unique<FakePacks>(*service_, newX25519().publicKey);
    packs_->sealPerRequest([this](const Request& request) { return deviceKeyOf(request.header("Authorization")); });
    for (const DemoSubject& subject : content_.subjects()) packs_->publish(subject.pack);

    examServer_ = std::make_unique<FakeExamServer>(QHostAddress(QHostAddress::LocalHost), demoServiceSigningKey());
    examServer_->setIdentity(31, kSchoolId, school()["name"].get<QString>(), QStringLiteral("Demo exam server"));
    examServer_->setToken(demoSessionToken());
    Json studentOnServer = {{"student", student()},
                            {"account", {{"kind", "student"}, {"id", kStudentId}, {"name", student()["name"]},
                                         {"logins", {studentLogin()}}, {"school", school()}}},
                            {"school", school()}};
    examServer_->addAccount(studentLogin(), options_.studentPassword, studentOnServer);
    examServer_->addAccount(teacherLogin(), options_.teacherPassword, Json{{"account", teacherAccount()}});

    // The sample school's tests, on the service and on its exam server; they
    // open and close, and their results were handed in, at times laid out
    // from the first start on, as the history is.
    school_ = std::make_unique<FakeSchoolRoutes>(*service_);
    examSchool_ = std::make_unique<FakeSchoolRoutes>(*examServer_);
    for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) {
        routes->school = school();
        routes->heldResults = true;
        for (const DemoSchoolTest& test : content_.schoolTests())
            routes->addTest(test.metaAt(anchor_), test.questions, test.sealed);
    }
    for (const DemoSchoolTest& test : content_.schoolTests())
        sampleAttempts_.insert(test.meta.value("uuid", QString()), test.meta.value("attempts_used", qint64(0)));
    for (const DemoSchoolResult& result : content_.schoolResults()) sampleResults_.append(result.at(anchor_));

    installTeacherSchool();
    loadState();
    records_->onChanged = [this] {
        handStudentsTheirResults();
        saveState();
    };
    handStudentsTheirResults();

    if (!service_->listen(false, options_.servicePort))
        throw DemoServiceError(QStringLiteral("The online service could not listen on 127.0.0.1:%1. Is another copy "
                                              "of the demo service running?")
                                   .arg(options_.servicePort)
                                   .toStdString());
    if (!examServer_->listen(options_.examServerPort))
        throw DemoServiceError(QStringLiteral("The exam server could not listen on 127.0.0.1:%1.")
                                   .arg(options_.examServerPort)
                                   .toStdString());
    if (!examServer_->startResponder(options_.discoveryPort))
        throw DemoServiceError(QStringLiteral("The exam server's discovery could not listen on UDP 127.0.0.1:%1.")
                                   .arg(options_.discoveryPort)
                                   .toStdString());
    // The sample book and the videos' player pages, at the port just taken.
    installDemoLibrary(*service_, *study_);
    installDemoTessel(*service_, [this](const QByteArray& authorization) {
        if (!authorization.startsWith("Bearer ")) return false;
        const auto found = sessions_.constFind(QString::fromUtf8(authorization.mid(7)));
        return found != sessions_.constEnd() && found->login == teacherLogin();
    }, [this](qint64 lessonId) { return content_.lesson(lessonId); });
    teaching_ = installDemoTeaching(*service_, *teacher_, *records_, kTeacherId);
    live_ = std::make_unique<DemoLive>(*service_, *examServer_);
    // The tests published before a restart are under way again, and those
    // the student handed in show as handed in on both peers.
    for (const QString& uuid : std::as_const(published_)) {
        live_->showPublished(school_->testMeta(uuid), liveStudent_);
        if (records_->handInsOf(uuid, kStudentId) > 0) live_->handedIn(Json{{"assessment_uuid", uuid}});
    }
    followStudentSittings();
    // A demo build's search broadcasts on loopback only.
    loopbackBroadcast_ = examServer_->answerLoopbackBroadcast();
    started_ = true;
}

namespace {

// The sample question's picture: a right-angled triangle with legs 3 and 4.
QByteArray trianglePicture() {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawPolygon(QPolygonF{QPointF(30, 150), QPointF(210, 150), QPointF(30, 30)});
    painter.drawText(QPointF(110, 172), QStringLiteral("4 cm"));
    painter.drawText(QPointF(4, 95), QStringLiteral("3 cm"));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void DemoService::installTeacherSchool() {
    QFile file(QStringLiteral(":/demo/content/teacher.json"));
    if (!file.open(QIODevice::ReadOnly)) throw DemoServiceError("The sample teacher school is missing.");
    Json sample;
    try {
        sample = qb::parseJson(file.readAll());
    } catch (const std::exception& e) {
        throw DemoServiceError(std::string("The sample teacher school could not be read: ") + e.what());
    }
    const QString picture = QString::fromLatin1(qb::base64(trianglePicture()));
    for (Json& question : sample["questions"])
        if (question.contains("image") && question["image"].is_object()) question["image"]["data"] = picture;

    teacher_ = std::make_unique<FakeTeacherRoutes>(*service_);
    examTeacher_ = std::make_unique<FakeTeacherRoutes>(*examServer_);
    teacher_->studentForm = [this](const Request& request) { return school_->answerSync(request); };
    examTeacher_->studentForm = [this](const Request& request) { return examSchool_->answerSync(request); };
    for (FakeTeacherRoutes* routes : {teacher_.get(), examTeacher_.get()}) {
        routes->roster = sample["roster"];
        routes->rosterHash = sample["roster_hash"];
        routes->subjects = sample["subjects"];
        routes->seasons = sample["seasons"];
        routes->now = sample["now"];
        routes->reminders = sample["reminders"];
    }
    // The teacher's own reminders live on the service; the rules a sync
    // hands down are the timetable's and those reminders', kept in step.
    reminders_ = std::make_unique<FakeReminderRoutes>(*service_);
    for (const Json& body : sample["service_reminders"]) reminders_->add(body);
    const Json timetable = sample["reminders"];
    reminders_->changed = [this, timetable] {
        Json rules = timetable;
        for (const Json& rule : reminders_->rules()) rules.push_back(rule);
        teacher_->reminders = rules;
        examTeacher_->reminders = rules;
    };
    reminders_->changed();
    // Notes and books come down with the first sync; a material that goes up
    // is published when the teacher asks, and its file is taken.
    const Json materials = sample["materials"];
    teacher_->onSync = [this](const Json& body) {
        for (const Json& material : body.value("materials", Json::array()))
            if (material.contains("uuid") && material["uuid"].is_string())
                teacher_->acceptFile(material["uuid"].get<QString>());
    };
    teacher_->tweak = [this, sample, materials](Json& reply, const Json& body) {
        QHash<QString, bool> publish;
        for (const Json& material : body.value("materials", Json::array()))
            publish.insert(material.value("uuid", QString()), material.value("published", Json(false)) == Json(true));
        for (Json& item : reply["accepted"])
            if (item.value("kind", QString()) == QLatin1String("material"))
                item["published"] = publish.value(item.value("uuid", QString()));
        handMaterialsToStudents(body.value("materials", Json::array()), reply.value("accepted", Json::array()));
        if (body.value("cursor", qint64(-1)) != 0) return;
        reply["materials"] = materials;
    };
    for (FakeTeacherRoutes* routes : {teacher_.get(), examTeacher_.get()}) {
        installDemoImports(*routes, kTeacherId, [this] { return service_->now(); },
                           [this](Json question) { records_->keepQuestion(std::move(question)); });
        approveTeachersQuestions(*routes, kTeacherId);
    }
    // The school's questions, assessments and hand-ins, kept as the teacher
    // changes them and read back by every computer from either peer.
    records_ = std::make_unique<DemoSchoolRecords>(sample, *service_,
                                                   [this](qint64 id) { return content_.pastQuestion(id); });
    records_->serve(*teacher_);
    records_->serve(*examTeacher_);
    handPublishedTestsToStudents(sample);
    handSampleMaterialsToStudents(materials);
    // The import page's sample paper and spreadsheet template.
    serveQuestionTemplates(*service_);
    teacher_->school = sample["school"];
    teacher_->school["id"] = kSchoolId;
    teacher_->school["name"] = school()["name"];
    teacher_->scoreBook = sample["score_book"];
    // Scoreloft takes the demo teacher's sheets at the present time, so a
    // sent sheet reads "Sent to Scoreloft just now".
    teacher_->scoresAnswer = [this](const Json& body, int) {
        const Json reply = sendScores(body, teacher_->scoreBook, isoUtc(QDateTime::currentDateTimeUtc()));
        saveState();
        return std::optional(FakeTeacherRoutes::Reply::json(reply));
    };
}

void DemoService::handPublishedTestsToStudents(const Json& sample) {
    // A test the teacher publishes reaches the demo student's school sync on
    // both peers; a later change to it goes out as its new version.
    records_->subjects = sample["subjects"];
    // The live view's row names the student as the school's roster does.
    Json& sitter = liveStudent_;
    sitter = student();
    const Json roster = sample.value("roster", Json::object());
    for (const Json& s : roster.value("students", Json::array()))
        if (s.value("id", Json()) == sitter["id"]) {
            sitter["admission_no"] = s.value("admission_no", Json());
            sitter["class_id"] = s.value("class_id", Json());
            for (const Json& c : roster.value("classes", Json::array()))
                if (c.value("id", Json()) == s.value("class_id", Json())) sitter["class"] = c.value("name", Json());
        }
    records_->onPublished = [this](const Json& meta, const Json& questions) {
        const QString uuid = meta.value("uuid", QString());
        published_.insert(uuid);
        Json counted = meta;
        counted["attempts_used"] = records_->handInsOf(uuid, kStudentId);
        for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) routes->addTest(counted, questions, false);
        if (live_) live_->showPublished(meta, liveStudent_);
    };
}

void DemoService::followStudentSittings() {
    // The teacher's live view shows the demo student's sittings of the
    // published tests as they go: the check-ins, pictures and hand-ins that
    // reach either peer, and the teacher's actions in the check-ins' answers.
    for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) {
        routes->checkInAnswer = [this](const QString& uuid, const Json& body) { return live_->checkIn(uuid, body); };
        routes->onHandIn = [this](const Json& handIn) {
            takeHandIn(handIn);
            live_->handedIn(handIn);
        };
        routes->onFrame = [this](const FakeSchoolRoutes::Frame& frame) {
            live_->framed(frame.testUuid, frame.sittingId, frame.kind, frame.image);
        };
    }
}

void DemoService::takeHandIn(const Json& handIn) {
    // One school behind both peers: a hand-in that reached either is the
    // school's, counted once, and both hand out what follows from it.
    const QString id = handIn.value("id", QString());
    if (id.isEmpty() || handIns_.contains(id)) return;
    if (!records_->takeHandIn(handIn)) {
        // A sample test of the student's school: kept for the attempt count
        // and listed as a result the teacher has not released.
        handIns_.insert(id, handIn);
        handStudentsTheirResults();
        saveState();
        return;
    }
    handIns_.insert(id, Json{{"id", id}, {"assessment_uuid", handIn.value("assessment_uuid", Json())}, {"school", true}});
}

bool DemoService::forStudent(const Json& material) const {
    // For the demo student's class, for the student, or for everyone.
    const Json classes = material.value("class_ids", Json::array());
    const Json students = material.value("student_ids", Json::array());
    bool meant = classes.empty() && students.empty();
    for (const Json& id : classes) meant = meant || id == liveStudent_.value("class_id", Json());
    for (const Json& id : students) meant = meant || id == Json(kStudentId);
    return meant;
}

Json DemoService::studentMaterial(const Json& material, qint64 version, const QString& publishedAt) const {
    QString subject;
    for (const Json& s : records_->subjects)
        if (s.value("id", Json()) == material.value("subject_id", Json())) subject = s.value("name", QString());
    return Json{{"uuid", material.value("uuid", Json())},
                {"version", version},
                {"kind", material.value("kind", Json("note"))},
                {"title", material.value("title", Json(""))},
                {"description", material.value("description", Json())},
                {"subject_id", material.value("subject_id", Json())},
                {"subject", subject.isEmpty() ? Json() : Json(subject)},
                {"body", material.value("body", Json())},
                {"link", material.value("link", Json())},
                {"author", material.value("author", teacherAccount()["name"])},
                {"published_at", publishedAt}};
}

void DemoService::handSampleMaterialsToStudents(const Json& sample) {
    // The sample's notes and books published for the student are theirs
    // from the first start on, as if sent before the demo began; one with a
    // file stays the teachers' (its file is not on the demo).
    for (const Json& material : sample) {
        const QString uuid = material.value("uuid", QString());
        if (uuid.isEmpty() || material.contains("file") || material.value("deleted", false) || !forStudent(material)
            || !material.value("published_at", Json()).is_string())
            continue;
        studentMaterials_.insert(uuid, studentMaterial(material, material.value("version", qint64(1)),
                                                       material["published_at"].get<QString>()));
    }
    for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) routes->materials = studentMaterialsJson();
}

void DemoService::handMaterialsToStudents(const Json& sent, const Json& accepted) {
    // A note or book published for the demo student's class (or for the
    // student, or for everyone) reaches the student's school sync on both peers.
    QHash<QString, qint64> versions;
    for (const Json& item : accepted)
        if (item.value("kind", QString()) == QLatin1String("material"))
            versions.insert(item.value("uuid", QString()), item.value("version", qint64(1)));
    bool moved = false;
    for (const Json& material : sent) {
        const QString uuid = material.value("uuid", QString());
        if (!versions.contains(uuid)) continue;
        // An edit without a wish leaves it published as it was.
        const Json wish = material.value("published", Json());
        const bool published = wish.is_boolean() ? wish.get<bool>() : studentMaterials_.contains(uuid);
        const bool shown = forStudent(material) && published && !material.value("deleted", false);
        moved = moved || shown || studentMaterials_.contains(uuid);
        if (!shown) {
            studentMaterials_.remove(uuid);
            continue;
        }
        Json kept = studentMaterial(material, versions.value(uuid), isoUtc(service_->now()));
        kept["author"] = teacherAccount()["name"];
        studentMaterials_.insert(uuid, std::move(kept));
    }
    if (!moved) return;
    for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) routes->materials = studentMaterialsJson();
    saveState();
}

void DemoService::handStudentsTheirResults() {
    Json results = Json::array();
    for (const Json& result : sampleResults_) results.push_back(result);
    QHash<QString, qint64> sampleHandIns;
    for (const Json& handIn : handIns_) {
        if (handIn.value("school", false)) continue;
        const QString uuid = handIn.value("assessment_uuid", QString());
        ++sampleHandIns[uuid];
        results.push_back(Json{{"id", handIn.value("id", Json())},
                               {"assessment_uuid", uuid},
                               {"released", false},
                               {"submitted_at", handIn.value("submitted_at", Json())}});
    }
    // The results of the tests the student was given (the sample's older
    // hand-ins of the teacher's tests stay the teacher's).
    for (const Json& result : records_->studentResults(kStudentId))
        if (published_.contains(result.value("assessment_uuid", QString()))) results.push_back(result);
    schoolResults_ = results;
    if (learned_) updateProgress();
    for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) {
        routes->results.clear();
        for (const Json& result : results) routes->results.append(result);
        for (auto it = sampleAttempts_.cbegin(); it != sampleAttempts_.cend(); ++it)
            if (routes->hasTest(it.key())) routes->testMeta(it.key())["attempts_used"] = it.value() + sampleHandIns.value(it.key());
        for (const QString& uuid : published_)
            if (routes->hasTest(uuid)) routes->testMeta(uuid)["attempts_used"] = records_->handInsOf(uuid, kStudentId);
    }
}

void DemoService::updateProgress() {
    // The service's current progress (hidden subjects, exam target) with
    // what the received work changes worked out afresh from the history.
    Json base = service_->progress();
    for (const char* key : {"mistakes", "seen", "topics", "streak", "summary"}) base[key] = history_.value(key, Json());
    Json progress = learned_->progress(base, service_->now());
    // The school sittings are the student's too: each result the school
    // sync lists, its marks once released, in the history among the rest.
    if (auto history = progress.find("summary"); history != progress.end() && history->is_object()) {
        Json& rows = (*history)["history"];
        if (!rows.is_array()) rows = Json::array();
        for (const Json& result : schoolResults_) {
            const QString uuid = result.value("assessment_uuid", QString());
            Json meta = Json::object();
            for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()})
                if (routes->hasTest(uuid)) meta = routes->testMeta(uuid);
            const bool released = result.value("released", false);
            Json row = Json{{"id", result.value("id", Json())},
                            {"mode", "school_exam"},
                            {"title", meta.value("title", QStringLiteral("School test"))},
                            {"questions", result.value("total", meta.value("question_count", qint64(0)))},
                            {"correct", released ? result.value("correct", qint64(0)) : qint64(0)},
                            {"submitted_at", result.value("submitted_at", Json())}};
            if (!released) row["score"] = "Waiting for your teacher";
            if (row["id"].is_string() && row["submitted_at"].is_string()) rows.push_back(row);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
            return qb::parseIso(a.value("submitted_at", QString())).value_or(QDateTime()) >
                   qb::parseIso(b.value("submitted_at", QString())).value_or(QDateTime());
        });
    }
    service_->setProgress(progress);
}

void DemoService::loadState() {
    if (options_.dataDir.isEmpty()) return;
    if (!QDir().mkpath(options_.dataDir))
        throw DemoServiceError(QStringLiteral("The data folder %1 could not be made.").arg(options_.dataDir).toStdString());
    QFile file(QDir(options_.dataDir).filePath(stateFileName()));
    if (!file.exists()) {
        // Kept from the first start on: the exam server's key with the rest.
        saveState();
        return;
    }
    Json state;
    try {
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("it cannot be opened");
        state = qb::parseJson(file.readAll());
        if (!state.is_object()) throw std::runtime_error("it is not a JSON object");
    } catch (const std::exception& e) {
        throw DemoServiceError(QStringLiteral("The demo's saved state in %1 could not be read (%2). Move it away to "
                                              "start afresh.")
                                   .arg(file.fileName(), QString::fromUtf8(e.what()))
                                   .toStdString());
    }
    // The exam server keeps its key across restarts, so a computer linked to
    // it does not see a different server at the same address.
    const auto serverPublic = qb::fromBase64(state.value("exam_server_public_key", QString()).toLatin1());
    const auto serverSecret = qb::fromBase64(state.value("exam_server_secret_key", QString()).toLatin1());
    const bool keyKept = serverPublic && serverSecret && serverPublic->size() == crypto_sign_PUBLICKEYBYTES
                         && serverSecret->size() == crypto_sign_SECRETKEYBYTES;
    if (keyKept) examServer_->setKey(Ed25519Pair{*serverPublic, *serverSecret});
    for (const Json& session : state.value("sessions", Json::array())) {
        if (!session.is_object()) continue;
        const QString token = session.value("token", QString());
        const QString login = session.value("login", QString());
        const auto key = qb::fromBase64(session.value("device_public_key", QString()).toLatin1());
        if (token.isEmpty() || login.isEmpty() || !key || key->size() != crypto_box_PUBLICKEYBYTES) continue;
        sessions_.insert(token, Session{login, *key});
        service_->acceptToken(token);
    }
    for (const Json& sitting : state.value("sittings", Json::array())) {
        if (!sitting.is_object() || !sitting.contains("id")) continue;
        study_->holdSitting(sitting);
        learned_->receive(sitting);
        received_.append(sitting);
    }
    updateProgress();
    // The school as the teachers and students left it: its records, the
    // hand-ins, the score book, and the exam server's sign-ins.
    records_->restore(state.value("school", Json()));
    for (const Json& uuid : state.value("handed_out", Json::array())) {
        if (!uuid.is_string()) continue;
        const Json form = records_->studentForm(uuid.get<QString>(), records_->subjects);
        if (form["meta"].value("title", Json()).is_string()) records_->onPublished(form["meta"], form["questions"]);
    }
    for (const Json& handIn : state.value("hand_ins", Json::array()))
        if (handIn.is_object() && !handIn.value("id", QString()).isEmpty()) handIns_.insert(handIn["id"].get<QString>(), handIn);
    if (const Json book = state.value("score_book", Json()); book.is_object()) teacher_->scoreBook = book;
    // The notes and books as the teachers left them, the samples among
    // them (a folder kept from before the samples were handed out gets them).
    if (state.value("sample_materials", Json()) == Json(true)) studentMaterials_.clear();
    for (const Json& material : state.value("materials", Json::array()))
        if (material.is_object() && !material.value("uuid", QString()).isEmpty())
            studentMaterials_.insert(material["uuid"].get<QString>(), material);
    for (FakeSchoolRoutes* routes : {school_.get(), examSchool_.get()}) routes->materials = studentMaterialsJson();
    if (const QString token = state.value("exam_server_token", QString()); !token.isEmpty()) examServer_->setToken(token);
    if (!keyKept) saveState();
}

Json DemoService::studentMaterialsJson() const {
    Json list = Json::array();
    for (const Json& material : studentMaterials_) list.push_back(material);
    return list;
}

std::optional<QDateTime> DemoService::storedAnchor() const {
    if (options_.dataDir.isEmpty()) return std::nullopt;
    QFile file(QDir(options_.dataDir).filePath(stateFileName()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    try {
        const Json state = qb::parseJson(file.readAll());
        const QDateTime at = QDateTime::fromString(state.value("anchored_at", QString()), Qt::ISODateWithMs);
        if (at.isValid()) return at;
    } catch (const std::exception&) {
        // loadState says what is wrong with the file.
    }
    return std::nullopt;
}

void DemoService::saveState() const {
    if (options_.dataDir.isEmpty()) return;
    Json sessions = Json::array();
    for (auto it = sessions_.cbegin(); it != sessions_.cend(); ++it)
        sessions.push_back(Json{{"token", it.key()},
                                {"login", it->login},
                                {"device_public_key", QString::fromLatin1(qb::base64(it->devicePublicKey))}});
    Json sittings = Json::array();
    for (const Json& sitting : received_) sittings.push_back(sitting);
    // Written whole to a new file that then replaces the old one: a crash
    // leaves the previous state, never half of one.
    Json handIns = Json::array();
    for (const Json& handIn : handIns_) handIns.push_back(handIn);
    Json handedOut = Json::array();
    for (const QString& uuid : published_) handedOut.push_back(uuid);
    const Json state = {
        {"sessions", sessions},
        {"sittings", sittings},
        {"school", records_ ? records_->state() : Json()},
        {"hand_ins", handIns},
        {"handed_out", handedOut},
        {"score_book", teacher_ ? teacher_->scoreBook : Json()},
        {"exam_server_token", examServer_->token()},
        {"anchored_at", isoUtc(anchor_)},
        {"materials", studentMaterialsJson()},
        {"sample_materials", true},
        {"exam_server_public_key", QString::fromLatin1(qb::base64(examServer_->key().publicKey))},
        {"exam_server_secret_key", QString::fromLatin1(qb::base64(examServer_->key().secretKey))},
    };
    // It holds the demo exam server's private key: readable by its owner only.
    QSaveFile file(QDir(options_.dataDir).filePath(stateFileName()));
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(qb::dumpJson(state)) < 0 || !file.commit())
        qWarning("qb_demo_service: the state could not be saved in %s", qPrintable(options_.dataDir));
}

QUrl DemoService::serviceUrl() const { return service_ ? service_->baseUrl() : QUrl(); }

QString DemoService::examServerUrl() const { return examServer_ ? examServer_->url() : QString(); }

quint16 DemoService::discoveryPort() const { return examServer_ ? examServer_->responderPort() : 0; }

QStringList DemoService::banner() const {
    QStringList lines;
    lines << QStringLiteral("Quillbrook demo service")
          << QStringLiteral("  online service  %1").arg(serviceUrl().toString())
          << QStringLiteral("  exam server     %1 (%2), discovery on UDP 127.0.0.1:%3%4")
                 .arg(examServerUrl(), school()["name"].get<QString>())
                 .arg(discoveryPort())
                 .arg(loopbackBroadcast_ ? QStringLiteral(" and 127.255.255.255") : QString())
          << QStringLiteral("  content         %1 subjects, %2 questions, %3 school tests")
                 .arg(content_.subjects().size())
                 .arg(content_.questionCount())
                 .arg(content_.schoolTests().size())
          << QStringLiteral("  student         login %1  password %2").arg(studentLogin(), options_.studentPassword)
          << QStringLiteral("  teacher         login %1  password %2").arg(teacherLogin(), options_.teacherPassword);
    return lines;
}

} // namespace qb::test
