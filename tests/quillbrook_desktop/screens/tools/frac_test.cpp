#include "quillbrook_desktop/screens/tools/frac.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_set>

namespace qb {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

void expectFrac(const Frac& f, std::int64_t n, std::int64_t d) {
    EXPECT_EQ(f.numerator(), n);
    EXPECT_EQ(f.denominator(), d);
}

TEST(Frac, isKeptInLowestTermsWithAPositiveDenominator) {
    expectFrac(Frac(2, 4), 1, 2);
    expectFrac(Frac(1, -2), -1, 2);
    expectFrac(Frac(-3, -6), 1, 2);
    expectFrac(Frac(0, -5), 0, 1);
    expectFrac(Frac(3), 3, 1);
    expectFrac(Frac(kMin), kMin, 1);
    expectFrac(Frac(kMin, 2), kMin / 2, 1);
    expectFrac(Frac(kMin, kMin), 1, 1);
}

TEST(Frac, arithmeticIsExact) {
    expectFrac(Frac(1, 2) + Frac(1, 3), 5, 6);
    expectFrac(Frac(1, 2) - Frac(1, 2), 0, 1);
    expectFrac(Frac(2, 3) * Frac(3, 4), 1, 2);
    expectFrac(Frac(-1, 2) * Frac(-1, 2), 1, 4);
    // Both raw products leave 64 bits; the reduced result does not.
    const std::int64_t p62 = std::int64_t(1) << 62;
    expectFrac(Frac(p62, 3) * Frac(3, p62), 1, 1);
    expectFrac(Frac(kMax, 2) + Frac(kMax, 2), kMax, 1);
    expectFrac(Frac(kMin) + Frac(1), kMin + 1, 1);
}

TEST(Frac, failsRatherThanWrap) {
    try {
        Frac(1, 0);
        ADD_FAILURE() << "1/0 was made";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "zero denominator");
    }
    auto expectOverflow = [](const char* what, auto make) {
        try {
            make();
            ADD_FAILURE() << what << " was made";
        } catch (const std::overflow_error& e) {
            EXPECT_STREQ(e.what(), "fraction too large") << what;
        }
    };
    expectOverflow("INT64_MIN/-1", [] { return Frac(kMin, -1); });
    expectOverflow("INT64_MAX + 1", [] { return Frac(kMax) + Frac(1); });
    expectOverflow("INT64_MIN - 1", [] { return Frac(kMin) - Frac(1); });
    expectOverflow("INT64_MIN * -1", [] { return Frac(kMin) * Frac(-1); });
    expectOverflow("INT64_MAX/INT64_MIN", [] { return Frac(kMax, kMin); });
    expectOverflow("1/INT64_MAX * 1/2", [] { return Frac(1, kMax) * Frac(1, 2); });
}

TEST(Frac, equalValuesAreEqualAndHashAlike) {
    EXPECT_EQ(Frac(2, 4), Frac(1, 2));
    EXPECT_NE(Frac(1, 2), Frac(-1, 2));
    EXPECT_NE(Frac(1, 2), Frac(1, 3));
    EXPECT_EQ(qHash(Frac(2, 4)), qHash(Frac(1, 2)));
    const QSet<Frac> set{Frac(1, 2), Frac(2, 4), Frac(3, 6), Frac(1, 3)};
    EXPECT_EQ(set.size(), 2);
    const std::unordered_set<Frac> stdSet{Frac(1, 2), Frac(2, 4)};
    EXPECT_EQ(stdSet.size(), 1u);
}

TEST(Frac, text) {
    EXPECT_EQ(Frac(3).toString(), QStringLiteral("3"));
    EXPECT_EQ(Frac(6, -8).toString(), QStringLiteral("-3/4"));
    EXPECT_EQ(Frac(0, 7).toString(), QStringLiteral("0"));
}

TEST(Frac, ParseReadsTypedAnswersAndNeverFails) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1/0", std::nullopt},
        {"3 / 4", 0.75},
        {"-3/4", -0.75},
        {"50%", 0.5},
        {"12.5%", 0.125},
        {"-.5%", -0.005},
        {"abc", std::nullopt},
        {"-1/2", -0.5},
        {"1/-2", std::nullopt},
        {"1,5", std::nullopt},
        {"0.75", 0.75},
        {"-1e3", -1000},
        {"inf", std::nullopt},
        {"", std::nullopt},
        {"1/2/3", std::nullopt},
        {"123456789012345678901234567890/2", std::nullopt},
        {"1/123456789012345678901234567890", std::nullopt},
        {"9223372036854775807/1", 9223372036854775807.0},
    };
    for (const auto& c : cases) EXPECT_EQ(Frac::parse(QString::fromUtf8(c.text)), c.value) << c.text;
}
} // namespace
} // namespace qb
