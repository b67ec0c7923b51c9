// The random draw: its candidates from the school's questions and the
// installed past questions, the count, the topics and the draw itself.
#include "quillbrook_desktop/teacher/pages/draw/draw_dialog.h"
#include "quillbrook_desktop/teacher/pages/authoring/assessment_editor_page.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_chip.h"
#include "testkit/async.h"
#include "testkit/pack_builder.h"
#include "testkit/teacher_records.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::waitUntil;

constexpr std::uint64_t kSeed = 4242;

QList<QuestionRef> idRefs(std::initializer_list<qint64> ids) {
    QList<QuestionRef> out;
    for (qint64 id : ids) out.append(QuestionRef::ofId(id));
    return out;
}

TEST(DrawRulesTest, CountTopicsAndMatches) {
    const struct {
        const char* text;
        int wanted;
    } counts[] = {{"20", 20}, {" 7 ", 7}, {"500", 200}, {"abc", 0}, {"-3", 0}, {"", 0}, {"2.5", 0}, {"200", 200}};
    for (const auto& c : counts) EXPECT_EQ(drawWanted(QString::fromUtf8(c.text)), c.wanted) << c.text;

    const DrawCountLine few = drawCountLine(12, 20);
    EXPECT_EQ(few.text, "Only 12 questions match: all of them would be drawn.");
    EXPECT_TRUE(few.warns);
    EXPECT_EQ(drawCountLine(1, 1).text, "1 questions match."); // the same words for one
    EXPECT_FALSE(drawCountLine(0, 0).warns);

    const QList<DrawCandidate> candidates{
        {QStringLiteral("SS1"), QuestionRef::ofId(1), {QStringLiteral("algebra")}},
        {std::nullopt, QuestionRef::ofId(2), {QStringLiteral("Zeta"), QStringLiteral("Algebra")}},
        {QStringLiteral("JSS2"), QuestionRef::ofId(3), {}},
    };
    EXPECT_EQ(drawTopics(candidates), (QStringList{"Algebra", "Zeta", "algebra"}));
    EXPECT_EQ(drawMatching(candidates, std::nullopt, {}), idRefs({1, 2, 3}));
    // A question without a level matches every level.
    EXPECT_EQ(drawMatching(candidates, QStringLiteral("SS1"), {}), idRefs({1, 2}));
    EXPECT_EQ(drawMatching(candidates, QStringLiteral("SS3"), {}), idRefs({2}));
    EXPECT_EQ(drawMatching(candidates, std::nullopt, {QStringLiteral("algebra"), QStringLiteral("Zeta")}), idRefs({1, 2}));
    EXPECT_TRUE(drawMatching(candidates, std::nullopt, {QStringLiteral("Gone")}).isEmpty());
}

TEST(DrawRulesTest, TheDrawIsTheSeededShuffleCutToTheCount) {
    const QList<QuestionRef> all = idRefs({1, 2, 3, 4, 5, 6});
    SeededRandom a(kSeed), b(kSeed);
    QList<QuestionRef> shuffled = all;
    b.shuffle(shuffled);
    EXPECT_EQ(drawFrom(all, 4, a), shuffled.mid(0, 4));
    SeededRandom c(kSeed);
    const QList<QuestionRef> every = drawFrom(all, 20, c);
    EXPECT_EQ(every, shuffled);
    EXPECT_EQ(QSet<QuestionRef>(every.begin(), every.end()), QSet<QuestionRef>(all.begin(), all.end()));
}

// Subject 3: the school's ready questions s1 to s4 ("Addition", SS1), a
// draft, a changed one with problems and a retired one; the packs' past
// questions 501 to 508 ("Algebra", "Graphs", 508 without topic or level).
class DrawDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrawDialog::setSeeder([] { return kSeed; });
        for (int i = 1; i <= 4; ++i) {
            TQuestion q = test::teacherQuestion(QStringLiteral("s%1").arg(i));
            q.status = QStringLiteral("approved");
            q.classLevel = QStringLiteral("SS1");
            host.app->db()->takeQuestion(test::serverQuestion(q));
        }
        TQuestion draft = test::teacherQuestion(QStringLiteral("draft"));
        host.app->db()->takeQuestion(test::serverQuestion(draft));
        TQuestion retired = test::teacherQuestion(QStringLiteral("retired"));
        retired.status = QStringLiteral("retired");
        host.app->db()->takeQuestion(test::serverQuestion(retired));
        TQuestion unfinished = test::teacherQuestion(QStringLiteral("unfinished"));
        unfinished.correct.reset();
        host.app->saveQuestion(unfinished);

        test::PackBuilder pack(3);
        pack.subject("Mathematics").topic(1, "Algebra").topic(2, "Graphs");
        for (qint64 id = 501; id <= 507; ++id) {
            test::QuestionFixture q;
            q.id = id;
            q.stem = QStringLiteral("Past question %1").arg(id);
            q.classLevel = id % 2 ? QStringLiteral("SS1") : QStringLiteral("SS2");
            q.topicIds = {id <= 504 ? 1 : 2};
            q.options = {{"A", "x", true}, {"B", "y"}, {"C", "z"}, {"D", "w"}};
            pack.question(q);
        }
        test::QuestionFixture bare;
        bare.id = 508;
        bare.stem = QStringLiteral("Past question without a level");
        bare.options = {{"A", "x", true}, {"B", "y"}};
        pack.question(bare);
        installPack(*host.app->packs(), pack);
        host.app->bank()->forgetCache();
    }
    void TearDown() override { DrawDialog::setSeeder({}); }

    DrawDialog* open(QSet<QuestionRef> in = {}) {
        dialog = new DrawDialog(*host.app, 3, std::move(in), host.page);
        dialog->show();
        host.settle();
        return dialog;
    }
    DrawDialog* visibleDialog() const {
        for (DrawDialog* d : host.root.findChildren<DrawDialog*>())
            if (d->isVisible()) return d;
        return nullptr;
    }
    QStringList chips() const {
        QStringList out;
        for (ChoiceChip* chip : dialog->topicChips()) out.append(chip->text());
        return out;
    }

    test::TeacherViewHost host;
    DrawDialog* dialog = nullptr;
};

TEST_F(DrawDialogTest, CandidatesAreReadySchoolQuestionsThenPastQuestionsNotInTheAssessment) {
    const QSet<QuestionRef> in{QuestionRef::ofUuid("s2"), QuestionRef::ofId(503)};
    QSet<QuestionRef> school;
    for (const DrawCandidate& c : drawCandidates(*host.app, 3, in, drawsource::school)) school.insert(c.ref);
    EXPECT_EQ(school, (QSet<QuestionRef>{QuestionRef::ofUuid("s1"), QuestionRef::ofUuid("s3"), QuestionRef::ofUuid("s4")}));

    const QList<DrawCandidate> pool = drawCandidates(*host.app, 3, in, drawsource::pool);
    ASSERT_EQ(pool.size(), 7);
    for (const DrawCandidate& c : pool) EXPECT_TRUE(c.ref.id.has_value());
    const DrawCandidate bare = pool.last();
    EXPECT_EQ(bare.ref, QuestionRef::ofId(508));
    EXPECT_FALSE(bare.level.has_value());
    EXPECT_TRUE(bare.topics.isEmpty());
    EXPECT_EQ(pool.first().topics, QSet<QString>{"Algebra"});

    const QList<DrawCandidate> both = drawCandidates(*host.app, 3, in, drawsource::both);
    ASSERT_EQ(both.size(), 10);
    EXPECT_TRUE(both.first().ref.uuid.has_value()); // the school's first
    // Only the school's unready questions: nothing matches.
    EXPECT_TRUE(drawCandidates(*host.app, 3,
                               {QuestionRef::ofUuid("s1"), QuestionRef::ofUuid("s2"), QuestionRef::ofUuid("s3"),
                                QuestionRef::ofUuid("s4")},
                               drawsource::school)
                    .isEmpty());
}

TEST_F(DrawDialogTest, OpensWithTheDefaults) {
    open();
    EXPECT_EQ(dialog->countBox()->text(), "20");
    EXPECT_EQ(dialog->levelBox()->currentText(), "Any");
    EXPECT_EQ(dialog->sourceBox()->currentText(), "Ours and past questions");
    EXPECT_EQ(chips(), (QStringList{"Addition", "Algebra", "Graphs"}));
    EXPECT_EQ(dialog->countLine()->text(), "Only 12 questions match: all of them would be drawn.");
    EXPECT_EQ(dialog->drawButton()->text(), "Draw 12");
}

// Each row sets the controls from the defaults, then presses the draw
// button when it is enabled. "drawn" is how many come back.
TEST_F(DrawDialogTest, TheSeededTable) {
    const struct Row {
        const char* name;
        const char* count;
        int level;  // index in the drop-down: 0 "Any"
        int source; // 0 both, 1 school, 2 pool
        QStringList tick;
        const char* line;
        const char* button;
        bool enabled;
        int drawn;
    } rows[] = {
        {"defaults draw all 12", "20", 0, 0, {}, "Only 12 questions match: all of them would be drawn.", "Draw 12", true, 12},
        {"spaces around 7", " 7 ", 0, 0, {}, "12 questions match.", "Draw 7", true, 7},
        {"500 reads as 200", "500", 0, 0, {}, "Only 12 questions match: all of them would be drawn.", "Draw 12", true, 12},
        {"letters read as 0", "abc", 0, 0, {}, "12 questions match.", "Draw 0", false, 0},
        {"SS2 keeps the level-less", "20", 5, 2, {}, "Only 4 questions match: all of them would be drawn.", "Draw 4", true, 4},
        {"a topic", "3", 0, 0, {"Algebra"}, "4 questions match.", "Draw 3", true, 3},
        {"a hidden ticked topic", "5", 0, 1, {"Graphs"}, "Only 0 questions match: all of them would be drawn.", "Draw 0", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open();
        for (const QString& topic : row.tick) dialog->tickTopic(topic, true);
        dialog->levelBox()->setCurrentIndex(row.level);
        dialog->sourceBox()->setCurrentIndex(row.source);
        dialog->countBox()->setText(QString::fromUtf8(row.count));
        host.settle();
        EXPECT_EQ(dialog->countLine()->text(), row.line);
        EXPECT_EQ(dialog->drawButton()->text(), row.button);
        EXPECT_EQ(dialog->drawButton()->isEnabled(), row.enabled);
        if (row.enabled) {
            dialog->drawButton()->click();
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            const QList<QuestionRef> drawn = dialog->drawn();
            EXPECT_EQ(drawn.size(), row.drawn);
            EXPECT_EQ(QSet<QuestionRef>(drawn.begin(), drawn.end()).size(), row.drawn);
        }
        delete dialog;
    }
}

TEST_F(DrawDialogTest, AHiddenTickedTopicStaysTickedAndNarrows) {
    open();
    dialog->topicChips().at(2)->click(); // "Graphs"
    host.settle();
    EXPECT_EQ(dialog->tickedTopics(), QSet<QString>{"Graphs"});
    EXPECT_EQ(dialog->countLine()->text(), "Only 3 questions match: all of them would be drawn.");
    dialog->sourceBox()->setCurrentIndex(1); // school: no "Graphs" there
    host.settle();
    EXPECT_EQ(chips(), QStringList{"Addition"});
    EXPECT_EQ(dialog->tickedTopics(), QSet<QString>{"Graphs"});
    EXPECT_FALSE(dialog->drawButton()->isEnabled());
    dialog->sourceBox()->setCurrentIndex(0);
    host.settle();
    EXPECT_TRUE(dialog->topicChips().at(2)->isChecked());
}

TEST_F(DrawDialogTest, TwoDrawsInARowNeverRepeatAQuestionAndCancelGivesNothing) {
    QSet<QuestionRef> in;
    std::optional<QList<QuestionRef>> first;
    auto drawing = DrawDialog::draw(host.page, *host.app, 3, in);
    DrawDialog* shown = nullptr;
    waitUntil([&] { return (shown = host.root.findChild<DrawDialog*>()) && shown->isVisible(); });
    shown->countBox()->setText("7");
    shown->drawButton()->click();
    first = test::runTask(std::move(drawing));
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->size(), 7);
    for (const QuestionRef& ref : *first) in.insert(ref);

    // Fresh seed per draw: the seeder is asked again.
    int asked = 0;
    DrawDialog::setSeeder([&asked] { return kSeed + ++asked; });
    auto again = DrawDialog::draw(host.page, *host.app, 3, in);
    waitUntil([&] { return (shown = visibleDialog()) != nullptr; });
    EXPECT_EQ(shown->drawButton()->text(), "Draw 5");
    shown->drawButton()->click();
    const std::optional<QList<QuestionRef>> second = test::runTask(std::move(again));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(second->size(), 5);
    for (const QuestionRef& ref : *second) EXPECT_FALSE(in.contains(ref));

    auto cancelled = DrawDialog::draw(host.page, *host.app, 3, in);
    waitUntil([&] { return (shown = visibleDialog()) != nullptr; });
    shown->cancelButton()->click();
    EXPECT_FALSE(test::runTask(std::move(cancelled)).has_value());
}

} // namespace
} // namespace qb

namespace qb {
namespace {

TEST_F(DrawDialogTest, TheEditorsDrawAppendsWhatWasDrawnWithoutSaving) {
    TAssessment a = test::teacherAssessment("t1");
    a.authorId = 900;
    a.questions = {QuestionRef::ofUuid("s1"), QuestionRef::ofId(501)};
    host.app->saveAssessment(a);
    auto* page = new AssessmentEditorPage(*host.app->assessment("t1"), false);
    (void)host.stack->push(page);
    host.settle();
    page->questionSection()->findChild<QPushButton*>("draw")->click();
    DrawDialog* shown = nullptr;
    waitUntil([&] { return (shown = host.root.findChild<DrawDialog*>()) && shown->isVisible(); });
    EXPECT_EQ(shown->drawButton()->text(), "Draw 10"); // the two held are no candidates
    shown->countBox()->setText("4");
    shown->drawButton()->click();
    waitUntil([&] { return page->working().questions.size() == 6; });
    const QList<QuestionRef> now = page->working().questions;
    EXPECT_EQ(now.mid(0, 2), a.questions);
    EXPECT_EQ(QSet<QuestionRef>(now.begin(), now.end()).size(), 6);
    EXPECT_TRUE(page->changed());
    EXPECT_EQ(host.app->assessment("t1")->questions, a.questions);
}

} // namespace
} // namespace qb
