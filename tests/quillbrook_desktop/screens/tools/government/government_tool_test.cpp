#include "quillbrook_desktop/screens/tools/government/government_paint.h"
#include "quillbrook_desktop/screens/tools/government/government_tool.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_panel.h"
#include "quillbrook_desktop/screens/tools/pattern/tool_screen.h"
#include "quillbrook_desktop/screens/tools/result_views.h"
#include "quillbrook_desktop/screens/tools/tool_widgets.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include "../framed_tool_scene.h"
#include "../tool_checks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qb::government {
namespace {

struct GovernmentScene : test::FramedToolScene<GovernmentTool> {
    explicit GovernmentScene(std::uint64_t seed = 7)
        : FramedToolScene(QStringLiteral("government"), QStringLiteral("Government in action"),
                          [seed] { return new GovernmentTool(seed); }) {}

    void click(const QString& text) {
        QAbstractButton* b = chip(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        b->click();
        settle();
    }
    // The visible texts of plain and styled labels, in the tool's order.
    QStringList shownTexts() const {
        QStringList out;
        for (auto* label : tool().findChildren<QLabel*>())
            if (label->isVisibleTo(&tool()) && !label->text().isEmpty()) out << label->text();
        return out;
    }
    PracticePanel* panel() const { return tool().findChild<PracticePanel*>(); }
    QColor statusColour() const { return tile(s("The bill"))->valueView()->textStyle().color; }
    // Types a value into a slider row's box, as a learner does, and applies it.
    void type(const QString& label, const QString& typed) {
        SliderRow* r = row(label);
        ASSERT_NE(r, nullptr) << label.toStdString();
        QTest::mouseClick(r->valueView(), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(r->typing()) << label.toStdString();
        r->field()->setText(typed);
        QTest::keyClick(r->field(), Qt::Key_Return);
        settle();
    }
};

TEST(GovernmentTool, LabStateOfEachModeMatchesTheGoldenFile) {
    GovernmentScene g;
    const QString mismatch = g.harness.goldenMismatch(QStringLiteral(QB_GOVERNMENT_GOLDEN_DIR "/government_tool.json"));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

TEST(GovernmentTool, OpensOnTheFirstReadingInTheSenate) {
    GovernmentScene g;
    EXPECT_EQ(g.tool().screen()->mode(), s("law"));
    EXPECT_EQ(g.tile(s("Where the bill is"))->value(), s("First reading"));
    EXPECT_TRUE(g.tile(s("Where the bill is"))->note()->startsWith(u"In the Senate the Clerk reads out the bill's title."));
    EXPECT_EQ(g.tile(s("The bill"))->value(), s("On its way"));
    EXPECT_EQ(g.statusColour(), QColor::fromRgba(0xFF0E1233));
    for (const char* chip : {"The Senate", "Passed at second reading", "Passed as it is", "Signs it"})
        EXPECT_TRUE(g.chip(s(chip))->isChecked()) << chip;
    for (const char* chip : {"The House of Representatives", "Defeated at second reading", "Passed with amendments",
                             "Withholds assent"})
        EXPECT_FALSE(g.chip(s(chip))->isChecked()) << chip;
    EXPECT_EQ(g.row(s("Senators voting again"))->valueText(), s("80 senators"));
    EXPECT_EQ(g.row(s("Representatives voting again"))->valueText(), s("250 members"));
    for (const char* row : {"Senators voting again", "Representatives voting again"})
        EXPECT_TRUE(g.row(s(row))->slider()->isEnabled()) << row << ": enabled while the President signs";
    EXPECT_EQ(g.text("status"), s("On its way, stop 1 of 12; it started in the Senate"));
    EXPECT_EQ(g.text("override"), s("two-thirds of each house: 73 of 109 senators and 240 of 360 representatives; set now 80 "
                                    "and 250, enough"));
}

TEST(GovernmentTool, TheBillToItsEndAndTheChoicesThatMoveItsEnd) {
    GovernmentScene g;
    g.click(s("To the end"));
    EXPECT_EQ(g.tile(s("The bill"))->value(), s("Law"));
    EXPECT_EQ(g.statusColour(), QColor::fromRgba(0xFF05603A));
    EXPECT_EQ(g.text("status"), s("Law; it started in the Senate")) << "no stop at the end";
    g.click(s("Next stage"));
    EXPECT_EQ(g.tool().bill().stop, 11) << "Next stage at the last stop changes nothing";

    g.click(s("Withholds assent"));
    EXPECT_EQ(g.tool().bill().stop, 12) << "the end of the longer route";
    EXPECT_EQ(g.tile(s("The bill"))->value(), s("Law")) << "80 and 250 pass it again";
    g.row(s("Representatives voting again"))->slider()->setValue(230);
    g.settle();
    EXPECT_EQ(g.tool().bill().repsVotes, 230);
    EXPECT_EQ(g.tool().bill().stop, 12);
    EXPECT_EQ(g.tile(s("The bill"))->value(), s("Dead"));
    EXPECT_EQ(g.statusColour(), QColor::fromRgba(0xFFC01048));
    EXPECT_EQ(g.text("override").right(12), s(", not enough"));

    // A chip already chosen re-applies its value.
    g.click(s("Withholds assent"));
    EXPECT_EQ(g.tool().bill().stop, 12);
}

TEST(GovernmentTool, AShorterRouteClampsAndALongerOneKeepsThePlace) {
    GovernmentScene g;
    for (int i = 0; i < 5; ++i) g.press("next");
    EXPECT_EQ(g.tool().bill().stop, 5);
    g.click(s("Defeated at second reading"));
    EXPECT_EQ(g.tool().bill().route().size(), 3u);
    EXPECT_EQ(g.tool().bill().stop, 2);
    EXPECT_EQ(g.tile(s("Where the bill is"))->value(), s("Defeated"));
    EXPECT_EQ(g.tile(s("The bill"))->value(), s("Dead"));

    g.click(s("Passed at second reading"));
    g.click(s("Start again"));
    g.press("next");
    g.click(s("Passed with amendments"));
    EXPECT_EQ(g.tool().bill().stop, 1);
    EXPECT_EQ(g.tool().bill().route()[10].id, s("harmonise"));

    g.click(s("The House of Representatives"));
    g.click(s("Start again"));
    EXPECT_TRUE(g.chip(s("The House of Representatives"))->isChecked());
    EXPECT_TRUE(g.text("where").startsWith(u"First reading: In the House of Representatives"));
}

TEST(GovernmentTool, TheOverrideThroughTheLab) {
    GovernmentScene g;
    struct Case {
        int senate, reps;
        const char* ending;
    };
    const Case cases[] = {{73, 240, ", enough"}, {72, 240, ", not enough"}, {73, 239, ", not enough"}};
    ASSERT_TRUE(g.set("president", "withholds"));
    for (const Case& c : cases) {
        ASSERT_TRUE(g.set("senate_votes", c.senate));
        ASSERT_TRUE(g.set("reps_votes", c.reps));
        EXPECT_TRUE(g.text("override").endsWith(s(c.ending))) << c.senate << ' ' << c.reps;
        g.press("end");
        EXPECT_EQ(g.tool().bill().stage().id, s(c.ending) == u", enough" ? s("act") : s("dead"));
        g.press("restart");
    }
    // The house changed at the last stop keeps the bill at its end.
    g.press("end");
    ASSERT_TRUE(g.set("start", "house"));
    EXPECT_TRUE(g.tool().bill().done());
    EXPECT_EQ(g.text("status"), s("Dead; it started in the House of Representatives"));
    EXPECT_FALSE(g.set("senate_votes", "lots"));
}

TEST(GovernmentTool, TypedVotesAtTheTwoThirdsLine) {
    GovernmentScene g;
    g.click(s("Withholds assent"));
    g.click(s("To the end"));
    struct Case {
        const char* senators;
        const char* members;
        const char* status;
        const char* ending;
    };
    const Case cases[] = {
        {"73", "240", "Law", ", enough"},
        {"72", "240", "Dead", ", not enough"},
        {"73", "239", "Dead", ", not enough"},
        {"109", "360", "Law", ", enough"},
    };
    for (const Case& c : cases) {
        g.type(s("Senators voting again"), s(c.senators));
        g.type(s("Representatives voting again"), s(c.members));
        EXPECT_EQ(g.row(s("Senators voting again"))->valueText(), s(c.senators) + s(" senators"));
        EXPECT_EQ(g.row(s("Representatives voting again"))->valueText(), s(c.members) + s(" members"));
        EXPECT_TRUE(g.text("override").endsWith(s(c.ending))) << c.senators << ' ' << c.members;
        EXPECT_TRUE(g.tool().bill().done()) << "the bill stays at its end";
        EXPECT_EQ(g.tile(s("The bill"))->value(), s(c.status)) << c.senators << ' ' << c.members;
    }
    // Past the house's size the row holds the value at its most.
    g.type(s("Senators voting again"), s("150"));
    EXPECT_EQ(g.tool().bill().senateVotes, 109);
}

TEST(GovernmentTool, ChecksSectionsAndFeatures) {
    GovernmentScene g;
    g.set("mode", "checks");
    QStringList texts = g.shownTexts();
    EXPECT_EQ(g.tile(s("The powers"))->value(), s("Separated"));
    const qsizetype executive = texts.indexOf(s("THE LEGISLATURE CHECKS THE EXECUTIVE"));
    const qsizetype judiciary = texts.indexOf(s("THE LEGISLATURE CHECKS THE JUDICIARY"));
    ASSERT_GE(executive, 0);
    ASSERT_EQ(judiciary, executive + 6) << "five checks on the executive";
    EXPECT_TRUE(texts[executive + 1].contains(u"Approves the budget"));
    EXPECT_TRUE(texts[judiciary + 3].contains(u"Makes the laws courts apply"));
    EXPECT_EQ(texts.size() - judiciary - 1, 3) << "three on the judiciary";
    EXPECT_TRUE(texts.contains(s("FEATURES OF THE PRESIDENTIAL SYSTEM")));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const QString& t) { return presidentialFeatures().contains(t); }),
              6);

    // The system alone changes: the sections follow it for the same arm.
    g.set("system", "parliamentary");
    texts = g.shownTexts();
    const qsizetype fusedExecutive = texts.indexOf(s("THE LEGISLATURE CHECKS THE EXECUTIVE"));
    ASSERT_GE(fusedExecutive, 0);
    EXPECT_TRUE(texts[fusedExecutive + 1].contains(u"Vote of no confidence"));
    EXPECT_EQ(texts.indexOf(s("THE LEGISLATURE CHECKS THE JUDICIARY")), fusedExecutive + 4) << "three on the executive";
    EXPECT_TRUE(texts[fusedExecutive + 5].contains(u"Changes the law"));
    EXPECT_FALSE(texts.contains(s("FEATURES OF THE PRESIDENTIAL SYSTEM")));

    g.set("arm", "judiciary");
    texts = g.shownTexts();
    EXPECT_EQ(g.tile(s("The powers"))->value(), s("Fused"));
    const qsizetype onLegislature = texts.indexOf(s("THE JUDICIARY CHECKS THE LEGISLATURE"));
    ASSERT_GE(onLegislature, 0);
    EXPECT_EQ(texts[onLegislature + 1], s("None: parliamentary supremacy. No court can set aside an Act of Parliament."));
    EXPECT_EQ(texts[onLegislature + 2], s("THE JUDICIARY CHECKS THE EXECUTIVE"));
    EXPECT_TRUE(texts[onLegislature + 3].contains(u"Judicial review"));
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const QString& t) { return parliamentaryFeatures().contains(t); }),
              7);
    EXPECT_TRUE(g.text("checks").startsWith(u"The judiciary (the courts) interprets laws. Its checks: Judicial review (on "
                                            "the executive): "));
    EXPECT_TRUE(g.text("powers").startsWith(u"Parliamentary, as in Britain: fusion of powers. The head of state"));
}

TEST(GovernmentTool, ElectionsTableSecondBallotsAndTheProportionalLines) {
    GovernmentScene g;
    g.set("mode", "elections");
    EXPECT_EQ(g.text("votes"), s("A 38.7%, B 37.2%, C 17.8%, D 6.4% of 500,000 votes"));
    EXPECT_EQ(g.text("seats"), s("Simple majority: A 7, B 3, C 0, D 0 of 10"));
    QStringList texts = g.shownTexts();
    for (const char* share : {"38.7%", "37.2%", "17.8%", "6.4%"}) EXPECT_TRUE(texts.contains(s(share))) << share;
    EXPECT_EQ(g.tile(s("Second ballots")), nullptr);

    g.set("voting", "absolute");
    EXPECT_EQ(g.text("seats"), s("Absolute majority: A 0, B 0, C 0, D 0 of 10; second ballots needed in 10"));
    ASSERT_NE(g.tile(s("Second ballots")), nullptr);
    EXPECT_EQ(g.tile(s("Second ballots"))->value(), s("10"));
    EXPECT_TRUE(g.text("quota").startsWith(u"Quota 500,000 ÷ 10 = 50,000;")) << "the working also off screen";
    g.set("result", "landslide");
    EXPECT_EQ(g.tile(s("Second ballots"))->value(), s("1"));
    EXPECT_TRUE(g.text("seats").startsWith(u"Absolute majority: A 9,"));

    g.set("result", "close");
    g.set("voting", "pr");
    EXPECT_EQ(g.tile(s("Second ballots")), nullptr);
    EXPECT_EQ(g.text("seats"), s("Proportional representation: A 4, B 4, C 2, D 0 of 10"));
    QStringList lines;
    for (auto* line : g.tool().findChildren<WorkingLine*>())
        if (line->isVisibleTo(&g.tool())) lines << line->textView()->labRawText();
    EXPECT_EQ(lines, QStringList({"500,000 ÷ 10 = 50,000", "193,280 = 3 full, 43,280 left", "185,900 = 3 full, 35,900 left",
                                  "88,880 = 1 full, 38,880 left", "31,940 = 0 full, 31,940 left", "A, C, B"}));

    g.set("voting", "simple");
    ASSERT_TRUE(g.set("swing", -3));
    EXPECT_EQ(g.row(s("Swing from A to B"))->valueText(), s("−3 points"));
    EXPECT_TRUE(g.text("map").startsWith(u"1: A 43%; 2: A 40%;")) << g.text("map").toStdString();
    g.set("swing", 3);
    EXPECT_EQ(g.row(s("Swing from A to B"))->valueText(), s("+3 points"));
    g.set("swing", 0);
    EXPECT_EQ(g.row(s("Swing from A to B"))->valueText(), s("0 points"));
    EXPECT_EQ(g.text("map"), s("1: A 40%; 2: B 40%; 3: A 42%; 4: A 39%; 5: B 41%; 6: A 41%; 7: A 38%; 8: B 42%; 9: A 40%; "
                               "10: A 39%"));
}

TEST(GovernmentTool, PractiseTakesOnePickThenExplains) {
    GovernmentScene g;
    g.set("mode", "practise");
    EXPECT_EQ(g.text("their_answer"), s("none yet"));
    EXPECT_TRUE(g.shownTexts().contains(s("The explanation appears here once you answer.")));
    const GovQuestion q = g.tool().question();
    test::expectWrongPickLocksTheOptions(g, q);
    const QStringList texts = g.shownTexts();
    EXPECT_TRUE(texts.contains(s("WHY")));
    EXPECT_TRUE(texts.contains(q.working.first()));
    for (int i = 0; i < 40; ++i) {
        const int kind = g.tool().question().kind;
        ASSERT_TRUE(g.press("new_question"));
        EXPECT_NE(g.tool().question().kind, kind);
        EXPECT_EQ(g.text("their_answer"), s("none yet"));
    }
}

TEST(GovernmentTool, EveryModeKeepsItsChoicesAcrossSwitches) {
    GovernmentScene g;
    g.click(s("Withholds assent"));
    for (int i = 0; i < 3; ++i) g.click(s("Next stage"));
    g.click(s("Checks"));
    g.click(s("Parliamentary (Britain)"));
    g.click(s("The judiciary"));
    g.click(s("Elections"));
    g.click(s("A landslide"));
    g.click(s("Absolute majority"));
    g.click(s("Practise"));
    const GovQuestion q = g.tool().question();
    g.panel()->options()[0]->click();
    g.settle();
    const QString answered = g.text("their_answer");

    g.click(s("Laws"));
    EXPECT_EQ(g.tool().bill().stop, 3);
    EXPECT_EQ(g.tile(s("Where the bill is"))->value(), s("Report stage"));
    EXPECT_TRUE(g.chip(s("Withholds assent"))->isChecked());
    g.click(s("Checks"));
    EXPECT_TRUE(g.chip(s("Parliamentary (Britain)"))->isChecked());
    EXPECT_TRUE(g.chip(s("The judiciary"))->isChecked());
    EXPECT_EQ(g.tile(s("The powers"))->value(), s("Fused"));
    g.click(s("Elections"));
    EXPECT_TRUE(g.chip(s("A landslide"))->isChecked());
    EXPECT_TRUE(g.chip(s("Absolute majority"))->isChecked());
    EXPECT_EQ(g.tile(s("Second ballots"))->value(), s("1"));
    g.click(s("Practise"));
    EXPECT_EQ(g.tool().question().text, q.text);
    EXPECT_EQ(g.text("their_answer"), answered);
    for (auto* option : g.panel()->options()) EXPECT_FALSE(option->isEnabled()) << "still answered";
}

TEST(GovernmentTool, TheMarkerSlidesAndTheArmsMorphOnTheFakeClock) {
    test::DesktopMotion desktop;
    GovernmentScene g;
    test::MotionPrefs prefs(true);
    g.provideMotion(prefs);
    g.press("next");
    EXPECT_TRUE(g.tool().moving());
    const int rebuilds = g.tool().rebuildCount();
    g.frame(325);
    EXPECT_NEAR(g.tool().marker(), 0.5, 1e-9) << "halfway in time is halfway on the cubic";
    g.frame(160);
    EXPECT_GT(g.tool().marker(), 0.5);
    EXPECT_LT(g.tool().marker(), 1);
    g.frame(165);
    EXPECT_DOUBLE_EQ(g.tool().marker(), 1) << "650 ms in all";
    EXPECT_FALSE(g.tool().moving());
    EXPECT_FALSE(g.tickers.active(FrameClock::kFrameMs)) << "the frame timer stops once still";
    EXPECT_EQ(g.tool().rebuildCount(), rebuilds) << "frames repaint the drawing only";

    // A new target mid-slide starts from where the marker is.
    g.press("end");
    g.frame(100);
    const double mid = g.tool().marker();
    g.press("restart");
    g.frame(0);
    EXPECT_NEAR(g.tool().marker(), mid, 1e-9);
    g.frame(650);
    EXPECT_DOUBLE_EQ(g.tool().marker(), 0);

    g.set("mode", "checks");
    g.set("system", "parliamentary");
    g.frame(350);
    EXPECT_NEAR(g.tool().morph(), 0.5, 1e-9);
    g.frame(349);
    EXPECT_LT(g.tool().morph(), 1);
    g.frame(1);
    EXPECT_DOUBLE_EQ(g.tool().morph(), 1) << "700 ms in all";
}

TEST(GovernmentTool, WithMotionOffBothJump) {
    GovernmentScene g;
    test::MotionPrefs prefs(false);
    g.provideMotion(prefs);
    g.press("end");
    EXPECT_DOUBLE_EQ(g.tool().marker(), 11);
    g.set("system", "parliamentary");
    EXPECT_DOUBLE_EQ(g.tool().morph(), 1);
    EXPECT_FALSE(g.tool().moving());
    EXPECT_FALSE(g.tickers.active(FrameClock::kFrameMs));
}

TEST(GovernmentTool, TheDemonstrationsPlayToTheirEnds) {
    GovernmentScene g;
    const QStringList problems = g.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    test::expectDemoReadings(g, {
        {{"where", s("First reading: In the Senate")}, {"where", s("Second reading")}, {"where", s("Committee stage")},
         {"status", s("Law; it started in the Senate")}},
        {{"override", s("two-thirds")}, {"status", s("Law;")}, {"status", s("Dead;")}},
        {{"checks", s("The legislature (the National Assembly)")}, {"checks", s("The judiciary (the courts) interprets laws. "
                                                                                "Its checks: Judicial review of laws")},
         {"powers", s("Parliamentary, as in Britain")}},
        {{"seats", s("Simple majority: A 6, B 4, C 0, D 0")}, {"seats", s("Proportional representation: A 4, B 4, C 2")},
         {"seats", s("Simple majority: A 5, B 3, C 0, D 2")}},
    });
    EXPECT_EQ(g.tool().screen()->mode(), s("elections")) << "a demonstration leaves the tool where it ended";
}

TEST(GovernmentTool, TheVetoDemoReachesTheOverrideAfterADefeat) {
    GovernmentScene g;
    g.click(s("Defeated at second reading"));
    const std::vector<LabDemo> demos = g.tool().labDemos();
    g.play(demos[1].steps[0]);
    EXPECT_TRUE(g.tool().bill().passesSecondReading);
    EXPECT_EQ(g.tool().bill().stage().id, s("act"));
    EXPECT_EQ(g.tool().bill().route()[11].id, s("override"));
}

TEST(GovernmentTile, IsRegisteredWithTheCatalogue) {
    const QImage image = test::expectToolAndTile<GovernmentTool>(QStringLiteral("government"), &drawGovernmentTile);
    // The gold dome above the beam, on the centre line.
    EXPECT_EQ(image.pixelColor(160, int(0.4 * 140) - 10).rgb(), QColor::fromRgba(0xFFFFD27A).rgb());
    EXPECT_EQ(image.pixelColor(160 - 54 + 4, int(0.4 * 140) + 30).rgb(), QColor(Qt::white).rgb()) << "the first column";
}

} // namespace
} // namespace qb::government
