#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/titration/titration_paint.h"
#include "quillbrook_desktop/screens/tools/titration/titration_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "testkit/paint_counts.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::titration {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }
using Phase = TitrationTool::Phase;

// An experiment with a known end point: HCl against NaOH (phenolphthalein)
// or against sodium carbonate (methyl orange).
Titration experiment(int reaction, int endPoint, double given) {
    Titration t;
    t.reactionIndex = reaction;
    t.endPoint = endPoint;
    t.given = given;
    return t;
}

struct TitrationScene : test::FramedToolScene<TitrationTool> {
    explicit TitrationScene(std::uint64_t seed = 3)
        : FramedToolScene(QStringLiteral("titration"), QStringLiteral("Titration lab"), [seed] { return new TitrationTool(seed); }) {}
    // Fills the burette and records its true reading.
    void fillAndRead() {
        press("fill");
        tool().setReadingText(cm3(tool().initial()));
        tool().record();
        settle();
    }
    // A whole run whose final reading is recorded as `finalReading` typed
    // (the true level made to match it).
    void runTo(int titre) {
        fillAndRead();
        tool().add(titre);
        tool().finishTitrating();
        tool().setReadingText(cm3(tool().level()));
        tool().record();
        settle();
    }
    QPushButton* button(const QString& text) const {
        for (auto* b : harness.view()->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisibleTo(harness.view())) return b;
        return nullptr;
    }
};

TEST(TitrationTool, LabStateOfEachModeMatchesTheGoldenFile) {
    TitrationScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_TITRATION_GOLDEN_DIR "/titration_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(TitrationTool, ReadingsAreRecordedAsTypedWithinAHalfLine) {
    TitrationScene s;
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(0, 2345, 4.0));
    EXPECT_EQ(s.text("true_reading"), QStringLiteral("not filled yet"));
    EXPECT_FALSE(t.picture().level);
    s.fillAndRead();
    ASSERT_EQ(t.phase(), Phase::titrating);
    t.add(2345 - t.initial());  // the level at 23.45
    t.finishTitrating();
    ASSERT_EQ(t.trueReading(), 2345);
    for (const char* refused : {"23.39", "23.51"}) {
        t.setReadingText(u8(refused));
        t.record();
        EXPECT_EQ(t.readingError(), QStringLiteral("Look again. Read the bottom of the meniscus, with your eye level with it. Each "
                                                   "small line is 0.10 cm³."));
        EXPECT_EQ(t.phase(), Phase::readFinal) << refused;
        EXPECT_EQ(t.readingText(), u8(refused)) << "the box keeps its text";
    }
    t.setReadingText(QStringLiteral("abc"));
    t.record();
    EXPECT_EQ(t.readingError(), QStringLiteral("Type the reading to two decimal places, like 23.45."));
    EXPECT_TRUE(s.press("show_reading"));
    EXPECT_EQ(t.readingText(), QStringLiteral("23.45"));
    EXPECT_TRUE(t.readingError()) << "Show me leaves the message";
    EXPECT_TRUE(t.picture().showReading);
    s.settle();
    EXPECT_TRUE(s.harness.view()->findChild<StyledLabel*>(QStringLiteral("readingSteps")));
    EXPECT_EQ(readingSteps(t.trueReading()), QStringLiteral("The bottom of the meniscus is halfway between 23.40 and 23.50: 23.45 cm³."));
    EXPECT_TRUE(s.set("reading", "23.40"));
    s.set("reading", "twenty");  // not a number: the box is unchanged
    EXPECT_EQ(t.readingText(), QStringLiteral("23.40"));
    t.record();
    EXPECT_EQ(t.phase(), Phase::idle);
    EXPECT_EQ(t.runs()[0].finalReading, 2340) << "the typed value, not the true one";
    EXPECT_FALSE(t.readingError());
    EXPECT_EQ(t.runIndex(), 1);

    // A burette read at 0.00 asks for "0.50" as its example.
    EXPECT_EQ(QStringLiteral("Type the reading to two decimal places, like ") + QStringLiteral("0.50") + u'.',
              [&] {
                  for (;;) {
                      s.press("fill");
                      if (t.initial() == 0) break;
                      t.setReadingText(cm3(t.initial()));
                      t.record();
                      t.finishTitrating();
                      t.setReadingText(cm3(t.level()));
                      t.record();
                      if (t.runIndex() == 4) t.newExperiment();
                  }
                  t.setReadingText(QStringLiteral("?"));
                  t.record();
                  return t.readingError().value_or(QString());
              }());
}

TEST(TitrationTool, DropsTapAndTheFiftyMark) {
    TitrationScene s;
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(0, 2345, 4.0));
    s.fillAndRead();
    t.addDrop();
    EXPECT_EQ(t.added(), 5);
    EXPECT_TRUE(s.set("mode", "calculate")) << "an open tap keeps running in Calculate";
    t.toggleTap();
    EXPECT_TRUE(t.flowing());
    EXPECT_EQ(s.tickers.fire(TitrationTool::kTapMs), 1);
    s.tickers.fire(TitrationTool::kTapMs);
    EXPECT_EQ(t.added(), 25);
    EXPECT_TRUE(t.picture().flowing);
    t.addDrop();
    EXPECT_EQ(t.added(), 25) << "no drops while the tap runs";
    // Run down: capped at the 50.00 mark, and the next tick closes the tap.
    while (t.flowing()) s.tickers.fire(TitrationTool::kTapMs);
    EXPECT_EQ(t.level(), 5000);
    EXPECT_EQ(t.added(), 5000 - t.initial());
    EXPECT_FALSE(s.tickers.active(TitrationTool::kTapMs));
    EXPECT_EQ(t.picture().flask, look(Indicator::phenolphthalein).past);
}

TEST(TitrationTool, TheFlashAndTheFlaskColoursFollowTheEndPoint) {
    test::DesktopMotion desktop;
    TitrationScene s;
    test::MotionPrefs prefs(true);
    s.provideMotion(prefs);
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(3, 2345, 5.3));  // methyl orange
    s.fillAndRead();
    const IndicatorLook& orange = look(Indicator::methylOrange);
    const auto dropAt = [&](int added) {
        t.add(added - t.added());
        s.clock.advance(1000);  // the last flash is over
        s.tickers.fire(FrameClock::kFrameMs);
        t.addDrop();
        return t.picture().flash;
    };
    EXPECT_EQ(dropAt(2220), 0) << "1.25 cm³ short: no flash";
    EXPECT_EQ(dropAt(2225), 1) << "1.20 cm³ short: a flash starts";
    EXPECT_TRUE(t.picture().drop);
    s.clock.advance(350);
    EXPECT_NEAR(t.picture().flash, 0.5, 1e-9);
    EXPECT_FALSE(t.picture().drop) << "a drop falls in 280 ms";
    EXPECT_EQ(dropAt(2345), 0) << "none once the end point is in";

    const std::vector<std::pair<int, std::uint32_t>> colours{
        {2340, orange.before}, {2345, orange.at}, {2360, orange.at}, {2365, orange.past}};
    for (const auto& [added, colour] : colours) {
        t.add(added - t.added());
        if (t.added() == added) EXPECT_EQ(t.picture().flask, colour) << added;
    }

    // Without motion the flash and the drop jump to their ends.
    prefs.get()->update({.animations = false});
    s.settle();
    t.runNear();
    t.addDrop();
    EXPECT_EQ(t.picture().flash, 0);
    EXPECT_FALSE(t.picture().drop);
}

TEST(TitrationTool, LabActionsKeepToTheirPhases) {
    TitrationScene s;
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(0, 2345, 4.0));
    s.press("record");
    s.press("drop");
    s.press("read_end");
    EXPECT_EQ(t.phase(), Phase::idle);
    s.fillAndRead();
    t.add(2300);
    s.press("run_near");
    EXPECT_EQ(t.added(), 2300) << "never takes volume out";
    t.toggleTap();
    s.press("to_end");
    EXPECT_EQ(t.added(), 2300) << "not while the tap is open";
    s.press("run_near");
    EXPECT_FALSE(t.flowing()) << "it closes the tap";
    s.press("to_end");
    EXPECT_EQ(t.added(), 2345);
    EXPECT_EQ(s.text("bench"), QStringLiteral("the rough titration: 23.45 cm³ of A run in; the flask is at the end point"));

    // New with the tap open: the tap stops, the burette is drawn empty, the
    // mode and the last true initial reading stay.
    const int initial = t.initial();
    t.toggleTap();
    s.set("mode", "calculate");
    s.press("new");
    EXPECT_FALSE(t.flowing());
    EXPECT_FALSE(s.tickers.active(TitrationTool::kTapMs));
    EXPECT_TRUE(t.calculating());
    EXPECT_EQ(t.initial(), initial);
    EXPECT_FALSE(t.picture().level);
}

TEST(TitrationTool, FourRunsTheAverageAndItsNote) {
    TitrationScene s;
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(0, 2345, 4.0));
    s.runTo(2400);
    EXPECT_EQ(s.text("average"), QStringLiteral("not yet: two accurate titres must agree within 0.20 cm³"));
    s.runTo(2300);
    s.runTo(2330);
    EXPECT_FALSE(t.concordance());
    s.runTo(2380);
    EXPECT_EQ(t.runIndex(), 4);
    EXPECT_EQ(s.button(QStringLiteral("Fill the burette again")), nullptr);
    EXPECT_FALSE(s.press("fill") && t.phase() != Phase::idle);
    EXPECT_EQ(t.phase(), Phase::idle);
    EXPECT_EQ(s.text("bench"), QStringLiteral("all four titrations are done"));
    EXPECT_TRUE(s.text("table").startsWith(QStringLiteral("rough: ")));
    EXPECT_TRUE(s.harness.view()->findChildren<StyledLabel*>().size() > 0);
    bool noted = false;
    for (auto* label : s.harness.view()->findChildren<StyledLabel*>())
        noted |= label->isVisibleTo(s.harness.view()) &&
                 label->text() == QStringLiteral("No two accurate titres agree within 0.20 cm³ yet: do another.");
    EXPECT_TRUE(noted);

    // Agreeing titres: their average, and a note for stopping short.
    t.newExperiment();
    t.setExperiment(experiment(0, 2345, 4.0));
    s.runTo(2400);
    s.runTo(2314);
    s.runTo(2314);
    ASSERT_TRUE(t.concordance());
    EXPECT_EQ(s.text("average"), QStringLiteral("23.14 cm³ from 23.14, 23.14"));
    EXPECT_EQ(accuracyNote(t.concordance()->average, 2345),
              u8("The true end point is 23.45 cm³: you stopped short of it. Go on drop by drop until the colour changes for good."));
    s.set("mode", "calculate");
    EXPECT_EQ(s.text("titre_used"), QStringLiteral("their average, 23.14 cm³"));
}

TEST(TitrationTool, AZeroAverageNeverReachesTheSums) {
    TitrationScene s;
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(5, 2500, 3.65));  // washing soda: four steps
    s.runTo(2400);
    s.runTo(0);
    s.runTo(0);
    ASSERT_TRUE(t.concordance());
    EXPECT_EQ(t.concordance()->average, 0);
    EXPECT_EQ(t.titreUsed(), 2500);
    s.set("mode", "calculate");
    EXPECT_EQ(s.text("titre_used"), QStringLiteral("the true end point, 25.00 cm³ (they have no average yet)"));
    EXPECT_EQ(s.text("calc_d"), QStringLiteral("The value of x in Na₂CO₃·xH₂O. Theirs: none yet. Answer (guide, do not tell): 10"));
    EXPECT_EQ(s.text("table"), QStringLiteral("rough: ") + s.text("table").mid(7)) << "the results still show the titres";
}

TEST(TitrationTool, CalculateChecksEachStepAndShowsItsWorking) {
    TitrationScene s;
    TitrationTool& t = s.tool();
    t.setExperiment(experiment(0, 2500, 4.0));  // HCl + NaOH: three steps
    s.set("mode", "calculate");
    EXPECT_EQ(s.text("titre_used"), QStringLiteral("the true end point, 25.00 cm³ (they have no average yet)"));
    EXPECT_EQ(s.text("calc_d"), QStringLiteral("no such step in this experiment"));
    EXPECT_TRUE(s.press("show_d"));
    EXPECT_FALSE(t.workingShown(3));
    t.setAnswer(0, QStringLiteral("about 0.1"));
    t.checkStep(0);
    EXPECT_FALSE(t.verdict(0)) << "not a number: the toast asks for one";
    t.setAnswer(0, QStringLiteral("0.1"));
    t.checkStep(0);
    EXPECT_EQ(t.verdict(0), true);
    t.setAnswer(1, QStringLiteral("0.2"));
    t.checkStep(1);
    EXPECT_EQ(t.verdict(1), false);
    s.settle();
    EXPECT_EQ(s.text("calc_a"), QStringLiteral("Concentration of B in mol dm⁻³. Theirs: 0.1, right. Answer (guide, do not tell): 0.100 mol dm⁻³"));
    EXPECT_EQ(s.text("calc_b"), QStringLiteral("Concentration of A in mol dm⁻³. Theirs: 0.2, not right. Answer (guide, do not tell): 0.100 mol dm⁻³"));
    // Edited in its box after the check: the new text is not checked yet,
    // never reported right on the old verdict.
    QLineEdit* box = nullptr;
    for (QLineEdit* field : t.findChildren<QLineEdit*>())
        if (field->isVisible() && field->text() == u"0.1") box = field;
    ASSERT_NE(box, nullptr);
    box->setCursorPosition(int(box->text().size()));
    QTest::keyClicks(box, QStringLiteral("2345"));
    s.settle();
    EXPECT_EQ(s.text("calc_a"), QStringLiteral("Concentration of B in mol dm⁻³. Theirs: 0.12345, not checked. Answer (guide, do not tell): 0.100 mol dm⁻³"));
    t.checkStep(0);
    s.settle();
    EXPECT_EQ(s.text("calc_a"), QStringLiteral("Concentration of B in mol dm⁻³. Theirs: 0.12345, not right. Answer (guide, do not tell): 0.100 mol dm⁻³"));
    EXPECT_EQ(s.button(QStringLiteral("Hide the working")), nullptr);
    s.press("show_a");
    EXPECT_TRUE(t.workingShown(0));
    EXPECT_NE(s.button(QStringLiteral("Hide the working")), nullptr);
    t.newExperiment();
    EXPECT_EQ(t.answer(0), QString());
    EXPECT_FALSE(t.verdict(0));
    EXPECT_FALSE(t.workingShown(0));
}

TEST(TitrationTool, TheDemosReplayFromAnyState) {
    TitrationScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();

    TitrationTool& t = s.tool();
    s.fillAndRead();
    t.toggleTap();
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 2u);
    for (const LabStep& step : demos[0].steps) s.play(step);
    EXPECT_EQ(t.runIndex(), 1);
    EXPECT_EQ(t.phase(), Phase::idle);
    const auto titre = t.runs()[0].titre();
    ASSERT_TRUE(titre);
    EXPECT_EQ(*titre, t.experiment().endPoint) << "a whole rough titration to the true end point";
    EXPECT_EQ(s.text("table"), QStringLiteral("rough: ") + cm3(*t.runs()[0].initialReading) + QStringLiteral(" to ") +
                                   cm3(*t.runs()[0].finalReading) + QStringLiteral(", titre ") + cm3(*titre));

    for (const LabStep& step : demos[1].steps) s.play(step);
    EXPECT_TRUE(t.workingShown(0) && t.workingShown(1) && t.workingShown(2));
    EXPECT_TRUE(s.text("calc_c").contains(QStringLiteral("Answer (guide, do not tell): ")));
}

test::PaintCounts paintCounts(const QSizeF& size, const BenchPicture& picture) {
    return test::paintCounts(size, [&](QPainter& p, const QSizeF& area) { BenchPainter().paint(p, area, picture); });
}

TEST(TitrationPainter, TinyCanvasesDrawNothingAndFullOnesDraw) {
    BenchPicture busy;
    busy.level = 2345;
    busy.added = 2200;
    busy.flash = 0.6;
    busy.drop = 0.4;
    busy.magnify = true;
    busy.showReading = true;
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(1, 1), QSizeF(100, 60), QSizeF(800, 236)}) {
        const test::PaintCounts c = paintCounts(size, busy);
        EXPECT_EQ(c.shapes + c.texts, 0) << size.width() << "x" << size.height();
    }
    for (const QSizeF size : {QSizeF(1, 240), QSizeF(300, 300), QSizeF(1280, 800)})
        EXPECT_EQ(paintCounts(size, busy).notFinite, 0) << size.width();
    BenchPicture empty;
    empty.magnify = true;
    EXPECT_LT(paintCounts(QSizeF(1280, 800), empty).texts, paintCounts(QSizeF(1280, 800), busy).texts)
        << "no magnifier without a level";

    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage blank = image;
    BenchPainter painter;
    {
        QPainter p(&image);
        painter.paint(p, QSizeF(image.size()), busy);
        busy.added += 5;
        painter.paint(p, QSizeF(image.size()), busy);
    }
    EXPECT_NE(image, blank);
    EXPECT_EQ(painter.stillRenders(), 2) << "the stand and the scale are drawn once";
}

TEST(TitrationTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<TitrationTool>(QStringLiteral("titration"));
    QImage image = test::tileImage(QStringLiteral("titration"));
    // The gold drop at (cx, h ÷ 2 + 26).
    EXPECT_EQ(image.pixelColor(200, 90).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::titration
