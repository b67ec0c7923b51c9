// The quick reads of stored hand-ins and assessments against the full
// decode: the same record wherever they read, and nothing where the full
// decode fails.
#include "quillbrook/teacher/record_scan.h"

#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace qb {
namespace {

std::optional<TResult> fullDecode(QByteArrayView text) {
    try {
        return TResult::fromJson(parseJson(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Doubles compared bit for bit, so that -0 and 0 differ.
bool same(double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); }
bool same(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// The first field in which the two records differ, or an empty text.
std::string difference(const TResult& a, const TResult& b) {
    const std::pair<const char*, bool> fields[] = {
        {"studentId", a.studentId == b.studentId}, {"correct", a.correct == b.correct},
        {"total", a.total == b.total},             {"score", same(a.score, b.score)},
        {"submittedAt", a.submittedAt == b.submittedAt}, {"late", a.late == b.late},
        {"extra", a.extra == b.extra},             {"notes", a.notes == b.notes},
        {"attemptNo", a.attemptNo == b.attemptNo}, {"marks", same(a.marks, b.marks)},
        {"marksTotal", same(a.marksTotal, b.marksTotal)}, {"toMark", a.toMark == b.toMark},
        {"answers", a.answers.size() == b.answers.size()},
    };
    for (const auto& [name, equal] : fields)
        if (!equal) return name;
    for (qsizetype i = 0; i < a.answers.size(); ++i) {
        const TAnswer& x = a.answers[i];
        const TAnswer& y = b.answers[i];
        const std::pair<const char*, bool> answerFields[] = {
            {"ref", x.ref == y.ref},           {"answerId", x.answerId == y.answerId},
            {"chosen", x.chosen == y.chosen}, {"correct", x.correct == y.correct},
            {"feedback", x.feedback == y.feedback}, {"marks", same(x.marks, y.marks)},
            {"text", x.text == y.text},
        };
        for (const auto& [name, equal] : answerFields)
            if (!equal) return "answers[" + std::to_string(i) + "]." + name;
    }
    return {};
}

// Each text of `reads` read alike by the full decode and the quick read;
// each of `givesUp` left by the quick read to the full decode.
template <class Record>
void expectReadsAndGivesUp(const QList<QByteArray>& reads, const QList<QByteArray>& givesUp,
                           std::optional<Record> (*full)(QByteArrayView), std::optional<Record> (*quick)(QByteArrayView),
                           std::string (*difference)(const Record&, const Record&)) {
    for (const QByteArray& text : reads) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<Record> decoded = full(QByteArrayView(text));
        ASSERT_TRUE(decoded);
        const std::optional<Record> scanned = quick(QByteArrayView(text));
        ASSERT_TRUE(scanned);
        EXPECT_EQ(difference(*scanned, *decoded), "");
    }
    for (const QByteArray& text : givesUp) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(quick(QByteArrayView(text)));
    }
}

// A hand-in as the server sends it, with every field the record reads,
// texts that need escapes or are past ASCII, keys the record does not read,
// and answers of every form.
Json richHandIn() {
    Json r = test::handIn(QStringLiteral("h-7"), QStringLiteral("a-1"), 41, 0.75);
    r["submitted_at"] = "2026-01-05T10:00:00.250001Z";
    r["late"] = true;
    r["notes"] = Json::array({"Left early", "Said \"done\"\n\ttwice \\ / \x01", "Ñandú 🧪"});
    r["marks"] = 12.5;
    r["marks_total"] = 25;
    r["to_mark"] = 2;
    r["student_name"] = "Adé Bello";
    r["device"] = Json{{"os", "win"}, {"ids", Json::array({1, 2.5, -3, nullptr, true, "x"})}, {"seen", Json::object()}};
    r["flags"] = Json::array({Json::array(), Json{{"a", Json{{"b", Json::array({false})}}}}});
    r["duration_s"] = 1534.25;
    Json answers = Json::array();
    answers.push_back(Json{{"uuid", "q-1"}, {"chosen", "B"}, {"correct", true}, {"answer_id", "h-7-a1"}});
    answers.push_back(Json{{"id", 101}, {"chosen", "D"}, {"correct", false}, {"time_ms", 5230}});
    answers.push_back(Json{{"uuid", "q-3"},
                           {"answer_id", "h-7-a3"},
                           {"text", "Light travels \"fast\"\nin é"},
                           {"marks", 1.5},
                           {"feedback", "Good\tbut short"},
                           {"marked_by", Json{{"id", 900}, {"at", nullptr}}}});
    answers.push_back(Json{{"uuid", "q-4"}, {"answer_id", "h-7-a4"}, {"text", ""}, {"marks", nullptr}});
    answers.push_back(Json{{"uuid", "q-5"}, {"id", 5}, {"chosen", nullptr}});
    answers.push_back(Json{{"uuid", nullptr}, {"id", 12}, {"correct", true}});
    answers.push_back(Json{{"chosen", "A"}}); // names no question: skipped
    answers.push_back(5);
    r["answers"] = answers;
    return r;
}

// Nested `levels` lists deep under the key "x".
QByteArray nested(int levels) {
    return "{\"id\":\"h\",\"x\":" + QByteArray(levels, '[') + QByteArray(levels, ']') + "}";
}

TEST(HandInScan, ReadsWhatTheFullDecodeReadsAndGivesUpOnAnythingElse) {
    const Json rich = richHandIn();
    const QList<QByteArray> reads = {
        dumpJson(test::handIn(QStringLiteral("h-1"), QStringLiteral("a-1"), 41, 50)),
        dumpJson(rich),
        QByteArray::fromStdString(rich.dump(2)),
        QByteArray::fromStdString(rich.dump(-1, ' ', true)), // past ASCII as \u escapes
        R"({"id":"h"})",
        R"({"assessment_uuid":"a","id":"h"})",
        R"({"id":"h","assessment_uuid":null,"student_id":null,"correct":null,"total":null,"score":null,)"
        R"("submitted_at":null,"late":null,"extra":null,"notes":null,"attempt_no":null,"marks":null,)"
        R"("marks_total":null,"to_mark":null,"answers":null})",
        // Numbers: fractions dropped, whole doubles, negatives, zeros, exponents, the largest.
        R"({"id":"h","student_id":41.9,"correct":-2.5,"total":1e2,"score":1,"attempt_no":2.0,"to_mark":3e0,)"
        R"("marks":-0.0,"marks_total":1.7976931348623157e308})",
        R"({"id":"h","student_id":-0,"correct":123456789012345678,"total":9.2e18,"score":-0,"marks":0.1,)"
        R"("marks_total":12345678901234567,"attempt_no":-3,"to_mark":0.0})",
        R"({"id":"h","score":2.5E-3,"marks":1E+2,"answers":[{"id":12.0,"marks":7},{"id":-4,"marks":-1.25e-1}]})",
        // Escapes wherever a text is read.
        R"({"id":"h\u0031","submitted_at":"2026\u002d01-05T10:00:00Z","notes":["a\nb","\u00e9\ud83e\uddea",)"
        R"("\"q\"","\\\/","\b\f\r\t"],"answers":[{"uuid":"q\u002d1","chosen":"\u0041","feedback":"\u0000"}]})",
        // Flags of other kinds are false.
        R"({"id":"h","late":"yes","extra":1,"answers":[{"uuid":"q","correct":"true"},{"uuid":"r","correct":[true]}]})",
        R"({"id":"h","late":{"a":true},"extra":false})",
        // Answers of odd kinds: only objects naming a question are kept.
        R"({"id":"h","answers":[5,"x",null,true,[],{},[{"uuid":"q"}],{"chosen":"B"},{"uuid":null,"id":null},)"
        R"({"uuid":"q1","id":5},{"id":7,"uuid":null},{"uuid":"q2","seen":{"a":[{"b":null}]}}]})",
        R"({"id":"h","answers":[],"notes":[]})",
        // A time that does not read, keys in any order, a key the record
        // does not read twice, blanks everywhere.
        R"({"submitted_at":"not a time","x":1,"x":"again","id":"h"})",
        " \n{ \"id\" : \"h\" ,\t\"answers\" : [ { \"uuid\" : \"q\" } , 3 ] ,\r\"notes\" : [ \"n\" ] } \n",
        nested(63),
    };
    // The rich form lost nothing on the way.
    const std::optional<TResult> r = scanStoredHandIn(QByteArrayView(dumpJson(rich)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->notes.size(), 3);
    EXPECT_EQ(r->submittedAt->text(), "2026-01-05T10:00:00.250001Z");
    ASSERT_EQ(r->answers.size(), 6);
    EXPECT_EQ(r->answers[4].ref, QuestionRef::ofUuid("q-5"));
    EXPECT_EQ(r->answers[5].ref, QuestionRef::ofId(12));

    const QList<QByteArray> givesUp = {
        "", "[]", "5", "null", "{}", R"({"id":5})", R"({"id":null})",
        // A value of a kind the record refuses.
        R"({"id":"h","assessment_uuid":3})", R"({"id":"h","student_id":"41"})", R"({"id":"h","student_id":true})",
        R"({"id":"h","student_id":1e30})", R"({"id":"h","score":"high"})", R"({"id":"h","submitted_at":5})",
        R"({"id":"h","notes":"x"})", R"({"id":"h","attempt_no":2.5})", R"({"id":"h","to_mark":1.5})",
        R"({"id":"h","answers":"none"})", R"({"id":"h","answers":{}})", R"({"id":"h","answers":[{"uuid":5}]})",
        R"({"id":"h","answers":[{"id":"7"}]})", R"({"id":"h","answers":[{"id":1.5}]})",
        R"({"id":"h","answers":[{"uuid":"q","chosen":1}]})", R"({"id":"h","answers":[{"uuid":"q","marks":"1"}]})",
        // Taken by the full decode, but not in the plain form.
        R"({"id":"h","notes":[5]})", R"({"id":"h","sc\u006fre":1})", R"({"id":"h","score":1234567890123456789})",
        R"({"id":"h","student_id":9223372036854775808})", R"({"id":"h","id":"g"})",
        R"({"id":"h","score":1,"score":2})", R"({"id":"h","answers":[{"uuid":"q","uuid":"r"}]})",
        // Broken JSON.
        R"({"id":"h",})", R"({"id":"h"} x)", R"({"id":"h","x":01})", R"({"id":"h","x":1e400})",
        R"({"id":"h","x":-1e400})", R"({"id":"h","x":"\ud800"})", R"({"id":"h","x":"a\q"})", "{\"id\":\"h\"",
        "{\"id\":\"h\",\"x\":\"a\x01\"}", "{\"id\":\"h\",\"x\":\"\xC3\x28\"}", "{\"id\":\"h\",\"x\":\"\xC0\xAF\"}",
        "{\"id\":\"h\",\"x\":\"\xED\xA0\x80\"}", "{\"id\":\"h\",\"notes\":[\"\xF4\x90\x80\x80\"]}",
        "{\"id\":\"h\",\"x\xFF\":1}", nested(64),
    };
    expectReadsAndGivesUp<TResult>(reads, givesUp, fullDecode, scanStoredHandIn, difference);
}

// A record's quick read against its full decode over seeded changes to a
// realistic stored record, made to its JSON (values of other kinds, keys
// dropped, elements of its list replaced) or to its text (bytes dropped,
// added or changed, members repeated): the quick read gives the full
// decode's record or gives up, and never reads what the full decode refuses.
template <class Record>
struct Changes {
    Json base;
    std::vector<const char*> keys;        // of the record, and one it does not read
    const char* list;                     // a list of objects in it
    std::vector<const char*> elementKeys; // of those objects
    std::optional<Record> (*full)(QByteArrayView);
    std::optional<Record> (*quick)(QByteArrayView);
    std::string (*difference)(const Record&, const Record&);
};

template <class Record>
void expectChangesReadAlike(const Changes<Record>& c) {
    const Json values[] = {
        nullptr, true, false, 0, -1, 7, 41.9, -2.5, 3.0, 1e20, -0.0, 123456789012345678, 18446744073709551615u,
        "text", "", "2026-01-05T10:00:00.000Z", "2026-01-05T10:00:00", "é\n", Json::array(), Json::array({1, "a"}),
        Json::array({3, 4.0, -2.5, 1e30}), Json::object(), Json{{"uuid", "q-9"}}, Json{{"id", 4}},
        Json::array({Json{{"uuid", "q"}}}), Json{{"attempts", 3}, {"x", Json::array({nullptr})}},
    };
    const char bytes[] = "{}[],:\"\\ 0-.eE1nutlfa\xC3\xA9\x80\xFF";
    std::mt19937 random(20260105);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    const auto anyKey = [&](const std::vector<const char*>& keys) { return keys[pick(keys.size())]; };
    int read = 0;
    int fullRead = 0;
    for (int round = 0; round < 1500; ++round) {
        Json changed = c.base;
        for (std::size_t edits = 1 + pick(3); edits > 0; --edits) {
            const auto list = changed.find(c.list);
            const bool inList = list != changed.end() && list->is_array() && !list->empty() && pick(2) == 0;
            if (inList && pick(4) == 0) {
                (*list)[pick(list->size())] = values[pick(std::size(values))];
                continue;
            }
            Json& target = inList ? (*list)[pick(list->size())] : changed;
            if (!target.is_object()) continue;
            const char* key = anyKey(inList ? c.elementKeys : c.keys);
            if (pick(5) == 0) target.erase(key);
            else target[key] = values[pick(std::size(values))];
        }
        QByteArray text = pick(4) == 0 ? QByteArray::fromStdString(changed.dump(pick(2) == 0 ? 1 : -1, ' ', true))
                                        : dumpJson(changed);
        if (pick(3) == 0) {
            const qsizetype at = qsizetype(pick(std::size_t(text.size())));
            switch (pick(4)) {
            case 0: text.remove(at, 1); break;
            case 1: text.insert(at, bytes[pick(sizeof bytes - 1)]); break;
            case 2: text[at] = bytes[pick(sizeof bytes - 1)]; break;
            default: {
                // A member again, of a known key, after some object's opening.
                const qsizetype open = text.indexOf('{', at);
                const char* key = anyKey(pick(2) == 0 ? c.keys : c.elementKeys);
                if (open >= 0)
                    text.insert(open + 1, "\"" + QByteArray(key) + "\":" + dumpJson(values[pick(std::size(values))]) + ",");
            }
            }
        }
        SCOPED_TRACE(text.toStdString());
        const std::optional<Record> full = c.full(QByteArrayView(text));
        const std::optional<Record> quick = c.quick(QByteArrayView(text));
        fullRead += full ? 1 : 0;
        if (!quick) continue;
        ++read;
        ASSERT_TRUE(full) << "read a record the full decode refuses";
        ASSERT_EQ(c.difference(*quick, *full), "");
    }
    // The changes leave many records readable, and the quick read takes
    // most of those: the comparison above ran on many.
    EXPECT_GT(fullRead, 300);
    EXPECT_GT(read, fullRead / 2);
}

TEST(HandInScan, ChangedHandInsReadAsTheFullDecodeReadsThem) {
    expectChangesReadAlike<TResult>({richHandIn(),
                                     {"id", "assessment_uuid", "student_id", "correct", "total", "score", "submitted_at",
                                      "late", "extra", "notes", "attempt_no", "marks", "marks_total", "to_mark",
                                      "answers", "other"},
                                     "answers",
                                     {"uuid", "id", "chosen", "correct", "answer_id", "text", "marks", "feedback",
                                      "other"},
                                     fullDecode,
                                     scanStoredHandIn,
                                     difference});
}

std::optional<TAssessment> fullAssessment(QByteArrayView text) {
    try {
        return TAssessment::fromJson(parseJson(text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string assessmentDifference(const TAssessment& a, const TAssessment& b) {
    const std::pair<const char*, bool> fields[] = {
        {"uuid", a.uuid == b.uuid},
        {"version", a.version == b.version},
        {"dirty", a.dirty == b.dirty},
        {"deleted", a.deleted == b.deleted},
        {"authorId", a.authorId == b.authorId},
        {"delegateIds", a.delegateIds == b.delegateIds},
        {"title", a.title == b.title},
        {"kind", a.kind == b.kind},
        {"subjectId", a.subjectId == b.subjectId},
        {"term", a.term == b.term},
        {"seasonId", a.seasonId == b.seasonId},
        {"instructions", a.instructions == b.instructions},
        {"classIds", a.classIds == b.classIds},
        {"studentIds", a.studentIds == b.studentIds},
        {"durationMinutes", a.durationMinutes == b.durationMinutes},
        {"opensAt", a.opensAt == b.opensAt},
        {"closesAt", a.closesAt == b.closesAt},
        {"settings", a.settings == b.settings && dumpJson(a.settings) == dumpJson(b.settings)},
        {"questions", a.questions == b.questions},
        {"refused", a.refused == b.refused},
        {"publishedAt", a.publishedAt == b.publishedAt},
        {"releasedAt", a.releasedAt == b.releasedAt},
        {"sat", a.sat == b.sat},
        {"locked", a.locked == b.locked},
        {"publish", a.publish == b.publish},
        {"close", a.close == b.close},
        {"release", a.release == b.release},
    };
    for (const auto& [name, equal] : fields)
        if (!equal) return name;
    return {};
}

// An assessment as the program stores it, with every field set, texts that
// need escapes or are past ASCII, and settings of its own.
Json richAssessment() {
    TAssessment a = test::teacherAssessment(QStringLiteral("a-7"));
    a.version = 4;
    a.authorId = 900;
    a.delegateIds = QList<qint64>{3, 4};
    a.title = QStringLiteral("Été \"mock\"\n🧪");
    a.seasonId = 2;
    a.instructions = QStringLiteral("Answer all.\tNo phones \\ /");
    a.classIds = {1, 2};
    a.studentIds = {1001};
    a.durationMinutes = 45;
    a.opensAt = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
    a.closesAt = QDateTime(QDate(2026, 1, 6), QTime(8, 0, 0, 500), Qt::UTC);
    a.settings["extra"] = Json{{"nested", Json::array({1, 2.5, "x", nullptr})}};
    a.questions = {QuestionRef::ofUuid(QStringLiteral("q-1")), QuestionRef::ofId(101), QuestionRef::ofUuid("q-3")};
    a.publishedAt = QDateTime(QDate(2026, 1, 4), QTime(9, 30), Qt::UTC);
    a.sat = 12;
    a.locked = true;
    a.publish = true;
    a.refused = QStringLiteral("Not yours");
    return a.toJson();
}

TEST(AssessmentScan, ReadsWhatTheFullDecodeReadsAndGivesUpOnAnythingElse) {
    const Json rich = richAssessment();
    const QList<QByteArray> reads = {
        dumpJson(test::teacherAssessment(QStringLiteral("a-1")).toJson()),
        dumpJson(rich),
        QByteArray::fromStdString(rich.dump(2)),
        QByteArray::fromStdString(rich.dump(-1, ' ', true)),
        R"({"uuid":"a"})",
        // Settings: the kind's defaults, known only once the kind is read, or
        // the object as it stands, or none for another kind.
        R"({"settings":null,"uuid":"a","kind":"practice"})",
        R"({"uuid":"a","settings":{"attempts":3,"x":{"y":[1,"z"]},"attempts":4}})",
        R"({"uuid":"a","settings":[1,2]})",
        R"({"uuid":"a","settings":"x","kind":null})",
        // Numbers.
        R"({"uuid":"a","version":3.0,"subject_id":-2,"term":2e0,"season_id":null,"duration_minutes":45.9,)"
        R"("sat":-0,"author_id":12.0})",
        R"({"uuid":"a","version":null,"subject_id":null,"term":null,"duration_minutes":null,"sat":null,"author_id":null})",
        // Lists taken leniently, and the delegates strictly.
        R"({"uuid":"a","class_ids":[3,"x",4.0,-2.5,1e30,null,[1],{"a":1},true],"student_ids":"x","delegate_ids":"x"})",
        R"({"uuid":"a","class_ids":null,"student_ids":[],"delegate_ids":[3,4.7,-1]})",
        R"({"uuid":"a","delegate_ids":[]})",
        R"({"uuid":"a","delegate_ids":null})",
        // Times: zoned, padded, of another kind, unreadable, local.
        R"({"uuid":"a","opens_at":"2026-01-05T08:00:00Z","closes_at":" 2026-01-06T08:00:00.5+01:00 ",)"
        R"("published_at":5,"results_released_at":"not a time"})",
        R"({"uuid":"a","opens_at":"2026-01-05T08:00:00","closes_at":{"at":1},"results_released_at":"2026-01-05T08:00:00.000Z"})",
        // Flags of other kinds are false; publish is a flag or none.
        R"({"uuid":"a","deleted":"yes","locked":1,"close":{"a":true},"release":[true],"dirty":true,"publish":false})",
        R"({"uuid":"a","publish":null,"close":true,"release":true,"deleted":true})",
        // References, and escapes in texts.
        R"({"uuid":"a","questions":[{"uuid":"q1"},{"id":5},{"uuid":"q2","id":7},{"uuid":null,"id":9.0},{"id":3,"x":{"y":1}}]})",
        R"({"uuid":"a","questions":null,"title":null,"kind":null,"instructions":null,"refused":null})",
        R"({"uuid":"a\u0031","title":"\u00c9t\u00e9 \"q\"\n","instructions":"\ud83e\uddea","refused":"\\\/","kind":"te\u0073t"})",
        R"({"uuid":"a","x":1,"x":[{"deep":[true,null,-0.5e-3]}],"y":")"
        "\xC3\xA9"
        R"("})",
    };
    const std::optional<TAssessment> a = scanStoredAssessment(QByteArrayView(dumpJson(rich)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->questions.size(), 3);
    EXPECT_EQ(a->settings["extra"]["nested"].size(), 4u);
    EXPECT_EQ(a->delegateIds, (QList<qint64>{3, 4}));

    const QList<QByteArray> givesUp = {
        "", "[]", "{}", R"({"uuid":5})", R"({"uuid":null})",
        // A value of a kind the record refuses.
        R"({"uuid":"a","version":1.5})", R"({"uuid":"a","title":5})", R"({"uuid":"a","kind":true})",
        R"({"uuid":"a","delegate_ids":["x"]})", R"({"uuid":"a","delegate_ids":[1e30]})",
        R"({"uuid":"a","questions":"x"})", R"({"uuid":"a","questions":[5]})", R"({"uuid":"a","questions":[{}]})",
        R"({"uuid":"a","questions":[{"uuid":5}]})", R"({"uuid":"a","questions":[{"id":"5"}]})",
        R"({"uuid":"a","publish":"yes"})", R"({"uuid":"a","publish":1})", R"({"uuid":"a","duration_minutes":"40"})",
        R"({"uuid":"a","term":1.5})", R"({"uuid":"a","sat":1e30})", R"({"uuid":"a","refused":5})",
        R"({"uuid":"a","instructions":[]})",
        // Taken by the full decode, but not in the plain form.
        R"({"uuid":"a","uuid":"b"})", R"({"uuid":"a","settings":{},"settings":{}})", R"({"uuid":"a","t\u0069tle":"x"})",
        R"({"uuid":"a","sat":1000000000000000000})", R"({"uuid":"a","class_ids":[9223372036854775808]})",
        R"({"uuid":"a","questions":[{"uuid":"q","id":"x"}]})",
        // Broken JSON.
        R"({"uuid":"a",})", R"({"uuid":"a","settings":{"x":1e400}})", "{\"uuid\":\"a\",\"settings\":{\"x\":\"\xC3\x28\"}}",
        "{\"uuid\":\"a\",\"settings\":" + QByteArray(64, '[') + QByteArray(64, ']') + "}",
    };
    expectReadsAndGivesUp<TAssessment>(reads, givesUp, fullAssessment, scanStoredAssessment, assessmentDifference);
}

TEST(AssessmentScan, ChangedAssessmentsReadAsTheFullDecodeReadsThem) {
    expectChangesReadAlike<TAssessment>(
        {richAssessment(),
         {"uuid", "version", "dirty", "deleted", "author_id", "delegate_ids", "title", "kind", "subject_id", "term",
          "season_id", "instructions", "class_ids", "student_ids", "duration_minutes", "opens_at", "closes_at",
          "settings", "questions", "published_at", "results_released_at", "sat", "locked", "publish", "close",
          "release", "refused", "other"},
         "questions",
         {"uuid", "id", "other"},
         fullAssessment,
         scanStoredAssessment,
         assessmentDifference});
}

} // namespace
} // namespace qb
