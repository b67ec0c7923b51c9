#include "quillbrook_desktop/data/desk_prefs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

class DeskPrefsTest : public ::testing::Test {
protected:
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("desktop.json")); }
    void writeFile(const QByteArray& text) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray readFile() {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

struct LoadCase {
    const char* name;
    const char* file;  // nullptr: no file
    bool animations;
    bool sounds;
    double textScale;
    bool heyTessel;
};

class DeskPrefsLoad : public DeskPrefsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DeskPrefsLoad, readsAsFarAsTheFileAllows) {
    const LoadCase& c = GetParam();
    if (c.file) writeFile(c.file);
    const auto prefs = DeskPrefs::load(dir.path());
    EXPECT_EQ(prefs->animations(), c.animations);
    EXPECT_EQ(prefs->sounds(), c.sounds);
    EXPECT_DOUBLE_EQ(prefs->textScale(), c.textScale);
    EXPECT_EQ(prefs->heyTessel(), c.heyTessel);
    EXPECT_EQ(prefs->file(), path());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeskPrefsLoad,
    ::testing::Values(
        LoadCase{"noFile", nullptr, true, false, 1.0, false},
        LoadCase{"allSet", R"({"animations":false,"sounds":true,"text_scale":1.15,"hey_tessel":true})", false, true,
                 1.15, true},
        LoadCase{"animationsText", R"({"animations":"no"})", true, false, 1.0, false},
        LoadCase{"animationsFalse", R"({"animations":false})", false, false, 1.0, false},
        LoadCase{"soundsOne", R"({"sounds":1})", true, false, 1.0, false},
        LoadCase{"heyTesselText", R"({"hey_tessel":"true"})", true, false, 1.0, false},
        // Reading stops at the bad text scale: what came before it stays.
        LoadCase{"textScaleTextStopsReading",
                 R"({"animations":false,"sounds":true,"text_scale":"big","hey_tessel":true})", false, true, 1.0,
                 false},
        LoadCase{"textScaleNull", R"({"text_scale":null,"hey_tessel":true})", true, false, 1.0, true},
        LoadCase{"textScaleInteger", R"({"text_scale":1})", true, false, 1.0, false},
        // A scale outside what the settings offer is brought into their
        // range, and reading goes on after it.
        LoadCase{"textScaleTiny", R"({"text_scale":1e-6,"hey_tessel":true})", true, false, 0.9, true},
        LoadCase{"textScaleHuge", R"({"text_scale":1e12})", true, false, 1.15, false},
        LoadCase{"textScaleNegative", R"({"text_scale":-3})", true, false, 0.9, false},
        LoadCase{"textScaleOverflows", R"({"text_scale":1e400})", true, false, 1.0, false},
        LoadCase{"array", R"([{"animations":false}])", true, false, 1.0, false},
        LoadCase{"notJson", "animations=false", true, false, 1.0, false},
        LoadCase{"empty", "", true, false, 1.0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeskPrefsTest, writesAllFourKeysInOrderWithARealTextScale) {
    writeFile(R"({"text_scale":1})");
    const auto prefs = DeskPrefs::load(dir.path());
    prefs->update({.heyTessel = true});
    EXPECT_EQ(readFile(), QByteArray(R"({"animations":true,"sounds":false,"text_scale":1.0,"hey_tessel":true})"));
}

TEST_F(DeskPrefsTest, anUpdateKeepsTheSoundsFlagFromTheFileAndNotifiesOnce) {
    writeFile(R"({"sounds":true})");
    const auto prefs = DeskPrefs::load(dir.path());
    QSignalSpy changed(prefs.get(), &DeskPrefs::changed);
    prefs->update({.textScale = 1.15});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(prefs->sounds());
    EXPECT_TRUE(prefs->animations());
    EXPECT_EQ(readFile(), QByteArray(R"({"animations":true,"sounds":true,"text_scale":1.15,"hey_tessel":false})"));
}

TEST_F(DeskPrefsTest, roundTripsThroughTheFile) {
    const auto prefs = DeskPrefs::load(dir.path());
    prefs->update({.animations = false, .heyTessel = true, .textScale = 0.9});
    const auto again = DeskPrefs::load(dir.path());
    EXPECT_FALSE(again->animations());
    EXPECT_FALSE(again->sounds());
    EXPECT_DOUBLE_EQ(again->textScale(), 0.9);
    EXPECT_TRUE(again->heyTessel());
    EXPECT_EQ(again->toJson(), prefs->toJson());
}

TEST_F(DeskPrefsTest, createsTheDataFolderOnTheFirstWrite) {
    const QString nested = QDir(dir.path()).filePath(QStringLiteral("a/b/Quillbrook"));
    const auto prefs = DeskPrefs::load(nested);
    prefs->update({.animations = false});
    EXPECT_TRUE(QFile::exists(QDir(nested).filePath(QStringLiteral("desktop.json"))));
}

TEST_F(DeskPrefsTest, aFailedWriteIsSilentAndKeepsTheValuesForTheRun) {
    // The "data folder" is a file, so neither the folder nor the file can be
    // made.
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto prefs = DeskPrefs::load(blocker);
    QSignalSpy changed(prefs.get(), &DeskPrefs::changed);
    EXPECT_NO_THROW(prefs->update({.textScale = 1.15}));
    EXPECT_DOUBLE_EQ(prefs->textScale(), 1.15);
    EXPECT_EQ(changed.count(), 1);
}

} // namespace
} // namespace qb
