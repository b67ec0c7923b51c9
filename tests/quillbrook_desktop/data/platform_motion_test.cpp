#include "quillbrook_desktop/data/platform_motion.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

std::optional<bool> kdeSays(const QByteArray& text) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kdeglobals"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return std::nullopt;
    f.write(text);
    f.close();
    return PlatformMotion::kdeDisablesAnimations(path);
}

TEST(PlatformMotion, readsKdesAnimationSpeed) {
    EXPECT_EQ(kdeSays("[General]\nColorScheme=Breeze\n\n[KDE]\nAnimationDurationFactor=0\n"), true);
    EXPECT_EQ(kdeSays("[KDE]\nAnimationDurationFactor=0.5\nSingleClick=false\n"), false);
    // Only the [KDE] group counts.
    EXPECT_EQ(kdeSays("[Other]\nAnimationDurationFactor=0\n"), std::nullopt);
    EXPECT_EQ(kdeSays("[KDE]\nSingleClick=false\n"), std::nullopt);
    EXPECT_EQ(PlatformMotion::kdeDisablesAnimations(QStringLiteral("/nonexistent/kdeglobals")), std::nullopt);
}

TEST(PlatformMotion, notifiesOnlyWhenTheSettingChanges) {
    PlatformMotion& motion = PlatformMotion::instance();
    const bool before = motion.disableAnimations();
    QSignalSpy changed(&motion, &PlatformMotion::changed);
    motion.setDisableAnimations(!before);
    motion.setDisableAnimations(!before);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(motion.disableAnimations(), !before);
    motion.setDisableAnimations(before);
    EXPECT_EQ(changed.count(), 2);
}

} // namespace
} // namespace qb
