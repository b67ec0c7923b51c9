#include "quillbrook_desktop/screens/subjects/subjects_page.h"

#include "subjects_fixture.h"
#include "quillbrook_desktop/screens/study/mistakes_view.h"
#include "quillbrook_desktop/screens/practice/study_page.h"
#include "quillbrook_desktop/widgets/pills.h"

#include <QGraphicsOpacityEffect>

namespace qb {
namespace {

using test::FakeService;
using test::ScreenHost;

PaperInfo paper(const QString& body, int year) {
    PaperInfo p;
    p.examBody = body;
    p.year = year;
    return p;
}

TEST(SubjectsTexts, CoverageRunsOldestToNewestPerBodyInFirstSeenOrder) {
    struct Case {
        QList<PaperInfo> papers;
        QString text;
    };
    const QList<Case> cases{
        {{}, ""},
        {{paper("WAEC", 2019)}, "WAEC 2019"},
        {{paper("WAEC", 2019), paper("WAEC", 2019)}, "WAEC 2019"},
        // Newest first, as the catalogue lists them.
        {{paper("WAEC", 2019), paper("NECO", 2015), paper("WAEC", 2014), paper("WAEC", 2010)},
         "WAEC 2010–2019 · NECO 2015"},
        {{paper("NECO", 2018), paper("WAEC", 2017), paper("NECO", 2012)}, "NECO 2012–2018 · WAEC 2017"},
    };
    for (const Case& c : cases) EXPECT_EQ(coverageText(c.papers), c.text);

    SubjectInfo english{1, "English", "english"};
    SubjectInfo maths{2, "Mathematics", "mathematics"};
    SubjectInfo physics{3, "Physics", "physics"};
    const QSet<qint64> hidden{1, 2, 3};
    EXPECT_EQ(subjectStatus(english, hidden), "Always shown");
    EXPECT_EQ(subjectStatus(maths, {}), "Always shown");
    EXPECT_EQ(subjectStatus(physics, hidden), "Hidden from your screens");
    EXPECT_EQ(subjectStatus(physics, {}), "Shown");
}

class SubjectsPageTest : public test::SubjectsFixture<SubjectsPage> {
protected:
    QWidget* row(qint64 id) const { return find(QStringLiteral("subject:%1").arg(id)); }
    ShowSwitch* showSwitch(qint64 id) const { return find<ShowSwitch>(QStringLiteral("show"), row(id)); }
    QString status(qint64 id) const { return label(QStringLiteral("subjectStatus"), row(id)); }
    double opacity(qint64 id) const {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(row(id)->graphicsEffect());
        return fade ? fade->opacity() : 1.0;
    }
    QSet<qint64> visibleIds() const {
        QSet<qint64> ids;
        for (const SubjectInfo& s : app->subjects()) ids.insert(s.subjectId);
        return ids;
    }
    // The /subjects/hidden reply held back `holdMs`, then answered as the
    // service does.
    int holdMs = 3000;
    void holdHiddenReply() {
        session.service.route("POST", QStringLiteral("/subjects/hidden"), [this](const FakeService::Request& request) {
            Json progress = session.service.progress();
            progress["hidden_subject_ids"] = parseJson(request.body).at("hidden");
            session.service.setProgress(progress);
            FakeService::Reply reply = FakeService::Reply::json(
                Json{{"progress", progress}, {"server_time", isoUtc(session.service.now())}});
            reply.delayMs = holdMs;
            return reply;
        });
    }
};

TEST_F(SubjectsPageTest, ListsEveryInstalledSubjectWithCoverageAndStanding) {
    open(test::fourSubjects(), [](Json& p) { p["hidden_subject_ids"] = Json::array({8}); });

    EXPECT_EQ(label("subjectCount"), "4 subjects");
    // By name, the hidden one included.
    QStringList names;
    for (auto* name : find(QStringLiteral("subjectsTable"))->findChildren<StyledLabel*>(QStringLiteral("subjectName")))
        names.append(name->text());
    EXPECT_EQ(names, (QStringList{"Biology", "Chemistry", "English", "Mathematics"}));

    for (qint64 id : {1, 2}) {
        EXPECT_EQ(status(id), "Always shown");
        EXPECT_TRUE(showSwitch(id)->isOn());
        EXPECT_FALSE(showSwitch(id)->isEnabled());
    }
    EXPECT_EQ(status(7), "Shown");
    EXPECT_EQ(label(QStringLiteral("coverage"), row(7)), "WAEC 2010–2019 · NECO 2015");
    auto* chemistry = find<AcePill>(QStringLiteral("standing"), row(7));
    EXPECT_NE(chemistry->text(), "Not started");
    EXPECT_DOUBLE_EQ(opacity(7), 1.0);

    EXPECT_EQ(status(8), "Hidden from your screens");
    EXPECT_EQ(label(QStringLiteral("coverage"), row(8)), "");
    EXPECT_EQ(find<AcePill>(QStringLiteral("standing"), row(8))->text(), "Not started");
    EXPECT_FALSE(showSwitch(8)->isOn());
    EXPECT_TRUE(showSwitch(8)->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(8), 0.6);

    // The always-shown switches never react.
    session.service.clearRequests();
    tap(showSwitch(1));
    tap(showSwitch(2));
    EXPECT_TRUE(requestsTo("/subjects/hidden").isEmpty());
    EXPECT_FALSE(page->busy());
}

TEST_F(SubjectsPageTest, WithoutSubjectsOnlyTheHeaderStrip) {
    open({});
    EXPECT_EQ(label("subjectCount"), "0 subjects");
    EXPECT_NE(find(QStringLiteral("tableHeader")), nullptr);
    EXPECT_TRUE(find(QStringLiteral("subjectsTable"))->findChildren<ShowSwitch*>().isEmpty());
}

TEST_F(SubjectsPageTest, HidingGoesThroughTheServiceAndLeavesTheOtherScreens) {
    open(test::fourSubjects());
    // Before: Chemistry is a choice of the Study builder and has a mistake due.
    auto* builder = new SessionBuilderView(std::nullopt, std::nullopt, {});
    host->push(builder);
    ASSERT_NE(builder->findChild<QWidget*>("subject:7"), nullptr);
    auto* mistakes = new MistakesView(&session.clock);
    host->push(mistakes);
    ASSERT_NE(mistakes->findChild<QWidget*>("mistakes:7"), nullptr);
    host->stack().pop();
    host->stack().pop();
    ScreenHost::settle();

    holdHiddenReply();
    tap(showSwitch(7));
    // While the service holds the reply: every switch disabled, the row as it was.
    ASSERT_TRUE(page->busy());
    for (auto* s : find(QStringLiteral("subjectsTable"))->findChildren<ShowSwitch*>()) EXPECT_FALSE(s->isEnabled());
    EXPECT_EQ(status(7), "Shown");
    EXPECT_TRUE(showSwitch(7)->isOn());
    ASSERT_TRUE(test::waitUntil([&] { return !page->busy(); }));
    ScreenHost::settle();
    EXPECT_EQ(parseJson(session.service.lastRequest("POST", "/subjects/hidden").body), (Json{{"hidden", {7}}}));

    // It stays here, faded; the other screens drop it at their next build.
    EXPECT_EQ(status(7), "Hidden from your screens");
    EXPECT_FALSE(showSwitch(7)->isOn());
    EXPECT_DOUBLE_EQ(opacity(7), 0.6);
    EXPECT_TRUE(showSwitch(8)->isEnabled());
    EXPECT_FALSE(visibleIds().contains(7));
    builder = new SessionBuilderView(std::nullopt, std::nullopt, {});
    host->push(builder);
    EXPECT_EQ(builder->findChild<QWidget*>("subject:7"), nullptr);
    EXPECT_NE(builder->findChild<QWidget*>("subject:8"), nullptr);
    mistakes = new MistakesView(&session.clock);
    host->push(mistakes);
    EXPECT_EQ(mistakes->findChild<QWidget*>("mistakes:7"), nullptr);
    host->stack().pop();
    host->stack().pop();
    ScreenHost::settle();

    // Shown again: the whole set goes up without it.
    holdMs = 0;
    tap(showSwitch(7));
    ASSERT_TRUE(test::waitUntil([&] { return !page->busy(); }));
    ScreenHost::settle();
    EXPECT_EQ(parseJson(session.service.lastRequest("POST", "/subjects/hidden").body), (Json{{"hidden", Json::array()}}));
    EXPECT_EQ(status(7), "Shown");
    EXPECT_DOUBLE_EQ(opacity(7), 1.0);
    EXPECT_TRUE(visibleIds().contains(7));
}

TEST_F(SubjectsPageTest, FailuresSayWhyAndLeaveTheRow) {
    open(test::fourSubjects(), [](Json& p) { p["hidden_subject_ids"] = Json::array({8}); });
    struct Case {
        const char* name;
        FakeService::Reply reply;
        QString message;
    };
    const QList<Case> cases{
        {"offline", FakeService::Reply{.dropConnection = true},
         "This needs the internet: hiding a subject is kept on your account."},
        {"refused", FakeService::Reply::json(Json{{"error", "locked"}, {"message", "Your school chose your subjects."}}, 403),
         "Your school chose your subjects."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Standing, so that a retry meets the same answer.
        session.service.route("POST", QStringLiteral("/subjects/hidden"), c.reply);
        tap(showSwitch(8)); // show Biology again
        ASSERT_TRUE(test::waitUntil([&] { return !page->busy(); }));
        ScreenHost::settle();
        EXPECT_EQ(toast(), c.message);
        EXPECT_EQ(status(8), "Hidden from your screens");
        EXPECT_FALSE(showSwitch(8)->isOn());
        EXPECT_TRUE(showSwitch(8)->isEnabled());
        EXPECT_EQ(app->snapshot()->hiddenSubjectIds(), QSet<qint64>{8});
    }
}

TEST_F(SubjectsPageTest, LeavingThePageLetsTheChangeFinishWithoutAMessage) {
    open(test::fourSubjects());
    holdHiddenReply();
    tap(showSwitch(7));
    ASSERT_TRUE(page->busy());
    QPointer<SubjectsPage> left(page);
    host->stack().pop();
    ScreenHost::settle();
    ASSERT_TRUE(test::waitUntil([&] { return app->snapshot()->hiddenSubjectIds().contains(7); }));
    ScreenHost::settle();
    EXPECT_TRUE(left.isNull());
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(visibleIds().contains(7));
}

} // namespace
} // namespace qb
