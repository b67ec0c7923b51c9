// Sending score drafts to Scoreloft and keeping the score book.
#include "testkit/teacher_session.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/teacher/scores/score_sync.h"
#include "testkit/async.h"
#include "testkit/teacher_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeService;
using test::runTask;
using test::TeacherSession;

class ScoreSyncTest : public ::testing::Test {
protected:
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    ScoreSync& scores = *app.scores();

    ScoreDraft queued(const QString& classKey, const QString& exam = QStringLiteral("60")) {
        ScoreDraft draft = test::scoreDraft(classKey);
        draft.setRow("t1", "s1", test::normalRow(exam));
        draft.queued = true;
        scores.save(draft);
        return draft;
    }
    void pass(bool force = false) { runTask(scores.sync(app.api(), force)); }
};

TEST_F(ScoreSyncTest, DraftsGoInPushesOfFortyAndARefusalHoldsItsPushButTheBookIsStillFetched) {
    for (int i = 0; i < 85; ++i) queued(QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0')));
    session.routes->scoresAnswer = [](const Json&, int n) -> std::optional<FakeService::Reply> {
        if (n == 2) return FakeService::Reply::json(Json{{"message", "The term is closed on Scoreloft."}}, 422);
        return std::nullopt;
    };
    pass();
    ASSERT_EQ(session.routes->scorePosts().size(), 2); // no push after the refusal
    EXPECT_EQ(session.routes->scorePosts()[0]["sheets"].size(), 40);
    EXPECT_EQ(session.routes->scorePosts()[1]["sheets"].size(), 40);
    EXPECT_EQ(session.routes->bookFetches(), 1);

    int sent = 0, held = 0, waiting = 0;
    for (const ScoreDraft& draft : scores.drafts()) {
        if (draft.status == QLatin1String("sent")) {
            ++sent;
            EXPECT_FALSE(draft.queued);
            EXPECT_TRUE(draft.rows.empty());
        } else if (draft.status == QLatin1String("held")) {
            ++held;
            EXPECT_FALSE(draft.queued);
            EXPECT_FALSE(draft.inflight);
            EXPECT_EQ(draft.message, "The term is closed on Scoreloft.");
        } else {
            ++waiting;
            EXPECT_TRUE(draft.inflight);
        }
    }
    EXPECT_EQ(sent, 40);
    EXPECT_EQ(held, 40);
    EXPECT_EQ(waiting, 5);

    // The last five go at the next pass; the held ones wait for the teacher.
    session.routes->scoresAnswer = nullptr;
    pass();
    EXPECT_EQ(session.routes->scorePosts().last()["sheets"].size(), 5);
}

TEST_F(ScoreSyncTest, APushLostOnTheWayGoesAgainWithTheSameUuidAndPayload) {
    queued("c1");
    bool offline = true;
    session.routes->scoresAnswer = [&](const Json&, int) -> std::optional<FakeService::Reply> {
        if (offline) return FakeService::Reply{.dropConnection = true};
        return std::nullopt;
    };
    EXPECT_THROW(pass(), OfflineException);
    offline = false;
    const ScoreDraft onItsWay = *scores.draft(test::scoreDraft("c1").key());
    ASSERT_TRUE(onItsWay.inflight);
    EXPECT_EQ(session.routes->bookFetches(), 0);

    // The teacher types more meanwhile: that goes with a later push.
    ScoreDraft typed = onItsWay;
    typed.setRow("t2", "s1", test::normalRow("70"));
    scores.save(typed);
    const qsizetype lost = session.routes->scorePosts().size();
    ASSERT_GE(lost, 1);
    pass();
    ASSERT_EQ(session.routes->scorePosts().size(), lost + 1);
    EXPECT_EQ(session.routes->scorePosts()[lost]["sheets"][0], (*onItsWay.inflight)["payload"]);
    EXPECT_EQ(session.routes->scorePosts()[lost], session.routes->scorePosts()[0]);
    const ScoreDraft after = *scores.draft(typed.key());
    EXPECT_EQ(after.status, "sent");
    EXPECT_TRUE(after.queued); // t2 still waits
    EXPECT_TRUE(after.rows.contains("t2"));
    EXPECT_FALSE(after.rows.contains("t1"));
    pass();
    EXPECT_EQ(session.routes->scorePosts().last()["sheets"][0]["rows"][0]["tag"], "t2");
}

TEST_F(ScoreSyncTest, TheBookIsFetchedWhenOlderThanTenMinutes) {
    pass();
    EXPECT_EQ(session.routes->bookFetches(), 1);
    EXPECT_EQ(scores.bookAt(), session.clock.nowUtc());
    session.clock.advance(600'000);
    pass();
    EXPECT_EQ(session.routes->bookFetches(), 1);
    session.clock.advance(1000);
    pass();
    EXPECT_EQ(session.routes->bookFetches(), 2);
    pass(true);
    EXPECT_EQ(session.routes->bookFetches(), 3);
}

TEST_F(ScoreSyncTest, AForcedCallJoinsTheRunningPass) {
    pass();
    session.clock.advance(1000);
    queued("c1");
    bool joined = false;
    const auto join = [](ScoreSync* sync, ApiClient* client, bool* done) -> QCoro::Task<void> {
        co_await sync->sync(*client, true);
        *done = true;
    };
    session.routes->scoresAnswer = [&](const Json&, int) -> std::optional<FakeService::Reply> {
        spawn(join(&scores, &app.api(), &joined), "joining");
        return std::nullopt;
    };
    pass();
    EXPECT_TRUE(test::waitUntil([&] { return joined; }));
    EXPECT_EQ(session.routes->bookFetches(), 2); // the running pass sent, so it fetched once
}

TEST_F(ScoreSyncTest, ABookSwitchedOffKeepsTheStoredClassesAndStartsNoNewPush) {
    session.routes->scoreBook = Json{{"enabled", true},
                                     {"fresh", false},
                                     {"book", Json{{"session", Json{{"t", "2025/2026"}, {"k", "s25"}}},
                                                   {"classes", Json::array({Json{{"class", Json{{"t", "JSS 1"}, {"k", "c1"}}}}})}}}};
    pass();
    EXPECT_EQ(scores.message(),
              "Scoreloft could not be reached: these are your classes as they were the last time it answered.");
    session.routes->scoreBook = Json{{"enabled", false}, {"message", "Sending is off."}, {"book", nullptr}};
    pass(true);
    const ScoreBook book = *scores.book();
    EXPECT_FALSE(book.enabled());
    EXPECT_EQ(book.message(), "Sending is off.");
    ASSERT_EQ(book.classes().size(), 1);
    EXPECT_EQ(book.classes()[0].kind(), "normal");
    EXPECT_EQ(scores.message(), "Sending is off.");

    queued("c1");
    pass(true);
    EXPECT_TRUE(session.routes->scorePosts().isEmpty());
}

TEST_F(ScoreSyncTest, RowResultsSettleConflictsAndNotices) {
    ScoreDraft draft = test::scoreDraft("c1");
    draft.setRow("t1", "s1", test::normalRow("60"));
    draft.setRow("t2", "s1", test::normalRow("50"));
    draft.setMaxima(Json::array({40, 60}));
    draft.queued = true;
    scores.save(draft);
    session.routes->scoresAnswer = [](const Json& body, int) -> std::optional<FakeService::Reply> {
        const Json& sheet = body["sheets"][0];
        return FakeService::Reply::json(Json{
            {"pushes", Json::array({Json{{"uuid", sheet["uuid"]},
                                         {"status", "refused"},
                                         {"result", Json{{"message", "Check the rows."},
                                                         {"rows", Json::array({Json{{"tag", "t1"}, {"status", "same"}},
                                                                               Json{{"tag", "t2"}, {"status", "changed"}}})}}}}})}});
    };
    pass();
    const ScoreDraft after = *scores.draft(draft.key());
    EXPECT_EQ(after.status, "refused");
    EXPECT_FALSE(after.rows.contains("t1"));
    EXPECT_EQ(after.conflicts["t2"], "Changed on Scoreloft since you last synced.");
    EXPECT_FALSE(after.maxima);
    EXPECT_FALSE(after.queued); // the conflicted row is not work
    EXPECT_TRUE(app.notices().contains("JSS 1 · Maths · First term: one row was not sent to Scoreloft. Open the sheet "
                                       "to see why."));
}

TEST_F(ScoreSyncTest, AKeptDraftIsWrittenAtOnceAndGivesWayToWhatASyncStores) {
    ScoreDraft draft = test::scoreDraft("c1");
    draft.setRow("t1", "s1", test::normalRow("60"));
    draft.queued = true;
    const QString key = draft.key();
    const StoredDraft kept = scores.saveKept(draft);
    EXPECT_EQ(scores.storedDraft(key), kept); // not read back
    EXPECT_EQ(app.db()->scoreDraft(key), draft); // but in teacher.db already

    // The sync sends it and Scoreloft takes the row: the sync's draft is read next.
    pass();
    const StoredDraft after = scores.storedDraft(key);
    ASSERT_TRUE(*after);
    EXPECT_EQ((*after)->status, "sent");
    EXPECT_TRUE((*after)->rows.empty());
    EXPECT_EQ(*after, app.db()->scoreDraft(key));

    // Typed again, then thrown away: gone from memory as from the database.
    scores.saveKept(draft);
    app.discardScores(draft);
    EXPECT_FALSE(*scores.storedDraft(key));
    EXPECT_FALSE(app.db()->scoreDraft(key));
}

TEST_F(ScoreSyncTest, WhatWasTypedIsThereAfterACrash) {
    ScoreDraft draft = test::scoreDraft("c1");
    draft.setRow("t1", "s1", test::normalRow("60"));
    scores.saveKept(draft);
    draft.setRow("t1", "s1", test::normalRow("61")); // the next keystroke
    scores.saveKept(draft);
    session.drop(app); // as a crash does
    TeacherApp& again = session.open();
    EXPECT_EQ(again.scores()->draft(draft.key()), draft);
}

TEST_F(ScoreSyncTest, ClosingWaitsForAScorePassOfTheScorePagesAndItsAnswerIsKept) {
    const ScoreDraft draft = queued("c1");
    std::function<void()> deliver;
    session.routes->scoresAnswer = [&](const Json& body, int) -> std::optional<FakeService::Reply> {
        FakeService::Reply reply = FakeService::Reply::json(test::FakeTeacherRoutes::sentPushes(body));
        reply.held = [&](std::function<void()> send) { deliver = std::move(send); };
        return reply;
    };
    // The scores page's refresh puts the sheet on its way; the push is held.
    spawn(app.refreshScores(), "refresh");
    ASSERT_TRUE(test::waitUntil([&] { return bool(deliver); }));

    bool closed = false;
    spawn([](TeacherApp& closing, bool& done) -> QCoro::Task<void> {
        co_await closing.close();
        done = true;
    }(app, closed));
    QCoreApplication::processEvents();
    EXPECT_FALSE(closed); // teacher.db stays open while the push is out
    deliver();
    ASSERT_TRUE(test::waitUntil([&] { return closed; }));

    // The answer reached teacher.db before it closed.
    TeacherApp& again = session.open();
    const std::optional<ScoreDraft> stored = again.scores()->draft(draft.key());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, "sent");
    EXPECT_FALSE(stored->inflight);
}

} // namespace
} // namespace qb
