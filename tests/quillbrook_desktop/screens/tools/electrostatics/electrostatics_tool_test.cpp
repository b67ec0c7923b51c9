#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include "quillbrook_desktop/lab/lab_controller.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_paint.h"
#include "quillbrook_desktop/screens/tools/electrostatics/electrostatics_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_art.h"
#include "quillbrook_desktop/screens/tools/tool_host.h"
#include "quillbrook_desktop/screens/tools/tool_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "testkit/lab_harness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace qb::electrostatics {
namespace {

// The tool as the app opens it: in a ToolHost under the lab harness.
struct StaticsScene {
    StaticsScene()
        : harness([] { return new ElectrostaticsTool(7); },
                  [](View* tool) {
                      auto* host = new ToolHost(QStringLiteral("electrostatics"), QStringLiteral("Electrostatics"), tool);
                      return test::LabHarness::Placed{host, host->controller()};
                  }) {}

    ElectrostaticsTool& tool() const { return *static_cast<ElectrostaticsTool*>(harness.view()); }
    bool set(const char* id, const Json& value) { return harness.set(QString::fromUtf8(id), value); }
    QString text(const char* id) const {
        const Json value = harness.reading(QString::fromUtf8(id));
        return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
    }
    void play(const LabStep& step) {
        harness.play({step});
        test::LabHarness::settleWithDeletes();
    }
    ResultTile* tile(const char* label) const {
        for (ResultTile* t : harness.view()->findChildren<ResultTile*>())
            if (t->isVisible() && t->labLabel() == QString::fromUtf8(label)) return t;
        return nullptr;
    }
    SliderRow* slider(const char* label) const {
        for (SliderRow* row : harness.view()->findChildren<SliderRow*>())
            if (row->isVisible() && row->setup().label == QString::fromUtf8(label)) return row;
        return nullptr;
    }
    QStringList lines() const {
        QStringList texts;
        for (WorkingLine* line : harness.view()->findChildren<WorkingLine*>())
            if (line->isVisible()) texts << line->textView()->labRawText();
        return texts;
    }
    void click(const char* label) const {
        for (auto* button : harness.view()->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->text() == QString::fromUtf8(label)) {
                button->click();
                break;
            }
        test::LabHarness::settleWithDeletes();
    }

    mutable test::LabHarness harness;
};

TEST(StaticsTool, LabStateOfEachModeMatchesTheGoldenFile) {
    StaticsScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_STATICS_GOLDEN_DIR "/electrostatics_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(StaticsTool, EveryDemoReplaysAndEveryPointLands) {
    StaticsScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(StaticsTool, TheDemosLeaveTheNumbersTheySay) {
    StaticsScene s;
    // Start the induction from a state far from its first step.
    s.set("mode", "electroscope");
    s.set("scope_charge", "negative");
    s.set("rod", "positive");
    s.set("earthed", true);
    const std::vector<LabDemo> demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), 4u);
    struct Expect { const char* id; const char* text; };
    const std::vector<std::vector<Expect>> expected = {
        {{"direction", "attract: unlike charges"}, {"force", "5.40 N"}, {"force", "1.35 N"},
         {"direction", "repel: like charges"}},
        {{"leaves", "closed"}, {"leaves", "wide apart"}, {"leaves", "closed"}, {"scope_now", "positively charged"}},
        {{"total", "1.00 \u03BCF"},
         {"each", "C1: 12.0 \u03BCC, 4.00 V; C2: 12.0 \u03BCC, 2.00 V; C3: 12.0 \u03BCC, 6.00 V"},
         {"total", "11.0 \u03BCF"},
         {"energy", "792 \u03BCJ"}},
        {{"capacitance", "88.5 pF"}, {"capacitance", "177 pF"}, {"capacitance", "354 pF"}, {"capacitance", "2124 pF"}},
    };
    for (std::size_t d = 0; d < demos.size(); ++d)
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            s.play(demos[d].steps[i]);
            EXPECT_EQ(s.text(expected[d][i].id), QString::fromUtf8(expected[d][i].text)) << d << " step " << i + 1;
            if (const auto& point = demos[d].steps[i].point)
                EXPECT_NE(s.harness.controller().rectOf(*point), std::nullopt) << point->toStdString();
            if (d == 1 && i == 3) EXPECT_EQ(s.text("leaves"), "wide apart");
        }
}

TEST(StaticsTool, ChargesPageWorksTheForceAndKeepsItsSettingsAcrossModes) {
    StaticsScene s;
    EXPECT_EQ(s.tool().screen()->mode(), "charges");
    EXPECT_EQ(s.text("force"), "5.40 N");
    EXPECT_EQ(s.text("direction"), "attract: unlike charges");
    ASSERT_NE(s.tile("They"), nullptr);
    EXPECT_EQ(s.tile("They")->value(), "attract");
    EXPECT_EQ(s.tile("Force")->value(), "5.40 N");
    EXPECT_TRUE(s.lines().contains(QStringLiteral(
        "9 \u00D7 10\u2079 \u00D7 2 \u00D7 10\u207B\u2076 \u00D7 3 \u00D7 10\u207B\u2076 \u00F7 0.1\u00B2 = 5.40 N")));
    EXPECT_EQ(s.slider("Charge q1")->valueText(), "+2 \u03BCC");
    EXPECT_EQ(s.slider("Charge q2")->valueText(), "\u22123 \u03BCC");

    s.set("q2", 3);
    EXPECT_EQ(s.tile("They")->value(), "repel");
    EXPECT_TRUE(s.lines().value(0).contains(QStringLiteral(" 3 \u00D7 10\u207B\u2076 \u00F7")));

    // The framework snaps a lab number to the step.
    EXPECT_TRUE(s.set("q1", 3.4));
    EXPECT_EQ(s.tool().q1(), 3);
    // A slider can hand over a negative zero: it reads and counts as zero.
    s.slider("Charge q1")->setup().onChanged(-0.3);
    test::LabHarness::settleWithDeletes();
    EXPECT_FALSE(std::signbit(s.tool().q1()));
    EXPECT_EQ(s.slider("Charge q1")->valueText(), "0 \u03BCC");
    EXPECT_EQ(s.tile("They")->value(), "feel no force");
    EXPECT_EQ(s.text("direction"), "feel no force: one is uncharged");
    EXPECT_EQ(s.text("force"), "0 N");

    s.set("q1", 10);
    s.set("q2", 10);
    s.set("r", 2);
    EXPECT_EQ(s.text("force"), "2250 N");
    s.set("mode", "capacitors");
    s.set("c1", 12);
    s.set("mode", "charges");
    EXPECT_EQ(s.text("force"), "2250 N") << "the charges outlive a visit to the capacitors";
    EXPECT_EQ(s.tool().bank().caps[0], 12);
}

TEST(StaticsTool, ElectroscopeControlsFollowTheirRules) {
    StaticsScene s;
    s.set("mode", "electroscope");
    EXPECT_EQ(s.text("leaves"), "closed");
    EXPECT_EQ(s.text("scope_now"), "uncharged");
    // The reading "leaves" points at the drawing itself.
    const auto rect = s.harness.controller().rectOf(QStringLiteral("leaves"));
    ASSERT_NE(rect, std::nullopt);
    Panel* panel = s.tool().screen()->panel();
    EXPECT_EQ(rect->size(), QSizeF(panel->size()));

    EXPECT_TRUE(s.set("scope_charge", "Positive")) << "a label is taken for its key";
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("scope_charge"))->value(), "positive");
    EXPECT_EQ(s.tile("The leaves")->value(), "wide apart");

    auto* earth = s.tool().findChild<QCheckBox*>();
    ASSERT_NE(earth, nullptr);
    earth->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.text("scope_now"), "uncharged, earthed by the finger");
    // A charge chip takes the finger off.
    s.click("Negative");
    EXPECT_FALSE(s.tool().scope().earthed);
    EXPECT_FALSE(s.tool().findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(s.text("scope_now"), "negatively charged");

    // The rod taken away while earthed leaves it uncharged.
    s.set("rod", "negative");
    s.set("earthed", true);
    EXPECT_EQ(s.text("scope_now"), "negatively charged, earthed by the finger, a negative rod near the cap");
    s.click("No rod");
    s.set("earthed", false);
    EXPECT_EQ(s.text("scope_now"), "uncharged");

    // Induction with a positive rod leaves it negative.
    s.set("rod", "positive");
    s.set("earthed", true);
    s.set("earthed", false);
    s.set("rod", "none");
    EXPECT_EQ(s.text("scope_now"), "negatively charged");
    EXPECT_EQ(s.text("leaves"), "wide apart");
}

TEST(StaticsTool, CapacitorsPageWorksEachJoin) {
    StaticsScene s;
    s.set("mode", "capacitors");
    EXPECT_EQ(s.text("total"), "1.00 \u03BCF");
    EXPECT_EQ(s.text("charge"), "12.0 \u03BCC");
    EXPECT_EQ(s.text("energy"), "72.0 \u03BCJ");
    EXPECT_TRUE(s.lines().contains(QStringLiteral("12.0 \u03BCC at 6.00 V")));
    s.set("joined", "mixed");
    EXPECT_EQ(s.tile("Combined capacitance")->value(), "2.18 \u03BCF");
    EXPECT_EQ(s.tile("Charge from the supply")->value(), "26.2 \u03BCC");
    EXPECT_EQ(s.tile("Energy stored")->value(), "157 \u03BCJ");
    const QStringList lines = s.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("6 + 2 = 8 \u03BCF; 1/C = 1/3 + 1/8, C = 2.18 \u03BCF"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("26.2 \u03BCC at 8.73 V")));
    EXPECT_TRUE(lines.contains(QStringLiteral("19.6 \u03BCC at 3.27 V")));
    EXPECT_TRUE(lines.contains(QStringLiteral("6.55 \u03BCC at 3.27 V")));
    s.click("Parallel");
    EXPECT_EQ(s.text("total"), "11.0 \u03BCF");
    s.slider("Capacitor C2")->setup().onChanged(7.5);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().bank().caps[1], 8) << "half away from zero";
    EXPECT_EQ(s.slider("Capacitor C2")->valueText(), "8 \u03BCF");
}

TEST(StaticsTool, PlatesPageWorksTheCapacitance) {
    StaticsScene s;
    s.set("mode", "plates");
    EXPECT_EQ(s.tile("Capacitance")->value(), "88.5 pF");
    EXPECT_TRUE(s.lines().contains(QStringLiteral(
        "8.85 \u00D7 10\u207B\u00B9\u00B2 \u00D7 1 \u00D7 0.01 \u00F7 0.001 = 8.85 \u00D7 10\u207B\u00B9\u00B9 F")));
    EXPECT_TRUE(s.lines().contains(QStringLiteral("1 pF = 10\u207B\u00B9\u00B2 F: 88.5 pF")));
    s.set("gap", 0.5);
    EXPECT_EQ(s.text("capacitance"), "177 pF");
    EXPECT_TRUE(s.lines().value(0).contains(QStringLiteral("\u00F7 0.0005 =")));
    s.click("Mica");
    s.set("area", 400);
    EXPECT_EQ(s.text("capacitance"), "4248 pF");
    EXPECT_TRUE(s.lines().value(0).endsWith(QStringLiteral("= 4.25 \u00D7 10\u207B\u2079 F")));
    EXPECT_EQ(s.harness.tool()->labControl(QStringLiteral("dielectric"))->value(), "mica");
    s.slider("Area of each plate")->setup().onChanged(130);
    s.slider("Distance between the plates")->setup().onChanged(1.3);
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(s.tool().area(), 140);
    EXPECT_EQ(s.tool().gap(), 1.5);
}

TEST(StaticsTool, PractiseReadsStandardFormAndShowsTheWorkingOnlyWhenRight) {
    StaticsScene s;
    s.set("mode", "practise");
    auto* panel = s.tool().findChild<PracticePanel*>();
    auto* working = s.tool().findChild<PracticeWorking*>();
    ASSERT_TRUE(panel && working);
    bool hint = false;
    for (StyledLabel* label : panel->findChildren<StyledLabel*>())
        hint |= label->isVisible() && label->text() == u"Standard form like 8.85e-11 is fine";
    EXPECT_TRUE(hint);
    const QString waiting = QStringLiteral("The working appears here once you have the answer, or ask to be shown.");
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    EXPECT_EQ(s.text("their_answer"), "none yet");
    EXPECT_EQ(s.text("question_answer"), s.tool().question().answerText());
    EXPECT_EQ(panel->field()->suffix(), s.tool().question().unit);

    panel->field()->setText(QStringLiteral("nothing"));
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), "Not quite. Try again, or use Show me.");
    EXPECT_EQ(s.text("their_answer"), "nothing, not right");
    EXPECT_EQ(working->shownTexts(), QStringList{waiting}) << "a wrong check keeps the working hidden";

    const StaticsQuestion& q = s.tool().question();
    panel->field()->setText(q.answerText());
    panel->checkButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_EQ(panel->verdictText(), QStringLiteral("Right: ") + q.answerText() + u'.');
    EXPECT_EQ(s.text("their_answer"), q.answerText() + QStringLiteral(", right"));
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));

    const int kind = q.kind;
    EXPECT_TRUE(s.harness.tool()->labPress(QStringLiteral("new_question")));
    test::LabHarness::settleWithDeletes();
    EXPECT_NE(s.tool().question().kind, kind);
    EXPECT_EQ(working->shownTexts(), QStringList{waiting});
    panel->showMeButton()->click();
    test::LabHarness::settleWithDeletes();
    EXPECT_TRUE(working->shownTexts().contains(QStringLiteral("THE WORKING")));
}

TEST(StaticsPainters, ReturnAtOnceWithoutRoomAndDrawWithIt) {
    for (const QSize size : {QSize(0, 0), QSize(1, 1), QSize(60, 40), QSize(1280, 800)}) {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        const auto inked = [&image] {
            int count = 0;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4) count += image.pixel(x, y) != qRgb(255, 255, 255);
            return count;
        };
        FieldCache cache;
        const std::vector<std::function<void(QPainter&)>> painters = {
            [&](QPainter& p) { paintCharges(p, QSizeF(size), 2, -3, 10, cache); },
            [&](QPainter& p) { paintScope(p, QSizeF(size), Electroscope{2, -1, true}); },
            [&](QPainter& p) { paintBank(p, QSizeF(size), Bank{Joined::Mixed, {3, 6, 2}, 12}); },
            [&](QPainter& p) { paintPlates(p, QSizeF(size), 400, 0.5, dielectrics()[4]); },
        };
        for (const auto& paint : painters) {
            image.fill(Qt::white);
            {
                QPainter p(&image);
                paint(p);
            }
            if (size.width() == 1280) EXPECT_GT(inked(), 500) << "draws at full size";
            else EXPECT_EQ(inked(), 0) << size.width() << "x" << size.height() << " draws nothing";
        }
    }
}

TEST(StaticsTile, IsRegisteredWithTheCatalogue) {
    test::expectToolView<ElectrostaticsTool>(QStringLiteral("electrostatics"));
    QImage image = test::tileImage(QStringLiteral("electrostatics"), Qt::black);
    EXPECT_EQ(image.pixelColor(200 - 56 + 8, 64 + 8).rgb(), QColor::fromRgba(0xFFFFD27A).rgb()) << "the gold charge";
    EXPECT_EQ(image.pixelColor(200 + 56 - 8, 64 + 8).rgb(), QColor(Qt::white).rgb()) << "the white charge";
}

} // namespace
} // namespace qb::electrostatics
