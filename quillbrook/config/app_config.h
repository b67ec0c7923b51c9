#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace qb {

// What the program is built to talk to: the online service's address and the
// Ed25519 key its signed tokens are checked with. Both are build settings
// (the CMake cache variables QB_SERVICE_URL and QB_SERVICE_SIGNING_KEY, the
// key as base64); the defaults point at the local demo service, and a release
// build sets the real ones. Code takes these values at start-up and hands
// them on, so tests construct objects with their own.
namespace AppConfig {

// The service's base address, without a trailing "/".
QString serviceUrl();

// The service's web site (its pages for the account, the family and the
// downloads), without a trailing "/"; the build setting QB_WEBSITE_URL.
QString webSiteUrl();

// The service's 32-byte Ed25519 signing public key.
QByteArray signingPublicKey();

// Whether this is a demo build (CMake option QB_DEMO_BUILD): one meant for
// the local demo service on this computer only.
bool demoBuild();

// The local demo service's signing key. Its private half is derived from a
// published seed, so anyone can sign tokens it accepts.
QByteArray demoSigningKey();

// Why a program built with these settings must not start, or none: outside a
// demo build it must neither trust the demo key nor reach the service over
// anything but https.
std::optional<QString> startRefusal(const QString& serviceUrl, const QByteArray& signingKey, bool demoBuild);

} // namespace AppConfig

} // namespace qb
