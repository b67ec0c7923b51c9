// The assessment editor's rules: number runs, the publish checks, the
// buttons of the actions bar and its status line.
#include "quillbrook_desktop/teacher/pages/authoring/assessment_rules.h"

#include "quillbrook/teacher/teacher_app.h"
#include "testkit/teacher_records.h"
#include "testkit/teacher_session.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(AssessmentRulesTest, NumberRuns) {
    struct Case {
        QList<qint64> numbers;
        const char* text;
    };
    for (const Case& c : {Case{{1, 2, 3, 5, 7, 8}, "1\u20133, 5, 7 and 8"}, Case{{5, 4}, "4 and 5"},
                          Case{{1, 2, 4, 5}, "1, 2, 4 and 5"}, Case{{9}, "9"}, Case{{}, ""},
                          Case{{8, 3, 1, 2}, "1\u20133 and 8"}, Case{{2, 3, 4, 5, 6}, "2\u20136"}})
        EXPECT_EQ(numberRuns(c.numbers), QString::fromUtf8(c.text));
}

class PublishChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = &session.signedIn();
        app->db()->setJson("roster", test::TeacherViewHost::rosterJson());
        a = app->newAssessment("test", 3);
        a.classIds = {3};
    }
    // Stores a question as the server sent it, with the status.
    void stored(const QString& uuid, const QString& status) {
        TQuestion q = test::teacherQuestion(uuid);
        q.status = status;
        app->db()->takeQuestion(test::serverQuestion(q));
    }

    test::TeacherSession session;
    TeacherApp* app = nullptr;
    TAssessment a;
};

TEST_F(PublishChecksTest, ANewAssessmentNeedsATitleQuestionsAndTargets) {
    a.classIds.clear();
    EXPECT_EQ(publishProblems(*app, a, "   "),
              (QStringList{"Give it a title.", "Add at least one question.", "Choose a class or some students."}));
}

TEST_F(PublishChecksTest, MissingAndUnfinishedQuestionsByPosition) {
    stored("ok", "approved");
    stored("draft", "draft");
    stored("retired", "retired");
    TQuestion unsent = test::teacherQuestion("unsent"); // changed here and usable
    app->saveQuestion(unsent);
    TQuestion broken = test::teacherQuestion("broken"); // changed here with a problem
    broken.stem.clear();
    app->saveQuestion(broken);
    ASSERT_FALSE(broken.localProblems().isEmpty());

    struct Case {
        QStringList refs;
        const char* problem; // none when empty
    };
    const auto refs = [](const QStringList& names) {
        QList<QuestionRef> out;
        for (const QString& n : names) out << (n.startsWith('#') ? QuestionRef::ofId(n.mid(1).toLongLong()) : QuestionRef::ofUuid(n));
        return out;
    };
    for (const Case& c : {
             Case{{"ok", "#4", "gone1", "gone2"},
                  "Questions 3 and 4 are not on this computer yet: sync (Settings \u2192 Sync now) to bring them here."},
             Case{{"#1", "gone"}, "Question 2 is not on this computer yet: sync (Settings \u2192 Sync now) to bring it here."},
             Case{{"ok", "draft"}, "Question 2 is still a draft: open it to finish it."},
             Case{{"draft", "retired", "broken", "ok", "draft", "#9", "retired", "broken"},
                  "Questions 1\u20133, 5, 7 and 8 are still a draft: open each to finish it."},
             Case{{"#1", "#2", "ok", "unsent"}, ""},
         }) {
        a.questions = refs(c.refs);
        const QStringList problems = publishProblems(*app, a, "Week 3");
        if (!*c.problem)
            EXPECT_TRUE(problems.isEmpty()) << problems.join('|').toStdString();
        else
            EXPECT_EQ(problems, QStringList{QString::fromUtf8(c.problem)});
    }
}

TEST_F(PublishChecksTest, ClassesWithNobodyInThem) {
    a.questions = {QuestionRef::ofId(1)};
    a.classIds = {77}; // no roster student in it
    a.studentIds = {777};
    EXPECT_EQ(publishProblems(*app, a, "T"), QStringList{"Nobody is in the chosen classes yet."});
    a.studentIds = {14}; // Dayo, in no class but in the roster
    EXPECT_TRUE(publishProblems(*app, a, "T").isEmpty());
}

TEST(EditorButtonsTest, TheButtonTable) {
    TAssessment draft = test::teacherAssessment("a");
    draft.publish = false;
    draft.publishedAt.reset();
    draft.sat = 0;
    TAssessment open = test::teacherAssessment("b");
    open.publish = true;
    TAssessment sat = open;
    sat.sat = 4;
    TAssessment practice = open;
    practice.kind = "practice";
    TAssessment released = open;
    released.release = true;
    TAssessment empty = draft;
    empty.questions.clear();
    const EditorState mine{true, false, false, "draft", {}, "Mrs Bello"};
    EditorState fresh = mine;
    fresh.isNew = true;
    EditorState opened = mine;
    opened.status = "open";
    EditorState blocked = mine;
    blocked.problems = {"Give it a title."};
    EditorState others = mine;
    others.mayChange = false;

    struct Case {
        const char* name;
        TAssessment a;
        EditorState s;
        QStringList buttons;
    };
    for (const Case& c : {
             Case{"stored draft", draft, mine, {"delete", "copy", "print", "publish", "save"}},
             Case{"new", empty, fresh, {"publish", "save"}},
             Case{"open, nobody sat", open, opened, {"copy", "close", "release", "print", "unpublish", "save"}},
             Case{"open, sat", sat, opened, {"copy", "close", "release", "print", "save"}},
             Case{"practice", practice, opened, {"copy", "close", "print", "unpublish", "save"}},
             Case{"released", released, opened, {"copy", "close", "print", "unpublish", "save"}},
             Case{"draft that someone sat", [&] { TAssessment t = draft; t.sat = 1; return t; }(), mine,
                  {"copy", "print", "publish", "save"}},
             Case{"problems", draft, blocked, {"delete", "copy", "print", "publish", "save"}},
             Case{"another teacher's", open, others, {"ownCopy"}},
         })
        EXPECT_EQ(editorButtons(c.a, c.s), c.buttons) << c.name;
}

TEST(EditorButtonsTest, TheStatusLineTakesTheFirstRuleThatHolds) {
    TAssessment a = test::teacherAssessment("a");
    a.dirty = true;
    EditorState s{true, false, true, "draft", {"Give it a title.", "Add at least one question."}, "Mr Musa"};
    EXPECT_EQ(statusLine(a, s), "Before publishing: Give it a title. Add at least one question.");
    EXPECT_TRUE(statusLineWarns(s));
    s.mayChange = false;
    EXPECT_EQ(statusLine(a, s), "Only Mr Musa or a school admin can change this.");
    EXPECT_FALSE(statusLineWarns(s));
    s = {true, false, true, "draft", {}, ""};
    EXPECT_EQ(statusLine(a, s), "Changes not saved yet.");
    s.changed = false;
    EXPECT_EQ(statusLine(a, s), "Saved on this computer; it goes up at the next sync.");
    a.dirty = false;
    EXPECT_EQ(statusLine(a, s), "Up to date.");

    EXPECT_EQ(releaseQuestion(1), "1 theory answer is not marked yet and will count nothing until you mark it.");
    EXPECT_EQ(releaseQuestion(3), "3 theory answers are not marked yet and will count nothing until you mark them.");
}

} // namespace
} // namespace qb
