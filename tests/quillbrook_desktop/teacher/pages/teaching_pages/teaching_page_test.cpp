#include "quillbrook_desktop/teacher/pages/teaching_pages/teaching_page.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook_desktop/teacher/views/online_views.h"
#include "quillbrook_desktop/teacher/views/teacher_editors.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/pills.h"
#include "testkit/async.h"
#include "testkit/fake_teaching_routes.h"
#include "tests/quillbrook_desktop/teacher/views/teacher_view_host.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using Reply = test::FakeHttpServer::Reply;


Json topic(qint64 subjectId, const char* subject, const char* name, double accuracy, Json state) {
    Json out{{"subject_id", subjectId}, {"subject", subject}, {"name", name}, {"accuracy", accuracy},
             {"state_label", state.is_null() ? "Shaky" : "Not yet"}};
    if (!state.is_null()) out["state"] = state;
    return out;
}

// JSS 1A with topics of Mathematics, English and Mathematics again; JSS 1B
// (one student) with no topics and no school tests.
Json twoClasses() {
    return Json{{"classes",
                 Json::array({Json{{"id", 3}, {"name", "JSS 1A"}, {"level", "JSS 1"}, {"students", 30}, {"practised", 21},
                                   {"questions", 412}, {"exam_average", 0.625},
                                   {"topics", Json::array({topic(3, "Mathematics", "Fractions", 0.414, "not_yet"),
                                                           topic(5, "English", "Concord", 0.5, nullptr),
                                                           topic(3, "Mathematics", "Ratios", 0.55, "shaky")})}},
                              Json{{"id", 4}, {"name", "JSS 1B"}, {"students", 1}, {"practised", 0}, {"questions", 0}}})}};
}

class TeachingPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAssessmentEditor([this](const TAssessment& assessment, bool isNew) {
            opened << assessment.uuid + (isNew ? " new" : "");
            return new QWidget;
        });
    }
    void TearDown() override { setAssessmentEditor({}); }

    TeachingPage* show(Json reply) {
        routes.teaching = std::move(reply);
        auto* page = host.put(new TeachingPage(host.page));
        EXPECT_TRUE(test::waitUntil([&] { return page->loader()->state() != OnlineLoader::State::pending; }));
        host.settle();
        return page;
    }
    QStringList toasts() const { return host.toasts(); }
    static QStringList chipTexts(QWidget* in, const char* name) {
        QStringList out;
        for (Chip* chip : in->findChildren<Chip*>(name)) out << chip->text();
        return out;
    }

    test::TeacherViewHost host;
    test::FakeTeachingRoutes routes{host.session.service, *host.session.routes};
    QStringList opened;
};

TEST_F(TeachingPageTest, ACardShowsItsFiguresAndTopicsGroupedBySubjectInFirstOrder) {
    TeachingPage* page = show(twoClasses());
    const QList<TeachingClassCard*> cards = page->findChildren<TeachingClassCard*>();
    ASSERT_EQ(cards.size(), 2);
    TeachingClassCard* first = cards[0];
    EXPECT_EQ(first->findChild<StyledLabel*>("className")->text(), "JSS 1A");
    EXPECT_EQ(first->findChild<Chip*>("level")->text(), "JSS 1");
    QStringList figures;
    for (const char* name : {"students", "practised", "questions", "schoolTests"})
        figures << first->findChild<Chip*>(name)->text();
    EXPECT_EQ(figures, (QStringList{"30 students", "21 of 30 practised this week", "412 questions this week",
                                    "School tests: 63% average"}));

    const QList<QWidget*> rows = first->findChildren<QWidget*>("subjectRow");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<StyledLabel*>("subject")->text(), "Mathematics");
    EXPECT_EQ(chipTexts(rows[0], "topic"), (QStringList{"Fractions · 41% · Not yet", "Ratios · 55% · Not yet"}));
    EXPECT_EQ(chipTexts(rows[1], "topic"), QStringList{"Concord · 50% · Shaky"});
    // Rose for "not_yet", amber for any other state, missing included.
    const QColor rose = rows[0]->findChildren<Chip*>("topic")[0]->fill();
    const QColor amber = rows[0]->findChildren<Chip*>("topic")[1]->fill();
    EXPECT_NE(rose, amber);
    EXPECT_EQ(rows[1]->findChild<Chip*>("topic")->fill(), amber);

    TeachingClassCard* second = cards[1];
    EXPECT_EQ(second->findChild<Chip*>("level"), nullptr);
    EXPECT_EQ(second->findChild<Chip*>("students")->text(), "1 student");
    EXPECT_EQ(second->findChild<Chip*>("schoolTests")->text(), "No school tests yet");
    EXPECT_EQ(second->findChild<StyledLabel*>("noTopics")->text(),
              "Not enough answers yet: topics show once a class has answered 10 or more questions on them.");
    EXPECT_EQ(second->findChild<QPushButton*>("revisionTest"), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("asked"), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("noClasses"), nullptr);
}

TEST_F(TeachingPageTest, NoClassesShowsItsPanelAndTheAskedTopicsFollowOnlyWhenThereAreAny) {
    TeachingPage* page = show(Json{{"asked", Json::array({Json{{"topic", "Photosynthesis"}, {"students", 4}}})}});
    EXPECT_NE(page->findChild<QWidget*>("noClasses"), nullptr);
    QWidget* asked = page->findChild<QWidget*>("asked");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->findChild<StyledLabel*>("askedTitle")->text(), "What your students ask Tessel about");
    EXPECT_EQ(chipTexts(asked, "askedTopic"), QStringList{"Photosynthesis · 4 students"});
    delete page;

    page = show(Json{{"classes", Json::array()}, {"asked", Json::array()}});
    EXPECT_NE(page->findChild<QWidget*>("noClasses"), nullptr);
    EXPECT_EQ(page->findChild<QWidget*>("asked"), nullptr);
}

TEST_F(TeachingPageTest, ARevisionTestOnTheSecondSubjectIsDraftedSyncedAndOpened) {
    routes.offerRevisions({3});
    TeachingPage* page = show(twoClasses());
    const QList<QPushButton*> buttons = page->findChildren<TeachingClassCard*>()[0]->findChildren<QPushButton*>("revisionTest");
    ASSERT_EQ(buttons.size(), 2);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !opened.isEmpty(); }));
    ASSERT_EQ(routes.revisionAsks().size(), 1);
    EXPECT_EQ(routes.revisionAsks()[0].classId, 3);
    EXPECT_EQ(routes.revisionAsks()[0].body, (Json{{"subject_id", 5}}));
    EXPECT_EQ(opened, QStringList{test::FakeTeachingRoutes::draftUuid(1)});
    EXPECT_EQ(toasts(), QStringList{"Revision test drafted for JSS 1A: 10 questions on Concord. Check it, then publish."});
    EXPECT_EQ(host.root.findChild<ProgressDialog*>(), nullptr);
    EXPECT_EQ(routes.teachingReads(), 1); // the page is not reloaded
}

TEST_F(TeachingPageTest, AFailedRevisionOnlyTellsWhyAndADraftTheSyncDidNotBringOpensNothing) {
    routes.offerRevisions({3});
    TeachingPage* page = show(twoClasses());
    routes.revisionAnswer = [](qint64, const Json&) -> std::optional<Reply> {
        return Reply::json(Json{{"error", "refused"}, {"message", "That class has no questions yet."}}, 422);
    };
    TeachingClassCard* card = page->findChildren<TeachingClassCard*>()[0];
    test::runTask(card->revision(3));
    EXPECT_EQ(toasts(), QStringList{"That class has no questions yet."});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(host.session.routes->assessments.size(), 0u);

    for (QLabel* label : host.root.findChildren<QLabel*>("qbMessageToast")) delete label;
    routes.revisionAnswer = {};
    routes.putDraftOut = false;
    test::runTask(card->revision(3));
    EXPECT_EQ(toasts(),
              QStringList{"Revision test drafted for JSS 1A: 10 questions on Fractions, Ratios. Check it, then publish."});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(TeachingPageTest, IdsThatAreNoWholeNumberMakeTheSummaryUnreadable) {
    struct Case {
        const char* name;
        const char* path; // "id" of the first class, or "subject_id" of its first topic
        Json value;
        bool readable;
    };
    const Case cases[] = {
        {"a whole id", "id", 7, true},
        {"a whole id as a float", "id", 7.0, true},
        {"an id that is no number", "id", "seven", true},
        {"a huge id", "id", 1e300, false},
        {"a fractional id", "id", 3.5, false},
        {"an id past 64 bits", "id", Json(std::numeric_limits<std::uint64_t>::max()), false},
        {"a huge subject", "subject_id", -1e300, false},
        {"a fractional subject", "subject_id", 5.25, false},
    };
    for (const Case& c : cases) {
        Json reply = twoClasses();
        if (std::string_view(c.path) == "id") reply["classes"][0]["id"] = c.value;
        else reply["classes"][0]["topics"][0]["subject_id"] = c.value;
        TeachingPage* page = show(reply);
        if (c.readable) {
            EXPECT_EQ(page->loader()->state(), OnlineLoader::State::done) << c.name;
            EXPECT_EQ(page->findChildren<TeachingClassCard*>().size(), 2) << c.name;
        } else {
            EXPECT_EQ(page->loader()->state(), OnlineLoader::State::failed) << c.name;
            EXPECT_EQ(page->loader()->failure(), ApiException::badAnswer(200).message()) << c.name;
        }
        delete page;
    }
}

TEST_F(TeachingPageTest, AFailureAfterTheRevisionIsReportedNotLost) {
    QStringList reported;
    setMessageSink([&](const QString& message) { reported << message; });
    setAssessmentEditor([](const TAssessment&, bool) -> QWidget* { throw QbException("The editor could not open."); });
    routes.offerRevisions({3});
    TeachingPage* page = show(twoClasses());
    QTest::mouseClick(page->findChildren<TeachingClassCard*>()[0]->findChildren<QPushButton*>("revisionTest")[0],
                      Qt::LeftButton);
    EXPECT_TRUE(test::waitUntil([&] { return !reported.isEmpty(); }));
    EXPECT_EQ(reported, QStringList{"The editor could not open."});
    setMessageSink({});
}

TEST_F(TeachingPageTest, AFailedLoadOffersTryAgainAndRefreshFetchesAgain) {
    routes.teachingAnswer = []() -> std::optional<Reply> {
        return Reply::json(Json{{"error", "refused"}, {"message", "Teaching summaries are for teachers."}}, 403);
    };
    TeachingPage* page = show(twoClasses());
    ASSERT_EQ(page->loader()->state(), OnlineLoader::State::failed);
    EXPECT_EQ(page->loader()->failure(), "Teaching summaries are for teachers.");
    routes.teachingAnswer = {};
    ASSERT_TRUE(test::waitUntil([&] { return page->loader()->retryButton() != nullptr; }));
    QTest::mouseClick(page->loader()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page->findChildren<TeachingClassCard*>().size() == 2; }));

    EXPECT_EQ(page->findChild<QPushButton*>("refresh")->toolTip(), "Refresh");
    QTest::mouseClick(page->findChild<QPushButton*>("refresh"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return routes.teachingReads() == 3 && page->findChild<QPushButton*>("refresh"); }));
    // The exam server is never asked.
    EXPECT_EQ(host.session.requestsTo("/school/teaching"), 3);
}

} // namespace
} // namespace qb
