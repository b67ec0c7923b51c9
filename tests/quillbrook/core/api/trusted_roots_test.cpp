#include "quillbrook/core/api/trusted_roots.h"

#include "testkit/async.h"

#include <QSslConfiguration>
#include <QThread>

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(TrustedRoots, TheFifteenBuiltInRootsAreThePublicOnesNamed) {
    const QStringList expected = {
        "ISRG Root X1", "ISRG Root X2", "GTS Root R1", "GTS Root R2", "GTS Root R3", "GTS Root R4",
        "DigiCert Global Root CA", "DigiCert Global Root G2", "DigiCert Global Root G3",
        "USERTrust RSA Certification Authority", "USERTrust ECC Certification Authority",
        "Amazon Root CA 1", "Amazon Root CA 2", "Amazon Root CA 3", "Amazon Root CA 4",
    };
    const QList<QSslCertificate> roots = quillbrookRoots();
    ASSERT_EQ(roots.size(), expected.size());
    for (qsizetype i = 0; i < roots.size(); ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        ASSERT_FALSE(roots[i].isNull());
        EXPECT_EQ(roots[i].subjectInfo(QSslCertificate::CommonName), QStringList{expected[i]});
        EXPECT_TRUE(roots[i].isSelfSigned());
    }
}

TEST(TrustedRoots, AddsEachRootOnceAndKeepsTheSystemStore) {
    trustQuillbrookRoots();
    const QList<QSslCertificate> store = QSslConfiguration::defaultConfiguration().caCertificates();
    for (const QSslCertificate& root : quillbrookRoots())
        EXPECT_EQ(store.count(root), 1) << root.subjectDisplayName().toStdString();
    for (const QSslCertificate& system : QSslConfiguration::systemCaCertificates())
        EXPECT_TRUE(store.contains(system)) << system.subjectDisplayName().toStdString();

    trustQuillbrookRoots();
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates().size(), store.size());
}

TEST(TrustedRoots, InTheBackgroundTheStoreIsSetOnTheCallingThreadWhenTheTaskEnds) {
    // The store as the program finds it: nothing of its own yet.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates({});
    QSslConfiguration::setDefaultConfiguration(config);

    QThread* const ui = QThread::currentThread();
    bool ended = false;
    auto task = [](bool& ended, QThread* ui) -> QCoro::Task<void> {
        co_await trustQuillbrookRootsInBackground();
        EXPECT_EQ(QThread::currentThread(), ui);
        ended = true;
    }(ended, ui);
    ASSERT_TRUE(test::waitUntil([&] { return ended; }));
    const QList<QSslCertificate> store = QSslConfiguration::defaultConfiguration().caCertificates();
    for (const QSslCertificate& root : quillbrookRoots())
        EXPECT_EQ(store.count(root), 1) << root.subjectDisplayName().toStdString();
    for (const QSslCertificate& system : QSslConfiguration::systemCaCertificates())
        EXPECT_TRUE(store.contains(system)) << system.subjectDisplayName().toStdString();
}

} // namespace
} // namespace qb
