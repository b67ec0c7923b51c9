#pragma once

#include <QList>
#include <QSslCertificate>

namespace qb {

// The program's built-in public root certificates (15: ISRG, Google Trust
// Services, DigiCert, USERTrust and Amazon), so the service's certificate
// verifies on computers whose own store is old or thin.
QList<QSslCertificate> quillbrookRoots();

// Adds the built-in roots to the process-wide default TLS trust store,
// skipping any the store already holds. Called once by main before any
// network call; calling it again changes nothing.
void trustQuillbrookRoots();

} // namespace qb
