#include "quillbrook_desktop/screens/tools/accounting/accounting_rules.h"

#include "quillbrook/core/seeded_random.h"

#include <gtest/gtest.h>

namespace qb::accounting {
namespace {

const QString kTypedMinus = QString(QChar(0x2212));
const QString kTypedNaira = QString(QChar(0x20A6));

Books month(std::uint64_t seed = 3) {
    SeededRandom rng(seed);
    return Books::random(rng);
}

TEST(AccountingRules, PickersOfferSeventeenAccountsSortedByName) {
    const Books books = month();
    const QList<Account> choices = choicesFor(books);
    ASSERT_EQ(choices.size(), 17);
    for (int i = 1; i < choices.size(); ++i) EXPECT_LT(choices[i - 1].name, choices[i].name);
    QStringList names;
    for (const Account& a : choices) names.append(a.name);
    for (const QString& extra : {"Stock", "Debtors", "Creditors"}) EXPECT_TRUE(names.contains(extra));
    for (const Account& a : books.accounts()) EXPECT_TRUE(names.contains(a.name));
}

TEST(AccountingRules, PostingFeedbackSaysWhichSideIsRight) {
    const Books books = month();
    const Txn& day4 = books.txns[2];  // goods bought on credit from the supplier
    ASSERT_EQ(day4.day, 4);
    EXPECT_EQ(postingFeedback(day4, "Purchases", day4.credit.name), std::nullopt);
    EXPECT_EQ(postingFeedback(day4, "Purchases", "Cash"), "The debit is right. " + day4.why);
    EXPECT_EQ(postingFeedback(day4, "Cash", day4.credit.name), "The credit is right. " + day4.why);
    EXPECT_EQ(postingFeedback(day4, "Cash", "Purchases"), day4.why);
}

TEST(AccountingRules, TrialRowsMarkTheWrongBoxes) {
    struct Case {
        qint64 balance;
        QString dr, cr;
        bool drWrong, crWrong;
    };
    const std::vector<Case> cases{
        {12500, kTypedNaira + " 12,500", "", false, false},
        {12500, "12500", "  ", false, false},
        {12500, "", "12500", true, true},   // a debit balance typed on the credit side
        {12500, "12,000", "", true, false},
        {-8000, "", "8,000", false, false},
        {-8000, "8000", "", true, true},
        {-8000, "1", "8000", true, false},
        {-8000, "", QString(25, QChar(u'9')), false, true},  // beyond 64 bits: unreadable
    };
    for (const Case& c : cases) {
        const TrialMarks m = markTrialRow(c.balance, c.dr, c.cr);
        EXPECT_EQ(m.drWrong, c.drWrong) << c.balance << " " << c.dr.toStdString() << "|" << c.cr.toStdString();
        EXPECT_EQ(m.crWrong, c.crWrong) << c.balance << " " << c.dr.toStdString() << "|" << c.cr.toStdString();
        EXPECT_EQ(m.right(), !c.drWrong && !c.crWrong);
    }
}

TEST(AccountingRules, DepreciationAnswersAreRightWithinOneNaira) {
    const std::vector<std::pair<QString, Verdict>> cases{
        {"133,593.75", Verdict::Right}, {kTypedNaira + " 133 594", Verdict::Right}, {"133595", Verdict::Right},
        {"133592.9", Verdict::Wrong},   {"133596", Verdict::Wrong},              {"1e400", Verdict::Wrong},
        {"", Verdict::None},            {kTypedMinus + "133594", Verdict::None},      {"inf", Verdict::None},
        {"nan", Verdict::None},         {"0x20A0", Verdict::None},               {"12 5OO", Verdict::None},
    };
    for (const auto& [typed, want] : cases) EXPECT_EQ(depreciationVerdict(typed, 133594), want) << typed.toStdString();
}

TEST(AccountingRules, BankAnswersMustReadExactly) {
    EXPECT_EQ(bankVerdict(kTypedNaira + " 52,000", 52000), Verdict::Right);
    EXPECT_EQ(bankVerdict(u"52000", 52000), Verdict::Right);
    EXPECT_EQ(bankVerdict(u"", 52000), Verdict::Wrong);
    EXPECT_EQ(bankVerdict(u"52000.0", 52000), Verdict::Wrong);
    EXPECT_EQ(bankVerdict(u"51999", 52000), Verdict::Wrong);
}

} // namespace
} // namespace qb::accounting
