#include "quillbrook_desktop/screens/practice/study_page.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/study/mistakes_view.h"
#include "quillbrook_desktop/screens/study/topic_map.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/async.h"
#include "testkit/screen_host.h"
#include "testkit/study_session.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace qb {
namespace {

// Chemistry (7): WAEC 2015 (paper 15, 2 questions), 2019 (19, 3) and 2023
// (23, 2), NECO 2021 (121, 1), and three of our own questions for SS1, SS3
// and no class. Topics 1 "Acids", 2 "Moles", 3 "Organic". Physics (8): two
// questions of our own.
QList<test::PackBuilder> studyPacks() {
    // Own pack versions: the catalogue caches topics per version for the process.
    test::PackBuilder chemistry(7, QStringLiteral("full"), 13);
    chemistry.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .paper(15, QStringLiteral("WAEC"), 2015)
        .paper(19, QStringLiteral("WAEC"), 2019)
        .paper(23, QStringLiteral("WAEC"), 2023)
        .paper(121, QStringLiteral("NECO"), 2021)
        .topic(1, QStringLiteral("Acids"))
        .topic(2, QStringLiteral("Moles"))
        .topic(3, QStringLiteral("Organic"));
    chemistry.question(test::choiceQuestion(701, {1}, 15, 1));
    chemistry.question(test::choiceQuestion(702, {2}, 15, 2));
    chemistry.question(test::choiceQuestion(711, {1}, 19, 1));
    chemistry.question(test::choiceQuestion(712, {2}, 19, 2));
    chemistry.question(test::choiceQuestion(713, {1, 2}, 19, 3));
    chemistry.question(test::choiceQuestion(721, {1}, 23, 1));
    chemistry.question(test::choiceQuestion(722, {2}, 23, 2));
    chemistry.question(test::choiceQuestion(731, {2}, 121, 1));
    chemistry.question(test::choiceQuestion(741, {3}, std::nullopt, std::nullopt, QStringLiteral("SS1")));
    chemistry.question(test::choiceQuestion(742, {3}, std::nullopt, std::nullopt, QStringLiteral("SS3")));
    chemistry.question(test::choiceQuestion(743, {3}));
    test::PackBuilder physics(8, QStringLiteral("full"), 13);
    physics.subject(QStringLiteral("Physics"), QStringLiteral("physics")).topic(5, QStringLiteral("Motion"));
    physics.question(test::choiceQuestion(801, {5}));
    physics.question(test::choiceQuestion(802, {5}));
    return {chemistry, physics};
}

class StudyPageTest : public ::testing::Test {
protected:
    void open(bool packs = true) {
        if (packs) session.install(studyPacks());
        app = &session.signedIn();
        host = std::make_unique<test::ScreenHost>(*app);
        NavScope::provide(host.get(), &nav);
    }
    StudyPage* show() {
        auto* page = new StudyPage;
        host->push(page);
        test::ScreenHost::settle();
        return page;
    }
    SessionBuilderView* builder(StudyPage* page) { return page->findChild<SessionBuilderView*>(); }
    void click(QWidget* page, const QString& name) {
        auto* button = page->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        test::ScreenHost::settle();
    }
    QString text(QWidget* page, const QString& name) {
        auto* label = page->findChild<QLabel*>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    test::StudySession session;
    StudyApp* app = nullptr;
    Nav nav;
    std::unique_ptr<test::ScreenHost> host;
};

TEST_F(StudyPageTest, TakesTheHandOverOnce) {
    open();
    nav.go(Section::study, StudyPreset{8, 5});
    StudyPage* page = show();
    EXPECT_FALSE(nav.hasPending());
    EXPECT_EQ(page->subjectId(), 8);
    EXPECT_EQ(page->topicId(), 5);
    const SessionBuilder& built = builder(page)->builder();
    EXPECT_EQ(built.state().subject->subjectId, 8);
    EXPECT_EQ(built.state().topicIds, (QSet<qint64>{5}));
    EXPECT_EQ(built.state().examBody, QStringLiteral("Quillbrook"));
    EXPECT_EQ(text(page, QStringLiteral("summaryLine2")), QStringLiteral("1 topic chosen"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("2"));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("source:paper"))->isEnabled());

    // A later argument waits for the next page: this one took its own.
    nav.go(Section::study, QStringLiteral("mistakes"));
    page->selectTab(QStringLiteral("map"));
    test::ScreenHost::settle();
    EXPECT_TRUE(nav.hasPending());
    EXPECT_TRUE(qobject_cast<TopicMap*>(page->body()));

    StudyPage* next = show();
    EXPECT_EQ(next->tab(), QStringLiteral("mistakes"));
    EXPECT_FALSE(nav.hasPending());
    EXPECT_TRUE(qobject_cast<MistakesView*>(next->body()));

    // A bare subject id; an unknown subject opens on the first one (by name).
    for (const std::any& arg : {std::any(qint64(8)), std::any(int(8)), std::any(qint64(99)), std::any(2.5)}) {
        nav.go(Section::study, arg);
        StudyPage* another = show();
        EXPECT_FALSE(nav.hasPending());
        const qint64 expected =
            arg.type() == typeid(double) || (std::any_cast<qint64>(&arg) && std::any_cast<qint64>(arg) == 99) ? 7 : 8;
        EXPECT_EQ(builder(another)->builder().state().subject->subjectId, expected);
    }
}

TEST_F(StudyPageTest, AWholePaperOfTheAppsOwnQuestionsSaysThereIsNone) {
    open();
    nav.go(Section::study, StudyPreset{8, 5}); // Physics: only the app's own questions
    StudyPage* page = show();
    SessionBuilderView* view = builder(page);
    auto& built = const_cast<SessionBuilder&>(view->builder());
    ASSERT_EQ(built.state().examBody, QStringLiteral("Quillbrook"));
    built.state().source = QStringLiteral("paper");
    view->markNeedsRebuild();
    test::ScreenHost::settle();
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("No whole papers of this exam on this computer.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Quillbrook questions have no past papers: choose topics or a mix.")));
}

TEST_F(StudyPageTest, StartsTheMixItCounts) {
    open();
    StudyPage* page = show(); // Chemistry, the first by name
    const SessionBuilder& built = builder(page)->builder();
    EXPECT_EQ(built.state().examBody, QStringLiteral("all"));
    ASSERT_TRUE(page->findChild<QAbstractButton*>(QStringLiteral("body:all")));
    EXPECT_EQ(text(page, QStringLiteral("sessionCaption")), QStringLiteral("choose at least one topic"));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("startButton"))->isEnabled());
    // Ada is in SS2: the SS3 question of our own is the one her class removes.
    EXPECT_TRUE(page->findChild<QAbstractButton*>(QStringLiteral("classes:mine")));
    // No topic chosen is no tick: the line waits for a choice.
    const auto mark = [&](int line) {
        auto* icon = page->findChild<Icon*>(QStringLiteral("summaryMark%1").arg(line));
        return icon ? icon->name().toStdString() : std::string("<none>");
    };
    EXPECT_EQ(text(page, QStringLiteral("summaryLine2")), QStringLiteral("No topic chosen yet"));
    EXPECT_EQ(mark(2), "radio_button_unchecked");
    EXPECT_EQ(mark(1), "check_circle");

    click(page, QStringLiteral("source:mix"));
    EXPECT_EQ(mark(2), "check_circle");
    click(page, QStringLiteral("years:5")); // newest 2023: 2019 to 2023
    click(page, QStringLiteral("count:10"));
    click(page, QStringLiteral("feedback:end"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("6"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCaption")), QStringLiteral("questions · 6 match"));
    EXPECT_EQ(text(page, QStringLiteral("summaryLine1")), QStringLiteral("Chemistry · all exams · up to SS2"));
    EXPECT_EQ(text(page, QStringLiteral("summaryLine2")), QStringLiteral("A mix from the last 5 years"));
    EXPECT_EQ(text(page, QStringLiteral("summaryLine4")), QStringLiteral("Answers and working at the end"));

    click(page, QStringLiteral("startButton"));
    auto* practice = qobject_cast<PracticePage*>(host->top());
    ASSERT_TRUE(practice);
    const std::optional<Sitting> active = app->activeSitting();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->questionIds.size(), 6);
    EXPECT_EQ(QSet<qint64>(active->questionIds.cbegin(), active->questionIds.cend()),
              (QSet<qint64>{711, 712, 713, 721, 722, 731}));
    EXPECT_EQ(active->criteria["feedback"], "end");
    EXPECT_EQ(active->criteria["subject_id"], 7);
    EXPECT_EQ(active->criteria["filters"],
              (Json{{"classes", "mine"}, {"years", {2019, 2021, 2023}}, {"order", "any"}}));

    // Back from the player the builder keeps its choices.
    host->stack().pop();
    test::ScreenHost::settle();
    EXPECT_EQ(host->top(), page);
    EXPECT_EQ(builder(page)->builder().state().source, QStringLiteral("mix"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("6"));
}

TEST_F(StudyPageTest, AWholePaperRunsWithAnswersAfterEach) {
    open();
    StudyPage* page = show();
    click(page, QStringLiteral("feedback:end"));
    click(page, QStringLiteral("body:WAEC"));
    click(page, QStringLiteral("source:paper"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCaption")), QStringLiteral("choose a year"));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("startButton"))->isEnabled());
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("feedback:end"))->isEnabled());
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("paper:121"))); // NECO's is not offered
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("classes:mine")));
    auto* paper = page->findChild<QAbstractButton*>(QStringLiteral("paper:19"));
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->findChild<QLabel*>()->text(), QStringLiteral("2019"));

    click(page, QStringLiteral("paper:19"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("3"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCaption")), QStringLiteral("questions in the WAEC 2019 paper"));
    click(page, QStringLiteral("startButton"));
    ASSERT_TRUE(qobject_cast<PracticePage*>(host->top()));
    const std::optional<Sitting> active = app->activeSitting();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->questionIds, (QList<qint64>{711, 712, 713}));
    EXPECT_EQ(active->criteria["feedback"], "each");
}

TEST_F(StudyPageTest, TopicTilesTickAndCount) {
    open();
    StudyPage* page = show();
    click(page, QStringLiteral("classes:all"));
    EXPECT_EQ(text(page, QStringLiteral("topicsLine")), QStringLiteral("None chosen · 3 topics with questions"));
    click(page, QStringLiteral("topic:3"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("3"));
    EXPECT_EQ(text(page, QStringLiteral("topicsLine")), QStringLiteral("1 chosen · 3 topics with questions"));
    click(page, QStringLiteral("classes:mine"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("2"));
    click(page, QStringLiteral("topic:1"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("6"));
    click(page, QStringLiteral("topic:3"));
    EXPECT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("4"));

    // Switching the subject clears the topics and keeps the rest.
    click(page, QStringLiteral("count:30"));
    click(page, QStringLiteral("subject:8"));
    const BuilderState& state = builder(page)->builder().state();
    EXPECT_EQ(state.subject->subjectId, 8);
    EXPECT_TRUE(state.topicIds.isEmpty());
    EXPECT_EQ(state.count, 30);
    EXPECT_EQ(page->subjectId(), 8);
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("body:all")));
}

TEST_F(StudyPageTest, StartingWhenNothingMatchesAnyMoreSaysSoForFourSeconds) {
    // One mistake, a step from cleared.
    Json progress = session.service.progress();
    progress["mistakes"] = {
        {{"question_id", 711}, {"due_at", isoUtc(session.clock.nowUtc().addDays(-1))}, {"streak", 1}, {"step", 1}}};
    session.service.setProgress(progress);
    open();
    StudyPage* page = show();
    click(page, QStringLiteral("source:mix"));
    click(page, QStringLiteral("order:mistakes"));
    ASSERT_EQ(text(page, QStringLiteral("sessionCount")), QStringLiteral("1"));

    // A right answer clears it; the start comes before the page has built again.
    Sitting done;
    done.id = QStringLiteral("0190a3c0-0000-7000-8000-000000000711");
    done.mode = QStringLiteral("practice");
    done.title = QStringLiteral("Chemistry");
    done.startedAt = session.clock.nowUtc();
    done.questionIds = {711};
    AnswerDraft right;
    right.id = QStringLiteral("d711");
    right.questionId = 711;
    right.chosenLabel = QStringLiteral("B");
    right.checked = true;
    done.answers.insert(711, right);
    done.criteria = Json{{"subject_id", 7}, {"feedback", "each"}};
    app->finish(done);
    builder(page)->start();
    test::ScreenHost::settle();
    EXPECT_EQ(host->top(), page);
    EXPECT_FALSE(app->activeSitting().has_value());
    const auto toasts = [&] {
        QStringList out;
        for (QLabel* label : host->findChildren<QLabel*>(QStringLiteral("qbMessageToast")))
            if (label->isVisible()) out.append(label->text());
        return out;
    };
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("No questions match those choices yet.")});
    // It stays its four seconds, then goes: its timer is run out at once
    // rather than waited for.
    QLabel* toast = host->findChild<QLabel*>(QStringLiteral("qbMessageToast"));
    ASSERT_NE(toast, nullptr);
    auto* life = toast->findChild<QTimer*>(QStringLiteral("qbMessageToastLife"));
    ASSERT_NE(life, nullptr);
    EXPECT_TRUE(life->isActive());
    EXPECT_EQ(life->interval(), kMessageToastMs);
    life->start(0);
    ASSERT_TRUE(test::waitUntil([&] { return toasts().isEmpty(); }));
}

TEST_F(StudyPageTest, TheMistakesTabCountsWhatIsDue) {
    // Two of the installed questions are due, one is not yet, and one due
    // question is of no installed pack.
    const QDateTime now = session.clock.nowUtc();
    Json progress = session.service.progress();
    progress["mistakes"] = {{{"question_id", 711}, {"due_at", isoUtc(now.addDays(-1))}, {"streak", 0}, {"step", 0}},
                            {{"question_id", 722}, {"due_at", isoUtc(now.addSecs(-60))}, {"streak", 1}, {"step", 1}},
                            {{"question_id", 731}, {"due_at", isoUtc(now.addDays(2))}, {"streak", 1}, {"step", 1}},
                            {{"question_id", 103}, {"due_at", isoUtc(now.addDays(-3))}, {"streak", 0}, {"step", 0}}};
    session.service.setProgress(progress);
    open();
    StudyPage* page = show();
    auto mistakesTab = [&] { return page->findChild<QAbstractButton*>(QStringLiteral("tab:mistakes")); };
    ASSERT_TRUE(mistakesTab());
    EXPECT_EQ(mistakesTab()->accessibleName(), QStringLiteral("My mistakes, 2 due"));
    const int wide = mistakesTab()->sizeHint().width();
    EXPECT_EQ(page->findChild<QAbstractButton*>(QStringLiteral("tab:build"))->accessibleName(),
              QStringLiteral("Build a session"));

    // Nothing due any more: no badge, and the tab narrows to its label.
    progress["mistakes"] = Json::array();
    session.service.setProgress(progress);
    test::runTask(app->sync());
    test::ScreenHost::settle();
    EXPECT_EQ(mistakesTab()->accessibleName(), QStringLiteral("My mistakes"));
    EXPECT_LT(mistakesTab()->sizeHint().width(), wide - 20);
}

TEST_F(StudyPageTest, NoSubjectsSaySo) {
    open(false);
    StudyPage* page = show();
    EXPECT_EQ(text(page, QStringLiteral("noSubjects")),
              QStringLiteral("Your subjects are not on this computer yet. Sync to download them."));
    EXPECT_FALSE(page->findChild<QAbstractButton*>(QStringLiteral("startButton")));
}

} // namespace
} // namespace qb
