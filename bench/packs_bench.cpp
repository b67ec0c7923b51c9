// Installing a content pack of 20,000 questions, beside the raw limit of the
// same work: libsodium decrypting the same bytes plus a plain SQLite backup
// of the same image to a file. The goal: the whole install within 1.5 times
// that limit (BM_InstallOverRawLimit's "ratio" beside its "limit").
#include "bench/cpu_time.h"
#include "bench/qt_bench_main.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/packs/pack_file.h"
#include "quillbrook/core/packs/pack_installer.h"
#include "quillbrook/core/packs/pack_store.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "testkit/pack_builder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <sqlite3.h>

#include <cstring>

namespace {

struct Fixture {
    QByteArray image;
    QByteArray file;
    QByteArray packKey = qb::QbCrypto::randomBytes(32);
    qb::PackEntry entry;

    Fixture() {
        const qb::test::PackBuilder pack = qb::test::generatedPack(1, 20000);
        image = pack.image();
        file = pack.file(packKey, QStringLiteral("k1"));
        entry.subjectId = 1;
        entry.kind = QStringLiteral("full");
        entry.version = 1;
        entry.url = QStringLiteral("/packs/files/1.qbpack");
        entry.size = file.size();
        entry.sha256 = qb::QbCrypto::sha256Hex(file);
        entry.keyId = QStringLiteral("k1");
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void report(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * fixture().file.size());
    state.counters["pack_MB"] = double(fixture().file.size()) / 1e6;
}

// The whole install, as an update runs it once the file is here: check size
// and digest, read the frame, decrypt, export into the encrypted pack
// database, set its version, swap it in.
class Installer {
public:
    Installer() : store_(dir_.filePath(QStringLiteral("packs")), qb::QbCrypto::randomBytes(32)) {
        QDir().mkpath(store_.folder());
        job_.file = fixture().file;
        job_.entry = fixture().entry;
        job_.packKey = fixture().packKey;
        job_.dbKey = store_.key();
        job_.installedPath = store_.pathFor(1, job_.entry.kind);
        job_.stagedPath = job_.installedPath + QStringLiteral(".new");
    }
    // The update hands the worker its own copy of the downloaded bytes.
    void prepare() {
        mine_ = job_;
        mine_.file.detach();
    }
    void run() {
        qb::PackInstaller::build(std::move(mine_));
        store_.replace(1, job_.entry.kind, job_.stagedPath);
    }

private:
    QTemporaryDir dir_;
    qb::PackStore store_;
    qb::PackInstaller::Job job_;
    qb::PackInstaller::Job mine_;
};

void BM_InstallPack(benchmark::State& state) {
    Installer installer;
    for (auto _ : state) {
        state.PauseTiming();
        installer.prepare();
        state.ResumeTiming();
        installer.run();
    }
    report(state);
}
BENCHMARK(BM_InstallPack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw limit: libsodium decryption of the same bytes, then SQLite's
// backup of the plain image into a plain file.
class RawLimit {
public:
    RawLimit() : pack_(qb::PackFile::read(fixture().file)) {
        path_ = QFile::encodeName(dir_.filePath(QStringLiteral("plain.db")));
        plain_.resize(pack_.ciphertext.size() - crypto_aead_xchacha20poly1305_ietf_ABYTES);
    }

    bool run() {
        unsigned long long written = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                reinterpret_cast<unsigned char*>(plain_.data()), &written, nullptr,
                reinterpret_cast<const unsigned char*>(pack_.ciphertext.data()), pack_.ciphertext.size(),
                reinterpret_cast<const unsigned char*>(pack_.headerBytes.data()), pack_.headerBytes.size(),
                reinterpret_cast<const unsigned char*>(pack_.header.nonce.constData()),
                reinterpret_cast<const unsigned char*>(fixture().packKey.constData()))
            != 0)
            return false;
        sqlite3* source = nullptr;
        sqlite3_open_v2(":memory:", &source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(plain_.size())));
        std::memcpy(buffer, plain_.constData(), size_t(plain_.size()));
        sqlite3_deserialize(source, "main", buffer, plain_.size(), plain_.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        QFile::remove(QString::fromUtf8(path_));
        sqlite3* target = nullptr;
        sqlite3_open_v2(path_.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        const bool done = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        sqlite3_close(target);
        sqlite3_close(source);
        return done;
    }

private:
    QTemporaryDir dir_;
    QByteArray path_;
    qb::PackFile pack_;
    QByteArray plain_;
};

void BM_RawLimit(benchmark::State& state) {
    RawLimit raw;
    for (auto _ : state)
        if (!raw.run()) state.SkipWithError("decryption or backup failed");
    report(state);
}
BENCHMARK(BM_RawLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both, one after the other in each iteration, so a busy disk or CPU
// slows both alike: "ratio" is the install's time over the raw limit's,
// "cpu_ratio" the same in CPU time.
void BM_InstallOverRawLimit(benchmark::State& state) {
    Installer installer;
    RawLimit raw;
    double installMs = 0, rawMs = 0, installCpu = 0, rawCpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        installer.prepare();
        timer.start();
        double cpu = qb::bench::processCpuSeconds();
        installer.run();
        installMs += double(timer.nsecsElapsed()) / 1e6;
        installCpu += qb::bench::processCpuSeconds() - cpu;
        timer.restart();
        cpu = qb::bench::processCpuSeconds();
        if (!raw.run()) state.SkipWithError("decryption or backup failed");
        rawMs += double(timer.nsecsElapsed()) / 1e6;
        rawCpu += qb::bench::processCpuSeconds() - cpu;
    }
    const double n = double(state.iterations());
    state.counters["install_ms"] = installMs / n;
    state.counters["raw_ms"] = rawMs / n;
    state.counters["ratio"] = installMs / rawMs;
    state.counters["install_cpu_ms"] = installCpu / n * 1e3;
    state.counters["raw_cpu_ms"] = rawCpu / n * 1e3;
    state.counters["cpu_ratio"] = installCpu / rawCpu;
    state.counters["limit"] = 1.5;
    state.counters["install_MB_per_s"] = double(fixture().file.size()) / 1e3 / (installMs / n);
    state.counters["raw_MB_per_s"] = double(fixture().file.size()) / 1e3 / (rawMs / n);
}
BENCHMARK(BM_InstallOverRawLimit)->Unit(benchmark::kMillisecond)->Iterations(10);

// The parts of the install, to see where its time goes.
void BM_Part_CheckDigest(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(qb::PackInstaller::matches(fixture().file, fixture().entry));
    report(state);
}
BENCHMARK(BM_Part_CheckDigest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Part_Decrypt(benchmark::State& state) {
    const qb::PackFile pack = qb::PackFile::read(fixture().file);
    for (auto _ : state) benchmark::DoNotOptimize(pack.decrypt(fixture().packKey));
    report(state);
}
BENCHMARK(BM_Part_Decrypt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Part_ExportEncrypted(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.db"));
    const QByteArray key = qb::QbCrypto::randomBytes(32);
    for (auto _ : state) qb::SqliteSetup::exportImage(fixture().image, path, key);
    report(state);
}
BENCHMARK(BM_Part_ExportEncrypted)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return qb::bench::runWithQt(argc, argv, fixture); }
