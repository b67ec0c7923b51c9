#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook_desktop/screens/library/knowledge_books.h"
#include "quillbrook_desktop/screens/library/knowledge_page.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/data/nav.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "library_fixture.h"
#include "testkit/desktop_motion.h"
#include "testkit/fake_material_routes.h"
#include "testkit/manual_animations.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

namespace qb::test {
namespace {

using Reply = FakeHttpServer::Reply;

SchoolMaterial note(const QString& uuid, const QString& title, std::optional<QString> subject = std::nullopt,
                    int day = 1) {
    SchoolMaterial m;
    m.uuid = uuid;
    m.title = title;
    m.subject = std::move(subject);
    m.publishedAt = QDateTime(QDate(2026, 2, day), QTime(9, 0), Qt::UTC);
    return m;
}

SchoolMaterial schoolFile(const QString& uuid, const QString& name, const QByteArray& bytes) {
    SchoolMaterial m = note(uuid, QStringLiteral("Handout"), QStringLiteral("Physics"));
    m.kind = QStringLiteral("file");
    MaterialFile file;
    file.name = name;
    file.size = bytes.size();
    file.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    m.file = file;
    return m;
}

class KnowledgePageTest : public LibraryTest {
protected:
    void TearDown() override {
        MaterialReader::setFileLauncher(nullptr);
        LibraryTest::TearDown();
    }

    void put(const QList<SchoolMaterial>& list) {
        for (const SchoolMaterial& m : list) app->materials().put(m);
        app->notifyListeners();
        ScreenHost::settle();
    }

    NotesTab* notesTab() {
        auto* page = new KnowledgePage;
        host->push(page);
        page->setTab(QStringLiteral("notes"));
        ScreenHost::settle();
        return qobject_cast<NotesTab*>(page->tabBody());
    }

    MaterialReader* reader(const QString& uuid) {
        auto* page = new MaterialReader(uuid);
        host->push(page);
        return page;
    }

    static QString text(QWidget* root, const QString& name) {
        auto* label = root->findChild<StyledLabel*>(name);
        return label ? label->text() : QString();
    }

    static QStringList shelfLabels(NotesTab* tab) {
        QStringList out;
        for (const char* key : {"shelf:browse", "shelf:saved", "shelf:favourites"})
            out.append(tab->findChild<ChoiceBox*>(QString::fromLatin1(key))
                           ->findChild<StyledLabel*>(QStringLiteral("choiceLabel"))
                           ->text());
        return out;
    }

    // Runs a download to its end: the reader's button, then the request.
    void pressDownload(MaterialReader* page) {
        page->findChild<QPushButton*>(QStringLiteral("download"))->click();
        ScreenHost::settle();
    }
};

TEST_F(KnowledgePageTest, AKnowledgeQueryOpensTheVideosOnItsTopicOnce) {
    Nav nav;
    NavScope::provide(host.get(), &nav);
    nav.go(Section::knowledge, KnowledgeQuery{QStringLiteral("Moles")});
    auto* page = new KnowledgePage;
    host->push(page);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<KnowledgeVideos*>(page->tabBody()) != nullptr; }));
    auto* videos = qobject_cast<KnowledgeVideos*>(page->tabBody());
    EXPECT_EQ(page->tab(), QStringLiteral("videos"));
    EXPECT_EQ(videos->searchField()->text(), QStringLiteral("Moles"));
    ASSERT_TRUE(waitUntil([&] { return videos->state() == SearchState::done; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/knowledge/videos")).last().query.queryItemValue(QStringLiteral("q")),
              QStringLiteral("Moles"));
    EXPECT_FALSE(nav.hasPending());

    // Later changes of the session keep the view and its search.
    page->setTab(QStringLiteral("books"));
    ScreenHost::settle();
    ASSERT_TRUE(qobject_cast<KnowledgeBooks*>(page->tabBody()));
    app->notifyListeners();
    ScreenHost::settle();
    EXPECT_TRUE(qobject_cast<KnowledgeBooks*>(page->tabBody()));
}

TEST_F(KnowledgePageTest, ShelvesCountWholeListsAndFilterBySubjectAndSearch) {
    SchoolMaterial book = toMaterial(KbBook::fromJson(session.routes->books[0])); // Chemistry, a library book
    put({note(QStringLiteral("n1"), QStringLiteral("Vectors"), QStringLiteral("Physics"), 3),
         note(QStringLiteral("n2"), QStringLiteral("Ionic bonds"), QStringLiteral("Physics"), 2), book});
    app->setFavourite(note(QStringLiteral("n1"), QStringLiteral("Vectors"), QStringLiteral("Physics"), 3), true);
    auto* tab = notesTab();
    ASSERT_TRUE(tab);
    // The library book is no school material: not in Browse, no subject.
    EXPECT_EQ(shelfLabels(tab), (QStringList{"Browse · 2", "Saved · 0", "Favourites · 1"}));
    EXPECT_EQ(tab->rows().size(), 2);
    EXPECT_EQ(tab->rows()[0]->uuid(), QStringLiteral("n1")); // newest first
    EXPECT_FALSE(tab->subjectBox()->isVisibleTo(tab)); // one subject only

    put({note(QStringLiteral("n3"), QStringLiteral("Organic names"), QStringLiteral("Chemistry"), 1)});
    EXPECT_TRUE(tab->subjectBox()->isVisibleTo(tab));
    EXPECT_EQ(tab->subjectBox()->count(), 3); // "Every subject", Chemistry, Physics
    EXPECT_EQ(tab->subjectBox()->itemText(1), QStringLiteral("Chemistry"));

    // The search runs over title, description, subject and author, and the
    // counts stay those of the whole lists.
    tab->searchField()->setText(QStringLiteral("  CHEMISTRY "));
    ScreenHost::settle();
    ASSERT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(tab->rows()[0]->uuid(), QStringLiteral("n3"));
    EXPECT_EQ(shelfLabels(tab)[0], QStringLiteral("Browse · 3"));
    tab->searchField()->setText(QStringLiteral("nothing like it"));
    ScreenHost::settle();
    EXPECT_TRUE(tab->findChild<Panel*>(QStringLiteral("noMatch")));
    EXPECT_TRUE(tab->rows().isEmpty());

    // An empty shelf says so even with a search in the box.
    tab->findChild<ChoiceBox*>(QStringLiteral("shelf:saved"))->click();
    ScreenHost::settle();
    auto* empty = tab->findChild<ComingPanel*>(QStringLiteral("emptyShelf"));
    ASSERT_TRUE(empty);
    QStringList texts;
    for (auto* l : empty->findChildren<QLabel*>()) texts.append(l->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Nothing saved yet")));
    EXPECT_FALSE(tab->findChild<Panel*>(QStringLiteral("noMatch")));

    // The subject filter.
    tab->searchField()->clear();
    tab->setShelf(QStringLiteral("browse"));
    ScreenHost::settle();
    tab->subjectBox()->activated(2); // Physics
    ScreenHost::settle();
    EXPECT_EQ(tab->rows().size(), 2);
}

TEST_F(KnowledgePageTest, RowsFadeInLongerDownTheListUpTo660Ms) {
    QList<SchoolMaterial> list;
    for (int i = 0; i < 10; ++i) list.append(note(QStringLiteral("n%1").arg(i), QStringLiteral("Note %1").arg(i),
                                                  std::nullopt, 20 - i));
    put(list);
    auto* tab = notesTab();
    const auto appearing = tab->appearing();
    ASSERT_EQ(appearing.size(), 10);
    EXPECT_EQ(appearing[0]->animation()->duration(), 260);
    EXPECT_EQ(appearing[1]->animation()->duration(), 310);
    EXPECT_EQ(appearing[8]->animation()->duration(), 660);
    EXPECT_EQ(appearing[9]->animation()->duration(), 660);
}

// The row's star swaps with a 220 ms scale that the row's rebuilds do not
// cut short, and a swap turned back goes on from where it got to; with
// motion off the new star shows at once.
TEST_F(KnowledgePageTest, TheFavouriteStarSwapsWithAScaleOnlyWithMotion) {
    DesktopMotion desktop;
    ManualAnimations animations;
    put({note(QStringLiteral("n1"), QStringLiteral("Vectors"), QStringLiteral("Physics"))});
    auto* tab = notesTab();
    ASSERT_TRUE(tab && tab->rows().size() == 1);
    FavouriteStar* star = tab->rows()[0]->star();
    ASSERT_TRUE(star);
    EXPECT_FALSE(star->favourite());
    EXPECT_FALSE(star->swapping());
    EXPECT_EQ(star->toolTip(), QStringLiteral("Add to Favourites"));

    const auto press = [&] {
        star->click();
        ScreenHost::settle();
    };
    press();
    EXPECT_TRUE(app->materials().isFavourite(QStringLiteral("n1")));
    EXPECT_TRUE(star->favourite());
    EXPECT_EQ(star->toolTip(), QStringLiteral("Remove from Favourites"));
    EXPECT_TRUE(star->swapping());
    EXPECT_EQ(star->scale(), 0.0);
    animations.advanceBy(110);
    EXPECT_NEAR(star->scale(), 0.5, 0.05);
    app->notifyListeners();
    ScreenHost::settle();
    ASSERT_EQ(tab->rows()[0]->star(), star) << "the rebuilt row keeps its star";
    EXPECT_TRUE(star->swapping());
    EXPECT_NEAR(star->scale(), 0.5, 0.05);

    // Pressed again half-way: the grey star grows back from its half size.
    press();
    EXPECT_FALSE(app->materials().isFavourite(QStringLiteral("n1")));
    EXPECT_NEAR(star->scale(), 0.5, 0.05);
    animations.advanceBy(110);
    EXPECT_FALSE(star->swapping());
    EXPECT_EQ(star->scale(), 1.0);
    EXPECT_EQ(star->toolTip(), QStringLiteral("Add to Favourites"));

    prefs->update({.animations = false});
    ScreenHost::settle();
    press();
    EXPECT_TRUE(star->favourite());
    EXPECT_FALSE(star->swapping());
    EXPECT_EQ(star->scale(), 1.0);
}

TEST_F(KnowledgePageTest, ANoteToReadHereHasNoFilePanel) {
    SchoolMaterial m = note(QStringLiteral("n1"), QStringLiteral("Moles"), QStringLiteral("Chemistry"));
    m.description = QStringLiteral("What a mole is.");
    m.body = QStringLiteral("A mole holds $6.02 \\times 10^{23}$ particles.");
    m.author = QStringLiteral("Mrs Bello");
    put({m});
    auto* tab = notesTab();
    ASSERT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(tab->rows()[0]->markText(), QStringLiteral("Read here"));
    EXPECT_EQ(text(tab->rows()[0], QStringLiteral("whatItIs")), QStringLiteral("Note · Chemistry · Mrs Bello"));

    tab->rows()[0]->open();
    ScreenHost::settle();
    auto* page = qobject_cast<MaterialReader*>(host->top());
    ASSERT_TRUE(page);
    EXPECT_EQ(text(page, QStringLiteral("readerLine")), QStringLiteral("Note · Chemistry · from Mrs Bello"));
    EXPECT_EQ(text(page, QStringLiteral("readerDescription")), QStringLiteral("What a mole is."));
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("filePanel")));
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("readerNote")));
}

TEST_F(KnowledgePageTest, ASizedLibraryBookAsksBeforeItDownloadsASchoolFileDoesNot) {
    FakeMaterialRoutes files(session.service);
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4 a small book");
    KbBook kb = KbBook::fromJson(session.routes->books[0]);
    kb.downloadUrl = files.servePage(QStringLiteral("book.pdf"), pdf, "application/pdf");
    const SchoolMaterial book = toMaterial(kb);
    app->keepBook(book);
    auto* page = reader(book.uuid);
    EXPECT_EQ(text(page, QStringLiteral("fileStatus")), QStringLiteral("PDF · 5 MB · download it to keep it offline"));

    pressDownload(page);
    QDialog* ask = host->dialog(QStringLiteral("downloadBookDialog"));
    ASSERT_TRUE(ask);
    EXPECT_EQ(text(ask, QStringLiteral("downloadBookText")),
              QStringLiteral("Chemistry for Senior Secondary Schools is 5 MB. It uses that much of your data, and stays "
                             "on this computer in Saved so you can read it with no internet.\n\nTo save data, read it "
                             "online instead, a chapter at a time."));
    EXPECT_EQ(ask->findChild<QPushButton*>(QStringLiteral("confirmDownload"))->text(), QStringLiteral("Download 5 MB"));
    ask->findChild<QPushButton*>(QStringLiteral("notNow"))->click();
    ScreenHost::settle();
    EXPECT_TRUE(requestsTo(QStringLiteral("/pages/book.pdf")).isEmpty());

    pressDownload(page);
    host->dialog(QStringLiteral("downloadBookDialog"))->findChild<QPushButton*>(QStringLiteral("confirmDownload"))->click();
    ASSERT_TRUE(waitUntil([&] { return app->isSaved(book); }));
    ScreenHost::settle();
    EXPECT_EQ(text(page, QStringLiteral("fileStatus")), QStringLiteral("Saved on this computer: it opens with no internet"));
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("openFile")));

    // A school file downloads at once.
    const QByteArray bytes = QByteArrayLiteral("worksheet bytes");
    const SchoolMaterial sheet = schoolFile(QStringLiteral("f1"), QStringLiteral("sheet.pdf"), bytes);
    put({sheet});
    files.serveFile(sheet.uuid, bytes);
    auto* second = reader(sheet.uuid);
    pressDownload(second);
    EXPECT_FALSE(host->dialog(QStringLiteral("downloadBookDialog")));
    ASSERT_TRUE(waitUntil([&] { return app->isSaved(sheet); }));
    EXPECT_EQ(files.fileRequests(sheet.uuid), 1);
}

TEST_F(KnowledgePageTest, ARefusedDownloadShowsTheServicesSentenceInRed) {
    const SchoolMaterial sheet = schoolFile(QStringLiteral("f1"), QStringLiteral("sheet.pdf"), "bytes");
    put({sheet});
    session.service.route("GET", QStringLiteral("/school/materials/f1/link"),
                          Reply::json(Json{{"error", "gone"}, {"message", "Your teacher took this file back."}}, 403));
    auto* page = reader(sheet.uuid);
    pressDownload(page);
    ASSERT_TRUE(waitUntil([&] { return page->error().has_value(); }));
    ScreenHost::settle();
    auto* error = page->findChild<StyledLabel*>(QStringLiteral("readerError"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("Your teacher took this file back."));
    EXPECT_EQ(error->textStyle().color, QColor::fromRgba(0xFFB42318));
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("download"))); // the button is back
}

class SavedFileTest : public KnowledgePageTest {
protected:
    MaterialReader* savedReader(const QString& name) {
        FakeMaterialRoutes files(session.service);
        const QByteArray bytes = QByteArrayLiteral("saved bytes");
        const SchoolMaterial sheet = schoolFile(QStringLiteral("f1"), name, bytes);
        put({sheet});
        files.serveFile(sheet.uuid, bytes);
        runTask(app->fetchMaterial(sheet));
        path = *app->materialFile(sheet);
        return reader(sheet.uuid);
    }
    QString path;
};

TEST_F(SavedFileTest, OpenGoesThroughTheLauncherAndSaysWhenNothingOpensIt) {
    QList<QUrl> launched;
    bool answer = true;
    MaterialReader::setFileLauncher([&](const QUrl& url) {
        launched.append(url);
        return answer;
    });
    auto* page = savedReader(QStringLiteral("sheet.pdf"));
    page->findChild<QPushButton*>(QStringLiteral("openFile"))->click();
    ScreenHost::settle();
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0], QUrl::fromLocalFile(path));
    EXPECT_FALSE(page->error());

    answer = false;
    page->findChild<QPushButton*>(QStringLiteral("openFile"))->click();
    ScreenHost::settle();
    EXPECT_EQ(page->error(), QStringLiteral("No program on this computer opens PDF files. Use \"Save a copy\" and open "
                                            "it elsewhere."));
}

TEST_F(SavedFileTest, AProgramIsOnlyEverCopied) {
    auto* page = savedReader(QStringLiteral("setup.exe"));
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("openFile")));
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("saveCopy")));
}

TEST_F(SavedFileTest, AProgramRenamedByTheSchoolStillNeverOpens) {
    QList<QUrl> launched;
    MaterialReader::setFileLauncher([&](const QUrl& url) {
        launched.append(url);
        return true;
    });
    auto* page = savedReader(QStringLiteral("setup.exe"));
    // The same bytes (and digest) under a document's name.
    const SchoolMaterial renamed = schoolFile(QStringLiteral("f1"), QStringLiteral("setup.pdf"), "saved bytes");
    put({renamed});
    EXPECT_FALSE(page->findChild<QPushButton*>(QStringLiteral("openFile")));
    EXPECT_TRUE(launched.isEmpty());

    // Once the school sync brings the renamed record, the saved file is no
    // longer this material's: it downloads again under its new name.
    app->materials().replace({renamed});
    app->notifyListeners();
    ScreenHost::settle();
    EXPECT_FALSE(app->materialFile(renamed));
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("download")));
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(SavedFileTest, SaveACopyCopiesWhereTheStudentChose) {
    auto* page = savedReader(QStringLiteral("sheet.pdf"));
    page->findChild<QPushButton*>(QStringLiteral("saveCopy"))->click();
    ScreenHost::settle();
    auto* dialog = qobject_cast<QFileDialog*>(host->dialog(QStringLiteral("saveCopyDialog")));
    ASSERT_TRUE(dialog);
    dialog->reject();
    ScreenHost::settle();
    EXPECT_TRUE(toast().isEmpty());

    page->findChild<QPushButton*>(QStringLiteral("saveCopy"))->click();
    ScreenHost::settle();
    dialog = qobject_cast<QFileDialog*>(host->dialog(QStringLiteral("saveCopyDialog")));
    ASSERT_TRUE(dialog);
    const QString target = session.path(QStringLiteral("copy of sheet.pdf"));
    EXPECT_EQ(dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1), QStringLiteral("sheet.pdf"));
    // As the student types it into the name field.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(target);
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(target); })) << toast().toStdString();
    ScreenHost::settle();
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArrayLiteral("saved bytes"));
    EXPECT_EQ(toast(), QStringLiteral("A copy is in ") + target);

    // "Remove from Saved" forgets the file.
    page->findChild<QToolButton*>(QStringLiteral("removeSaved"))->click();
    ScreenHost::settle();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("download")));
}

TEST_F(KnowledgePageTest, AMaterialRemovedWhileShownIsNoLongerShared) {
    put({note(QStringLiteral("n1"), QStringLiteral("Vectors"))});
    auto* page = reader(QStringLiteral("n1"));
    ScreenHost::settle();
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("materialGone")));
    app->materials().replace({});
    app->notifyListeners();
    ScreenHost::settle();
    EXPECT_EQ(text(page, QStringLiteral("materialGone")), QStringLiteral("This is no longer shared with you."));
}

TEST(ReaderFile, ExtensionExportNameAndWhetherItOpens) {
    struct Case {
        const char* name;
        SchoolMaterial material;
        std::optional<QString> saved;
        QString extension;
        QString exportName;
        bool openable;
    };
    SchoolMaterial withFile = schoolFile(QStringLiteral("f"), QStringLiteral("Week 3.DOCX"), "x");
    SchoolMaterial program = schoolFile(QStringLiteral("f"), QStringLiteral("run.bat"), "x");
    SchoolMaterial linked = note(QStringLiteral("book-1"), QStringLiteral("Ẹ̀kọ́: Algebra & more!"));
    SchoolMaterial untitled = note(QStringLiteral("book-2"), QStringLiteral("¿?!"));
    for (const Case& c : {Case{"file", withFile, std::nullopt, "DOCX", "Week 3.DOCX", true},
                          Case{"program", program, std::nullopt, "BAT", "run.bat", false},
                          Case{"saved program, document record", withFile, QStringLiteral("/m/ab12.exe"), "DOCX",
                               "Week 3.DOCX", false},
                          Case{"saved path", linked, QStringLiteral("/m/book-1.epub"), "EPUB", "k Algebra  more.epub", true},
                          Case{"nothing known", linked, std::nullopt, "PDF", "k Algebra  more.pdf", true},
                          Case{"no kept letters", untitled, std::nullopt, "PDF", "material.pdf", true}}) {
        SCOPED_TRACE(c.name);
        const ReaderFile file = ReaderFile::of(c.material, c.saved);
        EXPECT_EQ(file.extension, c.extension);
        EXPECT_EQ(file.exportName, c.exportName);
        EXPECT_EQ(file.openable, c.openable);
    }
}

TEST(WhatItIs, NamesKindSubjectFileAndAuthor) {
    SchoolMaterial book = toMaterial(KbBook::fromJson(Json{{"id", 3}, {"title", "Algebra"}, {"bytes", 2 * 1024 * 1024},
                                                           {"download_url", "https://books.example/3.pdf"},
                                                           {"author", "A. Obi"}, {"subject", "Mathematics"}}));
    EXPECT_EQ(whatItIs(book), QStringLiteral("Free book · Mathematics · PDF · 2 MB · A. Obi"));
    book.bytes.reset();
    EXPECT_EQ(whatItIs(book), QStringLiteral("Free book · Mathematics · Free copy on books.example · A. Obi"));
    SchoolMaterial file = schoolFile(QStringLiteral("f"), QStringLiteral("notes.pdf"), QByteArray(2048, 'x'));
    file.kind = QStringLiteral("book");
    EXPECT_EQ(whatItIs(file), QStringLiteral("Book · Physics · PDF · 2 KB"));
}

} // namespace
} // namespace qb::test
