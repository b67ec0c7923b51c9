// The main() of every test executable: a QApplication (offscreen unless the
// environment says otherwise) so that widget and model tests alike have an
// event loop. Password keys are derived at the tests' cost (kdf_cost.h).
#include "testkit/kdf_cost.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qb::QbCrypto::setPbkdf2IterationsForTests(qb::test::kTestPbkdf2Iterations);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
