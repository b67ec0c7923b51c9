#pragma once

#include "quillbrook/core/json.h"

#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace qb {

// A signed token is base64url(JSON object) "." base64url(Ed25519 signature of
// the first part's ASCII text). The pack manifest, release notices and
// exam-server certificates travel in this form.
//
// Returns the token's object when the token has exactly two parts, the
// signature (padding optional) verifies with `publicKey` (32 bytes), and the
// first part decodes to UTF-8 JSON that is an object. Anything else gives
// nullopt; it never throws.
std::optional<Json> verifySignedToken(QStringView token, QByteArrayView publicKey) noexcept;

} // namespace qb
