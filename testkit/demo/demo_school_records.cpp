#include "testkit/demo/demo_school_records.h"

#include "quillbrook/teacher/question_records.h"
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/sheet_rules.h"
#include "testkit/demo/demo_print.h"
#include "testkit/fake_service.h"
#include "testkit/fake_teacher_routes.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace qb::test {

namespace {

QString textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<QString>() : QString();
}

// The marks a question record counts in a total.
double countedOf(const Json& q) {
    const auto it = q.find("marks");
    return countedMarks(textOf(q, "type"), it != q.end() && it->is_number() ? it->get<double>() : 1.0);
}

} // namespace

DemoSchoolRecords::DemoSchoolRecords(const Json& sample, FakeService& service, std::function<Json(qint64)> pastQuestion)
    : service_(service), pastQuestion(std::move(pastQuestion)), roster_(sample.value("roster", Json::object())) {
    for (const Json& q : sample.value("questions", Json::array())) keep(questions_, textOf(q, "uuid"), q);
    for (const Json& a : sample.value("assessments", Json::array())) keep(assessments_, textOf(a, "uuid"), a);
    for (Json r : sample.value("results", Json::array())) {
        rescore(r);
        // The key is read before the record is moved into the call.
        const QString id = textOf(r, "id");
        keep(results_, id, std::move(r));
    }
}

void DemoSchoolRecords::serve(FakeTeacherRoutes& routes) {
    routes_ << &routes;
    routes.tweak = [this, before = routes.tweak](Json& reply, const Json& body) {
        if (before) before(reply, body);
        answer(reply, body);
    };
    for (auto it = assessments_.cbegin(); it != assessments_.cend(); ++it) offerPaper(it.key());
}

void DemoSchoolRecords::keepQuestion(Json question) {
    const QString uuid = textOf(question, "uuid");
    keep(questions_, uuid, std::move(question));
    changed();
}

void DemoSchoolRecords::changed() const {
    if (onChanged) onChanged();
}

void DemoSchoolRecords::keep(Table& table, const QString& key, Json record) {
    if (key.isEmpty()) return;
    table.insert(key, Kept{std::move(record), ++count_});
}

void DemoSchoolRecords::answer(Json& reply, const Json& body) {
    takeUploads(reply, body);
    takeMarks(reply, body);
    // Records the service made itself this round (an import's questions).
    QStringList sent;
    for (const Json& record : body.value("questions", Json::array()))
        if (record.is_object()) sent << textOf(record, "uuid");
    for (const Json& q : reply.value("questions", Json::array()))
        if (q.is_object() && !sent.contains(textOf(q, "uuid"))) keep(questions_, textOf(q, "uuid"), q);
    const Json cursor = body.value("cursor", Json(0));
    const qint64 since = cursor.is_number_integer() ? cursor.get<qint64>() : 0;
    reply["questions"] = changedSince(questions_, since);
    reply["assessments"] = changedSince(assessments_, since);
    reply["results"] = changedSince(results_, since);
    reply["cursor"] = count_;
    if (!body.value("questions", Json::array()).empty() || !body.value("assessments", Json::array()).empty()
        || !body.value("marks", Json::array()).empty())
        changed();
}

void DemoSchoolRecords::takeUploads(const Json& reply, const Json& body) {
    // The copies the service hands back in its own words (a question it
    // approved, with its author and picture key) win over the upload.
    QMap<QString, Json> own;
    for (const Json& q : reply.value("questions", Json::array()))
        if (q.is_object()) own.insert(textOf(q, "uuid"), q);
    QMap<QString, qint64> versions;
    for (const Json& item : reply.value("accepted", Json::array()))
        versions.insert(textOf(item, "kind") + u':' + textOf(item, "uuid"), item.value("version", qint64(0)));
    for (const Json& copy : reply.value("copies", Json::array()))
        versions.insert(textOf(copy, "kind") + u':' + textOf(copy, "from_uuid"), copy.value("version", qint64(0)));
    QMap<QString, QString> copiedTo;
    for (const Json& copy : reply.value("copies", Json::array()))
        copiedTo.insert(textOf(copy, "from_uuid"), textOf(copy, "uuid"));

    const std::pair<const char*, const char*> lists[] = {{"questions", "question"}, {"assessments", "assessment"}};
    for (const auto& [list, kind] : lists) {
        Table& table = std::string(list) == "questions" ? questions_ : assessments_;
        for (const Json& record : body.value(list, Json::array())) {
            if (!record.is_object()) continue;
            const QString uuid = textOf(record, "uuid");
            const auto version = versions.find(QString::fromLatin1(kind) + u':' + uuid);
            if (version == versions.end()) continue; // refused: nothing kept
            const QString kept = copiedTo.value(uuid, uuid);
            Json stored = own.contains(kept) ? own.value(kept) : record;
            stored.erase("base_version");
            stored["uuid"] = kept;
            stored["version"] = *version;
            if (&table == &assessments_) carryOut(stored, kept);
            // An upload without "image" (or "pictures") leaves the pictures
            // the service holds as they were; null removes the main one.
            if (&table == &questions_ && table.contains(kept))
                for (const char* pictures : {"image", "pictures"}) {
                    const Json before = table.value(kept).record;
                    if (!record.contains(pictures) && before.contains(pictures)) stored[pictures] = before[pictures];
                }
            // A picture that went up without a key is known by one from now on.
            if (stored.contains("image") && stored["image"].is_object() && !stored["image"].contains("key"))
                stored["image"]["key"] = (QStringLiteral("picture-") + kept.left(8)).toStdString();
            const bool newOne = !table.contains(kept);
            const bool published = &table == &assessments_ && stored.value("published_at", Json()).is_string()
                                   && !stored.value("deleted", false);
            keep(table, kept, std::move(stored));
            if (newOne && &table == &assessments_) offerPaper(kept);
            if (published && onPublished) {
                const Json form = studentForm(kept, subjects);
                onPublished(form["meta"], form["questions"]);
            }
        }
    }
}

void DemoSchoolRecords::carryOut(Json& assessment, const QString& uuid) const {
    // The one-time requests an upload carries, done as the service does them.
    const QString now = isoUtc(service_.now());
    const Json before = this->assessment(uuid);
    assessment["published_at"] = before.is_object() ? before.value("published_at", Json()) : Json();
    assessment["results_released_at"] = before.is_object() ? before.value("results_released_at", Json()) : Json();
    // What only the service counts stays as it counted it.
    assessment["sat"] = before.is_object() ? before.value("sat", Json(0)) : Json(0);
    assessment["locked"] = before.is_object() ? before.value("locked", Json(false)) : Json(false);
    if (const auto wish = assessment.find("published"); wish != assessment.end() && wish->is_boolean()) {
        if (!wish->get<bool>()) assessment["published_at"] = nullptr;
        else if (assessment["published_at"].is_null()) assessment["published_at"] = now;
    }
    if (assessment.value("close", false)) assessment["closes_at"] = now;
    if (assessment.value("release", false) && assessment["results_released_at"].is_null())
        assessment["results_released_at"] = now;
    for (const char* once : {"published", "close", "release"}) assessment.erase(once);
}

void DemoSchoolRecords::takeMarks(const Json& reply, const Json& body) {
    QMap<QString, Json> marks;
    for (const Json& mark : body.value("marks", Json::array()))
        if (mark.is_object()) marks.insert(textOf(mark, "answer_id"), mark);
    QStringList taken;
    for (const Json& id : reply.value("marked", Json::array()))
        if (id.is_string() && marks.contains(id.get<QString>())) taken << id.get<QString>();
    if (taken.isEmpty()) return;
    for (auto it = results_.begin(); it != results_.end(); ++it) {
        Json result = it->record;
        bool touched = false;
        qint64 unmarked = 0;
        for (Json& given : result["answers"]) {
            const QString id = textOf(given, "answer_id");
            if (taken.contains(id)) {
                given["marks"] = marks.value(id).value("marks", Json());
                given["feedback"] = marks.value(id).value("feedback", Json());
                touched = true;
            }
            if (!id.isEmpty() && (!given.contains("marks") || given["marks"].is_null())) ++unmarked;
        }
        if (!touched) continue;
        result["to_mark"] = unmarked;
        rescore(result);
        keep(results_, it.key(), std::move(result));
    }
}

Json DemoSchoolRecords::changedSince(const Table& table, qint64 cursor) {
    // In the order they changed, as the service's feed runs.
    QList<const Kept*> changed;
    for (const Kept& kept : table)
        if (kept.changedAt > cursor) changed << &kept;
    std::sort(changed.begin(), changed.end(), [](const Kept* a, const Kept* b) { return a->changedAt < b->changedAt; });
    Json out = Json::array();
    for (const Kept* kept : changed) out.push_back(kept->record);
    return out;
}

void DemoSchoolRecords::offerPaper(const QString& uuid) {
    // The printable pages live on the service's site, whichever peer hands
    // out their address; the address is read when asked, once the site listens.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(uuid));
    const QString page = QStringLiteral("/papers/") + encoded;
    const QString slipsPage = QStringLiteral("/slips/") + encoded;
    const QString base = QStringLiteral("/school/assessments/") + uuid;
    using Reply = FakeHttpServer::Reply;
    for (FakeTeacherRoutes* routes : routes_) {
        routes->route("GET", base + QStringLiteral("/print"), [this, page](const FakeHttpServer::Request&) {
            return Reply::json(Json{{"url", service_.baseUrl().toString(QUrl::StripTrailingSlash) + page}});
        });
        routes->route("GET", base + QStringLiteral("/slips"), [this, slipsPage](const FakeHttpServer::Request&) {
            return Reply::json(Json{{"url", service_.baseUrl().toString(QUrl::StripTrailingSlash) + slipsPage}});
        });
        routes->route("GET", base + QStringLiteral("/sms"), [this, uuid](const FakeHttpServer::Request&) {
            return Reply::json(Json{{"rows", smsRows(uuid)}});
        });
        routes->route("POST", base + QStringLiteral("/remark"),
                      [this, uuid](const FakeHttpServer::Request&) { return remark(uuid); });
        routes->route("POST", base + QStringLiteral("/regrade"), [this, uuid](const FakeHttpServer::Request& request) {
            Json body;
            try {
                body = parseJson(request.body);
            } catch (const JsonError&) {
            }
            if (!body.is_object())
                return Reply::json(Json{{"error", "bad_request"}, {"message", "That request could not be read."}}, 400);
            return regrade(uuid, body);
        });
    }
    service_.routeSite("GET", page, [this, uuid](const FakeHttpServer::Request&) {
        return Reply::raw(paper(uuid)).withHeader("Content-Type", "text/html; charset=utf-8");
    });
    service_.routeSite("GET", slipsPage, [this, uuid](const FakeHttpServer::Request&) {
        return Reply::raw(slips(uuid)).withHeader("Content-Type", "text/html; charset=utf-8");
    });
}

Json DemoSchoolRecords::questionOf(const Json& ref) const {
    if (const QString uuid = textOf(ref, "uuid"); !uuid.isEmpty() && !uuid.startsWith(QLatin1String("pool-"))) {
        const Json q = question(uuid);
        if (!q.is_object()) return Json();
        Json options = Json::array();
        const Json given = q.value("options", Json::object());
        for (const auto& [label, body] : given.items()) options.push_back(Json{{"label", label}, {"body", body}});
        return Json{{"type", q.value("type", Json("single_choice"))}, {"marks", q.value("marks", Json(1))},
                    {"correct", q.value("correct", Json())},     {"answers", q.value("answers", Json::array())},
                    {"stem", q.value("stem", Json(""))},         {"options", options}};
    }
    qint64 id = 0;
    if (const auto found = ref.find("id"); found != ref.end() && found->is_number_integer()) id = found->get<qint64>();
    else if (const QString uuid = textOf(ref, "uuid"); uuid.startsWith(QLatin1String("pool-"))) id = uuid.mid(5).toLongLong();
    const Json past = id && pastQuestion ? pastQuestion(id) : Json();
    if (!past.is_object()) return Json();
    Json options = Json::array();
    Json correct;
    for (const Json& option : past.value("options", Json::array())) {
        options.push_back(Json{{"label", option.value("label", Json(""))}, {"body", option.value("body", Json(""))}});
        if (option.value("right", false)) correct = option.value("label", Json());
    }
    return Json{{"type", "single_choice"}, {"marks", 1},          {"correct", correct}, {"answers", Json::array()},
                {"stem", past.value("stem", Json(""))}, {"options", options}};
}

bool DemoSchoolRecords::rescore(Json& result) const {
    const Json before = result;
    qint64 right = 0;
    qint64 objectives = 0;
    qint64 toMark = 0;
    double marks = 0;
    double most = 0;
    bool theory = false;
    for (Json& given : result["answers"]) {
        const Json q = questionOf(given);
        if (!q.is_object()) continue;
        const QString type = textOf(q, "type");
        const double worth = countedOf(q);
        most += worth;
        const Json& byHand = given.value("marks", Json()).is_number() ? given["marks"] : Json();
        if (type == QLatin1String("theory")) {
            theory = true;
            if (byHand.is_number()) marks += byHand.get<double>();
            else if (given.contains("answer_id")) ++toMark;
            continue;
        }
        ++objectives;
        bool ok = false;
        if (type == QLatin1String("gap")) {
            const QString typed = textOf(given, "text").trimmed();
            for (const Json& accepted : q.value("answers", Json::array()))
                if (accepted.is_string() && !typed.isEmpty()
                    && accepted.get<QString>().trimmed().compare(typed, Qt::CaseInsensitive) == 0)
                    ok = true;
        } else {
            ok = !textOf(given, "chosen").isEmpty() && given.value("chosen", Json()) == q.value("correct", Json());
        }
        given["correct"] = ok;
        if (ok) ++right;
        marks += byHand.is_number() ? byHand.get<double>() : (ok ? worth : 0);
    }
    result["correct"] = right;
    result["total"] = objectives;
    result["to_mark"] = toMark;
    if (theory || most != double(objectives)) {
        result["marks"] = marks;
        result["marks_total"] = most;
        result["score"] = most > 0 ? marks / most : 0.0;
    } else {
        result.erase("marks");
        result.erase("marks_total");
        result["score"] = objectives > 0 ? double(right) / double(objectives) : 0.0;
    }
    return result != before;
}

bool DemoSchoolRecords::takeHandIn(const Json& handIn) {
    const QString id = textOf(handIn, "id");
    const QString uuid = textOf(handIn, "assessment_uuid");
    const Json a = assessment(uuid);
    if (id.isEmpty() || results_.contains(id) || !a.is_object()) return false;
    const qint64 studentId = handIn.value("student_id", Json()).is_number_integer() ? handIn["student_id"].get<qint64>() : 0;
    QHash<QString, Json> given;
    for (const Json& answer : handIn.value("answers", Json::array()))
        if (answer.is_object()) given.insert(textOf(answer, "question_uuid"), answer);
    Json answers = Json::array();
    int written = 0;
    for (const Json& ref : a.value("questions", Json::array())) {
        Json entry = Json::object();
        QString key = textOf(ref, "uuid");
        if (!key.isEmpty()) {
            entry["uuid"] = key;
        } else if (ref.value("id", Json()).is_number_integer()) {
            entry["id"] = ref["id"];
            key = QStringLiteral("pool-%1").arg(ref["id"].get<qint64>());
        } else {
            continue;
        }
        const Json answer = given.value(key);
        entry["chosen"] = answer.is_object() ? answer.value("chosen", Json()) : Json();
        entry["text"] = answer.is_object() ? answer.value("text", Json()) : Json();
        const Json q = questionOf(ref);
        // A written answer is kept under an id of its own, for its marks.
        if (q.is_object() && q.value("type", std::string()) == "theory" && !textOf(entry, "text").trimmed().isEmpty())
            entry["answer_id"] = QStringLiteral("%1-a%2").arg(id).arg(++written);
        answers.push_back(std::move(entry));
    }
    const QString submitted = textOf(handIn, "submitted_at");
    const QString closes = textOf(a, "closes_at");
    const bool late = !submitted.isEmpty() && !closes.isEmpty()
                      && QDateTime::fromString(submitted, Qt::ISODateWithMs) > QDateTime::fromString(closes, Qt::ISODateWithMs);
    Json result{{"id", id},
                {"assessment_uuid", uuid},
                {"student_id", studentId},
                {"submitted_at", handIn.value("submitted_at", Json())},
                {"answers", answers},
                {"late", late},
                {"extra", false},
                {"notes", late ? Json::array({"Handed in late"}) : Json::array()},
                {"attempt_no", handInsOf(uuid, studentId) + 1}};
    rescore(result);
    keep(results_, id, std::move(result));
    countSat(uuid);
    changed();
    return true;
}

void DemoSchoolRecords::countSat(const QString& uuid) {
    QSet<qint64> students;
    for (const Kept& kept : results_)
        if (textOf(kept.record, "assessment_uuid") == uuid) students.insert(kept.record.value("student_id", qint64(0)));
    Json a = assessment(uuid);
    if (!a.is_object() || a.value("sat", qint64(0)) == qint64(students.size())) return;
    a["sat"] = qint64(students.size());
    // Once sat, the service holds its subject and questions as they are.
    a["locked"] = !students.isEmpty();
    keep(assessments_, uuid, std::move(a));
}

qint64 DemoSchoolRecords::handInsOf(const QString& uuid, qint64 studentId) const {
    qint64 n = 0;
    for (const Kept& kept : results_)
        if (textOf(kept.record, "assessment_uuid") == uuid && kept.record.value("student_id", qint64(0)) == studentId) ++n;
    return n;
}

namespace {

bool releasedFor(const Json& a) {
    if (a.value("results_released_at", Json()).is_string()) return true;
    const Json settings = a.value("settings", Json::object());
    const Json how = settings.is_object() ? settings.value("results_release", Json()) : Json();
    if (how.is_string()) return how.get<std::string>() == "immediate";
    return a.value("kind", std::string()) == "practice";
}

} // namespace

Json DemoSchoolRecords::studentResults(qint64 studentId) const {
    Json out = Json::array();
    QList<const Kept*> mine;
    for (const Kept& kept : results_)
        if (kept.record.value("student_id", qint64(0)) == studentId) mine << &kept;
    std::sort(mine.begin(), mine.end(), [](const Kept* a, const Kept* b) { return a->changedAt < b->changedAt; });
    for (const Kept* kept : mine) {
        const Json& r = kept->record;
        const bool released = releasedFor(assessment(textOf(r, "assessment_uuid")));
        Json shown{{"id", r.value("id", Json())},
                   {"assessment_uuid", r.value("assessment_uuid", Json())},
                   {"released", released},
                   {"attempt_no", r.value("attempt_no", Json())},
                   {"submitted_at", r.value("submitted_at", Json())},
                   {"late", r.value("late", false)}};
        if (released) {
            for (const char* key : {"correct", "total", "marks", "marks_total", "to_mark"})
                if (r.contains(key)) shown[key] = r[key];
            Json answers = Json::array();
            for (const Json& given : r.value("answers", Json::array())) {
                Json entry = Json::object();
                for (const char* key : {"uuid", "id", "chosen", "text", "correct", "feedback", "marks"})
                    if (given.contains(key)) entry[key] = given[key];
                answers.push_back(std::move(entry));
            }
            shown["answers"] = answers;
        }
        out.push_back(std::move(shown));
    }
    return out;
}

QList<Json> DemoSchoolRecords::counted(const QString& uuid) const {
    // The hand-in that counts for each student: a normal attempt before an
    // extra one, then the higher score, then the earlier.
    QMap<qint64, Json> taken;
    QList<const Kept*> all;
    for (const Kept& kept : results_)
        if (textOf(kept.record, "assessment_uuid") == uuid) all << &kept;
    std::sort(all.begin(), all.end(), [](const Kept* a, const Kept* b) {
        return textOf(a->record, "submitted_at") < textOf(b->record, "submitted_at");
    });
    for (const Kept* kept : all) {
        const Json& r = kept->record;
        const qint64 student = r.value("student_id", qint64(0));
        if (!taken.contains(student)) {
            taken.insert(student, r);
            continue;
        }
        const Json& before = taken[student];
        const bool extra = before.value("extra", false);
        if ((extra && !r.value("extra", false))
            || (extra == r.value("extra", false) && r.value("score", 0.0) > before.value("score", 0.0)))
            taken.insert(student, r);
    }
    return taken.values();
}

QString DemoSchoolRecords::studentName(qint64 id) const {
    for (const Json& s : roster_.value("students", Json::array()))
        if (s.value("id", qint64(0)) == id) return textOf(s, "name");
    return QStringLiteral("Student %1").arg(id);
}

QString DemoSchoolRecords::className(qint64 id) const {
    qint64 classId = 0;
    for (const Json& s : roster_.value("students", Json::array()))
        if (s.value("id", qint64(0)) == id) classId = s.value("class_id", qint64(0));
    for (const Json& c : roster_.value("classes", Json::array()))
        if (c.value("id", qint64(0)) == classId) return textOf(c, "name");
    return QString();
}

Json DemoSchoolRecords::smsRows(const QString& uuid) const {
    const QString title = textOf(assessment(uuid), "title");
    Json rows = Json::array({Json::array({"Phone", "Student", "Message"})});
    for (const Json& r : counted(uuid)) {
        const qint64 student = r.value("student_id", qint64(0));
        const QString name = studentName(student);
        // The demo school's parents' numbers: one made-up line per student.
        const QString phone = QStringLiteral("0803123%1").arg(student % 10000, 4, 10, QLatin1Char('0'));
        const QString message = QStringLiteral("%1 scored %2% in %3.")
                                    .arg(name.section(u' ', 0, 0))
                                    .arg(qRound(r.value("score", 0.0) * 100))
                                    .arg(title);
        rows.push_back(Json::array({phone, name, message}));
    }
    return rows;
}

FakeHttpServer::Reply DemoSchoolRecords::regrade(const QString& uuid, const Json& body) {
    using Reply = FakeHttpServer::Reply;
    const Json student = body.value("student_id", Json());
    const Json attempt = body.value("attempt_no", Json());
    QString which;
    for (auto it = results_.cbegin(); it != results_.cend(); ++it) {
        const Json& r = it->record;
        if (textOf(r, "assessment_uuid") != uuid || r.value("student_id", Json()) != student) continue;
        if (!attempt.is_null() && r.value("attempt_no", Json()) != attempt) continue;
        which = it.key();
    }
    if (which.isEmpty())
        return Reply::json(Json{{"error", "not_found"}, {"message", "That hand-in is not on the server."}}, 404);
    Json result = results_.value(which).record;
    qint64 changedAnswers = 0;
    for (const Json& mark : body.value("marks", Json::array())) {
        if (!mark.is_object()) continue;
        for (Json& given : result["answers"]) {
            const bool same = (mark.contains("uuid") && given.value("uuid", Json()) == mark["uuid"])
                              || (mark.contains("id") && given.value("id", Json()) == mark["id"]);
            if (!same) continue;
            const Json marks = mark.value("marks", Json());
            const Json before = given.value("marks", Json());
            if (marks.is_number()) given["marks"] = marks;
            else given.erase("marks"); // marked automatically again
            if (given.value("marks", Json()) != before) ++changedAnswers;
        }
    }
    if (const QString reason = textOf(body, "reason").trimmed(); changedAnswers && !reason.isEmpty()) {
        if (!result["notes"].is_array()) result["notes"] = Json::array();
        result["notes"].push_back(QStringLiteral("Marks changed: ") + reason);
    }
    rescore(result);
    const double score = result.value("score", 0.0);
    if (changedAnswers) {
        keep(results_, which, std::move(result));
        changed();
    }
    return Reply::json(Json{{"changed", changedAnswers}, {"score", score}});
}

FakeHttpServer::Reply DemoSchoolRecords::remark(const QString& uuid) {
    qint64 sittings = 0;
    qint64 answers = 0;
    QStringList ids;
    for (auto it = results_.cbegin(); it != results_.cend(); ++it)
        if (textOf(it->record, "assessment_uuid") == uuid) ids << it.key();
    for (const QString& id : ids) {
        Json result = results_.value(id).record;
        const Json before = result;
        ++sittings;
        if (!rescore(result)) continue;
        for (size_t i = 0; i < result["answers"].size() && i < before["answers"].size(); ++i)
            if (result["answers"][i].value("correct", Json()) != before["answers"][i].value("correct", Json())) ++answers;
        keep(results_, id, std::move(result));
    }
    if (answers) changed();
    return FakeHttpServer::Reply::json(Json{{"sittings", sittings}, {"answers", answers}});
}

Json DemoSchoolRecords::state() const {
    const auto tableJson = [](const Table& table) {
        Json out = Json::array();
        for (const Kept& kept : table) out.push_back(Json{{"record", kept.record}, {"changed_at", kept.changedAt}});
        return out;
    };
    return Json{{"questions", tableJson(questions_)},
                {"assessments", tableJson(assessments_)},
                {"results", tableJson(results_)},
                {"count", count_}};
}

void DemoSchoolRecords::restore(const Json& state) {
    if (!state.is_object() || !state.value("count", Json()).is_number_integer()) return;
    const auto read = [&state](const char* list, const char* key, Table& table) {
        table.clear();
        for (const Json& item : state.value(list, Json::array())) {
            if (!item.is_object() || !item.value("record", Json()).is_object()) continue;
            const QString id = textOf(item["record"], key);
            if (!id.isEmpty()) table.insert(id, Kept{item["record"], item.value("changed_at", qint64(0))});
        }
    };
    read("questions", "uuid", questions_);
    read("assessments", "uuid", assessments_);
    read("results", "id", results_);
    count_ = state["count"].get<qint64>();
    // A hand-in scored before the scoring changed is scored again, and goes
    // down to the teachers with their next sync.
    for (const QString& id : results_.keys()) {
        Json result = results_.value(id).record;
        if (rescore(result)) keep(results_, id, std::move(result));
    }
    for (auto it = assessments_.cbegin(); it != assessments_.cend(); ++it) offerPaper(it.key());
}

Json DemoSchoolRecords::studentForm(const QString& uuid, const Json& schoolSubjects) const {
    const Json a = assessment(uuid);
    Json subject = Json::object();
    for (const Json& s : schoolSubjects)
        if (s.value("id", Json()) == a.value("subject_id", Json())) subject = s;
    Json questions = Json::array();
    for (const Json& ref : a.value("questions", Json::array())) {
        if (!textOf(ref, "uuid").isEmpty()) {
            const Json q = question(textOf(ref, "uuid"));
            if (!q.is_object()) continue;
            Json options = Json::array();
            const Json given = q.value("options", Json::object());
            for (const auto& [letter, body] : given.items())
                options.push_back(
                    Json{{"label", letter}, {"body", body}, {"right", q.value("correct", Json()) == Json(letter)}});
            Json form{{"uuid", q.value("uuid", Json())},
                      {"subject_id", q.value("subject_id", Json())},
                      {"stem", q.value("stem", Json(""))},
                      {"type", q.value("type", Json("single_choice"))},
                      {"marks", q.value("marks", Json(1))},
                      {"options", options},
                      {"accepted", q.value("answers", Json::array())},
                      {"explanation", q.value("explanation", Json())},
                      {"keep_options", q.value("keep_options", false)}};
            if (const Json group = q.value("group", Json()); group.is_object()) {
                form["group_uuid"] = group.value("uuid", Json());
                form["passage"] = group.value("passage", Json());
                form["instruction_template"] = group.value("instruction", Json());
                form["group_position"] = q.value("group_position", Json());
                form["shuffle_within_group"] = group.value("shuffle_within", false);
            }
            questions.push_back(std::move(form));
        } else if (ref.value("id", Json()).is_number_integer() && pastQuestion) {
            // A past question of the packs goes in as the packs hold it.
            const Json past = pastQuestion(ref["id"].get<qint64>());
            if (past.is_object()) questions.push_back(past);
        }
    }
    Json meta{{"uuid", uuid},
              {"version", a.value("version", Json(1))},
              {"title", a.value("title", Json(""))},
              {"kind", a.value("kind", Json("test"))},
              {"subject", subject.value("name", Json("Subject"))},
              {"subject_code", subject.value("code", Json(""))},
              {"teacher", "Mrs Grace Eze"},
              {"question_count", questions.size()},
              {"duration_minutes", a.value("duration_minutes", Json(30))},
              {"instructions", a.value("instructions", Json(""))},
              {"settings", a.value("settings", Json::object())},
              {"opens_at", a.value("opens_at", Json())},
              {"closes_at", a.value("closes_at", Json())}};
    return Json{{"meta", meta}, {"questions", questions}};
}

QByteArray DemoSchoolRecords::paper(const QString& uuid) const {
    const Json a = assessment(uuid);
    const QString title = textOf(a, "title");
    QString subject;
    for (const Json& s : subjects)
        if (s.value("id", Json()) == a.value("subject_id", Json())) subject = textOf(s, "name");
    QString body = QStringLiteral("<h1>%1</h1>").arg(title.toHtmlEscaped());
    QStringList meta;
    if (!subject.isEmpty()) meta << subject;
    if (a.value("duration_minutes", Json()).is_number_integer())
        meta << QStringLiteral("%1 minutes").arg(a["duration_minutes"].get<qint64>());
    meta << QStringLiteral("Name: ____________________");
    body += QStringLiteral("<p class=\"meta\">%1</p>").arg(meta.join(QStringLiteral(" &middot; ")));
    if (const QString words = textOf(a, "instructions"); !words.isEmpty())
        body += QStringLiteral("<p>%1</p>").arg(words.toHtmlEscaped());
    body += QStringLiteral("<ol class=\"questions\">");
    QString passageShown;
    const Json form = studentForm(uuid, subjects);
    // Where each passage group stands on the printed paper, for the
    // "{questions}" of its instruction, which is printed once, over its first.
    QHash<QString, std::pair<int, int>> groupSpan;
    int number = 0;
    for (const Json& q : form["questions"]) {
        ++number;
        const QString group = textOf(q, "group_uuid");
        if (group.isEmpty()) continue;
        if (!groupSpan.contains(group)) groupSpan.insert(group, {number, number});
        else groupSpan[group].second = number;
    }
    QSet<QString> instructed;
    for (const Json& q : form["questions"]) {
        QString item;
        if (const QString passage = textOf(q, "passage"); !passage.isEmpty() && passage != passageShown) {
            item += QStringLiteral("<div class=\"passage\">%1</div>").arg(qbmToHtml(passage));
            passageShown = passage;
        }
        QString instruction = textOf(q, "instruction");
        const QString group = textOf(q, "group_uuid");
        if (const QString words = textOf(q, "instruction_template"); !words.isEmpty() && !instructed.contains(group)) {
            QString fill = QStringLiteral("the questions that follow");
            if (groupSpan.contains(group)) {
                const auto [first, last] = groupSpan.value(group);
                fill = first == last ? QStringLiteral("question %1").arg(first)
                                     : QStringLiteral("questions %1\u2013%2").arg(first).arg(last);
                instructed.insert(group);
            }
            instruction = QString(words).replace(QStringLiteral("{questions}"), fill);
        }
        if (!instruction.isEmpty())
            item += QStringLiteral("<div class=\"instruction\">%1</div>").arg(qbmToHtml(instruction));
        item += QStringLiteral("<div class=\"stem\">%1</div>").arg(qbmToHtml(textOf(q, "stem")));
        const QString type = textOf(q, "type");
        if (type == QLatin1String("theory")) {
            item += QStringLiteral("<p class=\"meta\">(%1 marks)</p><div class=\"lines\"></div>")
                        .arg(q.value("marks", Json(1)).dump().c_str());
        } else if (type != QLatin1String("gap")) {
            item += QStringLiteral("<ol class=\"options\">");
            for (const Json& option : q.value("options", Json::array()))
                item += QStringLiteral("<li>%1</li>").arg(qbmToHtml(textOf(option, "body")));
            item += QStringLiteral("</ol>");
        }
        body += QStringLiteral("<li>%1</li>").arg(item);
    }
    body += QStringLiteral("</ol>");
    return printablePage(title, body);
}

QByteArray DemoSchoolRecords::slips(const QString& uuid) const {
    const Json a = assessment(uuid);
    const QString title = textOf(a, "title");
    QList<Json> shown = counted(uuid);
    std::sort(shown.begin(), shown.end(), [this](const Json& x, const Json& y) {
        return studentName(x.value("student_id", qint64(0))) < studentName(y.value("student_id", qint64(0)));
    });
    QString body = QStringLiteral("<h1>Result slips &middot; %1</h1>").arg(title.toHtmlEscaped());
    if (shown.isEmpty()) body += QStringLiteral("<p>No student has handed this in yet.</p>");
    for (const Json& r : shown) {
        const qint64 student = r.value("student_id", qint64(0));
        QString line = QStringLiteral("%1 of %2 right").arg(r.value("correct", qint64(0))).arg(r.value("total", qint64(0)));
        if (r.contains("marks_total"))
            line = QStringLiteral("Marks %1 of %2").arg(r.value("marks", 0.0)).arg(r.value("marks_total", 0.0));
        QString answers;
        int n = 0;
        for (const Json& given : r.value("answers", Json::array())) {
            ++n;
            QString mark = given.value("marks", Json()).is_number() ? QString::number(given["marks"].get<double>())
                           : given.contains("correct") ? (given.value("correct", false) ? QStringLiteral("right") : QStringLiteral("wrong"))
                                                       : QStringLiteral("to mark");
            answers += QStringLiteral("<td>%1: %2</td>").arg(n).arg(mark);
        }
        body += QStringLiteral("<div class=\"slip\"><h2>%1</h2><p class=\"meta\">%2 &middot; %3</p>"
                               "<p><b>Score %4%</b> &middot; %5</p><table class=\"grid\"><tr>%6</tr></table></div>")
                    .arg(studentName(student).toHtmlEscaped(), className(student).toHtmlEscaped(), title.toHtmlEscaped())
                    .arg(qRound(r.value("score", 0.0) * 100))
                    .arg(line, answers);
    }
    return printablePage(QStringLiteral("Result slips: ") + title, body);
}

std::pair<QString, QString> DemoSchoolRecords::reportHeading(const Json& body) const {
    const QString about = textOf(body, "about");
    QString subject = QStringLiteral("every subject");
    for (const Json& s : subjects)
        if (body.contains("subject_id") && s.value("id", Json()) == body["subject_id"]) subject = textOf(s, "name");
    static const QHash<QString, QString> spans = {{"week", "this week"},     {"last_week", "last week"},
                                                  {"month", "the last 30 days"}, {"session", "this session"},
                                                  {"all", "everything so far"}};
    const QString span = spans.value(textOf(body, "period"), QStringLiteral("this session"));
    if (about == QLatin1String("assessment")) {
        const Json a = assessment(textOf(body, "assessment"));
        return {textOf(a, "title"), QStringLiteral("Assessment report")};
    }
    if (about == QLatin1String("student")) {
        const qint64 id = body.value("student_id", qint64(0));
        return {studentName(id), QStringLiteral("Student report · %1 · %2").arg(subject, span)};
    }
    qint64 classId = body.value("class_id", qint64(0));
    QString name;
    for (const Json& c : roster_.value("classes", Json::array()))
        if (c.value("id", qint64(0)) == classId) name = textOf(c, "name");
    return {name.isEmpty() ? QStringLiteral("A class") : name, QStringLiteral("Class report · %1 · %2").arg(subject, span)};
}

QByteArray DemoSchoolRecords::report(const Json& body, const QDateTime& madeAt) const {
    const auto [title, subtitle] = reportHeading(body);
    const QString about = textOf(body, "about");
    // Which hand-ins it covers: the assessment's, the student's, or the class's.
    QSet<qint64> students;
    qint64 classId = body.value("class_id", qint64(0));
    if (about == QLatin1String("student")) students.insert(body.value("student_id", qint64(0)));
    for (const Json& s : roster_.value("students", Json::array()))
        if (about == QLatin1String("class") && s.value("class_id", qint64(0)) == classId) students.insert(s.value("id", qint64(0)));
    QString rows;
    double sum = 0;
    int count = 0;
    QList<QString> uuids;
    if (about == QLatin1String("assessment")) uuids << textOf(body, "assessment");
    else
        for (auto it = assessments_.cbegin(); it != assessments_.cend(); ++it) {
            const Json& a = it->record;
            if (body.contains("subject_id") && a.value("subject_id", Json()) != body["subject_id"]) continue;
            uuids << it.key();
        }
    for (const QString& uuid : uuids)
        for (const Json& r : counted(uuid)) {
            const qint64 student = r.value("student_id", qint64(0));
            if (about != QLatin1String("assessment") && !students.contains(student)) continue;
            const double score = r.value("score", 0.0);
            sum += score;
            ++count;
            rows += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4%</td></tr>")
                        .arg(studentName(student).toHtmlEscaped(), className(student).toHtmlEscaped(),
                             textOf(assessment(uuid), "title").toHtmlEscaped())
                        .arg(qRound(score * 100));
        }
    QString page = QStringLiteral("<h1>Report on %1</h1><p class=\"meta\">%2 &middot; made %3</p>")
                       .arg(title.toHtmlEscaped(), subtitle.toHtmlEscaped(),
                            madeAt.toUTC().toString(QStringLiteral("d MMMM yyyy")));
    if (about == QLatin1String("class"))
        page += QStringLiteral("<p>%1 in the class.</p>")
                    .arg(students.size() == 1 ? QStringLiteral("1 student") : QStringLiteral("%1 students").arg(students.size()));
    if (count == 0) {
        page += QStringLiteral("<p>No hand-ins in this report yet.</p>");
    } else {
        page += QStringLiteral("<p>Average score %1% over %2.</p>")
                    .arg(qRound(sum / count * 100))
                    .arg(count == 1 ? QStringLiteral("1 hand-in") : QStringLiteral("%1 hand-ins").arg(count));
        page += QStringLiteral("<table class=\"grid\"><tr><th>Student</th><th>Class</th><th>Assessment</th><th>Score</th></tr>"
                               "%1</table>")
                    .arg(rows);
    }
    return printablePage(QStringLiteral("Report on ") + title, page);
}

QList<Json> DemoSchoolRecords::resultsOf(const QString& uuid) const {
    QList<Json> out;
    for (const Kept& kept : results_)
        if (textOf(kept.record, "assessment_uuid") == uuid) out << kept.record;
    return out;
}

Json DemoSchoolRecords::question(const QString& uuid) const {
    return questions_.contains(uuid) ? questions_.value(uuid).record : Json();
}
Json DemoSchoolRecords::assessment(const QString& uuid) const {
    return assessments_.contains(uuid) ? assessments_.value(uuid).record : Json();
}
Json DemoSchoolRecords::result(const QString& id) const {
    return results_.contains(id) ? results_.value(id).record : Json();
}

namespace {

// The layout Scoreloft gives a sheet for the set-up a push asks: made from
// the class's template ("create"), the sheet's own with new maxima
// ("update"), or the template's maxima again ("reset"). A part's maxima are
// its columns.
Json laidOut(const Json& layout, const Json& classTemplate, const Json& setup) {
    const std::string op = setup.value("op", std::string());
    Json out = op == "update" && layout.is_object() ? layout : classTemplate;
    if (!out.is_object()) return layout;
    const Json maxima = setup.value("maxima", Json::object());
    if (op == "reset" || !maxima.is_object()) return out;
    for (Json& part : out["parts"]) {
        const std::string key = part.value("part", std::string());
        if (!maxima.contains(key) || !maxima[key].is_array()) continue;
        part["maxima"] = maxima[key];
        part["columns"] = maxima[key].size();
        part["configured"] = true;
    }
    return out;
}

} // namespace

Json sendScores(const Json& body, Json& scoreBook, const QString& sentAt) {
    static qint64 stamps = 0;
    Json pushes = Json::array();
    for (const Json& sheet : body.value("sheets", Json::array())) {
        if (!sheet.is_object()) continue;
        const Json k = sheet.value("k", Json::object());
        Json* kept = nullptr;
        if (sheet.value("kind", std::string("normal")) == "normal" && scoreBook.contains("book")) {
            for (Json& klass : scoreBook["book"]["classes"]) {
                if (klass.value("kind", std::string()) != "normal") continue;
                if (klass.value("class", Json::object()).value("k", Json()) != k.value("class", Json())) continue;
                Json& normal = klass["normal"];
                if (!normal.contains("sheets") || !normal["sheets"].is_array()) normal["sheets"] = Json::array();
                for (Json& existing : normal["sheets"])
                    if (existing.value("subject", Json::object()).value("k", Json()) == k.value("subject", Json())
                        && existing.value("term", Json::object()).value("k", Json()) == k.value("term", Json()))
                        kept = &existing;
                if (!kept) {
                    normal["sheets"].push_back(Json{{"subject", Json{{"t", sheet.value("subject", Json())}, {"k", k.value("subject", Json())}}},
                                                    {"term", Json{{"t", sheet.value("term", Json())}, {"k", k.value("term", Json())}}},
                                                    {"rows", Json::array()}});
                    kept = &normal["sheets"].back();
                }
                if (sheet.contains("setup") && sheet["setup"].is_object())
                    (*kept)["layout"] = laidOut(kept->value("layout", Json()), normal.value("template", Json()), sheet["setup"]);
                else if (!kept->value("layout", Json()).is_object())
                    (*kept)["layout"] = normal.value("template", Json());
                break;
            }
        }
        Json rows = Json::array();
        for (const Json& row : sheet.value("rows", Json::array())) {
            const Json tag = row.value("tag", Json());
            // Unique across restarts too: a stamp names one saved version of the row.
            const std::string stamp = "sl-" + row.value("tag", std::string()) + "-sent-"
                                      + std::to_string(QDateTime::currentMSecsSinceEpoch()) + "-" + std::to_string(++stamps);
            rows.push_back(Json{{"tag", tag}, {"status", "saved"}, {"stamp", stamp}});
            if (!kept) continue;
            Json* target = nullptr;
            for (Json& existing : (*kept)["rows"])
                if (existing.value("tag", Json()) == tag) target = &existing;
            if (!target) {
                (*kept)["rows"].push_back(Json{{"tag", tag}});
                target = &(*kept)["rows"].back();
            }
            for (const auto& [key, value] : row.items())
                if (key != "tag") (*target)[key] = value;
            (*target)["stamp"] = stamp;
            // Scoreloft works the row's sums out afresh from its parts.
            if (kept->value("layout", Json()).is_object()) {
                try {
                    const NormalLayout layout = NormalLayout::fromJson((*kept)["layout"]);
                    const QString exam = target->value("exam", QString());
                    const NormalTotals sums = layout.work(target->value("parts", Json::object()), exam);
                    (*target)["sum1"] = scoreNumber(sums.first);
                    (*target)["sum2"] = scoreNumber(sums.second);
                    (*target)["total"] = scoreNumber(sums.total);
                } catch (const std::exception&) {
                    // A layout Scoreloft cannot read keeps the sums as sent.
                }
            }
        }
        pushes.push_back(Json{{"uuid", sheet.value("uuid", Json())},
                              {"status", "sent"},
                              {"result", Json{{"message", nullptr}, {"rows", rows}}},
                              {"sent_at", sentAt}});
    }
    return Json{{"pushes", pushes}};
}

} // namespace qb::test
