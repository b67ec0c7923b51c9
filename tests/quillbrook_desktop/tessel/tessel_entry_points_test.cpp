#include "quillbrook_desktop/tessel/entry_points.h"

#include "quillbrook_desktop/tessel/face.h"
#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tessel_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::FakeHttpServer;
using test::FakeTesselRoutes;
using test::LabHarness;
using test::runTask;
using test::waitUntil;

class TesselEntryPointsTest : public ::testing::Test, public test::TesselFixture {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        column = new QVBoxLayout(window.get());
        scoped = new QWidget(window.get());
        TesselScope::provide(scoped, ui.get());
        new QVBoxLayout(scoped);
        column->addWidget(scoped);
        window->show();
    }
    void TearDown() override { TesselUi::setActive(nullptr); }

    template <class V>
    V* place(V* view, bool inScope = true) {
        (inScope ? scoped->layout() : column)->addWidget(view);
        LabHarness::settle();
        return view;
    }

    void loadState(const Json& state) {
        routes.setState(state);
        runTask(ui->tessel().load());
        LabHarness::settle();
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* column = nullptr;
    QWidget* scoped = nullptr;
};

TEST_F(TesselEntryPointsTest, ButtonAndCardShowUnlessALoadedStateSaysTheAssistantIsAway) {
    auto* outside = place(new AskTesselButton(false), false);
    auto* button = place(new AskTesselButton(false));
    auto* card = place(new TesselMenuCard);
    EXPECT_FALSE(outside->isVisible()) << "no controller, no button";
    EXPECT_TRUE(button->isVisible()) << "before the state loads";
    EXPECT_TRUE(card->isVisible());

    service.route("GET", QStringLiteral("/tessel/state"), FakeHttpServer::Reply{.dropConnection = true});
    runTask(ui->tessel().load());
    LabHarness::settle();
    ASSERT_TRUE(ui->tessel().offline());
    EXPECT_TRUE(button->isVisible()) << "offline: the panel says why";
    EXPECT_TRUE(card->isVisible());

    loadState(FakeTesselRoutes::availableState({{"available", false}}));
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(card->isVisible());

    loadState(FakeTesselRoutes::availableState({{"name", "Kemi"}}));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->labelText(), QStringLiteral("Ask Kemi"));
    EXPECT_EQ(button->pill()->toolTip(), QStringLiteral("Ask Kemi (Ctrl J)"));
    button->setCompact(true);
    LabHarness::settle();
    EXPECT_EQ(button->labelText(), QString()) << "compact: the face alone";
    EXPECT_EQ(button->pill()->property("tourId").toString(), QStringLiteral("ask-tessel"));
    EXPECT_EQ(card->title(), QStringLiteral("Ask Kemi"));
    EXPECT_EQ(card->subtitle(), QStringLiteral("Your study companion"));

    // Both toggle the panel.
    QTest::mouseClick(button->pill(), Qt::LeftButton);
    EXPECT_TRUE(ui->open());
    QTest::mouseClick(card->box(), Qt::LeftButton);
    EXPECT_FALSE(ui->open());
    card->box()->setFocus();
    QTest::keyClick(card->box(), Qt::Key_Space);
    EXPECT_TRUE(ui->open());
}

TEST_F(TesselEntryPointsTest, CardSubtitleFollowsTheAudience) {
    auto* card = place(new TesselMenuCard);
    loadState(FakeTesselRoutes::availableState());
    EXPECT_EQ(card->subtitle(), QStringLiteral("Your study companion"));

    // A teacher's assistant.
    TesselUi teacherUi(new Tessel(*client), true);
    auto* teacherScope = new QWidget;
    TesselScope::provide(teacherScope, &teacherUi);
    auto* teacherCard = new TesselMenuCard(teacherScope);
    column->addWidget(teacherScope);
    LabHarness::settle();
    EXPECT_EQ(teacherCard->subtitle(), QStringLiteral("Your teaching assistant"));
    delete teacherScope;
}

TEST_F(TesselEntryPointsTest, FacesNeverKeepThinkingWhenNoQuestionIsOut) {
    loadState(FakeTesselRoutes::availableState());
    auto* button = place(new AskTesselButton(false));
    routes.answer(Json{{"conversation", "c1"}}); // a malformed answer: no message
    EXPECT_THROW(runTask(ui->tessel().ask(QStringLiteral("Hi"))), JsonError);
    ASSERT_EQ(ui->tessel().mood(), tessel_mood::think);
    ASSERT_FALSE(ui->tessel().thinking());
    EXPECT_EQ(entryFaceMood(ui->tessel()), tessel_mood::warm);
    LabHarness::settle();
    EXPECT_EQ(button->findChild<TesselFace*>()->mood(), tessel_mood::warm);
}

TEST_F(TesselEntryPointsTest, TargetsMarkOnlyUnderAController) {
    auto* marked = new QWidget;
    auto* plain = new QWidget;
    auto* noId = new QWidget;
    place(new TesselTarget(QStringLiteral("home"), marked));
    place(new TesselTarget(QStringLiteral("home"), plain), false);
    place(new TesselTarget(std::nullopt, noId));
    EXPECT_EQ(marked->property("tourId").toString(), QStringLiteral("home"));
    EXPECT_FALSE(plain->property("tourId").isValid()) << "outside any scope nothing changes";
    EXPECT_FALSE(noId->property("tourId").isValid());
    ui->shellContext = scoped;
    const auto rect = ui->rectOf(QStringLiteral("home"));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->topLeft(), marked->mapToGlobal(QPoint(0, 0)));
}

TEST_F(TesselEntryPointsTest, AskAboutAsksBesideThePageWithTheQuestionId) {
    auto* none = place(new AskTesselAboutButton(5, QStringLiteral("Help")));
    EXPECT_FALSE(none->isVisible()) << "no active controller";
    TesselUi::setActive(ui.get());
    auto* zero = place(new AskTesselAboutButton(0, QStringLiteral("Help")));
    EXPECT_FALSE(zero->isVisible()) << "a question without a positive id";
    auto* ask = place(new AskTesselAboutButton(5, QStringLiteral("Help me understand question 2.")));
    ASSERT_TRUE(ask->isVisible());
    auto* button = ask->findChild<QPushButton*>(QStringLiteral("askAbout"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Ask Tessel about this"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.asks().size() == 1; }, 5000));
    const Json body = parseJson(routes.asks().first().body);
    EXPECT_EQ(body["question"], "Help me understand question 2.");
    EXPECT_EQ(body["question_id"], 5);
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("TesselBeside")));
}

TEST_F(TesselEntryPointsTest, SwitchTileFollowsLocksAndConnection) {
    auto* missing = place(new TesselSwitchTile(nullptr));
    EXPECT_FALSE(missing->isVisible());
    auto* tile = place(new TesselSwitchTile(&ui->tessel()));
    EXPECT_FALSE(tile->toggle()->isEnabled()) << "not loaded yet";

    struct Case {
        const char* name;
        Json sw;
        const char* subtitle;
        bool checked, enabled;
    };
    const std::vector<Case> cases = {
        {"on", {{"self_on", true}, {"locked_by", nullptr}}, "Your study companion: it explains, plans and cheers you on.", true, true},
        {"off", {{"self_on", false}, {"locked_by", nullptr}}, "Your study companion: it explains, plans and cheers you on.", false, true},
        {"parent", {{"self_on", true}, {"locked_by", "parent"}}, "Your parent has switched Tessel off for you.", false, false},
        {"school", {{"self_on", true}, {"locked_by", "school"}}, "Your school has switched Tessel off.", false, false},
        {"unknown lock", {{"self_on", true}, {"locked_by", "ministry"}},
         "Your study companion: it explains, plans and cheers you on.", false, false},
    };
    for (const Case& c : cases) {
        loadState(FakeTesselRoutes::availableState({{"switch", c.sw}}));
        EXPECT_EQ(tile->subtitle(), QString::fromUtf8(c.subtitle)) << c.name;
        EXPECT_EQ(tile->toggle()->isChecked(), c.checked) << c.name;
        EXPECT_EQ(tile->toggle()->isEnabled(), c.enabled) << c.name;
    }
    // On the teacher's settings page it speaks to a teacher.
    auto* teachers = place(new TesselSwitchTile(&ui->tessel(), true));
    loadState(FakeTesselRoutes::availableState({{"switch", {{"self_on", true}, {"locked_by", nullptr}}}}));
    EXPECT_EQ(teachers->subtitle(), "Your teaching assistant: it helps you plan, set and mark your classes' work.");

    // Offline: the connection's subtitle, and no switching.
    loadState(FakeTesselRoutes::availableState());
    service.route("GET", QStringLiteral("/tessel/state"), FakeHttpServer::Reply{.dropConnection = true});
    runTask(ui->tessel().load());
    LabHarness::settle();
    EXPECT_EQ(tile->subtitle(), QStringLiteral("Tessel needs the internet."));
    EXPECT_FALSE(tile->toggle()->isEnabled());

    // Moving it asks the service; a refusal leaves it where it was.
    loadState(FakeTesselRoutes::availableState());
    service.route("POST", QStringLiteral("/tessel/prefs"), FakeHttpServer::Reply{.status = 403, .body = "{}"});
    QTest::mouseClick(tile->toggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return routes.count("POST", QStringLiteral("/tessel/prefs")) == 1; }, 5000));
    LabHarness::settle();
    waitUntil([&] { return tile->toggle()->isChecked(); }, 2000);
    EXPECT_TRUE(tile->toggle()->isChecked());
}

} // namespace
} // namespace qb
