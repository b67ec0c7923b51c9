#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_question.h"

#include <QSet>

#include <gtest/gtest.h>

namespace qb::spreadsheet {
namespace {

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

TEST(SheetQuestion, NumberKindsWorkTheirAnswersOutOnASheet) {
    const SheetQuestion min = sheet_kinds::functionOfRange({4, 17, 9, 12}, QStringLiteral("MIN"), QStringLiteral("C"));
    EXPECT_EQ(min.kind, 0);
    EXPECT_EQ(min.text, QStringLiteral("Cells C2 to C5 hold 4, 17, 9 and 12. What does =MIN(C2:C5) give?"));
    EXPECT_EQ(*min.answer, 4);
    EXPECT_EQ(min.working, (QStringList{QStringLiteral("C2:C5 is the four cells from C2 down to C5."),
                                        QStringLiteral("MIN(…) = MIN(4, 17, 9, 12) = 4")}));
    const SheetQuestion average =
        sheet_kinds::functionOfRange({3, 4, 4, 4}, QStringLiteral("AVERAGE"), QStringLiteral("B"));
    EXPECT_EQ(*average.answer, 3.75);
    EXPECT_EQ(average.working.last(), QStringLiteral("AVERAGE(…) = (3 + 4 + 4 + 4) ÷ 4 = 3.75"));
    EXPECT_EQ(average.answerText(), QStringLiteral("3.75"));

    const SheetQuestion cells = sheet_kinds::cellsOfRange(1, 1, 2, 3);
    EXPECT_EQ(cells.text, QStringLiteral("How many cells are there in the range B3:D7?"));
    EXPECT_EQ(*cells.answer, 15);
    EXPECT_EQ(cells.working, (QStringList{QStringLiteral("Columns B to D: 3. Rows 3 to 7: 5."),
                                          QStringLiteral("Cells = 3 × 5 = 15")}));
    EXPECT_EQ(*sheet_kinds::cellsOfRange(0, 0, 0, 0).answer, 4);
    EXPECT_EQ(*sheet_kinds::cellsOfRange(2, 2, 3, 7).answer, 36);
    EXPECT_TRUE(sheet_kinds::cellsOfRange(2, 2, 3, 7).text.endsWith(QStringLiteral("C4:F12?")));

    const SheetQuestion order = sheet_kinds::orderOfOperations(6, 2, QStringLiteral("=(C1-B1)*(C1+B1)"));
    EXPECT_EQ(*order.answer, -32);
    EXPECT_EQ(order.answerText(), QStringLiteral("-32"));
    EXPECT_EQ(order.text, QStringLiteral("B1 holds 6 and C1 holds 2. What does =(C1-B1)*(C1+B1) give?"));
    EXPECT_EQ(order.working.last(), QStringLiteral("(C1-B1)*(C1+B1) = (2 − 6) × (2 + 6) = -32"));
    EXPECT_EQ(sheet_kinds::orderOfOperations(4, 5, QStringLiteral("=B1+C1*2")).working.last(),
              QStringLiteral("B1+C1*2 = 4 + 5 × 2 = 14"));
}

TEST(SheetQuestion, ChoiceKindsOfferTheRightAndTheTellingWrongFormulas) {
    SeededRandom rng(3);
    const SheetQuestion relative = sheet_kinds::relativeCopy(2, 9, QStringLiteral("=SUM(B2:C2)"), rng);
    EXPECT_EQ(relative.correct, QStringLiteral("=SUM(B9:C9)"));
    EXPECT_EQ(sorted(*relative.choices), sorted({QStringLiteral("=SUM(B9:C9)"), QStringLiteral("=SUM(B2:C2)"),
                                                 QStringLiteral("=SUM(C9:D9)"), QStringLiteral("=SUM(B10:C10)")}));
    const SheetQuestion row3 = sheet_kinds::relativeCopy(3, 7, QStringLiteral("=B2*C2"), rng);
    EXPECT_EQ(row3.text, QStringLiteral("Cell D3 holds =B3*C3. It is copied down to D7. What formula is in D7?"));
    EXPECT_EQ(row3.working.last(), QStringLiteral("=B3*C3 becomes =B7*C7."));

    const SheetQuestion absolute = sheet_kinds::absoluteCopy(8, QStringLiteral("=B2/$E$1"), rng);
    EXPECT_EQ(absolute.correct, QStringLiteral("=B8/$E$1"));
    EXPECT_EQ(sorted(*absolute.choices), sorted({QStringLiteral("=B8/$E$1"), QStringLiteral("=B2/$E$1"),
                                                 QStringLiteral("=B8/E7"), QStringLiteral("=B8/E1")}));
    EXPECT_EQ(absolute.working.first(), QStringLiteral("B2 is relative: it moves 6 rows down with the copy."));

    const SheetQuestion pass = sheet_kinds::whatIfShows(50, 50, rng);
    EXPECT_EQ(pass.correct, QStringLiteral("Pass"));
    EXPECT_EQ(pass.working.last(), QStringLiteral("50 ≥ 50 is TRUE, so it shows Pass."));
    EXPECT_EQ(pass.text, QStringLiteral("A2 holds 50. What does =IF(A2>=50,\"Pass\",\"Fail\") show?"));
    EXPECT_EQ(sheet_kinds::whatIfShows(49, 50, rng).correct, QStringLiteral("Fail"));
}

TEST(SheetQuestion, RandomNeverRepeatsAKindAndOffersFourDistinctChoices) {
    SeededRandom rng(11);
    std::optional<int> previous;
    QSet<int> seen;
    for (int i = 0; i < 700; ++i) {
        const SheetQuestion q = SheetQuestion::random(rng, previous);
        ASSERT_GE(q.kind, 0);
        ASSERT_LT(q.kind, SheetQuestion::kKinds);
        if (previous) EXPECT_NE(q.kind, *previous);
        seen.insert(q.kind);
        if (q.isChoice()) {
            ASSERT_EQ(q.choices->size(), 4) << q.text.toStdString();
            EXPECT_EQ(QSet<QString>(q.choices->begin(), q.choices->end()).size(), 4) << q.text.toStdString();
            EXPECT_EQ(q.choices->count(q.correct), 1) << q.text.toStdString();
            EXPECT_TRUE(q.check(q.correct));
        } else {
            ASSERT_TRUE(q.answer);
            EXPECT_TRUE(q.check(q.answerText())) << q.text.toStdString();
        }
        EXPECT_FALSE(q.working.isEmpty());
        previous = q.kind;
    }
    EXPECT_EQ(seen.size(), SheetQuestion::kKinds);
}

TEST(SheetQuestion, CheckReadsTheFirstNumberWithinSixThousandths) {
    const SheetQuestion q = numericQuestion<SheetQuestion>(0, QString(), {}, 1250, QString());
    const SheetQuestion negative = numericQuestion<SheetQuestion>(0, QString(), {}, -400, QString());
    const SheetQuestion average = sheet_kinds::functionOfRange({3, 4, 4, 4}, QStringLiteral("AVERAGE"), QStringLiteral("B"));
    const std::tuple<const SheetQuestion*, const char*, bool> cases[] = {
        {&q, "1,250", true},         {&q, "about 1250 cells", true}, {&q, "1250.006", true}, {&q, "1249.994", true},
        {&q, "1250.01", false},      {&q, "none", false},            {&q, "", false},         {&negative, "−400", true},
        {&negative, "-400", true},   {&negative, "400", false},      {&average, "3.756", true}, {&average, "3.76", false},
    };
    for (const auto& [question, typed, right] : cases) EXPECT_EQ(question->check(QString::fromUtf8(typed)), right) << typed;
    SeededRandom rng(1);
    const SheetQuestion word = sheet_kinds::whatIfShows(77, 40, rng);
    EXPECT_TRUE(word.check(QStringLiteral("Pass")));
    EXPECT_FALSE(word.check(QStringLiteral("pass")));
    EXPECT_EQ(word.answerText(), QStringLiteral("Pass"));
}

} // namespace
} // namespace qb::spreadsheet
