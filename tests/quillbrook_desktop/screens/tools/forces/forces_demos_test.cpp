// The tool's four demonstrations, played in its host on the harness's fake
// clock: a program of their own, since each plays for long.
#include "forces_fixture.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

using test::ForcesScene;

TEST(ForcesTool, EveryDemoReplaysInItsHost) {
    ForcesScene s;
    const QStringList problems = s.harness.replayDemos();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(ForcesTool, EachDemoStepLeavesItsNumbersOnTheReadingItPointsAt) {
    ForcesScene s;
    const std::vector<std::vector<const char*>> expected = {
        {"drawn as parallelogram", "10 N", "12.17 N", "2 N", "along F1: 11 N; across: 5.2 N"},
        {"30 N (its limit μR = 30 N)", "It accelerates forwards at 2 m/s².", "25 N (its limit μR = 30 N)",
         "It accelerates down the slope at 5 m/s²."},
        {"at 3 s of 3 s (they meet at 1.5 s)", "12 kg m/s", "36 J before, 24 J after", "A 2 m/s, B 8 m/s"},
        {"8 N", "32 N", "32 N"},
    };
    // Values jump rather than glide: the readings after each step are the same.
    s.harness.controller().setMotion(false);
    const auto demos = s.harness.tool()->labDemos();
    ASSERT_EQ(demos.size(), expected.size());
    for (std::size_t d = 0; d < demos.size(); ++d) {
        ASSERT_EQ(demos[d].steps.size(), expected[d].size()) << demos[d].title.toStdString();
        for (std::size_t i = 0; i < demos[d].steps.size(); ++i) {
            const LabStep& step = demos[d].steps[i];
            s.harness.play({step});
            s.settle();
            EXPECT_EQ(s.reading(step.point->toUtf8().constData()), expected[d][i])
                << demos[d].title.toStdString() << " step " << i + 1;
        }
    }
}

} // namespace
} // namespace qb
