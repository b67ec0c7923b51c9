#include "quillbrook/core/packs/pack_file.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "testkit/pack_builder.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

using test::PackBuilder;

const QByteArray kKey(32, '\x07');

PackBuilder smallPack() {
    return std::move(PackBuilder(4, QStringLiteral("full"), 3)
                         .subject(QStringLiteral("Physics"))
                         .topic(1, QStringLiteral("Motion"))
                         .simpleQuestion(11, QStringLiteral("What is speed?"), {1}));
}

TEST(PackFileTest, ReadsTheHeaderAndDecryptsTheImage) {
    const PackBuilder pack = smallPack();
    const QByteArray bytes = pack.file(kKey, QStringLiteral("k9"));
    const PackFile file = PackFile::read(bytes);
    EXPECT_EQ(file.header.subjectId, 4);
    EXPECT_EQ(file.header.kind, QStringLiteral("full"));
    EXPECT_EQ(file.header.version, 3);
    EXPECT_FALSE(file.header.fromVersion);
    EXPECT_EQ(file.header.keyId, QStringLiteral("k9"));
    EXPECT_EQ(file.header.nonce.size(), 24);
    EXPECT_TRUE(file.decrypt(kKey).startsWith("SQLite format 3"));
}

// Each case changes a good file; every one must be refused as damaged.
struct DamageCase {
    const char* name;
    std::function<QByteArray(QByteArray)> change;
    bool failsOnRead; // refused before decrypting
};

QByteArray withHeader(const Json& header) { return test::framePack(header, smallPack().image(), kKey); }

Json goodHeader() { return smallPack().header(QStringLiteral("k")); }

class PackFileDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PackFileDamage, IsRefused) {
    const QByteArray good = smallPack().file(kKey, QStringLiteral("k"));
    const QByteArray bad = GetParam().change(good);
    try {
        const PackFile file = PackFile::read(bad);
        ASSERT_FALSE(GetParam().failsOnRead) << "read a damaged frame";
        file.decrypt(kKey);
        FAIL() << "decrypted a damaged file";
    } catch (const PackDamagedException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("A download was damaged. It will be fetched again at the next sync."));
    }
    if (GetParam().failsOnRead) return;
    // Opened in place it fails the same way, before writing a byte.
    QByteArray mine = bad;
    mine.detach();
    const PackFile file = PackFile::read(mine);
    EXPECT_THROW(file.decryptInPlace(mine, kKey, [](qsizetype) { ADD_FAILURE() << "wrote a part"; }),
                 PackDamagedException);
    EXPECT_EQ(mine, bad);
}

QByteArray flipAt(QByteArray bytes, qsizetype at) {
    bytes[at] = char(bytes[at] ^ 0x01);
    return bytes;
}

qsizetype headerEnd(const QByteArray& bytes) { return 9 + qFromBigEndian<quint32>(bytes.constData() + 5); }

// The same ciphertext under another header.
QByteArray reframe(const QByteArray& bytes, const Json& header) {
    const QByteArray text = dumpJson(header);
    QByteArray out("QBPK\x01", 5);
    char length[4];
    qToBigEndian<quint32>(quint32(text.size()), length);
    out.append(length, 4);
    return out + text + bytes.mid(headerEnd(bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackFileDamage,
    ::testing::Values(
        DamageCase{"Empty", [](QByteArray) { return QByteArray(); }, true},
        DamageCase{"WrongMagic", [](QByteArray b) { return b.replace(0, 4, "QBPX"); }, true},
        DamageCase{"WrongVersion", [](QByteArray b) { b[4] = 2; return b; }, true},
        DamageCase{"HeaderLongerThanFile",
                   [](QByteArray b) {
                       qToBigEndian<quint32>(quint32(b.size()), b.data() + 5);
                       return b;
                   },
                   true},
        DamageCase{"HugeHeaderLength",
                   [](QByteArray b) {
                       qToBigEndian<quint32>(0xFFFFFFFFu, b.data() + 5);
                       return b;
                   },
                   true},
        DamageCase{"CutBeforeTheTag", [](QByteArray b) { return b.left(headerEnd(b) + 10); }, true},
        DamageCase{"TruncatedBody", [](QByteArray b) { return b.left(b.size() - 100); }, false},
        DamageCase{"FlippedCiphertext", [](QByteArray b) { return flipAt(b, b.size() - 200); }, false},
        DamageCase{"FlippedTag", [](QByteArray b) { return flipAt(b, b.size() - 1); }, false},
        // The header is authenticated: a changed header that still parses
        // fails decryption.
        DamageCase{"HeaderEdited",
                   [](QByteArray b) {
                       const qsizetype at = b.indexOf("\"k\"");
                       return b.replace(at, 3, "\"j\"");
                   },
                   false},
        DamageCase{"HeaderNotJson",
                   [](QByteArray b) {
                       b[9] = '[';
                       return b;
                   },
                   true},
        DamageCase{"KindIsAPath",
                   [](QByteArray) {
                       Json h = goodHeader();
                       h["kind"] = "../x";
                       return withHeader(h);
                   },
                   true},
        DamageCase{"SubjectNotPositive",
                   [](QByteArray) {
                       Json h = goodHeader();
                       h["subject_id"] = 0;
                       return withHeader(h);
                   },
                   true},
        DamageCase{"ShortNonce",
                   [](QByteArray b) {
                       Json h = parseJson(b.mid(9, headerEnd(b) - 9));
                       h["nonce"] = "AAAAAAAAAAAAAAAAAAAAAA==";
                       return reframe(b, h);
                   },
                   true},
        DamageCase{"NonceNotBase64",
                   [](QByteArray b) {
                       Json h = parseJson(b.mid(9, headerEnd(b) - 9));
                       h["nonce"] = "not base64 at all, not at all!!!";
                       return reframe(b, h);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackFileTest, AnotherKeyDoesNotOpenIt) {
    const QByteArray bytes = smallPack().file(kKey, QStringLiteral("k"));
    const PackFile file = PackFile::read(bytes);
    EXPECT_THROW(file.decrypt(QByteArray(32, '\x08')), PackDamagedException);
    QByteArray mine = bytes;
    mine.detach();
    EXPECT_THROW(PackFile::read(mine).decryptInPlace(mine, QByteArray(32, '\x08')), PackDamagedException);
    EXPECT_EQ(mine, bytes);
}

// Opened in place, a part at a time, a large pack gives the bytes libsodium
// opens whole; no part is written before its call, and the calls cover the
// image in order. Sizes around the parts' and the stream blocks' edges, and
// headers of several lengths (the MAC pads them to 16 bytes).
TEST(PackFileTest, OpensInPlaceAPartAtATimeAsWhole) {
    const qsizetype sizes[] = {100, 64 * 1000 + 7, 3 << 20, (3 << 20) + 65, (3 << 20) - 1};
    for (int i = 0; i < 5; ++i) {
        const qsizetype size = sizes[i];
        SCOPED_TRACE(size);
        QByteArray image = QbCrypto::randomBytes(int(size));
        image.replace(0, 16, QByteArray("SQLite format 3\0", 16));
        const QByteArray bytes = test::framePack(smallPack().header(QString(i + 1, u'k')), image, kKey);
        const PackFile whole = PackFile::read(bytes);
        ASSERT_EQ(whole.decrypt(kKey), image);

        QByteArray mine = bytes;
        mine.detach();
        const PackFile file = PackFile::read(mine);
        const qsizetype start = file.ciphertext.data() - mine.constData();
        QList<qsizetype> ends;
        const QByteArrayView opened = file.decryptInPlace(mine, kKey, [&](qsizetype end) {
            const qsizetype from = ends.isEmpty() ? start : ends.last();
            EXPECT_GT(end, from);
            // Nothing from here on is written yet.
            EXPECT_TRUE(QByteArrayView(mine).sliced(from) == QByteArrayView(bytes).sliced(from));
            ends.append(end);
        });
        EXPECT_TRUE(opened == image);
        EXPECT_EQ(opened.data(), mine.constData() + start);
        ASSERT_FALSE(ends.isEmpty());
        EXPECT_EQ(ends.last(), start + size);
        EXPECT_EQ(ends.size(), (size + (1 << 20) - 1) >> 20);
    }
}

} // namespace
} // namespace qb
