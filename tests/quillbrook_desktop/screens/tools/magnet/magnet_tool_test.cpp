#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_paint.h"
#include "quillbrook_desktop/screens/tools/magnet/magnet_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace qb::magnet {
namespace {

// The tool as the app opens it: in a ToolHost under the lab harness.
struct MagnetScene : test::HostedToolScene<MagnetTool> {
    explicit MagnetScene(std::uint64_t seed = 7)
        : HostedToolScene(QStringLiteral("magnet"), QStringLiteral("Electromagnetism"), [seed] { return new MagnetTool(seed); }) {}
    // The visible slider row with this label; null when none is shown.
    SliderRow* slider(const QString& label) const {
        for (SliderRow* row : harness.view()->findChildren<SliderRow*>())
            if (row->isVisible() && row->setup().label == label) return row;
        return nullptr;
    }
    QAbstractButton* chip(const QString& label) const {
        for (auto* chip : harness.view()->findChildren<QAbstractButton*>())
            if (chip->isVisible() && chip->text() == label) return chip;
        return nullptr;
    }
};

TEST(MagnetTool, LabStateOfEachModeMatchesTheGoldenFile) {
    MagnetScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_MAGNET_GOLDEN_DIR "/magnet_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(MagnetTool, EveryDemoReplaysAndEveryPointLands) {
    MagnetScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(MagnetTool, TheDemosLeaveTheNumbersTheySay) {
    MagnetScene s;
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 3u);
    struct Expect { const char* id; const char* text; };
    const std::vector<std::vector<Expect>> expected = {
        {{"north_end", "no solenoid shown"}, {"field_direction", "no wire shown"}, {"north_end", "no solenoid shown"},
         {"field_direction", "no wire shown"}, {"field_direction", "anticlockwise"}, {"field_direction", "clockwise"},
         {"north_end", "on the right"}},
        {{"force", "0.2 N"}, {"force", "0.2 N"}, {"force", "0.4 N"}, {"force", "0.2 N"}, {"force", "0 N"},
         {"pushed", "downwards"}},
        {{"vs", "1,200 V"}, {"vs", "1,200 V"}, {"vs", "120 V"}, {"is", "3.8 A"},
         {"cable", "current 250 A, 31,250 W lost as heat (31.25% of what is sent)"},
         {"cable", "current 0.303 A, 0 W lost as heat (0% of what is sent)"}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            s.play(demos[d].steps[i]);
            EXPECT_EQ(s.text(expected[d][i].id), QString::fromUtf8(expected[d][i].text)) << d << " step " << i + 1;
            if (const auto& point = demos[d].steps[i].point)
                EXPECT_NE(s.harness.controller().rectOf(*point), std::nullopt) << point->toStdString();
        }
    // After the force demo the caption said the wire is pushed down.
    EXPECT_EQ(forceCaption(s.tool().wireOut()), QStringLiteral("Current into the page: the wire is pushed down"));
}

TEST(MagnetTool, OpensOnTheBarMagnetWithFieldsSelected) {
    MagnetScene s;
    EXPECT_EQ(s.tool().screen()->mode(), "fields");
    EXPECT_EQ(s.text("north_end"), "no solenoid shown");
    EXPECT_EQ(s.text("field_direction"), "no wire shown");
    ASSERT_NE(s.chip(QStringLiteral("Bar magnet")), nullptr);
    EXPECT_TRUE(s.chip(QStringLiteral("Bar magnet"))->isChecked());
    EXPECT_EQ(s.chip(QStringLiteral("Current out of the page")), nullptr) << "no current for a magnet";
    s.chip(QStringLiteral("Solenoid"))->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("north_end"), "on the left");
    ASSERT_NE(s.chip(QStringLiteral("Current into the page")), nullptr);
    s.chip(QStringLiteral("Current into the page"))->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("north_end"), "on the right");
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("field_current"))->value(), "in");
}

TEST(MagnetTool, ForcePageLengthInCentimetres) {
    MagnetScene s;
    s.set("mode", "force");
    EXPECT_EQ(s.text("force"), "0.4 N");
    EXPECT_EQ(s.text("pushed"), "upwards");
    EXPECT_TRUE(s.set("length", 20));
    EXPECT_DOUBLE_EQ(s.tool().l(), 0.2);
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("length"))->value(), 20);

    SliderRow* length = s.slider(QStringLiteral("Length in the field L"));
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length->valueText(), "20 cm");
    QTest::mouseClick(length->valueView(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(length->typing());
    length->field()->setText(QStringLiteral("12"));
    QTest::keyClick(length->field(), Qt::Key_Return);
    test::LabHarness::settleWithDeletes();
    EXPECT_DOUBLE_EQ(s.tool().l(), 0.1) << "12 cm is 0.12 m, which the steps make 0.1 m";
    EXPECT_EQ(s.text("force"), "0.2 N");
    s.slider(QStringLiteral("Angle between wire and field"))->setup().onChanged(37);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().angle(), 30);
}

TEST(MagnetTool, InductionPageEfficiencyAndTheVoltageChips) {
    MagnetScene s;
    s.set("mode", "transformer");
    EXPECT_EQ(s.text("vs"), "1,200 V");
    EXPECT_EQ(s.harness.tool()->labState()["readings"][4]["label"], "Step-up: Vs");
    EXPECT_EQ(s.text("is"), "0.38 A");
    EXPECT_EQ(s.text("power"), "480 W in, 456 W out");
    EXPECT_TRUE(s.set("efficiency", 95));
    EXPECT_DOUBLE_EQ(s.tool().efficiency(), 0.95);
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("efficiency"))->value(), 95);
    EXPECT_TRUE(s.set("send_voltage", "33000"));
    EXPECT_EQ(s.tool().sendVolts(), 33000);
    ASSERT_NE(s.chip(QStringLiteral("33 kV")), nullptr);
    EXPECT_TRUE(s.chip(QStringLiteral("33 kV"))->isChecked());
    EXPECT_FALSE(s.chip(QStringLiteral("11 kV"))->isChecked());
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("send_voltage"))->value(), "33000");
    s.chip(QStringLiteral("400 V"))->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("cable"), "current 250 A, 31,250 W lost as heat (31.25% of what is sent)");
    s.set("ns", 200);
    EXPECT_EQ(s.harness.tool()->labState()["readings"][4]["label"], "Vs");
    EXPECT_NE(s.harness.controller().rectOf(QStringLiteral("vs")), std::nullopt) << "the relabelled tile";
}

TEST(MagnetTool, PractiseShowsLetteredOptionsThatStayPressable) {
    MagnetScene s;
    s.set("mode", "practise");
    EXPECT_EQ(s.harness.reading(QStringLiteral("their_answer")), nullptr);
    s.questionOfKind(8);
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    const MagnetQuestion& q = s.tool().question();
    const QStringList lines = s.text("question").split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], q.text);
    EXPECT_EQ(lines[1], QStringLiteral("A. ") + q.choices->at(0));
    EXPECT_EQ(lines[4], QStringLiteral("D. ") + q.choices->at(3));

    const auto options = panel->options();
    ASSERT_EQ(options.size(), 4);
    EXPECT_EQ(options[1]->text(), QStringLiteral("B.  ") + q.choices->at(1));
    const int wrong = (q.correctIndex + 1) % 4;
    options[wrong]->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_EQ(s.text("their_answer"), "not right yet");
    EXPECT_EQ(options[wrong]->fill(), QColor::fromRgba(0xFFFFE4E6));
    EXPECT_EQ(options[q.correctIndex]->fill(), QColor(Qt::transparent)) << "only the pick is tinted";
    EXPECT_TRUE(options[q.correctIndex]->isEnabled());
    EXPECT_FALSE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    ASSERT_TRUE(panel->showMeButton()->isVisible()) << "Show me for a choice question too";

    options[q.correctIndex]->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.correct + u'.');
    EXPECT_EQ(s.text("their_answer"), "right");
    EXPECT_EQ(options[q.correctIndex]->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(options[wrong]->fill(), QColor(Qt::transparent));
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));

    s.harness.tool()->labPress(QStringLiteral("new_question"));
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.harness.reading(QStringLiteral("their_answer")), nullptr);
    const Json state = s.harness.tool()->labState();
    for (const auto& r : state["readings"]) EXPECT_NE(r["id"], "question_answer");
}

TEST(MagnetTool, ShowMeHoldsAfterAWrongAnswerUntilAnotherQuestion) {
    MagnetScene s;
    s.set("mode", "practise");
    s.questionOfKind(2);
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    const QString waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    EXPECT_EQ(panel->field()->suffix(), "A");
    panel->showMeButton()->click();
    test::LabHarness::settleWithDeletes();
    panel->field()->setText(QStringLiteral("no digits"));
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
    panel->field()->setText(s.tool().question().answerText());
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("their_answer"), "right");
    const int kind = s.tool().question().kind;
    panel->anotherButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
}

TEST(MagnetTool, TracedLinesAreCachedAcrossPaints) {
    MagnetScene s;
    s.set("source", "wire");
    s.tool().screen()->canvas()->repaint();
    const int traces = s.tool().fieldTraces();
    s.tool().screen()->canvas()->repaint();
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().fieldTraces(), traces) << "an expose traces nothing anew";
    s.set("field_current", "in");
    s.tool().screen()->canvas()->repaint();
    EXPECT_EQ(s.tool().fieldTraces(), traces + 1);
}

TEST(MagnetPainters, ReturnAtOnceWithoutRoomAndDrawWithIt) {
    FieldLineCache fields;
    ForceLineCache force;
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(1280, 800)}) {
        auto paintAll = [&](QPainter& p) {
            for (int src = 0; src < kSources; ++src)
                for (bool out : {true, false}) paintFields(p, QSizeF(size), MagneticField(FieldSource(src), out), fields);
            for (bool out : {true, false}) paintForce(p, QSizeF(size), out, 0.5, force);
            paintTransformer(p, QSizeF(size), PowerTransformer{});
            paintTransformer(p, QSizeF(size), PowerTransformer{2000, 50, 12, 10, 1});
        };
        QPicture picture;
        {
            QPainter p(&picture);
            paintAll(p);
        }
        const QRect box = picture.boundingRect();
        if (size.width() < 1280) {
            if (!box.isEmpty()) {
                EXPECT_GT(box.left(), -1000) << size.width();
                EXPECT_LT(box.right(), 1000) << size.width();
            }
            continue;
        }
        EXPECT_FALSE(box.isEmpty());
        EXPECT_GT(box.left(), -200);
        EXPECT_LT(box.right(), 1480);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            paintAll(p);
        }
        int inked = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) inked += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 1000);
    }
}

TEST(MagnetTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<MagnetTool>(QStringLiteral("magnet"));
    QImage image = test::tileImage(QStringLiteral("magnet"), Qt::black);
    EXPECT_EQ(image.pixelColor(170, 64).rgb(), QColor::fromRgba(0xFFFFD27A).rgb()) << "the amber half";
    EXPECT_EQ(image.pixelColor(230, 64).rgb(), QColor(Qt::white).rgb()) << "the white half";
}

} // namespace
} // namespace qb::magnet
