#pragma once

#include <QList>
#include <QSslCertificate>

#include <qcoro/qcorotask.h>

namespace qb {

// The program's built-in public root certificates (15: ISRG, Google Trust
// Services, DigiCert, USERTrust and Amazon), so the service's certificate
// verifies on computers whose own store is old or thin.
QList<QSslCertificate> quillbrookRoots();

// Makes the process-wide default TLS trust store the system's roots
// (`system`) and the built-in ones, skipping any the store already holds.
// Calling it again changes nothing. UI thread only.
void trustQuillbrookRoots(const QList<QSslCertificate>& system);
// The same with the system's roots read now.
void trustQuillbrookRoots();

// Reading the system's roots parses every certificate file it has (about a
// quarter of a second on a common computer), so the program reads them on a
// worker thread while its window comes up; the task ends on the calling
// (UI) thread once the store is set. Nothing may speak TLS before it ends.
QCoro::Task<void> trustQuillbrookRootsInBackground();

} // namespace qb
