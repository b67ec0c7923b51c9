#include "testkit/demo/demo_tessel.h"

#include "testkit/fake_service.h"
#include "testkit/fake_tessel_routes.h"

#include <memory>

namespace qb::test {

namespace {

using Reply = FakeHttpServer::Reply;

constexpr int kFirstId = 1001;
constexpr int kVoices = 200; // replies with a voice in one run of the demo

const char* kMole =
    "A **mole** is $6.02 \\times 10^{23}$ particles.\n\n"
    "To find the moles in a mass, divide by the molar mass:\n\n"
    "$$n = \\frac{m}{M} = \\frac{18\\,\\text{g}}{18\\,\\text{g mol}^{-1}} = 1\\,\\text{mol}$$\n\n"
    "So 18 g of water is one mole of water.";

Json link(const char* kind, const char* label, const char* icon, Json params = Json::object()) {
    return Json{{"type", "link"}, {"kind", kind}, {"label", label}, {"icon", icon}, {"params", std::move(params)}};
}

Json ask(const char* question) {
    return Json{{"type", "ask"}, {"kind", "ask"}, {"label", question}, {"icon", "star"}, {"question", question}};
}

// One rule: a question holding every word of one of its keys gets the reply.
struct Rule {
    QList<QStringList> keys;
    const char* text;
    const char* mood;
    Json cards;
};

bool matches(const Rule& rule, const QString& question) {
    for (const QStringList& words : rule.keys) {
        bool all = true;
        for (const QString& word : words) all = all && question.contains(word);
        if (all) return true;
    }
    return false;
}

const QList<Rule>& studentRules() {
    static const QList<Rule> rules = {
        {{{"mole"}, {"molar"}}, kMole, "proud",
         Json::array({link("open_tool", "Work it out in Molar mass and moles", "play", {{"tool", "molar"}}),
                      ask("Give me a mole question to try.")})},
        {{{"balanc"}, {"equation"}},
         "To balance an equation, count each kind of atom on both sides, then change only the **numbers in front** "
         "of the formulas, never the small ones inside.\n\n"
         "$$\\mathrm{2H_2 + O_2 \\to 2H_2O}$$\n\n"
         "Two molecules of hydrogen give four H atoms on each side; one of oxygen gives two O atoms on each side.",
         "encourage",
         Json::array({link("open_tool", "Try it in the Equation balancer", "play", {{"tool", "balancer"}}),
                      ask("Give me an equation to balance.")})},
        {{{"plan"}, {"revision"}, {"revise"}},
         "Here is a week that works: **15 minutes of Daily Tessel** each day (it starts with the mistakes that are "
         "due), one topic from your study guide on Monday, Wednesday and Friday, and a timed past paper on "
         "Saturday.",
         "cheer",
         Json::array({link("start_daily_tessel", "Start today's Daily Tessel", "flame"),
                      link("open_page", "Open my study guide", "target", {{"page", "study_guide"}})})},
        {{{"school"}, {"test"}}, "Your school's tests are on the School page: open ones first, then those coming up.",
         "warm", Json::array({link("open_school_tests", "Open my school tests", "clock")})},
        {{{"progress"}, {"how am i"}}, "Your progress follows every answer you sync: accuracy and coverage per subject.",
         "warm", Json::array({link("open_page", "Open My Progress", "chart", {{"page", "progress"}})})},
    };
    return rules;
}

const QList<Rule>& teacherRules() {
    static const QList<Rule> rules = {
        {{{"remind"}},
         "I can remind SS2 Gold for you. On the Reminders page, add one for Thursday at 4 pm: \"Chemistry test "
         "tomorrow, Friday: chemical equations and the mole. Bring a pencil and a calculator.\" It reaches every "
         "student's computer at their next sync.",
         "warm", Json::array({link("open_page", "Set the reminder for Friday's test", "calendar", {{"page", "reminders"}})})},
        {{{"teach again"}, {"topic"}, {"struggl"}},
         "SS2 Gold found **chemical equations** hardest this term (42% right), then the mole (61%). A short "
         "revision test on chemical equations would help most.",
         "think",
         Json::array({link("open_page", "See what to teach again", "chart", {{"page", "teaching"}}),
                      ask("Set a revision test for SS2 Gold")})},
        {{{"revision"}, {"new test"}, {"set a test"}},
         "Start a test from the Assessments page: pick your questions from the bank or the past questions, then "
         "publish it to SS2 Gold.",
         "encourage", Json::array({link("open_page", "Set a new test", "edit", {{"page", "new_assessment"}})})},
        {{{"mark"}}, "SS2 Chemistry week 4 test has written answers waiting for your marks.", "warm",
         Json::array({Json{{"type", "link"}, {"kind", "marking"}, {"label", "Mark SS2 Chemistry week 4 test"},
                           {"icon", "check"}, {"params", {{"uuid", "demo-ta-1"}}}}})},
        {{{"result"}, {"score"}}, "The results of your tests are on the Results page, with each student's answers.",
         "warm", Json::array({link("open_page", "Open the results", "chart", {{"page", "submissions"}})})},
    };
    return rules;
}

// What a tool chip asks of the open tool.
Json toolReply(int id, const QString& tool, const QString& question) {
    const std::string name = tool.isEmpty() ? std::string("this tool") : ("the " + tool.toStdString() + " tool");
    std::string text;
    Json cards = Json::array();
    if (question.contains(QLatin1String("show me how"))) {
        text = "Here is how " + name + " works: set the values on the left, and the drawing and the readings on the "
               "right follow at once. Change one thing at a time and watch what moves.";
        cards.push_back(ask("Give me an experiment to try."));
    } else if (question.contains(QLatin1String("seeing"))) {
        text = "What you see is " + name + " as you left it: each reading comes from the values you set. Try a "
               "larger value and see which reading grows.";
        cards.push_back(ask("Give me an experiment to try."));
    } else {
        text = "An experiment for " + name + ": write down a guess first, change one value to double it, then "
               "check your guess against the reading.";
        cards.push_back(ask("Explain what I am seeing now."));
    }
    return Json{{"id", id}, {"role", "assistant"}, {"text", text}, {"mood", "encourage"}, {"cards", cards}};
}

std::string textAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The first bold run of a text ("… in the **Circuit lab**: …"), or empty.
std::string firstBold(const std::string& text) {
    const size_t from = text.find("**");
    if (from == std::string::npos) return {};
    const size_t to = text.find("**", from + 2);
    return to == std::string::npos ? std::string() : text.substr(from + 2, to - from - 2);
}

// A lesson explained from its own words, one idea at a time: its sections,
// its worked example and its key points, with its tool and a practice of
// its topic as cards.
Json lessonReply(int id, const Json& lesson) {
    const std::string title = textAt(lesson, "title");
    std::string text = "Here is **" + title + "**, one idea at a time. " + textAt(lesson, "intro") + "\n\n";
    Json cards = Json::array();
    int step = 0;
    for (const Json& block : lesson.value("blocks", Json::array())) {
        const std::string type = textAt(block, "type");
        if (type == "text") {
            text += std::to_string(++step) + ". **" + textAt(block, "heading") + ":** " + textAt(block, "qbm") + "\n\n";
        } else if (type == "callout") {
            text += std::to_string(++step) + ". " + textAt(block, "qbm") + "\n\n";
        } else if (type == "worked") {
            text += std::to_string(++step) + ". **Worked example:** " + textAt(block, "question") + " The answer is " +
                    textAt(block, "answer") + ".\n\n";
        } else if (type == "tool" && !textAt(block, "tool").empty()) {
            const std::string name = firstBold(textAt(block, "qbm"));
            const std::string label = "Try it in the " + (name.empty() ? std::string("tool") : name);
            cards.push_back(link("open_tool", label.c_str(), "play", {{"tool", textAt(block, "tool")}}));
        }
    }
    std::string points;
    for (const Json& point : lesson.value("key_points", Json::array()))
        if (point.is_string()) points += "- " + point.get<std::string>() + "\n";
    if (!points.empty()) text += "**Remember:**\n\n" + points;
    if (lesson.contains("topic") && lesson.contains("subject_id")) {
        const std::string label = "Practise " + title;
        cards.push_back(link("start_practice", label.c_str(), "target",
                             {{"subject_id", lesson["subject_id"]}, {"topic_ids", Json::array({lesson["topic"]})}}));
    }
    return Json{{"id", id}, {"role", "assistant"}, {"text", text}, {"mood", "encourage"}, {"cards", cards}};
}

} // namespace

void installDemoTessel(FakeService& service, std::function<bool(const QByteArray& authorization)> isTeacher,
                       std::function<Json(qint64 lessonId)> lessonOf) {
    FakeTesselRoutes routes(service);
    const Json student = FakeTesselRoutes::availableState(
        {{"first_name", "Tolu"},
         {"voice", {{"available", true}, {"on", false}}},
         {"suggestions", Json::array({"What is a mole?", "How do I balance an equation?", "Plan my revision for this week"})}});
    const Json teacher = FakeTesselRoutes::availableState(
        {{"first_name", "Grace"},
         {"audience", "teacher"},
         {"voice", {{"available", true}, {"on", false}}},
         {"suggestions", Json::array({"Remind my class about Friday test", "Which topics should I teach again?",
                                      "Which answers are waiting for my marks?"})}});
    service.route("GET", QStringLiteral("/tessel/state"), [isTeacher, student, teacher](const FakeHttpServer::Request& request) {
        return Reply::json(isTeacher(request.header("Authorization")) ? teacher : student);
    });
    for (int id = kFirstId; id < kFirstId + kVoices; ++id) routes.serveVoice(id, 900);

    auto next = std::make_shared<int>(kFirstId);
    service.route("POST", QStringLiteral("/tessel/ask"), [next, isTeacher, lessonOf](const FakeHttpServer::Request& request) {
        Json body;
        try {
            if (request.header("Content-Type").startsWith("multipart/")) {
                body = Json::object();
                if (const auto parts = parseMultipart(request))
                    for (const auto& p : *parts)
                        if (!p.fileName) body[p.name.toStdString()] = p.body.toStdString();
            } else {
                body = parseJson(request.body);
            }
        } catch (const std::exception&) {
            return Reply::json({{"error", "bad_request"}, {"message", "The question could not be read."}}, 400);
        }
        const int id = (*next)++;
        const auto answer = [id](const std::string& text, const char* mood, Json cards) {
            return Reply::json(FakeTesselRoutes::answerOf(
                Json{{"id", id}, {"role", "assistant"}, {"text", text}, {"mood", mood}, {"cards", std::move(cards)}},
                "demo"));
        };
        if (body.value("talk", std::string()) == "quiet") return answer("Bye for now! Well done today.", "cheer", Json::array());
        const QString question = QString::fromStdString(body.value("question", std::string())).toLower();
        if (question.contains(QLatin1String("offline")))
            return Reply::json({{"error", "busy"}, {"message", "Tessel is busy just now. Try again in a moment."}}, 503);
        const bool teacher = isTeacher(request.header("Authorization"));
        if (!teacher && body.contains("tool"))
            return Reply::json(FakeTesselRoutes::answerOf(
                toolReply(id, QString::fromStdString(body.value("tool", std::string())), question), "demo"));
        // Asked on a lesson: about the lesson it names, unless the question
        // is one of the table's and not about the lesson.
        Json lesson;
        if (!teacher && lessonOf && body.contains("lesson_id")) {
            const Json& named = body["lesson_id"];
            if (named.is_number_integer()) lesson = lessonOf(named.get<qint64>());
            else if (named.is_string()) lesson = lessonOf(QString::fromStdString(named.get<std::string>()).toLongLong());
        }
        const bool aboutLesson = lesson.is_object() && question.contains(QLatin1String("lesson"));
        if (aboutLesson) return Reply::json(FakeTesselRoutes::answerOf(lessonReply(id, lesson), "demo"));
        for (const Rule& rule : teacher ? teacherRules() : studentRules())
            if (matches(rule, question)) return answer(rule.text, rule.mood, rule.cards);
        if (lesson.is_object()) return Reply::json(FakeTesselRoutes::answerOf(lessonReply(id, lesson), "demo"));
        if (teacher)
            return answer("I can help with your classes: reminders, what to teach again, marking and results. "
                          "Ask me about any of them.",
                          "warm", Json::array({link("open_page", "Open my assessments", "clock", {{"page", "assessments"}})}));
        return answer("Good question! Start with what you know, then take one small step at a time. "
                      "Ask me about any topic and I will explain it.",
                      "encourage", Json::array({ask("What is a mole?")}));
    });
}

} // namespace qb::test
