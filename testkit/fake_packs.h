#pragma once

#include "quillbrook/core/json.h"
#include "testkit/fake_service.h"
#include "testkit/pack_builder.h"
#include "testkit/test_keys.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

namespace qb::test {

// The service's content packs, served by a FakeService:
//   GET /packs          {"manifest": signed token, "keys": {key id: sealed box}}
//   GET /packs/files/…  the pack files, with "Range: bytes=a-b" answered 206
//                       (416 past the end), or 200 with the whole file.
// Each published pack gets its own key, sealed to the device's X25519
// public key, and a manifest entry with the file's size and SHA-256.
class FakePacks {
public:
    FakePacks(FakeService& service, QByteArray devicePublicKey);

    // Builds and publishes the pack; returns its manifest entry.
    qb::Json publish(const PackBuilder& pack);
    // Publishes file bytes as they are under an entry made from `entry`
    // (subject_id, kind, version, from_version; url, size, sha256 and key_id
    // are filled in), with `packKey` sealed under `keyId`.
    qb::Json publishFile(const QByteArray& file, qb::Json entry, const QByteArray& packKey, const QString& keyId);
    // Takes every pack off the list.
    void clear();

    // The bytes served at an entry's url; tests change them after
    // publishing (the manifest keeps the published size and digest).
    QByteArray served(const QString& url) const { return files_.value(url); }
    void setServed(const QString& url, QByteArray bytes) { files_.insert(url, std::move(bytes)); }

    // Signs the manifest with another key (the service's by default).
    void signWith(const Ed25519Pair& key) { signingKey_ = key; }
    // Changes the manifest payload just before it is signed.
    void editManifest(std::function<void(qb::Json& payload)> edit) { edit_ = std::move(edit); }
    // Seals the pack keys of each "/packs" answer to the X25519 public key
    // that `deviceKeyOf` gives for the request (the signed-in device's, as
    // the service knows it from the session), instead of the key given at
    // construction; an empty answer keeps that one.
    void sealPerRequest(std::function<QByteArray(const FakeService::Request&)> deviceKeyOf) {
        deviceKeyOf_ = std::move(deviceKeyOf);
    }
    // Serve whole files (200) even when a range is asked for.
    void setRangeSupport(bool on) { ranges_ = on; }

    // Every request for the file at `url` after the first `served` ones
    // loses its connection without an answer (the HTTP client may retry
    // once by itself, so one dropped request would not do), until
    // stopDropping.
    void dropAfter(const QString& url, int served) { drops_.insert(url, served); }
    void stopDropping(const QString& url) { drops_.remove(url); }

    // How many requests reached the file at `url`, and the Range headers
    // they carried (empty for none).
    QList<QByteArray> rangesAsked(const QString& url) const;

private:
    FakeService::Reply listReply(const FakeService::Request& request) const;
    FakeService::Reply fileReply(const QString& url, const FakeService::Request& request);

    FakeService& service_;
    QByteArray devicePublicKey_;
    Ed25519Pair signingKey_;
    QList<qb::Json> entries_;
    QMap<QString, QByteArray> sealedKeys_;
    QMap<QString, QByteArray> packKeys_; // key id -> the key itself, for sealPerRequest
    std::function<QByteArray(const FakeService::Request&)> deviceKeyOf_;
    QMap<QString, QByteArray> files_;
    std::function<void(qb::Json&)> edit_;
    QMap<QString, int> drops_;
    QMap<QString, int> served_;
    bool ranges_ = true;
    int counter_ = 0;
};

} // namespace qb::test
