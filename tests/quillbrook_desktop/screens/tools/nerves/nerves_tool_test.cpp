#include "quillbrook_desktop/screens/tools/nerves/nerves_paint.h"
#include "quillbrook_desktop/screens/tools/nerves/nerves_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QCheckBox>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::nerves {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

struct Scene : test::FramedToolScene<NervesTool> {
    Scene()
        : FramedToolScene(QStringLiteral("nerves"), QStringLiteral("Nerves and the eye"), [] { return new NervesTool(7); }) {}
};

TEST(NervesTool, LabStateOfEachModeMatchesTheGoldenFile) {
    Scene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_NERVES_GOLDEN_DIR "/nerves_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(NervesTool, TheImpulseRunsRestartsAndStops) {
    Scene s;
    EXPECT_EQ(s.controlValue("step"), "0");
    EXPECT_EQ(s.text("arc"), u8("the impulse at the stimulus"));
    ASSERT_TRUE(s.press("fire"));
    s.frame(2000);  // 2.5: the sensory neurone
    EXPECT_EQ(s.controlValue("step"), "2");
    EXPECT_EQ(s.text("now").section(u8(":"), 0, 0), u8("Sensory neurone"));
    // A fire mid-run starts again from the stimulus.
    ASSERT_TRUE(s.press("fire"));
    EXPECT_TRUE(s.tool().running());
    EXPECT_EQ(s.tool().position(), 0);
    s.frame(900);
    EXPECT_EQ(s.controlValue("step"), "1");
    // A step mid-run stops it at the end of that stage.
    ASSERT_TRUE(s.set("step", "4"));
    EXPECT_FALSE(s.tool().running());
    EXPECT_DOUBLE_EQ(s.tool().position(), 4.999);
    s.frame(3000);
    EXPECT_DOUBLE_EQ(s.tool().position(), 4.999);
    // A whole run ends at 7, still showing the response.
    ASSERT_TRUE(s.press("fire"));
    s.frame(5600);
    s.frame(16);
    EXPECT_FALSE(s.tool().running());
    EXPECT_EQ(s.tool().position(), 7);
    EXPECT_EQ(s.controlValue("step"), "6");
    EXPECT_EQ(s.text("arc"), u8("the impulse at the response"));
}

TEST(NervesTool, TheEyeLensSwitchAndModes) {
    Scene s;
    ASSERT_TRUE(s.set("mode", "eye"));
    // The column is made anew when the sight's note comes or goes.
    auto lens = [&] { return s.harness.view()->findChild<QCheckBox*>(); };
    ASSERT_NE(lens(), nullptr);
    EXPECT_FALSE(lens()->isEnabled()) << "no lens to correct normal sight";
    ASSERT_TRUE(s.set("glasses", true));
    EXPECT_TRUE(lens()->isChecked());
    EXPECT_EQ(s.text("eye_view"), u8("Normal sight, a distant object, with a correcting lens"));
    EXPECT_EQ(s.text("focus"), u8("on the retina: a clear image"));
    ASSERT_TRUE(s.set("sight", "short"));
    EXPECT_TRUE(lens()->isEnabled());
    EXPECT_TRUE(lens()->isChecked());
    EXPECT_EQ(s.text("focus"), u8("on the retina, thanks to the concave (diverging) lens: a clear image"));
    ASSERT_TRUE(s.set("glasses", false));
    EXPECT_EQ(s.text("focus"), u8("in front of the retina: the image on the retina is blurred"));
    ASSERT_TRUE(s.set("light", "dim"));
    EXPECT_EQ(s.text("pupil"), u8("wide: radial muscles of the iris contracted"));
    ASSERT_TRUE(s.set("part", "blindSpot"));
    // A mode switch keeps every setting, the question and the pick.
    ASSERT_TRUE(s.set("mode", "practise"));
    PracticeState& state = s.tool().practice();
    const QString question = state.question().text;
    ASSERT_TRUE(state.pick(state.question().correct));
    s.settle();
    ASSERT_TRUE(s.set("brain", "medulla"));
    ASSERT_TRUE(s.set("mode", "brain"));
    EXPECT_TRUE(s.text("brain_job").startsWith(u8("Medulla oblongata: Involuntary actions")));
    ASSERT_TRUE(s.set("mode", "eye"));
    EXPECT_EQ(s.controlValue("sight"), "short");
    EXPECT_EQ(s.controlValue("light"), "dim");
    EXPECT_EQ(s.controlValue("part"), "blindSpot");
    EXPECT_EQ(state.question().text, question);
    EXPECT_EQ(s.text("their_answer"), state.question().correct + u8(", right"));
    EXPECT_FALSE(state.pick(state.question().correct)) << "one pick only";
}

TEST(NervesTool, EveryDemoReplaysAndLeavesItsReadings) {
    Scene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    ASSERT_EQ(demos[0].steps[0].wait, 5800);
    s.play(demos[0].steps[0]);
    EXPECT_TRUE(s.tool().running());
    s.frame(5800);  // the step's wait outlasts the run
    EXPECT_FALSE(s.tool().running());
    EXPECT_EQ(s.text("arc"), u8("the impulse at the response"));
    const char* nows[] = {"Sensory neurone", "Relay neurone", "Response"};
    for (int k = 1; k < 4; ++k) {
        s.play(demos[0].steps[std::size_t(k)]);
        EXPECT_TRUE(s.text("now").startsWith(u8(nows[k - 1]))) << k;
    }
    test::expectReadingsAt(s, demos, {
        {1, 0, "accommodation", "distant object: ciliary muscles relax, ligaments taut, the lens thin"},
        {1, 1, "eye_view", "Normal sight, a near object"},
        {1, 2, "focus", "on the retina: a clear image"},
        {2, 0, "focus", "in front of the retina: the image on the retina is blurred"},
        {2, 1, "eye_view", "Short sight (myopia), a distant object, with a correcting lens"},
        {2, 2, "focus", "behind the retina: the image on the retina is blurred"},
        {3, 0, "pupil", "small: circular muscles of the iris contracted"},
        {3, 1, "eye_view", "Long sight (hypermetropia), a near object"},
    }, 1);
    EXPECT_EQ(s.text("pupil"), u8("wide: radial muscles of the iris contracted"));
}

TEST(NervesGeometry, ReflexPoses) {
    const QSizeF size(1000, 600);
    const ReflexPose start = reflexPose(size, 0.999);
    EXPECT_EQ(start.stage, 0);
    EXPECT_FALSE(start.impulse);
    EXPECT_DOUBLE_EQ(start.hand.y(), 0.68 * 600);
    const ReflexPose half = reflexPose(size, 2.5);
    EXPECT_EQ(half.stage, 2);
    ASSERT_TRUE(half.impulse);
    const ReflexPose end = reflexPose(size, 7);
    EXPECT_EQ(end.stage, 6);
    EXPECT_DOUBLE_EQ(end.lift, 0.08 * 600);
    EXPECT_FALSE(end.impulse);
    EXPECT_EQ(reflexPose(size, 1.2).impulse, QPointF(0.08 * 1000 + 10, 0.68 * 600 - 6));
    EXPECT_DOUBLE_EQ(reflexPose(size, 6.5).lift, 0.04 * 600);

    QPainterPath empty;
    empty.moveTo(3, 4);
    EXPECT_EQ(along(empty, 0.5), QPointF(3, 4));
    QPainterPath line;
    line.moveTo(0, 0);
    line.lineTo(10, 0);
    line.lineTo(10, 30);
    EXPECT_NEAR(along(line, 0.5).y(), 10, 1e-6) << "by length, not by segment";
    EXPECT_EQ(along(line, 2), QPointF(10, 30));
}

TEST(NervesGeometry, FocalPointsAndPupil) {
    const QSizeF size(1000, 600);
    const struct {
        Sight sight;
        bool near, glasses;
        double q;
    } rows[] = {{Sight::normal, false, false, 0.97},
                {Sight::shortSight, false, false, 0.5},
                {Sight::longSight, true, false, 1.42},
                {Sight::longSight, true, true, 0.97},
                {Sight::normal, true, true, 0.97}};
    for (const auto& row : rows) {
        const EyeLayout e = eyeLayout(size, row.near, row.glasses, true, row.sight);
        EXPECT_NEAR(e.focus.x(), e.centre.x() + row.q * e.radius, 1e-9) << row.q;
    }
    const EyeLayout bright = eyeLayout(size, false, false, true, Sight::normal);
    EXPECT_DOUBLE_EQ(bright.pupilGap, 0.2 * bright.radius);
    const EyeLayout dim = eyeLayout(size, false, false, false, Sight::normal);
    EXPECT_DOUBLE_EQ(dim.pupilGap, 0.52 * dim.radius);
}

TEST(NervesPainters, OddSizesDrawNothingOrFiniteShapes) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            for (double position : {0.0, 0.999, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.0, std::nan("")}) paintReflex(p, size, position);
            for (EyePart part : allEyeParts())
                for (Sight sight : allSights())
                    for (int flags = 0; flags < 8; ++flags)
                        paintEye(p, size, part, flags & 1, flags & 2, flags & 4, sight);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        if (size.width() == 0) EXPECT_EQ(device.engine.shapes + device.engine.texts, 0);
        if (size.width() == 1280) EXPECT_GT(device.engine.shapes, 100);
    }
}

TEST(NervesPainters, TheStillLayerIsDrawnOncePerStage) {
    CachedLayer still;
    QImage image(640, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    for (double position = 2.0; position < 3; position += 0.1) paintReflex(p, QSizeF(image.size()), position, &still);
    EXPECT_EQ(still.renders(), 1);
    paintReflex(p, QSizeF(image.size()), 3.2, &still);
    EXPECT_EQ(still.renders(), 2);
}

TEST(NervesTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<NervesTool>(QStringLiteral("nerves"));
    const QImage image = test::tileImage(QStringLiteral("nerves"));
    EXPECT_EQ(image.pixelColor(200, 64).rgb(), QColor::fromRgba(0xFF1B1F3B).rgb());
    EXPECT_EQ(image.pixelColor(200 + 17, 64).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::nerves
