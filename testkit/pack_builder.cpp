#include "testkit/pack_builder.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_installer.h"
#include "quillbrook/core/packs/pack_schema.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <QDir>
#include <QtEndian>

#include <sodium.h>

#include <random>
#include <stdexcept>

namespace qb::test {

PackBuilder::PackBuilder(qint64 subjectId, QString kind, qint64 version)
    : subjectId_(subjectId), kind_(std::move(kind)), version_(version) {}

PackBuilder& PackBuilder::subject(QString name, QString code) {
    meta(QStringLiteral("subject"), std::move(name));
    if (!code.isEmpty()) meta(QStringLiteral("subject_code"), std::move(code));
    return *this;
}

PackBuilder& PackBuilder::deltaFrom(qint64 fromVersion) {
    fromVersion_ = fromVersion;
    return *this;
}

PackBuilder& PackBuilder::meta(QString key, QString value) {
    for (auto& [k, v] : meta_)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    meta_.append({std::move(key), std::move(value)});
    return *this;
}

PackBuilder& PackBuilder::paper(qint64 id, QString examBody, std::optional<int> year, std::optional<QString> series,
                                std::optional<int> paperNumber) {
    papers_.append({id, std::move(examBody), year, std::move(series), paperNumber});
    return *this;
}

PackBuilder& PackBuilder::topic(qint64 id, QString name) {
    topics_.append({id, std::move(name)});
    return *this;
}

PackBuilder& PackBuilder::question(QuestionFixture question) {
    questions_.append(std::move(question));
    return *this;
}

PackBuilder& PackBuilder::simpleQuestion(qint64 id, QString stem, QList<qint64> topicIds, std::optional<qint64> paperId,
                                         QString correct) {
    QuestionFixture q;
    q.id = id;
    q.stem = std::move(stem);
    q.topicIds = std::move(topicIds);
    q.paperId = paperId;
    for (const char* label : {"A", "B", "C", "D"})
        q.options.append({QString::fromLatin1(label),
                          QStringLiteral("Option %1 of %2").arg(QLatin1String(label)).arg(id),
                          correct == QLatin1String(label), std::nullopt});
    return question(std::move(q));
}

PackBuilder& PackBuilder::lesson(LessonFixture lesson) {
    lessons_.append(std::move(lesson));
    return *this;
}

PackBuilder& PackBuilder::theory(qint64 id, qint64 topicId, qb::Json question) {
    theory_.append({id, topicId, std::move(question)});
    return *this;
}

QByteArray PackBuilder::image() const {
    Db db = SqliteSetup::openMemory();
    db.script(PackSchema::kScript);
    db.transact([&] {
        for (const auto& [key, value] : meta_) db.execute("INSERT INTO meta (key, value) VALUES (?1, ?2)", key, value);
        if (!meta_.isEmpty() || !fromVersion_) {
            db.execute("INSERT OR REPLACE INTO meta (key, value) VALUES ('kind', ?1), ('version', ?2)", kind_,
                       QString::number(version_));
        }
        for (const Paper& p : papers_)
            db.execute("INSERT INTO papers (id, exam_body, year, series, paper_number) VALUES (?1, ?2, ?3, ?4, ?5)",
                       p.id, p.examBody, p.year, p.series, p.paperNumber);
        for (const auto& [id, name] : topics_)
            db.execute("INSERT INTO topics (id, subject_id, name) VALUES (?1, ?2, ?3)", id, subjectId_, name);
        Stmt question = db.prepare(
            "INSERT INTO questions (id, paper_id, question_number, class_level, content_version, stem_qbm, "
            "instruction_qbm, passage_title, passage_body, summary_qbm, detailed_qbm, tip_qbm, deleted) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
        Stmt option = db.prepare(
            "INSERT INTO options (question_id, label, body_qbm, is_correct, why_wrong_qbm) VALUES (?1, ?2, ?3, ?4, "
            "?5)");
        Stmt topic = db.prepare("INSERT INTO question_topics (question_id, topic_id) VALUES (?1, ?2)");
        Stmt asset = db.prepare("INSERT INTO assets (question_id, key, alt, bytes) VALUES (?1, ?2, ?3, ?4)");
        for (const QuestionFixture& q : questions_) {
            question.reset();
            question.bindAll(q.id, q.paperId, q.number, q.classLevel, q.contentVersion, q.stem, q.instruction,
                             q.passageTitle, q.passageBody, q.summary, q.detailed, q.tip, q.deleted);
            question.run();
            for (const OptionFixture& o : q.options) {
                option.reset();
                option.bindAll(q.id, o.label, o.body, o.correct, o.whyWrong);
                option.run();
            }
            for (const qint64 t : q.topicIds) {
                topic.reset();
                topic.bindAll(q.id, t);
                topic.run();
            }
            for (const AssetFixture& a : q.assets) {
                asset.reset();
                asset.bindAll(q.id, a.key, a.alt, a.bytes);
                asset.run();
            }
        }
        for (const LessonFixture& l : lessons_)
            db.execute("INSERT INTO lessons (id, uuid, topic_id, class_level, title, intro, body_json, deleted) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                       l.id, l.uuid, l.topicId, l.classLevel, l.title, l.intro,
                       QString::fromUtf8(qb::dumpJson(l.body)), l.deleted);
        for (const Theory& t : theory_)
            db.execute("INSERT INTO theory_questions (id, topic_id, json) VALUES (?1, ?2, ?3)", t.id, t.topicId,
                       QString::fromUtf8(qb::dumpJson(t.json)));
    });
    return db.serialize();
}

qb::Json PackBuilder::header(const QString& keyId) const {
    QByteArray nonce(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    return qb::Json{
        {"subject_id", subjectId_},
        {"kind", kind_},
        {"version", version_},
        {"from_version", fromVersion_ ? qb::Json(*fromVersion_) : qb::Json(nullptr)},
        {"key_id", keyId},
        {"nonce", QString::fromLatin1(qb::base64(nonce))},
    };
}

QByteArray PackBuilder::file(QByteArrayView packKey, const QString& keyId) const {
    return framePack(header(keyId), image(), packKey);
}

QByteArray framePack(const qb::Json& header, QByteArrayView image, QByteArrayView packKey) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    if (packKey.size() != crypto_aead_xchacha20poly1305_ietf_KEYBYTES) throw std::invalid_argument("pack key size");
    const QByteArray headerBytes = qb::dumpJson(header);
    const auto nonce = qb::fromBase64(QByteArray::fromStdString(header.at("nonce").get<std::string>()));
    if (!nonce || nonce->size() != crypto_aead_xchacha20poly1305_ietf_NPUBBYTES)
        throw std::invalid_argument("header nonce");

    QByteArray out("QBPK\x01", 5);
    char length[4];
    qToBigEndian<quint32>(quint32(headerBytes.size()), length);
    out.append(length, 4);
    out.append(headerBytes);
    const qsizetype at = out.size();
    out.resize(at + image.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(reinterpret_cast<unsigned char*>(out.data() + at), &written,
                                               reinterpret_cast<const unsigned char*>(image.data()), image.size(),
                                               reinterpret_cast<const unsigned char*>(headerBytes.constData()),
                                               headerBytes.size(),
                                               nullptr, reinterpret_cast<const unsigned char*>(nonce->constData()),
                                               reinterpret_cast<const unsigned char*>(packKey.data()));
    out.resize(at + qsizetype(written));
    return out;
}

PackInstaller::Job installJob(const PackBuilder& pack) {
    PackInstaller::Job job;
    job.packKey = qb::QbCrypto::randomBytes(32);
    job.file = pack.file(job.packKey, QStringLiteral("key"));
    job.entry.subjectId = pack.subjectId();
    job.entry.kind = pack.kind();
    job.entry.version = pack.version();
    job.entry.fromVersion = pack.fromVersion();
    job.entry.url = QStringLiteral("/packs/files/direct.qbpack");
    job.entry.size = job.file.size();
    job.entry.sha256 = qb::QbCrypto::sha256Hex(job.file);
    job.entry.keyId = QStringLiteral("key");
    return job;
}

void installPack(qb::PackStore& store, PackInstaller::Job job) {
    job.dbKey = store.key();
    job.installedPath = store.pathFor(job.entry.subjectId, job.entry.kind);
    job.stagedPath = job.installedPath + QStringLiteral(".new");
    QDir().mkpath(store.folder());
    const QString staged = job.stagedPath;
    const qint64 subjectId = job.entry.subjectId;
    const QString kind = job.entry.kind;
    PackInstaller::build(std::move(job));
    store.replace(subjectId, kind, staged);
}

void installPack(qb::PackStore& store, const PackBuilder& pack) { installPack(store, installJob(pack)); }

// ---- The generated pack -----------------------------------------------------

namespace {

const char* const kWords[] = {
    "acid", "base", "salt", "solution", "reaction", "energy", "mass", "volume", "pressure", "temperature",
    "electron", "proton", "neutron", "atom", "molecule", "bond", "ionic", "covalent", "metal", "oxide",
    "water", "carbon", "oxygen", "hydrogen", "nitrogen", "sodium", "chloride", "sulphate", "nitrate", "gas",
    "liquid", "solid", "heat", "rate", "equilibrium", "catalyst", "yield", "mole", "concentration", "indicator",
    "the", "of", "a", "which", "is", "in", "when", "following", "what", "correct", "shows", "given",
    "determine", "calculate", "increase", "decrease", "constant", "value", "process", "property",
};
constexpr int kWordCount = int(std::size(kWords));

class Words {
public:
    explicit Words(quint32 seed) : random_(seed) {}

    QString sentence(int minWords, int maxWords) {
        const int n = std::uniform_int_distribution<int>(minWords, maxWords)(random_);
        QString text;
        for (int i = 0; i < n; ++i) {
            if (i) text += u' ';
            text += QLatin1String(kWords[std::uniform_int_distribution<int>(0, kWordCount - 1)(random_)]);
        }
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        return text;
    }
    QString paragraph(int sentences) {
        QStringList parts;
        for (int i = 0; i < sentences; ++i) parts.append(sentence(8, 18) + u'.');
        return parts.join(u' ');
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

private:
    std::mt19937 random_;
};

} // namespace

PackBuilder generatedPack(qint64 subjectId, int questions, quint32 seed) {
    Words words(seed);
    PackBuilder pack(subjectId);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"));
    const char* const bodies[] = {"WAEC", "NECO", "JAMB"};
    int paperId = 0;
    for (int year = 2010; year <= 2023; ++year)
        for (const char* body : bodies)
            if (paperId < 40) pack.paper(++paperId, QString::fromLatin1(body), year, QStringLiteral("May/June"), 2);
    for (int t = 1; t <= 60; ++t) pack.topic(t, words.sentence(2, 4));

    const char* const levels[] = {"SS1", "SS2", "SS3"};
    for (int i = 1; i <= questions; ++i) {
        QuestionFixture q;
        q.id = 100000 + i;
        if (words.chance(0.85)) {
            q.paperId = words.between(1, paperId);
            q.number = words.between(1, 60);
        } else {
            q.classLevel = QString::fromLatin1(levels[words.between(0, 2)]);
        }
        q.stem = words.paragraph(words.between(1, 3)) + QStringLiteral(" $x^{2} + 3x$?");
        if (words.chance(0.1)) q.instruction = words.sentence(6, 12) + u'.';
        if (words.chance(0.05)) {
            q.passageTitle = words.sentence(2, 5);
            q.passageBody = words.paragraph(8);
        }
        q.summary = words.paragraph(1);
        q.detailed = words.paragraph(words.between(3, 6));
        if (words.chance(0.3)) q.tip = words.sentence(6, 12) + u'.';
        const int optionCount = words.chance(0.2) ? 5 : 4;
        const int correct = words.between(0, optionCount - 1);
        for (int o = 0; o < optionCount; ++o) {
            OptionFixture option;
            option.label = QString(QChar(u'A' + o));
            option.body = words.sentence(1, 8);
            option.correct = o == correct;
            if (!option.correct && words.chance(0.4)) option.whyWrong = words.sentence(6, 14) + u'.';
            q.options.append(option);
        }
        const int topicCount = words.between(1, 3);
        for (int t = 0; t < topicCount; ++t) {
            const qint64 topic = words.between(1, 60);
            if (!q.topicIds.contains(topic)) q.topicIds.append(topic);
        }
        pack.question(std::move(q));
    }
    return pack;
}

} // namespace qb::test
