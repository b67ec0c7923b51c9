#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_http_server.h"
#include "testkit/test_keys.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qb::test {

class FakeExamServer;
class FakeService;

// Installer bytes for tests: `size` letters cycling from `first`, so a
// resumed or rewritten file shows where each byte came from.
QByteArray sampleInstaller(int size = 4000, char first = 'a');

// A release notice's object as the service signs it, for an installer of
// these bytes: "kind", "platform" "windows", "version", "url", "size",
// "sha256" and, when given, "notes".
Json releasePayload(const QString& version, const QString& url, const QByteArray& installer,
                    const QString& file, std::optional<QString> notes = std::nullopt);

// The notice signed with the fake service's key (or the one given).
QString signedRelease(const Json& payload, const Ed25519Pair& key = serviceSigningKey());

// Serves an installer's bytes: 206 with "Content-Range" for a "Range" from
// an offset inside the file, 416 past its end, 200 with the whole file
// otherwise. Scripted rounds go before it with FakeHttpServer::routeOnce.
FakeHttpServer::Handler installerHandler(QByteArray installer);

// "/api/app/v1/release" on the service answers {"release": token}.
void serveRelease(FakeService& service, const QString& token);
// "/api/app/v1/release" on the exam server answers {"release": token,
// "local_path": localPath}; the file at localPath (on the same listener)
// is served by installerHandler.
void serveMirror(FakeExamServer& server, const QString& token, const QString& localPath,
                 const QByteArray& installer);

} // namespace qb::test
