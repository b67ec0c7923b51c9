#include "quillbrook_desktop/screens/subjects/study_guide_page.h"

#include "subjects_fixture.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/practice/practice_page.h"
#include "quillbrook_desktop/screens/practice/result_parts.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/pills.h"

namespace qb {
namespace {

using test::ScreenHost;

GuideTopic topic(qint64 id, const QString& name, double weight, const QString& state,
                 std::optional<double> accuracy = std::nullopt) {
    GuideTopic t;
    t.topicId = id;
    t.name = name;
    t.weight = weight;
    t.state = state;
    t.accuracy = accuracy;
    return t;
}

TEST(GuideTexts, SharesReasonsAndLabels) {
    const QList<std::pair<double, QString>> shares{{0.996, "100%"}, {0.995, "100%"},     {0.994, "99%"},
                                                    {0.004, "under 1%"}, {0.01, "1%"}, {0, "0%"},
                                                    {0.125, "13%"},  {0.5, "50%"}};
    for (const auto& [share, text] : shares) EXPECT_EQ(guideShare(share), text) << share;

    const QList<std::pair<GuideTopic, QString>> reasons{
        {topic(1, "A", 0.1, "not_yet"), "Not yet · 0%"},
        {topic(1, "A", 0.1, "not_yet", 0.125), "Not yet · 13%"},
        {topic(1, "A", 0.1, "nearly", 0.64), "Nearly · 64%"},
        {topic(1, "A", 0.1, "started", 0.5), "Started: a few more questions to see where you stand"},
        {topic(1, "A", 0.1, "new"), "Not started yet"},
        {topic(1, "A", 0.1, "aced", 0.9), "Not started yet"},
    };
    for (const auto& [t, text] : reasons) EXPECT_EQ(guideWhy(t), text) << t.state.toStdString();

    const QList<std::pair<QString, QString>> labels{
        {"not_yet", "Not yet"}, {"nearly", "Nearly"}, {"started", "Started"}, {"new", "Not started yet"}, {"aced", ""}};
    for (const auto& [state, text] : labels) EXPECT_EQ(guideStateLabel(state), text);

    auto subject = [](qint64 id, bool active) {
        GuideSubject s;
        s.subject.subjectId = id;
        s.active = active;
        return s;
    };
    auto ids = [](const QList<GuideSubject>& list) {
        QList<qint64> out;
        for (const GuideSubject& s : list) out.append(s.subject.subjectId);
        return out;
    };
    const GuidePanels none = guidePanels({subject(1, false), subject(2, false)});
    EXPECT_EQ(ids(none.panels), (QList<qint64>{1, 2}));
    EXPECT_TRUE(none.others.isEmpty());
    const GuidePanels all = guidePanels({subject(1, true), subject(2, true)});
    EXPECT_EQ(ids(all.panels), (QList<qint64>{1, 2}));
    EXPECT_TRUE(all.others.isEmpty());
    const GuidePanels some = guidePanels({subject(1, false), subject(2, true), subject(3, false)});
    EXPECT_EQ(ids(some.panels), QList<qint64>{2});
    EXPECT_EQ(ids(some.others), (QList<qint64>{1, 3}));
}

class StudyGuidePageTest : public test::SubjectsFixture<StudyGuidePage> {
protected:
    void TearDown() override {
        StudyGuidePage::setExamDatePrompt({});
        SubjectsFixture::TearDown();
    }
    // The page over a guide made from the session's subjects by `make`.
    void openGuide(std::function<StudyGuideView(StudyApp&)> make, std::function<void(Json&)> progress = {}) {
        open(test::fourSubjects(), std::move(progress), [make] { return new StudyGuidePage(make); });
    }
    static GuideSubject guideSubject(StudyApp& app, qint64 id, bool active) {
        GuideSubject s;
        s.subject = test::StudySession::subject(app, id);
        s.active = active;
        return s;
    }
    // Chemistry active with WASSCE weights, a strength and two next topics
    // (one without questions); Biology active, untagged; English and
    // Mathematics not active.
    static StudyGuideView mixedGuide(StudyApp& app, std::optional<QString> exam, std::optional<int> days) {
        StudyGuideView guide;
        guide.examName = exam;
        guide.daysToExam = days;
        GuideSubject chemistry = guideSubject(app, 7, true);
        chemistry.examName = "WASSCE";
        chemistry.weightedTopics = 3;
        chemistry.acedShare = 0.125;
        chemistry.practisedShare = 0.996;
        chemistry.strengths = {topic(2, "Moles", 0.3, "aced", 0.9)};
        chemistry.nextTopics = {topic(1, "Equations", 0.004, "not_yet"), topic(99, "Empty topic", 0, "nearly", 0.64)};
        GuideSubject biology = guideSubject(app, 8, true);
        guide.subjects = {chemistry, biology, guideSubject(app, 1, false), guideSubject(app, 2, false)};
        guide.sessions = {{chemistry.subject, chemistry.nextTopics[0]}, {chemistry.subject, chemistry.nextTopics[1]}};
        return guide;
    }
    QWidget* panelOf(qint64 id) const { return find(QStringLiteral("subjectPanel:%1").arg(id)); }
};

TEST_F(StudyGuidePageTest, HeroAndClosingLineFollowTheExam) {
    struct Case {
        std::optional<QString> exam;
        std::optional<int> days;
        bool daysBox;
        QString past;
        QString from;
    };
    const QList<Case> cases{
        {std::nullopt, std::nullopt, false, "past exam papers", ""},
        {std::nullopt, 30, false, "past exam papers", ""},
        {"WASSCE", std::nullopt, false, "past WASSCE papers", " from WASSCE"},
        {"WASSCE", 118, true, "past WASSCE papers", " from WASSCE"},
    };
    std::optional<Case> now;
    openGuide([&](StudyApp& a) { return mixedGuide(a, now ? now->exam : std::nullopt, now ? now->days : std::nullopt); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.past.toStdString() + (c.days ? " with days" : ""));
        now = c;
        page->markNeedsRebuild();
        ScreenHost::settle();
        EXPECT_TRUE(label("heroText").contains("come up most in " + c.past + " and that you have not Aced yet."));
        EXPECT_EQ(find("daysBox") != nullptr, c.daysBox);
        if (c.daysBox) {
            EXPECT_EQ(label("daysNumber"), "118");
            EXPECT_EQ(label("daysLabel"), "days to WASSCE");
        }
        EXPECT_EQ(label("closingLine"), "How it chooses: each topic's share of past questions" + c.from +
                                            ", and where you stand in it. Aced is about your practice, not a predicted "
                                            "grade.");
    }
}

TEST_F(StudyGuidePageTest, SessionsPanelsAndOtherSubjects) {
    openGuide([](StudyApp& a) { return mixedGuide(a, "WASSCE", 118); });

    EXPECT_EQ(label("sessionsTitle"), "Your next 2 sessions");
    auto* first = find<HoverLift>("session:0");
    auto* second = find<HoverLift>("session:1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(label("sessionPosition", first), "Next");
    EXPECT_EQ(label("sessionPosition", second), "2");
    EXPECT_TRUE(first->property("first").toBool());
    EXPECT_FALSE(second->property("first").toBool());
    EXPECT_EQ(label("sessionLine", first), "Chemistry · Not yet");
    EXPECT_EQ(label("sessionLine", second), "Chemistry · Nearly");

    // Panels for the active subjects; the rest as chips.
    EXPECT_NE(panelOf(7), nullptr);
    EXPECT_NE(panelOf(8), nullptr);
    EXPECT_EQ(panelOf(1), nullptr);
    EXPECT_EQ(panelOf(2), nullptr);
    QStringList others;
    for (auto* chip : find("otherSubjects")->findChildren<Chip*>()) others.append(chip->text());
    EXPECT_EQ(others, (QStringList{"English", "Mathematics"}));

    EXPECT_EQ(label("coverLine", panelOf(7)),
              "Aced topics cover 13% of past WASSCE Chemistry questions · you have practised topics covering 100%");
    QStringList strengths;
    for (auto* chip : panelOf(7)->findChildren<Chip*>()) strengths.append(chip->text());
    EXPECT_EQ(strengths, QStringList{"Moles"});
    EXPECT_EQ(label("topicReason", find("nextTopic:1")), "About under 1% of past WASSCE Chemistry questions · Not yet · 0%");
    EXPECT_EQ(label("topicReason", find("nextTopic:99")), "About 0% of past WASSCE Chemistry questions · Nearly · 64%");
    EXPECT_FALSE(find("topicTile", find("nextTopic:1"))->property("nearly").toBool());
    EXPECT_TRUE(find("topicTile", find("nextTopic:99"))->property("nearly").toBool());
    EXPECT_EQ(label("untagged", panelOf(8)),
              "Past questions in Biology are not tagged to topics yet, so the guide cannot weigh them. Practise in Study "
              "Mode and Daily Tessel meanwhile.");
    EXPECT_EQ(find("noSubjects"), nullptr);
}

TEST_F(StudyGuidePageTest, NoneActiveAllPanelsAndAllAcedLine) {
    openGuide([](StudyApp& a) {
        StudyGuideView guide;
        for (qint64 id : {1, 7}) {
            GuideSubject s = guideSubject(a, id, false);
            s.weightedTopics = 2;
            s.acedShare = 1;
            s.practisedShare = 1;
            s.strengths = {topic(1, "Equations", 0.6, "aced", 0.9)};
            guide.subjects.append(s);
        }
        return guide;
    });
    EXPECT_NE(panelOf(1), nullptr);
    EXPECT_NE(panelOf(7), nullptr);
    EXPECT_EQ(find("otherSubjects"), nullptr);
    EXPECT_EQ(find("sessionsPanel"), nullptr);
    EXPECT_EQ(label("coverLine", panelOf(7)),
              "Aced topics cover 100% of past exam Chemistry questions · you have practised topics covering 100%");
    EXPECT_EQ(label("allAced", panelOf(7)), "Every examined Chemistry topic is Aced. Daily Tessel keeps them fresh.");
    EXPECT_EQ(find("nextTopic:1", panelOf(7)), nullptr);
}

TEST_F(StudyGuidePageTest, PractiseStartsTenQuestionsOrSaysThereAreNone) {
    openGuide([](StudyApp& a) { return mixedGuide(a, "WASSCE", 118); });
    PageStack& stack = host->stack();
    const int depth = stack.depth();

    tap(find<BoxButton>("practise", find("nextTopic:1")));
    auto* practice = qobject_cast<PracticePage*>(host->top());
    ASSERT_NE(practice, nullptr);
    const std::optional<Sitting> active = app->activeSitting();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->questionIds.size(), 10);
    EXPECT_EQ(active->title, "Equations");
    EXPECT_EQ(active->criteria["subject_id"], 7);
    stack.pop();
    ScreenHost::settle();
    ASSERT_EQ(stack.depth(), depth);

    // A session row practises its topic too; one with no questions stays.
    tap(find("session:1"));
    EXPECT_EQ(stack.depth(), depth);
    EXPECT_EQ(toast(), "There are no questions on Empty topic to practise right now. Try another topic.");
    tap(find("session:0"));
    EXPECT_NE(qobject_cast<PracticePage*>(host->top()), nullptr);
}

TEST_F(StudyGuidePageTest, LessonsOpenTheTopicsVideos) {
    openGuide([](StudyApp& a) { return mixedGuide(a, "WASSCE", 118); });
    tap(find<BoxButton>("lessons", find("nextTopic:1")));
    auto* lessons = qobject_cast<TopicLessonsPage*>(host->top());
    ASSERT_NE(lessons, nullptr);
    EXPECT_EQ(lessons->findChild<PageAppBar*>()->title(), "Lessons: Equations");
    ASSERT_NE(lessons->findChild<KnowledgeVideos*>(), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return !requestsTo("/knowledge/videos").isEmpty(); }));
    EXPECT_EQ(requestsTo("/knowledge/videos").last().query.queryItemValue("topic_id"), "1");
}

TEST_F(StudyGuidePageTest, TheSessionsGuideAndTheExamDatePromptsCondition) {
    // The prompt's place stays empty until the exams screens register one.
    open(test::fourSubjects());
    EXPECT_FALSE(page->wantsExamDate()); // the fixture has a WAEC countdown
    EXPECT_TRUE(label("heroText").contains("past WASSCE papers"));
    EXPECT_EQ(label("daysLabel"), "days to WASSCE");
    EXPECT_NE(panelOf(7), nullptr);

    StudyGuidePage::setExamDatePrompt([] { return new QLabel("prompt"); });
    page->markNeedsRebuild();
    ScreenHost::settle();
    EXPECT_EQ(find("examDatePrompt"), nullptr);

    // A snapshot without a countdown asks for the exam date.
    Json progress = session.service.progress();
    progress.erase("countdown");
    session.service.setProgress(progress);
    test::runTask(app->sync());
    ScreenHost::settle();
    EXPECT_TRUE(page->wantsExamDate());
    EXPECT_NE(find("examDatePrompt"), nullptr);
    EXPECT_TRUE(label("heroText").contains("past exam papers"));
    EXPECT_EQ(find("daysBox"), nullptr);

    StudyGuidePage::setExamDatePrompt({});
    page->markNeedsRebuild();
    ScreenHost::settle();
    EXPECT_TRUE(page->wantsExamDate());
    EXPECT_EQ(find("examDatePrompt"), nullptr);
}

TEST_F(StudyGuidePageTest, NoSubjectsShowsTheSyncPanel) {
    open({});
    EXPECT_NE(find<ComingPanel>("noSubjects"), nullptr);
    EXPECT_EQ(find("sessionsPanel"), nullptr);
    EXPECT_EQ(find("otherSubjects"), nullptr);
    EXPECT_NE(find("closingLine"), nullptr);
}

} // namespace
} // namespace qb
