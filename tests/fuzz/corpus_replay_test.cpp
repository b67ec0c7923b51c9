// Every file of the fuzz corpus (seeds, and inputs that once crashed) goes
// through its harness's entry point again, under this build's sanitizers:
// a fault the fuzzer found stays mended.
#include "fuzz/fuzz_targets.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace qb::fuzz {
namespace {

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryFilePassesThroughItsHarness) {
    const QDir folder(QStringLiteral(QB_FUZZ_CORPUS_DIR "/") + QString::fromLatin1(GetParam().name));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no seeds in " << folder.path().toStdString();
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(name.toStdString());
        EXPECT_NO_THROW(GetParam().run(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(targets().begin(), targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qb::fuzz
