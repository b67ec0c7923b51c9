#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/school/material_names.h"
#include "quillbrook/school/material_record.h"
#include "quillbrook/school/material_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qb;

namespace {

SchoolMaterial materialOf(const QString& uuid, const QString& title = QStringLiteral("Notes")) {
    SchoolMaterial m;
    m.uuid = uuid;
    m.title = title;
    return m;
}

} // namespace

TEST(MaterialFile, ExtensionLabelAndStoredName) {
    struct Case {
        const char* name;
        qint64 size;
        const char* extension;
        const char* label;
    };
    for (const Case& c : {Case{"Notes.PDF", 348'160, "pdf", "PDF · 340 KB"},
                          Case{"slides.pptx", 2'516'582, "pptx", "PPTX · 2.4 MB"},
                          Case{"README", 0, "bin", "BIN · 0 KB"},
                          Case{"archive.tar.gz", 1024, "gz", "GZ · 1 KB"},
                          Case{"weird.toolong", 512, "bin", "BIN · 1 KB"},
                          Case{"odd.p-f", 10, "bin", "BIN · under 1 KB"},
                          Case{"notes.txt", 49, "txt", "TXT · under 1 KB"}}) {
        MaterialFile file;
        file.name = c.name;
        file.size = c.size;
        EXPECT_EQ(file.extension(), c.extension) << c.name;
        EXPECT_EQ(file.label(), c.label) << c.name;
    }
    MaterialFile file = MaterialFile::fromJson(Json::parse(R"({"name": "a.pdf"})"));
    EXPECT_EQ(file.mime, "application/octet-stream");
    EXPECT_FALSE(file.storedName()); // no digest, no name
    file.sha256 = QString(64, QLatin1Char('a'));
    EXPECT_EQ(file.storedName(), QString(64, QLatin1Char('a')) + ".pdf");
    file.sha256 = "../../../../etc/passwd";
    EXPECT_FALSE(file.storedName());
}

TEST(MaterialNames, OnlyPlainNamesPass) {
    for (const char* good : {"a", "m-1", "Book_2.v1", "x..y"}) EXPECT_TRUE(isSafeMaterialUuid(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "a b", "é", "x%2F"})
        EXPECT_FALSE(isSafeMaterialUuid(bad)) << bad;
    EXPECT_TRUE(isSafeMaterialUuid(QString(80, QLatin1Char('u'))));
    EXPECT_FALSE(isSafeMaterialUuid(QString(81, QLatin1Char('u'))));

    EXPECT_TRUE(isSha256Hex(QString(64, QLatin1Char('0'))));
    EXPECT_FALSE(isSha256Hex(QString(64, QLatin1Char('A'))));
    EXPECT_FALSE(isSha256Hex(QString(63, QLatin1Char('0'))));

    struct Case {
        const char* address;
        const char* type;
        const char* extension;
    };
    for (const Case& c : {Case{"https://h/books/x.EPUB?dl=1", "text/html", "epub"},
                          Case{"https://h/get?id=3", "application/pdf; charset=binary", "pdf"},
                          Case{"https://h/get", "application/epub+zip", "epub"},
                          Case{"https://h/a.b/file", "text/plain", "txt"},
                          Case{"https://h/file.toolong", "image/png", "bin"}})
        EXPECT_EQ(downloadExtension(c.address, c.type), c.extension) << c.address;
}

TEST(SchoolMaterial, LabelsHostAndJson) {
    SchoolMaterial m = SchoolMaterial::fromJson(Json::parse(
        R"({"uuid": "m1", "kind": "file", "title": "Waves", "subject_id": 3, "published_at": "2026-02-01T10:00:00Z",
            "link": "https://library.example.org/w.epub", "file": {"name": "waves.pdf", "size": 1572864, "sha256": ""}})"));
    EXPECT_EQ(m.version, 1);
    EXPECT_EQ(m.formatLabel(), "PDF"); // the file's extension wins over the link
    EXPECT_EQ(m.sizeLabel(), "2 MB");  // 1.5 MiB rounds to 2
    EXPECT_EQ(m.linkHost(), "library.example.org");
    EXPECT_EQ(SchoolMaterial::fromJson(m.toJson()).toJson(), m.toJson());

    SchoolMaterial note = SchoolMaterial::fromJson(Json::parse(R"({"uuid": "n1", "bytes": 2048})"));
    EXPECT_EQ(note.kind, "note");
    EXPECT_EQ(note.sizeLabel(), "2 KB");
    EXPECT_EQ(SchoolMaterial::fromJson(Json::parse(R"({"uuid": "n2", "bytes": 49})")).sizeLabel(), "under 1 KB");
    EXPECT_EQ(note.formatLabel(), "PDF");
    EXPECT_FALSE(note.linkHost());
    note.link = "see the board";
    EXPECT_FALSE(note.linkHost());
    note.link = "https://x.org/book.epub";
    EXPECT_EQ(note.formatLabel(), "EPUB");
    note.bytes.reset();
    EXPECT_FALSE(note.sizeLabel());
    EXPECT_THROW(SchoolMaterial::fromJson(Json::parse(R"({"title": "no uuid"})")), JsonError);
}

TEST(SchoolMaterial, ALibraryBookBecomesABookMaterial) {
    KbBook book = KbBook::fromJson(Json::parse(
        R"({"id": 12, "title": "Physics for All", "download_url": "https://books.example.org/p.pdf",
            "read_url": "https://books.example.org/read/12", "about": "A gentle course.", "licence": "CC BY 4.0",
            "host": "OpenStax", "bytes": 5000000, "author": "A. Writer", "subject_id": 3, "subject": "Physics"})"));
    const SchoolMaterial m = toMaterial(book);
    EXPECT_EQ(m.uuid, "book-12");
    EXPECT_EQ(m.kind, "book");
    EXPECT_TRUE(m.isBook());
    EXPECT_EQ(m.version, 1);
    EXPECT_EQ(m.description, "A gentle course.\n\nFree under the CC BY 4.0, from OpenStax.");
    EXPECT_EQ(m.link, "https://books.example.org/p.pdf");
    EXPECT_EQ(m.readUrl, "https://books.example.org/read/12");
    EXPECT_EQ(m.bytes, 5000000);
    EXPECT_EQ(m.subjectId, 3);
    EXPECT_FALSE(m.file);

    book.licence.clear();
    EXPECT_EQ(toMaterial(book).description, "A gentle course.");
}

TEST(MaterialStore, ASyncReplacesTheSchoolsMaterialsAndKeepsLibraryBooks) {
    QTemporaryDir dir;
    AppDb db(dir.filePath("app.db"), QByteArray(32, '\x07'));
    MaterialStore store(db);
    const QDateTime at(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

    // "BOOK-1" is the school's: only "book-" in small letters is a library book.
    store.replace({materialOf("m1"), materialOf("m2"), materialOf("m3"), materialOf("BOOK-1")});
    store.put(materialOf("book-5", "Kept book"));
    for (const char* uuid : {"m1", "m2", "book-5", "BOOK-1"}) {
        store.setFavourite(uuid, true, at);
        store.setSaved(uuid, QString(uuid) + ".pdf", at);
    }

    // The next sync no longer shares m1 and changes m2's title.
    store.replaceFromSync(Json::parse(R"([{"uuid": "m2", "title": "New title"}, {"uuid": "m4"}, {"title": "no uuid"}, 7])"));
    EXPECT_FALSE(store.byUuid("m3"));
    EXPECT_EQ(store.byUuid("m2")->title, "New title");
    EXPECT_TRUE(store.byUuid("m4"));
    EXPECT_EQ(store.byUuid("book-5")->title, "Kept book");
    for (const char* gone : {"m1", "BOOK-1"}) {
        EXPECT_FALSE(store.byUuid(gone)) << gone;
        EXPECT_FALSE(store.isFavourite(gone)) << gone;
        EXPECT_FALSE(store.savedName(gone)) << gone;
    }
    EXPECT_TRUE(store.isFavourite("m2"));
    EXPECT_EQ(store.savedName("m2"), "m2.pdf");
    EXPECT_TRUE(store.isFavourite("book-5"));
    EXPECT_EQ(store.savedName("book-5"), "book-5.pdf");
    EXPECT_EQ(store.all().size(), 3);

    // Something that is not a list changes nothing.
    store.replaceFromSync(Json::object());
    EXPECT_EQ(store.all().size(), 3);
    store.setFavourite("m2", false, at);
    EXPECT_FALSE(store.isFavourite("m2"));
}
