// The quick read of a stored hand-in against the full decode: the same
// record wherever it reads, and nothing where the full decode fails.
#include "quillbrook/teacher/hand_in_scan.h"

#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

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
    for (const QByteArray& text : reads) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<TResult> full = fullDecode(QByteArrayView(text));
        ASSERT_TRUE(full);
        const std::optional<TResult> scanned = scanStoredHandIn(QByteArrayView(text));
        ASSERT_TRUE(scanned);
        EXPECT_EQ(difference(*scanned, *full), "");
    }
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
    for (const QByteArray& text : givesUp) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(scanStoredHandIn(QByteArrayView(text)));
    }
}

// Seeded changes to a realistic hand-in, made to its JSON (values of other
// kinds, keys dropped, answers replaced) or to its text (bytes dropped,
// added or changed, members repeated): the quick read gives the full
// decode's record or gives up, and never reads what the full decode refuses.
TEST(HandInScan, ChangedHandInsReadAsTheFullDecodeReadsThem) {
    const Json base = richHandIn();
    const Json values[] = {
        nullptr, true, false, 0, -1, 7, 41.9, -2.5, 3.0, 1e20, -0.0, 123456789012345678, 18446744073709551615u,
        "text", "", "2026-01-05T10:00:00.000Z", "é\n", Json::array(), Json::array({1, "a"}), Json::object(),
        Json{{"uuid", "q-9"}}, Json{{"id", 4}}, Json::array({Json{{"uuid", "q"}}}),
    };
    const char* const handInKeys[] = {"id",    "assessment_uuid", "student_id", "correct", "total",
                                      "score", "submitted_at",    "late",       "extra",   "notes",
                                      "attempt_no", "marks", "marks_total", "to_mark", "answers", "other"};
    const char* const answerKeys[] = {"uuid", "id", "chosen", "correct", "answer_id", "text", "marks", "feedback",
                                      "other"};
    const char bytes[] = "{}[],:\"\\ 0-.eE1nutlfa\xC3\xA9\x80\xFF";
    std::mt19937 random(20260105);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    int read = 0;
    int fullRead = 0;
    for (int round = 0; round < 1500; ++round) {
        Json changed = base;
        for (std::size_t edits = 1 + pick(3); edits > 0; --edits) {
            const auto answers = changed.find("answers");
            const bool inAnswer = answers != changed.end() && answers->is_array() && !answers->empty() && pick(2) == 0;
            if (inAnswer && pick(4) == 0) {
                (*answers)[pick(answers->size())] = values[pick(std::size(values))];
                continue;
            }
            Json& target = inAnswer ? (*answers)[pick(answers->size())] : changed;
            if (!target.is_object()) continue;
            const char* key = inAnswer ? answerKeys[pick(std::size(answerKeys))] : handInKeys[pick(std::size(handInKeys))];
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
                const char* key = pick(2) == 0 ? handInKeys[pick(std::size(handInKeys))]
                                               : answerKeys[pick(std::size(answerKeys))];
                if (open >= 0)
                    text.insert(open + 1, "\"" + QByteArray(key) + "\":" + dumpJson(values[pick(std::size(values))]) + ",");
            }
            }
        }
        SCOPED_TRACE(text.toStdString());
        const std::optional<TResult> full = fullDecode(QByteArrayView(text));
        const std::optional<TResult> scanned = scanStoredHandIn(QByteArrayView(text));
        fullRead += full ? 1 : 0;
        if (!scanned) continue;
        ++read;
        ASSERT_TRUE(full) << "read a hand-in the full decode refuses";
        ASSERT_EQ(difference(*scanned, *full), "");
    }
    // The changes leave most hand-ins readable, and the quick read takes
    // most of those: the comparison above ran on many.
    EXPECT_GT(fullRead, 400);
    EXPECT_GT(read, fullRead / 2);
}

} // namespace
} // namespace qb
