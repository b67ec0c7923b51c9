#include "quillbrook/ui/fonts.h"
#include "quillbrook/ui/licences.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

class LicencesTest : public ::testing::Test {
protected:
    void SetUp() override { Licences::reset(); }
    void TearDown() override { Licences::reset(); }
};

TEST_F(LicencesTest, TheFontLicencesAreTheShippedTextsReadWhenFirstListed) {
    int runs = 0;
    Licences::addSource([&] {
        ++runs;
        return QList<LicenceEntry>{{{QStringLiteral("first")}, QStringLiteral("text")}};
    });
    registerFontLicences(fontsDirBesideProgram());
    EXPECT_EQ(runs, 0) << "nothing is read until the licences are listed";

    const QList<LicenceEntry> all = Licences::all();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].packages, QStringList{"first"}) << "sources keep their order";
    EXPECT_EQ(all[1].packages, QStringList{"Lexend"});
    EXPECT_EQ(all[2].packages, QStringList{"Bricolage Grotesque"});
    for (const LicenceEntry& entry : all.mid(1)) {
        EXPECT_TRUE(entry.text.contains(QStringLiteral("SIL Open Font License"))) << entry.packages.first().toStdString();
        EXPECT_TRUE(entry.text.contains(entry.packages.first())) << "each text is its own family's";
    }
}

TEST_F(LicencesTest, AMissingLicenceFileGivesAnEmptyText) {
    QTemporaryDir empty;
    registerFontLicences(empty.path());
    const QList<LicenceEntry> all = Licences::all();
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all[0].text.isEmpty());
    EXPECT_TRUE(all[1].text.isEmpty());
}

} // namespace
} // namespace qb
