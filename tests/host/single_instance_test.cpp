#include "host/single_instance.h"

#include "testkit/async.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb::host {
namespace {

using Claim = SingleInstance::Claim;

// The first copy running, counting the later copies that bring it forward.
class FirstCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        first.onRaise = [this] { ++raised; };
        ASSERT_EQ(first.claim(0), Claim::first);
    }

    QTemporaryDir folder;
    SingleInstance first{folder.path()};
    int raised = 0;
};

TEST_F(FirstCopyTest, ALaterCopyHandsOverToTheFirstWhichComesForward) {

    for (int copy = 1; copy <= 2; ++copy) {
        SingleInstance later(folder.path());
        EXPECT_EQ(later.claim(0), Claim::handedOver);
        EXPECT_TRUE(qb::test::waitUntil([&] { return raised == copy; }));
    }

    // Another user's folder is another program's.
    QTemporaryDir other;
    SingleInstance elsewhere(other.path());
    EXPECT_EQ(elsewhere.claim(0), Claim::first);
    EXPECT_EQ(raised, 2);
}

TEST(SingleInstanceTest, AHolderThatNeverAnswersIsRefusedAndAGoneOneTakenOver) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // Held, with nobody listening: a copy still starting that never got
        // as far, or one that hangs.
        QLockFile held(folder.filePath("quillbrook.lock"));
        ASSERT_TRUE(held.tryLock(0));
        SingleInstance later(folder.path());
        EXPECT_EQ(later.claim(0), Claim::refused);
        EXPECT_FALSE(SingleInstance::refusal().isEmpty());
    }
    // Once the holder has gone, the next copy is the first.
    {
        SingleInstance first(folder.path());
        EXPECT_EQ(first.claim(0), Claim::first);
    }
    SingleInstance again(folder.path());
    EXPECT_EQ(again.claim(0), Claim::first);
}

TEST_F(FirstCopyTest, AnEndlessLineIsDroppedAndTheFirstCopyStillAnswers) {

    // A peer that never ends its line: the first copy lets go of it rather
    // than hold what it sends.
    QLocalSocket peer;
    peer.connectToServer(first.socketName());
    ASSERT_TRUE(qb::test::waitUntil([&] { return peer.state() == QLocalSocket::ConnectedState; }));
    bool dropped = false;
    QObject::connect(&peer, &QLocalSocket::disconnected, [&] { dropped = true; });
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 64 && !dropped; ++i) {
        peer.write(chunk);
        peer.flush();
        qb::test::waitUntil([&] { return dropped || peer.bytesToWrite() == 0; });
    }
    EXPECT_TRUE(qb::test::waitUntil([&] { return dropped; })) << "the endless line was held";
    EXPECT_EQ(raised, 0);

    SingleInstance later(folder.path());
    EXPECT_EQ(later.claim(0), Claim::handedOver);
    EXPECT_TRUE(qb::test::waitUntil([&] { return raised == 1; }));
}

} // namespace
} // namespace qb::host
