#include "tool_host_fixture.h"

#include "quillbrook_desktop/tessel/panel.h"
#include "quillbrook_desktop/widgets/bounded_text_edit.h"
#include "quillbrook_desktop/theme/prefs_scope.h"
#include "testkit/desktop_motion.h"
#include "testkit/manual_animations.h"

#include "quillbrook/core/qbm/qbm_view.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::Assistant;
using test::HostScene;
using test::SpotTool;

std::vector<LabStep> oneStep(const QString& point = QStringLiteral("top")) {
    return {SpotTool::say(QStringLiteral("Look here."), point)};
}

Json scriptCard(const QString& tool) {
    return Json{{"type", "lab"},
                {"kind", "lab_script"},
                {"label", "Squeeze"},
                {"params", {{"tool", tool}, {"steps", Json::array({{{"say", "Look"}, {"point", "top"}}})}}}};
}

// Provides preferences with animations on or off to the window.
auto withPrefs(test::MotionPrefs& prefs) {
    return [&prefs](QWidget& window) { PrefsScope::provide(&window, prefs.get()); };
}

TEST(ToolHost, PanelSitsBesideFromTwelveHundredPixelsAndOverTheToolBelow) {
    for (const int width : {1199, 1200}) {
        SCOPED_TRACE(width);
        const bool wide = width >= ToolHost::kWideFrom;
        Assistant a;
        HostScene s(width);
        EXPECT_EQ(s.host->wide(), wide);
        s.host->open(true);
        s.settle();
        ASSERT_TRUE(s.host->panelBox() && s.host->panelBox()->isVisible());
        EXPECT_EQ(s.host->panelBox()->geometry(), QRect(width - 400, 0, 400, 800));
        EXPECT_EQ(s.host->stack()->width(), wide ? width - 400 : width) << "beside it narrows the tool";
        EXPECT_EQ(s.host->panelBox()->findChild<QWidget*>("toolPanelDivider")->isVisible(), wide);

        s.start({SpotTool::say(QStringLiteral("Watch."), QStringLiteral("top"))});
        EXPECT_EQ(s.host->panelBox()->isVisible(), wide) << "a narrow window hides the panel while a script plays";
        EXPECT_TRUE(s.host->panelOpen());
        s.host->controller()->stop();
        s.settle();
        EXPECT_TRUE(s.host->panelBox()->isVisible()) << "and brings it back at the end";
    }
}

TEST(ToolHost, EscStopsTheScriptFirstThenClosesThePanelUnlessTheFocusedWidgetTakesIt) {
    Assistant a;
    HostScene s;
    s.host->open(true);
    s.start(oneStep());
    ASSERT_TRUE(s.host->controller()->playing());

    s.key(s.tool->field, Qt::Key_Escape);
    EXPECT_EQ(s.tool->field->escapes, 1);
    EXPECT_TRUE(s.host->controller()->playing()) << "a field that keeps Esc keeps it";

    s.key(s.tool->bump, Qt::Key_Escape);
    EXPECT_FALSE(s.host->controller()->playing());
    EXPECT_TRUE(s.host->panelOpen()) << "only the script stops";
    s.key(s.tool->bump, Qt::Key_Escape);
    EXPECT_FALSE(s.host->panelOpen());
    EXPECT_FALSE(s.host->controller()->tesselOpen());
    s.key(s.tool->bump, Qt::Key_Escape);  // nothing left to do
    EXPECT_FALSE(s.host->panelOpen());
}

TEST(ToolHost, CtrlJTogglesThePanelOnEveryRepeatOnlyWithAnAssistant) {
    {
        Assistant a;
        HostScene s;
        const bool expected[] = {true, false, true};
        for (int i = 0; i < 3; ++i) {
            s.key(s.tool->bump, Qt::Key_J, Qt::ControlModifier, i > 0);
            EXPECT_EQ(s.host->panelOpen(), expected[i]) << i;
            EXPECT_EQ(s.host->controller()->tesselOpen(), expected[i]);
        }
        s.key(s.tool->bump, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(s.host->panelOpen()) << "Ctrl+Shift+J is not the binding";

        // Typing in the panel, Ctrl+J (a line feed as text) still closes it.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_J, Qt::ControlModifier, QStringLiteral("\n"));
        QCoreApplication::sendEvent(s.host->panel()->input(), &typed);
        EXPECT_FALSE(s.host->panelOpen());
    }
    HostScene alone;
    alone.key(alone.tool->bump, Qt::Key_J, Qt::ControlModifier);
    EXPECT_FALSE(alone.host->panelOpen());
    EXPECT_EQ(alone.host->panelBox(), nullptr);
    EXPECT_FALSE(alone.host->controller()->onAsk()) << "no assistant, no ask button";
}

TEST(ToolHost, APressOnTheToolStopsTheScriptAndStillReachesIt) {
    HostScene s;
    s.start(oneStep());
    ASSERT_TRUE(s.host->narration()->isVisible());

    QTest::mouseClick(s.host->narration(), Qt::LeftButton, {}, QPoint(8, 8));
    s.settle();
    EXPECT_TRUE(s.host->controller()->playing()) << "the bubble is not the tool";

    QTest::mouseClick(s.tool->bump, Qt::LeftButton);
    s.settle();
    EXPECT_FALSE(s.host->controller()->playing());
    EXPECT_EQ(s.tool->bumps, 1) << "the press was not consumed";

    s.start(oneStep());
    QTest::mouseClick(s.host->narration()->stopButton(), Qt::LeftButton);
    s.settle();
    EXPECT_FALSE(s.host->controller()->playing()) << "the bubble's Stop";
    EXPECT_FALSE(s.host->narration()->isVisible());
    EXPECT_FALSE(s.host->ringLayer()->isVisible());
    EXPECT_NE(s.host->pulse()->state(), QAbstractAnimation::Running);
}

TEST(ToolHost, RegistersAStudentsToolAndUnwindsNestedRegistrationsInOrder) {
    Assistant a;
    a.ui->tool = TesselTool{QStringLiteral("before"), QStringLiteral("Before"), nullptr, {}};
    auto first = std::make_unique<ToolHost>("first", "First", new SpotTool);
    ASSERT_TRUE(a.ui->tool);
    EXPECT_EQ(a.ui->tool->id, "first");
    EXPECT_EQ(a.ui->tool->controller, first->controller());
    EXPECT_TRUE(first->controller()->onAsk());

    auto second = std::make_unique<ToolHost>("second", "Second", new SpotTool);
    EXPECT_EQ(a.ui->tool->id, "second");
    second.reset();
    EXPECT_EQ(a.ui->tool->id, "first");
    first.reset();
    EXPECT_EQ(a.ui->tool->id, "before");

    // Closed out of order, a host leaves a later host's registration alone.
    first = std::make_unique<ToolHost>("first", "First", new SpotTool);
    second = std::make_unique<ToolHost>("second", "Second", new SpotTool);
    first.reset();
    EXPECT_EQ(a.ui->tool->id, "second");

    // TesselUi::show opens the registered host's own panel.
    a.ui->show();
    EXPECT_TRUE(second->panelOpen());
    EXPECT_FALSE(a.ui->open()) << "not the shell's panel";
}

TEST(ToolHost, ATeachersAssistantRegistersNothingButCtrlJStillOpensThePanel) {
    Assistant a(/*teacher=*/true);
    HostScene s;
    EXPECT_FALSE(a.ui->tool);
    EXPECT_FALSE(s.host->registration());
    EXPECT_FALSE(s.host->controller()->onAsk());
    s.key(s.tool->bump, Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(s.host->panelOpen());
    EXPECT_TRUE(s.host->panelBox()->isVisible());
}

TEST(ToolHost, APendingScriptForThisToolStartsAfterTheFirstFrame) {
    {
        Assistant a;
        a.ui->pending = std::make_pair(TesselCard::fromJson(scriptCard("spot")), std::nullopt);
        HostScene s;
        ASSERT_TRUE(test::waitUntil([&] { return s.host->controller()->playing(); }));
        EXPECT_FALSE(a.ui->pending);
        EXPECT_EQ(s.host->narration()->titleText(), "Squeeze");
    }
    Assistant a;
    a.ui->pending = std::make_pair(TesselCard::fromJson(scriptCard("other")), std::nullopt);
    HostScene s;
    EXPECT_TRUE(a.ui->pending) << "a script for another tool stays pending";
    EXPECT_FALSE(s.host->controller()->playing());
}

TEST(ToolHost, TheBubbleStandsAtTheBottomRightOfTheSidePanelsColumn) {
    test::MotionPrefs still(false);
    HostScene s(900, 800, withPrefs(still));
    for (const char* target : {"low_left", "low_right", "top"}) {
        s.start(oneStep(QString::fromLatin1(target)));
        const QRect bottom = s.host->narration()->geometry();
        EXPECT_EQ(bottom.bottom() + 1, 800 - 18) << target;
        EXPECT_EQ(bottom.left(), 426 + (900 - 426 - 16 - bottom.width()) / 2) << target;
    }
}

// How many sentences the bubble draws now: its word views with any opacity.
int sentencesDrawn(ToolNarration* n) {
    int drawn = 0;
    for (QbmView* v : n->findChildren<QbmView*>()) {
        const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(v->graphicsEffect());
        if (v->isVisibleTo(n) && (!effect || effect->opacity() > 0)) ++drawn;
    }
    return drawn;
}

TEST(ToolHost, AStepChangeNeverDrawsTwoSentencesAtOnce) {
    test::DesktopMotion desktop;
    test::ManualAnimations clock;
    test::MotionPrefs prefs(true);
    HostScene s(1280, 800, withPrefs(prefs));
    s.start({SpotTool::say("The first sentence is here.", "top"), SpotTool::say("A second one follows.", "top")});
    ASSERT_TRUE(s.time.run([&] { return s.host->controller()->stepIndex() == 1; }));
    s.settle();
    ToolNarration* n = s.host->narration();
    bool crossed = false;
    for (int t = 0; t <= ToolNarration::kFadeMs + 20; t += 10) {
        crossed = crossed || n->crossing();
        EXPECT_LE(sentencesDrawn(n), 1) << t << " ms into the change";
        clock.advanceBy(10);
    }
    EXPECT_TRUE(crossed) << "with motion the change is animated";
    EXPECT_EQ(sentencesDrawn(n), 1);
    EXPECT_EQ(n->saidMarkup(), "A second one follows.");
}

// The bubble takes a band of its own under the tool: whatever it points
// at, nothing of the tool lies under it, and the tool has the whole host
// back once the script ends.
TEST(ToolHost, TheBubbleSitsUnderTheToolNeverOverIt) {
    test::MotionPrefs still(false);
    for (const int width : {900, 1280}) {
        HostScene s(width, 800, withPrefs(still));
        for (const char* target : {"top", "low_left", "low_right"}) {
            const auto done = s.start({SpotTool::say("Look at this one, and read what it says.", target),
                                       SpotTool::say("Short.", target)});
            for (int step = 0; step < 2; ++step) {
                ASSERT_TRUE(s.time.run([&] { return s.host->controller()->stepIndex() == step; }));
                s.settle();
                ASSERT_TRUE(s.host->narration()->isVisible());
                const QRect bubble = s.host->narration()->geometry();
                EXPECT_FALSE(bubble.intersects(s.tool->geometry()))
                    << width << " px, pointing at " << target << ", step " << step;
                EXPECT_GE(s.tool->height(), 800 - 200) << "the tool keeps the rest of the host";
            }
            ASSERT_TRUE(s.time.run([&] { return *done; }));
            s.settle();
            EXPECT_EQ(s.tool->geometry(), QRect(0, 0, width, 800)) << width << " px, after " << target;
        }
    }
}

TEST(ToolHost, TheBubbleCountsStepsAndNamesTheScriptOrTheAssistant) {
    test::MotionPrefs still(false);
    Assistant a;
    a.routes.setState(test::FakeTesselRoutes::availableState({{"name", "Zara"}}));
    test::runTask(a.ui->tessel().load());
    HostScene s(1280, 800, withPrefs(still));
    s.start({SpotTool::say("One."), SpotTool::say("Two."), SpotTool::say("Three.")}, QStringLiteral("Three steps"));
    ASSERT_TRUE(s.time.run([&] { return s.host->controller()->stepIndex() == 1; }));
    s.settle();
    ToolNarration* n = s.host->narration();
    EXPECT_EQ(n->titleText(), "Three steps");
    EXPECT_EQ(n->countText(), "2 of 3");
    EXPECT_DOUBLE_EQ(n->progress(), 2.0 / 3);
    EXPECT_EQ(n->saidMarkup(), "Two.");

    s.start(oneStep(), std::nullopt);
    EXPECT_EQ(n->titleText(), "Zara is showing you");
    EXPECT_EQ(n->countText(), "1 of 1");

    s.start({LabStep{.point = QStringLiteral("top"), .wait = 2000}});
    EXPECT_FALSE(n->isVisible()) << "a script that says nothing shows no bubble";
    EXPECT_TRUE(s.host->ringLayer()->isVisible());
}

TEST(ToolHost, ReducedMotionFromThePreferencesJumpsAndKeepsTheRingStill) {
    test::DesktopMotion desktop;
    test::ManualAnimations clock;
    test::MotionPrefs prefs(true);
    HostScene s(900, 800, withPrefs(prefs));
    EXPECT_TRUE(s.host->controller()->motion());
    s.start({SpotTool::say("Low left.", "low_left"), SpotTool::say("Low right.", "low_right")});
    ASSERT_TRUE(s.time.run([&] { return s.host->controller()->stepIndex() == 1; }));
    s.settle();
    clock.advanceBy(ToolNarration::kFadeMs / 2);
    EXPECT_TRUE(s.host->narration()->crossing()) << "with motion the words change in a fade";
    clock.advanceBy(ToolNarration::kFadeMs);
    EXPECT_FALSE(s.host->narration()->crossing());

    prefs.get()->update({.animations = false});
    s.settle();
    EXPECT_FALSE(s.host->controller()->motion()) << "the preference is carried over at once";
    s.start({SpotTool::say("One.", "top"), SpotTool::say("Two.", "top")});
    EXPECT_DOUBLE_EQ(s.host->narration()->progress(), 0.5) << "the bar jumps";
    ASSERT_TRUE(s.time.run([&] { return s.host->controller()->stepIndex() == 1; }));
    s.settle();
    EXPECT_FALSE(s.host->narration()->crossing()) << "the words change at once";
    EXPECT_EQ(s.host->narration()->saidMarkup(), "Two.");

    // The pulse still runs, but the ring does not breathe.
    const QImage a = s.host->ringLayer()->grab().toImage();
    clock.advanceBy(ToolHost::kPulseMs / 4);
    s.settle();
    EXPECT_EQ(s.host->ringLayer()->grab().toImage(), a);
}

TEST(ToolHost, APulseFrameRepaintsTheRingLayerAndNeverTheTool) {
    test::DesktopMotion desktop;
    test::ManualAnimations clock;
    test::MotionPrefs prefs(true);
    HostScene s(1280, 800, withPrefs(prefs));
    // No words, so no bubble (whose face moves on its own).
    s.start({LabStep{.point = QStringLiteral("top"), .wait = 5000}});
    ASSERT_TRUE(s.host->ringLayer()->isVisible());
    for (int i = 0; i < 5; ++i) {  // let the first frames settle
        clock.advanceBy(16);
        s.settle();
    }

    struct Counter : QObject {
        QWidget* tool;
        QWidget* ring;
        int toolPaints = 0, ringPaints = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            auto* w = qobject_cast<QWidget*>(o);
            if (w == ring) ++ringPaints;
            else if (w && (w == tool || tool->isAncestorOf(w))) ++toolPaints;
            return false;
        }
    } counter;
    counter.tool = s.tool;
    counter.ring = s.host->ringLayer();
    qApp->installEventFilter(&counter);
    const QImage before = s.host->ringLayer()->grab().toImage();
    counter.ringPaints = 0;
    for (int i = 0; i < 20; ++i) {
        clock.advanceBy(16);
        s.settle();
    }
    qApp->removeEventFilter(&counter);
    EXPECT_GT(counter.ringPaints, 5);
    EXPECT_EQ(counter.toolPaints, 0);
    EXPECT_NE(s.host->ringLayer()->grab().toImage(), before) << "the ring breathes";
}

TEST(ToolHost, TheRingShowsWhatTheToolPaintsBesideIt) {
    test::MotionPrefs still(false);  // a ring that does not breathe
    HostScene s(1280, 800, withPrefs(still));
    s.start({LabStep{.point = QStringLiteral("top"), .wait = 5000}});
    ASSERT_TRUE(s.host->ringLayer()->geometry().intersects(s.tool->near->geometry()));
    const QImage before = s.host->ringLayer()->grab().toImage();
    s.tool->near->setText(QStringLiteral("WWWWWWWWWWWWWWWWWW"));
    s.settle();
    EXPECT_NE(s.host->ringLayer()->grab().toImage(), before) << "its copy of the tool was renewed";

    // A widget wholly under the band, which gets no paint event of its own
    // there, is left uncovered and shows its change.
    const QRect tiny(s.tool->tiny->mapTo(&s.window, QPoint(0, 0)), s.tool->tiny->size());
    ASSERT_TRUE(s.host->ringLayer()->geometry().contains(tiny));
    const QImage shown = s.window.grab(tiny).toImage();
    s.tool->tiny->setText(QStringLiteral("9"));
    s.settle();
    EXPECT_NE(s.window.grab(tiny).toImage(), shown);
}

TEST(ToolHost, TakesTheFocusUnlessSomethingInsideHasIt) {
    HostScene s;
    s.tool->field->setFocus();
    s.host->takeFocus();
    EXPECT_EQ(s.window.focusWidget(), s.tool->field);
    s.tool->field->clearFocus();
    s.host->takeFocus();
    EXPECT_EQ(s.window.focusWidget(), s.host);
    EXPECT_EQ(s.host->focusPolicy(), Qt::NoFocus) << "Tab never stops on the host";
}

} // namespace
} // namespace qb
