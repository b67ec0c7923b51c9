#include "quillbrook_desktop/lab/lab_controller.h"

#include "quillbrook/core/completer.h"
#include "quillbrook_desktop/lab/tool_lab.h"
#include "testkit/lab_harness.h"
#include "testkit/lab_sample_tool.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <stdexcept>

namespace qb {
namespace {

using test::LabHarness;
using test::LabSampleTool;

LabStep step(const char* json) { return LabStep::fromJson(Json::parse(json)); }

// Every change the controller announces: when, and what it points at.
struct Pointing {
    qint64 at;
    QString pointed;  // "" for none
    bool operator==(const Pointing&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pointing& p) {
    return os << p.at << ":" << (p.pointed.isEmpty() ? "-" : p.pointed.toStdString());
}

class LabPlayerTest : public ::testing::Test {
protected:
    LabPlayerTest() {
        QObject::connect(&harness.controller(), &LabController::changed, [this] {
            const QString now = harness.controller().pointed().value_or(QString());
            if (pointings.empty() || pointings.back().pointed != now) pointings.push_back({elapsed(), now});
        });
        start = harness.time().nowMs();
    }

    qint64 elapsed() { return harness.time().nowMs() - start; }
    LabSampleTool& tool() { return *static_cast<LabSampleTool*>(harness.view()); }

    LabHarness harness{[] { return new LabSampleTool(); }};
    qint64 start = 0;
    std::vector<Pointing> pointings;
};

TEST_F(LabPlayerTest, ASaidTextIsHeldByItsLength) {
    struct Row {
        int characters;
        qint64 held;
    };
    for (const Row row : {Row{10, 1600}, Row{40, 2600}, Row{200, 7000}, Row{50, 3280}}) {
        const qint64 from = harness.time().nowMs();
        harness.play({LabStep{.say = QString(row.characters, QLatin1Char('a'))}});
        // The last said text stays 1500 ms (38 slices) after the last step.
        EXPECT_EQ(harness.time().nowMs() - from, row.held + 1520) << row.characters;
    }
    EXPECT_FALSE(harness.controller().playing());
    EXPECT_FALSE(harness.controller().said());
}

TEST_F(LabPlayerTest, SpeechIsWaitedForExactly) {
    std::vector<int> spoken;
    auto speak = [&](int index) -> QCoro::Task<void> {
        spoken.push_back(index);
        return harness.time().sleeper()(1234);
    };
    harness.play({step(R"({"say": "One"})"), step(R"({"wait": 100})"), step(R"({"say": "Three"})")}, std::nullopt, {}, speak);
    EXPECT_EQ(spoken, (std::vector<int>{0, 2}));
    EXPECT_EQ(elapsed(), 1234 + 120 + 1234 + 920);  // the waits in whole 40-ms slices: 900 ms after speech is 920
}

TEST_F(LabPlayerTest, EachPartOfAStepPointsAndPauses) {
    struct Row {
        const char* name;
        const char* step;
        std::vector<Pointing> expected;
        qint64 total;
    };
    const Row rows[] = {
        {"says and points: pointed while saying, no extra pause",
         R"({"say": "Look at this", "point": "pressure"})", {{0, "pressure"}, {1600, ""}}, 1600 + 1520},
        {"only points", R"({"point": "pressure"})", {{0, "pressure"}, {1520, ""}}, 1520 + 1520},
        {"says, sets and points: set first, then pointed while saying",
         R"({"say": "Now the gas", "set": {"gas": "Neon"}, "point": "pressure"})",
         {{0, "gas"}, {680, "pressure"}, {2280, ""}}, 2280 + 1520},
        {"says, presses and points: said, pressed, then pointed again",
         R"({"say": "Start again", "press": "reset", "point": "pressure"})",
         {{0, "pressure"}, {1600, "reset"}, {2080, ""}, {2800, "pressure"}, {4320, ""}}, 4320 + 1520},
        {"presses", R"({"press": "reset"})", {{0, "reset"}, {480, ""}}, 480 + 720 + 1520},
        {"a refused set neither points nor pauses", R"({"set": {"gas": "argon"}})", {}, 1520},
        {"an unknown press still takes its pauses", R"({"press": "nothing"})", {{0, "nothing"}, {480, ""}}, 2720},
        {"wait below zero", R"({"wait": -5})", {}, 1520},
        {"wait above the limit", R"({"wait": 60000})", {}, 12000 + 1520},
    };
    for (const auto& row : rows) {
        pointings.clear();
        start = harness.time().nowMs();
        harness.play({step(row.step)});
        std::vector<Pointing> seen;
        for (const auto& p : pointings)
            if (!(seen.empty() && p.pointed.isEmpty())) seen.push_back(p);
        EXPECT_EQ(seen, row.expected) << row.name;
        EXPECT_EQ(elapsed(), row.total) << row.name;
    }
    EXPECT_EQ(tool().gas, "ne");
    EXPECT_EQ(tool().resets, 2);
}

TEST_F(LabPlayerTest, AStepsWordsShowOnlyOnceItsControlsAreSet) {
    // What the tool held, and the step playing, when each step's words came up.
    std::vector<std::pair<QString, int>> atWords;
    std::optional<QString> last;
    QObject::connect(&harness.controller(), &LabController::changed, [&] {
        const auto said = harness.controller().said();
        if (said && said != last) atWords.emplace_back(tool().gas, harness.controller().stepIndex());
        last = said;
    });
    harness.play({step(R"({"say": "Neon glows red", "set": {"gas": "Neon"}})"),
                  step(R"({"say": "Helium is lighter", "set": {"gas": "Helium"}})")});
    ASSERT_EQ(atWords.size(), 2u);
    EXPECT_EQ(atWords[0], std::make_pair(QStringLiteral("ne"), 0));
    EXPECT_EQ(atWords[1], std::make_pair(QStringLiteral("he"), 1)) << "the old words stay while helium is set";
}

TEST_F(LabPlayerTest, ANumberGlidesWithMotionAndJumpsWithout) {
    harness.play({step(R"({"set": {"volume": 2}})")});
    EXPECT_EQ(tool().volumeSets, 23);  // 22 eased ticks, then the value itself
    EXPECT_EQ(tool().volume, 2);
    EXPECT_EQ(elapsed(), 22 * 36 + 680 + 1520);

    tool().volumeSets = 0;
    harness.controller().setMotion(false);
    harness.play({step(R"({"set": {"volume": 8}})")});
    EXPECT_EQ(tool().volumeSets, 1);
    EXPECT_EQ(tool().volume, 8);

    tool().volumeSets = 0;
    harness.controller().setMotion(true);
    start = harness.time().nowMs();
    harness.play({step(R"({"set": {"volume": "8"}})")});  // its current value: no glide, still set and held
    EXPECT_EQ(tool().volumeSets, 1);
    EXPECT_EQ(elapsed(), 680 + 1520);
}

TEST_F(LabPlayerTest, AStopEndsAScriptAtOnceAndANewerOneIsUndisturbed) {
    int hushes = 0;
    const auto first = harness.start({step(R"({"say": "x"})"), step(R"({"point": "pressure"})")}, QString("First"),
                                     [&] { ++hushes; });
    const auto old = harness.start({LabStep{.say = QString(200, QLatin1Char('x')), .mood = QString("think")}},
                                   QString("Old"), [&] { ++hushes; });
    EXPECT_EQ(hushes, 1);  // the newer script hushed the one it replaced
    harness.time().advance(3000);
    EXPECT_EQ(harness.controller().mood(), "think");
    harness.controller().stop();
    EXPECT_EQ(hushes, 2);
    EXPECT_FALSE(harness.controller().playing());
    EXPECT_FALSE(harness.controller().said());
    EXPECT_FALSE(harness.controller().pointed());

    const auto newer = harness.start({step(R"({"say": "Fresh start here", "mood": "cheer"})"), step(R"({"wait": 40})")},
                                     QString("Newer"));
    EXPECT_EQ(harness.controller().stepIndex(), 0);
    EXPECT_EQ(harness.controller().said(), QString("Fresh start here"));
    harness.time().advance(40);
    EXPECT_TRUE(old->finished);  // within one slice
    EXPECT_FALSE(newer->finished);
    EXPECT_EQ(harness.controller().title(), QString("Newer"));
    EXPECT_EQ(harness.controller().said(), QString("Fresh start here"));
    EXPECT_EQ(harness.controller().mood(), "cheer");
    EXPECT_TRUE(harness.time().run([&] { return newer->finished; }));
    EXPECT_EQ(hushes, 2);
    EXPECT_TRUE(first->finished);
}

TEST_F(LabPlayerTest, ANewScriptStartsWarmAtItsFirstStep) {
    const auto run = harness.start({step(R"({"point": "pressure"})")}, QString("Plain"));
    EXPECT_EQ(harness.controller().mood(), "warm");
    EXPECT_EQ(harness.controller().stepIndex(), 0);
    EXPECT_EQ(harness.controller().title(), QString("Plain"));
    EXPECT_TRUE(harness.time().run([&] { return run->finished; }));
}

TEST_F(LabPlayerTest, AnEmptyScriptOrNoToolReturnsAtOnce) {
    const auto running = harness.start({step(R"({"say": "Still going"})")});
    const qint64 generation = harness.controller().generation();
    const auto empty = harness.start({});
    EXPECT_TRUE(empty->finished);
    EXPECT_TRUE(harness.controller().playing());
    EXPECT_EQ(harness.controller().generation(), generation);
    EXPECT_TRUE(harness.time().run([&] { return running->finished; }));

    LabController lonely;
    bool done = false;
    auto wrapper = [](QCoro::Task<void> t, bool* d) -> QCoro::Task<void> {
        co_await std::move(t);
        *d = true;
    };
    auto task = wrapper(lonely.play({step(R"({"say": "Nobody"})")}, std::nullopt), &done);
    EXPECT_TRUE(done);
    EXPECT_FALSE(lonely.playing());
}

TEST_F(LabPlayerTest, AFailingControlEndsTheScriptAndReachesTheCaller) {
    tool().extra = {LabControl::toggle({.id = "boom", .label = "Boom", .value = [] { return false; },
                                        .set = [](bool) { throw std::runtime_error("the tool broke"); }})};
    EXPECT_THROW(harness.play({step(R"({"set": {"boom": true}})"), step(R"({"say": "never"})")}), std::runtime_error);
    EXPECT_FALSE(harness.controller().playing());
    EXPECT_FALSE(harness.controller().said());
}

TEST_F(LabPlayerTest, RevealScrollsAReadingIntoView) {
    harness.controller().setMotion(false);
    QScrollBar* bar = tool().scroll()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    harness.controller().reveal("log");
    const QRect viewport(QPoint(0, 0), tool().scroll()->viewport()->size());
    const QRect log(tool().logMark()->mapTo(tool().scroll()->viewport(), QPoint(0, 0)), tool().logMark()->size());
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(viewport.contains(log)) << log.y() << " in " << viewport.height();
}

} // namespace
} // namespace qb
