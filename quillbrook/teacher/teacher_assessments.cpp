// The session's services for assessments, the marking of written answers,
// who may change or mark what, and the school's data that the school sync
// keeps in teacher.db's key-value table.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/uuid.h"
#include "quillbrook/teacher/record_json.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

const QString kSubjects = QStringLiteral("subjects");
const QString kSeasons = QStringLiteral("seasons");
const QString kNow = QStringLiteral("now");
const QString kRoster = QStringLiteral("roster");
const QString kReminders = QStringLiteral("reminders");
const QString kDownloadSubjects = QStringLiteral("download_subjects");

// The entry's "list": empty when the entry or its list is absent; a list
// of another kind fails.
Json listOf(const std::optional<Json>& entry) {
    if (!entry) return Json::array();
    const Json* list = records::optList(*entry, "list");
    return list ? *list : Json::array();
}

} // namespace

// ---- Assessments -----------------------------------------------------------------

QList<TAssessment> TeacherApp::assessments() {
    requireOpen();
    // Unscheduled ones come first.
    static const QDateTime unscheduled(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC);
    QList<TAssessment> out;
    for (TAssessment& a : db_->assessments())
        if (!a.deleted) out.append(std::move(a));
    std::stable_sort(out.begin(), out.end(), [](const TAssessment& a, const TAssessment& b) {
        return a.opensAt.value_or(unscheduled) > b.opensAt.value_or(unscheduled);
    });
    return out;
}

std::optional<TAssessment> TeacherApp::assessment(const QString& uuid) {
    requireOpen();
    return db_->assessment(uuid);
}

TAssessment TeacherApp::newAssessment(const QString& kind, qint64 subjectId) {
    const SchoolPeriod period = current();
    return TAssessment(uuidV7(*clock_), account_ ? std::optional<qint64>(account_->id) : std::nullopt, subjectId, kind,
                       period.term, period.seasonId, kind == QLatin1String("practice") ? 30 : 40);
}

void TeacherApp::saveAssessment(TAssessment& assessment) {
    requireOpen();
    if (!assessment.authorId && account_) assessment.authorId = account_->id;
    db_->editAssessment(assessment);
    changedHere();
}

TAssessment TeacherApp::copyAssessment(const TAssessment& assessment) {
    Json json = assessment.toJson();
    json["uuid"] = uuidV7(*clock_);
    json["version"] = 0;
    json["author_id"] = records::orNull(account_ ? std::optional<qint64>(account_->id) : std::nullopt);
    json["title"] = QStringLiteral("Copy of ") + assessment.title;
    json["published_at"] = nullptr;
    json["results_released_at"] = nullptr;
    json["publish"] = nullptr;
    json["close"] = false;
    json["release"] = false;
    json["sat"] = 0;
    json["locked"] = false;
    TAssessment copy = TAssessment::fromJson(json);
    saveAssessment(copy);
    return copy;
}

void TeacherApp::deleteAssessment(TAssessment assessment) {
    requireOpen();
    if (assessment.version != 0) {
        assessment.deleted = true;
        saveAssessment(assessment);
        return;
    }
    // Never went up: nothing to tell a server.
    db_->dropAssessment(assessment.uuid);
    notifyListeners();
}

void TeacherApp::releaseResults(TAssessment assessment) {
    assessment.release = true;
    saveAssessment(assessment);
}

qint64 TeacherApp::heldBy(const TAssessment& assessment) {
    requireOpen();
    const QSet<QString> refused = db_->refusedQuestionUuids();
    if (refused.isEmpty()) return 0;
    return std::count_if(assessment.questions.begin(), assessment.questions.end(),
                         [&](const QuestionRef& ref) { return ref.uuid && refused.contains(*ref.uuid); });
}

// ---- Marking ---------------------------------------------------------------------

QList<TResult> TeacherApp::results(const QString& assessmentUuid) {
    requireOpen();
    return db_->results(assessmentUuid);
}

bool TeacherApp::hasResults(const QString& assessmentUuid) {
    requireOpen();
    return db_->hasResults(assessmentUuid);
}

QSet<QString> TeacherApp::assessmentsWithResults() {
    requireOpen();
    return db_->assessmentsWithResults();
}

AnswerMark TeacherApp::markOf(const std::optional<QString>& answerId, const std::optional<QString>& feedback,
                              std::optional<double> marks) {
    requireOpen();
    if (answerId)
        if (const std::optional<WaitingMark> local = db_->mark(*answerId))
            return AnswerMark{local->feedback, true, local->marks};
    return AnswerMark{feedback, false, marks};
}

void TeacherApp::markAnswer(const QString& answerId, const QString& feedback, double marks) {
    requireOpen();
    // To the nearest half; std::round takes halves away from zero.
    const double halves = std::round(marks * 2) / 2;
    const QString trimmed = feedback.trimmed();
    db_->setMark(answerId, halves, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), now());
    changedHere();
}

// ---- Rights ----------------------------------------------------------------------

bool TeacherApp::canChange(std::optional<qint64> authorId) const {
    if (!account_) return false;
    return !authorId || *authorId == account_->id || account_->isAdmin();
}

bool TeacherApp::canMark(const TAssessment& assessment) const {
    if (!account_) return false;
    if (canChange(assessment.authorId)) return true;
    return assessment.delegateIds && assessment.delegateIds->contains(account_->id);
}

QString TeacherApp::authorName(std::optional<qint64> authorId) {
    if (!authorId) return QString();
    if (account_ && *authorId == account_->id) return QStringLiteral("You");
    const Roster known = roster();
    if (const auto name = known.staff.constFind(*authorId); name != known.staff.constEnd()) return *name;
    return QStringLiteral("Another teacher");
}

// ---- School data -----------------------------------------------------------------

QList<SchoolSubject> TeacherApp::subjects() {
    requireOpen();
    QList<SchoolSubject> out;
    for (const Json& entry : listOf(db_->getJson(kSubjects)))
        out.append(SchoolSubject{optString(entry, "code").value_or(QString()), readInt(entry, "id"),
                                 optString(entry, "name").value_or(QString())});
    return out;
}

QString TeacherApp::subjectName(qint64 subjectId) {
    for (const SchoolSubject& subject : subjects())
        if (subject.id == subjectId) return subject.name;
    return QStringLiteral("Subject");
}

QList<SchoolSeason> TeacherApp::seasons() {
    requireOpen();
    QList<SchoolSeason> out;
    for (const Json& entry : listOf(db_->getJson(kSeasons)))
        out.append(SchoolSeason{readInt(entry, "id"), readString(entry, "name")});
    return out;
}

QString TeacherApp::seasonName(std::optional<qint64> seasonId) {
    if (!seasonId) return QString();
    for (const SchoolSeason& season : seasons())
        if (season.id == *seasonId) return season.name;
    return QString();
}

SchoolPeriod TeacherApp::current() {
    requireOpen();
    const std::optional<Json> now = db_->getJson(kNow);
    if (!now) return {};
    return SchoolPeriod{optInt(*now, "season_id"), optInt(*now, "term").value_or(1)};
}

Roster TeacherApp::roster() {
    requireOpen();
    return Roster::fromJson(db_->getJson(kRoster).value_or(Json::object()));
}

QList<ReminderRule> TeacherApp::reminders() {
    requireOpen();
    QList<ReminderRule> out;
    for (const Json& entry : listOf(db_->getJson(kReminders)))
        if (entry.is_object()) out.append(ReminderRule::fromJson(entry));
    return out;
}

void TeacherApp::setDownloadSubjects(const QSet<qint64>& subjectIds) {
    requireOpen();
    QList<qint64> ids(subjectIds.begin(), subjectIds.end());
    std::sort(ids.begin(), ids.end());
    db_->setJson(kDownloadSubjects, Json{{"ids", records::intArray(ids)}});
    notifyListeners();
    requestSync(true);
}

QDateTime TeacherApp::trustedNow() const {
    const QDateTime here = now();
    const std::optional<QDateTime>& vouched = trusted_.time();
    return vouched && *vouched > here ? vouched->toUTC() : here;
}

} // namespace qb
