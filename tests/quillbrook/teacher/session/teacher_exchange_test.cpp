// The exchange over "/school/sync": bounded rounds, the upload form and the
// reply applied in its order.
#include "testkit/teacher_session.h"

#include "testkit/async.h"
#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::runTask;
using test::TeacherSession;

QList<qsizetype> questionsPerRound(const test::FakeTeacherRoutes& routes, qsizetype from) {
    QList<qsizetype> out;
    for (qsizetype i = from; i < routes.syncBodies().size(); ++i) out << qsizetype(routes.syncBodies()[i]["questions"].size());
    return out;
}

class TeacherExchangeTest : public ::testing::Test {
protected:
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TeacherDb& db = *app.db();
    qsizetype before = session.routes->syncBodies().size();

    void syncNow() {
        before = session.routes->syncBodies().size();
        runTask(app.sync(false));
        ASSERT_EQ(app.syncStatus(), SyncStatus::idle) << app.syncProblem().value_or("").toStdString();
    }
};

TEST_F(TeacherExchangeTest, RoundsAreBoundedByCountAndPictureWeight) {
    for (int i = 0; i < 450; ++i) {
        TQuestion q = test::teacherQuestion(QStringLiteral("q-%1").arg(i, 3, 10, QLatin1Char('0')));
        db.editQuestion(q);
    }
    syncNow();
    EXPECT_EQ(questionsPerRound(*session.routes, before), (QList<qsizetype>{200, 200, 50}));
    EXPECT_EQ(app.pendingCount(), 0);

    // A question whose picture alone passes the weight goes in a round of its own.
    for (const QString& uuid : {"a", "b", "c"}) {
        TQuestion q = test::teacherQuestion(uuid);
        if (uuid == QLatin1String("b")) {
            q.imageKey = QStringLiteral("fig");
            q.stem += QStringLiteral("\n![](asset:fig)");
            db.editQuestion(q, QByteArray(2'000'000, 'x'));
        } else {
            db.editQuestion(q);
        }
    }
    syncNow();
    EXPECT_EQ(questionsPerRound(*session.routes, before), (QList<qsizetype>{1, 1, 1}));
    const Json& heavy = session.routes->syncBodies()[before + 1]["questions"][0];
    EXPECT_EQ(heavy["uuid"], "b");
    EXPECT_EQ(fromBase64(heavy["image"]["data"].get<QString>().toLatin1())->size(), 2'000'000);
    EXPECT_EQ(heavy["image"]["key"], "fig");
}

TEST_F(TeacherExchangeTest, TheUploadFormSendsNullsForMissingTextsAndOnlyWhatChanged) {
    TQuestion theory = test::theoryQuestion("t-1");
    theory.answers = {QStringLiteral("  light "), QStringLiteral("   ")};
    theory.options = {{"A", "kept here"}};
    theory.correct = QStringLiteral("A");
    theory.status = QStringLiteral("retired");
    theory.group = test::passageGroup("g-1");
    theory.groupPosition = 2;
    theory.groupChanged = true;
    db.editQuestion(theory);
    TQuestion removed = test::teacherQuestion("q-2");
    removed.explanation = QStringLiteral("Count.");
    removed.classLevel = QStringLiteral("JSS 1");
    db.editQuestion(removed, std::nullopt, true);
    db.addPictures("q-2", PictureMap{{"p1", PictureData{std::nullopt, QByteArray("png")}}});
    syncNow();

    const Json& sent = session.routes->syncBodies()[before]["questions"];
    ASSERT_EQ(sent.size(), 2);
    const Json& t = sent[0]["uuid"] == "t-1" ? sent[0] : sent[1];
    const Json& q = sent[0]["uuid"] == "t-1" ? sent[1] : sent[0];
    EXPECT_EQ(test::jsonKeys(t), (std::vector<std::string>{"uuid", "base_version", "subject_id", "topic", "class_level",
                                                          "stem", "type", "marks", "answers", "options", "correct",
                                                          "explanation", "retired", "keep_options", "group",
                                                          "group_position"}));
    EXPECT_TRUE(t["class_level"].is_null());
    EXPECT_TRUE(t["explanation"].is_null());
    EXPECT_EQ(t["answers"], Json::array({"light"}));
    EXPECT_EQ(t["options"], Json::object());
    EXPECT_TRUE(t["correct"].is_null());
    EXPECT_EQ(t["group"], test::passageGroup("g-1").toJson());
    EXPECT_EQ(t["group_position"], 2);

    EXPECT_FALSE(q.contains("group"));
    EXPECT_FALSE(q.contains("retired"));
    EXPECT_TRUE(q.contains("image"));
    EXPECT_TRUE(q["image"].is_null());
    EXPECT_EQ(q["class_level"], "JSS 1");
    EXPECT_EQ(q["correct"], "A");
    EXPECT_EQ(q["options"]["D"], "22");
    EXPECT_EQ(q["pictures"], (Json{{"p1", {{"data", "cG5n"}, {"alt", "Figure"}}}}));
}

TEST_F(TeacherExchangeTest, AnAssessmentWaitsForItsQuestionAndIsHeldWhenThePeerRefusesIt) {
    TQuestion question = test::teacherQuestion("q-1");
    db.editQuestion(question);
    TAssessment assessment = test::teacherAssessment("a-1");
    db.editAssessment(assessment);
    syncNow();
    ASSERT_EQ(session.routes->syncBodies().size(), before + 2);
    EXPECT_TRUE(session.routes->syncBodies()[before]["assessments"].empty());
    EXPECT_EQ(session.routes->syncBodies()[before + 1]["assessments"][0]["uuid"], "a-1");
    EXPECT_EQ(app.pendingCount(), 0);

    db.editQuestion(question);
    db.editAssessment(assessment);
    session.routes->refuse.insert("q-1", "The stem is empty.");
    syncNow();
    ASSERT_EQ(session.routes->syncBodies().size(), before + 1);
    EXPECT_EQ(db.question("q-1")->refused, "The stem is empty.");
    EXPECT_EQ(app.pendingCount(), 2);
    EXPECT_TRUE(app.notices().contains("A question was not saved online: The stem is empty."));
}

TEST_F(TeacherExchangeTest, ARecordEditedWhileItsRoundIsUnderWayStaysChanged) {
    TQuestion question = test::teacherQuestion("q-1");
    db.editQuestion(question);
    session.routes->onSync = [&](const Json&) {
        question.stem = QStringLiteral("What is 3 + 3?");
        db.editQuestion(question);
    };
    syncNow();
    EXPECT_EQ(session.routes->syncBodies().size(), before + 1);
    EXPECT_EQ(db.question("q-1")->version, 1);
    EXPECT_EQ(app.pendingCount(), 1);
    session.routes->onSync = nullptr;
    syncNow();
    EXPECT_EQ(session.routes->syncBodies()[before]["questions"][0]["stem"], "What is 3 + 3?");
    EXPECT_EQ(app.pendingCount(), 0);
}

TEST_F(TeacherExchangeTest, TheReplyIsAppliedWithItsNoticesAndTheKeptSettings) {
    for (int i = 0; i < 25; ++i) db.setMark(QStringLiteral("m-%1").arg(i), 3, std::nullopt, session.clock.nowUtc());
    for (int i = 0; i < 25; ++i) session.routes->refuse.insert(QStringLiteral("m-%1").arg(i), QStringLiteral("closed %1").arg(i));
    TMaterial note = test::teacherMaterial("n-1");
    note.title = QStringLiteral("Fractions");
    db.editMaterial(note);
    session.routes->copy.insert("n-1", {QStringLiteral("n-2"), QStringLiteral("not_yours")});
    session.routes->questions = Json::array({test::serverQuestion(test::teacherQuestion("s-1")),
                                             Json{{"stem", "no uuid"}}});
    session.routes->roster = Json{{"classes", Json::array()}};
    session.routes->seasons = Json::array({Json{{"id", 1}}});
    syncNow();

    EXPECT_EQ(app.notices().size(), 20);
    EXPECT_TRUE(app.notices().contains("A mark was not saved online: closed 24"));
    EXPECT_FALSE(app.notices().contains("A mark was not saved online: closed 5"));
    EXPECT_EQ(app.notices().last(), "Something from the server (a question) could not be read on this computer and "
                                    "was left out. Quillbrook has been told; sync again later.");
    EXPECT_TRUE(db.pendingMarks().isEmpty());
    EXPECT_TRUE(db.material("n-2"));
    EXPECT_FALSE(db.material("n-1"));
    EXPECT_TRUE(db.question("s-1"));
    EXPECT_EQ(db.getJson("roster"), session.routes->roster);
    EXPECT_EQ(db.getJson("seasons"), (Json{{"list", session.routes->seasons}}));
    // The record that could not be read is left out with a record of it.
    const Json errors = app.syncErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0]["step"], "reading a question from the server");

    app.clearNotices();
    session.routes->refuse.clear();
    TMaterial other = test::teacherMaterial("n-3");
    other.title = QStringLiteral("Decimals");
    db.editMaterial(other);
    session.routes->copy.insert("n-3", {QStringLiteral("n-4"), QStringLiteral("changed")});
    syncNow();
    EXPECT_EQ(app.notices(),
              QStringList{"Your changes to \"Decimals\" were saved as a copy, because it was changed elsewhere meanwhile."});
}

TEST_F(TeacherExchangeTest, ARefusalOfAKindThisComputerDoesNotKeepIsToldAsAQuestions) {
    session.routes->tweak = [](Json& reply, const Json&) {
        reply["rejected"] = Json::array({Json{{"kind", "poll"}, {"uuid", "p-1"}, {"reason", "Polls are closed."}},
                                         Json{{"uuid", "p-2"}, {"reason", "No kind given."}}});
    };
    syncNow();
    EXPECT_EQ(app.notices(), (QStringList{"A question was not saved online: Polls are closed.",
                                          "A question was not saved online: No kind given."}));
    EXPECT_TRUE(app.syncErrors().empty());
}

TEST_F(TeacherExchangeTest, ARosterHashMissingFromTheReplyIsForgotten) {
    session.routes->rosterHash = "h-1";
    syncNow();
    EXPECT_EQ(db.get("roster_hash"), "h-1");
    session.routes->rosterHash = nullptr;
    syncNow();
    EXPECT_FALSE(db.get("roster_hash"));
    syncNow();
    EXPECT_TRUE(session.routes->syncBodies().last()["roster_hash"].is_null());
}

TEST_F(TeacherExchangeTest, MorePagesAreFetchedUntilThePeerHasNoMore) {
    session.routes->more = 2;
    syncNow();
    EXPECT_EQ(session.routes->syncBodies().size(), before + 3);
    EXPECT_EQ(session.routes->syncBodies()[before + 2]["cursor"], db.cursor("central") - 1);
}

} // namespace
} // namespace qb
