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
    const QUrl site(AppConfig::webSiteUrl());
    EXPECT_TRUE(site.scheme() == QStringLiteral("http") || site.scheme() == QStringLiteral("https"));
    EXPECT_FALSE(site.host().isEmpty());
    EXPECT_FALSE(AppConfig::webSiteUrl().endsWith(u'/'));
}

TEST(AppConfig, OnlyADemoBuildStartsWithTheDemoKeyOrPlainHttp) {
    const QByteArray demoKey = AppConfig::demoSigningKey();
    ASSERT_EQ(demoKey.size(), 32);
    const QByteArray realKey(32, '\x07');
    const QString https = QStringLiteral("https://quillbrook.example");
    const QString http = QStringLiteral("http://127.0.0.1:8787");

    EXPECT_TRUE(AppConfig::startRefusal(https, demoKey, false));
    EXPECT_TRUE(AppConfig::startRefusal(http, realKey, false));
    EXPECT_FALSE(AppConfig::startRefusal(https, realKey, false));
    EXPECT_FALSE(AppConfig::startRefusal(http, demoKey, true));
    // This build's own settings pass its own check.
    EXPECT_FALSE(AppConfig::startRefusal(AppConfig::serviceUrl(), AppConfig::signingPublicKey(), AppConfig::demoBuild()));
}

} // namespace
} // namespace qb
