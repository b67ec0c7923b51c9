#include "fuzz/fuzz_targets.h"

#include "quillbrook/app/student_info.h"
#include "quillbrook/core/api/sealed_channel.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/crypto/signed_token.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/packs/pack_file.h"
#include "quillbrook/core/packs/pack_manifest.h"
#include "quillbrook/core/qbm/math_layout.h"
#include "quillbrook/core/qbm/qbm_layout.h"
#include "quillbrook/core/qbm/qbm_parser.h"
#include "quillbrook/core/qbm/tex_parser.h"
#include "quillbrook/core/seeded_random.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/progress_view.h"
#include "quillbrook/practice/engine/reminder_rule.h"
#include "quillbrook/practice/question.h"
#include "quillbrook/school/material_record.h"
#include "quillbrook/school/proctor.h"
#include "quillbrook/school/school_paper.h"
#include "quillbrook/school/school_test.h"
#include "quillbrook/teacher/teacher_app.h"

#include <sodium.h>

#include <QByteArray>
#include <QString>

#include <cstring>
#include <stdexcept>

namespace qb::fuzz {
namespace {

QByteArrayView view(const std::uint8_t* data, std::size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first byte picks how the rest is used (raw, or signed or boxed with a
// test key so that the checks behind the signature are reached).
std::pair<std::uint8_t, QByteArrayView> mode(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {0, {}};
    return {data[0], view(data + 1, size - 1)};
}

// Runs a reader, swallowing only the failures readers document.
template <class F>
void guarded(F&& read) {
    try {
        read();
    } catch (const QbException&) {
    } catch (const JsonError&) {
    }
}

// Test keys made from fixed seeds, so that a corpus file that names one (a
// certificate's public key, say) means the same on every run. The program
// never uses them.
struct Ed25519 {
    QByteArray publicKey, secretKey;
};

Ed25519 fixedEd25519(unsigned char seedByte) {
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    unsigned char seed[crypto_sign_SEEDBYTES];
    std::memset(seed, seedByte, sizeof seed);
    Ed25519 pair;
    pair.publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    pair.secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                             reinterpret_cast<unsigned char*>(pair.secretKey.data()), seed);
    return pair;
}

const Ed25519& serviceKey() {
    static const Ed25519 key = fixedEd25519(1);
    return key;
}

const Ed25519& examServerKey() {
    static const Ed25519 key = fixedEd25519(2);
    return key;
}

QByteArray sign(QByteArrayView message, const Ed25519& key) {
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), quint64(message.size()),
                         reinterpret_cast<const unsigned char*>(key.secretKey.constData()));
    return signature;
}

// A signed token whose first part is `payload` as given (any bytes).
QString signedToken(QByteArrayView payload, const Ed25519& key) {
    const QByteArray head = base64Url(payload);
    return QString::fromLatin1(head + '.' + base64Url(sign(head, key)));
}

Json parsed(QByteArrayView bytes) { return parseJson(bytes); }

// ---- qbm ---------------------------------------------------------------------

void layOut(const QString& markup) {
    const auto doc = parseQbm(markup);
    QbmLayoutOptions options;
    options.font.setPixelSize(16);
    for (const qreal width : {0.0, 90.0, 600.0}) layoutQbm(*doc, options, width);
}

void layOutMath(const MathList& math) {
    for (const bool display : {false, true}) {
        MathOptions options;
        options.size = 16;
        options.display = display;
        layoutMath(math, options);
    }
}

void qbmMarkup(const std::uint8_t* data, std::size_t size) { layOut(QString::fromUtf8(view(data, size))); }

void texFormula(const std::uint8_t* data, std::size_t size) {
    const QString tex = QString::fromUtf8(view(data, size));
    const MathList math = parseTex(tex);
    dumpMath(math);
    layOutMath(math);
    layOut("$" + tex + "$ and $$" + tex + "$$");
}

void chemFormula(const std::uint8_t* data, std::size_t size) {
    const QString chem = QString::fromUtf8(view(data, size));
    layOutMath(parseChem(chem));
    layOut("\\ce{" + chem + "}");
}

// ---- Packs and tokens ----------------------------------------------------------

void packHeader(const std::uint8_t* data, std::size_t size) {
    guarded([&] {
        const PackFile file = PackFile::read(view(data, size));
        file.header.toJson();
        file.decrypt(QByteArray(32, '\x07'));
    });
}

void packManifest(const std::uint8_t* data, std::size_t size) {
    // Not a structured binding: lambdas below capture these.
    const std::uint8_t how = mode(data, size).first;
    const QByteArrayView bytes = mode(data, size).second;
    guarded([&] {
        Json reply;
        if (how % 2 == 0) {
            reply = parsed(bytes);
        } else {
            // The rest is the manifest's payload, signed; the keys stay empty.
            reply = Json{{"manifest", signedToken(bytes, serviceKey())}, {"keys", Json::object()}};
        }
        if (const auto list = PackList::check(reply, serviceKey().publicKey)) {
            planPacks(*list, [](qint64, const QString&) { return std::optional<qint64>(1); });
        }
    });
}

void signedTokenTarget(const std::uint8_t* data, std::size_t size) {
    // Not a structured binding: lambdas below capture these.
    const std::uint8_t how = mode(data, size).first;
    const QByteArrayView bytes = mode(data, size).second;
    if (how % 2 == 0) {
        verifySignedToken(QString::fromUtf8(bytes), serviceKey().publicKey);
    } else {
        verifySignedToken(signedToken(bytes, serviceKey()), serviceKey().publicKey);
    }
}

// ---- The online service's replies ---------------------------------------------

void readSnapshot(const Json& progress) {
    const auto snapshot = std::make_shared<const ProgressSnapshot>(ProgressSnapshot::fromJson(progress));
    snapshot->summary();
    snapshot->serverTime();
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    LocalAnswer right{QStringLiteral("s"), 0, {1}, true, false, now};
    QList<LocalAnswer> answers;
    for (auto it = snapshot->mistakes().cbegin(); it != snapshot->mistakes().cend(); ++it) {
        right.questionId = it.key();
        answers.append(right);
        answers.append(right);
        if (answers.size() > 64) break;
    }
    const ProgressView view(snapshot, answers, {now.date()}, {}, now);
    view.dueMistakes(now);
    view.streakOn(now.date());
    view.streakOn(now.date().addDays(3));
    for (auto it = snapshot->mistakes().cbegin(); it != snapshot->mistakes().cend(); ++it) view.seenCount(it.key());
    view.topicState(1);
    snapshot->rules().paperMinutes(QStringLiteral("WAEC"), QStringLiteral("mathematics"), 60);
    if (const auto reminders = progress.find("reminders"); reminders != progress.end() && reminders->is_array()) {
        for (const Json& entry : *reminders) {
            guarded([&] {
                const ReminderRule rule = ReminderRule::fromJson(entry);
                rule.ringsAfter(now, 14);
                rule.card();
            });
        }
    }
}

void syncReply(const std::uint8_t* data, std::size_t size) {
    guarded([&] {
        const Json reply = parsed(view(data, size));
        // The "/sync" reply carries the snapshot under "progress"; a bare
        // snapshot is read too, so seeds can be either.
        readSnapshot(reply.is_object() && reply.contains("progress") ? reply["progress"] : reply);
    });
}

void signInReply(const std::uint8_t* data, std::size_t size) {
    guarded([&] {
        const Json reply = parsed(view(data, size));
        if (!reply.is_object()) return;
        guarded([&] { readString(reply, "token"); });
        if (const auto student = reply.find("student"); student != reply.end()) StudentInfo::fromJson(*student);
        if (const auto account = reply.find("account"); account != reply.end()) StaffInfo::fromJson(*account);
        if (const auto progress = reply.find("progress"); progress != reply.end()) readSnapshot(*progress);
    });
}

// ---- Exam server ---------------------------------------------------------------

void examServerHello(const std::uint8_t* data, std::size_t size) {
    // Not a structured binding: lambdas below capture these.
    const std::uint8_t how = mode(data, size).first;
    const QByteArrayView bytes = mode(data, size).second;
    const QString url = QStringLiteral("http://127.0.0.1:8080");
    const QString nonce = QStringLiteral("bm9uY2Utb2YtdGhlLWhlbGxv");
    guarded([&] {
        if (how % 2 == 0) {
            ExamServer::readHello(url, bytes, nonce, serviceKey().publicKey);
            return;
        }
        // The rest is the certificate's payload, signed by the service; the
        // hello's own signature is made with the exam server's test key.
        const QByteArray signature =
            sign(QByteArray(ExamServer::kHelloLabel) + nonce.toLatin1(), examServerKey());
        const Json hello{{"qb", "exam-server"},
                         {"certificate", signedToken(bytes, serviceKey())},
                         {"signature", QString::fromLatin1(base64(signature))}};
        const ExamServer server = ExamServer::readHello(url, dumpJson(hello), nonce, serviceKey().publicKey);
        server.name();
        server.schoolName();
        ExamServer::fromJson(server.toJson(), serviceKey().publicKey);
    });
}

void sealedReply(const std::uint8_t* data, std::size_t size) {
    // Not a structured binding: lambdas below capture these.
    const std::uint8_t how = mode(data, size).first;
    const QByteArrayView bytes = mode(data, size).second;
    // The request's side: a fixed ephemeral key, box nonce and request nonce.
    static const QByteArray ephemeral(32, '\x05');
    static const QByteArray serviceBox = [] {
        QByteArray secret(crypto_box_SECRETKEYBYTES, '\0');
        crypto_sign_ed25519_sk_to_curve25519(reinterpret_cast<unsigned char*>(secret.data()),
                                             reinterpret_cast<const unsigned char*>(serviceKey().secretKey.constData()));
        return secret;
    }();
    SealedChannel::Exchange exchange;
    exchange.boxKey = QbCrypto::publicKeyFor(serviceBox);
    exchange.signingKey = serviceKey().publicKey;
    exchange.ephemeral = ephemeral;
    exchange.nonce = QByteArray(QbCrypto::kNonceBytes, '\x01');
    exchange.requestNonce = QByteArrayLiteral("AAAAAAAAAAAAAAAAAAAAAA==");
    const QDateTime receivedAt(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    guarded([&] {
        if (how % 2 == 0) {
            SealedChannel::openReply(bytes, exchange, receivedAt);
            return;
        }
        // The rest is the boxed answer, sealed as the service would.
        const QByteArray replyNonce(QbCrypto::kNonceBytes, '\x02');
        const QByteArray box =
            QbCrypto::boxSeal(bytes, replyNonce, QbCrypto::publicKeyFor(ephemeral), serviceBox);
        const Json body{{"nonce", QString::fromLatin1(base64(replyNonce))}, {"box", QString::fromLatin1(base64(box))}};
        SealedChannel::openReply(dumpJson(body), exchange, receivedAt);
    });
}

// ---- School --------------------------------------------------------------------

void schoolPaper(const std::uint8_t* data, std::size_t size) {
    guarded([&] {
        const Json json = parsed(view(data, size));
        if (json.is_array()) {
            const QList<SchoolQuestion> questions = SchoolQuestion::listFromJson(json);
            SeededRandom random(7);
            const SchoolPaperLayout layout = schoolPaperBlocks(questions, random, true, true);
            for (qsizetype k = 0; k < layout.questions.size() && k < layout.optionOrders.size(); ++k)
                layout.questions[k].toQuestion(k + 1, layout.optionOrders[k], std::nullopt);
            return;
        }
        guarded([&] { SchoolResult::fromJson(json); });
        guarded([&] { PaperSplit::fromJson(json); });
        guarded([&] { WatchOrder::fromJson(json); });
        guarded([&] { ProctorSettings::fromJson(json); });
        const SchoolTest test = SchoolTest::fromJson(json);
        test.answerAny();
        test.answerAnyLine();
        test.attempts();
        test.keyedQuestions();
        if (test.questions) {
            SeededRandom random(7);
            const SchoolPaperLayout layout = schoolPaperBlocks(*test.questions, random, true, true);
            for (qsizetype k = 0; k < layout.questions.size() && k < layout.optionOrders.size(); ++k)
                layout.questions[k].toQuestion(k + 1, layout.optionOrders[k], std::nullopt);
        }
        if (test.sealedPaper) guarded([&] { test.sealedPaper->open(QByteArray(32, '\x03')); });
    });
}

void materialRecord(const std::uint8_t* data, std::size_t size) {
    guarded([&] {
        const Json json = parsed(view(data, size));
        guarded([&] { MaterialFile::fromJson(json); });
        const SchoolMaterial material = SchoolMaterial::fromJson(json);
        SchoolMaterial::fromJson(material.toJson());
    });
}

void knowledgeRecord(const std::uint8_t* data, std::size_t size) {
    guarded([&] {
        const Json json = parsed(view(data, size));
        guarded([&] { booksFromReply(json); });
        guarded([&] { VideoResults::fromJson(json); });
        guarded([&] { KbVideo::fromJson(json); });
        KbBook::fromJson(json);
    });
}

constexpr Target kTargets[] = {
    {"qbm", qbmMarkup},
    {"tex", texFormula},
    {"chem", chemFormula},
    {"pack_header", packHeader},
    {"pack_manifest", packManifest},
    {"signed_token", signedTokenTarget},
    {"sync_reply", syncReply},
    {"sign_in_reply", signInReply},
    {"exam_server_hello", examServerHello},
    {"sealed_reply", sealedReply},
    {"school_paper", schoolPaper},
    {"material", materialRecord},
    {"knowledge", knowledgeRecord},
};

}  // namespace

std::span<const Target> targets() { return kTargets; }

const Target* target(const char* name) {
    for (const Target& t : kTargets)
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

}  // namespace qb::fuzz
