#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_paint.h"
#include "quillbrook_desktop/screens/tools/projectile/projectile_tool.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

namespace qb::projectile {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

struct ProjectileScene : test::FramedToolScene<ProjectileTool> {
    ProjectileScene()
        : FramedToolScene(QStringLiteral("projectile"), QStringLiteral("Projectile motion"),
                          [] { return new ProjectileTool; }) {}
    void press(const char* id) {
        EXPECT_TRUE(harness.tool()->labPress(QString::fromUtf8(id)));
        settle();
    }
    std::size_t readingCount() const {
        const Json state = harness.tool()->labState();
        return state["readings"].size();
    }
};

TEST(ProjectileTool, LabStatesOfAFlightAndOfNoneMatchTheGoldenFiles) {
    ProjectileScene s;
    QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_PROJECTILE_GOLDEN_DIR "/projectile_flight.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
    s.set("angle", 0);
    mismatch = s.harness.goldenMismatch(QStringLiteral(QB_PROJECTILE_GOLDEN_DIR "/projectile_none.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(ProjectileTool, EveryDemoReplaysAndEveryPointLands) {
    ProjectileScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(ProjectileTool, TheDemosLeaveTheNumbersTheySay) {
    ProjectileScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    struct Expect { const char* id; const char* text; };
    const std::vector<std::vector<Expect>> expected = {
        {{"range", "35.35 m"}, {"range", "35.35 m"}, {"range", "35.35 m"}, {"range", "40.82 m"}, {"range", "35.35 m"},
         {"range", "35.35 m"}},
        {{"time", "4 s"}, {"time", "4 s"}, {"time", "4 s"}, {"vx", "20 m/s"}, {"range", "80 m"}},
        {{"top", "11.25 m"}, {"top", "11.25 m"}, {"top", "11.25 m"}, {"vy", "0 m/s"}, {"landing", "15 m/s"}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            s.play(demos[d].steps[i]);
            EXPECT_EQ(s.text(expected[d][i].id), u8(expected[d][i].text)) << d << " step " << i + 1;
            if (const auto& point = demos[d].steps[i].point)
                EXPECT_NE(s.harness.controller().rectOf(*point), std::nullopt) << point->toStdString();
            if (d == 1 && i == 3) EXPECT_EQ(s.text("vy"), u8("−20 m/s"));
        }
}

TEST(ProjectileTool, PresetsReadTheirFlightsAndTheCliffWorksFromAHeight) {
    ProjectileScene s;
    s.tool().choosePreset(1);
    s.settle();
    EXPECT_EQ(s.text("time"), u8("4 s"));
    EXPECT_EQ(s.text("top"), u8("80 m"));
    EXPECT_EQ(s.text("range"), u8("80 m"));
    EXPECT_EQ(s.text("landing"), u8("44.72 m/s"));
    EXPECT_EQ(s.tool().landingTile()->note(), u8("63.4° below the level"));
    EXPECT_TRUE(s.tool().workingLines()[1]->isVisible());
    EXPECT_EQ(s.tool().kept().size(), 1u) << "a preset launches";
    EXPECT_FALSE(s.tool().partnerShown());

    s.set("height", 0);
    s.set("angle", 90);
    s.set("speed", 15);
    EXPECT_EQ(s.text("range"), u8("0 m"));
    EXPECT_EQ(s.tool().landingTile()->note(), u8("straight down"));
}

TEST(ProjectileTool, NoFlightLeavesOneReadingAndDisablesLaunch) {
    ProjectileScene s;
    s.set("angle", 0);
    EXPECT_EQ(s.readingCount(), 1u);
    EXPECT_EQ(s.text("flight"), u8("none: raise the angle or the launch height"));
    EXPECT_FALSE(s.tool().launchButton()->isEnabled());
    EXPECT_TRUE(s.tool().noFlightLabel()->isVisible());
    s.press("launch");
    EXPECT_TRUE(s.tool().kept().empty());
    s.tool().setMoment(0.3);
    EXPECT_EQ(s.tool().moment(), 1) << "the moment slider does nothing";
    s.set("angle", 30);
    EXPECT_EQ(s.readingCount(), 10u);
}

TEST(ProjectileTool, KeepsTheLatestFourLaunchesWithoutARepeat) {
    ProjectileScene s;
    for (const int angle : {20, 30, 40, 50, 60}) {
        s.set("angle", angle);
        s.press("launch");
    }
    EXPECT_EQ(s.text("paths"), u8("4"));
    s.press("launch");
    EXPECT_EQ(s.text("paths"), u8("4"));
    EXPECT_EQ(s.tool().kept().front().theta, 30);
    s.set("speed", 30);
    EXPECT_EQ(s.tool().kept().size(), 4u) << "the kept paths survive a setting change";
    s.press("clear");
    EXPECT_EQ(s.text("paths"), u8("0"));
}

TEST(ProjectileTool, PartnerBoxOnlyFromLevelGroundForItsAngles) {
    ProjectileScene s;
    struct Row { int angle, height; bool shown; };
    for (const Row& r : {Row{30, 0, true}, Row{45, 0, false}, Row{0, 0, false}, Row{90, 0, false}, Row{30, 20, false}}) {
        s.set("height", r.height);
        s.set("angle", r.angle);
        EXPECT_EQ(s.tool().partnerBox()->isVisible(), r.shown) << r.angle << " " << r.height;
    }
    s.set("height", 0);
    s.set("angle", 30);
    EXPECT_EQ(s.tool().partnerBox()->text(), u8("Show 60°: the same range"));
    s.set("partner", true);
    ASSERT_TRUE(s.tool().partner());
    EXPECT_EQ(s.tool().partner()->theta, 60);
    s.set("height", 10);
    EXPECT_FALSE(s.tool().partner()) << "not drawable from a height";
    EXPECT_TRUE(s.tool().partnerShown()) << "but it stays on";
    s.set("height", 0);
    EXPECT_TRUE(s.tool().partner());
}

TEST(ProjectileTool, LaunchPlaysBetweenTheLimitsOrWholeWithoutMotion) {
    ProjectileScene s;
    s.press("launch");
    EXPECT_EQ(s.tool().moment(), 1) << "without motion the whole flight at once";
    EXPECT_FALSE(s.tool().launching());

    test::MotionPrefs moving(true);
    s.provideMotion(moving);
    s.set("speed", 2);
    s.set("angle", 10);  // a flight of well under a second
    s.press("launch");
    EXPECT_EQ(s.tool().launchMs(), 900);
    EXPECT_TRUE(s.tool().launching());
    s.frame(450);
    EXPECT_NEAR(s.tool().moment(), 0.5, 1e-9);
    s.set("moment", 20);
    EXPECT_FALSE(s.tool().launching()) << "setting the moment stops a launch";
    EXPECT_NEAR(s.tool().moment(), 0.2, 1e-9);

    s.tool().choosePreset(1);  // 4 s
    s.settle();
    EXPECT_EQ(s.tool().launchMs(), 3000);
    s.frame(3000);
    EXPECT_EQ(s.tool().moment(), 1);
    EXPECT_FALSE(s.tool().launching());
}

TEST(FlightPainter, ReturnsAtOnceWithoutRoomAndDrawsWithIt) {
    const Flight f{20, 30, 0, 9.8};
    const std::vector<Flight> kept{{20, 40, 0, 9.8}, {20, 50, 0, 9.8}, f};
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(62, 48), QSize(1280, 800)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintFlight(p, QSizeF(size), f, kept, 1, partnerOf(f));
            paintFlight(p, QSizeF(size), Flight{15, 90, 0, 10}, {}, 0, std::nullopt);
            paintFlight(p, QSizeF(size), Flight{20, 0, 0, 9.8}, kept, 0, std::nullopt);
        }
        if (size.width() == 1280) {
            int inked = 0;
            for (int y = 0; y < image.height() - 30; y += 4)
                for (int x = 0; x < image.width(); x += 4) inked += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(inked, 1000);
        }
    }
}

// The field is kept as a picture between frames: a change of any flight on
// show, or of the canvas, must paint it anew.
TEST(FlightPainter, TheKeptFieldFollowsEveryFlightOnShow) {
    const Flight f{20, 30, 0, 9.8};
    const std::vector<Flight> kept{{20, 45, 0, 9.8}, f};
    CachedLayer field;
    auto frame = [&field](const QSize& size, const Flight& flight, const std::vector<Flight>& kept, double t,
                          const std::optional<Flight>& partner) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        paintFlight(p, QSizeF(size), flight, kept, t, partner, &field);
        return image;
    };
    const QSize big(640, 400);
    const QImage first = frame(big, f, kept, 0.5, partnerOf(f));
    // Each painted after a different field, each must come out the same.
    const struct {
        Flight flight;
        std::vector<Flight> kept;
        std::optional<Flight> partner;
    } fields[] = {{f, kept, std::nullopt},
                  {f, {{20, 45, 0, 9.8}, {20, 60, 0, 9.8}}, partnerOf(f)},
                  {f, {{20, 46, 0, 9.8}, f}, partnerOf(f)},
                  {{20, 30, 5, 9.8}, kept, std::nullopt},
                  {{20, 30, 0, 9.7}, kept, std::nullopt}};
    for (const auto& other : fields) {
        const QImage changed = frame(big, other.flight, other.kept, 0.5, other.partner);
        EXPECT_NE(changed, first);
        EXPECT_EQ(frame(big, f, kept, 0.5, partnerOf(f)), first);
        EXPECT_EQ(frame(big, other.flight, other.kept, 0.5, other.partner), changed);
    }
    // The moving parts are painted on every frame over the kept field.
    EXPECT_NE(frame(big, f, kept, 1.5, partnerOf(f)), first);
    EXPECT_EQ(frame(big, f, kept, 0.5, partnerOf(f)), first);
    // Another size is another field.
    const QImage small = frame(QSize(320, 200), f, kept, 0.5, partnerOf(f));
    EXPECT_EQ(frame(big, f, kept, 0.5, partnerOf(f)), first);
    EXPECT_EQ(frame(QSize(320, 200), f, kept, 0.5, partnerOf(f)), small);
}

TEST(ProjectileTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<ProjectileTool>(QStringLiteral("projectile"));
    QImage image = test::tileImage(QStringLiteral("projectile"), Qt::black);
    EXPECT_EQ(image.pixelColor(230, 45).rgb(), QColor(Qt::white).rgb()) << "the ball";
}

} // namespace
} // namespace qb::projectile
