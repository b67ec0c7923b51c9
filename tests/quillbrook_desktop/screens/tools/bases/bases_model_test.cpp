#include "quillbrook_desktop/screens/tools/bases/base_question.h"
#include "quillbrook_desktop/screens/tools/bases/bases_model.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace qb::bases {
namespace {

QStringList texts(const std::vector<SumColumn>& columns) {
    QStringList out;
    for (const SumColumn& c : columns) out << c.text;
    return out;
}

TEST(BasesArithmetic, WritesAndReadsNumbersInABase) {
    EXPECT_EQ(toBase(0, 2), QStringLiteral("0"));
    EXPECT_EQ(toBase(255, 16), QStringLiteral("FF"));
    EXPECT_EQ(toBase(11, 8), QStringLiteral("13"));
    const std::pair<const char*, int> good[] = {{" 1011 ", 2}, {"ff", 16}, {"0011", 2}};
    const std::int64_t values[] = {11, 255, 3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fromBase(QString::fromUtf8(good[i].first), good[i].second), values[i]) << i;
    for (const auto& [text, b] : {std::pair{"12", 2}, {"", 10}, {"   ", 10}, {"-5", 10}, {"1.5", 10}, {"1 0", 2}, {"G", 16}})
        EXPECT_EQ(fromBase(QString::fromUtf8(text), b), std::nullopt) << text;
    EXPECT_TRUE(ladder(0, 2).empty());
    const auto rungs = ladder(11, 8);
    ASSERT_EQ(rungs.size(), 2u);
    EXPECT_EQ(rungs[0].quotient, 1);
    EXPECT_EQ(rungs[0].remainder, 3);
    EXPECT_EQ(rungs[1].remainder, 1);
}

TEST(BasesArithmetic, NumbersPastTheLimitAreTooBig) {
    const QString ones(70, u'1');
    const QString leadingOne = QStringLiteral("1") + QString(30, u'0');
    EXPECT_TRUE(tooBig(ones, 2));
    EXPECT_EQ(fromBase(ones, 2), std::nullopt);
    EXPECT_TRUE(tooBig(leadingOne, 16));
    EXPECT_TRUE(placeValues(leadingOne, 16).empty());
    // Leading zeros still put the leading place out of reach.
    EXPECT_TRUE(tooBig(QString(70, u'0') + u'1', 2));
    // 2^62 itself is the largest number the tool takes.
    const QString limit = QStringLiteral("1") + QString(62, u'0');
    EXPECT_FALSE(tooBig(limit, 2));
    EXPECT_EQ(fromBase(limit, 2), kLargest);
    EXPECT_FALSE(tooBig(QStringLiteral("12"), 2));  // not a number at all
}

TEST(BasesArithmetic, PlaceValuesKeepTheDigitCharacters) {
    const auto rows = placeValues(QStringLiteral("1011"), 2);
    ASSERT_EQ(rows.size(), 4u);
    const int places[] = {3, 2, 1, 0};
    const std::int64_t worths[] = {8, 0, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[std::size_t(i)].place, places[i]);
        EXPECT_EQ(rows[std::size_t(i)].worth, worths[i]);
    }
    EXPECT_EQ(placeValues(QStringLiteral("b1"), 16)[0].digit, QChar(u'B'));
}

TEST(BasesArithmetic, ColumnAdditionCarriesIntoANewColumn) {
    const auto columns = addColumns(QStringLiteral("1011"), QStringLiteral("111"), 2);
    EXPECT_EQ(texts(columns), QStringList({QStringLiteral("1 + 1 = 2 = 1 × 2 + 0: write 0, carry 1."),
                                           QStringLiteral("1 + 1 + 1 (carried) = 3 = 1 × 2 + 1: write 1, carry 1."),
                                           QStringLiteral("0 + 1 + 1 (carried) = 2 = 1 × 2 + 0: write 0, carry 1."),
                                           QStringLiteral("1 + 1 (carried) = 2 = 1 × 2 + 0: write 0, carry 1."),
                                           QStringLiteral("1 (carried) = 1: write 1.")}));
    EXPECT_EQ(columnsResult(columns), QStringLiteral("10010"));
    EXPECT_EQ(columns[1].carryIn, 1);
    EXPECT_EQ(columns[4].carryOut, 0);
}

TEST(BasesArithmetic, ColumnSubtractionBorrowsAndDropsLeadingZeros) {
    const auto columns = subtractColumns(QStringLiteral("1011"), QStringLiteral("111"), 2);
    EXPECT_EQ(texts(columns),
              QStringList({QStringLiteral("1 − 1 = 0: write 0."), QStringLiteral("1 − 1 = 0: write 0."),
                           QStringLiteral("0 is less than 1: borrow 1 from the next column, worth 2 here. 0 + 2 = 2, and 2 "
                                          "− 1 = 1: write 1."),
                           QStringLiteral("1 − 1 (lent) = 0; 0 − 0 = 0: write 0.")}));
    EXPECT_EQ(columnsResult(columns), QStringLiteral("100"));
    EXPECT_EQ(columns[3].carryIn, 1);
    EXPECT_EQ(columns[2].carryOut, 1);
    // A lending 0: minus one is written with a hyphen-minus, the words' minus with U+2212.
    const auto lent = subtractColumns(QStringLiteral("100"), QStringLiteral("1"), 2);
    EXPECT_EQ(lent[1].text, QStringLiteral("0 − 1 (lent) = -1 is less than 0: borrow 1 from the next column, worth 2 here. "
                                           "-1 + 2 = 1, and 1 − 0 = 1: write 1."));
    EXPECT_EQ(columnsResult(lent), QStringLiteral("11"));
    EXPECT_EQ(columnsResult(subtractColumns(QStringLiteral("11"), QStringLiteral("11"), 2)), QStringLiteral("0"));
}

TEST(BasesArithmetic, FindsTheBaseWithItsWorking) {
    const auto five = findBase(QStringLiteral("231"), 66);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->base, 5);
    EXPECT_EQ(five->working, QStringList({QStringLiteral("2x^{2} + 3x + 1 = 66"),
                                          QStringLiteral("x must be more than 3, the biggest digit."),
                                          QStringLiteral("x = 5: 50 + 15 + 1 = 66")}));
    EXPECT_EQ(findBase(QStringLiteral("12"), 5)->base, 3);
    EXPECT_EQ(findBase(QStringLiteral("101"), 26)->working[0], QStringLiteral("x^{2} + 1 = 26"));
    EXPECT_EQ(findBase(QStringLiteral("1-2"), 5), std::nullopt);
    EXPECT_EQ(findBase(QStringLiteral("10"), 99), std::nullopt);
    EXPECT_EQ(findBase(QStringLiteral("10"), 36)->base, 36);
}

TEST(BasesArithmetic, ReducesModuloN) {
    EXPECT_EQ(reduceText(5, 7), QStringLiteral("5 is already less than 7"));
    EXPECT_EQ(reduceText(7, 7), QStringLiteral("7 = 1 × 7 + 0, so 7 ≡ 0 (mod 7)"));
    EXPECT_EQ(reduceText(-4, 7), QStringLiteral("-4 = -1 × 7 + 3, so -4 ≡ 3 (mod 7)"));
    EXPECT_EQ(modApply(ModOp::Subtract, 2, 9, 7), 0);
    EXPECT_EQ(modApply(ModOp::Subtract, 3, 9, 7), 1);
    EXPECT_EQ(modApply(ModOp::Multiply, 5, 4, 7), 6);
    EXPECT_EQ(modRaw(ModOp::Subtract, 3, 5), -2);
    EXPECT_EQ(modOpSign(ModOp::Subtract), QStringLiteral("−"));
}

BaseQuestion made(int kind, QString expected, std::optional<int> base) {
    BaseQuestion q;
    q.kind = kind;
    q.expected = std::move(expected);
    q.base = base;
    return q;
}

TEST(BasesPractice, ChecksTypedAnswers) {
    const BaseQuestion binary = made(1, QStringLiteral("10101"), 2);
    for (const char* right : {"10101", "010101", "10101_{2}", "10101_2", "10101₂", "101 01", " 10101 "})
        EXPECT_TRUE(binary.check(QString::fromUtf8(right))) << right;
    for (const char* wrong : {"10102", "", "10100", "21"}) EXPECT_FALSE(binary.check(QString::fromUtf8(wrong))) << wrong;
    EXPECT_FALSE(binary.check(QString(70, u'1')));  // too big never reads

    const BaseQuestion hex = made(1, QStringLiteral("FF"), 16);
    EXPECT_TRUE(hex.check(QStringLiteral("0ff")));
    const BaseQuestion denary = made(0, QStringLiteral("45"), std::nullopt);
    for (const char* right : {"45", "45_{10}", "4 5"}) EXPECT_TRUE(denary.check(QString::fromUtf8(right))) << right;
    for (const char* wrong : {"045", "45.0"}) EXPECT_FALSE(denary.check(QString::fromUtf8(wrong))) << wrong;
    const BaseQuestion day = made(7, QStringLiteral("Wednesday"), std::nullopt);
    EXPECT_TRUE(day.check(QStringLiteral("wednesday")));
    EXPECT_FALSE(day.check(QStringLiteral("Wed")));
}

TEST(BasesPractice, EveryKindHoldsItsOwnAnswer) {
    SeededRandom rng(3);
    for (int kind = 0; kind < BaseQuestion::kKinds; ++kind)
        for (int i = 0; i < 60; ++i) {
            const BaseQuestion q = BaseQuestion::make(kind, rng);
            EXPECT_EQ(q.kind, kind);
            EXPECT_TRUE(q.check(q.expected)) << q.text.toStdString();
            EXPECT_EQ(q.base.has_value(), kind >= 1 && kind <= 3);
            EXPECT_FALSE(q.working.isEmpty());
            if (kind == 2 || kind == 3) {
                const QString b = QStringLiteral("_{") + QString::number(*q.base) + u'}';
                EXPECT_TRUE(q.text.startsWith(kind == 2 ? QStringLiteral("Add ") : QStringLiteral("Subtract ")));
                EXPECT_TRUE(q.working.last().contains(kind == 2 ? QStringLiteral(" + ") : QStringLiteral(" − ")));
                EXPECT_TRUE(q.working.last().endsWith(QStringLiteral(" = ") + q.expected + b)) << q.working.last().toStdString();
            }
        }
    // Kind 6's congruence has exactly one solution, found by its working.
    const BaseQuestion congruence = BaseQuestion::make(6, rng);
    EXPECT_TRUE(congruence.working.last().startsWith(QStringLiteral("Only x = ") + congruence.expected));
}

// The question and the first and last working lines of every kind, in the
// forms the learner reads them.
TEST(BasesPractice, EachKindWritesItsQuestionAndWorking) {
    const struct {
        int kind;
        const char* text;
        const char* first;
        const char* last;
    } forms[] = {
        {0, R"(^Convert [0-7]+_\{[235678]\} to a number in base ten\.$)", R"(^[0-7] × \d\^\{\d\}( \+ [0-7] × \d\^\{\d\})*$)",
         R"(^= \d+$)"},
        {1, R"(^Convert \d+_\{10\} to base [234578]\.$)", R"(^\d+ ÷ \d = \d+ remainder \d$)",
         R"(^Read the remainders from the bottom up: [0-7]+_\{\d\}$)"},
        {2, R"(^Add [0-7]+_\{(\d)\} and [0-7]+_\{\1\}, giving the answer in base \1\.$)", R"(^\S.* write [0-7](, carry \d+)?\.$)",
         R"(^So [0-7]+_\{\d\} \+ [0-7]+_\{\d\} = [0-7]+_\{\d\}$)"},
        {3, R"(^Subtract [0-7]+_\{(\d)\} from [0-7]+_\{\1\}, giving the answer in base \1\.$)", R"(^\S.*: write [0-7]\.$)",
         R"(^So [0-7]+_\{\d\} − [0-7]+_\{\d\} = [0-7]+_\{\d\}$)"},
        {4, R"(^Find x if [0-8]+_\{x\} = \d+_\{10\}\.$)", R"(^.* = \d+$)", R"(^x = [4-9]: \d+( \+ \d+)+ = \d+$)"},
        {5, R"(^Evaluate \d+ [+−×] \d+ \(mod \d+\)\.$)", R"(^\d+ [+−×] \d+ = -?\d+$)", R"(^-?\d+ (is already less than|=) .*)"},
        {6, R"(^Solve \d+x ≡ \d+ \(mod (5|7|9|11)\)\.$)", R"(^Try each x from 0 to \d+:$)", R"(^Only x = \d+ gives \d+\.$)"},
        {7, R"(^Today is \w+day\. What day of the week will it be in \d+ days\?$)",
         R"(^Days repeat every 7: (\d+) = \d+ × 7 \+ (\d), so \1 ≡ \2 \(mod 7\)\.$)", R"(^\d days after \w+day is \w+day\.$)"},
    };
    SeededRandom rng(11);
    for (const auto& f : forms)
        for (int i = 0; i < 20; ++i) {
            const BaseQuestion q = BaseQuestion::make(f.kind, rng);
            EXPECT_TRUE(QRegularExpression(QString::fromUtf8(f.text)).match(q.text).hasMatch()) << q.text.toStdString();
            EXPECT_TRUE(QRegularExpression(QString::fromUtf8(f.first)).match(q.working.first()).hasMatch())
                << f.kind << ": " << q.working.first().toStdString();
            EXPECT_TRUE(QRegularExpression(QString::fromUtf8(f.last)).match(q.working.last()).hasMatch())
                << f.kind << ": " << q.working.last().toStdString();
        }
}

TEST(BasesPractice, NeverTheSameKindTwiceInARow) {
    SeededRandom rng(21);
    BaseQuestion q = BaseQuestion::random(rng);
    bool seen[BaseQuestion::kKinds] = {};
    for (int i = 0; i < 200; ++i) {
        const BaseQuestion next = BaseQuestion::random(rng, q.kind);
        EXPECT_NE(next.kind, q.kind);
        seen[next.kind] = true;
        q = next;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(BasesPractice, WorkingOfAConversionToBaseTen) {
    // Seeds are searched for a kind-0 question in base 2 to check its lines exactly.
    SeededRandom rng(5);
    for (int i = 0; i < 100; ++i) {
        const BaseQuestion q = BaseQuestion::make(0, rng);
        if (!q.text.contains(QStringLiteral("_{2}"))) continue;
        const std::int64_t value = q.expected.toLongLong();
        EXPECT_EQ(q.working.last(), QStringLiteral("= ") + q.expected);
        EXPECT_TRUE(q.working[0].contains(QStringLiteral(" × 2^{0}")));
        EXPECT_TRUE(value >= 9 && value <= 48);
        return;
    }
    FAIL() << "no base-2 conversion drawn";
}

} // namespace
} // namespace qb::bases
