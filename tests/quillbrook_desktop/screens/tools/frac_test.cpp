#include "quillbrook_desktop/screens/tools/frac.h"

#include <QSet>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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

} // namespace
} // namespace qb
