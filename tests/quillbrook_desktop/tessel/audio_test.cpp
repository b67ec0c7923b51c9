#include "quillbrook_desktop/tessel/audio.h"
#include "testkit/async.h"
#include "testkit/fake_tessel_routes.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

namespace qb {
namespace {

// The real player, where this computer has somewhere to play to: a clip
// plays to its end and completes once; a clip stopped for a newer one never
// completes, so only the newer one does.
TEST(AudioPlayer, PlaysAClipFromMemoryToItsEnd) {
    if (QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this computer has no audio output";
    QtAudioPlayer player;
    int completed = 0, failed = 0;
    bool wasPlaying = false;
    QObject::connect(&player, &AudioPlayer::completed, [&] { ++completed; });
    QObject::connect(&player, &AudioPlayer::failed, [&] { ++failed; });
    QObject::connect(&player, &AudioPlayer::playingChanged, [&](bool on) { wasPlaying |= on; });
    player.play(test::toneWav(300));
    ASSERT_TRUE(test::waitUntil([&] { return completed + failed > 0; }, 30000));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(wasPlaying);
    EXPECT_FALSE(player.isPlaying());

    completed = 0;
    player.play(test::toneWav(300));
    player.play(test::toneWav(400));
    ASSERT_TRUE(test::waitUntil([&] { return completed > 0; }, 30000));
    test::waitUntil([] { return false; }, 300); // a late end of the first would show here
    EXPECT_EQ(completed, 1);
}

} // namespace
} // namespace qb
