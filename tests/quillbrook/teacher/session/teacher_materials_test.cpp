// The session's services for notes and books, score drafts and the sheet
// they belong to, waiting records and one request on a server.
#include "testkit/teacher_session.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "quillbrook/teacher/scores/sheet_ref.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::runTask;
using test::TeacherSession;

const QString kUnreachable = QStringLiteral("http://127.0.0.1:9");

QString writeFile(const TeacherSession& session, const QString& name, const QByteArray& bytes) {
    const QString path = session.path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(TeacherMaterialsTest, NotesAreSavedWithTheirFileAndGoUpAtOnce) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    app.db()->setJson("now", Json{{"season_id", 2026}, {"term", 3}});
    TMaterial note = app.newMaterial();
    EXPECT_EQ(note.kind, "note");
    EXPECT_EQ(note.publish, true);
    EXPECT_EQ(note.author, "Mrs Bello");
    EXPECT_EQ(note.createdBy, 900);
    EXPECT_EQ(note.term, 3);
    EXPECT_EQ(note.seasonId, 2026);
    EXPECT_EQ(app.newMaterial("book").kind, "book");
    EXPECT_TRUE(app.materials().isEmpty());

    // A file that cannot be opened fails before anything is written.
    note.title = QStringLiteral("algebra");
    try {
        app.saveMaterial(note, session.path("gone.pdf"), QStringLiteral("own"));
        ADD_FAILURE() << "saved without its file";
    } catch (const QbException& e) {
        EXPECT_EQ(e.message(), "The chosen file can no longer be opened on this computer. Choose it again.");
    }
    EXPECT_FALSE(app.db()->material(note.uuid));
    EXPECT_FALSE(note.fileName);

    const int syncs = session.requestsTo("/school/sync");
    const QString path = writeFile(session, "Algebra notes.pdf", QByteArray(2048, 'x'));
    note.author.reset();
    app.saveMaterial(note, path, QStringLiteral("own"));
    EXPECT_TRUE(app.syncRunning()); // at once, no debounce
    const auto stored = app.db()->material(note.uuid);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fileName, "Algebra notes.pdf");
    EXPECT_EQ(stored->fileSize, 2048);
    EXPECT_EQ(stored->rights, "own");
    EXPECT_EQ(stored->author, "Mrs Bello");
    EXPECT_TRUE(stored->dirty);
    session.settle(app);
    EXPECT_EQ(session.requestsTo("/school/sync"), syncs + 1);

    TMaterial book = test::teacherMaterial("b", "book");
    book.title = QStringLiteral("Biology");
    app.saveMaterial(book, std::nullopt, std::nullopt);
    session.settle(app);
    EXPECT_FALSE(app.db()->material("b")->fileName);
    QStringList titles;
    for (const TMaterial& m : app.materials()) titles << m.title;
    EXPECT_EQ(titles, (QStringList{"algebra", "Biology"}));
}

TEST(TeacherMaterialsTest, DeletingANeverSyncedMaterialRemovesItAndStillSyncs) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TMaterial local = test::teacherMaterial("local");
    app.db()->editMaterial(local);
    TMaterial synced = test::teacherMaterial("synced");
    synced.version = 2;
    app.db()->takeMaterial(test::serverMaterial(synced));

    QSignalSpy notified(&app, &TeacherApp::changed);
    app.deleteMaterial(local);
    EXPECT_GE(notified.count(), 1);
    EXPECT_FALSE(app.db()->material("local"));
    EXPECT_TRUE(app.syncRunning());
    session.settle(app);

    app.deleteMaterial(*app.db()->material("synced"));
    const auto kept = app.db()->material("synced");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->deleted);
    EXPECT_TRUE(kept->dirty);
    EXPECT_TRUE(app.syncRunning());
    session.settle(app);
}

TEST(TeacherMaterialsTest, ScoreDraftsAreKeptSentAndDiscardedOnlyWhenNothingIsOnItsWay) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    ScoreDraft draft = test::scoreDraft();
    draft.setRow("t1", "s1", test::normalRow("40"));
    QSignalSpy notified(&app, &TeacherApp::changed);
    app.saveScores(draft);
    EXPECT_EQ(notified.count(), 1);
    EXPECT_FALSE(app.syncRunning()); // kept, not sent
    EXPECT_EQ(app.scores()->draft(draft.key()), draft);

    draft.status = QStringLiteral("refused");
    draft.message = QStringLiteral("Locked term.");
    app.sendScores(draft);
    auto stored = app.scores()->draft(draft.key());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->queued);
    EXPECT_FALSE(stored->status);
    EXPECT_FALSE(stored->message);
    EXPECT_TRUE(app.syncRunning());
    session.settle(app);

    ScoreDraft plain = test::scoreDraft("c2");
    plain.status = QStringLiteral("sent");
    app.sendScores(plain);
    EXPECT_EQ(app.scores()->draft(plain.key())->status, "sent");
    EXPECT_TRUE(app.scores()->draft(plain.key())->queued);
    session.settle(app);

    // On its way: the row stays, even when the page's copy predates the push.
    ScoreDraft flying = test::scoreDraft("c3");
    const ScoreDraft pageCopy = flying;
    flying.inflight = Json{{"uuid", "p-1"}, {"payload", Json::object()}};
    app.saveScores(flying);
    app.discardScores(flying);
    app.discardScores(pageCopy);
    EXPECT_TRUE(app.scores()->draft(flying.key()));

    app.discardScores(plain);
    EXPECT_FALSE(app.scores()->draft(plain.key()));
}

TEST(TeacherMaterialsTest, ASheetRefFindsOrMakesItsDraft) {
    TeacherSession session;
    TeacherApp& app = session.open();
    const ScoreBook book(Json{{"book", {{"session", {{"t", "2025/2026"}, {"k", "S26"}}}}}});
    const ScoreClass klass(Json{{"class", {{"t", "JSS 1"}, {"k", "c1"}}}});
    const FName subject{"Maths", "MTH"};
    const FName term{"First term", "T1"};
    const SheetRef sheet{app, book, klass, subject, term, QStringLiteral("end")};
    EXPECT_EQ(sheet.key(), "normal|c1|MTH|T1|end"); // a class without "kind" has normal sheets
    EXPECT_FALSE(sheet.draft());

    ScoreDraft fresh = sheet.draftNow();
    EXPECT_EQ(fresh.kind, "normal");
    EXPECT_EQ(fresh.session.t, "2025/2026");
    EXPECT_EQ(fresh.key(), sheet.key());
    EXPECT_FALSE(sheet.draft()); // not stored until saved
    EXPECT_EQ(sheet.draftNow(), fresh);
    fresh.setRow("s1", "", test::normalRow("55"));
    app.saveScores(fresh);
    EXPECT_EQ(sheet.draft(), fresh);
    EXPECT_EQ(sheet.draftNow(), fresh);

    const ScoreClass kinder(Json{{"kind", "kinder"}, {"class", {{"t", "KG 1"}, {"k", "k1"}}}});
    const SheetRef rubric{app, book, kinder, std::nullopt, term, QStringLiteral("mid")};
    EXPECT_EQ(rubric.key(), "kinder|k1||T1|mid");
    EXPECT_EQ(rubric.draftNow().which, "mid");
}

TEST(TeacherMaterialsTest, WaitingListsChangedAssessmentsThenQuestions) {
    TeacherSession session;
    TeacherApp& app = session.open();
    EXPECT_TRUE(app.waiting().isEmpty());
    TQuestion q = test::teacherQuestion("q-1");
    q.stem = QStringLiteral("![graph](asset:g.png)\nTwo\n  words");
    app.saveQuestion(q);
    TAssessment a = test::teacherAssessment("a");
    a.title = QStringLiteral("   ");
    a.questions = {QuestionRef::ofUuid("q-1")};
    app.saveAssessment(a);
    app.db()->refused("questions", "q-1", "No right option.");

    const QList<WaitingItem> items = app.waiting();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].kind, "Assessment");
    EXPECT_EQ(items[0].title, "Untitled");
    EXPECT_EQ(items[0].held, 1);
    EXPECT_FALSE(items[0].refused);
    EXPECT_EQ(items[1].kind, "Question");
    EXPECT_EQ(items[1].title, "Two words");
    EXPECT_EQ(items[1].held, 0);
    EXPECT_EQ(items[1].refused, "No right option.");

    QSignalSpy notified(&app, &TeacherApp::changed);
    app.clearNotices();
    EXPECT_EQ(notified.count(), 1);
    EXPECT_TRUE(app.notices().isEmpty());
}

// The head of the list, as the settings page reads it: the same first
// entries, the whole count, nothing beyond them read.
TEST(TeacherMaterialsTest, WaitingHeadIsTheListsStartAndItsCount) {
    TeacherSession session;
    TeacherApp& app = session.open();
    EXPECT_EQ(app.waitingHead(12).total, 0);
    EXPECT_TRUE(app.waitingHead(12).first.isEmpty());
    // Saved in an order other than their uuids'.
    for (const char* uuid : {"q-m", "q-c", "q-x", "q-a", "q-k"}) {
        TQuestion q = test::teacherQuestion(uuid);
        q.stem = QStringLiteral("![graph](asset:g.png)\nStem of ") + uuid;
        app.saveQuestion(q, QuestionImage{QByteArray(2048, 'p')});
    }
    for (const char* uuid : {"a-2", "a-1"}) {
        TAssessment a = test::teacherAssessment(uuid);
        a.questions = {QuestionRef::ofUuid("q-c")};
        app.saveAssessment(a);
    }
    app.db()->refused("questions", "q-c", "No right option.");

    const QList<WaitingItem> all = app.waiting();
    ASSERT_EQ(all.size(), 7);
    const auto same = [](const WaitingItem& a, const WaitingItem& b) {
        return a.held == b.held && a.kind == b.kind && a.refused == b.refused && a.title == b.title;
    };
    for (const int shown : {0, 1, 2, 4, 7, 12}) {
        SCOPED_TRACE(shown);
        const TeacherApp::WaitingHead head = app.waitingHead(shown);
        EXPECT_EQ(head.total, 7);
        ASSERT_EQ(head.first.size(), std::min(shown, 7));
        for (int i = 0; i < head.first.size(); ++i) EXPECT_TRUE(same(head.first[i], all[i])) << i;
    }
    EXPECT_EQ(all[0].held, 1);
    EXPECT_EQ(app.waitingHead(3).first[2].title, all[2].title);
}

// Runs GET "/school/carry" through onServer and tells which client ran it.
struct Probe {
    int runs = 0;
    const ApiClient* ranOn = nullptr;
    std::function<QCoro::Task<Json>(ApiClient&)> request() {
        return [this](ApiClient& client) -> QCoro::Task<Json> {
            ++runs;
            ranOn = &client;
            co_return co_await client.carryStatus();
        };
    }
};

TEST(TeacherMaterialsTest, OnServerFallsBackToTheExamServerOnlyForSchoolServerRequests) {
    TeacherSession session;
    {
        // The service with a token.
        TeacherApp& app = session.open();
        app.api().setToken(session.service.token());
        Probe probe;
        runTask(app.onServer(probe.request()));
        EXPECT_EQ(probe.ranOn, &app.api());
        EXPECT_EQ(session.requestsTo("/school/carry"), 1);

        // Its refusals propagate, even for school-server requests.
        session.service.route("GET", "/school/carry", test::FakeService::Reply::json(Json{{"message", "No."}}, 403));
        EXPECT_THROW(runTask(app.onServer(probe.request(), true)), ApiException);
        EXPECT_EQ(probe.runs, 2);
        session.close(app);
    }

    // No token anywhere: offline, no request.
    TeacherApp& app = session.open(kUnreachable, session.link());
    Probe none;
    EXPECT_THROW(runTask(app.onServer(none.request(), true)), OfflineException);
    EXPECT_EQ(none.runs, 0);

    // The service cannot be reached, and the exam server has no sign-in.
    app.api().setToken(QStringLiteral("t"));
    Probe unsigned_;
    EXPECT_THROW(runTask(app.onServer(unsigned_.request(), true)), OfflineException);
    EXPECT_EQ(unsigned_.runs, 1);

    // Signed in on the exam server: school-server requests go there.
    runTask(app.acceptExamServerLogin(Json{{"token", session.examServer().token()}, {"exam_server", true}}));
    Probe school;
    runTask(app.onServer(school.request(), true));
    EXPECT_EQ(school.ranOn, &app.examLink()->client());
    EXPECT_EQ(school.runs, 2);
    EXPECT_EQ(session.serverRoutes().carryStatusReads(), 1);
    Probe plain;
    EXPECT_THROW(runTask(app.onServer(plain.request())), OfflineException);
    EXPECT_EQ(plain.runs, 1);

    // Only the exam server's sign-in: the same.
    app.api().setToken(std::nullopt);
    Probe serverOnly;
    runTask(app.onServer(serverOnly.request(), true));
    EXPECT_EQ(serverOnly.runs, 1);
    EXPECT_EQ(session.serverRoutes().carryStatusReads(), 2);
}

} // namespace
} // namespace qb
