#include "quillbrook_desktop/tessel/tour.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/manual_animations.h"
#include "tessel_fixture.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeTesselRoutes;
using test::LabHarness;
using test::runTask;
using test::waitUntil;
using Reply = test::FakeHttpServer::Reply;

TEST(TourPlace, CardBesideOrUnderTheHole) {
    const QSize window(1280, 800);
    struct Case {
        const char* what;
        QSize space;
        std::optional<QRect> hole;
        QPoint expected;
    };
    const Case cases[] = {
        {"no hole: centred across, 28 % down", window, std::nullopt, {450, 224}},
        {"room on the right", window, QRect(100, 300, 200, 40), {316, 280}},
        {"near the top: held 12 px down", window, QRect(100, 0, 200, 40), {316, 12}},
        {"near the bottom: held 260 px up", window, QRect(100, 700, 200, 40), {316, 540}},
        {"near the right edge: under it", window, QRect(1000, 50, 150, 40), {770, 106}},
        {"at the right edge: held 12 px in", window, QRect(1200, 50, 80, 40), {888, 106}},
        {"no room in a small space: held 12 px from the left", QSize(404, 272), QRect(0, 20, 100, 30), {12, 66}},
        {"exactly no room: right + 16 + 380 == W", window, QRect(784, 100, 100, 40), {504, 156}},
    };
    for (const Case& c : cases) EXPECT_EQ(TesselTour::cardPlace(c.space, c.hole), c.expected) << c.what;
}

class TourTest : public ::testing::Test, public test::TesselFixture {
protected:
    TourTest() {
        window.resize(1280, 800);
        target = new QPushButton(QStringLiteral("Study"), &window);
        target->setGeometry(20, 100, 200, 40);
        target->setProperty("tourId", QStringLiteral("sidebar"));
        QObject::connect(target, &QPushButton::clicked, [this] { ++targetClicks; });
        ui->shellContext = target;
        window.show();
        QTest::qWaitForWindowExposed(&window);
    }

    void load(const Json& tour, bool voiceOn) {
        routes.setState(FakeTesselRoutes::availableState(
            {{"toured", false}, {"tour", tour}, {"voice", {{"available", true}, {"on", voiceOn}}}}));
        runTask(ui->tessel().load());
        ui->setTouring(true);
    }
    QString serveTourVoice(int index) {
        const QString url = routes.serveFile(QStringLiteral("tour%1.wav").arg(index), test::toneWav());
        service.route("POST", QStringLiteral("/tessel/tour/student/%1/voice").arg(index), Reply::json(Json{{"url", url}}));
        return url;
    }
    TesselTour* makeTour() {
        auto* tour = new TesselTour(*ui, &window);
        tour->setGeometry(window.rect());
        tour->show();
        LabHarness::settle();
        return tour;
    }

    QWidget window;
    QPushButton* target;
    int targetClicks = 0;
};

TEST_F(TourTest, StepsThroughWithTheHoleAroundEachTargetAndTakesEveryClick) {
    load(Json::array({{{"target", "sidebar"}, {"title", "Your subjects"}, {"text", "Start here."}, {"mood", "cheer"}},
                      {{"target", "missing"}, {"title", "Ask me"}, {"text", "Anything."}},
                      {{"title", "Done"}, {"text", "Off you go."}}}),
             true);
    serveTourVoice(0);
    serveTourVoice(1);
    TesselTour* tour = makeTour();
    ASSERT_TRUE(waitUntil([&] { return player && player->clips.size() == 1; })) << "the first step speaks itself";

    ASSERT_TRUE(tour->hole());
    EXPECT_EQ(*tour->hole(), QRect(14, 94, 212, 52));
    // Dimmed everywhere but in the hole.
    const QImage picture = window.grab().toImage();
    const QColor plain = target->grab().toImage().pixelColor(2, 20);
    EXPECT_LT(picture.pixelColor(1000, 700).lightness(), 160);
    EXPECT_EQ(picture.pixelColor(1000, 700).alpha(), 255);
    EXPECT_EQ(picture.pixelColor(22, 120), plain) << "the hole is not dimmed";
    const QRect box = tour->card()->geometry().adjusted(14, 14, -14, -14); // less the shadow
    EXPECT_EQ(box.topLeft(), TesselTour::cardPlace(window.size(), tour->hole()));
    EXPECT_EQ(box.width(), TesselTour::kCardWidth);
    ASSERT_TRUE(tour->skipButton());
    EXPECT_EQ(tour->nextButton()->text(), "Next");

    // The hole is no way through: the target under it is not pressed.
    QWidget* under = window.childAt(QPoint(100, 120));
    ASSERT_TRUE(under);
    EXPECT_EQ(under->objectName(), "TourDim");
    QTest::mouseClick(under, Qt::LeftButton, {}, QPoint(100, 120));
    EXPECT_EQ(targetClicks, 0);

    // A target that is not on screen: no hole, the card centred.
    QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(tour->index(), 1);
    EXPECT_FALSE(tour->hole());
    EXPECT_EQ(tour->card()->geometry().topLeft() + QPoint(14, 14), QPoint(450, 224));
    ASSERT_TRUE(waitUntil([&] { return player->clips.size() == 2; })) << "each new step speaks";

    // The last step: no "Skip", "Let's go" ends it.
    QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
    LabHarness::settle();
    EXPECT_EQ(tour->skipButton(), nullptr);
    EXPECT_EQ(tour->nextButton()->text(), "Let's go");
    QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
    EXPECT_FALSE(ui->touring());
    EXPECT_TRUE(ui->tessel().toured());
    ASSERT_TRUE(waitUntil([&] { return routes.count("POST", "/tessel/prefs") == 1; }));
    delete tour;
}

TEST_F(TourTest, AOneStepTourWithTheVoiceOffSpeaksOnlyWhenAsked) {
    load(Json::array({{{"target", "sidebar"}, {"title", "Hi"}, {"text", "One step."}}}), false);
    serveTourVoice(0);
    TesselTour* tour = makeTour();
    LabHarness::settle();
    EXPECT_EQ(routes.count("POST", "/tessel/tour/student/0/voice"), 0) << "nothing spoken by itself";
    EXPECT_EQ(tour->skipButton(), nullptr);
    EXPECT_EQ(tour->nextButton()->text(), "Let's go");
    ASSERT_TRUE(tour->hearButton());
    EXPECT_EQ(tour->hearButton()->toolTip(), "Hear it");

    QTest::mouseClick(tour->hearButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return player && player->clips.size() == 1; }));
    QTest::mouseClick(tour->nextButton(), Qt::LeftButton);
    EXPECT_FALSE(ui->touring());
    EXPECT_GE(player->stops, 1) << "ending the tour hushes the voice";
    delete tour;
}

TEST_F(TourTest, SkipEndsTheTourAtAnyStep) {
    load(Json::array({{{"title", "One"}, {"text", "1"}}, {{"title", "Two"}, {"text", "2"}}}), false);
    TesselTour* tour = makeTour();
    QTest::mouseClick(tour->skipButton(), Qt::LeftButton);
    EXPECT_FALSE(ui->touring());
    EXPECT_TRUE(ui->tessel().toured());
    delete tour;
}

TEST_F(TourTest, TheCardGlidesToItsNextPlaceOnlyWithMotion) {
    test::DesktopMotion desktop;
    test::ManualAnimations animations;
    load(Json::array({{{"target", "sidebar"}, {"title", "One"}, {"text", "1"}}, {{"title", "Two"}, {"text", "2"}}}),
         false);
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion);
        const test::MotionPrefs prefs(motion);
        PrefsScope::provide(&window, prefs.get());
        TesselTour* tour = makeTour();
        const QPoint first = tour->card()->pos();
        tour->next();
        LabHarness::settle();
        const QPoint centred = QPoint(450, 224) - QPoint(14, 14);
        if (motion) {
            EXPECT_EQ(tour->card()->pos(), first) << "starts where it was";
            animations.advanceBy(TesselTour::kMoveMs / 2);
            EXPECT_NE(tour->card()->pos(), first);
            EXPECT_NE(tour->card()->pos(), centred);
            animations.advanceBy(TesselTour::kMoveMs);
        }
        EXPECT_EQ(tour->card()->pos(), centred);
        delete tour;
    }
}

// ---- The moment card ----

class MomentCardTest : public TourTest {
protected:
    MomentCard* makeCard() {
        auto* card = new MomentCard(*ui, &window);
        card->show();
        LabHarness::settle();
        return card;
    }
    static TesselMoment moment(qint64 id, const Json& actions = Json::array()) {
        return TesselMoment::fromJson(Json{{"id", id}, {"mood", "cheer"}, {"title", "Well done"},
                                           {"body", "Five days in a row."}, {"actions", actions}});
    }
    void voiceOn() {
        routes.setState(FakeTesselRoutes::availableState({{"voice", {{"available", true}, {"on", true}}}}));
        runTask(ui->tessel().load());
    }
};

TEST_F(MomentCardTest, AReminderMomentOffersNoVoiceAndReportsNothing) {
    voiceOn();
    MomentCard* card = makeCard();
    EXPECT_FALSE(card->shownId());
    ui->showMoment(moment(0, Json::array({{{"type", "link"}, {"kind", "study"}, {"label", "Open"}}})));
    LabHarness::settle();
    ASSERT_EQ(card->shownId(), 0);
    EXPECT_EQ(card->hearButton(), nullptr);
    ASSERT_EQ(card->actionButtons().size(), 1);
    EXPECT_EQ(card->actionButtons()[0]->text(), "Open");
    // 24 px from the window's right and bottom edges (the box, not its shadow).
    const QRect box = card->card()->geometry().translated(card->pos()).adjusted(14, 14, -14, -14);
    EXPECT_EQ(box.right() + 1, 1280 - 24);
    EXPECT_EQ(box.bottom() + 1, 800 - 24);
    EXPECT_EQ(box.width(), MomentCard::kWidth);

    QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    LabHarness::settle();
    EXPECT_FALSE(ui->moment());
    EXPECT_FALSE(card->shownId());
    LabHarness::settle();
    for (const auto& r : service.requests()) EXPECT_FALSE(r.path.contains("/tessel/moments/")) << "no report for id 0";
}

TEST_F(MomentCardTest, WithMotionTheCardRisesInAndSinksAway) {
    test::DesktopMotion desktop;
    test::ManualAnimations animations;
    const test::MotionPrefs prefs(true);
    PrefsScope::provide(&window, prefs.get());
    MomentCard* card = makeCard();
    auto ghosts = [&] {
        int n = 0;
        for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != card && w != target && w->isVisible()) ++n;
        return n;
    };

    ui->showMoment(moment(3));
    LabHarness::settle();
    ASSERT_EQ(card->shownId(), 3);
    EXPECT_FALSE(card->card()->isVisible()) << "its picture rises first";
    EXPECT_EQ(ghosts(), 1);
    animations.advanceBy(MomentCard::kChangeMs / 2);
    EXPECT_FALSE(card->card()->isVisible());
    animations.advanceBy(MomentCard::kChangeMs);
    LabHarness::settle();
    EXPECT_TRUE(card->card()->isVisible());
    EXPECT_EQ(ghosts(), 0);

    ui->showMoment(std::nullopt);
    LabHarness::settle();
    EXPECT_FALSE(card->shownId());
    EXPECT_EQ(ghosts(), 1) << "the old card's picture sinks away";
    animations.advanceBy(MomentCard::kChangeMs);
    LabHarness::settle();
    EXPECT_EQ(ghosts(), 0);
}

TEST_F(MomentCardTest, AServiceMomentSpeaksReportsAndRunsItsActions) {
    voiceOn();
    MomentCard* card = makeCard();
    TesselCard ran = TesselCard::fromJson(Json{{"type", "link"}, {"kind", "none"}, {"label", "x"}});
    int runs = 0;
    MomentCard::setCardRunner([&](QWidget* context, const TesselCard& c) {
        EXPECT_EQ(context, card);
        ran = c;
        ++runs;
    });
    service.route("POST", "/tessel/moments/7/opened", Reply::json(Json::object()));
    service.route("POST", "/tessel/moments/7/dismissed", Reply::json(Json::object()));
    const QString url = routes.serveFile("m7.wav", test::toneWav());
    service.route("POST", "/tessel/moments/7/voice", Reply::json(Json{{"url", url}}));
    const Json actions = Json::array({{{"type", "ask"}, {"kind", "ask"}, {"label", "Why?"}, {"question", "Why is it so?"}},
                                      {{"type", "ask"}, {"kind", "study"}, {"label", "No question"}},
                                      {{"type", "link"}, {"kind", "study"}, {"label", "Study"}}});

    // "Hear it" plays the moment's voice.
    ui->showMoment(moment(7, actions));
    LabHarness::settle();
    ASSERT_TRUE(card->hearButton());
    QTest::mouseClick(card->hearButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return player && player->clips.size() == 1; }));

    // An ask with a question opens the panel asking it.
    QTest::mouseClick(card->actionButtons()[0], Qt::LeftButton);
    EXPECT_TRUE(ui->open());
    EXPECT_FALSE(ui->moment());
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }));
    EXPECT_EQ(parseJson(routes.asks()[0].body)["question"], "Why is it so?");
    ASSERT_TRUE(waitUntil([&] { return routes.count("POST", "/tessel/moments/7/opened") == 1; }));
    EXPECT_EQ(runs, 0);

    // While the panel is open no card shows, even for a new moment.
    ui->showMoment(moment(7, actions));
    LabHarness::settle();
    EXPECT_FALSE(card->shownId());
    ui->hide();
    LabHarness::settle();
    ASSERT_EQ(card->shownId(), 7);

    // An ask without a question, and any other action, run as cards.
    QTest::mouseClick(card->actionButtons()[1], Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ran.label(), "No question");
    ui->showMoment(moment(7, actions));
    LabHarness::settle();
    QTest::mouseClick(card->actionButtons()[2], Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(ran.kind(), "study");

    ui->showMoment(moment(7, actions));
    LabHarness::settle();
    QTest::mouseClick(card->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.count("POST", "/tessel/moments/7/dismissed") == 1; }));
    EXPECT_FALSE(ui->moment());
    MomentCard::setCardRunner({});
}

} // namespace
} // namespace qb
