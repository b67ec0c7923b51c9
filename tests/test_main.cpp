// The main() of every test executable: a QApplication (offscreen unless the
// environment says otherwise) so that widget and model tests alike have an
// event loop. Password keys are derived at the tests' cost (kdf_cost.h).
#include "testkit/kdf_cost.h"

#include <QApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Temporary folders (every test's databases among them) in memory where
    // the machine has a memory file system, unless the environment names
    // one: the program syncs each commit to its disk, and on a real disk
    // shared by parallel tests those syncs cost more than the tests' own
    // work, while a test sees the same calls either way (the power-cut and
    // full-disk tests fake their disks).
    if (const QFileInfo memory(QStringLiteral("/dev/shm"));
        qEnvironmentVariableIsEmpty("TMPDIR") && memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", "/dev/shm");
    qb::QbCrypto::setPbkdf2IterationsForTests(qb::test::kTestPbkdf2Iterations);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
