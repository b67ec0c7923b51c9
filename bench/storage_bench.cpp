#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/storage/sqlite_setup.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QByteArray kKey(32, '\x42');

// Every sign-in opens app.db and the pack databases; a raw key skips
// SQLCipher's passphrase derivation, so this should stay in milliseconds.
void BM_OpenKeyedDb(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("app.db"));
    {
        qb::Db db = qb::SqliteSetup::openDb(path, kKey);
        db.script("CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
    }
    for (auto _ : state) {
        qb::Db db = qb::SqliteSetup::openDb(path, kKey);
        benchmark::DoNotOptimize(db.handle());
    }
}
BENCHMARK(BM_OpenKeyedDb)->Unit(benchmark::kMillisecond);

// Installing a pack: a plain image of `rows` questions to an encrypted file.
void BM_ExportImage(benchmark::State& state) {
    qb::Db memory = qb::SqliteSetup::openMemory();
    memory.script("CREATE TABLE questions (id INTEGER PRIMARY KEY, stem TEXT NOT NULL);");
    memory.transact([&] {
        for (int i = 0; i < state.range(0); ++i)
            memory.execute("INSERT INTO questions (stem) VALUES (?1)", QStringLiteral("A stem of middling length %1").arg(i));
    });
    const QByteArray image = memory.serialize();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.db"));
    for (auto _ : state) qb::SqliteSetup::exportImage(image, path, kKey);
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_ExportImage)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One password derivation: the cost of every local sign-in and lock.
void BM_Pbkdf2(benchmark::State& state) {
    const QByteArray salt = qb::QbCrypto::randomBytes(16);
    for (auto _ : state) benchmark::DoNotOptimize(qb::QbCrypto::pbkdf2(QStringLiteral("correct horse"), salt));
}
BENCHMARK(BM_Pbkdf2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
