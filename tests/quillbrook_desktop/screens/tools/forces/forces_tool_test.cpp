#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "forces_fixture.h"

#include "quillbrook_desktop/screens/tools/forces/forces_paint.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::ForcesScene;
using test::LabHarness;

TEST(ForcesTool, LabStateOfEachModeMatchesTheGoldenFile) {
    ForcesScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_FORCES_GOLDEN_DIR "/forces_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(ForcesTool, DefaultReadingsOfEveryMode) {
    ForcesScene s;
    const std::pair<const char*, const char*> rows[] = {
        {"resultant", "10 N"},
        {"direction", "36.9° from F1"},
        {"components", "along F1: 8 N; across: 6 N"},
        {"diagram", "drawn as parallelogram"},
        {"weight", "100 N"},
        {"friction", "30 N (its limit μR = 30 N)"},
        {"net", "20 N"},
        {"acceleration", "It accelerates forwards at 2 m/s²."},
        {"p_before", "12 kg m/s"},
        {"p_after", "12 kg m/s"},
        {"v_after", "A 4 m/s, B 4 m/s"},
        {"energy", "36 J before, 24 J after"},
        {"track", "at 3 s of 3 s (they meet at 1.5 s)"},
        {"force", "8 N"},
        {"accel", "16 m/s²"},
        {"period", "1.57 s"},
        {"their_answer", "none yet"},
    };
    for (const auto& [id, value] : rows) EXPECT_EQ(s.reading(id), value) << id;
}

TEST(ForcesTool, LabSetsSnapClampAndTheBalanceReadsNone) {
    ForcesScene s;
    struct Row {
        const char* id;
        Json given;
        double stored;
    };
    const Row rows[] = {{"angle", 93, 95}, {"mu", 0.33, 0.35}, {"pull", 500, 200}, {"u2", -12, -10}};
    for (const Row& row : rows) {
        EXPECT_TRUE(s.set(row.id, row.given)) << row.id;
        EXPECT_DOUBLE_EQ(s.control(row.id).get<double>(), row.stored) << row.id;
    }
    s.set("f1", 6);
    s.set("f2", 6);
    s.set("angle", 180);
    EXPECT_EQ(s.reading("resultant"), "0 N");
    EXPECT_EQ(s.reading("direction"), "none: the forces balance");
    s.set("u1", 2);
    s.set("u2", 2);
    EXPECT_EQ(s.reading("v_after"), "they never meet: B is as fast as A or faster");
}

TEST(ForcesTool, TheRunPlaysOnTheClockAndASetStopsIt) {
    ForcesScene s;
    s.set("mode", "momentum");
    ASSERT_TRUE(s.harness.tool()->labPress(QStringLiteral("play")));
    s.settle();
    EXPECT_TRUE(s.tool().running());
    EXPECT_EQ(s.reading("track"), "at 0 s of 3 s (they meet at 1.5 s)");
    s.frameAfter(900);
    EXPECT_EQ(s.reading("track"), "at 0.9 s of 3 s (they meet at 1.5 s)");

    // "moment" stops the run where it is put.
    s.set("moment", 1.5);
    EXPECT_FALSE(s.tool().running());
    EXPECT_DOUBLE_EQ(s.control("moment").get<double>(), 1.5);
    s.harness.clock().advance(2000);
    EXPECT_DOUBLE_EQ(s.control("moment").get<double>(), 1.5);
    EXPECT_FALSE(s.tickers.active(ForcesTool::kFrameMs));

    // A trolley setting during a run stops it at its end.
    s.harness.tool()->labPress(QStringLiteral("play"));
    s.frameAfter(500);
    ASSERT_TRUE(s.tool().running());
    s.set("m1", 3);
    EXPECT_FALSE(s.tool().running());
    EXPECT_EQ(s.reading("track"), "at 3 s of 3 s (they meet at 1.5 s)");
}

TEST(ForcesTool, TheRunPlaysWithMotionTurnedOff) {
    test::DesktopMotion desktop;
    ForcesScene s;
    test::MotionPrefs prefs(false);
    PrefsScope::provide(&s.harness.window(), prefs.get());
    s.settle();
    s.set("mode", "momentum");
    ASSERT_TRUE(s.harness.tool()->labPress(QStringLiteral("play")));
    s.settle();
    EXPECT_TRUE(s.tool().running()) << "started by the learner, the run plays";
    EXPECT_EQ(s.reading("track"), "at 0 s of 3 s (they meet at 1.5 s)");
    s.frameAfter(900);
    EXPECT_EQ(s.reading("track"), "at 0.9 s of 3 s (they meet at 1.5 s)");
    s.frameAfter(2500);
    EXPECT_FALSE(s.tool().running());
    EXPECT_EQ(s.reading("track"), "at 3 s of 3 s (they meet at 1.5 s)");
}

TEST(ForcesTool, ARunFrameRepaintsTheDrawingAndTheMomentNotTheColumn) {
    ForcesScene s;
    s.set("mode", "momentum");
    s.harness.tool()->labPress(QStringLiteral("play"));
    s.settle();
    const int rebuilds = s.tool().rebuildCount();
    SliderRow* moment = nullptr;
    for (auto* row : s.tool().findChildren<SliderRow*>())
        if (row->setup().label == u"Moment" && row->isVisible()) moment = row;
    ASSERT_NE(moment, nullptr);
    s.frameAfter(1200);
    s.frameAfter(300);
    EXPECT_EQ(s.tool().runFrames(), 2);
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a frame does not rebuild the column";
    EXPECT_EQ(moment->valueText(), QStringLiteral("t = 1.5 s"));
    // Away from the track the frames stop; back on it during the run they go on.
    s.set("mode", "circle");
    s.frameAfter(100);
    EXPECT_FALSE(s.tickers.active(ForcesTool::kFrameMs));
    s.set("mode", "momentum");
    EXPECT_TRUE(s.tickers.active(ForcesTool::kFrameMs));
    moment = nullptr;
    for (auto* row : s.tool().findChildren<SliderRow*>())
        if (row->setup().label == u"Moment" && row->isVisible()) moment = row;
    ASSERT_NE(moment, nullptr);
    s.frameAfter(2000);
    EXPECT_FALSE(s.tickers.active(ForcesTool::kFrameMs)) << "the ticker stops at the run's end";
    EXPECT_EQ(moment->valueText(), QStringLiteral("t = 3 s"));
}

TEST(ForcesTool, TheirAnswerFollowsTheFieldAndTheVerdict) {
    ForcesScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    while (practice.question().isChoice() || practice.judge(QStringLiteral("12"))) practice.nextQuestion();
    s.settle();
    EXPECT_EQ(s.reading("their_answer"), "none yet");
    PracticePanel* panel = nullptr;
    for (auto* p : s.tool().findChildren<PracticePanel*>())
        if (p->isVisible()) panel = p;
    ASSERT_NE(panel, nullptr);
    panel->field()->setText(QStringLiteral("12"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.reading("their_answer"), "12, not right");
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.reading("question_answer"), s.tool().question().answerText().toStdString());
}

// Each drawing mode at 1280 × 800 paints its drawing (pixels of the mode's
// colours on the white panel); with QB_SHOTS set, the window is saved there.
TEST(ForcesTool, EachModeDrawsAtTheUsualSize) {
    ForcesScene s;
    const std::pair<const char*, QRgb> modes[] = {
        {"vectors", 0xFF16A34A}, {"newton", 0xFF2563EB}, {"momentum", 0xFFEA580C}, {"circle", 0xFFEA580C}, {"practise", 0}};
    for (const auto& [mode, colour] : modes) {
        s.set("mode", mode);
        const QImage shot = s.harness.window().grab().toImage();
        if (const QByteArray dir = qgetenv("QB_SHOTS"); !dir.isEmpty())
            shot.save(QString::fromUtf8(dir) + QStringLiteral("/forces-%1.png").arg(QString::fromUtf8(mode)));
        if (!colour) continue;
        QWidget* canvas = s.tool().screen()->canvas();
        ASSERT_NE(canvas, nullptr) << mode;
        const QImage drawing = canvas->grab().toImage();
        int hits = 0;
        for (int y = 0; y < drawing.height(); y += 2)
            for (int x = 0; x < drawing.width(); x += 2)
                if (drawing.pixel(x, y) == QColor::fromRgba(colour).rgb()) ++hits;
        EXPECT_GT(hits, 20) << mode;
    }
}

TEST(ForcesTool, PaintersReturnOnAnySize) {
    QImage image(200, 800, QImage::Format_ARGB32_Premultiplied);
    const QSizeF sizes[] = {{0, 0}, {1, 1}, {60, 40}, {200, 800}};
    for (const QSizeF& size : sizes) {
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF area(QPointF(0, 0), size);
        for (auto show : {forces::Show::parallelogram, forces::Show::triangle, forces::Show::components}) {
            forces::paintVectors(p, area, 20, 1, 0, show);
            forces::paintVectors(p, area, 20, 20, 180, show);
        }
        forces::paintSlope(p, area, {20, 200, 0.8, 45});
        forces::paintSlope(p, area, {1, 0, 0, 0});
        for (double t : {0.0, 1.5, 3.0}) forces::paintTrack(p, area, {0.5, 10, 5, -10, true}, t);
        forces::paintCircle(p, area, 2, 0.2, 10, false);
        forces::paintCircle(p, area, 0.1, 2, 1, true);
    }
    SUCCEED();
}

TEST(ForcesTool, TheCatalogueRowOpensTheToolAndHasATile) {
    test::expectToolView<ForcesTool>(QStringLiteral("forces"));
    EXPECT_NE(toolDrawingFor(QStringLiteral("forces")), nullptr);
}

} // namespace
} // namespace qb
