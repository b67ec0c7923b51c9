// teacher.db's sync bookkeeping: the states of a row through local saves,
// server copies and the server's answers, and what waits to go up.
#include "teacher_db_env.h"

namespace qb {
namespace {

using test::serverQuestion;
using test::teacherQuestion;
using test::TeacherDbTest;

TEST_F(TeacherDbTest, AQuestionWalksTheTransitionTable) {
    const QString id = QStringLiteral("q-1");
    auto state = [&] {
        const auto c = columns("questions", id);
        if (!c.exists()) return QStringLiteral("absent");
        if (c.dirty == 0) return QStringLiteral("clean");
        return storedJson("questions", id).contains("refused") ? QStringLiteral("refused") : QStringLiteral("changed");
    };
    TQuestion server = teacherQuestion(id);
    server.version = 1;
    TQuestion mine = teacherQuestion(id);

    db->takeQuestion(serverQuestion(server)); // absent -> clean, edits 0
    EXPECT_EQ(state(), "clean");
    EXPECT_EQ(columns("questions", id).edits, 0);

    server.stem = QStringLiteral("From the server");
    db->takeQuestion(serverQuestion(server)); // clean -> clean, json replaced
    EXPECT_EQ(db->question(id)->stem, "From the server");

    db->editQuestion(mine); // clean -> changed, edits 1
    EXPECT_EQ(state(), "changed");
    EXPECT_EQ(columns("questions", id).edits, 1);

    server.stem = QStringLiteral("Ignored");
    db->takeQuestion(serverQuestion(server, QByteArray("server-png"), {{"fig", {std::nullopt, "f"}}}));
    EXPECT_EQ(state(), "changed"); // a dirty row ignores the copy, pictures too
    EXPECT_EQ(db->question(id)->stem, mine.stem);
    EXPECT_FALSE(db->image(id));
    EXPECT_TRUE(db->pictures(id).isEmpty());

    db->refused("questions", id, "Duplicate"); // changed -> refused
    EXPECT_EQ(state(), "refused");
    EXPECT_EQ(db->question(id)->refused, "Duplicate");
    EXPECT_EQ(db->refusedQuestionUuids(), QSet<QString>{id});
    db->takeQuestion(serverQuestion(server)); // refused ignores copies as well
    EXPECT_EQ(state(), "refused");

    db->editQuestion(mine); // refused -> changed: the save clears the reason
    EXPECT_EQ(state(), "changed");
    EXPECT_TRUE(db->refusedQuestionUuids().isEmpty());

    db->uploaded("questions", id, 2, 1); // accepted, but edits moved (2 now): changed on version 2
    EXPECT_EQ(state(), "changed");
    EXPECT_EQ(db->question(id)->version, 2);

    db->uploaded("questions", id, 3, 2); // accepted with edits unchanged: clean
    EXPECT_EQ(state(), "clean");
    EXPECT_EQ(db->question(id)->version, 3);

    db->refused("questions", id, "Late"); // on a clean row: does not go up again
    EXPECT_EQ(columns("questions", id).dirty, 0);
    EXPECT_TRUE(db->dirtyQuestions().isEmpty());

    server.deleted = true;
    db->takeQuestion(serverQuestion(server)); // clean -> absent
    EXPECT_EQ(state(), "absent");

    // Answers for an absent row do nothing and raise nothing.
    db->uploaded("questions", id, 9, 1);
    db->becameCopy("questions", id, "q-9", 9, 1);
    db->refused("questions", id, "x");
    db->forgetAssessment("nobody");
    EXPECT_EQ(state(), "absent");
    EXPECT_FALSE(db->get("moved:questions:q-1"));
}

TEST_F(TeacherDbTest, ServerPicturesReplaceACleanQuestionsPictures) {
    TQuestion server = teacherQuestion("q-1");
    server.imageKey = QStringLiteral("main");
    Json json = serverQuestion(server, QByteArray("png"), {{"fig", {QStringLiteral("A cell"), "f1"}}});
    json["pictures"]["number"] = 5;
    json["pictures"]["nodata"] = Json{{"alt", "x"}};
    db->takeQuestion(json);
    EXPECT_EQ(db->image("q-1"), QByteArray("png"));
    EXPECT_EQ(db->question("q-1")->imageKey, "main");
    EXPECT_EQ(db->pictures("q-1"), (PictureMap{{"fig", {QStringLiteral("A cell"), "f1"}}}));
    EXPECT_EQ(pendingFlags("q-1"), (QMap<QString, int>{{"fig", 0}}));

    db->takeQuestion(serverQuestion(teacherQuestion("q-1"))); // no "image": the picture goes
    EXPECT_FALSE(db->image("q-1"));
    EXPECT_TRUE(db->pictures("q-1").isEmpty());
    EXPECT_EQ(columns("questions", "q-1").imageChange, 0);
}

TEST_F(TeacherDbTest, AcceptanceClearsPictureChangesOnlyWhenNothingMoved) {
    TQuestion q = teacherQuestion("q-1");
    db->editQuestion(q, QByteArray("png"));
    db->addPictures("q-1", {{"fig", {std::nullopt, "f"}}});
    db->editQuestion(q);
    db->editQuestion(q); // edits 3

    db->uploaded("questions", "q-1", 4, 2);
    EXPECT_EQ(columns("questions", "q-1").dirty, 1);
    EXPECT_EQ(columns("questions", "q-1").imageChange, 1);
    EXPECT_EQ(db->pendingPictures("q-1").size(), 1);
    EXPECT_EQ(db->question("q-1")->version, 4);

    db->uploaded("questions", "q-1", 5, 3);
    EXPECT_EQ(columns("questions", "q-1").dirty, 0);
    EXPECT_EQ(columns("questions", "q-1").imageChange, 0);
    EXPECT_TRUE(db->pendingPictures("q-1").isEmpty());
    EXPECT_EQ(db->pictures("q-1").size(), 1);
}

TEST_F(TeacherDbTest, ACopyMovesTheRowItsPicturesAndItsState) {
    TQuestion q = teacherQuestion("q-1");
    q.refused = QStringLiteral("x");
    db->editQuestion(q, QByteArray("png"));
    db->addPictures("q-1", {{"fig", {std::nullopt, "f"}}});
    db->editQuestion(q); // edits 2, sent with 1
    db->becameCopy("questions", "q-1", "q-2", 1, 1);
    EXPECT_FALSE(db->question("q-1"));
    EXPECT_EQ(db->question("q-2")->uuid, "q-2");
    EXPECT_EQ(db->get("moved:questions:q-1"), "q-2");
    EXPECT_EQ(columns("questions", "q-2").dirty, 1); // edits moved: still changed
    EXPECT_EQ(columns("questions", "q-2").imageChange, 1);
    EXPECT_EQ(db->image("q-2"), QByteArray("png"));
    EXPECT_EQ(pendingFlags("q-2"), (QMap<QString, int>{{"fig", 1}}));
    EXPECT_TRUE(db->pictures("q-1").isEmpty());

    // An assessment's copy starts unpublished and unsat.
    TAssessment a = test::teacherAssessment("a-1");
    a.publish = true;
    a.release = true;
    a.sat = 12;
    a.locked = true;
    db->editAssessment(a);
    db->becameCopy("assessments", "a-1", "a-2", 1, 1);
    const TAssessment copy = *db->assessment("a-2");
    EXPECT_FALSE(copy.dirty);
    EXPECT_FALSE(copy.publish);
    EXPECT_FALSE(copy.publishedAt);
    EXPECT_FALSE(copy.release || copy.locked || copy.close);
    EXPECT_EQ(copy.sat, 0);

    TMaterial m = test::teacherMaterial("m-1");
    m.published = true;
    db->editMaterial(m);
    db->becameCopy("materials", "m-1", "m-2", 1, 1);
    EXPECT_FALSE(db->material("m-2")->published);
    EXPECT_EQ(db->get("moved:materials:m-1"), "m-2");
}

TEST_F(TeacherDbTest, AssessmentsMaterialsAndResultsFollowTheServer) {
    TAssessment a = test::teacherAssessment("a-1");
    db->takeAssessment(test::serverAssessment(a));
    db->takeResult(test::handIn("h-1", "a-1", 41, 50));

    // Accepted: the one-time requests are carried out.
    a.publish = true;
    a.publishedAt.reset(); // a draft until now
    a.close = true;
    db->editAssessment(a);
    db->uploaded("assessments", "a-1", 2, 1);
    const Json stored = storedJson("assessments", "a-1");
    EXPECT_FALSE(stored.contains("publish"));
    EXPECT_EQ(stored["close"], false);
    EXPECT_EQ(stored["release"], false);

    // ... and the row shows the state it went up with until the server's
    // copy arrives: published and closed, not back to a draft.
    const QDateTime now = clock.nowUtc();
    const TAssessment shown = *db->assessment("a-1");
    EXPECT_EQ(shown.publishedAt, now);
    EXPECT_EQ(shown.closesAt, now);
    EXPECT_NE(shown.statusAt(now.addSecs(60)), "draft");
    EXPECT_EQ(shown.statusAt(now.addSecs(60)), "closed");
    TAssessment released = shown;
    released.release = true;
    db->editAssessment(released);
    db->uploaded("assessments", "a-1", 3, 2);
    EXPECT_EQ(db->assessment("a-1")->releasedAt, now);
    EXPECT_TRUE(db->assessment("a-1")->released());
    TAssessment unpublished = *db->assessment("a-1");
    unpublished.publish = false;
    db->editAssessment(unpublished);
    db->uploaded("assessments", "a-1", 4, 3);
    EXPECT_EQ(db->assessment("a-1")->statusAt(now), "draft");

    db->editAssessment(a);
    db->forgetAssessment("a-1"); // changed here: kept with its results
    EXPECT_TRUE(db->assessment("a-1"));
    EXPECT_EQ(db->results("a-1").size(), 1);
    db->uploaded("assessments", "a-1", 5, 4);

    Json deleted = test::serverAssessment(a);
    deleted["deleted"] = true;
    db->takeAssessment(deleted); // deleted: the row goes, the results stay
    EXPECT_FALSE(db->assessment("a-1"));
    EXPECT_EQ(db->results("a-1").size(), 1);
    db->takeAssessment(test::serverAssessment(a));
    db->forgetAssessment("a-1"); // hidden: the clean row goes with its results
    EXPECT_FALSE(db->assessment("a-1"));
    EXPECT_TRUE(db->results("a-1").isEmpty());

    // A material with a file waiting ignores the server until the file went up.
    TMaterial m = test::teacherMaterial("m-1");
    db->editMaterial(m, QStringLiteral("/t/a.pdf"));
    EXPECT_EQ(db->pendingCount(), 1); // dirty with a file: counted once
    EXPECT_TRUE(db->pendingFiles().isEmpty()); // not accepted yet
    db->uploaded("materials", "m-1", 1, 1, true);
    EXPECT_TRUE(db->material("m-1")->published);
    EXPECT_EQ(db->pendingCount(), 1);
    EXPECT_EQ(db->pendingFiles().size(), 1);
    TMaterial theirs = m;
    theirs.title = QStringLiteral("Theirs");
    db->takeMaterial(test::serverMaterial(theirs));
    EXPECT_EQ(db->material("m-1")->title, "Fractions");
    db->dropFile("m-1");
    EXPECT_EQ(db->pendingCount(), 0);
    db->takeMaterial(test::serverMaterial(theirs));
    EXPECT_EQ(db->material("m-1")->title, "Theirs");
    EXPECT_FALSE(db->material("m-1")->dirty);
}

TEST_F(TeacherDbTest, WhatWaitsToGoUp) {
    EXPECT_EQ(db->cursor("central"), 0);
    db->setCursor("central", 42);
    db->setCursor("server:55", 7);
    db->set("cursor", QStringLiteral("kept"));
    db->set("cursor:broken", QStringLiteral("x"));
    EXPECT_EQ(db->cursor("central"), 42);
    EXPECT_EQ(db->cursor("broken"), 0);
    db->resetCursors();
    EXPECT_EQ(db->cursor("central"), 0);
    EXPECT_EQ(db->cursor("server:55"), 0);
    EXPECT_EQ(db->get("cursor"), "kept");

    TQuestion q1 = teacherQuestion("q-1"), q2 = teacherQuestion("q-2");
    db->editQuestion(q1, QByteArray("png"));
    db->editQuestion(q2);
    db->takeQuestion(serverQuestion(teacherQuestion("q-3")));
    TAssessment a = test::teacherAssessment("a-1");
    db->editAssessment(a);
    clock.advance(1000);
    db->setMark("later", 1, std::nullopt, clock.nowUtc());
    db->setMark("earlier", 2.5, QStringLiteral("Good"), clock.nowUtc().addSecs(-60));
    EXPECT_EQ(db->pendingCount(), 5);
    EXPECT_EQ(db->dirtyQuestionUuids(), (QSet<QString>{"q-1", "q-2"}));

    const auto dirty = db->dirtyQuestions();
    ASSERT_EQ(dirty.size(), 2);
    for (const DirtyQuestion& d : dirty) {
        EXPECT_TRUE(d.q.dirty);
        EXPECT_EQ(d.edits, 1);
        EXPECT_EQ(d.image.has_value(), d.q.uuid == "q-1");
        EXPECT_EQ(d.imageChange, d.q.uuid == "q-1" ? 1 : 0);
    }
    EXPECT_EQ(db->dirtyAssessments().size(), 1);
    EXPECT_TRUE(db->dirtyAssessments()[0].a.dirty);
    EXPECT_EQ(db->pendingMarks(), (QList<Json>{Json{{"answer_id", "earlier"}, {"marks", 2.5}, {"feedback", "Good"}},
                                               Json{{"answer_id", "later"}, {"marks", 1.0}, {"feedback", nullptr}}}));
    db->marksSent({"earlier", "later", "unknown"});
    EXPECT_EQ(db->pendingCount(), 3);
}

TEST_F(TeacherDbTest, AFailingTakeLeavesTheRowAndItsPicturesAsTheyWere) {
    TQuestion server = teacherQuestion("q-1");
    db->takeQuestion(serverQuestion(server, QByteArray("png"), {{"fig", {std::nullopt, "old"}}}));

    server.stem = QStringLiteral("New");
    Json broken = serverQuestion(server, QByteArray("png2"), {{"a", {std::nullopt, "new"}}});
    broken["pictures"]["b"] = Json{{"data", "not base64!"}};
    EXPECT_THROW(db->takeQuestion(broken), JsonError);
    Json badImage = serverQuestion(server);
    badImage["image"] = Json{{"key", "k"}, {"data", 5}};
    EXPECT_THROW(db->takeQuestion(badImage), JsonError);
    EXPECT_THROW(db->takeQuestion(Json{{"uuid", "q-1"}, {"stem", 5}}), JsonError);

    EXPECT_EQ(db->question("q-1")->stem, "What is 2 + 2?");
    EXPECT_EQ(db->image("q-1"), QByteArray("png"));
    EXPECT_EQ(db->pictures("q-1"), (PictureMap{{"fig", {std::nullopt, "old"}}}));
}

TEST_F(TeacherDbTest, AFailureInsideACopyLeavesNoHalfMovedRow) {
    TQuestion q = teacherQuestion("q-1");
    db->editQuestion(q, QByteArray("png"));
    db->addPictures("q-1", {{"fig", {std::nullopt, "f"}}});
    // The last step of the move, remembering the old uuid, fails.
    raw().script("CREATE TRIGGER no_moves BEFORE INSERT ON kv WHEN NEW.key LIKE 'moved:%'"
                 " BEGIN SELECT RAISE(ABORT, 'injected'); END;");
    EXPECT_THROW(db->becameCopy("questions", "q-1", "q-2", 1, 1), DbException);
    EXPECT_TRUE(db->question("q-1"));
    EXPECT_FALSE(db->question("q-2"));
    EXPECT_EQ(columns("questions", "q-1").dirty, 1);
    EXPECT_EQ(pendingFlags("q-1"), (QMap<QString, int>{{"fig", 1}}));
    EXPECT_TRUE(db->pictures("q-2").isEmpty());
    EXPECT_FALSE(db->get("moved:questions:q-1"));
}

} // namespace
} // namespace qb
