// The session's services over the teacher's own questions and passages.
#include "testkit/teacher_session.h"

#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::TeacherSession;

QuestionRef ref(const char* uuid) { return QuestionRef::ofUuid(QString::fromLatin1(uuid)); }

TEST(TeacherQuestionsTest, ListsNewestFirstWithoutDeletedAndRetiredUnlessAsked) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    // From the server, clean: one changed in 2001, one without a time.
    TQuestion old = test::teacherQuestion("old");
    old.updatedAt = RecordTime::parse(u"2001-05-01T00:00:00Z");
    app.db()->takeQuestion(test::serverQuestion(old));
    app.db()->takeQuestion(test::serverQuestion(test::teacherQuestion("timeless")));
    app.db()->takeQuestion(test::serverQuestion(test::teacherQuestion("physics", 7)));

    TQuestion fresh = app.newQuestion(3);
    EXPECT_EQ(fresh.authorId, 900);
    EXPECT_EQ(fresh.uuid.size(), 36);
    EXPECT_FALSE(app.question(fresh.uuid)); // nothing stored until saved
    app.saveQuestion(fresh);
    TQuestion retired = test::teacherQuestion("retired");
    app.saveQuestion(retired);
    app.retireQuestion(retired);
    TQuestion gone = test::teacherQuestion("gone");
    gone.deleted = true;
    app.saveQuestion(gone);

    const auto uuids = [](const QList<TQuestion>& list) {
        QStringList out;
        for (const TQuestion& q : list) out << q.uuid;
        return out;
    };
    EXPECT_EQ(uuids(app.questions(3)), (QStringList{fresh.uuid, "old", "timeless"}));
    const QStringList all = uuids(app.questions(std::nullopt, true));
    EXPECT_EQ(all.size(), 5);
    EXPECT_TRUE(all.contains("retired"));
    EXPECT_TRUE(all.contains("physics"));
    EXPECT_FALSE(all.contains("gone"));
    EXPECT_TRUE(app.question("gone")->deleted); // still readable by uuid
    EXPECT_TRUE(app.question("retired")->retired());

    // A save by someone without an author takes the teacher's.
    TQuestion orphan = test::teacherQuestion("orphan");
    orphan.authorId.reset();
    app.saveQuestion(orphan);
    EXPECT_EQ(app.question("orphan")->authorId, 900);
    EXPECT_TRUE(app.question("orphan")->dirty);
}

// The ready list, read without decoding the clean records, is what the full
// read gives: the subject's ready questions in its order, with their
// topics, times and search texts, and each one's whole record.
TEST(TeacherQuestionsTest, ReadyQuestionsAreTheReadyOnesOfTheFullList) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    const auto fromServer = [&](TQuestion q, const char* status, std::optional<int> minute) {
        q.status = QString::fromLatin1(status);
        if (minute) q.updatedAt = RecordTime::parse(QStringLiteral("2026-03-01T08:%1:00Z").arg(*minute, 2, 10, QLatin1Char('0')));
        app.db()->takeQuestion(test::serverQuestion(q));
    };
    TQuestion full = test::teacherQuestion("full");
    full.stem = QStringLiteral("ÉTAT de l'Ölçü \"quoted\"\n🧪 Line");
    full.options = {{"A", "Ñandú"}, {"B", ""}, {"C", "x"}, {"D", "y"}};
    full.topic = QStringLiteral("Énergie");
    full.explanation = QStringLiteral("Divide BY 18.");
    fromServer(full, "approved", 5);
    TQuestion bare = test::teacherQuestion("bare");
    bare.topic.reset();
    bare.explanation.reset();
    fromServer(bare, "approved", std::nullopt);
    TQuestion gap = test::teacherQuestion("gap");
    gap.type = QStringLiteral("gap");
    gap.options.clear();
    gap.correct.reset();
    gap.answers = {QStringLiteral("Paris"), QStringLiteral("PARIS Two")};
    fromServer(gap, "approved", 7);
    fromServer(test::teacherQuestion("tie-1"), "approved", 6);
    fromServer(test::teacherQuestion("tie-2"), "approved", 6);
    fromServer(test::teacherQuestion("draft"), "draft", 9);
    fromServer(test::teacherQuestion("retired"), "retired", 9);
    fromServer(test::teacherQuestion("physics", 7), "approved", 9);
    // Changed here: ready once without problems, whatever the status.
    TQuestion local = test::teacherQuestion("local");
    app.saveQuestion(local);
    TQuestion unfinished = test::teacherQuestion("unfinished");
    unfinished.correct.reset();
    app.saveQuestion(unfinished);
    TQuestion gone = test::teacherQuestion("gone");
    gone.deleted = true;
    app.saveQuestion(gone);
    app.retireQuestion(test::teacherQuestion("retired-here"));

    QList<TQuestion> want = app.questions(3);
    want.removeIf([](const TQuestion& q) { return !q.ready(); });
    const QList<QuestionHead> got = app.readyQuestions(3);
    QStringList uuids;
    for (const QuestionHead& head : got) uuids << head.uuid;
    EXPECT_EQ(uuids, (QStringList{"local", "gap", "tie-1", "tie-2", "full", "bare"}));
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        const QuestionHead& head = got[i];
        const TQuestion& q = want[i];
        EXPECT_EQ(head.uuid, q.uuid);
        EXPECT_EQ(head.dirty, q.dirty) << q.uuid.toStdString();
        EXPECT_EQ(head.topic, q.topic) << q.uuid.toStdString();
        EXPECT_EQ(head.updatedAt, q.updatedAt) << q.uuid.toStdString();
        EXPECT_EQ(head.searchText, q.searchText()) << q.uuid.toStdString();
        const TQuestion record = head.record();
        EXPECT_EQ(record.toJson(), q.toJson()) << q.uuid.toStdString();
        EXPECT_EQ(record.dirty, q.dirty);
    }
    EXPECT_TRUE(app.readyQuestions(8).isEmpty());
}

TEST(TeacherQuestionsTest, PaperOrderMovesTheoryOnlyBlocksToTheEnd) {
    TeacherSession session;
    TeacherApp& app = session.open();
    TGroup g = test::passageGroup("G");
    TGroup h = test::passageGroup("H");
    TQuestion t1 = test::theoryQuestion("T1");
    TQuestion o1 = test::teacherQuestion("O1");
    o1.group = g;
    TQuestion t2 = test::theoryQuestion("T2");
    t2.group = g;
    TQuestion t3 = test::theoryQuestion("T3");
    t3.group = h;
    for (TQuestion* q : {&t1, &o1, &t2, &t3}) app.saveQuestion(*q);

    const QList<QuestionRef> given = {QuestionRef::ofId(10), ref("T1"), ref("O1"), ref("T2"), ref("T3")};
    const QList<QuestionRef> want = {QuestionRef::ofId(10), ref("O1"), ref("T2"), ref("T1"), ref("T3")};
    EXPECT_EQ(app.paperOrder(given), want);
    EXPECT_EQ(app.paperOrder(want), want);
    // A question no longer stored stays in the first part.
    EXPECT_EQ(app.paperOrder({ref("T1"), ref("missing"), QuestionRef::ofId(4)}),
              (QList<QuestionRef>{ref("missing"), QuestionRef::ofId(4), ref("T1")}));
}

TEST(TeacherQuestionsTest, CopiesLeaveThePassageAndKeepThePictures) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    TQuestion source = test::teacherQuestion("src");
    source.authorId = 55;
    source.status = QStringLiteral("approved");
    source.group = test::passageGroup("G");
    source.groupPosition = 2;
    source.imageKey = QStringLiteral("main");
    source.imageAlt = QStringLiteral("A triangle");
    app.saveQuestion(source, QuestionImage{"PNG-main"});
    app.db()->addPictures("src", {{"fig2", PictureData{std::nullopt, "PNG-2"}}, {"main", PictureData{"Bigger", "PNG-3"}}});

    const TQuestion copy = app.copyQuestion(source);
    EXPECT_NE(copy.uuid, "src");
    EXPECT_FALSE(copy.group);
    EXPECT_FALSE(copy.groupPosition);
    EXPECT_EQ(copy.status, "draft");
    EXPECT_EQ(copy.version, 0);
    EXPECT_EQ(copy.authorId, 900);
    EXPECT_EQ(copy.imageKey, "main");
    const auto stored = app.question(copy.uuid);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->dirty);
    EXPECT_EQ(app.imageOf(copy.uuid), QByteArray("PNG-main"));
    EXPECT_EQ(app.db()->pictures(copy.uuid), app.db()->pictures("src"));

    // An extra picture under the main picture's key takes its place.
    const DiagramMap diagrams = app.diagramsOf(*stored);
    EXPECT_EQ(diagrams.keys(), (QStringList{"main", "fig2"}));
    EXPECT_EQ(diagrams.value("main").alt, "Bigger");
    EXPECT_EQ(diagrams.value("main").bytes, "PNG-3");
    EXPECT_EQ(diagrams.value("fig2").alt, "Figure");

    // A draft copy is not stored and carries the main picture beside it.
    const auto [draft, picture] = app.draftCopyOf(source);
    EXPECT_FALSE(app.question(draft.uuid));
    EXPECT_FALSE(draft.dirty);
    EXPECT_FALSE(draft.imageKey);
    EXPECT_FALSE(draft.group);
    EXPECT_EQ(draft.imageAlt, "A triangle");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bytes, "PNG-main");
    EXPECT_FALSE(app.draftCopyOf(test::teacherQuestion("none")).second);

    // The main picture alone, with its own alternative text or "Figure".
    TQuestion plain = test::teacherQuestion("plain");
    plain.imageKey = QStringLiteral("p");
    app.saveQuestion(plain, QuestionImage{"PNG-p"});
    EXPECT_EQ(app.diagramsOf(plain).value("p").alt, "Figure");
    app.saveQuestion(plain, std::nullopt, true);
    EXPECT_FALSE(app.imageOf("plain"));
    EXPECT_TRUE(app.diagramsOf(plain).isEmpty());
}

TEST(TeacherQuestionsTest, ADraftFromThePoolQuotesThePassageAndTakesTheFirstDiagram) {
    TeacherSession session;
    TeacherApp& app = session.signedIn();
    test::QuestionFixture fixture;
    fixture.id = 501;
    fixture.classLevel = QStringLiteral("SS2");
    fixture.instruction = QStringLiteral("  Use the passage.  ");
    fixture.passageBody = QStringLiteral("First line.\nSecond line.\n");
    fixture.stem = QStringLiteral("![a graph](asset:graph.png)\nWhat does the graph show?");
    fixture.options = {{"A", "A rise ![up](asset:up.png)", false}, {"B", "A fall", true}};
    fixture.summary = QStringLiteral("Short.");
    fixture.detailed = QStringLiteral("It falls. ![see](asset:fall.png)");
    fixture.topicIds = {9, 2};
    fixture.assets = {{"graph.png", "a graph", "PNG-graph"}, {"up.png", "up", "PNG-up"}};
    installPack(*app.packs(),
                test::PackBuilder(3).subject("Mathematics").topic(1, "Algebra").topic(2, "Graphs").question(fixture));
    app.bank()->forgetCache();
    const std::optional<Question> pool = app.bank()->load(501);
    ASSERT_TRUE(pool);

    const auto [draft, picture] = app.draftFromPool(*pool);
    EXPECT_EQ(draft.stem, "*Use the passage.*\n\n> First line.\n> Second line.\n\nWhat does the graph show?");
    EXPECT_EQ(draft.options, (TQuestion::Options{{"A", "A rise ![up](asset:up.png)"}, {"B", "A fall"}}));
    EXPECT_EQ(draft.correct, "B");
    EXPECT_EQ(draft.explanation, "It falls.");
    EXPECT_EQ(draft.topic, "Graphs");
    EXPECT_EQ(draft.classLevel, "SS2");
    EXPECT_EQ(draft.subjectId, 3);
    EXPECT_EQ(draft.authorId, 900);
    EXPECT_EQ(draft.type, "single_choice");
    EXPECT_FALSE(draft.imageKey);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->bytes, "PNG-graph");
    EXPECT_FALSE(app.question(draft.uuid));

    // Without instruction, passage, explanation, known topic or diagram.
    Question bare;
    bare.subjectId = 3;
    bare.stemQbm = QStringLiteral(" Plain? ");
    bare.topicIds = {1};
    const auto [plain, none] = app.draftFromPool(bare);
    EXPECT_EQ(plain.stem, "Plain?");
    EXPECT_FALSE(plain.explanation);
    EXPECT_FALSE(plain.topic); // the pack's topic 1 has no live question
    EXPECT_FALSE(none);
}

TEST(TeacherQuestionsTest, GroupsAreListedByLabelAndTheirMembersByPosition) {
    TeacherSession session;
    TeacherApp& app = session.open();
    TGroup poem = test::passageGroup("P");
    poem.title = QStringLiteral("poem");
    TGroup essay = test::passageGroup("E");
    essay.title = QStringLiteral("Essay");
    TGroup hidden = test::passageGroup("R");
    const auto member = [&](const char* uuid, const TGroup& group, std::optional<qint64> position) {
        TQuestion q = test::teacherQuestion(uuid);
        q.group = group;
        q.groupPosition = position;
        app.saveQuestion(q);
        return q;
    };
    member("p1", poem, 2);
    TQuestion p2 = member("p2", poem, std::nullopt);
    member("p3", poem, 1);
    // From the server: a clean row.
    TQuestion e1 = test::teacherQuestion("e1");
    e1.group = essay;
    app.db()->takeQuestion(test::serverQuestion(e1));
    app.retireQuestion(member("r1", hidden, 1));
    app.retireQuestion(p2);

    QStringList labels;
    for (const TGroup& g : app.groups(3)) labels << g.label();
    EXPECT_EQ(labels, (QStringList{"Essay", "poem"}));
    QStringList members;
    for (const TQuestion& q : app.inGroup("P")) members << q.uuid;
    EXPECT_EQ(members, (QStringList{"p3", "p1", "p2"})); // the retired one too, last without a position

    // New words go into every question of the group, changing nothing else.
    const int pending = app.pendingCount();
    essay.title = QStringLiteral("Essay, revised");
    QSignalSpy notified(&app, &TeacherApp::changed);
    app.showGroupWords(essay);
    EXPECT_EQ(notified.count(), 1);
    EXPECT_EQ(app.question("e1")->group->title, "Essay, revised");
    EXPECT_FALSE(app.question("e1")->dirty);
    EXPECT_EQ(app.pendingCount(), pending);

    const TGroup fresh = app.newGroup();
    EXPECT_EQ(fresh.uuid.size(), 36);
    EXPECT_FALSE(fresh.shuffleWithin);
    EXPECT_FALSE(fresh.title);
}

} // namespace
} // namespace qb
