// Imports of questions: reading a file here, on the exam server or on the
// service, and adding the kept rows to the bank.
#include "testkit/teacher_session.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "testkit/async.h"
#include "testkit/fake_reader.h"
#include "testkit/teacher_records.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace qb {
namespace {

using namespace std::chrono_literals;
using test::FakeReader;
using test::runTask;
using test::TeacherSession;

Json okReply(Json import) {
    import["ok"] = true;
    return Json{{"reply", dumpJson(import).toStdString()}};
}

QuestionImportInput fileInput(QByteArray bytes, QString name, std::optional<qint64> subject = 3) {
    QuestionImportInput input;
    input.bytes = std::move(bytes);
    input.fileName = std::move(name);
    input.subjectId = subject;
    return input;
}

std::string b64(const char* bytes) { return base64(QByteArray(bytes)).toStdString(); }

TEST(TeacherImportsTest, ReadsAFileHereThroughAPrivateCopyRemovedAfterwards) {
    FakeReader fake;
    fake.scenario(okReply(Json{{"items", Json::array()}, {"notes", Json::array({"One sheet."})}}));
    FakeReader::Installed installed(fake);
    TeacherSession session;
    session.routes->subjects = Json::array({Json{{"id", 3}, {"code", "MTH"}, {"name", "Mathematics"}}});
    TeacherApp& app = session.signedIn();

    const QuestionFile file = runTask(app.readQuestions(fileInput("PK\x03\x04 paper", R"(C:\Users\bello\Term 1?.docx)")));
    EXPECT_TRUE(file.reader());
    EXPECT_FALSE(file.client());
    EXPECT_FALSE(file.onExamServer());
    EXPECT_EQ(file.uuid().size(), 36);
    EXPECT_EQ(file.notes(), QStringList{"One sheet."});

    ASSERT_EQ(fake.requests().size(), 1);
    const Json request = fake.requests()[0]["request"];
    EXPECT_EQ(request, (Json{{"subject_id", 3},
                             {"subjects", Json::array({Json{{"id", 3}, {"code", "MTH"}, {"name", "Mathematics"}}})},
                             {"op", "read"},
                             {"path", request["path"]},
                             {"name", "Term 1?.docx"}}));
    const QFileInfo copy(QString::fromStdString(request["path"].get<std::string>()));
    EXPECT_EQ(copy.fileName(), "Term 1_.docx");
    EXPECT_TRUE(copy.dir().dirName().startsWith("qb-questions-"));
    EXPECT_FALSE(copy.dir().exists());
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 0);

    // A name that could name a folder, and a refusal: the folder goes all the
    // same, the refusal reaches the page and no server is asked.
    fake.scenario(Json{{"reply", R"({"ok": false, "message": "No questions in this file."})"}});
    try {
        runTask(app.readQuestions(fileInput("x", "papers/..", std::nullopt)));
        ADD_FAILURE() << "the refusal was not raised";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.status(), 422);
        EXPECT_EQ(e.message(), "No questions in this file.");
    }
    const Json refused = fake.requests()[1]["request"];
    EXPECT_EQ(refused["name"], "questions.docx");
    EXPECT_EQ(refused["subject_id"], nullptr);
    EXPECT_FALSE(QFileInfo(QString::fromStdString(refused["path"].get<std::string>())).dir().exists());
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 0);
}

TEST(TeacherImportsTest, PastedContentGoesAsItIsWithNullsForWhatIsMissing) {
    FakeReader fake;
    fake.scenario(okReply(Json{{"items", Json::array()}}));
    FakeReader::Installed installed(fake);
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    QuestionImportInput input;
    input.html = "<p>1. Sum?</p>";
    input.text = "1. Sum?";
    runTask(app.readQuestions(input));
    EXPECT_EQ(dumpJson(fake.requests()[0]["request"]),
              R"({"subject_id":null,"subjects":[],"op":"paste","html":"<p>1. Sum?</p>","rtf":null,"text":"1. Sum?"})");
}

TEST(TeacherImportsTest, FallsBackFromTheReaderToTheExamServerToTheService) {
    FakeReader fake;
    fake.scenario(Json{{"stderr", "no zip extension"}, {"exit", 1}}); // runs, but answers nothing
    FakeReader::Installed installed(fake);
    TeacherSession session;
    session.serverRoutes().importReply["items"] = Json::array({Json{{"row", 1}}});
    TeacherApp& app = session.open(std::nullopt, session.link());
    const QuestionImportInput input = fileInput("doc", "paper.docx");

    // Nobody signed in anywhere: the reader failed, and there is no server to ask.
    try {
        runTask(app.readQuestions(input));
        ADD_FAILURE() << "read without any sign-in";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.status(), 401);
        EXPECT_EQ(e.message(), "Sign in to Quillbrook online (or link this computer to the school's exam server) "
                               "to read a file of questions.");
    }
    EXPECT_EQ(fake.requests().size(), 1);

    // Signed in on both: the exam server reads it.
    app.api().setToken(session.service.token());
    runTask(app.acceptExamServerLogin(Json{{"token", session.examServer().token()}, {"exam_server", true}}));
    QuestionFile onServer = runTask(app.readQuestions(input));
    EXPECT_TRUE(onServer.onExamServer());
    EXPECT_EQ(onServer.client(), &app.examLink()->client());
    EXPECT_EQ(onServer.uuid(), "import-1");
    EXPECT_EQ(onServer.items().size(), 1);
    ASSERT_EQ(session.serverRoutes().importReads().size(), 1);
    EXPECT_TRUE(session.serverRoutes().importReads()[0].body.contains("paper.docx"));
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 0);
    runTask(onServer.join(1));
    EXPECT_EQ(onServer.uuid(), "import-1");
    runTask(onServer.discard());
    EXPECT_EQ(session.serverRoutes().importDiscards(), QStringList{"import-1"});

    // The exam server has no imports (404): the service reads it.
    session.serverRoutes().refuseImports = 404;
    const QuestionFile onService = runTask(app.readQuestions(input));
    EXPECT_FALSE(onService.onExamServer());
    EXPECT_EQ(onService.client(), &app.api());
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 1);

    // Any other refusal of the exam server reaches the page.
    session.serverRoutes().refuseImports = 413;
    EXPECT_THROW(runTask(app.readQuestions(input)), ApiException);
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 1);
}

TEST(TeacherImportsTest, AReaderThatCannotStartHandsTheFileToTheService) {
    FakeReader fake;
    fake.scenario(okReply(Json::object()));
    FakeReader::Installed installed(fake, QDir::temp().filePath("qb-no-such-php"));
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    EXPECT_FALSE(app.reader().available());
    const QuestionFile file = runTask(app.readQuestions(fileInput("doc", "paper.docx")));
    EXPECT_EQ(file.client(), &app.api());
    EXPECT_TRUE(fake.requests().isEmpty());
}

TEST(TeacherImportsTest, AHangingReaderIsKilledAtTheSessionsLimit) {
    FakeReader fake;
    fake.scenario(Json{{"hang", true}});
    FakeReader::Installed installed(fake);
    TeacherSession session;
    session.readerLimit = 200ms;
    TeacherApp& app = session.signedIn();
    EXPECT_EQ(app.reader().limit(), 200ms);
    // Killed (on a loaded machine perhaps before it read anything), then the
    // service reads it.
    EXPECT_EQ(runTask(app.readQuestions(fileInput("doc", "paper.docx"))).client(), &app.api());
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 1);
}

// An import as a reader gives it: six rows of each kind, a passage with two
// questions, and pictures 1 to 4.
Json paperImport() {
    const Json options{{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}};
    return Json{
        {"items",
         Json::array({
             Json{{"row", 1}, {"status", "ready"}, {"type", "single_choice"}, {"subject_id", 3}, {"stem", "Two?"},
                  {"options", options}, {"answer", "B"}, {"keep_order", true}, {"topic", "Numbers"}},
             Json{{"row", 2}, {"status", "ready"}, {"type", "single_choice"}, {"subject_id", 3}, {"stem", "Four?"},
                  {"options", options}, {"answer", "B"}},
             Json{{"row", 3}, {"status", "skip"}, {"type", "theory"}, {"subject_id", 3}, {"stem", "Skipped"}},
             Json{{"row", 4}, {"status", "draft"}, {"type", "theory"}, {"subject_id", 3},
                  {"stem", "Look: ![a](asset:imp-1.png) and ![](asset:imp-2.png) then ![gone](asset:imp-9.png)"}},
             Json{{"row", 5}, {"status", "ready"}, {"type", "gap"}, {"stem", "The sky is ___."}, {"marks", 4},
                  {"accepted", Json::array({"blue", 7})}},
             Json{{"row", 6}, {"status", "ready"}, {"type", "theory"}, {"subject_id", 3}, {"marks", 250},
                  {"stem", "Explain."}, {"pictures", Json{{"stem", Json::array({"3.png"})}}}, {"group", "g1"}},
             Json{{"row", 7}, {"status", "ready"}, {"type", "theory"}, {"subject_id", 3}, {"marks", 0},
                  {"stem", "Discuss."}, {"group", "g1"}, {"explanation", "See ![x](asset:imp-1.png)"}},
             Json{{"row", 8}, {"status", "ready"}, {"type", "single_choice"}, {"subject_id", 3}, {"stem", "Which?"},
                  {"options", Json{{"A", "cat"}, {"B", ""}, {"C", "dog"}}},
                  {"pictures", Json{{"options", Json{{"B", "4.png"}}}}}},
         })},
        {"groups",
         Json{{"g1", Json{{"title", "  Passage A "}, {"passage", "Read ![map](asset:imp-2.png)"},
                          {"pictures", Json::array({"9.png", "4.png"})}, {"shuffle_within", true}}},
              {"g2", "not an object"}}},
        {"pictures", Json{{"1.png", b64("one")}, {"2.png", b64("two")}, {"3.png", b64("three")}, {"4.png", b64("four")}}},
    };
}

// The paper read here by the stand-in reader, for a signed-in teacher.
struct LocalPaper {
    FakeReader fake{okReply(paperImport())};
    FakeReader::Installed installed{fake};
    TeacherSession session;
    TeacherApp& app = session.signedIn();

    QuestionFile read(std::optional<qint64> subject) {
        return runTask(app.readQuestions(fileInput("doc", "paper.docx", subject)));
    }
};

TEST(TeacherImportsTest, AddsTheChosenRowsHereWithTheirPicturesAndPassages) {
    LocalPaper paper;
    TeacherSession& session = paper.session;
    TeacherApp& app = paper.app;
    const QuestionFile file = paper.read(5);
    ASSERT_TRUE(file.reader());

    const Json counts = runTask(app.addQuestions(file, {1, 2, 3, 4, 5, 6, 7, 8}, {{1, "d"}, {2, "F"}}));
    EXPECT_EQ(counts["added"], 6);
    EXPECT_EQ(counts["drafts"], 1); // row 8 has two options
    EXPECT_EQ(counts["groups"], 1);
    EXPECT_EQ(counts["in_exam"], 0);
    EXPECT_EQ(counts["not_here"], 0);
    ASSERT_EQ(counts["ready"].size(), 6);
    const auto added = [&](int i) { return *app.question(QString::fromStdString(counts["ready"][i].get<std::string>())); };

    // Row 3 is skipped; the pick wins when it is a letter, else the reader's answer.
    const TQuestion first = added(0), second = added(1);
    EXPECT_EQ(first.stem, "Two?");
    EXPECT_EQ(first.correct, "D");
    EXPECT_TRUE(first.keepOptions);
    EXPECT_EQ(first.topic, "Numbers");
    EXPECT_EQ(first.marks, 1);
    EXPECT_EQ(first.authorId, 900);
    EXPECT_EQ(first.status, "draft");
    EXPECT_TRUE(first.dirty);
    EXPECT_EQ(second.correct, "B");
    EXPECT_FALSE(second.keepOptions);

    // Two inline pictures: the first is the main one, the second stays; a
    // missing one is rewritten all the same.
    const TQuestion inline_ = added(2);
    EXPECT_EQ(inline_.stem, "Look: ![a](asset:p1) and ![](asset:p2) then ![gone](asset:p9)");
    EXPECT_EQ(inline_.marks, 5);
    EXPECT_EQ(inline_.imageKey, "p1");
    EXPECT_EQ(inline_.imageAlt, "a");
    EXPECT_EQ(app.imageOf(inline_.uuid), QByteArray("one"));
    EXPECT_EQ(app.db()->pictures(inline_.uuid), (PictureMap{{"p2", PictureData{"Figure", "two"}}}));

    // A gap row without a subject takes the one chosen for the import.
    const TQuestion gap = added(3);
    EXPECT_EQ(gap.subjectId, 5);
    EXPECT_EQ(gap.marks, 1);
    EXPECT_EQ(gap.answers, (QStringList{"blue", "7"}));

    // The passage: made once, positions in order, its pictures on both.
    const TQuestion g1 = added(4), g2 = added(5);
    ASSERT_TRUE(g1.group && g2.group);
    EXPECT_EQ(g1.group->uuid, g2.group->uuid);
    EXPECT_EQ(g1.groupPosition, 1);
    EXPECT_EQ(g2.groupPosition, 2);
    EXPECT_TRUE(g1.groupChanged);
    EXPECT_EQ(g1.marks, 100);
    EXPECT_EQ(g2.marks, 1);
    const QString prefix = "g" + QString(g1.group->uuid).remove('-').mid(20);
    EXPECT_EQ(g1.group->title, "Passage A");
    EXPECT_EQ(g1.group->instruction, std::nullopt);
    EXPECT_EQ(g1.group->passage, "Read ![map](asset:" + prefix + "-p2)\n\n![Figure](asset:" + prefix + "-2)");
    EXPECT_TRUE(g1.group->shuffleWithin);
    const PictureMap groupPictures{{prefix + "-p2", PictureData{"map", "two"}}, {prefix + "-2", PictureData{"Figure", "four"}}};
    // The listed stem picture goes first and is the main picture.
    EXPECT_EQ(g1.stem, "![Figure](asset:p3)\n\nExplain.");
    EXPECT_EQ(g1.imageKey, "p3");
    EXPECT_EQ(app.db()->pictures(g1.uuid), groupPictures);
    EXPECT_EQ(g2.explanation, "See ![x](asset:p1)");
    PictureMap second_ = groupPictures;
    second_.insert("p1", PictureData{"x", "one"});
    EXPECT_EQ(app.db()->pictures(g2.uuid), second_);

    // An option with its picture, an empty option left out.
    const TQuestion drafted = *app.question(QString::fromStdString(counts["drafted"][0].get<std::string>()));
    EXPECT_EQ(drafted.options, (TQuestion::Options{{"A", "cat"}, {"B", "![Option B](asset:p4)"}, {"C", "dog"}}));
    EXPECT_FALSE(drafted.imageKey);
    EXPECT_EQ(app.db()->pictures(drafted.uuid), (PictureMap{{"p4", PictureData{"Option B", "four"}}}));

    // Nothing went to a server, and everything waits to go up.
    EXPECT_EQ(session.requestsTo("/school/question-imports"), 0);
    EXPECT_EQ(app.pendingCount(), 7);
}

TEST(TeacherImportsTest, ARowWithoutAnySubjectIsNotAdded) {
    LocalPaper paper;
    const Json counts = runTask(paper.app.addQuestions(paper.read(std::nullopt), {5}, {}));
    EXPECT_EQ(counts["added"], 0);
    EXPECT_EQ(counts["drafts"], 0);
    EXPECT_EQ(paper.app.pendingCount(), 0);
}

TEST(TeacherImportsTest, AServersImportIsAcceptedThereAndCountsWhatHasNotArrived) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    QuestionFile file = runTask(app.readQuestions(fileInput("doc", "paper.docx")));
    ASSERT_EQ(file.client(), &app.api());
    session.routes->acceptReply = Json{{"added", 3}, {"ready", Json::array({"here", "later-1", "later-2"})}};
    // The sync after the accept brings one of the three down.
    session.routes->questions = Json::array({test::serverQuestion(test::teacherQuestion("here"))});
    const Json reply = runTask(app.addQuestions(file, {1, 2}, {{2, "C"}}));
    EXPECT_EQ(reply["not_here"], 2);
    EXPECT_EQ(reply["added"], 3);
    ASSERT_EQ(session.routes->importAccepts().size(), 1);
    EXPECT_EQ(session.routes->importAccepts()[0],
              (Json{{"uuid", "import-1"}, {"body", Json{{"rows", Json::array({1, 2})}, {"answers", Json{{"2", "C"}}}}}}));
}

TEST(TeacherImportsTest, TheViewsOfAnImport) {
    const QuestionFile file(QuestionReader("php", "script"),
                            Json{{"uuid", "u"},
                                 {"pictures", Json{{"1.png", b64("one")}}},
                                 {"unused", Json::array({Json{{"text", "SECTION A"}, {"why", "header"}}})},
                                 {"answer_any", Json{{"n", 3}}},
                                 {"groups", Json{{"a", Json::array()}}}});
    EXPECT_TRUE(file.items().isEmpty());
    EXPECT_EQ(file.answerAny(), 3);
    EXPECT_EQ(file.unused(), (QList<ImportUnused>{{"SECTION A", "header"}}));
    EXPECT_EQ(file.groups().value("a"), Json::object());
    const DiagramMap diagrams = file.diagrams();
    ASSERT_EQ(diagrams.size(), 1);
    ASSERT_TRUE(diagrams.find("imp-1.png"));
    EXPECT_EQ(diagrams.find("imp-1.png")->bytes, "one");

    const QuestionFile broken(QuestionReader("php", "script"),
                              Json{{"items", Json::array({1})}, {"notes", "x"}, {"pictures", Json{{"1.png", "!!"}}}});
    EXPECT_THROW(broken.items(), JsonError);
    EXPECT_THROW(broken.notes(), JsonError);
    EXPECT_THROW(broken.pngs(), JsonError);
    EXPECT_THROW(broken.uuid(), JsonError);
    EXPECT_EQ(broken.answerAny(), 0);
}

TEST(TeacherImportsTest, EditingHereReplacesOnlyTheRowsAndAFailureChangesNothing) {
    FakeReader fake;
    QuestionFile file(fake.scenario(okReply(Json{{"items", Json::array({Json{{"row", 1}, {"stem", "new"}}})}})),
                      Json{{"uuid", "u"}, {"items", Json::array({Json{{"row", 1}}})}, {"notes", Json::array({"n"})}});
    runTask(file.edit(1, Json{{"stem", "new"}}));
    EXPECT_EQ(file.data(), (Json{{"uuid", "u"}, {"items", Json::array({Json{{"row", 1}, {"stem", "new"}}})},
                                 {"notes", Json::array({"n"})}}));
    EXPECT_EQ(fake.requests()[0]["request"],
              (Json{{"op", "edit"}, {"items", Json::array({Json{{"row", 1}}})}, {"row", 1}, {"data", Json{{"stem", "new"}}}}));

    fake.scenario(Json{{"reply", R"({"ok": false, "message": "Row 1 is the first."})"}});
    const Json before = file.data();
    EXPECT_THROW(runTask(file.join(1)), ApiException);
    EXPECT_EQ(file.data(), before);
    EXPECT_EQ(fake.requests()[1]["request"], (Json{{"op", "join"}, {"items", before["items"]}, {"row", 1}}));
    runTask(file.discard()); // nothing to drop here
}

} // namespace
} // namespace qb
