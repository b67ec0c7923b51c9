// What still reads of the unsent work in a damaged account database: every
// page damaged in turn loses only the rows on it.
#include "quillbrook_desktop/accounts/unsent_work.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "testkit/faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qb {
namespace {

// Large enough that the outbox spreads over several pages.
UnsavedHandIn sitting(int n) {
    const Json json{{"id", QStringLiteral("s-%1").arg(n)},
                    {"mode", "practice"},
                    {"title", QString(1500, QChar(u'a' + n))}};
    return UnsavedHandIn{QStringLiteral("s-%1").arg(n), dumpJson(json),
                         QDateTime(QDate(2026, 3, 2), QTime(9, n), Qt::UTC), std::nullopt, std::nullopt};
}

UnsavedHandIn handIn(int n, std::optional<QString> refused = std::nullopt) {
    const Json json{{"id", QStringLiteral("h-%1").arg(n)}, {"assessment_uuid", "t-1"}, {"answers", Json::array()}};
    return UnsavedHandIn{QStringLiteral("h-%1").arg(n), dumpJson(json),
                         QDateTime(QDate(2026, 3, 2), QTime(10, n), Qt::UTC), QStringLiteral("t-1"), refused};
}

class UnsentWorkTest : public ::testing::Test {
protected:
    UnsentWorkTest() : key(QbCrypto::randomBytes(QbCrypto::kKeyBytes)) {
        SqliteSetup::ensure();
        path = QDir(tmp.path()).filePath("app.db");
        for (int n = 0; n < 12; ++n) items.append(sitting(n));
        items.append(handIn(1));
        items.append(handIn(2, QStringLiteral("closed")));
        keepUnsentWork(path, key, items);
    }

    qint64 pageSize() {
        Db db = SqliteSetup::openDb(path, key);
        return db.scalar("PRAGMA page_size").value_or(0);
    }

    // Reads a copy of the database with these pages damaged; whatever reads
    // is what was kept, each row once.
    UnsentWork readDamaged(const QList<qint64>& pages) {
        const qint64 size = pageSize();
        const QString copy = QDir(tmp.path()).filePath(QStringLiteral("copy-%1.db").arg(++copies));
        EXPECT_TRUE(QFile::copy(path, copy));
        for (const qint64 page : pages) test::damageFile(copy, size * (page - 1) + 64, 16);
        const UnsentWork work = readUnsentWork(copy, key);
        QSet<QString> ids;
        for (const UnsavedHandIn& read : work.items) {
            const auto kept = std::find_if(items.cbegin(), items.cend(), [&](const UnsavedHandIn& i) { return i.id == read.id; });
            EXPECT_NE(kept, items.cend()) << read.id.toStdString();
            if (kept != items.cend()) EXPECT_EQ(read.json, kept->json);
            EXPECT_FALSE(ids.contains(read.id));
            ids.insert(read.id);
        }
        return work;
    }

    QTemporaryDir tmp;
    QByteArray key;
    QString path;
    QList<UnsavedHandIn> items;
    int copies = 0;
};

TEST_F(UnsentWorkTest, WhatIsKeptReadsBackWholeAndKeepingAgainAddsNothing) {
    keepUnsentWork(path, key, {items.first(), sitting(40)});
    const UnsentWork work = readUnsentWork(path, key);
    EXPECT_TRUE(work.complete);
    EXPECT_EQ(work.unreadable, 0);
    ASSERT_EQ(work.items.size(), items.size() + 1);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const UnsavedHandIn& read = work.items[i < 12 ? i : i + 1];
        EXPECT_EQ(read.id, items[i].id);
        EXPECT_EQ(read.json, items[i].json);
        EXPECT_EQ(read.at, items[i].at);
        EXPECT_EQ(read.testUuid, items[i].testUuid);
        EXPECT_EQ(read.refused, items[i].refused);
    }
}

TEST_F(UnsentWorkTest, EachDamagedPageLosesOnlyTheRowsOnItAndSaysWhenItCannotTell) {
    const qint64 pages = QFileInfo(path).size() / pageSize();
    ASSERT_GT(pages, 8);
    bool someLost = false;
    for (qint64 page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const UnsentWork work = readDamaged({page});
        if (page == 1) {
            // The first page holds the key's check and the schema: nothing opens.
            EXPECT_TRUE(work.items.isEmpty());
            EXPECT_FALSE(work.complete);
        } else if (work.complete) {
            EXPECT_EQ(work.items.size() + work.unreadable, items.size());
        }
        if (!work.items.isEmpty() && work.items.size() < items.size()) someLost = true;
    }
    // Some page held only some of the rows: the others still read.
    EXPECT_TRUE(someLost);
}

TEST_F(UnsentWorkTest, RowsStillReadByTheirRowidWhenTheDamageStopsEveryScan) {
    const qint64 index = [&] {
        Db db = SqliteSetup::openDb(path, key);
        return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'outbox_queued'").value_or(0);
    }();
    ASSERT_GT(index, 1);
    const qint64 pages = QFileInfo(path).size() / pageSize();
    const qsizetype sittings = 12;
    // The index the sync reads by, and with it each other page in turn.
    bool someOnlyByRowid = false;
    for (qint64 page = 2; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const UnsentWork work = readDamaged(page == index ? QList<qint64>{index} : QList<qint64>{index, page});
        const qsizetype read = std::count_if(work.items.cbegin(), work.items.cend(), [](const UnsavedHandIn& i) { return !i.testUuid; });
        if (page == index) {
            // The table itself is whole: every sitting reads.
            EXPECT_EQ(read, sittings);
            EXPECT_TRUE(work.complete);
        } else if (work.complete) {
            EXPECT_EQ(work.items.size() + work.unreadable, items.size());
        }
        if (read > 0 && read < sittings && !work.complete) someOnlyByRowid = true;
    }
    // A page of the table stopped its scan too, and the rows on the others
    // still read.
    EXPECT_TRUE(someOnlyByRowid);
}

TEST_F(UnsentWorkTest, AFileThatIsNotThereEmptiedOrNotOpenedByTheKeyGivesNothingAndCannotTell) {
    EXPECT_TRUE(readUnsentWork(QDir(tmp.path()).filePath("none.db"), key).items.isEmpty());
    const UnsentWork work = readUnsentWork(path, QbCrypto::randomBytes(QbCrypto::kKeyBytes));
    EXPECT_TRUE(work.items.isEmpty());
    EXPECT_FALSE(work.complete);

    QFile emptied(path);
    ASSERT_TRUE(emptied.resize(0));
    const UnsentWork none = readUnsentWork(path, key);
    EXPECT_TRUE(none.items.isEmpty());
    EXPECT_EQ(none.unreadable, 0);
    EXPECT_FALSE(none.complete) << "an emptied file says nothing of what it held";
}

} // namespace
} // namespace qb
