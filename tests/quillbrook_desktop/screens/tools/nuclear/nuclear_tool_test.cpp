#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/nuclear/nuclear_paint.h"
#include "quillbrook_desktop/screens/tools/nuclear/nuclear_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/script_text.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb::nuclear {
namespace {

struct NuclearScene : test::FramedToolScene<NuclearTool> {
    explicit NuclearScene(std::uint64_t seed = 5)
        : FramedToolScene(QStringLiteral("nuclear"), QStringLiteral("Radioactivity"), [seed] { return new NuclearTool(seed); }) {}
    QStringList workingLines() const {
        QStringList lines;
        for (WorkingLine* line : harness.view()->findChildren<WorkingLine*>())
            if (line->isVisible() && line->labelView()->labRawText().contains(u". "))
                lines << line->textView()->labRawText();
        return lines;
    }
    bool visibleText(const QString& text) const {
        for (StyledLabel* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }
    void tick(qint64 ms) {
        clock.advance(ms);
        tickers.fire(FrameClock::kFrameMs);
        settle();
    }
};

TEST(NuclearTool, LabStateOfEachModeMatchesTheGoldenFile) {
    NuclearScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_NUCLEAR_GOLDEN_DIR "/nuclear_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(NuclearTool, HalfLifeReadings) {
    NuclearScene s;
    EXPECT_TRUE(s.visibleText(QStringLiteral("Iodine-131: half-life 8.02 days; used to treat the thyroid gland.")));
    EXPECT_EQ(s.text("half_life"), QStringLiteral("Iodine-131: 8.02 days; used to treat the thyroid gland"));
    EXPECT_EQ(s.text("time"), QStringLiteral("0 days, 0 half-lives"));
    EXPECT_EQ(s.text("expected"), QStringLiteral("400 of 400"));
    EXPECT_EQ(s.text("sample"), QStringLiteral("400 of 400"));
    const std::pair<double, const char*> times[] = {{1, "200 of 400"}, {3, "50 of 400"}, {6, "6.25 of 400"}, {0.05, "386.4 of 400"}};
    for (const auto& [t, expected] : times) {
        s.set("half_lives", t);
        EXPECT_EQ(s.text("expected"), QString::fromUtf8(expected)) << t;
    }
    s.set("half_lives", 1);
    EXPECT_EQ(s.text("time"), QStringLiteral("8.02 days, 1 half-lives"));
    EXPECT_EQ(s.text("sample"), QString::number(Sample::ofIsotope(1).left(1)) + QStringLiteral(" of 400"));

    s.set("isotope", "carbon14");
    EXPECT_EQ(s.tool().time(), 0) << "another isotope starts the time again";
    s.set("half_lives", 3);
    EXPECT_EQ(s.text("time"), QStringLiteral("17,190 years, 3 half-lives"));
    EXPECT_EQ(s.text("half_life"), QStringLiteral("Carbon-14: 5730 years; used to date wood, bone and cloth"));
    s.set("isotope", "uranium238");
    EXPECT_TRUE(s.text("half_life").contains(QStringLiteral("4.47 billion years")));
    s.set("isotope", "radon220");
    s.set("half_lives", 6);
    EXPECT_EQ(s.text("time"), QStringLiteral("336 seconds, 6 half-lives"));
    s.set("half_lives", 2.37);
    EXPECT_DOUBLE_EQ(s.tool().time(), 2.35) << "to the nearest 0.05";
    EXPECT_TRUE(s.press("reset_time"));
    EXPECT_EQ(s.tool().time(), 0);
}

TEST(NuclearTool, EmissionsOneAtATimeAndTheWholeSeries) {
    NuclearScene s;
    s.set("mode", "equations");
    EXPECT_EQ(s.text("chain"), QStringLiteral("none yet"));
    EXPECT_TRUE(s.visibleText(QStringLiteral("THEN LET URANIUM-238 GIVE OUT")));
    EXPECT_TRUE(s.button(QStringLiteral("The whole series, to Lead-206"))->isVisible());
    s.press("alpha");
    EXPECT_EQ(s.text("now"), QStringLiteral("Thorium-234  (A 234, Z 90)"));
    EXPECT_FALSE(s.button(QStringLiteral("The whole series, to Lead-206"))->isVisible()) << "only with an empty chain";
    s.press("whole_series");
    EXPECT_EQ(s.tool().chain().size(), 1u) << "nothing after an emission";
    s.press("beta");
    EXPECT_EQ(s.text("now"), QStringLiteral("Protactinium-234  (A 234, Z 91)"));
    s.press("beta");
    EXPECT_EQ(s.text("now"), QStringLiteral("Uranium-234  (A 234, Z 92)"));
    s.press("gamma");
    EXPECT_EQ(s.workingLines().last(), QStringLiteral("Uranium-234 \u2192 Uranium-234 (energy only)"));
    EXPECT_TRUE(s.text("chain").endsWith(QStringLiteral("; a gamma ray: Uranium-234 \u2192 Uranium-234")));

    s.press("clear_chain");
    s.press("whole_series");
    EXPECT_EQ(s.workingLines().size(), 14);
    EXPECT_EQ(s.reading("now"), Json("Lead-206  (A 206, Z 82)"));
    EXPECT_TRUE(s.visibleText(QStringLiteral("LEAD-206 IS STABLE: IT DOES NOT DECAY")));
    for (Decay d : {Decay::alpha, Decay::beta, Decay::gamma}) EXPECT_FALSE(s.button(namedOf(d))->isEnabled());
    const Json state = s.harness.tool()->labState();
    for (const Json& r : state["readings"])
        if (r["id"] == "now") EXPECT_EQ(r["label"], "Now, and stable");

    s.set("parent", "th232");
    EXPECT_TRUE(s.tool().chain().empty());
    s.press("whole_series");
    EXPECT_EQ(s.workingLines().size(), 10);
    EXPECT_EQ(s.text("now"), QStringLiteral("Lead-208  (A 208, Z 82)"));

    s.set("parent", "c14");
    s.press("beta");
    EXPECT_TRUE(s.visibleText(QStringLiteral("NITROGEN-14 IS STABLE: IT DOES NOT DECAY")));
    s.press("beta");
    EXPECT_EQ(s.tool().chain().size(), 1u) << "a stable nuclide gives out nothing";

    s.set("parent", "ra226");
    const Json controls = s.harness.tool()->labState()["controls"];
    for (const Json& c : controls)
        if (c["id"] == "whole_series") EXPECT_EQ(c["label"], "The whole series (uranium-238 or thorium-232 only)");
    for (auto* b : s.harness.view()->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isVisible() && b->text().startsWith(QStringLiteral("The whole series"))) << "no series for radium-226";
    s.press("whole_series");
    EXPECT_TRUE(s.tool().chain().empty());
}

TEST(NuclearTool, TheRefusedEmissionsDisableTheirButtons) {
    NuclearScene s;
    s.set("mode", "equations");
    for (int i = 0; i < 16; ++i) s.press("gamma");
    EXPECT_EQ(s.tool().chain().size(), 16u);
    for (const char* id : {"alpha", "beta", "gamma"}) s.press(id);
    EXPECT_EQ(s.tool().chain().size(), 16u);
    for (Decay d : {Decay::alpha, Decay::beta, Decay::gamma}) EXPECT_FALSE(s.button(namedOf(d))->isEnabled());

    // Carbon-14 by alphas reaches beryllium-10, then helium-6: Z 2 gives no alpha.
    s.set("parent", "c14");
    s.press("alpha");
    s.press("alpha");
    EXPECT_EQ(s.tool().steps().back(), Nuclide({6, 2}));
    EXPECT_FALSE(s.button(namedOf(Decay::alpha))->isEnabled());
    EXPECT_TRUE(s.button(namedOf(Decay::beta))->isEnabled());
    s.press("alpha");
    EXPECT_EQ(s.tool().chain().size(), 2u);
}

TEST(NuclearTool, PractiseHintsFractionsAndReportsTheirAnswerAfterACheck) {
    NuclearScene s;
    s.set("mode", "practise");
    PracticeState& practice = s.tool().practice();
    EXPECT_EQ(s.reading("their_answer"), nullptr);
    EXPECT_EQ(s.reading("question_answer"), nullptr);
    EXPECT_EQ(s.text("question"), s.tool().question().text);
    auto* panel = s.harness.view()->findChild<PracticePanel*>();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 30; ++i) {
        ASSERT_NE(panel->hintLabel(), nullptr);
        EXPECT_EQ(panel->hintLabel()->isVisible(), s.tool().question().kind == 0) << s.tool().question().kind;
        EXPECT_EQ(panel->hintLabel()->text(), s.tool().question().kind == 0 ? QStringLiteral("A fraction like 1/8 is fine") : QString());
        const int kind = s.tool().question().kind;
        s.press("new_question");
        ASSERT_NE(s.tool().question().kind, kind);
    }
    practice.setTyped(QStringLiteral("nothing"));
    practice.check();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("not right yet"));
    practice.setTyped(s.tool().question().answerText());
    practice.check();
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("right"));
}

TEST(NuclearTool, ThePlayRunsToSixHalfLivesInNineSeconds) {
    test::DesktopMotion desktop;
    NuclearScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    s.set("half_lives", 3);
    QWidget* column = s.tool().screen()->list()->widget();
    EXPECT_TRUE(s.press("watch"));
    const int rebuilds = s.tool().rebuildCount();
    EXPECT_TRUE(s.tool().playing());
    ASSERT_NE(s.button(QStringLiteral("Pause")), nullptr);
    s.tick(4500);
    EXPECT_DOUBLE_EQ(s.tool().time(), 4.5);
    EXPECT_EQ(s.text("time"), QStringLiteral("36.09 days, 4.5 half-lives"));
    auto* slider = s.harness.view()->findChild<SliderRow*>();
    EXPECT_DOUBLE_EQ(slider->setup().value, 4.5) << "the slider follows the play";
    EXPECT_EQ(s.tool().screen()->list()->widget(), column) << "a tick never remakes the column";
    EXPECT_EQ(s.tool().rebuildCount(), rebuilds) << "nor rebuilds the tool";
    s.tick(4500);
    EXPECT_DOUBLE_EQ(s.tool().time(), 6);
    EXPECT_FALSE(s.tool().playing());
    EXPECT_NE(s.button(QStringLiteral("Watch it decay")), nullptr);

    // From 5.99 or more a play starts again at 0.
    s.press("watch");
    EXPECT_EQ(s.tool().time(), 0);
    s.tick(3000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 2);
    // Pausing keeps the time reached; a new play covers the rest in 9 s.
    s.press("watch");
    EXPECT_FALSE(s.tool().playing());
    s.tick(1000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 2);
    s.press("watch");
    s.tick(4500);
    EXPECT_DOUBLE_EQ(s.tool().time(), 4);
    // A change of mode stops it where it is.
    s.set("mode", "equations");
    EXPECT_FALSE(s.tool().playing());
    s.tick(2000);
    EXPECT_DOUBLE_EQ(s.tool().time(), 4);

    s.set("mode", "decay");
    prefs.get()->update({.animations = false});
    s.settle();
    s.press("watch");
    EXPECT_FALSE(s.tool().playing());
    EXPECT_EQ(s.tool().time(), 6) << "without motion it jumps to the end";
}

TEST(NuclearTool, EveryDemoReplaysAndLeavesItsNumbers) {
    NuclearScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    NuclearScene t;
    const std::vector<LabDemo> demos = t.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    const auto& decay = demos[0].steps;
    t.play(decay[0]);
    t.play(decay[1]);
    EXPECT_EQ(t.text("expected"), QStringLiteral("200 of 400"));
    t.play(decay[2]);
    EXPECT_EQ(t.text("expected"), QStringLiteral("50 of 400"));
    t.play(decay[3]);
    t.play(decay[4]);
    EXPECT_EQ(t.text("time"), QStringLiteral("17,190 years, 3 half-lives"));
    const char* nows[] = {"Uranium-238  (A 238, Z 92)", "Thorium-234  (A 234, Z 90)", "Protactinium-234  (A 234, Z 91)",
                          "Uranium-234  (A 234, Z 92)", "Lead-206  (A 206, Z 82)"};
    for (std::size_t i = 0; i < 5; ++i) {
        t.play(demos[1].steps[i]);
        EXPECT_EQ(t.text("now"), QString::fromUtf8(nows[i])) << i;
    }
}

TEST(NuclearPainters, TinyCanvasesStayFiniteAndFullOnesDraw) {
    const Sample sample = Sample::ofIsotope(1);
    const Isotope& iodine = isotopes()[1];
    const Nuclide u238{238, 92};
    const std::vector<Decay> ab{Decay::alpha, Decay::beta};
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            DecayCache cache;
            paintDecay(p, size, sample, 2.5, iodine);
            paintDecay(p, size, sample, 2.5, iodine, &cache);
            paintEquation(p, size, {u238}, {});
            paintEquation(p, size, stepsOf(u238, ab), ab);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width() << "x" << size.height();
    }
    test::CheckingPaintDevice tiny;
    {
        QPainter p(&tiny);
        paintDecay(p, QSizeF(100, 60), sample, 2.5, iodine);
    }
    EXPECT_EQ(tiny.engine.shapes + tiny.engine.texts, 0) << "no room: nothing drawn";

    const auto draws = [](const std::function<void(QPainter&, const QSizeF&)>& paint) {
        QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage blank = image;
        {
            QPainter p(&image);
            paint(p, QSizeF(image.size()));
        }
        return image;
    };
    DecayCache cache;
    const QImage direct = draws([&](QPainter& p, const QSizeF& z) { paintDecay(p, z, sample, 2.5, iodine); });
    const QImage cached = draws([&](QPainter& p, const QSizeF& z) { paintDecay(p, z, sample, 2.5, iodine, &cache); });
    QImage blank(1280, 800, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    EXPECT_NE(direct, blank);
    EXPECT_NE(cached, blank);
    // The cache draws the same picture: the count's caption pixels agree, and a
    // decayed nucleus is a ring in both.
    EXPECT_EQ(direct.pixelColor(640, 400).rgb(), cached.pixelColor(640, 400).rgb());
    EXPECT_NE(draws([&](QPainter& p, const QSizeF& z) { paintEquation(p, z, stepsOf(u238, ab), ab); }), blank);
}

TEST(NuclearTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<NuclearTool>(QStringLiteral("nuclear"));
    QImage image = test::tileImage(QStringLiteral("nuclear"));
    // The nucleus's gold middle at (cx − 52, h/2).
    EXPECT_EQ(image.pixelColor(148, 64).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::nuclear
