#include "testkit/demo/demo_school_records.h"

#include "testkit/fake_service.h"
#include "testkit/fake_teacher_routes.h"

#include <QUrl>

#include <algorithm>

namespace qb::test {

namespace {

QString textOf(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<QString>() : QString();
}

} // namespace

DemoSchoolRecords::DemoSchoolRecords(const Json& sample, FakeService& service) : service_(service) {
    for (const Json& q : sample.value("questions", Json::array())) keep(questions_, textOf(q, "uuid"), q);
    for (const Json& a : sample.value("assessments", Json::array())) keep(assessments_, textOf(a, "uuid"), a);
    for (const Json& r : sample.value("results", Json::array())) keep(results_, textOf(r, "id"), r);
}

void DemoSchoolRecords::serve(FakeTeacherRoutes& routes) {
    routes_ << &routes;
    routes.tweak = [this, before = routes.tweak](Json& reply, const Json& body) {
        if (before) before(reply, body);
        answer(reply, body);
    };
    for (auto it = assessments_.cbegin(); it != assessments_.cend(); ++it) offerPaper(it.key());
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
    assessment["released_at"] = before.is_object() ? before.value("released_at", Json()) : Json();
    if (const auto wish = assessment.find("published"); wish != assessment.end() && wish->is_boolean()) {
        if (!wish->get<bool>()) assessment["published_at"] = nullptr;
        else if (assessment["published_at"].is_null()) assessment["published_at"] = now;
    }
    if (assessment.value("close", false)) assessment["closes_at"] = now;
    if (assessment.value("release", false) && assessment["released_at"].is_null()) assessment["released_at"] = now;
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
    const QString page = QStringLiteral("/papers/") + QString::fromLatin1(QUrl::toPercentEncoding(uuid));
    const QString url = service_.baseUrl().toString() + page;
    for (FakeTeacherRoutes* routes : routes_)
        routes->answerPrint(uuid, FakeTeacherRoutes::Reply::json(Json{{"url", url}}));
    service_.routeSite("GET", page, [this, uuid](const FakeHttpServer::Request&) {
        return FakeHttpServer::Reply::raw(paper(uuid)).withHeader("Content-Type", "text/html; charset=utf-8");
    });
}

Json DemoSchoolRecords::studentForm(const QString& uuid, const Json& schoolSubjects) const {
    const Json a = assessment(uuid);
    Json subject = Json::object();
    for (const Json& s : schoolSubjects)
        if (s.value("id", Json()) == a.value("subject_id", Json())) subject = s;
    Json questions = Json::array();
    for (const Json& ref : a.value("questions", Json::array())) {
        const Json q = question(textOf(ref, "uuid"));
        if (!q.is_object()) continue;
        Json options = Json::array();
        const Json given = q.value("options", Json::object());
        for (const auto& [letter, body] : given.items())
            options.push_back(Json{{"label", letter}, {"body", body}, {"right", q.value("correct", Json()) == Json(letter)}});
        Json form{{"uuid", q.value("uuid", Json())},
                  {"stem", q.value("stem", Json(""))},
                  {"type", q.value("type", Json("single_choice"))},
                  {"marks", q.value("marks", Json(1))},
                  {"options", options},
                  {"explanation", q.value("explanation", Json())}};
        questions.push_back(std::move(form));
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
    QString html = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                       .arg(textOf(a, "title").toHtmlEscaped());
    html += QStringLiteral("<h1>%1</h1>").arg(textOf(a, "title").toHtmlEscaped());
    if (const QString words = textOf(a, "instructions"); !words.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(words.toHtmlEscaped());
    html += QStringLiteral("<ol>");
    for (const Json& ref : a.value("questions", Json::array())) {
        const Json q = question(textOf(ref, "uuid"));
        const QString stem = textOf(q, "stem");
        html += QStringLiteral("<li>%1</li>")
                    .arg(stem.isEmpty() ? QStringLiteral("A past question from the bank") : stem.toHtmlEscaped());
    }
    html += QStringLiteral("</ol></body></html>");
    return html.toUtf8();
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
                if (sheet.contains("setup") && sheet["setup"].is_object()) (*kept)["layout"] = sheet["setup"];
                break;
            }
        }
        Json rows = Json::array();
        for (const Json& row : sheet.value("rows", Json::array())) {
            const Json tag = row.value("tag", Json());
            const std::string stamp = "sl-" + row.value("tag", std::string()) + "-sent-" + std::to_string(++stamps);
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
        }
        pushes.push_back(Json{{"uuid", sheet.value("uuid", Json())},
                              {"status", "sent"},
                              {"result", Json{{"message", nullptr}, {"rows", rows}}},
                              {"sent_at", sentAt}});
    }
    return Json{{"pushes", pushes}};
}

} // namespace qb::test
