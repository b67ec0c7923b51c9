#include "testkit/fake_study_routes.h"

namespace qb::test {
namespace {

using Reply = FakeService::Reply;
using Request = FakeService::Request;

bool holds(const Json& value, const QString& query) {
    return value.is_string() && value.get<QString>().contains(query, Qt::CaseInsensitive);
}

} // namespace

Json studentFixture() { return Json{{"id", 41}, {"name", "Ada Obi"}, {"class_level", "SS2"}}; }

Json rulesFixture() {
    return Json{
        {"daily_set_size", 10},
        {"stretch_questions", 2},
        {"warmup_after_days", 7},
        {"warmup_size", 5},
        {"mistake_intervals", {1, 3, 7, 14, 30}},
        {"mistake_clear_after", 2},
        {"streak_day_start_hour", 0},
        {"ace_threshold", 0.8},
        {"ace_nearly_threshold", 0.65},
        {"ace_topic_window", 30},
        {"ace_min_answers", 5},
        {"report_reasons",
         {{"wrong_answer", "The marked answer is wrong"},
          {"typo", "There is a typing mistake"},
          {"missing", "Something is missing (option, diagram, passage)"},
          {"unclear", "The question is unclear"},
          {"explanation", "The explanation is wrong or confusing"},
          {"other", "Something else"}}},
        {"utme",
         {{"english_code", "english"},
          {"max_options", 4},
          {"prefer_exam_body", "JAMB"},
          {"formats",
           {{{"key", "full"}, {"english", 60}, {"per_subject", 40}, {"minutes", 120}, {"label", "Full UTME"},
             {"hint", "180 questions · 2 hours"}},
            {{"key", "short"}, {"english", 15}, {"per_subject", 10}, {"minutes", 30}, {"label", "Short practice"},
             {"hint", "45 questions · 30 minutes"}}}}}},
        {"papers",
         {{"seconds_per_question",
           {{"JAMB", 40}, {"WAEC", 60}, {"NECO", 60}, {"WAEC/mathematics", 108}, {"NECO/mathematics", 108},
            {"default", 60}}}}},
    };
}

Json progressFixture(const QDateTime& now) {
    const QDateTime utc = now.toUTC();
    const QDate today = utc.addSecs(3600).date();
    const QString yesterday = today.addDays(-1).toString(Qt::ISODate);
    // Four days in a row up to yesterday, as the streak says; the week
    // counts those since Monday.
    Json calendar = Json::array();
    int weekDays = 0;
    for (int back = 4; back >= 1; --back) {
        const QDate day = today.addDays(-back);
        calendar.push_back(day.toString(Qt::ISODate));
        if (day >= today.addDays(1 - today.dayOfWeek())) ++weekDays;
    }
    Json weeks = Json::array();
    const double weekAccuracy[] = {0.55, 0.61, 0.58, 0.67};
    const int weekQuestions[] = {38, 52, 41, 46};
    for (int i = 0; i < 4; ++i) {
        const QDate start = today.addDays(1 - today.dayOfWeek() - 7 * (3 - i));
        weeks.push_back(Json{{"start", start.toString(Qt::ISODate)}, {"accuracy", weekAccuracy[i]},
                             {"questions", weekQuestions[i]}});
    }
    return Json{
        {"rules", rulesFixture()},
        {"summary",
         {{"calendar", calendar},
          {"history", Json::array()},
          {"weeks", weeks},
          {"week", {{"days", weekDays}, {"questions", 46}}},
          {"subjects",
           {{{"id", 7}, {"state", "nearly"}, {"accuracy", 0.62}, {"coverage", 0.4}, {"readiness", 0.55}}}},
          {"achievements", Json::array()},
          {"plan", Json::object()}}},
        {"countdown",
         {{{"label", "WASSCE"}, {"days", 118}, {"date", utc.date().addDays(118).toString(Qt::ISODate)},
           {"exam_body", "WAEC"}}}},
        {"mistakes",
         {{{"question_id", 103}, {"due_at", qb::isoUtc(utc.addDays(-1))}, {"streak", 0}, {"step", 0}},
          {{"question_id", 104}, {"due_at", qb::isoUtc(utc.addDays(2))}, {"streak", 1}, {"step", 1}}}},
        {"seen", {{"101", 3}, {"102", 1}, {"103", 4}}},
        {"topics", {{"1", "1101101110"}, {"2", "0010"}}},
        {"streak", {{"current", 4}, {"longest", 9}, {"freezes", 1}, {"last_day", yesterday}}},
        {"subject_ids", {7}},
        {"hidden_subject_ids", Json::array()},
        {"reminders",
         {{{"uuid", "r-1"}, {"title", "Evening practice"}, {"time", "19:30"},
           {"starts_on", utc.date().toString(Qt::ISODate)}, {"repeat", "weekdays"},
           {"action", {{"kind", "start_practice"}, {"label", "Practise now"}, {"params", {{"subject_id", 7}}}}}}}},
        {"server_time", qb::isoUtc(utc)},
    };
}

FakeStudyRoutes::FakeStudyRoutes(FakeService& service) : service_(service) {
    service_.setProgress(progressFixture(service_.now()));
    service_.addAccount(QStringLiteral("ada"), QStringLiteral("secret"), loginReply());
    service_.route("POST", QStringLiteral("/sync"), [this](const Request& request) { return sync(request); });
    // The service answers every student's school sync; this one's school has
    // no tests. FakeSchoolRoutes, made later, takes the route over.
    service_.route("POST", QStringLiteral("/school/sync"), Reply::json(Json{{"accepted", Json::array()},
                                                                            {"rejected", Json::array()},
                                                                            {"assessments", Json::array()}}));
    installKnowledge();
}

Json FakeStudyRoutes::loginReply() const {
    Json reply = service_.studentLoginReply();
    reply["student"] = studentFixture();
    return reply;
}

void FakeStudyRoutes::holdSitting(const Json& sitting) {
    const QString id = QString::fromStdString(sitting.value("id", std::string()));
    if (!sittings_.contains(id)) order_.append(id);
    sittings_.insert(id, sitting);
    serveSitting(id);
}

void FakeStudyRoutes::serveSitting(const QString& id) {
    service_.route("GET", QStringLiteral("/sittings/") + id, [this, id](const Request&) {
        return Reply::json(sittings_.value(id));
    });
}

Reply FakeStudyRoutes::sync(const Request& request) {
    const Json body = qb::parseJson(request.body);
    Json accepted = Json::array(), duplicates = Json::array(), rejected = Json::array();
    const Json sittings = body.value("sittings", Json::array());
    batchSizes_.append(int(sittings.size()));
    batchIds_.append(QStringList());
    appErrors_.append(body.value("app_errors", Json::array()));
    reports_.append(body.value("reports", Json::array()));
    const bool tooLarge = maxBodyBytes_ && request.body.size() > *maxBodyBytes_;
    const bool failing = !tooLarge && failAfter_ && failAfter_->first-- == 0;
    for (const Json& sitting : sittings) {
        const QString id = QString::fromStdString(sitting.value("id", std::string()));
        batchIds_.last().append(id);
        if (failing || tooLarge) continue;
        if (leftOut_.remove(id)) {
            continue;
        } else if (rejected_.contains(id)) {
            rejected.push_back(Json{{"id", id}, {"reason", rejected_.value(id)}});
        } else if (duplicates_.contains(id) || sittings_.contains(id)) {
            duplicates.push_back(id);
        } else {
            holdSitting(sitting);
            accepted.push_back(id);
            if (onAccepted) onAccepted(sitting);
        }
    }
    if (failing) {
        const int status = failAfter_->second;
        failAfter_.reset();
        return Reply::json(Json{{"error", "busy"}, {"message", "The service could not take these sittings."}}, status);
    }
    if (tooLarge)
        return Reply::json(Json{{"error", "too_large"}, {"message", "That is more than the service takes at once."}}, 413);
    Json reportIds = Json::array();
    for (const Json& report : body.value("reports", Json::array()))
        if (report.is_object() && report.contains("id")) reportIds.push_back(report["id"]);
    if (beforeProgress) beforeProgress();
    Json progress = service_.progress();
    progress["server_time"] = qb::isoUtc(service_.now());
    Json answer = Json{{"accepted", accepted},
                       {"duplicates", duplicates},
                       {"rejected", rejected},
                       {"progress", progress},
                       {"server_time", qb::isoUtc(service_.now())}};
    if (namesReports_) answer["reports_accepted"] = reportIds;
    Reply reply = Reply::json(answer);
    reply.delayMs = syncDelayMs_;
    return reply;
}

void FakeStudyRoutes::installKnowledge() {
    books = {
        Json{{"id", 12}, {"title", "Chemistry for Senior Secondary Schools"}, {"read_url", "https://books.example/12"},
             {"download_url", "https://books.example/12.pdf"}, {"author", "O. Ade"}, {"subject_id", 7},
             {"subject", "Chemistry"}, {"licence", "CC BY 4.0"}, {"bytes", 5242880}, {"host", "books.example"}},
        Json{{"id", 13}, {"title", "Essential Mathematics"}, {"download_url", "https://books.example/13.epub"},
             {"format", "EPUB"}},
    };
    videos = {
        Json{{"id", 501}, {"youtube_id", "abc123"}, {"title", "Balancing equations"}, {"channel", "Chem Class"},
             {"duration", "8:12"}, {"data", "40 MB"}, {"topics", {{{"id", 1}, {"name", "Equations"}}}},
             {"helpful", "12 found it helpful"}, {"play_url", "https://player.example/abc123"}},
        Json{{"id", 502}, {"youtube_id", "xyz789"}, {"title", "Moles made simple"}, {"topics", {{{"id", 2}}}}},
    };

    service_.route("GET", QStringLiteral("/knowledge/books"), [this](const Request& request) {
        const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        Json list = Json::array();
        for (const Json& book : books)
            if (q.isEmpty() || holds(book.value("title", Json()), q)) list.push_back(book);
        return Reply::json(Json{{"books", list}});
    });

    service_.route("GET", QStringLiteral("/knowledge/videos"), [this](const Request& request) {
        const QString q = request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        const QString topic = request.query.queryItemValue(QStringLiteral("topic_id"));
        const bool savedOnly = request.query.queryItemValue(QStringLiteral("saved")) == QLatin1String("1");
        Json list = Json::array();
        for (Json video : videos) {
            const qint64 id = video["id"].get<qint64>();
            if (!q.isEmpty() && !holds(video.value("title", Json()), q)) continue;
            if (savedOnly && !saved.value(id, false)) continue;
            if (!topic.isEmpty()) {
                bool onTopic = false;
                for (const Json& t : video.value("topics", Json::array()))
                    if (t.is_object() && t.contains("id") && QString::number(t["id"].get<qint64>()) == topic) onTopic = true;
                if (!onTopic) continue;
            }
            video["saved"] = saved.value(id, false);
            const auto vote = votes.value(id);
            video["my_vote"] = vote ? Json(*vote) : Json(nullptr);
            list.push_back(video);
        }
        return Reply::json(Json{{"videos", list}, {"weak", Json::array()}, {"corrected", nullptr}});
    });

    for (const Json& video : videos) {
        const qint64 id = video["id"].get<qint64>();
        const QString base = QStringLiteral("/knowledge/videos/%1").arg(id);
        service_.route("POST", base + QStringLiteral("/rate"), [this, id](const Request& request) {
            const Json body = qb::parseJson(request.body);
            const Json helpful = body.value("helpful", Json());
            if (helpful.is_boolean()) votes.insert(id, helpful.get<bool>());
            else votes.insert(id, std::nullopt);
            int yes = 0;
            for (const auto& vote : std::as_const(votes))
                if (vote == true) ++yes;
            const auto mine = votes.value(id);
            return Reply::json(Json{{"helpful", QStringLiteral("%1 found it helpful").arg(yes)},
                                    {"my_vote", mine ? Json(*mine) : Json(nullptr)}});
        });
        service_.route("POST", base + QStringLiteral("/save"), [this, id](const Request& request) {
            const Json body = qb::parseJson(request.body);
            saved.insert(id, body.value("saved", false));
            return Reply::json(Json{{"saved", saved.value(id)}});
        });
    }
}

} // namespace qb::test
