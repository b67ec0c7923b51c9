#include "quillbrook/core/api/trusted_roots.h"

#include "quillbrook/core/api/built_in_roots.h"

#include <QFuture>
#include <QSslConfiguration>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace qb {

QList<QSslCertificate> quillbrookRoots() {
    QList<QSslCertificate> roots;
    roots.reserve(detail::kBuiltInRootCount);
    for (int i = 0; i < detail::kBuiltInRootCount; ++i)
        roots.append(QSslCertificate(QByteArray(detail::kBuiltInRoots[i].pem), QSsl::Pem));
    return roots;
}

void trustQuillbrookRoots(const QList<QSslCertificate>& system) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Giving the configuration any certificate of its own stops the TLS
    // backend from loading the system's roots on demand, so the system's are
    // made explicit first: the built-in roots are added to them, never put in
    // their place.
    QList<QSslCertificate> store = config.caCertificates();
    for (const QSslCertificate& root : system)
        if (!store.contains(root)) store.append(root);
    for (const QSslCertificate& root : quillbrookRoots())
        if (!root.isNull() && !store.contains(root)) store.append(root);
    if (store.size() == config.caCertificates().size()) return; // nothing new
    config.setCaCertificates(store);
    QSslConfiguration::setDefaultConfiguration(config);
}

void trustQuillbrookRoots() { trustQuillbrookRoots(QSslConfiguration::systemCaCertificates()); }

QCoro::Task<void> trustQuillbrookRootsInBackground() {
    QFuture<QList<QSslCertificate>> reading = QtConcurrent::run(&QSslConfiguration::systemCaCertificates);
    trustQuillbrookRoots(co_await reading);
}

} // namespace qb
