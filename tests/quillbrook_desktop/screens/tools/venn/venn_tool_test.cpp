#include "quillbrook_desktop/screens/tools/venn/venn_tool.h"

#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "tests/quillbrook_desktop/screens/tools/framed_tool_scene.h"
#include "tests/quillbrook_desktop/screens/tools/tool_checks.h"

#include <QTest>

#include <gtest/gtest.h>

namespace qb::venn {
namespace {

struct VennScene : test::HostedToolScene<VennTool> {
    VennScene() : HostedToolScene(QStringLiteral("venn"), QStringLiteral("Sets and Venn diagrams"), [] { return new VennTool(11); }) {}

    bool shows(const QString& text) const {
        for (StyledLabel* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisibleTo(harness.view()) && label->text() == text) return true;
        return false;
    }
    bool showsStarting(const QString& text) const {
        for (StyledLabel* label : harness.view()->findChildren<StyledLabel*>())
            if (label->isVisibleTo(harness.view()) && label->text().startsWith(text)) return true;
        return false;
    }
    PracticeOption* quizButton(const QString& name) const {
        for (PracticeOption* b : tool().quizButtons())
            if (b->text() == name) return b;
        return nullptr;
    }
    // Picks in the quiz an expression that shades the same regions as the
    // quiz's but is not it, or one that does not; false when there is none.
    bool pickTwin(bool twin) {
        for (PracticeOption* b : tool().quizButtons()) {
            const SetExpr* e = nullptr;
            for (const SetExpr& x : tool().list())
                if (x.name == b->text()) e = &x;
            const bool same = sameShading(e->shaded(), tool().which().shaded());
            if (e->name != tool().which().name && same == twin) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return true;
            }
        }
        return false;
    }
    ChoicesChip* chip(const QString& label) const {
        for (auto* c : harness.view()->findChildren<ChoicesChip*>())
            if (c->text() == label && c->isVisibleTo(harness.view())) return c;
        return nullptr;
    }
};

TEST(VennTool, LabStateOfEachModeMatchesTheGoldenFile) {
    VennScene s;
    const QString mismatch = s.harness.goldenMismatch(QStringLiteral(QB_VENN_GOLDEN_DIR "/venn_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(VennTool, CatalogueOpensItAndDrawsItsTile) {
    test::expectToolAndTile<VennTool>(QStringLiteral("venn"), &drawVennTile);
}

TEST(VennTool, OpensOnTheUnionOfTwoSets) {
    VennScene s;
    EXPECT_EQ(s.tool().screen()->mode(), QStringLiteral("shade"));
    EXPECT_EQ(s.tool().sets(), 2);
    EXPECT_FALSE(s.tool().quiz());
    ASSERT_TRUE(s.chip(QStringLiteral("A ∪ B")));
    EXPECT_TRUE(s.chip(QStringLiteral("A ∪ B"))->isChecked());
    EXPECT_TRUE(s.shows(QStringLiteral("Shaded: B only, A only, both.")));
    EXPECT_FALSE(s.showsStarting(QStringLiteral("A′ ∩ B′ shades")));
    EXPECT_EQ(s.tool().drawing().title, QStringLiteral("A ∪ B"));
    EXPECT_EQ(s.text("shaded"), "A ∪ B: B only, A only, both");
    EXPECT_EQ(s.text("twin"), "no other set in the list");
    EXPECT_TRUE(s.reading("quiz").is_null());
    EXPECT_EQ(s.text("filled"), "none yet");
    EXPECT_EQ(s.text("answer"), "hidden: let them work it out region by region");
}

TEST(VennTool, TwinsAndTheirLawsAcrossBothLists) {
    VennScene s;
    QTest::mouseClick(s.chip(QStringLiteral("(A ∪ B)′")), Qt::LeftButton);
    s.settle();
    EXPECT_TRUE(s.shows(QStringLiteral("A′ ∩ B′ shades exactly the same regions: De Morgan's law.")));
    EXPECT_EQ(s.text("twin"), "A′ ∩ B′: De Morgan's law");
    QTest::mouseClick(s.chip(QStringLiteral("A′")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.text("twin"), "no other set in the list");
    EXPECT_FALSE(s.showsStarting(QStringLiteral("A′ ∩ B′ shades")));

    ASSERT_TRUE(s.set("sets", "Three sets"));
    EXPECT_EQ(s.tool().expression().name, QStringLiteral("A ∩ B ∩ C"));
    EXPECT_TRUE(s.shows(QStringLiteral("Shaded: all three.")));
    QTest::mouseClick(s.chip(QStringLiteral("(A ∪ B) ∩ C")), Qt::LeftButton);
    s.settle();
    EXPECT_TRUE(s.shows(QStringLiteral("Shaded: B and C only, A and C only, all three.")));
    EXPECT_EQ(s.text("twin"), "(A ∩ C) ∪ (B ∩ C): the distributive law");

    // "sets" always brings the list's first; "expression" keeps the one named.
    ASSERT_TRUE(s.set("sets", "2"));
    ASSERT_TRUE(s.set("sets", "3"));
    EXPECT_EQ(s.controlValue("expression"), "A ∩ B ∩ C");
    ASSERT_TRUE(s.set("expression", "A ∩ B′"));
    EXPECT_EQ(s.tool().sets(), 2);
    const QString which = s.tool().which().name;
    ASSERT_TRUE(s.set("expression", "A ∩ (B ∪ C)"));
    EXPECT_EQ(s.tool().sets(), 3);
    EXPECT_EQ(s.tool().which().count, 3);
    EXPECT_NE(s.tool().which().name, which);
    EXPECT_EQ(s.text("twin"), "no other set in the list");
    EXPECT_FALSE(s.set("expression", "A ∪ D"));
}

TEST(VennTool, QuizCountsATwinAsRightAndLocksUntilNext) {
    VennScene s;
    ASSERT_TRUE(s.set("view", "quiz"));
    EXPECT_EQ(s.harness.tool()->labState()["readings"][0]["label"], "Shaded in their quiz (let them choose the set)");
    EXPECT_FALSE(s.text("shaded").contains(':'));
    EXPECT_EQ(s.text("quiz"), "not chosen yet");
    EXPECT_EQ(s.tool().drawing().title, QStringLiteral("Which set is shaded?"));
    EXPECT_EQ(s.tool().drawing().shaded, s.tool().which().shaded());

    // Draw quiz expressions until one has a twin, and pick the twin.
    for (int i = 0; i < 200 && !s.tool().which().twin(); ++i) s.tool().newWhich();
    s.settle();
    ASSERT_TRUE(s.tool().which().twin());
    ASSERT_TRUE(s.pickTwin(true));
    const QString which = s.tool().which().name;
    EXPECT_TRUE(s.shows(QStringLiteral("Right: ") + which + u'.'));
    EXPECT_TRUE(s.text("quiz").endsWith(", right"));
    EXPECT_EQ(s.quizButton(which)->look(), PracticeOption::Look::Right);
    EXPECT_EQ(s.quizButton(which)->fill(), QColor::fromRgba(0xFFDCFCE7));
    EXPECT_EQ(s.quizButton(s.tool().picked()->name)->look(), PracticeOption::Look::Right);
    for (PracticeOption* b : s.tool().quizButtons()) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(s.tool().drawing().title, which);

    // Next: another expression, never the same, and the buttons open again.
    QTest::mouseClick(s.button(QStringLiteral("Next")), Qt::LeftButton);
    s.settle();
    EXPECT_NE(s.tool().which().name, which);
    EXPECT_FALSE(s.tool().picked());
    for (PracticeOption* b : s.tool().quizButtons()) EXPECT_TRUE(b->isEnabled());

    // A wrong pick: pink for it, green for the right ones, its regions listed.
    ASSERT_TRUE(s.pickTwin(false));
    const SetExpr picked = *s.tool().picked();
    EXPECT_EQ(s.quizButton(picked.name)->look(), PracticeOption::Look::WrongPick);
    EXPECT_EQ(s.quizButton(picked.name)->fill(), QColor::fromRgba(0xFFFFF1F3));
    EXPECT_EQ(s.quizButton(s.tool().which().name)->look(), PracticeOption::Look::Right);
    EXPECT_TRUE(s.showsStarting(QStringLiteral("Not quite: ") + picked.name + QStringLiteral(" would shade ")));
    EXPECT_EQ(s.text("quiz"), picked.name + QStringLiteral(", not right"));
    // A wrong pick locks the buttons too, and a second press changes nothing.
    for (PracticeOption* b : s.tool().quizButtons()) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    s.tool().pick(s.tool().which());
    s.settle();
    EXPECT_EQ(s.tool().picked()->name, picked.name);

    // Switching views keeps the quiz and its pick.
    s.set("view", "show");
    s.set("view", "quiz");
    EXPECT_EQ(s.tool().picked()->name, picked.name);
    EXPECT_TRUE(s.reading("quiz").is_string());
    s.set("view", "show");
    EXPECT_TRUE(s.reading("quiz").is_null());
}

TEST(VennTool, NextNeverRepeatsTheQuizExpression) {
    VennScene s;
    for (int sets : {2, 3}) {
        s.set("sets", std::to_string(sets));
        for (int i = 0; i < 200; ++i) {
            const QString before = s.tool().which().name;
            s.tool().newWhich();
            ASSERT_NE(s.tool().which().name, before);
            ASSERT_EQ(s.tool().which().count, sets);
        }
    }
}

TEST(VennTool, ProblemsFillRegionByRegionToTheAnswer) {
    VennScene s;
    ASSERT_TRUE(s.set("mode", "problems"));
    const VennProblem p = s.tool().problem();
    EXPECT_EQ(s.text("problem"), p.text);
    EXPECT_EQ(s.controlState("fill")["label"], "Fill in a region");
    EXPECT_TRUE(s.button(QStringLiteral("Fill in a region")));
    EXPECT_TRUE(s.tool().drawing().values.empty());
    ASSERT_TRUE(s.press("fill"));
    ASSERT_TRUE(s.press("fill"));
    EXPECT_EQ(s.controlState("fill")["label"], "Next region");
    EXPECT_TRUE(s.button(QStringLiteral("Next region")));
    const auto named = [&](int i) {
        return regionName(p.order[i], p.sets, p.names) + QStringLiteral(": ") + QString::number(p.counts.at(p.order[i]));
    };
    EXPECT_EQ(s.text("filled"), named(0) + QStringLiteral("; ") + named(1));
    EXPECT_EQ(s.tool().drawing().values.size(), 2u);
    EXPECT_FALSE(s.tool().drawing().universe);
    EXPECT_EQ(s.text("answer"), "hidden: let them work it out region by region");
    EXPECT_FALSE(s.showsStarting(QStringLiteral("Answer: ")));

    ASSERT_TRUE(s.press("show_all"));
    EXPECT_FALSE(s.button(QStringLiteral("Next region"))->isEnabled());
    EXPECT_FALSE(s.button(QStringLiteral("Show me"))->isEnabled());
    EXPECT_EQ(s.tool().drawing().universe, p.total());
    EXPECT_EQ(int(s.tool().drawing().values.size()), int(p.order.size()));
    EXPECT_TRUE(s.shows(QStringLiteral("Answer: ") + p.answerText()));
    EXPECT_TRUE(s.shows(p.working.last()));
    EXPECT_EQ(s.text("answer"), p.answerText() + QStringLiteral(" (") + p.working.join(u' ') + u')');
    // All filled: "fill" and "show_all" change nothing.
    const QString filled = s.text("filled");
    s.press("fill");
    s.press("show_all");
    EXPECT_EQ(s.text("filled"), filled);

    // Another problem: of another kind, the field, verdict and numbers gone.
    s.tool().answerField()->setText(QStringLiteral("7"));
    QTest::keyClick(s.tool().answerField(), Qt::Key_Return);
    s.settle();
    ASSERT_TRUE(s.press("new_problem"));
    EXPECT_NE(s.tool().problem().kind, p.kind);
    EXPECT_EQ(s.tool().filled(), 0);
    EXPECT_FALSE(s.tool().verdict());
    EXPECT_TRUE(s.tool().answerField()->text().isEmpty());
    EXPECT_TRUE(s.tool().drawing().values.empty());
    EXPECT_FALSE(s.showsStarting(QStringLiteral("Answer: ")));
    EXPECT_FALSE(s.shows(QStringLiteral("THE WORKING")));
}

TEST(VennTool, ARightAnswerShowsTheWorkingBeforeTheRegionsAreFilled) {
    VennScene s;
    s.set("mode", "problems");
    const VennProblem p = s.tool().problem();
    // Not whole numbers, or beyond 64 bits: not right, the working hidden.
    for (const QString& wrong : {QStringLiteral("12.5"), QStringLiteral("1e1"), QStringLiteral("words"),
                                 QStringLiteral("123456789012345678901234567890"), QString()}) {
        s.tool().answerField()->setText(wrong);
        QTest::keyClick(s.tool().answerField(), Qt::Key_Return);
        s.settle();
        EXPECT_TRUE(s.shows(QStringLiteral("Not quite. Fill the diagram in a region at a time."))) << wrong.toStdString();
        EXPECT_FALSE(s.shows(QStringLiteral("THE WORKING")));
        EXPECT_EQ(s.tool().answerField()->text(), wrong);
    }
    s.tool().answerField()->setText(QStringLiteral("  ") + p.answerText() + QStringLiteral(" "));
    QTest::mouseClick(s.button(QStringLiteral("Check")), Qt::LeftButton);
    s.settle();
    EXPECT_TRUE(s.shows(QStringLiteral("Right: ") + p.answerText() + u'.'));
    EXPECT_TRUE(s.shows(QStringLiteral("THE WORKING")));
    EXPECT_FALSE(s.showsStarting(QStringLiteral("Answer: ")));
    EXPECT_TRUE(s.text("answer").startsWith(p.answerText() + QStringLiteral(" (")));
    // Modes keep the problem, the typing and the verdict.
    s.set("mode", "shade");
    s.set("mode", "problems");
    EXPECT_TRUE(s.shows(QStringLiteral("Right: ") + p.answerText() + u'.'));
    EXPECT_EQ(s.tool().answerField()->text().trimmed(), p.answerText());
}

TEST(VennTool, DemonstrationsPlayToTheirEnds) {
    VennScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    test::expectDemoReadings(s, {{{"shaded", "A ∪ B: B only, A only, both"},
                                  {"shaded", "A ∩ B: both"},
                                  {"shaded", "A′: neither, B only"},
                                  {"twin", "A′ ∩ B′: De Morgan's law"}},
                                 {{"shaded", "(A ∪ B) ∩ C: B and C only, A and C only, all three"},
                                  {"twin", "(A ∪ B) ∩ C: the distributive law"}},
                                 {{"filled", ""}, {"filled", ""}, {"answer", ""}}},
                             test::ReadingMatch::startsWith);
    const VennProblem& p = s.tool().problem();
    EXPECT_EQ(s.tool().filled(), int(p.order.size()));
    EXPECT_EQ(s.text("answer"), p.answerText() + QStringLiteral(" (") + p.working.join(u' ') + u')');
}

} // namespace
} // namespace qb::venn
