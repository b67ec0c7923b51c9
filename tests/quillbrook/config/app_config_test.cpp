#include "quillbrook/config/app_config.h"

#include <gtest/gtest.h>

#include <QUrl>

namespace qb {
namespace {

TEST(AppConfig, BuildSettingsAreUsable) {
    EXPECT_EQ(AppConfig::signingPublicKey().size(), 32);
    const QUrl url(AppConfig::serviceUrl());
    EXPECT_TRUE(url.isValid());
    EXPECT_TRUE(url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
    EXPECT_FALSE(AppConfig::serviceUrl().endsWith(u'/'));
}

} // namespace
} // namespace qb
