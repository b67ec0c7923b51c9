#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/school/material_store.h"
#include "testkit/async.h"
#include "testkit/fake_material_routes.h"
#include "testkit/study_session.h"
#include "testkit/test_keys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace qb;
using test::FakeMaterialRoutes;
using test::runTask;
using test::StudySession;

namespace {

const QString kNotWhole = QStringLiteral("That download did not arrive whole. Try again.");

QString hexOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

SchoolMaterial fileMaterial(const QString& uuid, const QByteArray& bytes, const QString& name = "notes.pdf") {
    SchoolMaterial m;
    m.uuid = uuid;
    m.kind = "file";
    m.title = "Notes";
    MaterialFile file;
    file.name = name;
    file.size = bytes.size();
    file.sha256 = hexOf(bytes);
    m.file = file;
    return m;
}

SchoolMaterial linkMaterial(const QString& uuid, const QString& link) {
    SchoolMaterial m;
    m.uuid = uuid;
    m.kind = "link";
    m.title = "A page";
    m.link = link;
    return m;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under the folder, relative to it.
QStringList filesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

QString failureOf(QCoro::Task<QString> task) {
    try {
        runTask(std::move(task));
    } catch (const ApiException& e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

class MaterialFetchTest : public ::testing::Test {
protected:
    StudyApp& app() {
        if (!app_) {
            app_ = &session.signedIn();
            routes = std::make_unique<FakeMaterialRoutes>(session.service);
        }
        return *app_;
    }
    QString materialsFolder() const { return QDir(session.accountFolder()).filePath("materials"); }

    StudySession session;
    std::unique_ptr<FakeMaterialRoutes> routes;
    StudyApp* app_ = nullptr;
};

} // namespace

TEST_F(MaterialFetchTest, AFileWhoseDigestMatchesIsSavedUnderItsDigest) {
    StudyApp& a = app();
    const QByteArray bytes = "%PDF-1.4 the school's notes";
    const SchoolMaterial m = fileMaterial("m-1", bytes);
    a.materials().replace({m});
    routes->serveFile("m-1", bytes, "application/pdf");
    QList<int> downloadingSeen;
    QObject::connect(&a, &StudyApp::changed, &a, [&] { downloadingSeen.append(int(a.downloading().size())); });

    const QString path = runTask(a.fetchMaterial(m));
    EXPECT_EQ(path, QDir(materialsFolder()).filePath(hexOf(bytes) + ".pdf"));
    EXPECT_EQ(contents(path), bytes);
    EXPECT_EQ(a.materialFile(m), path);
    EXPECT_TRUE(a.isSaved(m));
    EXPECT_EQ(a.savedMaterials().size(), 1);
    EXPECT_TRUE(a.downloading().isEmpty());
    EXPECT_EQ(downloadingSeen, (QList<int>{1, 0}));
    EXPECT_EQ(filesUnder(materialsFolder()), QStringList{hexOf(bytes) + ".pdf"}); // no part file left

    // Saved: the next call answers at once.
    EXPECT_EQ(runTask(a.fetchMaterial(m)), path);
    EXPECT_EQ(routes->fileRequests("m-1"), 1);

    a.removeSaved(m);
    EXPECT_FALSE(a.isSaved(m));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(MaterialFetchTest, ASavedFileThatNoLongerMatchesIsNotSaved) {
    StudyApp& a = app();
    const QByteArray bytes = "%PDF-1.4 the school's notes";
    const SchoolMaterial m = fileMaterial("m-1", bytes);
    const QString link = routes->servePage("book.pdf", bytes, "application/pdf");
    const SchoolMaterial book = linkMaterial("m-2", link);
    a.materials().replace({m, book});
    routes->serveFile("m-1", bytes, "application/pdf");
    routes->serveNoDirect("m-2");
    for (const SchoolMaterial& each : {m, book}) {
        const QString path = runTask(a.fetchMaterial(each));
        auto overwrite = [&](const QByteArray& with) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(with);
        };
        // Short: not saved, in lists too.
        overwrite(bytes.left(10));
        EXPECT_FALSE(a.isSaved(each)) << qPrintable(each.uuid);
        // The same size, other bytes: listed until opened, then fetched again.
        overwrite(QByteArray(bytes.size(), 'x'));
        EXPECT_TRUE(a.isSaved(each)) << qPrintable(each.uuid);
        EXPECT_EQ(runTask(a.fetchMaterial(each)), path);
        EXPECT_EQ(contents(path), bytes) << qPrintable(each.uuid);
    }
    EXPECT_EQ(routes->fileRequests("m-1"), 2);
}

TEST_F(MaterialFetchTest, ATamperedFileIsRefusedAndNothingIsSaved) {
    StudyApp& a = app();
    const SchoolMaterial m = fileMaterial("m-2", "the real bytes");
    routes->serveFile("m-2", "the bytes someone changed");
    EXPECT_EQ(failureOf(a.fetchMaterial(m)), kNotWhole);
    EXPECT_FALSE(a.isSaved(m));
    EXPECT_TRUE(filesUnder(materialsFolder()).isEmpty());
    EXPECT_TRUE(a.downloading().isEmpty());

    // A direct address is checked the same way.
    const QByteArray bytes = "stored elsewhere";
    const SchoolMaterial direct = fileMaterial("m-3", bytes, "scan.png");
    routes->serveDirect("m-3", bytes, "image/png");
    EXPECT_EQ(runTask(a.fetchMaterial(direct)), QDir(materialsFolder()).filePath(hexOf(bytes) + ".png"));
    routes->serveDirect("m-4", "not it");
    EXPECT_EQ(failureOf(a.fetchMaterial(fileMaterial("m-4", bytes))), kNotWhole);
}

TEST_F(MaterialFetchTest, ServerNamesThatCouldLeaveTheFolderAreRefused) {
    StudyApp& a = app();
    const QString account = session.accountFolder();
    const QStringList before = filesUnder(QFileInfo(account).absolutePath());

    SchoolMaterial byUuid = linkMaterial("../x", session.service.baseUrl().toString() + "/x.pdf");
    SchoolMaterial slash = linkMaterial("a/b", session.service.baseUrl().toString() + "/x.pdf");
    SchoolMaterial digest = fileMaterial("m-5", "bytes");
    digest.file->sha256 = "../../escape";
    routes->serveFile("m-5", "bytes");
    for (const SchoolMaterial& m : {byUuid, slash, digest})
        EXPECT_EQ(failureOf(a.fetchMaterial(m)), kNotWhole) << m.uuid.toStdString();
    EXPECT_EQ(routes->fileRequests("m-5"), 0); // refused before anything was asked
    // Nothing new anywhere around the account folder but the database's own files.
    QStringList after = filesUnder(QFileInfo(account).absolutePath());
    for (const QString& f : before) after.removeAll(f);
    for (const QString& f : after) EXPECT_TRUE(f.startsWith("account/app.db")) << f.toStdString();
}

TEST_F(MaterialFetchTest, LinksSaveFilesButRefuseWebPages) {
    StudyApp& a = app();
    const QString page = routes->servePage("welcome", "<html>hi</html>", "text/html; charset=utf-8");
    routes->serveNoDirect("l-1");
    EXPECT_EQ(failureOf(a.fetchMaterial(linkMaterial("l-1", page))),
              "That link is a web page, not a file. Open it in your browser to read it on 127.0.0.1.");

    const QString pdf = routes->servePage("get", "%PDF-1.7", "application/pdf");
    routes->serveNoDirect("l-2");
    const QString path = runTask(a.fetchMaterial(linkMaterial("l-2", pdf)));
    EXPECT_EQ(path, QDir(materialsFolder()).filePath("l-2.pdf"));
    EXPECT_EQ(contents(path), "%PDF-1.7");

    // A direct address stands in for the link.
    routes->serveDirect("l-3", "plain words", "text/plain");
    EXPECT_EQ(runTask(a.fetchMaterial(linkMaterial("l-3", page))), QDir(materialsFolder()).filePath("l-3.txt"));

    SchoolMaterial note;
    note.uuid = "n-1";
    note.body = "Read chapter 2.";
    EXPECT_EQ(failureOf(a.fetchMaterial(note)), "There is nothing to download: the note is here to read.");
}

TEST_F(MaterialFetchTest, WithoutAConnectionTheStudentIsToldToConnect) {
    StudyApp& a = app();
    routes->dropFile("m-6");
    EXPECT_EQ(failureOf(a.fetchMaterial(fileMaterial("m-6", "x"))),
              "Connect to the internet, or to your school's network, to download this.");
    EXPECT_TRUE(a.downloading().isEmpty());

    // Signed out: no client to ask.
    StudySession fresh;
    StudyApp& out = fresh.open();
    EXPECT_EQ(failureOf(out.fetchMaterial(fileMaterial("m-7", "x"))),
              "Connect to the internet, or to your school's network, to download this.");
}

TEST_F(MaterialFetchTest, ALibraryBookIsKeptDownloadedWithProgressAndSaved) {
    StudyApp& a = app();
    const QByteArray bytes(300'000, 'b');
    SchoolMaterial book;
    book.uuid = "book-12";
    book.kind = "book";
    book.title = "Physics for All";
    book.link = routes->servePage("book12", bytes, "application/epub+zip");
    QList<double> fractions;
    QObject::connect(&a, &StudyApp::changed, &a, [&] {
        if (a.downloadProgress().contains("book-12")) fractions.append(a.downloadProgress().value("book-12"));
    });

    const QString path = runTask(a.fetchMaterial(book));
    EXPECT_EQ(path, QDir(materialsFolder()).filePath("book-12.epub"));
    EXPECT_EQ(contents(path).size(), bytes.size());
    EXPECT_TRUE(a.materials().byUuid("book-12")); // kept
    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_EQ(fractions.first(), 0.0);
    for (qsizetype i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i] - fractions[i - 1], 0.01);
    EXPECT_TRUE(a.downloadProgress().isEmpty());
    EXPECT_TRUE(a.downloading().isEmpty());
    EXPECT_EQ(filesUnder(materialsFolder()), QStringList{"book-12.epub"});
    // Kept books are not the school's.
    EXPECT_TRUE(a.schoolMaterials().isEmpty());
    EXPECT_EQ(a.savedMaterials().size(), 1);

    SchoolMaterial lost = book;
    lost.uuid = "book-13";
    lost.link = routes->servePage("book13", bytes, "application/pdf", true);
    EXPECT_EQ(failureOf(a.fetchMaterial(lost)),
              "The download stopped: the internet went. Try again when you are connected.");
    EXPECT_EQ(filesUnder(materialsFolder()), QStringList{"book-12.epub"});
}

TEST_F(MaterialFetchTest, FavouritesAndTheOrderOfTheLists) {
    StudyApp& a = app();
    auto dated = [](const QString& uuid, std::optional<QDate> day) {
        SchoolMaterial m;
        m.uuid = uuid;
        if (day) m.publishedAt = QDateTime(*day, QTime(8, 0), Qt::UTC);
        return m;
    };
    a.materials().replace({dated("old", QDate(2025, 1, 1)), dated("undated", std::nullopt),
                           dated("new", QDate(2026, 2, 1)), dated("ancient", QDate(1999, 5, 1))});
    QStringList order;
    for (const SchoolMaterial& m : a.schoolMaterials()) order << m.uuid;
    EXPECT_EQ(order, (QStringList{"new", "old", "undated", "ancient"}));

    int notices = 0;
    QObject::connect(&a, &StudyApp::changed, &a, [&] { ++notices; });
    SchoolMaterial book = dated("book-3", QDate(2026, 3, 1));
    a.setFavourite(book, true); // a library book is kept first
    a.setFavourite(dated("old", QDate(2025, 1, 1)), true);
    order.clear();
    for (const SchoolMaterial& m : a.favouriteMaterials()) order << m.uuid;
    EXPECT_EQ(order, (QStringList{"book-3", "old"}));
    a.setFavourite(book, false);
    EXPECT_FALSE(a.materials().isFavourite("book-3"));
    EXPECT_TRUE(a.materials().byUuid("book-3"));
    EXPECT_EQ(notices, 3);

    a.keepBook(dated("school-thing", std::nullopt)); // not a book: left alone
    EXPECT_FALSE(a.materials().byUuid("school-thing"));
}

TEST_F(MaterialFetchTest, TheSchoolsExamServerServesWhileItIsGenuine) {
    StudyApp& a = app();
    test::FakeExamServer exam;
    ASSERT_TRUE(exam.listen());
    const QByteArray publicKey = test::serviceSigningKey().publicKey;
    const ExamServer server = runTask(ExamServer::check(exam.url(), publicKey, 2000));
    session.secrets.values.insert(QStringLiteral("exam_server_token:%1").arg(server.serverId()), exam.token());
    runTask(a.adoptExamServer(std::make_shared<ExamServerLink>(publicKey, server, session.clock)));
    FakeMaterialRoutes school(exam);

    const QByteArray bytes = "from the school's server";
    school.serveFile("m-8", bytes);
    routes->serveFile("m-8", "from the service");
    EXPECT_TRUE(QFile::exists(runTask(a.fetchMaterial(fileMaterial("m-8", bytes)))));
    EXPECT_EQ(school.fileRequests("m-8"), 1);
    EXPECT_EQ(routes->fileRequests("m-8"), 0);

    // An impostor at the address: the service is asked instead.
    exam.setKey(test::newEd25519());
    session.clock.advance(121'000);
    school.serveFile("m-9", "the impostor's");
    routes->serveFile("m-9", bytes);
    EXPECT_TRUE(QFile::exists(runTask(a.fetchMaterial(fileMaterial("m-9", bytes)))));
    EXPECT_EQ(school.fileRequests("m-9"), 0);
    EXPECT_EQ(routes->fileRequests("m-9"), 1);
}
