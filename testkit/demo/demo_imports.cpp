#include "testkit/demo/demo_imports.h"

#include "testkit/fake_service.h"
#include "testkit/fake_teacher_routes.h"

#include <QUuid>

namespace qb::test {

namespace {

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The subject the page read the paper into: the form's "subject_id".
Json subjectOf(const FakeHttpServer::Request& read) {
    if (const auto parts = parseMultipart(read))
        for (const FormPart& part : *parts)
            if (part.name == "subject_id") {
                bool ok = false;
                const qint64 id = part.body.trimmed().toLongLong(&ok);
                if (ok) return id;
            }
    return nullptr;
}

} // namespace

Json demoImportPaper() {
    const Json market = Json{{"A", "Fish"}, {"B", "Yams"}, {"C", "Cloth"}, {"D", "Salt"}};
    const Json hours = Json{{"A", "At dawn"}, {"B", "At noon"}, {"C", "At dusk"}, {"D", "At midnight"}};
    return Json{
        {"source", "word"},
        {"items",
         Json::array({
             Json{{"row", 1}, {"status", "ready"}, {"type", "single_choice"}, {"number", 1},
                  {"stem", "What does Mama Ngozi sell first?"}, {"view", Json{{"stem", "What does Mama Ngozi sell **first**?"}, {"options", market}}},
                  {"options", market}, {"answer", "B"}, {"group", "g1"}},
             Json{{"row", 2}, {"status", "draft"}, {"type", "single_choice"}, {"number", 2}, {"stem", "When does the market open?"},
                  {"view", Json{{"stem", "When does the market open?"}, {"options", hours}}}, {"options", hours},
                  {"problems", Json::array({"No answer was found for this question."})}, {"group", "g1"}},
             Json{{"row", 3}, {"status", "ready"}, {"type", "gap"}, {"number", 3}, {"stem", "The plural of *child* is ____."},
                  {"view", Json{{"stem", "The plural of *child* is ____."}}}, {"accepted", Json::array({"children"})}},
             Json{{"row", 4}, {"status", "ready"}, {"type", "theory"}, {"number", 4},
                  {"stem", "Write a short letter to a friend about a market day."}, {"marks", 10},
                  {"explanation", "Address, greeting, three points about the day, a closing."}},
             Json{{"row", 5}, {"status", "ready"}, {"type", "theory"}, {"number", 5},
                  {"stem", "Describe the busiest place in your town."}, {"marks", 10}},
         })},
        {"groups", Json{{"g1", Json{{"label", "Passage"}, {"title", "Market day"}, {"shuffle_within", false},
                                    {"instruction", "Read the passage and answer {questions}."},
                                    {"view_passage", "Every Saturday Mama Ngozi carries yams to the market before the sun is "
                                                     "up. By noon the stalls are full of cloth, fish and salt, and the "
                                                     "noise of buyers fills the square."},
                                    {"notes", Json::array()}}}}},
        {"pictures", Json::object()},
        {"notes", Json::array({"One table did not come across: type its rows as options.",
                               "Answers were taken from the key at the end of the paper."})},
        {"unused", Json::array({Json{{"text", "HILLTOP COLLEGE — SECOND TERM TEST"}, {"why", "header"}},
                                Json{{"text", "Answer question 4 or question 5."}, {"why", "instruction"}}})},
        {"answer_any", Json{{"n", 1}}},
    };
}

void installDemoImports(FakeTeacherRoutes& routes, qint64 authorId, std::function<QDateTime()> now) {
    routes.importReply = demoImportPaper();
    routes.accept = [&routes, authorId, now](const FakeHttpServer::Request& read, const Json& body) {
        const Json paper = demoImportPaper();
        const Json subject = subjectOf(read);
        const QString groupUuid = newUuid();
        Json ready = Json::array(), drafted = Json::array();
        qint64 position = 0;
        for (const Json& item : paper["items"]) {
            const qint64 row = item["row"].get<qint64>();
            bool chosen = false;
            for (const Json& r : body.value("rows", Json::array())) chosen = chosen || r == row;
            if (!chosen) continue;
            const std::string type = item["type"].get<std::string>();
            Json answer = item.value("answer", Json());
            if (body.contains("answers") && body["answers"].contains(std::to_string(row))) answer = body["answers"][std::to_string(row)];
            const bool complete = type != "single_choice" || answer.is_string();
            const QString uuid = newUuid();
            Json question{{"uuid", uuid.toStdString()}, {"version", 1}, {"deleted", false}, {"author_id", authorId},
                          {"subject_id", subject}, {"class_level", nullptr}, {"topic", nullptr},
                          {"stem", item["stem"]}, {"options", item.value("options", Json::object())},
                          {"correct", type == "single_choice" ? answer : Json()},
                          {"explanation", item.value("explanation", Json())}, {"status", complete ? "approved" : "draft"},
                          {"type", type}, {"marks", item.value("marks", 1)}, {"answers", item.value("accepted", Json::array())},
                          {"keep_options", false},
                          {"updated_at", now().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
            if (item.contains("group")) {
                const Json& g = paper["groups"]["g1"];
                question["group"] = Json{{"uuid", groupUuid.toStdString()}, {"title", g["title"]}, {"instruction", g["instruction"]},
                                         {"passage", g["view_passage"]}, {"shuffle_within", false}, {"author_id", authorId}};
                question["group_position"] = ++position;
            }
            routes.questions.push_back(question);
            (complete ? ready : drafted).push_back(uuid.toStdString());
        }
        return Json{{"added", ready.size()}, {"drafts", drafted.size()}, {"in_exam", 0}, {"groups", position > 0 ? 1 : 0},
                    {"ready", ready}, {"drafted", drafted}};
    };
}

} // namespace qb::test
