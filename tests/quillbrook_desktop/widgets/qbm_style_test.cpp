#include "quillbrook_desktop/widgets/qbm_style.h"

#include "quillbrook/core/qbm/qbm_view.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(QbmStyle, TakesEveryFieldOfAThemeStyle) {
    const QbmTextStyle s = qbmStyle(Qb::text().withWeight(500));
    EXPECT_EQ(s.family, "Lexend");
    EXPECT_DOUBLE_EQ(*s.size, 14 * TextScale::instance().value());
    EXPECT_EQ(s.weight, 500);
    EXPECT_EQ(s.height, 1.45);
    EXPECT_FALSE(s.letterSpacing.has_value());
    EXPECT_EQ(*s.color, QColor::fromRgba(palette::body));
    EXPECT_EQ(qbmStyle(Qb::label()).letterSpacing, 0.8);
}

TEST(QbmStyle, FollowsTheTextScale) {
    TextScale::instance().set(1.5);
    const QbmTextStyle s = qbmStyle(Qb::text());
    TextScale::instance().set(1.0);
    EXPECT_DOUBLE_EQ(*s.size, 21);
}

TEST(QbmStyle, AViewShowsTextInIt) {
    QbmView small("Some words"), big("Some words");
    small.setBaseStyle(qbmStyle(Qb::small()));
    big.setBaseStyle(qbmStyle(Qb::h1()));
    EXPECT_GT(big.heightForWidth(600), small.heightForWidth(600));
}

}  // namespace
}  // namespace qb
