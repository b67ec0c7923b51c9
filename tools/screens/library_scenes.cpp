// The knowledge page as a new student meets it against the demo: the videos,
// a video playing in the program's window and saved, the free books, a book
// opened, downloaded after its question and opened, and the notes tab's
// saved shelf holding it.
#include "tools/screens/screens.h"

#include "quillbrook_desktop/screens/library/knowledge_books.h"
#include "quillbrook_desktop/screens/library/knowledge_page.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/screens/library/video_window.h"
#include "quillbrook_desktop/widgets/hover_lift.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using qb::screens::SceneFailed;
using qb::screens::ScreensContext;

void clickTab(ScreensContext& c, const QString& key) {
    auto* tab = c.find<QAbstractButton>(QStringLiteral("tab:") + key);
    if (!tab) throw SceneFailed("no knowledge tab " + key.toStdString());
    QTest::mouseClick(tab, Qt::LeftButton);
    c.pause(200);
}

void libraryScenes(ScreensContext& c) {
    const QSize windowSize = c.app().size();
    c.app().resize(1280, 800);
    auto* entry = c.find<QWidget>(QStringLiteral("section-Knowledge Base"));
    if (!entry) throw SceneFailed("no Knowledge Base entry in the sidebar");
    QTest::mouseClick(entry, Qt::LeftButton);
    c.waitFor([&] { return c.find<qb::KnowledgeVideos>() != nullptr; }, QStringLiteral("the videos tab"));
    auto* videos = c.find<qb::KnowledgeVideos>();
    c.waitFor([&] { return videos->state() == qb::SearchState::done; }, QStringLiteral("the videos"));
    c.pause(500);
    c.save(QStringLiteral("knowledge-videos"));

    // Play the first video in the program's window and save it there.
    auto* card = videos->findChild<qb::VideoCard*>();
    if (!card) throw SceneFailed("no video card");
    QTest::mouseClick(card->findChild<qb::HoverLift*>(), Qt::LeftButton);
    c.waitFor([&] { return c.find<qb::VideoWindow>() != nullptr; }, QStringLiteral("the video window"), 60000);
    QPointer<qb::VideoWindow> window = c.find<qb::VideoWindow>();
    if (auto* save = window->findChild<qb::VideoSaveButton*>()) {
        save->click();
        c.waitFor([&] { return !save->busy(); }, QStringLiteral("the video saved"));
    }
    c.pause(2500); // the player page draws its lesson
    c.save(QStringLiteral("video-window"));
    window->findChild<QToolButton*>(QStringLiteral("closeVideo"))->click();
    c.waitFor([&] { return !window || !window->isVisible(); }, QStringLiteral("the video window closed"));

    // The free books; open the sample book and download it.
    clickTab(c, QStringLiteral("books"));
    auto* books = c.find<qb::KnowledgeBooks>();
    c.waitFor([&] { return books && books->state() == qb::SearchState::done; }, QStringLiteral("the books"));
    c.pause(400);
    c.save(QStringLiteral("knowledge-books"));
    auto* bookCard = books->findChild<qb::BookCard*>();
    if (!bookCard) throw SceneFailed("no book card");
    bookCard->open();
    c.waitFor([&] { return c.find<qb::MaterialReader>() != nullptr; }, QStringLiteral("the reader"));
    c.pause(400);
    auto* reader = c.find<qb::MaterialReader>();
    QTest::mouseClick(reader->findChild<QPushButton*>(QStringLiteral("download")), Qt::LeftButton);
    c.waitFor([&] { return c.find<QDialog>(QStringLiteral("downloadBookDialog")) != nullptr; },
              QStringLiteral("the download question"));
    c.pause(300);
    c.save(QStringLiteral("material-reader-download-question"));
    c.find<QDialog>(QStringLiteral("downloadBookDialog"))->findChild<QPushButton*>(QStringLiteral("confirmDownload"))->click();
    c.waitFor([&] { return reader->findChild<QPushButton*>(QStringLiteral("openFile")) != nullptr; },
              QStringLiteral("the book downloaded"));
    // Opening hands the file to the system; here it is only noted.
    QString openedFile;
    qb::MaterialReader::setFileLauncher([&](const QUrl& url) {
        openedFile = url.toLocalFile();
        return true;
    });
    reader->findChild<QPushButton*>(QStringLiteral("openFile"))->click();
    c.waitFor([&] { return !openedFile.isEmpty(); }, QStringLiteral("the book opened"));
    qb::MaterialReader::setFileLauncher(nullptr);
    c.pause(300);
    c.save(QStringLiteral("material-reader"));
    reader->findChild<QToolButton*>(QStringLiteral("readerBack"))->click();
    c.pause(400);

    // Notes & books: the saved shelf holds the book.
    clickTab(c, QStringLiteral("notes"));
    if (auto* saved = c.find<QAbstractButton>(QStringLiteral("shelf:saved"))) QTest::mouseClick(saved, Qt::LeftButton);
    c.pause(900);
    c.save(QStringLiteral("knowledge-notes"));
    c.app().resize(windowSize);
}

} // namespace

QB_SCREEN_SCENE(530, "knowledge", libraryScenes);
