// teacher.db as the record store: the file, its schema, key-value and the
// saves of questions, assessments, marks, materials and score drafts.
#include "teacher_db_env.h"

#include "quillbrook/teacher/question_scan.h"
#include "quillbrook/teacher/teacher_db_tables.h"

namespace qb {
namespace {

using test::teacherQuestion;
using test::TeacherDbTest;

TEST_F(TeacherDbTest, ANewFileHasEveryTableItsIndexesAndThePendingColumn) {
    Db conn = raw();
    QStringList names;
    for (Stmt s = conn.query("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"); s.next();)
        names << s.text(0);
    EXPECT_EQ(names, (QStringList{"assessments", "kv", "marks", "materials", "question_pictures", "questions",
                                  "questions_dirty", "results", "results_assessment", "score_drafts"}));
    QStringList pictureColumns;
    for (Stmt s = conn.query("PRAGMA table_info(question_pictures)"); s.next();) pictureColumns << s.text(1);
    EXPECT_EQ(pictureColumns, (QStringList{"uuid", "key", "alt", "bytes", "pending"}));

    // Opening again keeps everything; a wrong key opens nothing.
    db->set("x", QStringLiteral("1"));
    db->close();
    db->close();
    open();
    EXPECT_EQ(db->get("x"), "1");
    db->close();
    EXPECT_THROW(TeacherDb(path(), QbCrypto::randomBytes(32), clock), DbException);
}

TEST_F(TeacherDbTest, AnOlderFileGainsThePendingColumnOnce) {
    db->close();
    {
        Db conn = raw();
        conn.script("DROP TABLE question_pictures;"
                    "CREATE TABLE question_pictures (uuid TEXT NOT NULL, key TEXT NOT NULL, alt TEXT,"
                    " bytes BLOB NOT NULL, PRIMARY KEY (uuid, key));"
                    "INSERT INTO question_pictures VALUES ('q-1', 'fig', NULL, x'01');");
    }
    open();
    EXPECT_EQ(pendingFlags("q-1"), (QMap<QString, int>{{"fig", 0}}));
    EXPECT_EQ(db->pictures("q-1")["fig"].bytes, QByteArray("\x01"));
    db->close();
    open(); // a second opening adds nothing
    EXPECT_TRUE(db->pendingPictures("q-1").isEmpty());
}

TEST_F(TeacherDbTest, KeyValue) {
    EXPECT_FALSE(db->get("missing"));
    EXPECT_FALSE(db->getJson("missing"));
    db->setJson("roster", Json{{"classes", Json::array()}});
    EXPECT_EQ(db->getJson("roster"), (Json{{"classes", Json::array()}}));
    db->setJson("roster", std::nullopt);
    EXPECT_FALSE(db->get("roster"));
    db->set("list", QStringLiteral("[1]"));
    EXPECT_THROW(db->getJson("list"), JsonError);
    db->set("list", std::nullopt);
    EXPECT_FALSE(db->get("list"));
}

TEST_F(TeacherDbTest, SavingAQuestionCountsEditsAndKeepsItsPictureChange) {
    TQuestion q = teacherQuestion("q-1");
    q.refused = QStringLiteral("Duplicate");
    db->editQuestion(q);
    EXPECT_TRUE(q.dirty);
    EXPECT_FALSE(q.refused);
    EXPECT_EQ(q.updatedAt->text(), "2026-01-05T09:00:00.000Z");
    EXPECT_EQ(columns("questions", "q-1").edits, 1);
    EXPECT_EQ(columns("questions", "q-1").dirty, 1);
    EXPECT_FALSE(storedJson("questions", "q-1").contains("refused"));

    // What the main picture waits to tell the server, save after save.
    struct Step {
        const char* name;
        std::optional<QByteArray> image;
        bool remove;
        int imageChange;
        std::optional<QByteArray> stored;
    } steps[] = {
        {"nothing given", std::nullopt, false, 0, std::nullopt},
        {"a new picture", QByteArray("png-1"), false, 1, QByteArray("png-1")},
        {"nothing given keeps the change", std::nullopt, false, 1, QByteArray("png-1")},
        {"removed", std::nullopt, true, 2, std::nullopt},
        {"a new picture beats removeImage", QByteArray("png-2"), true, 1, QByteArray("png-2")},
    };
    qint64 edits = 1;
    for (const Step& s : steps) {
        db->editQuestion(q, s.image, s.remove);
        EXPECT_EQ(columns("questions", "q-1").edits, ++edits) << s.name;
        EXPECT_EQ(columns("questions", "q-1").imageChange, s.imageChange) << s.name;
        EXPECT_EQ(db->image("q-1"), s.stored) << s.name;
    }
    EXPECT_FALSE(db->image("nobody"));
    const auto back = db->question("q-1");
    EXPECT_TRUE(back->dirty);
    EXPECT_EQ(back->stem, q.stem);
    EXPECT_FALSE(db->question("nobody"));
}

TEST_F(TeacherDbTest, ASaveCarriesTheNewestVersionAndFollowsACopy) {
    // The server's copy is at version 5; an editor still holds version 3.
    TQuestion server = teacherQuestion("q-1");
    server.version = 5;
    db->takeQuestion(test::serverQuestion(server));
    TQuestion old = teacherQuestion("q-1");
    old.version = 3;
    db->editQuestion(old);
    EXPECT_EQ(old.version, 5);
    EXPECT_EQ(storedJson("questions", "q-1")["version"], 5);

    // The server made it a copy: an editor still on the old uuid saves into the copy.
    db->becameCopy("questions", "q-1", "q-2", 7, 1);
    TQuestion stale = teacherQuestion("q-1");
    stale.stem = QStringLiteral("Edited");
    db->editQuestion(stale);
    EXPECT_EQ(stale.uuid, "q-2");
    EXPECT_EQ(stale.version, 7);
    EXPECT_FALSE(db->question("q-1"));
    EXPECT_EQ(db->question("q-2")->stem, "Edited");
    EXPECT_EQ(columns("questions", "q-2").edits, 2);

    // A record whose row is gone, with no copy, comes back as a new row.
    TAssessment a = test::teacherAssessment("a-1");
    a.version = 4;
    db->editAssessment(a);
    db->dropAssessment("a-1");
    db->editAssessment(a);
    EXPECT_EQ(columns("assessments", "a-1").edits, 1);
    EXPECT_EQ(a.version, 4);
}

TEST_F(TeacherDbTest, GroupWordsReachOnlyTheGroupsQuestions) {
    TQuestion inGroup = teacherQuestion("q-1"), other = teacherQuestion("q-2"), none = teacherQuestion("q-3");
    inGroup.group = test::passageGroup("g-1");
    other.group = test::passageGroup("g-2");
    for (TQuestion* q : {&inGroup, &other, &none}) db->editQuestion(*q);
    db->uploaded("questions", "q-1", 1, 1);

    TGroup words = test::passageGroup("g-1", "A new passage");
    words.title = QStringLiteral("Comprehension");
    db->setGroupWords(words);
    EXPECT_EQ(db->question("q-1")->group->passage, "A new passage");
    EXPECT_EQ(db->question("q-1")->group->title, "Comprehension");
    EXPECT_EQ(db->question("q-2")->group->passage, "Read the passage.");
    EXPECT_FALSE(db->question("q-3")->group);
    EXPECT_EQ(columns("questions", "q-1").dirty, 0);
    EXPECT_EQ(columns("questions", "q-1").edits, 1);
}

TEST_F(TeacherDbTest, ARowThatDoesNotDecodeFailsTheWholeListing) {
    TQuestion q = teacherQuestion("q-1");
    TAssessment a = test::teacherAssessment("a-1");
    db->editQuestion(q);
    db->editAssessment(a);
    raw().execute("INSERT INTO questions (uuid, json) VALUES ('bad', '[1, 2]')");
    raw().execute("INSERT INTO assessments (uuid, json) VALUES ('bad', '{\"uuid\": 5}')");
    EXPECT_THROW(db->questions(), JsonError);
    EXPECT_THROW(db->readyQuestionHeads(3), JsonError);
    EXPECT_THROW(db->assessments(), JsonError);
    EXPECT_EQ(db->question("q-1")->uuid, "q-1");
}

// Hand-ins stored in the server's form and in any other read alike; a
// damaged one fails the read with the error the full decode gives.
TEST_F(TeacherDbTest, HandInsReadInAnyFormAndADamagedOneFailsTheRead) {
    db->takeResult(test::handIn("h-1", "a-1", 41, 0.5));
    Db conn = raw();
    const auto store = [&](const char* id, const char* assessment, const char* json) {
        conn.execute("INSERT INTO results (id, assessment_uuid, json) VALUES (?, ?, ?)", QString::fromUtf8(id),
                     QString::fromUtf8(assessment), QByteArray(json)); // the bytes as they are
    };
    // An escaped key and an integer of 19 digits are left to the full decode.
    store("h-2", "a-1", R"({"id":"h-2","student_\u0069d":42,"score":1000000000000000000,"answers":[{"id":7}]})");
    const QList<TResult> read = db->results("a-1");
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].studentId, 41);
    EXPECT_EQ(read[0].score, 0.5);
    ASSERT_EQ(read[0].answers.size(), 1);
    EXPECT_EQ(read[0].answers[0].answerId, "h-1-a1");
    EXPECT_EQ(read[1].studentId, 42);
    EXPECT_EQ(read[1].score, 1e18);
    ASSERT_EQ(read[1].answers.size(), 1);
    EXPECT_EQ(read[1].answers[0].ref, QuestionRef::ofId(7));

    const auto failure = [](const auto& read) -> std::pair<std::string, std::string> {
        try {
            read();
        } catch (const JsonError& e) {
            return {e.key(), e.what()};
        }
        return {"", "no error"};
    };
    for (const char* damaged : {R"({"id":"h-3","score":1e400})", R"({"id":"h-3","score":"high"})", R"([1])",
                                "{\"id\":\"h-3\",\"text\":\"\xC3\x28\"}"}) {
        SCOPED_TRACE(damaged);
        conn.execute("DELETE FROM results WHERE id = 'h-3'");
        store("h-3", "a-2", damaged);
        const auto expected = failure([&] { TResult::fromJson(teacherdb::objectOf(QByteArrayView(damaged, qsizetype(qstrlen(damaged))))); });
        EXPECT_NE(expected.second, "no error");
        EXPECT_EQ(failure([&] { db->results("a-2"); }), expected);
        EXPECT_EQ(db->results("a-1").size(), 2);
    }
}

TEST_F(TeacherDbTest, MarksResultsMaterialsAndScoreDrafts) {
    EXPECT_TRUE(db->results("a-1").isEmpty());
    EXPECT_TRUE(db->assessmentsWithResults().isEmpty());
    db->takeResult(test::handIn("h-1", "a-1", 41, 50));
    db->takeResult(test::handIn("h-2", "a-2", 41, 50));
    EXPECT_EQ(db->results("a-1").size(), 1);
    // Each assessment with hand-ins once, one without its uuid as "".
    Json unnamed = test::handIn("h-4", "", 43, 50);
    unnamed.erase("assessment_uuid");
    db->takeResult(unnamed);
    db->takeResult(test::handIn("h-3", "a-1", 42, 50));
    db->takeResult(test::handIn("h-5", "a-0", 42, 50));
    EXPECT_EQ(db->assessmentsWithResults(), (QSet<QString>{"a-0", "a-1", "a-2", ""}));
    EXPECT_THROW(db->takeResult(Json{{"id", 5}}), JsonError);

    EXPECT_FALSE(db->mark("h-1-a1"));
    db->setMark("h-1-a1", 2.5, QStringLiteral("Good"), clock.nowUtc());
    EXPECT_EQ(db->mark("h-1-a1")->marks, 2.5);
    EXPECT_EQ(db->mark("h-1-a1")->feedback, "Good");
    db->marksSent({"h-1-a1"});
    EXPECT_FALSE(db->mark("h-1-a1"));

    // A save without a file keeps the one that waits; a new path replaces it.
    TMaterial m = test::teacherMaterial("m-1", "book");
    db->editMaterial(m, QStringLiteral("/home/t/a.pdf"), QStringLiteral("own"));
    m.title = QStringLiteral("Renamed");
    db->editMaterial(m);
    EXPECT_EQ(db->material("m-1")->title, "Renamed");
    EXPECT_TRUE(db->material("m-1")->dirty);
    db->uploaded("materials", "m-1", 1, 2);
    ASSERT_EQ(db->pendingFiles().size(), 1);
    EXPECT_EQ(db->pendingFiles()[0].path, "/home/t/a.pdf");
    EXPECT_EQ(db->pendingFiles()[0].rights, "own");
    db->editMaterial(m, QStringLiteral("/home/t/b.pdf"));
    db->uploaded("materials", "m-1", 2, 3);
    EXPECT_EQ(db->pendingFiles()[0].path, "/home/t/b.pdf");
    EXPECT_EQ(db->pendingFiles()[0].rights, "own");
    db->dropMaterial("m-1");
    EXPECT_TRUE(db->materials().isEmpty());

    ScoreDraft draft = test::scoreDraft();
    draft.setRow("s1", "", test::normalRow("50"));
    db->saveScoreDraft(draft);
    draft.queued = true;
    db->saveScoreDraft(draft);
    ASSERT_EQ(db->scoreDrafts().size(), 1);
    EXPECT_EQ(db->scoreDraft(draft.key()), draft);
    db->deleteScoreDraft(draft.key());
    EXPECT_FALSE(db->scoreDraft(draft.key()));
}

// The quick read of a stored question gives what the full decode gives for
// the stored form and for any plain JSON of it (blanks, nulls, escapes,
// keys it passes over); anything else it leaves to the full decode.
TEST(QuestionScan, ReadsWhatTheFullDecodeReadsAndGivesUpOnAnythingElse) {
    TQuestion stored = teacherQuestion("q-1");
    stored.stem = QStringLiteral("ÉTAT \"quoted\"\n\t\\ / 🧪 \x01 end");
    stored.options = {{"A", ""}, {"B", "Ñandú"}, {"C", "x"}};
    stored.answers = {QStringLiteral("Paris"), QString()};
    stored.explanation = QStringLiteral("Because.");
    stored.status = QStringLiteral("approved");
    stored.updatedAt = RecordTime::parse(u"2026-03-01T08:05:00.123456Z");
    stored.group = test::passageGroup("g-1");
    stored.problems = {QStringLiteral("Too short")};
    const QByteArray storedText = dumpJson(stored.toJson());
    for (const QByteArray& text :
         {storedText,
          QByteArray(R"( { "uuid" : "u\u00e9\ud83e\uddea" , "stem" : null , "options" : { "A" : null , "B" : "x\/y" } ,)"
                     R"( "answers" : null , "subject_id" : -3 , "deleted" : false , "status" : null , "topic" : null ,)"
                     R"( "extra" : { "deep" : [ 1 , 2.5e3 , -0.5 , true , null , "s\"" , { } , [ ] ] } } )"),
          QByteArray(R"({"uuid":"u","deleted":true,"updated_at":"not a time","explanation":"\u0041\b\f\r"})")}) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<ScannedQuestion> scanned = scanStoredQuestion(QByteArrayView(text));
        ASSERT_TRUE(scanned);
        const TQuestion q = TQuestion::fromJson(parseJson(QByteArrayView(text)));
        EXPECT_EQ(scanned->uuid, q.uuid);
        EXPECT_EQ(scanned->subjectId, q.subjectId);
        EXPECT_EQ(scanned->deleted, q.deleted);
        EXPECT_EQ(scanned->status, q.status);
        EXPECT_EQ(scanned->topic, q.topic);
        EXPECT_EQ(scanned->explanation, q.explanation);
        EXPECT_EQ(scanned->updatedAt ? RecordTime::parse(*scanned->updatedAt) : std::nullopt, q.updatedAt);
        EXPECT_EQ(scanned->stem, q.stem);
        QStringList bodies;
        for (const auto& option : q.options) bodies << option.second;
        EXPECT_EQ(scanned->options, bodies);
        EXPECT_EQ(scanned->answers, q.answers);
    }
    for (const char* text :
         {"[1, 2]", "{}", "", R"({"uuid": 5})", R"({"uuid":"u","stem":5})", R"({"uuid":"u","subject_id":3.0})",
          R"({"uuid":"u","subject_id":1e2})", R"({"uuid":"u","uuid":"v"})", R"({"uuid":"u","options":{"A":"x","A":"y"}})",
          R"({"uuid":"u","st\u0065m":"x"})", R"({"uuid":"u","answers":[1]})", R"({"uuid":"u","options":["x"]})",
          R"({"uuid":"u"} x)", R"({"uuid":"u","stem":"\ud800"})", "{\"uuid\":\"u\",\"stem\":\"a\x01\"}",
          R"({"uuid":"u","deleted":1})", R"({"uuid":"u","topic":"a\q"})", R"({"uuid":"u","x":01})", R"({"uuid":"u",})",
          R"({"uuid":"u","stem":"open)", R"({"uuid":"u","x":1e400})", "{\"uuid\":\"u\",\"stem\":\"\xC3\x28\"}",
          "{\"uuid\":\"u\",\"x\":[\"\xED\xA0\x80\"]}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(scanStoredQuestion(QByteArrayView(text, qsizetype(qstrlen(text)))));
    }
    // Nesting as deep as the parser reads, and one level more.
    const auto nestedUnder = [](int levels) {
        return "{\"uuid\":\"u\",\"x\":" + QByteArray(levels, '[') + QByteArray(levels, ']') + "}";
    };
    EXPECT_TRUE(scanStoredQuestion(QByteArrayView(nestedUnder(63))));
    EXPECT_FALSE(scanStoredQuestion(QByteArrayView(nestedUnder(64))));
    // Another subject's question is left once its subject is known.
    const std::optional<ScannedQuestion> other = scanStoredQuestion(R"({"uuid":"u","subject_id":7,"stem":5})", 3);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->subjectId, 7);
}

} // namespace
} // namespace qb
