#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook/core/json.h"
#include "quillbrook_desktop/screens/tools/pattern/cached_layer.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_paint.h"
#include "quillbrook_desktop/screens/tools/solutions/solutions_tool.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "testkit/checking_paint_device.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qb::solutions {
namespace {

using test::LabHarness;

// The solutions tool opened as the app opens a tool: in its ToolHost under
// the lab harness, on the harness's fake clock.
struct SolutionsScene : test::HostedToolScene<SolutionsTool> {
    explicit SolutionsScene(std::uint64_t seed = 5)
        : HostedToolScene(QStringLiteral("solutions"), QStringLiteral("Solutions and pH"), [seed] { return new SolutionsTool(seed); }) {}
    // A control's value as text; empty when the tool has no such control.
    QString control(const char* id) const {
        const Json c = controlState(id);
        if (c.is_null()) return {};
        return QString::fromStdString(c["value"].is_string() ? c["value"].get<std::string>() : c["value"].dump());
    }
};

TEST(SolutionsTool, LabStateOfEachModeMatchesTheGoldenFile) {
    SolutionsScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_SOLUTIONS_GOLDEN_DIR "/solutions_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(SolutionsTool, TheDefaultsOfEveryMode) {
    SolutionsScene s;
    const std::vector<std::pair<const char*, QString>> readings{
        {"amount", QStringLiteral("0.100 mol")},
        {"concentration", QStringLiteral("0.400 mol/dm³")},
        {"mass_concentration", QStringLiteral("16.0 g/dm³")},
        {"new_concentration", QStringLiteral("0.100 mol/dm³")},
        {"amount_taken", QStringLiteral("0.0250 mol, the same after diluting")},
        {"factor", QStringLiteral("10 times")},
        {"ph", QStringLiteral("1")},
        {"h_ion", QStringLiteral("0.1 mol/dm³")},
        {"nature", QStringLiteral("strongly acidic")},
        {"indicators", QStringLiteral("Universal indicator red, Litmus red, Methyl orange red, Phenolphthalein colourless")},
        {"ph_now", QStringLiteral("1")},
        {"neutral_at", QStringLiteral("25 cm³")},
        {"flask", QStringLiteral("Phenolphthalein is colourless")},
        {"their_answer", QStringLiteral("none yet")},
    };
    for (const char* mode : {"make", "dilute", "ph", "curve"}) {
        s.set("mode", mode);
        for (const auto& [id, want] : readings)
            if (s.harness.reading(QString::fromUtf8(id)) != nullptr) EXPECT_EQ(s.text(id), want) << id;
    }
    s.set("base", "0.05");
    EXPECT_EQ(s.text("neutral_at"), QStringLiteral("50 cm³"));
    s.set("base", "0.2");
    EXPECT_EQ(s.text("neutral_at"), QStringLiteral("12.5 cm³"));
}

TEST(SolutionsTool, ModesKeepTheirValuesAndTheStrengthIsKept) {
    SolutionsScene s;
    s.set("solute", "cuso4");
    s.set("mass", 50);
    s.set("volume", 50);
    EXPECT_EQ(s.text("mass_concentration"), QStringLiteral("1000 g/dm³"));
    s.set("mode", "ph");
    s.set("strength", "0.0001");
    s.set("solution", "naoh");
    EXPECT_EQ(s.text("ph"), QStringLiteral("10"));
    EXPECT_EQ(s.text("nature"), QStringLiteral("weakly alkaline"));
    EXPECT_EQ(s.control("strength"), QStringLiteral("0.0001"));
    ASSERT_TRUE(s.tool().strengthChips());
    EXPECT_FALSE(s.tool().strengthChips()->isHidden());

    // An everyday liquid hides the chips and keeps the strength; back to a
    // strong one, they show it chosen.
    s.set("solution", "rain");
    EXPECT_TRUE(s.tool().strengthChips()->isHidden());
    EXPECT_EQ(s.text("h_ion"), QStringLiteral("2.51 × 10⁻⁶ mol/dm³"));
    s.set("strength", "0.01");
    EXPECT_EQ(s.text("ph"), QStringLiteral("5.6")) << "a fixed pH ignores the strength";
    s.set("solution", "hcl");
    EXPECT_FALSE(s.tool().strengthChips()->isHidden());
    EXPECT_EQ(s.text("ph"), QStringLiteral("2"));
    int checked = 0;
    for (auto* chip : s.tool().strengthChips()->findChildren<QAbstractButton*>())
        if (chip->isChecked()) {
            ++checked;
            EXPECT_EQ(chip->text(), QStringLiteral("0.01 mol/dm³"));
        }
    EXPECT_EQ(checked, 1);

    s.set("mode", "make");
    EXPECT_EQ(s.text("amount"), QStringLiteral("0.200 mol"));
    EXPECT_EQ(s.text("concentration"), QStringLiteral("4.00 mol/dm³"));
    // Whatever a control hands over is stored on its steps.
    s.tool().setMass(7.3);
    s.tool().setVolume(1234);
    EXPECT_EQ(s.tool().made().mass, 7.5);
    EXPECT_EQ(s.tool().made().volume, 1000);
    s.tool().setStock(0.26);
    s.tool().setPipetted(0);
    EXPECT_DOUBLE_EQ(s.tool().dilution().stock, 0.3);
    EXPECT_EQ(s.tool().dilution().pipetted, 5);
}

TEST(SolutionsTool, PractiseKeepsTheWorkingClosedAfterAWrongAnswer) {
    SolutionsScene s;
    s.set("mode", "practise");
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    const QString waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    EXPECT_TRUE(working->shownTexts().contains(waiting));

    QTest::keyClicks(panel->field(), QStringLiteral("  no idea "));
    s.settle();
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("no idea"));
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Not quite. Try again, or use Show me."));
    EXPECT_EQ(s.text("their_answer"), QStringLiteral("no idea, not right"));
    EXPECT_TRUE(working->shownTexts().contains(waiting)) << "a wrong answer alone keeps the working closed";

    const SolutionQuestion& q = s.tool().question();
    panel->field()->clear();
    const QString typed = QString::number(*q.answer, 'g', 12);
    QTest::keyClicks(panel->field(), typed);
    panel->checkButton()->click();
    s.settle();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.answerText() + u'.');
    EXPECT_EQ(s.text("their_answer"), typed + QStringLiteral(", right"));
    EXPECT_EQ(s.text("question_answer"), q.answerText());
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));

    const int kind = q.kind;
    s.set("mode", "ph");
    s.set("mode", "practise");
    EXPECT_EQ(s.tool().question().kind, kind) << "the question survives a change of mode";
    panel = s.tool().findChild<PracticePanel*>();
    working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    panel->anotherButton()->click();
    s.settle();
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_TRUE(panel->field()->text().isEmpty());
    EXPECT_FALSE(panel->verdictText());
    EXPECT_TRUE(working->shownTexts().contains(waiting));
    panel->showMeButton()->click();
    s.settle();
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
}

TEST(SolutionsTool, EveryDemoReplays) {
    SolutionsScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(SolutionsTool, TheDemosLeaveTheReadingsTheySpeakOf) {
    SolutionsScene s;
    test::expectDemoReadings(s, {
        {{"amount", QStringLiteral("0.100 mol")},
         {"amount", QStringLiteral("0.100 mol")},
         {"concentration", QStringLiteral("0.400 mol/dm³")},
         {"concentration", QStringLiteral("0.100 mol/dm³")},
         {"mass_concentration", QStringLiteral("4.00 g/dm³")}},
        {{"amount_taken", QStringLiteral("0.0250 mol, the same after diluting")},
         {"amount_taken", QStringLiteral("0.0250 mol, the same after diluting")},
         {"new_concentration", QStringLiteral("0.100 mol/dm³")},
         {"new_concentration", QStringLiteral("0.0500 mol/dm³")}},
        {{"ph", QStringLiteral("1")},
         {"ph", QStringLiteral("2")},
         {"ph", QStringLiteral("1")},
         {"ph", QStringLiteral("12")},
         {"indicators", QStringLiteral("Universal indicator violet, Litmus blue, Methyl orange yellow, Phenolphthalein deep pink")}},
        {{"ph_now", QStringLiteral("1")},
         {"ph_now", QStringLiteral("1.95")},
         {"ph_now", QStringLiteral("3")},
         {"ph_now", QStringLiteral("11")},
         {"flask", QStringLiteral("Phenolphthalein is deep pink")}},
    }, test::ReadingMatch::equals);
}

TEST(SolutionsPainters, NothingWithoutRoomAndFiniteAlways) {
    const Made strong{solutes()[4], 50, 50};
    const Made weak{solutes()[0], 0.5, 1000};
    const auto all = [&](QPainter& p, const QSizeF& size, CachedLayer* layer) {
        paintMake(p, size, strong);
        paintMake(p, size, weak);
        paintDilute(p, size, Dilution{2, 50, 50});
        paintDilute(p, size, Dilution{0.1, 5, 1000});
        paintPh(p, size, 13, QStringLiteral("Sodium hydroxide"), layer);
        paintPh(p, size, -1, QStringLiteral("?"));
        for (PhIndicator i : kIndicators) {
            paintCurve(p, size, 0.05, 50, i, layer);
            paintCurve(p, size, 0.2, 0, i);
        }
    };
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(-5, 10)}) {
        test::CheckingPaintDevice device;
        {
            QPainter p(&device);
            all(p, size, nullptr);
        }
        EXPECT_EQ(device.engine.shapes, 0) << size.width();
        EXPECT_EQ(device.engine.texts, 0) << size.width();
    }
    for (const QSizeF size : {QSizeF(1, 1), QSizeF(60, 40), QSizeF(200, 800), QSizeF(1280, 800)}) {
        test::CheckingPaintDevice device;
        CachedLayer layer;
        {
            QPainter p(&device);
            all(p, size, &layer);
        }
        EXPECT_EQ(device.engine.notFinite, 0) << size.width();
    }
    // A plot narrower than its margins draws nothing; a full one draws.
    test::CheckingPaintDevice narrow;
    {
        QPainter p(&narrow);
        paintCurve(p, QSizeF(200, 800), 0.1, 25, PhIndicator::litmus);
    }
    EXPECT_EQ(narrow.engine.shapes + narrow.engine.texts, 0);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        paintCurve(p, QSizeF(image.size()), 0.1, 25.5, PhIndicator::phenolphthalein);
    }
    // The flask's liquid, deep pink past the end point.
    EXPECT_EQ(image.pixelColor(1280 - 75, int(0.62 * 800) - 10).rgb(), QColor::fromRgba(0xFFC2185B).rgb());
}

TEST(SolutionsPainters, TheStillLayersAreDrawnOncePerInput) {
    CachedLayer layer;
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (double v : {0.0, 10.0, 25.5}) {
        QPainter p(&image);
        paintCurve(p, QSizeF(image.size()), 0.1, v, PhIndicator::litmus, &layer);
    }
    EXPECT_EQ(layer.renders(), 1);
    {
        QPainter p(&image);
        paintCurve(p, QSizeF(image.size()), 0.2, 10, PhIndicator::litmus, &layer);
    }
    EXPECT_EQ(layer.renders(), 2);
}

TEST(SolutionsTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<SolutionsTool>(QStringLiteral("solutions"));
    EXPECT_EQ(toolDrawingFor(QStringLiteral("solutions")), &drawSolutionsTile);
    QImage image = test::tileImage(QStringLiteral("solutions"));
    // The amber drop above the neck.
    EXPECT_EQ(image.pixelColor(200, 8).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
}

} // namespace
} // namespace qb::solutions
