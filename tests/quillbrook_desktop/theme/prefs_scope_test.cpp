#include "quillbrook_desktop/theme/prefs_scope.h"

#include "quillbrook/ui/view.h"
#include "quillbrook_desktop/data/platform_motion.h"
#include "quillbrook_desktop/theme/text_style.h"
#include "testkit/async.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

// A view that records what motion said at its last build.
class MotionView : public View {
public:
    using View::View;
    bool motion = false;

protected:
    void rebuild() override { motion = PrefsScope::motion(this); }
};

class PrefsScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = DeskPrefs::load(dir.path());
        PrefsScope::provide(&root, prefs.get());
        PlatformMotion::instance().setDisableAnimations(false);
    }
    void TearDown() override { PlatformMotion::instance().setDisableAnimations(false); }

    QTemporaryDir dir;
    std::unique_ptr<DeskPrefs> prefs;
    QWidget root;
};

TEST_F(PrefsScopeTest, motionNeedsThePreferenceAndTheDesktop) {
    auto* w = new QWidget(&root);
    EXPECT_TRUE(PrefsScope::motion(w));
    PlatformMotion::instance().setDisableAnimations(true);
    EXPECT_FALSE(PrefsScope::motion(w));
    PlatformMotion::instance().setDisableAnimations(false);
    prefs->update({.animations = false});
    EXPECT_FALSE(PrefsScope::motion(w));
    EXPECT_EQ(&PrefsScope::read(w), prefs.get());
}

TEST_F(PrefsScopeTest, aViewThatAskedRebuildsWhenEitherChanges) {
    auto* view = new MotionView(&root);
    view->markNeedsRebuild();
    ASSERT_TRUE(test::waitUntil([&] { return view->rebuildCount() == 1; }));
    EXPECT_TRUE(view->motion);

    PlatformMotion::instance().setDisableAnimations(true);
    ASSERT_TRUE(test::waitUntil([&] { return view->rebuildCount() == 2; }));
    EXPECT_FALSE(view->motion);

    PlatformMotion::instance().setDisableAnimations(false);
    ASSERT_TRUE(test::waitUntil([&] { return view->rebuildCount() == 3; }));
    EXPECT_TRUE(view->motion);

    prefs->update({.animations = false});
    ASSERT_TRUE(test::waitUntil([&] { return view->rebuildCount() == 4; }));
    EXPECT_FALSE(view->motion);
}

TEST_F(PrefsScopeTest, theTextScaleFollowsThePreferences) {
    followPrefsTextScale(prefs.get());
    EXPECT_DOUBLE_EQ(TextScale::instance().value(), 1.0);
    prefs->update({.textScale = 1.15});
    EXPECT_DOUBLE_EQ(TextScale::instance().value(), 1.15);
    EXPECT_DOUBLE_EQ(Qb::text().scaledSize(), 14 * 1.15);
    prefs->update({.textScale = 1.0});
    EXPECT_DOUBLE_EQ(TextScale::instance().value(), 1.0);
}

TEST(PrefsScope, failsWithoutAScopeAbove) {
    QWidget lonely;
    EXPECT_THROW(PrefsScope::motion(&lonely), ScopeMissing);
    EXPECT_THROW(PrefsScope::of(&lonely), ScopeMissing);
}

} // namespace
} // namespace qb
