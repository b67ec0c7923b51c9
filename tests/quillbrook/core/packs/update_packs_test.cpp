#include "quillbrook/core/packs/update_packs.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/practice/question_bank.h"
#include "testkit/async.h"
#include "testkit/fake_http_server.h"
#include "testkit/fake_packs.h"
#include "testkit/fake_service.h"
#include "testkit/faults.h"
#include "testkit/pack_builder.h"
#include "testkit/test_keys.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qb {
namespace {

using test::PackBuilder;

const QString kFull = QStringLiteral("full");
const QString kDamaged = QStringLiteral("A download was damaged. It will be fetched again at the next sync.");
const QString kUnchecked = QStringLiteral("The list of downloads could not be checked.");
const QString kDiskFull = QStringLiteral("This computer's disk is full, so a download could not be installed. Your "
                                         "work is untouched: free some space and it is installed at the next sync.");

PackBuilder maths() {
    PackBuilder pack(1);
    pack.subject(QStringLiteral("Mathematics"), QStringLiteral("mathematics"))
        .paper(1, QStringLiteral("WAEC"), 2019)
        .topic(1, QStringLiteral("Algebra"))
        .topic(2, QStringLiteral("Geometry"))
        .simpleQuestion(101, QStringLiteral("Solve x + 1 = 2."), {1}, 1)
        .simpleQuestion(102, QStringLiteral("How many sides has a square?"), {2}, 1)
        .simpleQuestion(103, QStringLiteral("Expand (x + 1)^2."), {1});
    return pack;
}

// Version 2 of mathematics as a delta: 101 reworded with three options,
// 102 withdrawn, 104 new.
PackBuilder mathsDelta() {
    PackBuilder pack(1, kFull, 2);
    pack.deltaFrom(1);
    test::QuestionFixture revised;
    revised.id = 101;
    revised.paperId = 1;
    revised.contentVersion = 2;
    revised.stem = QStringLiteral("Solve x + 1 = 3.");
    revised.topicIds = {1};
    revised.options = {{QStringLiteral("A"), QStringLiteral("1"), false, std::nullopt},
                       {QStringLiteral("B"), QStringLiteral("2"), true, std::nullopt},
                       {QStringLiteral("C"), QStringLiteral("3"), false, std::nullopt}};
    pack.question(revised);
    test::QuestionFixture withdrawn;
    withdrawn.id = 102;
    withdrawn.stem = QStringLiteral("How many sides has a square?");
    withdrawn.deleted = true;
    pack.question(withdrawn);
    pack.simpleQuestion(104, QStringLiteral("What is 2 + 2?"), {2});
    return pack;
}

PackBuilder chemistry() {
    PackBuilder pack(2);
    pack.subject(QStringLiteral("Chemistry"), QStringLiteral("chemistry"))
        .topic(10, QStringLiteral("Acids"))
        .simpleQuestion(201, QStringLiteral("Which is an acid?"), {10})
        .simpleQuestion(202, QStringLiteral("What turns litmus red?"), {10});
    return pack;
}

PackBuilder physics() {
    PackBuilder pack(3);
    pack.subject(QStringLiteral("Physics"))
        .topic(20, QStringLiteral("Motion"))
        .simpleQuestion(301, QStringLiteral("What is speed?"), {20});
    return pack;
}

QCoro::Task<std::optional<QByteArray>> give(std::optional<QByteArray> bytes) { co_return bytes; }

QString url(const Json& entry) { return entry.at("url").get<QString>(); }

class UpdatePacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.listen());
        client = std::make_unique<ApiClient>(service.baseUrl().toString());
        client->setToken(service.token());
        packs = std::make_unique<test::FakePacks>(service, device.publicKey);
    }

    void update(std::function<bool(qint64)> only = {}, PackMirror mirror = {}, PackDownloadOptions options = {}) {
        progress.clear();
        seen.clear();
        test::runTask(updatePacks(*client, device.secretKey, progress, [this] { seen.append(progress); }, store,
                                  service.signingKey().publicKey, std::move(only), std::move(mirror), options),
                      60000);
    }

    // The sentence of the ApiException the update fails with.
    QString failure() {
        try {
            update();
        } catch (const ApiException& e) {
            EXPECT_EQ(e.status(), 500);
            return e.message();
        }
        return QStringLiteral("(no failure)");
    }

    QStringList packFolder() const {
        return QDir(store.folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QList<double> progressOf(qint64 subject) const {
        QList<double> values;
        for (const PackProgress& step : seen)
            if (step.contains(subject) && (values.isEmpty() || values.last() != step.value(subject)))
                values.append(step.value(subject));
        return values;
    }

    void expectRisesFromZeroToOne(qint64 subject) const {
        const QList<double> values = progressOf(subject);
        ASSERT_GE(values.size(), 2);
        EXPECT_EQ(values.first(), 0.0);
        EXPECT_EQ(values.last(), 1.0);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }

    QTemporaryDir dir;
    test::X25519Pair device = test::newX25519();
    test::FakeService service;
    std::unique_ptr<ApiClient> client;
    std::unique_ptr<test::FakePacks> packs;
    PackStore store{dir.filePath(QStringLiteral("packs")), QbCrypto::randomBytes(32)};
    PackProgress progress;
    QList<PackProgress> seen;
};

TEST_F(UpdatePacksTest, InstallsFullPacksThenOnlyTheDelta) {
    const Json mathsFull = packs->publish(maths());
    const Json chemistryFull = packs->publish(chemistry());
    update();

    EXPECT_EQ(store.version(1, kFull), 1);
    EXPECT_EQ(store.version(2, kFull), 1);
    EXPECT_EQ(packFolder(), QStringList({QStringLiteral("pack_1_full.db"), QStringLiteral("pack_2_full.db")}));
    expectRisesFromZeroToOne(1);
    expectRisesFromZeroToOne(2);
    EXPECT_EQ(progress, (PackProgress{{1, 1.0}, {2, 1.0}}));
    QFile file(store.pathFor(1, kFull));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Solve x + 1"));

    QuestionBank bank(store);
    ASSERT_TRUE(bank.load(201));
    EXPECT_EQ(bank.load(101)->stemQbm, QStringLiteral("Solve x + 1 = 2."));
    EXPECT_EQ(bank.load(101)->options.size(), 4);

    // Later the service has version 2 of mathematics, whole and as a delta.
    const Json mathsNewFull = packs->publish(PackBuilder(1, kFull, 2).subject(QStringLiteral("Mathematics")));
    const Json delta = packs->publish(mathsDelta());
    service.clearRequests();
    update();

    EXPECT_EQ(packs->rangesAsked(url(delta)).size(), 1);
    EXPECT_TRUE(packs->rangesAsked(url(mathsNewFull)).isEmpty());
    EXPECT_TRUE(packs->rangesAsked(url(mathsFull)).isEmpty());
    EXPECT_TRUE(packs->rangesAsked(url(chemistryFull)).isEmpty());
    EXPECT_EQ(progress.keys(), QList<qint64>({1}));
    expectRisesFromZeroToOne(1);
    EXPECT_EQ(store.version(1, kFull), 2);

    const std::optional<Question> revised = bank.load(101);
    ASSERT_TRUE(revised);
    EXPECT_EQ(revised->stemQbm, QStringLiteral("Solve x + 1 = 3."));
    EXPECT_EQ(revised->contentVersion, 2);
    ASSERT_EQ(revised->options.size(), 3); // the old option D went with the old question
    EXPECT_EQ(revised->correctLabel(), QStringLiteral("B"));
    QList<qint64> live;
    for (const QuestionMeta& meta : bank.metas(QSet<qint64>{1})) live.append(meta.id);
    EXPECT_EQ(live, QList<qint64>({101, 103, 104}));
    EXPECT_EQ(bank.subjects().size(), 2);

    // Up to date: nothing is fetched and no progress is shown.
    service.clearRequests();
    update();
    EXPECT_TRUE(packs->rangesAsked(url(delta)).isEmpty());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_TRUE(seen.isEmpty());
}

// ---- Failures -----------------------------------------------------------------

struct FailureCase {
    const char* name;
    // Spoils what the service serves for physics, published after
    // mathematics in the same list.
    std::function<void(test::FakePacks&, const Json& physicsEntry)> spoil;
    QString sentence;
    bool mathematicsInstalled; // the pack listed before the failure, in the same run
};

class UpdatePacksFailure : public UpdatePacksTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpdatePacksFailure, InstallsNothingOfItAndKeepsWhatIsInstalled) {
    packs->publish(chemistry());
    update();
    ASSERT_EQ(store.version(2, kFull), 1);

    packs->publish(maths());
    const Json physicsEntry = packs->publish(physics());
    GetParam().spoil(*packs, physicsEntry);
    EXPECT_EQ(failure(), GetParam().sentence);

    EXPECT_FALSE(store.version(3, kFull));
    EXPECT_EQ(store.version(2, kFull), 1);
    QuestionBank bank(store);
    ASSERT_TRUE(bank.load(201));
    EXPECT_EQ(bank.load(201)->stemQbm, QStringLiteral("Which is an acid?"));
    EXPECT_EQ(store.version(1, kFull).has_value(), GetParam().mathematicsInstalled);
    EXPECT_EQ(bank.load(101).has_value(), GetParam().mathematicsInstalled);

    // No staged database, no part of the damaged download, nothing beside
    // the pack folder.
    QStringList expected = {QStringLiteral("pack_2_full.db")};
    if (GetParam().mathematicsInstalled) expected.prepend(QStringLiteral("pack_1_full.db"));
    EXPECT_EQ(packFolder(), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("packs")}));
}

void editPhysics(test::FakePacks& packs, std::function<void(Json&)> edit) {
    packs.editManifest([edit](Json& payload) { edit(payload["packs"].back()); });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatePacksFailure,
    ::testing::Values(
        FailureCase{"TamperedFile",
                    [](test::FakePacks& packs, const Json& entry) {
                        QByteArray bytes = packs.served(url(entry));
                        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
                        packs.setServed(url(entry), bytes);
                    },
                    kDamaged, true},
        FailureCase{"TruncatedDownload",
                    [](test::FakePacks& packs, const Json& entry) {
                        packs.setServed(url(entry),
                                        packs.served(url(entry)).left(int(entry.at("size").get<int>() / 2)));
                    },
                    kDamaged, true},
        FailureCase{"DigestNotTheManifests",
                    [](test::FakePacks& packs, const Json&) {
                        editPhysics(packs, [](Json& e) { e["sha256"] = std::string(64, '0'); });
                    },
                    kDamaged, true},
        FailureCase{"HeaderNamesAnotherSubject",
                    [](test::FakePacks& packs, const Json& entry) {
                        // A sound pack file of subject 4, listed as subject 3.
                        const QByteArray key = QbCrypto::randomBytes(32);
                        const QByteArray file = PackBuilder(4).file(key, QStringLiteral("other"));
                        packs.clear();
                        packs.publish(maths());
                        packs.publishFile(file, Json{{"subject_id", 3}, {"kind", "full"}, {"version", 1},
                                                     {"from_version", nullptr}},
                                          key, QStringLiteral("other"));
                    },
                    kDamaged, true},
        FailureCase{
            "KeyNotInTheList",
            [](test::FakePacks& packs, const Json&) { editPhysics(packs, [](Json& e) { e["key_id"] = "missing"; }); },
            kUnchecked, true},
        FailureCase{"BadSignature", [](test::FakePacks& packs, const Json&) { packs.signWith(test::newEd25519()); },
                    kUnchecked, false},
        FailureCase{
            "SubjectIsAPath",
            [](test::FakePacks& packs, const Json&) { editPhysics(packs, [](Json& e) { e["subject_id"] = "../x"; }); },
            kUnchecked, false},
        FailureCase{
            "KindIsAPath",
            [](test::FakePacks& packs, const Json&) { editPhysics(packs, [](Json& e) { e["kind"] = "../../x"; }); },
            kUnchecked, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdatePacksTest, KeysSealedToAnotherComputerDoNotOpen) {
    packs = std::make_unique<test::FakePacks>(service, test::newX25519().publicKey);
    packs->publish(maths());
    EXPECT_EQ(failure(), kUnchecked);
    EXPECT_TRUE(packFolder().isEmpty());
}

TEST_F(UpdatePacksTest, AServiceOutOfReachIsOffline) {
    packs->publish(maths());
    test::FakeService::Reply dropped;
    dropped.dropConnection = true;
    service.route("GET", QStringLiteral("/packs"), dropped);
    EXPECT_THROW(update(), OfflineException);
    EXPECT_TRUE(packFolder().isEmpty());
}

// ---- Downloads ------------------------------------------------------------------

TEST_F(UpdatePacksTest, ADownloadCutShortGoesOnFromWhereItStopped) {
    const Json entry = packs->publish(maths());
    const qint64 size = entry.at("size").get<qint64>();
    ASSERT_GT(size, 3 * 4096);
    packs->dropAfter(url(entry), 2);
    const PackDownloadOptions chunks{4096};

    EXPECT_THROW(update({}, {}, chunks), OfflineException);
    EXPECT_FALSE(store.version(1, kFull));
    const QString part = QStringLiteral("download_") + entry.at("sha256").get<QString>() + QStringLiteral(".part");
    EXPECT_EQ(packFolder(), QStringList({part}));
    EXPECT_EQ(QFileInfo(QDir(store.folder()).filePath(part)).size(), 8192);

    packs->stopDropping(url(entry));
    service.clearRequests();
    update({}, {}, chunks);
    EXPECT_EQ(store.version(1, kFull), 1);
    const QList<QByteArray> ranges = packs->rangesAsked(url(entry));
    ASSERT_FALSE(ranges.isEmpty());
    EXPECT_EQ(ranges.first(), "bytes=8192-12287");
    EXPECT_EQ(packFolder(), QStringList({QStringLiteral("pack_1_full.db")}));
}

// A disk with no room says the download could not be installed, never that
// the student's work was not saved; what was installed stays as it was.
TEST_F(UpdatePacksTest, AFullDiskLeavesThePacksAsTheyWereAndSaysWhatHappened) {
    auto failureOnFullDisk = [&] {
        test::FullFolder full(store.folder());
        try {
            update();
        } catch (const QbException& e) {
            EXPECT_GT(full.refused, 0);
            return e.message();
        }
        return QStringLiteral("(no failure)");
    };
    QDir().mkpath(store.folder());
    packs->publish(maths());
    EXPECT_EQ(failureOnFullDisk().toStdString(), kDiskFull.toStdString());
    EXPECT_FALSE(store.version(1, kFull));
    update();
    ASSERT_EQ(store.version(1, kFull), 1);

    packs->publish(mathsDelta());
    EXPECT_EQ(failureOnFullDisk().toStdString(), kDiskFull.toStdString());
    EXPECT_EQ(store.version(1, kFull), 1);
    QuestionBank bank(store);
    ASSERT_TRUE(bank.load(101));
    EXPECT_EQ(bank.load(101)->stemQbm, QStringLiteral("Solve x + 1 = 2."));
    update();
    EXPECT_EQ(store.version(1, kFull), 2);
}

TEST_F(UpdatePacksTest, TakesAWholeFileFromAServerWithoutRanges) {
    const Json entry = packs->publish(maths());
    packs->setRangeSupport(false);
    update({}, {}, PackDownloadOptions{1024});
    EXPECT_EQ(store.version(1, kFull), 1);
    EXPECT_EQ(packs->rangesAsked(url(entry)).size(), 1);
}

TEST_F(UpdatePacksTest, FetchesFromAFileHostWhoseCertificateDoesNotVerify) {
    const Json entry = packs->publish(maths());
    test::FakeHttpServer host;
    ASSERT_TRUE(host.listen(true));
    host.route("GET", QStringLiteral("/files/maths.qbpack"),
               test::FakeHttpServer::Reply::raw(packs->served(url(entry))));
    const QString there = host.baseUrl().toString() + QStringLiteral("/files/maths.qbpack");
    packs->editManifest([there](Json& payload) { payload["packs"][0]["url"] = there; });

    update();
    EXPECT_EQ(store.version(1, kFull), 1);
    const QList<test::FakeHttpServer::Request> requests = host.requests();
    ASSERT_FALSE(requests.isEmpty());
    for (const auto& request : requests) EXPECT_TRUE(request.header("Authorization").isEmpty());
}

TEST_F(UpdatePacksTest, InstallsOnlyTheSubjectsAdmitted) {
    const Json mathsEntry = packs->publish(maths());
    packs->publish(chemistry());
    update([](qint64 subject) { return subject == 2; });
    EXPECT_FALSE(store.version(1, kFull));
    EXPECT_EQ(store.version(2, kFull), 1);
    EXPECT_TRUE(packs->rangesAsked(url(mathsEntry)).isEmpty());
    EXPECT_EQ(progress.keys(), QList<qint64>({2}));
}

TEST_F(UpdatePacksTest, TakesFilesFromTheMirrorWhenTheyPassTheirCheck) {
    const Json mathsEntry = packs->publish(maths());
    const Json chemistryEntry = packs->publish(chemistry());
    QByteArray spoilt = packs->served(url(chemistryEntry));
    spoilt[100] = char(spoilt[100] ^ 1);
    const QMap<QString, QByteArray> mirrored = {{url(mathsEntry), packs->served(url(mathsEntry))},
                                                {url(chemistryEntry), spoilt}};
    QStringList asked;
    update({}, [&](PackEntry entry) {
        asked.append(entry.url);
        return give(mirrored.contains(entry.url) ? std::optional(mirrored.value(entry.url)) : std::nullopt);
    });

    EXPECT_EQ(asked, QStringList({url(mathsEntry), url(chemistryEntry)}));
    EXPECT_TRUE(packs->rangesAsked(url(mathsEntry)).isEmpty());      // the mirror's bytes were good
    EXPECT_FALSE(packs->rangesAsked(url(chemistryEntry)).isEmpty()); // these were not: downloaded
    EXPECT_EQ(store.version(1, kFull), 1);
    EXPECT_EQ(store.version(2, kFull), 1);
}

TEST_F(UpdatePacksTest, InstallsOffTheUiThread) {
    const Json entry = packs->publish(test::generatedPack(5, 3000));
    // Sampled on the UI thread while the update runs: the event loop must
    // keep turning while a worker does the installing.
    int ticks = 0;
    int ticksWithWorker = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ++ticks;
        if (QThreadPool::globalInstance()->activeThreadCount() > 0) ++ticksWithWorker;
    });
    sampler.start(0);
    const QByteArray file = packs->served(url(entry));
    update({}, [&](PackEntry) { return give(file); });
    sampler.stop();
    EXPECT_EQ(store.version(5, kFull), 1);
    EXPECT_GT(ticksWithWorker, 0) << ticks << " ticks";
}

} // namespace
} // namespace qb
