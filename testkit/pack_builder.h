#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/packs/pack_installer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace qb {
class PackStore;
}

namespace qb::test {

struct OptionFixture {
    QString label;
    QString body;
    bool correct = false;
    std::optional<QString> whyWrong;
};

struct AssetFixture {
    QString key;
    QString alt;
    QByteArray bytes;
};

struct QuestionFixture {
    qint64 id = 0;
    std::optional<qint64> paperId;
    std::optional<int> number;
    std::optional<QString> classLevel;
    qint64 contentVersion = 1;
    QString stem;
    std::optional<QString> instruction;
    std::optional<QString> passageTitle;
    std::optional<QString> passageBody;
    std::optional<QString> summary;
    std::optional<QString> detailed;
    std::optional<QString> tip;
    QList<OptionFixture> options;
    QList<qint64> topicIds;
    QList<AssetFixture> assets;
    bool deleted = false;
};

struct LessonFixture {
    qint64 id = 0;
    QString uuid;
    std::optional<qint64> topicId;
    QString classLevel;
    QString title;
    QString intro;
    qb::Json body = qb::Json::object();
    bool deleted = false;
};

// Builds content packs as the service makes them: an SQLite image of the
// pack schema from a small fixture, then the framed and encrypted
// ".qbpack" file.
//
//   PackBuilder(7).subject("Chemistry", "chemistry").topic(1, "Acids")
//       .simpleQuestion(101, "Which is an acid?", {1}).file(key, "k1");
class PackBuilder {
public:
    PackBuilder(qint64 subjectId, QString kind = QStringLiteral("full"), qint64 version = 1);

    qint64 subjectId() const { return subjectId_; }
    const QString& kind() const { return kind_; }
    qint64 version() const { return version_; }
    const std::optional<qint64>& fromVersion() const { return fromVersion_; }

    // meta "subject" and "subject_code"; left out of the image when not set.
    PackBuilder& subject(QString name, QString code = {});
    // Makes the pack a delta from `fromVersion` (an image of what changed).
    PackBuilder& deltaFrom(qint64 fromVersion);
    // Any other meta entry (or one of the above, overridden).
    PackBuilder& meta(QString key, QString value);

    PackBuilder& paper(qint64 id, QString examBody, std::optional<int> year, std::optional<QString> series = {},
                       std::optional<int> paperNumber = {});
    PackBuilder& topic(qint64 id, QString name);
    PackBuilder& question(QuestionFixture question);
    // A single-choice question with options A-D, `correct` the right one.
    PackBuilder& simpleQuestion(qint64 id, QString stem, QList<qint64> topicIds = {},
                                std::optional<qint64> paperId = std::nullopt, QString correct = QStringLiteral("B"));
    PackBuilder& lesson(LessonFixture lesson);
    PackBuilder& theory(qint64 id, qint64 topicId, qb::Json question);

    int questionCount() const { return int(questions_.size()); }

    // The plain SQLite image.
    QByteArray image() const;
    // The header this pack's file carries (a fresh nonce each call).
    qb::Json header(const QString& keyId) const;
    // The ".qbpack" file: the image encrypted with the 32-byte `packKey`.
    QByteArray file(QByteArrayView packKey, const QString& keyId) const;

private:
    struct Paper {
        qint64 id;
        QString examBody;
        std::optional<int> year;
        std::optional<QString> series;
        std::optional<int> paperNumber;
    };
    struct Theory {
        qint64 id;
        qint64 topicId;
        qb::Json json;
    };

    qint64 subjectId_;
    QString kind_;
    qint64 version_;
    std::optional<qint64> fromVersion_;
    QList<std::pair<QString, QString>> meta_;
    QList<Paper> papers_;
    QList<std::pair<qint64, QString>> topics_;
    QList<QuestionFixture> questions_;
    QList<LessonFixture> lessons_;
    QList<Theory> theory_;
};

// Frames `image` as a ".qbpack" with exactly this header (whose "nonce", a
// base64 24-byte value, is the one used), encrypted with `packKey`. For
// tests that need a header that lies.
QByteArray framePack(const qb::Json& header, QByteArrayView image, QByteArrayView packKey);

// Installs the pack into the store the way an update does (file, check,
// decryption, staged database, swap), without the network: for tests that
// need installed packs. A delta needs its starting version installed.
void installPack(qb::PackStore& store, const PackBuilder& pack);
// The same in two steps, for tests that install one pack file many times:
// the job with the file built (keys and paths left to installPack), and its
// install.
qb::PackInstaller::Job installJob(const PackBuilder& pack);
void installPack(qb::PackStore& store, qb::PackInstaller::Job job);

// A realistic pack for benchmarks: `questions` past questions of one
// subject over some 40 papers and 60 topics, each with four or five
// options (some with why-wrong notes), a summary and a detailed
// explanation, one to three topics, and now and then an instruction, a
// passage or a tip. The same seed gives the same pack.
PackBuilder generatedPack(qint64 subjectId, int questions, quint32 seed = 1);

} // namespace qb::test
