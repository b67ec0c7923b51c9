#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_paint.h"
#include "quillbrook_desktop/screens/tools/photosynthesis/photo_tool.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb::photo {
namespace {

struct PhotoScene : test::FramedToolScene<PhotosynthesisTool> {
    explicit PhotoScene(std::uint64_t seed = 6)
        : FramedToolScene(QStringLiteral("photosynthesis"), QStringLiteral("Photosynthesis and enzymes"),
                          [seed] { return new PhotosynthesisTool(seed); }) {}
    void questionOfKind(int kind) {
        for (int n = 0; n < 200 && tool().question().kind != kind; ++n) press("new_question");
        ASSERT_EQ(tool().question().kind, kind);
    }
    bool shows(const QString& text) const {
        for (auto* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }
};

TEST(PhotosynthesisTool, LabStateOfEachModeMatchesTheGoldenFile) {
    PhotoScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_PHOTO_GOLDEN_DIR "/photosynthesis_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(PhotosynthesisTool, PondweedReadingsAndTheLightLine) {
    PhotoScene s;
    EXPECT_EQ(s.text("bubbles"), QStringLiteral("9.2"));
    EXPECT_EQ(s.text("light"), QStringLiteral("25 (100 at 10 cm)"));
    EXPECT_EQ(s.text("limiting"), QStringLiteral("Light is the limiting factor: move the lamp closer"));
    auto* line = s.harness.view()->findChild<WorkingLine*>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->textView()->text(), QStringLiteral("(10 \u00F7 20)\u00B2 \u00D7 100 = 25"));
    s.set("distance", 5);
    EXPECT_EQ(s.text("light"), QStringLiteral("400 (100 at 10 cm)"));
    s.set("distance", 50);
    EXPECT_EQ(s.text("light"), QStringLiteral("4 (100 at 10 cm)"));
    s.set("distance", 12.4);
    EXPECT_EQ(s.tool().plant().distance, 12);
}

TEST(PhotosynthesisTool, EnzymeTilesAndSentences) {
    PhotoScene s;
    s.set("mode", "enzymes");
    EXPECT_EQ(s.text("time"), QStringLiteral("60 s"));
    s.set("enzyme", "lipase");
    s.set("ph", 8);
    EXPECT_EQ(s.text("activity"), QStringLiteral("100%"));
    EXPECT_EQ(s.text("time"), QStringLiteral("0.0167 s\u207B\u00B9"));
    auto* tile = s.harness.view()->findChildren<ResultTile*>().value(1);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->label(), QStringLiteral("Rate (1 \u00F7 time)"));
    s.set("enzyme", "amylase");
    s.set("e_temp", 50);
    s.set("ph", 2);
    EXPECT_EQ(s.text("state"), QStringLiteral("denatured by the heat"));
    EXPECT_TRUE(s.shows(QStringLiteral("Denatured: the heat has changed the shape of the active site, so the substrate no longer fits. "
                                       "Cooling or changing the pH back does not mend it.")));
    EXPECT_EQ(s.text("time"), QStringLiteral("never"));
    s.set("e_temp", 10);
    s.set("ph", 7);
    EXPECT_EQ(s.text("state"), QStringLiteral("cold: slow, not damaged"));
    EXPECT_TRUE(s.shows(QStringLiteral("Cold: the enzyme is not damaged, only slow; it speeds up again when warmed.")));
    EXPECT_EQ(s.text("enzyme_does"),
              QStringLiteral("Salivary amylase, in the mouth: starch \u2192 maltose; best near 37 \u00B0C and pH 7"));
}

TEST(PhotosynthesisTool, PicksStayOpenAndOnlyTheRightOneOpensTheWorking) {
    PhotoScene s;
    s.set("mode", "practise");
    s.questionOfKind(7);
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    const PhotoQuestion& q = s.tool().question();
    const QStringList lines = s.text("question").split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("A. ") + q.choices->at(0));
    const auto options = panel->options();
    ASSERT_EQ(options.size(), 4);
    const int wrong = (q.correctIndex + 1) % 4;
    options[wrong]->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(options[wrong]->fill(), QColor::fromRgba(0xFFFFE4E6));
    EXPECT_EQ(options[q.correctIndex]->fill(), QColor(Qt::transparent)) << "a wrong pick does not mark the right one";
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    EXPECT_FALSE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    options[q.correctIndex]->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.correct + u'.');
    EXPECT_EQ(options[q.correctIndex]->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));

    s.questionOfKind(2);
    panel = s.tool().findChild<PracticePanel*>();
    EXPECT_TRUE(panel->field()->suffix().isEmpty()) << "no unit in the field";
    panel->field()->setText(QStringLiteral("5"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(s.reading("question_answer"), nullptr);
    panel->anotherButton()->click();
    s.settle();
    EXPECT_NE(s.tool().question().kind, 2);
    EXPECT_TRUE(panel->field()->text().isEmpty());
    EXPECT_EQ(s.reading("their_answer"), nullptr);
}

TEST(PhotosynthesisTool, AModeSwitchKeepsEverything) {
    PhotoScene s;
    s.set("co2", 1.5);
    s.set("mode", "enzymes");
    s.set("enzyme", "trypsin");
    s.set("mode", "practise");
    const QString question = s.text("question");
    s.tool().practice().setTyped(QStringLiteral("3"));
    s.set("mode", "photosynthesis");
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().plant().co2, 1.5);
    EXPECT_EQ(s.tool().enzyme().key, QStringLiteral("trypsin"));
    EXPECT_EQ(s.text("question"), question);
    EXPECT_EQ(s.tool().practice().typed(), QStringLiteral("3"));
}

TEST(PhotosynthesisTool, BubblesMoveOnlyWithMotionAndOnlyOnThePond) {
    test::DesktopMotion desktop;
    PhotoScene s;
    EXPECT_FALSE(s.tool().running()) << "no motion preference: no frames";
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    ASSERT_TRUE(s.tool().running());
    EXPECT_EQ(s.tool().clock(), 0);
    const int rebuilds = s.tool().rebuildCount();
    s.frame(500);
    EXPECT_DOUBLE_EQ(s.tool().clock(), 0.5);
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "a frame repaints the pond alone";

    s.set("mode", "enzymes");
    EXPECT_FALSE(s.tool().running()) << "no frames in another mode";
    s.clock.advance(1000);
    s.set("mode", "photosynthesis");
    ASSERT_TRUE(s.tool().running());
    s.frame(500);
    EXPECT_DOUBLE_EQ(s.tool().clock(), 2) << "the time ran on meanwhile";

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.tool().running());
    s.frame(500);
    EXPECT_DOUBLE_EQ(s.tool().clock(), 2) << "motion off: the bubbles stand still";
    prefs.get()->update({.animations = true});
    s.settle();
    EXPECT_EQ(s.tool().clock(), 0) << "motion on again counts from zero";
}

TEST(PhotosynthesisTool, EveryDemoReplaysAndLeavesItsReadings) {
    PhotoScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(s, {
        {{"bubbles", "2.3"}, {"bubbles", "9.2"}, {"limiting", "Carbon dioxide"}, {"limiting", "Temperature"}, {"bubbles", "48"},
         {"bubbles", "16.3"}},
        {{"activity", "100%"}, {"time", "195 s"}, {"activity", "0%"}, {"state", "denatured by the wrong pH"}, {"activity", "100%"}},
    });
}

TEST(PhotoPaint, LampBubblesCurvesAndLayouts) {
    EXPECT_EQ(lampBrightness({50, 1, 25}), 0.08);
    EXPECT_EQ(lampBrightness({20, 1, 25}), 0.08);
    EXPECT_EQ(lampBrightness({10, 1, 25}), 0.25);
    EXPECT_EQ(lampBrightness({5, 1, 25}), 1);
    EXPECT_EQ(bubbleCount(48), 12);
    EXPECT_EQ(bubbleCount(2.3), 1);
    EXPECT_EQ(bubbleCount(1.9), 0);
    EXPECT_EQ(bubbleCount(0), 0);
    EXPECT_EQ(richerPlant({20, 1, 25})->co2, 2);
    EXPECT_FALSE(richerPlant({20, 1.5, 25}));

    const PondLayout wide = pondLayout(QSizeF(860, 640));
    EXPECT_TRUE(wide.wide);
    EXPECT_DOUBLE_EQ(wide.scene.width(), 0.46 * 860);
    EXPECT_DOUBLE_EQ(wide.graph.left(), 0.52 * 860 + 40);
    const PondLayout tall = pondLayout(QSizeF(600, 800));
    EXPECT_FALSE(tall.wide);
    EXPECT_DOUBLE_EQ(tall.scene.height(), 400);
    EXPECT_DOUBLE_EQ(tall.graph.top(), 0.56 * 800 + 20);

    // The bubbles climb from under the tips to under the tube's top, and
    // stand still on a stopped clock.
    const auto scene = pondScene(wide.scene, 10);
    ASSERT_TRUE(scene);
    const auto bubbles = bubblesAt(*scene, 48, 0.3);
    ASSERT_EQ(bubbles.size(), 12u);
    for (const QPointF& b : bubbles) {
        EXPECT_LE(b.y(), scene->tips + 10);
        EXPECT_GE(b.y(), scene->top - 12);
    }
    EXPECT_EQ(bubblesAt(*scene, 48, 0.3), bubbles);
    EXPECT_NE(bubblesAt(*scene, 48, 0.4), bubbles);
    EXPECT_EQ(rateCurve(wide.graph, {20, 1, 25}).size(), 101u);

    const EnzymeLayout denatured = enzymeLayout(QSizeF(860, 640), true);
    EXPECT_GT(denatured.substrate.left(), denatured.body.right()) << "the substrate aside";
    const EnzymeLayout seated = enzymeLayout(QSizeF(860, 640), false);
    EXPECT_TRUE(seated.body.contains(seated.substrate.center()));
    const auto curve = activityCurve(seated.left, 0, 70, [](double t) { return enzymeTable()[0].activity(t, 7); });
    ASSERT_EQ(curve.size(), 141u);
    EXPECT_NEAR(curve[74].y(), seated.left.top(), 1e-9) << "37 °C on the peak, at the top of its box";
}

TEST(PhotoPaint, EveryPainterReturnsAtAnySizeWithFiniteGeometry) {
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(60, 40), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            paintPond(p, size, {10, 2, 32}, 3.5);
            for (const Enzyme& e : enzymeTable()) paintEnzyme(p, size, e, 50, 2);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
        if (size.width() < 2) EXPECT_EQ(device.engine.shapes, 0) << size.width();
        if (size.width() == 1280) EXPECT_GT(device.engine.shapes, 40);
    }
}

TEST(PhotosynthesisTool, TheCatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<PhotosynthesisTool>(QStringLiteral("photosynthesis"), &drawPhotosynthesisTile);
}

} // namespace
} // namespace qb::photo
