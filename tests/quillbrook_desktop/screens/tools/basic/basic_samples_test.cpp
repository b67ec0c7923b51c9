#include "quillbrook_desktop/screens/tools/basic/basic_samples.h"

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/basic/basic.h"

#include <gtest/gtest.h>

#include <set>

namespace qb {
namespace {

TEST(BasicSamples, EachPrintsWhatItTeaches) {
    const std::vector<QString> expected = {
        "SUM = 55 \n",
        "AVERAGE IS 14 \n",
        "ENTER THREE NUMBERS? 7, 19, 4\nTHE LARGEST IS 19 \n",
        " 3 X 1 = 3 \n 3 X 2 = 6 \n 3 X 3 = 9 \n 3 X 4 = 12 \n 3 X 5 = 15 \n",
        "5! = 120 \n",
        " 2  4  6  8  10 \n",
        " 5 \n 3 \n 1 \nDONE\n",
        "QUILL\nLBROOK\n 10 \n",
        "ADA           A\nBOLA          C\nCHIDI         F\n",
    };
    ASSERT_EQ(basicSamples().size(), expected.size());
    EXPECT_EQ(basicSamples().front().title, "Sum of the first ten numbers");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const BasicSample& s = basicSamples()[i];
        EXPECT_EQ(BasicProgram(s.code, s.inputs).run(), expected[i]) << s.title.toStdString();
    }
}

TEST(OutputQuestion, EveryGeneratedProgramRunsToItsEnd) {
    for (int kind = 0; kind < OutputQuestion::kKinds; ++kind)
        for (int a = 2; a <= 7; ++a)
            for (int b = 3; b <= 6; ++b)
                for (int word = 0; word < 4; ++word) {
                    const OutputQuestion q = OutputQuestion::make(kind, a, b, word);
                    EXPECT_NO_THROW(EXPECT_FALSE(q.output().isEmpty())) << q.code.toStdString();
                    EXPECT_TRUE(q.inputs.isEmpty());
                }
    SeededRandom rng(3);
    std::set<int> kinds;
    for (int i = 0; i < 200; ++i) kinds.insert(OutputQuestion::random(rng).kind);
    EXPECT_EQ(kinds.size(), 6u);
}

TEST(OutputQuestion, KindsAreWrittenWithTheirValues) {
    const OutputQuestion q = OutputQuestion::make(2, 4, 3);
    EXPECT_EQ(q.code, "10 FOR K = 4 TO 13 STEP 3\n20 PRINT K;\n30 NEXT K\n40 END");
    EXPECT_EQ(q.output(), " 4  7  10  13 ");
    EXPECT_EQ(OutputQuestion::make(3, 2, 3).code.split(u'\n')[3],
              "40 IF C > 3 THEN PRINT \"BIG\" ELSE PRINT \"SMALL\"");
    EXPECT_EQ(OutputQuestion::make(4, 2, 3, 2).output(), "KEY\n 8 \n");
    EXPECT_EQ(OutputQuestion::make(1, 2, 3).output(), " 6 \n 4 \n 2 \n");
}

TEST(OutputQuestion, MatchesIgnoreSpacingCaseAndBlankLinesButNotLines) {
    const OutputQuestion counting = OutputQuestion::make(2, 4, 3);
    const OutputQuestion big = OutputQuestion::make(3, 5, 6);     // C = 25, not above 27: SMALL
    const OutputQuestion bigger = OutputQuestion::make(3, 2, 6);  // C = 10 > 9: BIG
    ASSERT_EQ(bigger.output(), "BIG\n 10 \n");
    const std::vector<std::tuple<const OutputQuestion*, QString, bool>> cases = {
        {&counting, "4 7 10 13", true},
        {&counting, "4 7 10 13\n", true},
        {&counting, "  4   7 10   13  ", true},
        {&counting, "4\n7\n10\n13", false},
        {&counting, "4 7 10", false},
        {&counting, "", false},
        {&bigger, "big\n10", true},
        {&bigger, "\n\nBIG\n\n10\n\n", true},
        {&bigger, "BIG\n10\n10", false},
        {&bigger, "10\nBIG", false},
        {&big, "SMALL\n25", true},
    };
    for (const auto& [q, answer, right] : cases) EXPECT_EQ(q->matches(answer), right) << answer.toStdString();
}

TEST(BasicHelpers, InputListChunksAndOneLine) {
    EXPECT_EQ(basic::inputList("7, 19\n4"), (QStringList{"7", "19", "4"}));
    EXPECT_EQ(basic::inputList(" \n,\n"), QStringList());
    EXPECT_EQ(basic::codeChunks(""), QStringList{""});
    EXPECT_EQ(basic::codeChunks("10 PRINT 1\n\n  20 END  "), QStringList{"10 PRINT 1 | 20 END"});
    // 12 lines of 41 characters: four to a chunk (4 × 41 + 3 × 3 = 173; a fifth would pass 190).
    QStringList lines;
    for (int i = 0; i < 12; ++i) lines << QString::number(10 + i) + " PRINT \"" + QString(30, u'X') + "\"";
    const QStringList chunks = basic::codeChunks(lines.join(u'\n'));
    ASSERT_EQ(chunks.size(), 3);
    for (const QString& chunk : chunks) EXPECT_LE(chunk.size(), 190);
    EXPECT_TRUE(chunks[1].startsWith("14 PRINT"));
    EXPECT_EQ(basic::oneLine("A\nB\n"), "A | B | ");
}

} // namespace
} // namespace qb
