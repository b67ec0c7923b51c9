#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace qb {

// A pack file that cannot be used: the frame, the header, the digest or the
// decryption failed. message() is the sentence the user sees for any damaged
// download; detail() says what was wrong, for the log.
class PackDamagedException : public QbException {
public:
    explicit PackDamagedException(QString detail);
    const QString& detail() const noexcept { return detail_; }

    static QString sentence();

private:
    QString detail_;
};

// The JSON header of a pack file.
struct PackHeader {
    qint64 subjectId = 0;
    QString kind;
    qint64 version = 0;
    std::optional<qint64> fromVersion; // set for a delta
    QString keyId;
    QByteArray nonce; // 24 bytes

    Json toJson() const;
};

// A ".qbpack" file: "QBPK", the version byte 1, the header's length as a
// big-endian 32-bit number, the header (UTF-8 JSON), then the XChaCha20-
// Poly1305 ciphertext and tag of an SQLite image, with the header's bytes as
// the associated data.
//
// read() checks the frame and the header and keeps views into `bytes`, which
// must outlive the result. Anything malformed throws PackDamagedException.
struct PackFile {
    static constexpr char kMagic[] = "QBPK";
    static constexpr char kVersion = 1;
    // A header is a few hundred bytes; anything near this is not a header.
    static constexpr quint32 kMaxHeaderBytes = 64 * 1024;

    PackHeader header;
    QByteArrayView headerBytes;
    QByteArrayView ciphertext; // ciphertext ‖ tag

    static PackFile read(QByteArrayView bytes);

    // The plain SQLite image, opened with the pack's 32-byte key. A wrong
    // key or any altered byte (header included) throws PackDamagedException.
    QByteArray decrypt(QByteArrayView key) const;

    // The same, written over the ciphertext inside `bytes` (the buffer this
    // file was read from, already detached), so a large pack is not copied
    // again: returns the image's place in `bytes`. The tag is checked
    // before anything is written; a file that fails it is left as it was.
    // The image is then written a part at a time, each part only after
    // `beforeOverwrite`, when given, was called with the offset in `bytes`
    // where the part ends: another thread may still be reading the file
    // (the installer takes its digest meanwhile) and make the call wait.
    QByteArrayView decryptInPlace(QByteArray& bytes, QByteArrayView key,
                                  const std::function<void(qsizetype)>& beforeOverwrite = {}) const;
};

} // namespace qb
