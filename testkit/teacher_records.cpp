#include "testkit/teacher_records.h"

namespace qb::test {

std::vector<std::string> jsonKeys(const Json& json) {
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    return keys;
}

TQuestion teacherQuestion(const QString& uuid, qint64 subjectId) {
    TQuestion q(uuid, subjectId, 900);
    q.stem = QStringLiteral("What is 2 + 2?");
    q.options = {{"A", "4"}, {"B", "3"}, {"C", "5"}, {"D", "22"}};
    q.correct = QStringLiteral("A");
    q.topic = QStringLiteral("Addition");
    return q;
}

TQuestion theoryQuestion(const QString& uuid, qint64 marks) {
    TQuestion q(uuid, 3, 900);
    q.type = QStringLiteral("theory");
    q.stem = QStringLiteral("Explain photosynthesis.");
    q.marks = marks;
    return q;
}

TGroup passageGroup(const QString& uuid, const QString& passage) {
    TGroup g;
    g.uuid = uuid;
    g.passage = passage;
    g.instruction = QStringLiteral("Read the passage and answer {questions}.");
    return g;
}

Json serverQuestion(const TQuestion& question, const std::optional<QByteArray>& image, const PictureMap& pictures) {
    Json json = question.toJson();
    json.erase("dirty");
    json.erase("image_key");
    json.erase("image_alt");
    if (image || question.imageKey) {
        Json picture = Json{{"key", question.imageKey.value_or(QStringLiteral("main"))},
                            {"alt", question.imageAlt ? Json(*question.imageAlt) : Json()}};
        if (image) picture["data"] = QString::fromLatin1(base64(*image));
        json["image"] = picture;
    }
    if (!pictures.isEmpty()) {
        Json map = Json::object();
        for (auto it = pictures.begin(); it != pictures.end(); ++it)
            map[it.key().toStdString()] =
                Json{{"alt", it->alt ? Json(*it->alt) : Json()}, {"data", QString::fromLatin1(base64(it->bytes))}};
        json["pictures"] = map;
    }
    return json;
}

TAssessment teacherAssessment(const QString& uuid, const QString& kind) {
    TAssessment a(uuid, 900, 3, kind, 1, 2026, 40);
    a.title = QStringLiteral("Week 3 test");
    a.classIds = {3};
    a.questions = {QuestionRef::ofId(101), QuestionRef::ofId(102), QuestionRef::ofUuid(QStringLiteral("q-1"))};
    a.publishedAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    return a;
}

Json serverAssessment(const TAssessment& assessment) {
    Json json = assessment.toJson();
    json.erase("dirty");
    json.erase("publish");
    return json;
}

Json handIn(const QString& id, const QString& assessmentUuid, qint64 studentId, double score, bool extra) {
    return Json{{"id", id},
                {"assessment_uuid", assessmentUuid},
                {"student_id", studentId},
                {"correct", 2},
                {"total", 3},
                {"score", score},
                {"submitted_at", "2026-01-05T10:00:00.000Z"},
                {"late", false},
                {"extra", extra},
                {"notes", Json::array()},
                {"attempt_no", extra ? 2 : 1},
                {"answers", Json::array({Json{{"uuid", "q-1"}, {"answer_id", id + "-a1"}, {"text", "Light"}}})},
                {"to_mark", 1}};
}

TMaterial teacherMaterial(const QString& uuid, const QString& kind) {
    TMaterial m(uuid, kind, true, 1, 2026, 900, QStringLiteral("Mrs Bello"));
    m.title = QStringLiteral("Fractions");
    m.classIds = {3};
    m.body = QStringLiteral("Halves and quarters.");
    return m;
}

Json serverMaterial(const TMaterial& material) {
    Json json = material.toJson();
    json.erase("file_name");
    json.erase("file_size");
    json.erase("publish");
    json.erase("published");
    if (material.fileName) json["file"] = Json{{"name", *material.fileName}, {"size", material.fileSize.value_or(0)}};
    if (material.published) json["published_at"] = "2026-01-05T08:00:00.000Z";
    return json;
}

ScoreDraft scoreDraft(const QString& classKey, const QString& kind) {
    const bool kinder = kind == QLatin1String("kinder");
    return ScoreDraft(kind, FName{QStringLiteral("JSS 1"), classKey}, FName{QStringLiteral("2025/2026"), QStringLiteral("s25")},
                      kinder ? std::nullopt : std::optional<FName>(FName{QStringLiteral("Maths"), QStringLiteral("MTH")}),
                      FName{QStringLiteral("First term"), QStringLiteral("t1")});
}

Json normalRow(const QString& exam, const QString& comment) {
    return Json{{"parts", Json{{"ca", Json::array({"10", "8"})}}}, {"exam", exam}, {"comment", comment}};
}

namespace {

Json bookName(const char* text, const char* key) { return Json{{"t", text}, {"k", key}}; }

Json bookPart(const char* key, int half, Json weight, Json maxima, const char* label, qint64 columns) {
    return Json{{"part", key},      {"half", half},   {"weight", std::move(weight)}, {"maxima", std::move(maxima)},
                {"short", key},     {"label", label}, {"configured", true},          {"editable", true},
                {"columns", columns}};
}

} // namespace

Json scoreBookJson() {
    const Json layout{{"parts", Json::array({bookPart("CA1", 1, "10", {"20", "20"}, "Tests", 2),
                                             bookPart("Clw1", 1, "10", Json::array(), "", 1),
                                             bookPart("CA2", 2, "20", {"10"}, "", 1)})},
                      {"sum1", "30"}, {"sum2", "30"}, {"exam", "60"}, {"total", "100"}};
    const auto row = [](const char* tag, Json parts, const char* exam, const char* sum1, const char* sum2,
                        const char* total, const char* position) {
        return Json{{"tag", tag},   {"stamp", std::string("s-") + tag}, {"parts", std::move(parts)}, {"exam", exam},
                    {"sum1", sum1}, {"sum2", sum2},                     {"total", total},            {"position", position},
                    {"targets", "Practise fractions"}, {"strengths", ""}};
    };
    const Json students = Json::array({Json{{"tag", "a"}, {"name", "Ada Obi"}}, Json{{"tag", "b"}, {"name", "Bola Ade"}},
                                       Json{{"tag", "c"}, {"name", "Chidi Eze"}}, Json{{"tag", "d"}, {"name", "Dayo Ola"}}});
    const Json c1{
        {"class", bookName("JSS 1A", "c1")},
        {"kind", "normal"},
        {"students", students},
        {"normal",
         Json{{"template", layout},
              {"comment", "Targets"},
              {"hidden", Json::array({Json{{"subject", bookName("English", "ENG")}, {"tags", {"d"}}}})},
              {"locks", Json::array({Json{{"term", bookName("Second term", "t2")},
                                          {"slots", Json::array({Json{{"subject", bookName("Maths", "MTH")}, {"slots", 1}}})}}})},
              {"sheets", Json::array({Json{{"subject", bookName("Maths", "MTH")},
                                           {"term", bookName("First term", "t1")},
                                           {"layout", layout},
                                           {"rows", Json::array({row("a", Json{{"CA1", {"15", "12"}}, {"Clw1", {"7"}}, {"CA2", {"8"}}},
                                                                     "30", "20.63", "24", "74.63", "2nd"),
                                                                 row("b", Json{{"CA1", {"20", "20"}}}, "50", "15", "0", "65",
                                                                     "1st")})}}})}}}};
    const Json c2{{"class", bookName("JSS 1B", "c2")}, {"students", Json::array({Json{{"tag", "e"}, {"name", "Efe Uko"}}})},
                  {"normal", Json{{"template", layout}}}};
    const Json c3{{"class", bookName("JSS 2A", "c3")}, {"kind", "normal"},
                  {"students", Json::array({Json{{"tag", "f"}, {"name", "Funmi Ayo"}}})}, {"normal", Json::object()}};
    // A nursery class: an advanced rubric with items for the first term only.
    const auto rubricItem = [](const char* area, const char* areaKey, const char* item, const char* itemKey) {
        return Json{{"area", bookName(area, areaKey)}, {"item", bookName(item, itemKey)}};
    };
    const Json rubric{
        {"advanced", true},
        {"comment", "both"},
        {"areas", Json::array({bookName("Social", "soc"), bookName("Language", "lan")})},
        {"scale", Json::array({Json{{"grade", bookName("Good", "g")}, {"short", bookName("G", "g")}},
                               Json{{"grade", bookName("Fair", "f")}, {"short", bookName("", "f")}}})},
        {"template", Json::array({rubricItem("Social", "soc", "Shares", "i1"), rubricItem("Language", "lan", "Speaks", "i2")})},
        {"sheets", Json::array({Json{{"term", bookName("First term", "t1")},
                                     {"items", Json::array({rubricItem("Language", "lan", "Speaks &quot;clearly&quot;", "i2"),
                                                            rubricItem("Social", "soc", "Shares", "i1")})}}})},
        {"results", Json::array({Json{{"tag", "k"}, {"term", bookName("First term", "t1")}, {"which", "end"}, {"age", "4"},
                                      {"stamp", "s-k"},
                                      {"grades", Json::array({Json{{"item", bookName("Shares", "i1")},
                                                                   {"grade", bookName("Good", "g")},
                                                                   {"comment", "Kind"}}})}}})}};
    const Json k1{{"class", bookName("Nursery 1", "k1")},
                  {"kind", "kinder"},
                  {"students", Json::array({Json{{"tag", "k"}, {"name", "Kemi Ade"}}, Json{{"tag", "l"}, {"name", "Lola Bassey"}}})},
                  {"rubric", rubric}};
    // A special class: Maths in numbers (three columns), English in letters.
    const Json term1 = bookName("First term", "t1");
    const Json special{
        {"subjects",
         Json::array({Json{{"subject", bookName("Maths", "MTH")},
                           {"enterable", true},
                           {"score", "100"},
                           {"group", "Sciences"},
                           {"sheets", Json::array({Json{{"term", term1},
                                                        {"columns", Json::array({Json{{"name", "Test 1"}, {"max", "10"}},
                                                                                 Json{{"name", "Test 2"}, {"max", "10"}},
                                                                                 Json{{"name", "Project"}, {"max", "20"}}})},
                                                        {"exam_max", "60"}}})}},
                      Json{{"subject", bookName("English", "ENG")},
                           {"enterable", true},
                           {"type", "ABCDE"},
                           {"sheets", Json::array({Json{{"term", term1},
                                                        {"columns", Json::array({Json{{"name", "Oral"}, {"max", "A"}},
                                                                                 Json{{"name", "Reading"}, {"max", "A"}}})}}})}}})},
        {"marks", Json::array({Json{{"tag", "g"}, {"subject", bookName("Maths", "MTH")}, {"term", term1}, {"stamp", "s-g"},
                                    {"scores", {"8", "9", "15"}}, {"exam", "50"}, {"comment", "Steady"},
                                    {"ca_total", "32"}, {"total", "82.004"}}})}};
    const Json s1{{"class", bookName("SS 1 Arts", "s1")},
                  {"kind", "special"},
                  {"students", Json::array({Json{{"tag", "g"}, {"name", "Gbenga Bello"}}, Json{{"tag", "h"}, {"name", "Halima Sani"}}})},
                  {"special", special}};
    return Json{{"enabled", true},
                {"fresh", true},
                {"message", nullptr},
                {"pushes", Json::array()},
                {"book", Json{{"session", bookName("2026/2027", "s26")},
                              {"current_term", bookName("First term", "t1")},
                              {"terms", Json::array({bookName("First term", "t1"), bookName("Second term", "t2")})},
                              {"subjects", Json::array({bookName("Maths", "MTH"), bookName("English", "ENG")})},
                              {"classes", Json::array({c1, c2, c3, k1, s1})}}},
                {"students", Json{{"11", "a"}, {"12", "b"}, {"13", "c"}, {"14", "d"}}},
                {"subject_ids", Json{{"Maths", 3}}},
                {"class_ids", Json{{"JSS 1A", 3}}}};
}

} // namespace qb::test
