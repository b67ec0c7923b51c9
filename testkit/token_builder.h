#pragma once

#include "quillbrook/core/json.h"
#include "testkit/test_keys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qb::test {

// Signed tokens as the online service makes them: base64url(payload) "."
// base64url(Ed25519 signature of the first part). Unpadded unless asked.
QString signToken(const qb::Json& payload, const Ed25519Pair& key, bool padded = false);

// The same over payload bytes as given, for tokens whose first part is not a
// JSON object (or not JSON at all).
QString signTokenBytes(QByteArrayView payload, const Ed25519Pair& key, bool padded = false);

// The local demo service's signing key. Its private half is derived from a
// fixed public text, so it is only good for the demo and tests; its public
// half is the default QB_SERVICE_SIGNING_KEY.
const Ed25519Pair& demoServiceSigningKey();

} // namespace qb::test
