#include "quillbrook/core/crypto/signed_token.h"

#include "testkit/token_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

using test::Ed25519Pair;
using test::signToken;
using test::signTokenBytes;

const Ed25519Pair& key() { return test::serviceSigningKey(); }

const Json kManifest = Json{{"kind", "manifest"}, {"packs", Json::array({1, 2})}};

QString flipLastSignatureChar(QString token) {
    // Change a character well inside the signature, not a padding bit.
    const qsizetype at = token.indexOf(u'.') + 5;
    token[at] = token[at] == u'A' ? u'B' : u'A';
    return token;
}

struct TokenCase {
    const char* name;
    std::function<QString()> token;
    std::optional<Json> expected;
    QByteArray publicKey = key().publicKey;
};

TEST(VerifySignedToken, Table) {
    const std::vector<TokenCase> cases = {
        {"valid, unpadded", [] { return signToken(kManifest, key()); }, kManifest},
        {"valid, padded",
         [] {
             const QString t = signTokenBytes(R"({"a":1})", key(), true);
             EXPECT_TRUE(t.contains(u'=')) << "the case must carry padding";
             return t;
         },
         Json{{"a", 1}}},
        {"empty object", [] { return signTokenBytes("{}", key()); }, Json::object()},
        {"three parts", [] { return signToken(kManifest, key()) + QStringLiteral(".x"); }, std::nullopt},
        {"one part", [] { return signToken(kManifest, key()).section(u'.', 0, 0); }, std::nullopt},
        {"empty text", [] { return QString(); }, std::nullopt},
        {"empty signature", [] { return signToken(kManifest, key()).section(u'.', 0, 0) + u'.'; }, std::nullopt},
        {"bad signature", [] { return flipLastSignatureChar(signToken(kManifest, key())); }, std::nullopt},
        {"signed by another key", [] { return signToken(kManifest, test::newEd25519()); }, std::nullopt},
        {"payload swapped under a valid signature",
         [] {
             const QString good = signToken(kManifest, key());
             const QString other = signToken(Json{{"kind", "other"}}, key());
             return other.section(u'.', 0, 0) + u'.' + good.section(u'.', 1, 1);
         },
         std::nullopt},
        {"JSON array", [] { return signTokenBytes("[1,2]", key()); }, std::nullopt},
        {"JSON text", [] { return signTokenBytes(R"("manifest")", key()); }, std::nullopt},
        {"JSON number", [] { return signTokenBytes("42", key()); }, std::nullopt},
        {"JSON null", [] { return signTokenBytes("null", key()); }, std::nullopt},
        {"not JSON", [] { return signTokenBytes("{kind: manifest", key()); }, std::nullopt},
        {"not UTF-8", [] { return signTokenBytes("{\"a\":\"\xff\"}", key()); }, std::nullopt},
        {"space inside", [] { return signToken(kManifest, key()).insert(3, u' '); }, std::nullopt},
        {"non-ASCII character", [] { return signToken(kManifest, key()).insert(3, QChar(0x00e9)); }, std::nullopt},
        {"key of the wrong size", [] { return signToken(kManifest, key()); }, std::nullopt, key().publicKey.first(31)},
        {"no key", [] { return signToken(kManifest, key()); }, std::nullopt, QByteArray()},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Json> result = verifySignedToken(c.token(), c.publicKey);
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(*result, *c.expected);
            // Key order is kept as the service wrote it.
            EXPECT_EQ(dumpJson(*result), dumpJson(*c.expected));
        }
    }
}

} // namespace
} // namespace qb
