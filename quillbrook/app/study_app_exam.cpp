// The exam sittings of StudyApp: past papers and UTME mocks on the exam
// clock, their hand-in and the exams remembered on this computer.

#include "quillbrook/app/study_app.h"
#include "quillbrook/app/kv_keys.h"

#include "quillbrook/core/clock.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/exam/exam_section.h"
#include "quillbrook/exam/utme_choice_exception.h"
#include "quillbrook/exam/utme_draw.h"
#include "quillbrook/practice/engine/practice_draw.h"
#include "quillbrook/practice/question_bank.h"

#include <QRandomGenerator>

#include <cstdlib>

namespace qb {

namespace {

const QString kKvActiveExam = QStringLiteral("active_exam");
const QString kKvExamRecent = QStringLiteral("exam_recent");
const QString kKvExamClock = QStringLiteral("exam_clock");
constexpr int kExamsRemembered = 5;
// The high-water mark is written back once it has moved this far, and at
// every save of the sitting.
constexpr qint64 kMarkWriteMs = 1000;

QString examKvKey(const QString& id) { return QStringLiteral("exam:") + id; }

std::optional<Sitting> examSittingAt(AppDb& db, const QString& key) {
    const auto json = db.getJson(key);
    if (!json || !json->is_object()) return std::nullopt;
    try {
        return Sitting::fromJson(*json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QStringList recentExamIds(AppDb& db) {
    QStringList ids;
    const auto kept = db.getJson(kKvExamRecent);
    if (!kept || !kept->is_object() || !kept->contains("ids") || !(*kept)["ids"].is_array()) return ids;
    for (const Json& id : (*kept)["ids"])
        if (id.is_string()) ids.append(id.get<QString>());
    return ids;
}

} // namespace

// ---- Exam clock ----------------------------------------------------------------

namespace {

// kv "exam_clock": sitting id -> {"at", "wall"}; an older plain time is a mark
// taken when the sitting's time and the wall clock's were the same.
std::optional<ExamClock::Mark> markFromJson(const Json& value) {
    if (value.is_string()) {
        const auto at = parseIso(value.get<QString>());
        if (at) return ExamClock::Mark{*at, *at};
        return std::nullopt;
    }
    if (!value.is_object()) return std::nullopt;
    const auto at = value.contains("at") && value["at"].is_string() ? parseIso(value["at"].get<QString>()) : std::nullopt;
    const auto wall = value.contains("wall") && value["wall"].is_string() ? parseIso(value["wall"].get<QString>()) : std::nullopt;
    if (!at) return std::nullopt;
    return ExamClock::Mark{*at, wall.value_or(*at)};
}

Json marksJson(const QHash<QString, ExamClock::Mark>& marks) {
    Json json = Json::object();
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        json[it.key().toStdString()] = Json{{"at", isoUtc(it->at)}, {"wall", isoUtc(it->wall)}};
    return json;
}

} // namespace

ExamClock& StudyApp::examClock() const {
    if (!examClock_) examClock_ = std::make_unique<ExamClock>(clock());
    return *examClock_;
}

QDateTime StudyApp::examNow(const Sitting* sitting) const {
    // A sitting starts on the trusted clock, so its stamps are the
    // server's time as far as the session knows it.
    if (!sitting || sitting->id.isEmpty()) return trustedNow();
    if (!clockMarksRead_ && db_ && db_->isOpen()) {
        clockMarksRead_ = true;
        if (const auto kept = db_->getJson(kKvExamClock); kept && kept->is_object())
            for (const auto& [id, value] : kept->items())
                if (const auto mark = markFromJson(value)) clockMarksKept_.insert(QString::fromStdString(id), *mark);
    }
    const auto kept = clockMarksKept_.constFind(sitting->id);
    const std::optional<ExamClock::Mark> was =
        kept == clockMarksKept_.constEnd() ? std::nullopt : std::optional<ExamClock::Mark>(*kept);
    const ExamClock::Mark now = examClock().markFor(sitting->id, was, was ? std::nullopt : std::optional(trustedNow()));
    clockMarks_.insert(sitting->id, now);
    // Kept again once the sitting's time has moved, or the wall clock has
    // been set, since the kept mark.
    const bool moved = !was || was->at.msecsTo(now.at) >= kMarkWriteMs ||
                       std::llabs(was->at.msecsTo(was->wall) - now.at.msecsTo(now.wall)) >= kMarkWriteMs;
    if (moved) keepClockMark(sitting->id, now);
    return now.at;
}

void StudyApp::keepClockMark(const QString& sittingId, const ExamClock::Mark& mark) const {
    if (!db_ || !db_->isOpen()) return;
    clockMarksKept_.insert(sittingId, mark);
    db_->putJson(kKvExamClock, marksJson(clockMarksKept_));
}

void StudyApp::dropClockMark(const QString& sittingId) {
    clockMarks_.remove(sittingId);
    examClock().forget(sittingId);
    if (clockMarksKept_.remove(sittingId) == 0 || !db_ || !db_->isOpen()) return;
    if (clockMarksKept_.isEmpty()) db_->remove(kKvExamClock);
    else db_->putJson(kKvExamClock, marksJson(clockMarksKept_));
}

std::chrono::milliseconds StudyApp::timeLeft(const Sitting& given) const {
    // The invigilator moves the deadline of the sitting on screen.
    const bool onScreen = schoolOnScreen_ && given.mode == QLatin1String("school") && schoolOnScreen_->id == given.id;
    const Sitting& sitting = onScreen ? *schoolOnScreen_ : given;
    if (!sitting.deadlineAt) return std::chrono::milliseconds(0);
    const qint64 left = examNow(&sitting).msecsTo(*sitting.deadlineAt);
    return std::chrono::milliseconds(std::max<qint64>(0, left));
}

// ---- Exam sittings -------------------------------------------------------------

std::optional<Sitting> StudyApp::activeExam() {
    if (!db_ || !db_->isOpen()) return std::nullopt;
    return examSittingAt(*db_, kKvActiveExam);
}

std::optional<Sitting> StudyApp::activeSchool() {
    if (!db_ || !db_->isOpen()) return std::nullopt;
    return examSittingAt(*db_, kv::activeSchool);
}

void StudyApp::saveExam(const Sitting& sitting) {
    requireOpen();
    if (const Sitting* own = ownOnScreen(sitting)) storeExam(*own);
    else storeExam(sitting);
}

void StudyApp::storeExam(const Sitting& sitting) {
    requireOpen();
    const bool school = sitting.mode == QLatin1String("school");
    db_->db().transact([&] {
        db_->putJson(school ? kv::activeSchool : kKvActiveExam, sitting.toJson());
        if (clockMarks_.contains(sitting.id)) {
            examNow(&sitting);
            keepClockMark(sitting.id, clockMarks_.value(sitting.id));
        }
    });
}

Sitting StudyApp::submitExam(Sitting sitting, bool timeUp) {
    requireOpen();
    if (const Sitting* own = ownOnScreen(sitting)) sitting = *own;
    QDateTime at = examNow(&sitting);
    if (sitting.deadlineAt && at > *sitting.deadlineAt) at = *sitting.deadlineAt;
    sitting.submittedAt = at;
    sitting.timeUp = timeUp;
    if (sitting.mode != QLatin1String("school")) {
        try {
            db_->db().transact([&] {
                db_->remove(kKvActiveExam);
                rememberExam(sitting);
            });
        } catch (const DbException& e) {
            if (!e.damaged()) throw;
            handInMetDamage(e, UnsavedHandIn{sitting.id, dumpJson(sitting.toJson()), trustedNow(), std::nullopt,
                                             std::nullopt});
        }
    }
    dropClockMark(sitting.id); // a handed-in sitting's time no longer moves
    return finish(std::move(sitting));
}

void StudyApp::rememberExam(const Sitting& sitting) {
    db_->putJson(examKvKey(sitting.id), sitting.toJson());
    QStringList ids = recentExamIds(*db_);
    ids.removeAll(sitting.id);
    ids.prepend(sitting.id);
    while (ids.size() > kExamsRemembered) db_->remove(examKvKey(ids.takeLast()));
    Json list = Json::array();
    for (const QString& id : ids) list.push_back(id);
    db_->putJson(kKvExamRecent, Json{{"ids", list}});
}

QList<Sitting> StudyApp::recentExams() {
    QList<Sitting> exams;
    if (!db_ || !db_->isOpen()) return exams;
    for (const QString& id : recentExamIds(*db_)) {
        if (exams.size() == kExamsRemembered) break;
        if (auto exam = examSittingAt(*db_, examKvKey(id))) exams.append(std::move(*exam));
    }
    return exams;
}

std::optional<Sitting> StudyApp::examResult(const QString& id) {
    if (!db_ || !db_->isOpen() || id.isEmpty()) return std::nullopt;
    return examSittingAt(*db_, examKvKey(id));
}

std::optional<Sitting> StudyApp::unseenExam() {
    if (!db_ || !db_->isOpen()) return std::nullopt;
    const auto id = db_->getText(kv::examUnseen);
    if (!id || id->isEmpty()) return std::nullopt;
    return examResult(*id);
}

void StudyApp::seenExam(const QString& id) {
    requireOpen();
    if (db_->getText(kv::examUnseen) == id) db_->remove(kv::examUnseen);
    notifyListeners();
}

Sitting StudyApp::startPaperExam(const SubjectInfo& subject, const PaperInfo& paper) {
    requireOpen();
    if (auto running = activeExam()) return *running;
    const QList<qint64> ids = paperQuestionIds(*packs_, subject.subjectId, paper.paperId);
    if (ids.isEmpty())
        throw UtmeChoiceException(paper.label() + QStringLiteral(" has no questions on this device yet."));

    Sitting sitting;
    sitting.id = uuidV7(clock());
    sitting.mode = QStringLiteral("exam");
    QStringList title;
    if (!paper.examBody.isEmpty()) title << paper.examBody;
    title << subject.name << QString::number(paper.year);
    sitting.title = title.join(QLatin1Char(' '));
    sitting.skin = paper.examBody == QLatin1String("JAMB") ? QStringLiteral("jamb") : QStringLiteral("cbt");
    sitting.questionIds = ids;
    const int minutes = rules().paperMinutes(paper.examBody, subject.code, int(ids.size()));
    const QList<ExamSection> sections{{subject.subjectId, subject.name, 0, int(ids.size())}};
    sitting.criteria = Json{{"kind", "paper"},
                            {"paper_id", paper.paperId},
                            {"subject_id", subject.subjectId},
                            {"title", sitting.title},
                            {"minutes", minutes},
                            {"sections", ExamSection::listToJson(sections)},
                            {"candidate_no", candidateNo()}};
    sitting.startedAt = examNow(&sitting);
    sitting.deadlineAt = sitting.startedAt->addSecs(qint64(minutes) * 60);
    saveExam(sitting);
    notifyListeners();
    return sitting;
}

Sitting StudyApp::startUtme(const QList<qint64>& subjectIds, const QString& formatKey) {
    requireOpen();
    if (auto running = activeExam()) return *running;
    UtmePlanner& planner = utme();
    const QList<UtmePlanEntry> plan = planner.check(subjectIds, formatKey);
    const UtmeFormat format = *planner.rules().format(formatKey);
    const int maxOptions = planner.rules().maxOptions;
    SeededRandom random(QRandomGenerator::global()->generate64());
    const UtmeDraw draw = drawUtme(
        plan, [&](qint64 subjectId) { return examPool(*bank_, subjectId, maxOptions); },
        planner.rules().preferExamBody, random);

    Sitting sitting;
    sitting.id = uuidV7(clock());
    sitting.mode = QStringLiteral("exam");
    sitting.title = QStringLiteral("UTME practice (JAMB-style)");
    sitting.skin = QStringLiteral("jamb");
    sitting.questionIds = draw.questionIds;
    sitting.criteria = Json{{"sections", ExamSection::listToJson(draw.sections)},
                            {"format", format.key},
                            {"candidate_no", candidateNo()}};
    sitting.startedAt = examNow(&sitting);
    sitting.deadlineAt = sitting.startedAt->addSecs(qint64(format.minutes) * 60);
    saveExam(sitting);
    notifyListeners();
    return sitting;
}

QString StudyApp::candidateNo() const {
    const QString student = student_ ? student_->id.value_or(student_->name) : QString();
    return candidateNumber(student, today());
}

UtmePlanner& StudyApp::utme() {
    requireOpen();
    if (!utme_ || utmeFor_ != snapshot_) {
        const QSet<qint64> hidden = snapshot_ ? snapshot_->hiddenSubjectIds() : QSet<qint64>();
        const UtmeRules utmeRules = rules().utme;
        QuestionBank* bank = bank_.get();
        const int maxOptions = utmeRules.maxOptions;
        utme_ = std::make_shared<UtmePlanner>(bank_->subjects(), hidden, utmeRules, [bank, maxOptions](qint64 id) {
            return int(examPool(*bank, id, maxOptions).size());
        });
        utmeFor_ = snapshot_;
    }
    return *utme_;
}

} // namespace qb
