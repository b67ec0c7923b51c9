#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/density/density_paint.h"
#include "quillbrook_desktop/screens/tools/density/density_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "testkit/lab_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::density {
namespace {

// The tool as the app opens it: in a ToolHost under the lab harness.
struct DensityScene {
    DensityScene()
        : harness([] { return new DensityTool(7); },
                  [](View* tool) {
                      auto* host = new ToolHost(QStringLiteral("density"), QStringLiteral("Density and pressure"), tool);
                      return test::LabHarness::Placed{host, host->controller()};
                  }) {}

    DensityTool& tool() const { return *static_cast<DensityTool*>(harness.view()); }
    bool set(const char* id, const Json& value) { return harness.set(QString::fromUtf8(id), value); }
    QString text(const char* id) const {
        const Json value = harness.reading(QString::fromUtf8(id));
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    }
    void play(const LabStep& step) {
        harness.play({step});
        test::LabHarness::settleWithDeletes();
    }
    template <typename W>
    W* shown(const QString& label) const {
        for (W* w : harness.view()->findChildren<W*>())
            if (w->isVisible() && w->labLabel() == label) return w;
        return nullptr;
    }
    SliderRow* slider(const QString& label) const {
        for (SliderRow* row : harness.view()->findChildren<SliderRow*>())
            if (row->isVisible() && row->setup().label == label) return row;
        return nullptr;
    }

    mutable test::LabHarness harness;
};

TEST(DensityTool, LabStateOfEachModeMatchesTheGoldenFile) {
    DensityScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_DENSITY_GOLDEN_DIR "/density_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(DensityTool, EveryDemoReplaysAndEveryPointLands) {
    DensityScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(DensityTool, TheDemosLeaveTheNumbersTheySay) {
    DensityScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    struct Expect { const char* id; const char* text; };
    const std::vector<std::vector<Expect>> expected = {
        {{"volume_block", "60 cm\u00B3"}, {"mass", "474 g"}, {"mass", "3,792 g"}, {"in_liquid", "it floats, 24% under the surface"},
         {"in_liquid", "it floats, 92% under the surface"}},
        {{"pressure", "4,000 Pa"}, {"pressure", "8,000 Pa"}, {"pressure", "108,800 Pa"}, {"with_air", "209,800 Pa"},
         {"pressure", "8,000 Pa"}},
        {{"weight_air", "5.4 N"}, {"upthrust", "2 N"}, {"upthrust", "2 N"}, {"weight_liquid", "0 N"}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            s.play(demos[d].steps[i]);
            EXPECT_EQ(s.text(expected[d][i].id), QString::fromUtf8(expected[d][i].text)) << d << " step " << i + 1;
            // A pointed reading has a place on screen: a tile or a mark of its label.
            if (const auto& point = demos[d].steps[i].point)
                EXPECT_NE(s.harness.controller().rectOf(*point), std::nullopt) << point->toStdString();
            if (d == 0 && i == 2) EXPECT_EQ(s.text("density"), "7.9 g/cm\u00B3 = 7,900 kg/m\u00B3");
        }
    s.set("mode", "upthrust");
    s.set("liquid", "water");
    s.set("hung", "lead");
    EXPECT_EQ(s.text("weight_air"), "22.6 N");
}

TEST(DensityTool, OpensOnWoodInWaterAndWorksTheDensityPage) {
    DensityScene s;
    EXPECT_EQ(s.tool().screen()->mode(), "density");
    EXPECT_EQ(s.text("mass"), "39 g");
    EXPECT_EQ(s.text("density"), "0.65 g/cm\u00B3 = 650 kg/m\u00B3");
    EXPECT_EQ(s.text("relative_density"), "0.65");
    EXPECT_EQ(s.text("in_liquid"), "it floats, 65% under the surface");
    EXPECT_EQ(s.harness.reading(QStringLiteral("volume_block")), "60 cm\u00B3");

    s.set("block", "gold");
    for (const char* side : {"length", "width", "height"}) s.set(side, 10);
    EXPECT_EQ(s.text("mass"), "19,300 g");
    auto* tile = s.shown<ResultTile>(QStringLiteral("Mass"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->value(), "19,300 g");
    bool found = false;
    for (WorkingLine* line : s.tool().findChildren<WorkingLine*>())
        found |= line->textView()->labRawText() == QStringLiteral("19,300 \u00F7 1,000 = 19.3 g/cm\u00B3 = 19,300 kg/m\u00B3");
    EXPECT_TRUE(found) << "the density working line";

    // The working line of the liquid is marked with the reading's label,
    // which follows the liquid.
    s.set("liquid", "kerosene");
    s.set("block", "wood");
    EXPECT_EQ(s.harness.tool()->labState()["readings"][4]["label"], "In kerosene (800 kg/m\u00B3)");
    EXPECT_EQ(s.text("in_liquid"), "it floats, 81% under the surface");
    EXPECT_NE(s.harness.controller().rectOf(QStringLiteral("in_liquid")), std::nullopt);
    s.set("liquid", "mercury");
    s.set("block", "glass");
    EXPECT_EQ(s.text("in_liquid"), "it floats, 18% under the surface");
    s.set("block", "iron");
    s.set("liquid", "water");
    EXPECT_EQ(s.text("in_liquid"), "it sinks: it is denser than the liquid");
    // Changing a side on the slider rounds to a whole centimetre.
    s.slider(QStringLiteral("Length"))->setup().onChanged(6.4);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().length(), 6);
}

TEST(DensityTool, ChoicesTakeKeysAndLabelsAndTheLiquidIsShared) {
    DensityScene s;
    EXPECT_FALSE(s.set("block", "sea_water"));
    EXPECT_TRUE(s.set("liquid", "Sea water"));
    EXPECT_EQ(s.tool().liquid(), 2);
    EXPECT_TRUE(s.set("liquid", "glycerine"));
    s.set("mode", "pressure");
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("liquid"))->value(), "glycerine");
    // A chip of the pressure page picks the liquid of every page.
    for (auto* chip : s.tool().findChildren<QAbstractButton*>())
        if (chip->isVisible() && chip->text() == u"Mercury") chip->click();
    test::LabHarness::settleWithDeletes();
    s.set("mode", "density");
    EXPECT_EQ(s.tool().liquid(), 4);
    for (auto* chip : s.tool().findChildren<QAbstractButton*>())
        if (chip->isVisible() && (chip->text() == u"Mercury" || chip->text() == u"Water"))
            EXPECT_EQ(chip->isChecked(), chip->text() == u"Mercury");
}

TEST(DensityTool, PressureGrowsWithDepthAndTheDepthIsTypedInCentimetres) {
    DensityScene s;
    s.set("mode", "pressure");
    EXPECT_EQ(s.text("pressure"), "4,000 Pa");
    EXPECT_EQ(s.text("with_air"), "105,000 Pa");
    s.set("depth", 0);
    EXPECT_EQ(s.text("pressure"), "0 Pa");
    EXPECT_EQ(s.text("with_air"), "101,000 Pa");
    s.set("liquid", "mercury");
    s.set("depth", 100);
    EXPECT_EQ(s.text("pressure"), "136,000 Pa");

    EXPECT_TRUE(s.set("depth", 40));
    EXPECT_DOUBLE_EQ(s.tool().depth(), 0.4);
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("depth"))->value(), 40);

    SliderRow* depth = s.slider(QStringLiteral("Depth"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->valueText(), "40 cm");
    QTest::mouseClick(depth->valueView(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(depth->typing());
    depth->field()->setText(QStringLiteral("33"));
    QTest::keyClick(depth->field(), Qt::Key_Return);
    test::LabHarness::settleWithDeletes();
    EXPECT_DOUBLE_EQ(s.tool().depth(), 0.35);
    EXPECT_EQ(s.text("pressure"), "47,600 Pa");
}

TEST(DensityTool, UpthrustPageWeighsTheHungBody) {
    DensityScene s;
    s.set("mode", "upthrust");
    EXPECT_EQ(s.text("weight_air"), "5.4 N");
    EXPECT_EQ(s.text("weight_liquid"), "3.4 N");
    EXPECT_EQ(s.text("upthrust"), "2 N");
    EXPECT_EQ(s.text("overflow"), "200 g");
    EXPECT_NE(s.harness.controller().rectOf(QStringLiteral("overflow")), std::nullopt) << "the marked working line";

    s.set("liquid", "mercury");
    auto* floats = s.shown<ResultTile>(QStringLiteral("It floats"));
    ASSERT_NE(floats, nullptr) << "the middle tile is relabelled";
    EXPECT_EQ(floats->value(), "0 N");
    EXPECT_EQ(s.text("upthrust"), "5.4 N");

    s.set("liquid", "water");
    s.set("hung", "cork");
    s.set("volume", 500);
    EXPECT_EQ(s.text("overflow"), "120 g");
    s.slider(QStringLiteral("Its volume"))->setup().onChanged(130);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().volume(), 150) << "to the nearest 50";
}

TEST(DensityTool, WorkingShowsOnlyAfterARightCheckOrShowMe) {
    DensityScene s;
    s.set("mode", "practise");
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    const QString waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    EXPECT_EQ(s.harness.reading(QStringLiteral("their_answer")), nullptr);

    panel->field()->setText(QStringLiteral("no number"));
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_EQ(s.text("their_answer"), "not right yet");
    EXPECT_EQ(working->shownTexts(), QStringList{waiting}) << "a wrong check keeps the working hidden";

    const DensityQuestion& q = s.tool().question();
    panel->field()->setText(q.answerText());
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.answerText() + u'.');
    EXPECT_EQ(s.text("their_answer"), "right");
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));

    const int kind = q.kind;
    EXPECT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    test::LabHarness::settleWithDeletes();
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    panel->showMeButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    const Json state = s.harness.tool()->labState();
    for (const auto& r : state["readings"]) EXPECT_NE(r["id"], "question_answer");
}

TEST(DensityPainters, ReturnAtOnceWithoutRoomAndDrawWithIt) {
    const Immersed body{solids()[5], liquids()[4], 60e-6};
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(1280, 800)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintTank(p, QSizeF(size), body, 5, 3);
            paintDepth(p, QSizeF(size), liquids()[4], 0.2);
            paintBalance(p, QSizeF(size), body);
        }
        if (size.width() == 1280) {
            int inked = 0;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4) inked += image.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_GT(inked, 1000);
        }
    }
}

TEST(DensityTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<DensityTool>(QStringLiteral("density"));
    QImage image = test::tileImage(QStringLiteral("density"), Qt::black);
    EXPECT_EQ(image.pixelColor(200, 60).rgb(), QColor(Qt::white).rgb()) << "the floating block";
    EXPECT_EQ(image.pixelColor(150, 58).rgb(), QColor::fromRgba(0xFFFFD27A).rgb()) << "the surface";
}

} // namespace
} // namespace qb::density
