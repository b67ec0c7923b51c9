#include "quillbrook_desktop/tessel/cards.h"

#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/data/desk_prefs.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "quillbrook_desktop/widgets/web_links.h"
#include "testkit/desktop_motion.h"
#include "testkit/study_session.h"
#include "tessel_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeHttpServer;
using test::LabHarness;
using test::PackBuilder;
using test::StudySession;
using test::waitUntil;

const QString kUrl = QStringLiteral("https://cards.test/page");

PackBuilder chemistry() {
    PackBuilder pack(7);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(1, QStringLiteral("Acids"))
        .topic(2, QStringLiteral("Bases"))
        .paper(70, QStringLiteral("WAEC"), 2019);
    for (int i = 1; i <= 14; ++i)
        pack.simpleQuestion(700 + i, QStringLiteral("Question %1").arg(i), {1}, i <= 4 ? std::optional<qint64>(70) : std::nullopt);
    test::LessonFixture lesson;
    lesson.id = 11;
    lesson.uuid = QStringLiteral("lesson-11");
    lesson.topicId = 1;
    lesson.classLevel = QStringLiteral("SS2");
    lesson.title = QStringLiteral("Acids around us");
    lesson.body = Json{{"blocks", Json::array()}};
    pack.lesson(lesson);
    return pack;
}

// The teacher's shell as the cards see it, recording what it is asked.
class FakeTeacher : public TesselTeacherShell {
public:
    explicit FakeTeacher(QStringList& log) : log_(log) {}
    void go(TesselTeacherSection section, std::optional<QString> arg) override {
        log_ << QStringLiteral("teacher:%1").arg(int(section)) + (arg ? QStringLiteral(":") + *arg : QString());
    }
    QCoro::Task<void> sync(bool packsToo) override {
        log_ << QStringLiteral("teacher-sync:%1").arg(packsToo);
        co_return;
    }
    std::optional<TesselAssessment> assessment(const QString& uuid) override {
        const auto it = assessments.find(uuid);
        if (it == assessments.end()) return std::nullopt;
        return it->second;
    }
    QCoro::Task<void> openEditor(QWidget*, QString uuid) override {
        log_ << QStringLiteral("editor:") + uuid;
        co_return;
    }
    QCoro::Task<void> openMarking(QWidget*, QString uuid) override {
        log_ << QStringLiteral("marking:") + uuid;
        co_return;
    }
    std::map<QString, TesselAssessment> assessments;

private:
    QStringList& log_;
};

// A student shell (NavScope), a teacher shell (the stand-in) and pages over
// them on one page stack, with a real StudyApp and stand-in openers that
// record what they open.
class TesselCardsTest : public ::testing::Test, public test::TesselFixture {
protected:
    void SetUp() override {
        session.install({chemistry()});
        app = &session.signedIn();
        saved = tesselCardPages();
        TesselCardPages& pages = tesselCardPages();
        pages.practice = [this](const Sitting& s) -> QWidget* {
            log << QStringLiteral("practice");
            sitting = s;
            return new QLabel(QStringLiteral("practice"));
        };
        pages.daily = [this](const Sitting& s) -> QWidget* {
            log << QStringLiteral("daily");
            sitting = s;
            return new QLabel(QStringLiteral("daily"));
        };
        pages.jambReady = [this](QList<UtmePlanEntry>, UtmeFormat f) -> QWidget* {
            log << QStringLiteral("jamb:") + f.key;
            return new QLabel(QStringLiteral("jamb"));
        };
        pages.openLesson = [this](QWidget*, LessonInfo lesson) -> QCoro::Task<void> {
            log << QStringLiteral("lesson:") + lesson.uuid;
            co_return;
        };
        pages.playVideo = [this](QWidget*, KbVideo video) -> QCoro::Task<void> {
            log << QStringLiteral("video:") + video.title;
            co_return;
        };
        pages.tool = [this](const QString& id) -> std::function<QWidget*()> {
            if (id != QLatin1String("gas")) return {};
            return [this] {
                log << QStringLiteral("tool:gas");
                return new QLabel(QStringLiteral("gas"));
            };
        };
        pages.teacher = [this](QWidget* context) -> std::shared_ptr<TesselTeacherShell> {
            if (!teacherShell->isAncestorOf(context)) return nullptr;
            return std::shared_ptr<TesselTeacherShell>(&teacher, [](TesselTeacherShell*) {});
        };
        WebLinks::setLauncher([this](const QUrl& url) {
            log << QStringLiteral("web:") + url.toString();
            return true;
        });

        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        AppScope::provide(window.get(), app);
        PrefsScope::provide(window.get(), prefs.get());
        auto* layout = new QVBoxLayout(window.get());
        stack = new PageStack(window.get());
        layout->addWidget(stack);
        auto* host = new QWidget;
        TesselScope::provide(host, ui.get());
        auto* hostLayout = new QVBoxLayout(host);
        shell = new QWidget(host);
        NavScope::provide(shell, &nav);
        studentSpot = new QWidget(shell);
        teacherShell = new QWidget(host);
        teacherSpot = new QWidget(teacherShell);
        hostLayout->addWidget(shell);
        hostLayout->addWidget(teacherShell);
        (void)stack->push(host);
        ui->shellContext = shell;
        TesselUi::setActive(ui.get());
        QObject::connect(&nav, &Nav::changed, [this] { log << QStringLiteral("nav:") + sectionLabel(nav.current()); });
        window->show();
        LabHarness::settle();
    }

    void TearDown() override {
        TesselUi::setActive(nullptr);
        WebLinks::setLauncher({});
        tesselCardPages() = saved;
        if (stack) stack->popUntilFirst();
    }

    // A page over the shell that hands the controller down, as the panel
    // beside a page does; returns a view inside it.
    QWidget* overShell() {
        auto* page = new QWidget;
        TesselScope::provide(page, ui.get());
        auto* spot = new QWidget(page);
        (void)stack->push(page);
        LabHarness::settle();
        return spot;
    }

    // Runs the card and waits until `entries` things were recorded (or a
    // short while when none are expected).
    void run(QWidget* context, const Json& card, int entries, std::optional<qint64> messageId = std::nullopt) {
        start(runTesselCard(context, TesselCard::fromJson(card), messageId));
        if (entries == 0) {
            waitUntil([] { return false; }, 60);
            return;
        }
        waitUntil([&] { return log.size() >= entries; }, 5000);
        LabHarness::settle();
    }

    QStringList toasts() const {
        QStringList out;
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) out << l->text();
        return out;
    }
    QString lastToast() const { return toasts().isEmpty() ? QString() : toasts().last(); }
    void clearToasts() {
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("qbMessageToast"))) delete l;
    }
    // What one run from the student shell says (earlier toasts cleared away).
    QStringList said(const Json& card) {
        clearToasts();
        run(studentSpot, card, 0);
        waitUntil([&] { return !toasts().isEmpty(); }, 10000);
        return toasts();
    }

    StudySession session;
    StudyApp* app = nullptr;
    test::MotionPrefs prefs{false};
    TesselCardPages saved;
    QStringList log;
    std::optional<Sitting> sitting;
    FakeTeacher teacher{log};
    Nav nav;
    std::unique_ptr<QWidget> window;
    PageStack* stack = nullptr;
    QWidget* shell = nullptr;
    QWidget* studentSpot = nullptr;
    QWidget* teacherShell = nullptr;
    QWidget* teacherSpot = nullptr;
};

TEST_F(TesselCardsTest, KindsRunInTheirShellAndFallThroughElsewhere) {
    struct Case {
        const char* name;
        Json card;
        QStringList student, teacher;
    };
    const QString web = QStringLiteral("web:") + kUrl;
    auto card = [](const char* kind, Json params = Json::object(), Json extra = Json::object()) {
        Json c{{"type", "link"}, {"kind", kind}, {"label", "Go"}, {"params", params}, {"url", "https://cards.test/page"}};
        for (auto& [k, v] : extra.items()) c[k] = v;
        return c;
    };
    const std::vector<Case> cases = {
        {"exam_mode", card("exam_mode"), {"nav:Exam Mode"}, {web}},
        {"find_video", card("find_video", {{"topic", "Acids"}}), {"nav:Knowledge Base"}, {web}},
        {"open_school_tests", card("open_school_tests"), {"nav:School Tests"}, {web}},
        {"start_practice", card("start_practice", {{"subject_id", 7}}), {"practice"}, {web}},
        {"start_daily_tessel", card("start_daily_tessel"), {"daily"}, {web}},
        {"past_paper", card("past_paper", {{"subject_id", 7}, {"year", 2019}, {"exam", "WAEC"}}), {"practice"}, {web}},
        {"open_lesson", card("open_lesson", {{"lesson", "lesson-11"}}), {"lesson:lesson-11"}, {web}},
        {"missing lesson", card("open_lesson", {{"lesson", "nope"}}), {web}, {web}},
        {"open_tool", card("open_tool", {{"tool", "gas"}}), {"tool:gas"}, {"tool:gas"}},
        {"open_page parents", card("open_page", {{"page", "parents"}}), {"nav:Family"}, {web}},
        {"open_page submissions", card("open_page", {{"page", "submissions"}}), {web}, {"teacher:2"}},
        {"open_assessment", card("open_assessment", {{"uuid", "a1"}}, {{"icon", "chart"}}), {web},
         {"teacher-sync:0", "teacher:2:a1"}},
        {"open_assessment unsat", card("open_assessment", {{"uuid", "a2"}}, {{"icon", "chart"}}), {web},
         {"teacher-sync:0", "teacher:1", "editor:a2"}},
        {"open_assessment missing", card("open_assessment", {{"uuid", "zz"}}), {web}, {"teacher-sync:0", "teacher:1"}},
        {"marking", card("marking", {{"uuid", "a1"}}), {web}, {"teacher-sync:0", "marking:a1"}},
        {"marking missing", card("marking", {{"uuid", "zz"}}), {web}, {"teacher-sync:0", web}},
        {"marking without uuid", card("marking"), {web}, {web}},
        {"sync", card("sync"), {}, {"teacher-sync:1"}},
        {"no kind", Json{{"label", "Read"}, {"fallback_url", "https://cards.test/page"}}, {web}, {web}},
        {"open_url", card("open_url"), {web}, {web}},
    };
    teacher.assessments = {{"a1", {"a1", 3, false}}, {"a2", {"a2", 0, false}}};
    for (const Case& c : cases) {
        for (int where = 0; where < 3; ++where) {
            log.clear();
            QWidget* context = where == 0 ? studentSpot : where == 1 ? teacherSpot : overShell();
            const QStringList& want = where == 1 ? c.teacher : c.student;
            run(context, c.card, int(want.size()));
            const char* shellName = where == 0 ? "student" : where == 1 ? "teacher" : "over the shell";
            EXPECT_EQ(log, want) << c.name << " in the " << shellName << " shell";
            if (where == 2) EXPECT_EQ(stack->depth(), 1 + (log.contains("practice") || log.contains("daily") ||
                                                           log.contains("tool:gas")))
                               << c.name << ": the page over the shell closed first";
            stack->popUntilFirst();
            LabHarness::settle();
        }
    }
    // What the kinds handed on.
    log.clear();
    run(studentSpot, card("find_video", {{"topic", "Acids"}}), 1);
    EXPECT_EQ(nav.take<KnowledgeQuery>(), KnowledgeQuery{QStringLiteral("Acids")});
    log.clear();
    run(studentSpot, card("find_video"), 1);
    EXPECT_EQ(nav.take<KnowledgeQuery>(), KnowledgeQuery{QString()}) << "a missing topic is the empty text";
}

TEST_F(TesselCardsTest, AskCardsAndWhereTheyRun) {
    // An ask card asks its question where it was tapped, the page over the
    // shell staying open.
    QWidget* over = overShell();
    run(over, Json{{"type", "ask"}, {"kind", "exam_mode"}, {"question", "What is a base?"}}, 0);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }, 5000));
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_TRUE(log.isEmpty()) << "no navigation for an ask card";

    // An ask card without a question text opens its address.
    run(studentSpot, Json{{"type", "ask"}, {"url", "https://cards.test/page"}}, 1);
    EXPECT_EQ(log, QStringList{QStringLiteral("web:") + kUrl});

    // Only the web opens from a card.
    log.clear();
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "quillbrook:open"})
        run(studentSpot, Json{{"kind", "open_url"}, {"url", address}}, 0);
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    EXPECT_TRUE(toasts().isEmpty());

    // The system could not open it: the user is asked to.
    WebLinks::setLauncher([](const QUrl&) { return false; });
    run(studentSpot, Json{{"kind", "open_url"}, {"url", "https://cards.test/page"}}, 0);
    ASSERT_TRUE(waitUntil([&] { return !toasts().isEmpty(); }, 2000));
    EXPECT_EQ(lastToast(), QStringLiteral("Open https://cards.test/page in your browser."));
}

TEST_F(TesselCardsTest, LabScriptsAndTheWatchAgainTile) {
    // A script for a tool that is not open opens it, the script kept until
    // the tool registers; an unknown tool does nothing.
    ui->show();
    const Json lab{{"type", "lab"}, {"kind", "lab_script"}, {"label", "Watch it"}, {"params", {{"tool", "gas"}, {"steps", Json::array()}}}};
    run(overShell(), lab, 1, 42);
    EXPECT_EQ(log, QStringList{QStringLiteral("tool:gas")});
    EXPECT_EQ(stack->depth(), 3) << "acts where it was tapped: the tool opens over the page";
    ASSERT_TRUE(ui->pending.has_value());
    EXPECT_EQ(ui->pending->second, 42);
    EXPECT_FALSE(ui->open());
    stack->popUntilFirst();
    ui->pending.reset();
    log.clear();
    Json unknown = lab;
    unknown["params"]["tool"] = "nope";
    run(studentSpot, unknown, 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(ui->pending.has_value());

    // The lab tile follows the tool registered with the assistant.
    auto* cards = new TesselCards({TesselCard::fromJson(lab)}, true, 42, shell);
    cards->show();
    LabHarness::settle();
    auto* tile = cards->findChild<TesselActionTile*>();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->trailing(), QStringLiteral("Open and watch"));
    EXPECT_EQ(tile->icon(), QStringLiteral("play_circle"));
    openTool(QStringLiteral("gas"));
    ui->hide(); // any notification of the controller
    LabHarness::settle();
    EXPECT_EQ(tile->trailing(), QStringLiteral("Watch again"));
    ui->tool.reset();
    ui->hide();
    LabHarness::settle();
    EXPECT_EQ(tile->trailing(), QStringLiteral("Open and watch"));
}

TEST_F(TesselCardsTest, PracticeAndItsKinWithTheirTexts) {
    // Without "count" ten questions, "pool" mixed in any order, "wrong" as
    // the review, the student's class with "classes" mine.
    run(studentSpot, Json{{"kind", "start_practice"}, {"params", {{"subject_id", 7}, {"pool", "mixed"}}}}, 1);
    ASSERT_TRUE(sitting);
    EXPECT_EQ(sitting->questionIds.size(), 10);
    EXPECT_EQ(sitting->criteria["filters"]["order"], "any");
    stack->popUntilFirst();
    log.clear();
    run(studentSpot, Json{{"kind", "start_practice"},
                          {"params", {{"subject_id", 7.0}, {"count", 3}, {"classes", "mine"}, {"topic_ids", {1}}, {"pool", "unseen"}}}},
        1);
    EXPECT_EQ(sitting->questionIds.size(), 3);
    EXPECT_EQ(sitting->criteria["filters"]["order"], "unseen");
    EXPECT_EQ(sitting->criteria["filters"]["classes"], "mine");
    EXPECT_EQ(sitting->criteria["filters"]["topics"], Json::array({1}));
    stack->popUntilFirst();

    struct Case {
        Json card;
        const char* text;
    };
    const std::vector<Case> cases = {
        {Json{{"kind", "start_practice"}, {"params", {{"subject_id", 99}}}},
         "That subject is not on this computer yet: sync, or add it in My Subjects."},
        {Json{{"kind", "start_practice"}, {"params", {{"subject_id", 7}, {"topic_ids", {2}}}}},
         "There are no questions like that on this computer yet."},
        {Json{{"kind", "past_paper"}, {"params", {{"subject_id", 7}, {"year", 2019}, {"exam", "NECO"}}}},
         "That paper is not on this computer yet: sync, then try again."},
        {Json{{"kind", "start_utme"}, {"params", {{"subject_ids", {7}}, {"format", "full"}}}},
         "Choose three subjects besides Use of English."},
        {Json{{"kind", "sync"}}, "Syncing now…"},
    };
    for (const Case& c : cases) {
        log.clear();
        const QStringList texts = said(c.card);
        ASSERT_EQ(texts.size(), 1) << c.card.dump();
        EXPECT_EQ(texts.first(), QString::fromUtf8(c.text)) << c.card.dump();
        EXPECT_TRUE(log.isEmpty()) << c.card.dump();
    }
    EXPECT_EQ(said(Json{{"kind", "update_app"}}),
              QStringList{QStringLiteral("This copy updates from the website: ") + tesselAppPage()});
    EXPECT_TRUE(tesselAppPage().endsWith(QStringLiteral("/app")));
    EXPECT_FALSE(tesselAppPage().contains(QStringLiteral("://")));

    // "study" practises the guide's first suggested topic.
    log.clear();
    run(studentSpot, Json{{"kind", "study"}, {"params", {{"subject_id", 7}}}}, 1);
    ASSERT_EQ(log, QStringList{QStringLiteral("practice")});
    Json topics = Json::array();
    for (const GuideSubject& g : app->studyGuide().subjects)
        if (g.subject.subjectId == 7 && !g.nextTopics.isEmpty()) topics.push_back(g.nextTopics.first().topicId);
    EXPECT_EQ(sitting->criteria["filters"].value("topics", Json::array()), topics);
    stack->popUntilFirst();

    // The daily set carries on with the running daily sitting of its kind.
    log.clear();
    run(studentSpot, Json{{"kind", "start_daily_tessel"}}, 1);
    ASSERT_TRUE(sitting);
    EXPECT_EQ(sitting->mode, QStringLiteral("daily"));
    const QString first = sitting->id;
    stack->popUntilFirst();
    log.clear();
    run(studentSpot, Json{{"kind", "start_daily_tessel"}}, 1);
    EXPECT_EQ(sitting->id, first);
}

TEST_F(TesselCardsTest, ExamDateSavesOrSaysWhy) {
    const Json card{{"kind", "set_exam_date"}, {"params", {{"date", "2026-06-01T00:00:00Z"}, {"exam", "WAEC"}}}};
    const QString path = QStringLiteral("/exam-target");
    session.service.route("POST", path, FakeHttpServer::Reply{.status = 422, .body = R"({"message":"Pick a later day."})"});
    EXPECT_EQ(said(card), QStringList{QStringLiteral("Pick a later day.")});
    session.service.route("POST", path, FakeHttpServer::Reply{.dropConnection = true});
    EXPECT_EQ(said(card), QStringList{QStringLiteral("Saving the date needs the internet.")});
    session.service.route("POST", path,
                          FakeHttpServer::Reply::json(Json{{"progress", session.routes->loginReply()["progress"]}}));
    EXPECT_EQ(said(card), QStringList{QStringLiteral("Saved. Your countdown and study guide follow it now.")});

    // Without a readable date or an exam, nothing happens.
    clearToasts();
    run(studentSpot, Json{{"kind", "set_exam_date"}, {"params", {{"date", "soon"}, {"exam", "WAEC"}}}}, 0);
    run(studentSpot, Json{{"kind", "set_exam_date"}, {"params", {{"date", "2026-06-01"}}}}, 0);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(TesselCardsTest, SettingCardAppliesOnceAndUndoes) {
    auto setting = [](const char* name, const char* value) {
        return TesselCard::fromJson(Json{{"type", "setting"}, {"label", "Bigger text"},
                                         {"params", {{"setting", name}, {"value", value}}}});
    };
    auto place = [&](const TesselCard& card, bool fresh) {
        auto* cards = new TesselCards({card}, fresh, std::nullopt, shell);
        cards->show();
        LabHarness::settle();
        return cards->findChild<TesselActionTile*>();
    };
    DeskPrefs& p = *prefs.get();

    // A fresh card takes effect at once; its undo restores what it found.
    p.update({.textScale = 0.9});
    TesselActionTile* tile = place(setting("text_size", "xlarge"), true);
    EXPECT_DOUBLE_EQ(p.textScale(), 1.15);
    EXPECT_EQ(tile->label(), QStringLiteral("Bigger text is on"));
    EXPECT_EQ(tile->trailing(), QStringLiteral("Undo"));
    EXPECT_TRUE(tile->done());
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(p.textScale(), 0.9);
    EXPECT_EQ(tile->label(), QStringLiteral("Changed back"));
    EXPECT_EQ(tile->trailing(), QStringLiteral("Redo"));
    EXPECT_EQ(tile->icon(), QStringLiteral("tune"));
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(p.textScale(), 1.15);

    // Already at the target: undo goes to 1.0.
    tile = place(setting("text_size", "large"), true);
    EXPECT_TRUE(tile->done());
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(p.textScale(), 1.0);

    // A card from an earlier conversation changes nothing by itself.
    tile = place(setting("text_size", "small"), false);
    EXPECT_DOUBLE_EQ(p.textScale(), 1.0);
    EXPECT_EQ(tile->label(), QStringLiteral("Changed back"));

    // Motion off, and back.
    p.update({.animations = true});
    tile = place(setting("motion", "off"), true);
    EXPECT_FALSE(p.animations());
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_TRUE(p.animations());

    // Another setting changes no preference but still switches its look.
    tile = place(setting("dark_mode", "on"), true);
    EXPECT_TRUE(tile->done());
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_FALSE(tile->done());
    EXPECT_DOUBLE_EQ(p.textScale(), 1.0);
    EXPECT_TRUE(p.animations());
}

TEST_F(TesselCardsTest, CardFormsAndIcons) {
    const Json plan{{"type", "plan"},
                    {"label", "Your week"},
                    {"days", {{{"day", "Monday"}, {"subject", "Chemistry"}, {"topic", "Acids"},
                               {"params", {{"subject_id", 7}, {"pool", "wrong"}}}},
                              {{"day", "Tuesday"}, {"subject", "Chemistry"}, {"topic", "Bases"}}}}};
    const Json video{{"type", "video"}, {"kind", "play_video"},
                     {"params", {{"title", "Acids in a minute"}, {"url", "https://videos.test/1"}}}};
    const Json notPlaying{{"type", "video"}, {"kind", "find_video"}, {"label", "Find"}};
    auto* cards = new TesselCards({TesselCard::fromJson(plan), TesselCard::fromJson(video),
                                   TesselCard::fromJson(notPlaying), TesselCard::fromJson(Json{{"label", "Plain"}})},
                                  true, 5, shell);
    cards->resize(400, 400);
    cards->show();
    LabHarness::settle();
    auto* planCard = cards->findChild<QWidget*>(QStringLiteral("TesselPlanCard"));
    ASSERT_TRUE(planCard);
    EXPECT_EQ(planCard->findChildren<QWidget*>(QStringLiteral("TesselPlanDay")).size(), 2);
    auto* videoCard = cards->findChild<QWidget*>(QStringLiteral("TesselVideoCard"));
    ASSERT_TRUE(videoCard);
    EXPECT_EQ(videoCard->findChild<QLabel*>(QStringLiteral("videoTitle"))->text(), QStringLiteral("Acids in a minute"));
    EXPECT_FALSE(videoCard->findChild<QWidget*>(QStringLiteral("videoChannel"))) << "no channel, no line";
    {
        // A long title keeps to two lines and ends in an ellipsis.
        const QString words = QStringLiteral("Acids and bases ").repeated(12).trimmed();
        TesselCards longOne({TesselCard::fromJson(Json{{"type", "video"}, {"kind", "play_video"},
                                                       {"params", {{"title", words}, {"channel", "Lessons"}}}})},
                            false, std::nullopt);
        longOne.resize(360, 200);
        longOne.show();
        LabHarness::settle();
        auto* title = longOne.findChild<QLabel*>(QStringLiteral("videoTitle"));
        ASSERT_TRUE(title);
        EXPECT_TRUE(title->text().endsWith(QStringLiteral("…"))) << title->text().toStdString();
        EXPECT_LE(title->height(), 2 * title->fontMetrics().lineSpacing() + 2);
        EXPECT_TRUE(longOne.findChild<QWidget*>(QStringLiteral("videoChannel")));
    }
    const auto tiles = cards->findChildren<TesselActionTile*>();
    ASSERT_EQ(tiles.size(), 2) << "a video card of another kind and a card without type are plain tiles";
    EXPECT_EQ(tiles[0]->label(), QStringLiteral("Find"));
    EXPECT_EQ(tiles[1]->icon(), QStringLiteral("arrow_forward"));

    // "Start" always practises in the mixed order.
    QPushButton* start = nullptr;
    for (auto* b : planCard->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Start")) start = start ? start : b;
    ASSERT_TRUE(start);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("practice")); }, 5000));
    EXPECT_EQ(sitting->criteria["filters"]["order"], "any");
    stack->popUntilFirst();

    // A tap on the video card plays it.
    log.clear();
    QTest::mouseClick(videoCard, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !log.isEmpty(); }, 5000));
    EXPECT_EQ(log, QStringList{QStringLiteral("video:Acids in a minute")});

    struct Icon {
        const char* key;
        const char* type;
        const char* glyph;
    };
    for (const Icon& i : {Icon{"book", "link", "menu_book"}, Icon{"clock", "link", "assignment_turned_in"},
                          Icon{"target", "link", "flag"}, Icon{"settings", "action", "tune"},
                          Icon{"unknown", "ask", "chat_bubble"}, Icon{"", "link", "arrow_forward"}})
        EXPECT_EQ(tesselCardIcon(TesselCard::fromJson(Json{{"type", i.type}, {"icon", i.key}})), QString::fromLatin1(i.glyph))
            << i.key;
}

TEST_F(TesselCardsTest, ThePanelShowsCardsUnderAReply) {
    routes.answer(test::FakeTesselRoutes::answerOf(
        Json{{"id", 9}, {"role", "assistant"}, {"text", "Try these."},
             {"cards", {{{"type", "link"}, {"kind", "exam_mode"}, {"label", "Exam Mode"}},
                        {{"type", "ask"}, {"label", "Why?"}, {"question", "Why?"}}}}}));
    test::runTask(ui->tessel().load());
    auto* panel = new TesselPanel(*ui, std::nullopt, {}, shell);
    panel->resize(440, 700);
    panel->show();
    LabHarness::settle();
    panel->send(QStringLiteral("Help"));
    ASSERT_TRUE(waitUntil([&] { return panel->findChild<TesselCards*>() != nullptr; }, 5000));
    LabHarness::settle();
    const auto tiles = panel->findChild<TesselCards*>()->findChildren<TesselActionTile*>();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[1]->icon(), QStringLiteral("chat_bubble"));
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !log.isEmpty(); }, 5000));
    EXPECT_EQ(log, QStringList{QStringLiteral("nav:Exam Mode")});
    // A new conversation takes the row away with its message.
    ui->tessel().restart();
    LabHarness::settle();
    EXPECT_FALSE(panel->findChild<TesselCards*>());
}

} // namespace
} // namespace qb
