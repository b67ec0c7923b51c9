#include "quillbrook_desktop/screens/library/knowledge_books.h"
#include "quillbrook_desktop/screens/library/knowledge_videos.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/screens/library/material_reader.h"
#include "quillbrook_desktop/screens/library/video_actions.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/choice_box.h"
#include "quillbrook_desktop/widgets/hover_lift.h"
#include "library_fixture.h"
#include "testkit/fake_clock.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace qb::test {
namespace {

using Reply = FakeHttpServer::Reply;

class KnowledgeViewsTest : public LibraryTest {
protected:
    template <class View>
    View* show(View* view) {
        host->push(view);
        EXPECT_TRUE(waitUntil([&] { return view->state() != SearchState::running; }));
        ScreenHost::settle();
        return view;
    }

    QString failureText(QWidget* view) {
        auto* label = view->findChild<StyledLabel*>(QStringLiteral("failureText"));
        return label ? label->text() : QString();
    }
};

TEST_F(KnowledgeViewsTest, BooksSearchOnlyWithTextAndTheLatestSearchWins) {
    auto* books = show(new KnowledgeBooks);
    ASSERT_EQ(requestsTo(QStringLiteral("/knowledge/books")).size(), 1);
    EXPECT_FALSE(requestsTo(QStringLiteral("/knowledge/books"))[0].query.hasQueryItem(QStringLiteral("q")));
    EXPECT_EQ(books->books().size(), 2);

    // A blank text sends no "q" either; typing alone searches nothing.
    books->searchField()->setText(QStringLiteral("   "));
    ScreenHost::settle();
    EXPECT_EQ(requestsTo(QStringLiteral("/knowledge/books")).size(), 1);
    QTest::keyClick(books->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return books->state() == SearchState::done; }));
    EXPECT_FALSE(requestsTo(QStringLiteral("/knowledge/books")).last().query.hasQueryItem(QStringLiteral("q")));

    // An older, slower search that ends last does not replace the newer one.
    session.service.routeOnce("GET", QStringLiteral("/knowledge/books"),
                              [] {
                                  Reply slow = Reply::json(Json{{"books", Json::array()}});
                                  slow.delayMs = 400;
                                  return slow;
                              }());
    books->searchField()->setText(QStringLiteral("old"));
    books->load();
    books->searchField()->setText(QStringLiteral("Chemistry"));
    books->findChild<QPushButton*>(QStringLiteral("searchBooks"))->click();
    ASSERT_TRUE(waitUntil([&] { return books->state() == SearchState::done; }));
    ASSERT_EQ(books->books().size(), 1);
    // Wait for the slow answer to arrive, then check it changed nothing.
    const int asked = int(requestsTo(QStringLiteral("/knowledge/books")).size());
    EXPECT_EQ(asked, 4);
    ASSERT_TRUE(waitUntil([&] { return books->finishedSearches() == 4; }));
    EXPECT_EQ(books->books().size(), 1);
    EXPECT_EQ(books->books()[0].id, 12);
}

TEST_F(KnowledgeViewsTest, FailuresAndEmptyAnswersHaveTheirTexts) {
    struct Case {
        const char* name;
        Reply reply;
        QString query;
        QString books;
        QString videos;
    };
    Reply dropped = Reply::json(Json::object());
    dropped.dropConnection = true;
    const QList<Case> cases{
        {"offline", dropped, {},
         QStringLiteral("Books need the internet to browse. Connect, then search again. Books you downloaded are in "
                        "Notes & books → Saved."),
         QStringLiteral("Videos need the internet. Connect, then search again.")},
        {"refused", Reply::json(Json{{"message", "The library is closed for upkeep."}}, 503), {},
         QStringLiteral("The books could not be fetched: The library is closed for upkeep."),
         QStringLiteral("The videos could not be fetched: The library is closed for upkeep.")},
    };
    bool failing = true;
    Reply failure;
    session.service.route("GET", QStringLiteral("/knowledge/books"), [&](const FakeService::Request&) {
        Json books = Json::array();
        for (const Json& b : session.routes->books) books.push_back(b);
        return failing ? failure : Reply::json(Json{{"books", books}});
    });
    session.service.route("GET", QStringLiteral("/knowledge/videos"), [&](const FakeService::Request&) {
        return failing ? failure : Reply::json(Json{{"videos", Json::array()}});
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failing = true;
        failure = c.reply;
        auto* books = show(new KnowledgeBooks);
        EXPECT_EQ(books->state(), SearchState::failed);
        EXPECT_EQ(failureText(books), c.books);
        // "Try again" searches again, now with success.
        failing = false;
        books->findChild<QPushButton*>(QStringLiteral("tryAgain"))->click();
        ASSERT_TRUE(waitUntil([&] { return books->state() == SearchState::done; }));
        failing = true;
        auto* videos = show(new KnowledgeVideos);
        EXPECT_EQ(videos->state(), SearchState::failed);
        EXPECT_EQ(failureText(videos), c.videos);
        host->stack().pop();
        host->stack().pop();
        ScreenHost::settle();
    }
    failing = false;

    // Nothing found.
    session.routes->books.clear();
    auto* books = show(new KnowledgeBooks);
    books->searchField()->setText(QStringLiteral("zoology"));
    books->load();
    ASSERT_TRUE(waitUntil([&] { return books->state() == SearchState::done; }));
    ASSERT_TRUE(books->findChild<QWidget*>(QStringLiteral("noBooks")));
    EXPECT_EQ(books->findChild<QWidget*>(QStringLiteral("noBooks"))->findChild<StyledLabel*>()->text(),
              QStringLiteral("No book matches that."));
    books->searchField()->clear();
    books->load();
    ASSERT_TRUE(waitUntil([&] { return books->state() == SearchState::done; }));
    auto* empty = books->findChild<QWidget*>(QStringLiteral("noBooks"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->findChild<StyledLabel*>()->text(), QStringLiteral("Books are on their way."));
}

TEST_F(KnowledgeViewsTest, GridsTakeTheirColumnsFromTheWidth) {
    auto* books = show(new KnowledgeBooks);
    session.routes->videos.append(session.routes->videos);
    auto* videos = show(new KnowledgeVideos);
    ASSERT_TRUE(books->grid());
    ASSERT_EQ(videos->grids().size(), 1);
    struct Case {
        ColumnGridLayout* grid;
        int width;
        int columns;
    };
    ColumnGridLayout* bookGrid = books->grid();
    ColumnGridLayout* videoGrid = videos->grids()[0];
    for (const Case& c : {Case{bookGrid, 659, 1}, Case{bookGrid, 660, 2}, Case{bookGrid, 1320, 4},
                          Case{bookGrid, 2000, 4}, Case{videoGrid, 499, 1}, Case{videoGrid, 500, 2},
                          Case{videoGrid, 1250, 5}, Case{videoGrid, 2000, 5}}) {
        SCOPED_TRACE(c.width);
        c.grid->setGeometry(QRect(0, 0, c.width, 400));
        EXPECT_EQ(c.grid->columns(), c.columns);
        // Every card is as wide as its column.
        const int card = (c.width - 14 * (c.columns - 1)) / c.columns;
        EXPECT_NEAR(c.grid->itemAt(0)->geometry().width(), card, 1);
    }
}

TEST_F(KnowledgeViewsTest, VideoTitlesFollowTheSearch) {
    struct Case {
        bool savedOnly;
        QString searched;
        int count;
        bool sections;
        QString title;
    };
    for (const Case& c : {Case{false, "moles", 1, false, "1 video"}, Case{false, "moles", 2, false, "2 videos"},
                          Case{false, "", 2, false, "Lessons"}, Case{false, "", 2, true, "More lessons"},
                          Case{true, "", 2, false, "Your saved videos"},
                          Case{true, "moles", 3, false, "3 of your saved videos"}}) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(KnowledgeVideos::titleFor(c.savedOnly, c.searched, c.count, c.sections), c.title);
    }

    auto* videos = show(new KnowledgeVideos);
    videos->searchField()->setText(QStringLiteral("Moles"));
    QTest::keyClick(videos->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return videos->state() == SearchState::done; }));
    EXPECT_EQ(videos->listTitle(), QStringLiteral("1 video"));
    EXPECT_EQ(requestsTo(QStringLiteral("/knowledge/videos")).last().query.queryItemValue(QStringLiteral("q")),
              QStringLiteral("Moles"));
}

TEST_F(KnowledgeViewsTest, WeakSectionsAloneShowNoListTitle) {
    const Json video = session.routes->videos[0];
    session.service.route("GET", QStringLiteral("/knowledge/videos"), [video](const FakeService::Request&) {
        return Reply::json(Json{{"videos", Json::array()},
                                {"weak", Json::array({Json{{"state", "nearly"},
                                                           {"topic", Json{{"name", "Chemical equations"}}},
                                                           {"videos", Json::array({video})}}})}});
    });
    auto* videos = show(new KnowledgeVideos);
    EXPECT_EQ(videos->grids().size(), 1);
    EXPECT_TRUE(videos->listTitle().isEmpty());
    EXPECT_FALSE(videos->findChild<QWidget*>(QStringLiteral("videosTitle")));
    EXPECT_TRUE(videos->findChild<QWidget*>(QStringLiteral("weakSection")));
    EXPECT_FALSE(videos->findChild<QWidget*>(QStringLiteral("noVideos")));
}

TEST_F(KnowledgeViewsTest, TakingAVideoOffTheSavedListSearchesAgainOnlyThere) {
    session.routes->saved.insert(501, true);
    auto* videos = show(new KnowledgeVideos);
    auto videoRequests = [&] { return requestsTo(QStringLiteral("/knowledge/videos")).size(); };

    // All videos: only the button changes.
    auto* save = videos->findChild<QWidget*>(QStringLiteral("video:501"))->findChild<VideoSaveButton*>();
    ASSERT_TRUE(save->saved());
    const auto before = videoRequests();
    save->click();
    EXPECT_FALSE(save->saved()); // at once
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !save->busy(); }));
    EXPECT_FALSE(save->saved());
    EXPECT_EQ(toast(), QStringLiteral("Taken off your saved videos."));
    ScreenHost::settle();
    EXPECT_EQ(videoRequests(), before);

    // Saved videos: the list is searched again and the video leaves it.
    session.routes->saved.insert(501, true);
    videos->findChild<ChoiceBox*>(QStringLiteral("savedVideos"))->click();
    ASSERT_TRUE(waitUntil([&] { return videos->state() == SearchState::done; }));
    EXPECT_EQ(requestsTo(QStringLiteral("/knowledge/videos")).last().query.queryItemValue(QStringLiteral("saved")),
              QStringLiteral("1"));
    EXPECT_EQ(videos->listTitle(), QStringLiteral("Your saved videos"));
    videos->findChild<QWidget*>(QStringLiteral("video:501"))->findChild<VideoSaveButton*>()->click();
    ASSERT_TRUE(waitUntil([&] { return videos->findChild<QWidget*>(QStringLiteral("noVideos")) != nullptr; }));
    auto* empty = videos->findChild<ComingPanel*>(QStringLiteral("noVideos"));
    EXPECT_TRUE(empty->findChildren<QLabel*>().size() > 0);
    EXPECT_FALSE(session.routes->saved.value(501));
}

TEST_F(KnowledgeViewsTest, ATopicIdSearchesItsTopicWithoutControls) {
    auto* videos = show(new KnowledgeVideos(1));
    EXPECT_FALSE(videos->findChild<QWidget*>(QStringLiteral("videoControls")));
    EXPECT_FALSE(videos->searchField()->isVisible());
    const auto asked = requestsTo(QStringLiteral("/knowledge/videos")).last().query;
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("topic_id")), QStringLiteral("1"));
    EXPECT_FALSE(asked.hasQueryItem(QStringLiteral("q")));
    EXPECT_FALSE(asked.hasQueryItem(QStringLiteral("saved")));

    // An empty answer for a topic reads as the empty search's.
    auto* none = show(new KnowledgeVideos(99));
    auto* panel = none->findChild<ComingPanel*>(QStringLiteral("noVideos"));
    ASSERT_TRUE(panel);
    QStringList texts;
    for (auto* label : panel->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("Videos are on their way")));

    // A card plays its video; the vote and save buttons do not.
    auto* card = videos->findChild<VideoCard*>(QStringLiteral("video:501"));
    ASSERT_TRUE(card);
    QTest::mouseClick(card->findChild<HoverLift*>(), Qt::LeftButton);
    ScreenHost::settle();
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played[0].id, 501);
}

// ---- Save and vote ------------------------------------------------------------------------

TEST_F(KnowledgeViewsTest, SaveTakesTheServicesAnswerAndRestoresOnFailure) {
    KbVideo video = KbVideo::fromJson(session.routes->videos[0]);
    video.saved = true;
    auto* save = new VideoSaveButton(video, nullptr, Qt::black, true);
    host->push(save);
    EXPECT_EQ(save->text(), QStringLiteral("Saved"));

    // The service keeps it saved: its answer stands.
    session.service.routeOnce("POST", QStringLiteral("/knowledge/videos/501/save"), Reply::json(Json{{"saved", true}}));
    save->click();
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    ASSERT_TRUE(waitUntil([&] { return !save->busy(); }));
    EXPECT_EQ(parseJson(requestsTo(QStringLiteral("/save")).last().body).value("saved", true), false);
    EXPECT_TRUE(save->saved());
    EXPECT_EQ(save->text(), QStringLiteral("Saved"));
    EXPECT_EQ(toast(), QStringLiteral("Saved: find it in Saved videos."));

    // A failure puts the former state back and says so.
    session.service.routeOnce("POST", QStringLiteral("/knowledge/videos/501/save"),
                              Reply::json(Json{{"error", "oops"}}, 500));
    save->click();
    ASSERT_TRUE(waitUntil([&] { return !save->busy(); }));
    EXPECT_TRUE(save->saved());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(toast(), QStringLiteral("Could not save it. Check your internet and try again."));
}

TEST_F(KnowledgeViewsTest, TheChosenThumbAgainTakesTheVoteBack) {
    const KbVideo video = KbVideo::fromJson(session.routes->videos[1]); // no helpfulness text
    auto* vote = new VideoVote(video, Qb::small());
    host->push(vote);
    EXPECT_EQ(vote->labelText(), QStringLiteral("Did it help?"));

    vote->helpedButton()->click();
    EXPECT_EQ(vote->labelText(), QStringLiteral("Thank you: it helped"));
    EXPECT_FALSE(vote->helpedButton()->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !vote->busy(); }));
    EXPECT_EQ(vote->mine(), true);
    EXPECT_EQ(parseJson(requestsTo(QStringLiteral("/rate")).last().body)["helpful"], Json(true));

    vote->helpedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !vote->busy(); }));
    EXPECT_TRUE(parseJson(requestsTo(QStringLiteral("/rate")).last().body)["helpful"].is_null());
    EXPECT_EQ(vote->mine(), std::nullopt);
    EXPECT_EQ(vote->labelText(), QStringLiteral("0 found it helpful"));

    session.service.routeOnce("POST", QStringLiteral("/knowledge/videos/502/rate"), Reply::json(Json::object(), 500));
    vote->notHelpedButton()->click();
    EXPECT_EQ(vote->labelText(), QStringLiteral("Thank you for saying"));
    ASSERT_TRUE(waitUntil([&] { return !vote->busy(); }));
    EXPECT_EQ(vote->mine(), std::nullopt);
    EXPECT_EQ(toast(), QStringLiteral("Your vote could not be sent. Check your internet and try again."));
}

QByteArray pngOf(int width, int height, QColor colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

TEST_F(KnowledgeViewsTest, CoversLoadOverThePlaceholderOnlyFromTheWeb) {
    const QByteArray png = pngOf(8, 10, Qt::red);
    int asked = 0;
    session.service.routeSite("GET", QStringLiteral("/covers/12.png"), [&](const FakeService::Request&) {
        ++asked;
        return Reply::raw(png).withHeader("Content-Type", "image/png");
    });
    session.service.routeSite("GET", QStringLiteral("/covers/broken.png"), [](const FakeService::Request&) {
        return Reply::raw("not a picture").withHeader("Content-Type", "image/png");
    });
    const QString site = session.service.baseUrl().toString(QUrl::StripTrailingSlash);
    ImageLoader::shared().clear();
    auto* row = new QWidget;
    auto* good = new BookCover(site + QStringLiteral("/covers/12.png"), 76, 96, Qt::red, Qt::white, row);
    auto* again = new BookCover(site + QStringLiteral("/covers/12.png"), 44, 56, Qt::red, Qt::white, row);
    auto* broken = new BookCover(site + QStringLiteral("/covers/broken.png"), 76, 96, Qt::red, Qt::white, row);
    auto* local = new BookCover(QStringLiteral("file:///etc/hostname"), 76, 96, Qt::red, Qt::white, row);
    // The placeholder while it loads: checked before the event loop can
    // deliver the answer (pushing the page runs it).
    EXPECT_FALSE(good->showsPicture());
    host->push(row);
    ASSERT_TRUE(waitUntil([&] { return good->showsPicture() && again->showsPicture(); }));
    EXPECT_EQ(asked, 1); // one loader, one request
    EXPECT_FALSE(broken->showsPicture());
    EXPECT_FALSE(local->showsPicture());
    ImageLoader::shared().clear();
}

TEST_F(KnowledgeViewsTest, AFailedCoverIsAskedAgainAfterAShortWhile) {
    FakeClock clock;
    ImageLoader::shared().clear();
    ImageLoader::shared().setClock(&clock);
    int asked = 0;
    bool up = false;
    session.service.routeSite("GET", QStringLiteral("/covers/blip.png"), [&](const FakeService::Request&) {
        ++asked;
        return up ? Reply::raw(pngOf(8, 10, Qt::red)).withHeader("Content-Type", "image/png") : Reply::raw("busy", 503);
    });
    const QString address =
        session.service.baseUrl().toString(QUrl::StripTrailingSlash) + QStringLiteral("/covers/blip.png");
    const auto cover = [&] {
        auto* c = new BookCover(address, 76, 96, Qt::red, Qt::white);
        host->push(c);
        return c;
    };
    QObject context;
    std::optional<bool> firstGotPicture;
    ImageLoader::shared().load(address, &context, [&](const QImage& image) { firstGotPicture = !image.isNull(); });
    ASSERT_TRUE(waitUntil([&] { return firstGotPicture.has_value(); }));
    EXPECT_FALSE(*firstGotPicture);
    EXPECT_EQ(asked, 1);

    // The service is back; a view straight after the failure still shows the
    // placeholder without asking again.
    up = true;
    auto* soon = cover();
    ScreenHost::settle();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(soon->showsPicture());

    // After a while the next view asks again and shows the picture.
    clock.advance(ImageLoader::kRetryAfterMs);
    auto* later = cover();
    ASSERT_TRUE(waitUntil([&] { return later->showsPicture(); }));
    EXPECT_EQ(asked, 2);
    ImageLoader::shared().setClock(nullptr);
    ImageLoader::shared().clear();
}

TEST_F(KnowledgeViewsTest, DecodedCoversAreBoundedByBytesLeastRecentlyUsedFirst) {
    ImageLoader::shared().clear();
    // Each decodes to 16 MB (2000 x 2000 at four bytes) from a small file.
    QHash<QString, int> asked;
    for (const QString name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")})
        session.service.routeSite("GET", QStringLiteral("/covers/%1.png").arg(name), [&asked, name](const FakeService::Request&) {
            ++asked[name];
            return Reply::raw(pngOf(2000, 2000, Qt::blue)).withHeader("Content-Type", "image/png");
        });
    const QString site = session.service.baseUrl().toString(QUrl::StripTrailingSlash);
    const auto view = [&](const QString& name) {
        auto* c = new BookCover(site + QStringLiteral("/covers/%1.png").arg(name), 76, 96, Qt::red, Qt::white);
        host->push(c);
        EXPECT_TRUE(waitUntil([&] { return c->showsPicture(); })) << name.toStdString();
        host->stack().popUntilFirst();
    };
    view(QStringLiteral("a"));
    view(QStringLiteral("b"));
    view(QStringLiteral("a")); // a is now used more recently than b
    view(QStringLiteral("c"));
    view(QStringLiteral("d"));
    EXPECT_LE(ImageLoader::shared().keptBytes(), ImageLoader::kKeptBytes);
    EXPECT_EQ(asked.value(QStringLiteral("a")), 1);
    // b went first; seeing it again asks again.
    view(QStringLiteral("b"));
    EXPECT_EQ(asked.value(QStringLiteral("b")), 2);
    EXPECT_LE(ImageLoader::shared().keptBytes(), ImageLoader::kKeptBytes);
    ImageLoader::shared().clear();
}

TEST(VideoSourceLine, LeavesOutWhatIsEmpty) {
    KbVideo bare;
    EXPECT_EQ(videoSourceLine(bare), QStringLiteral("Video by a trusted teacher on YouTube"));
    KbVideo full;
    full.channel = QStringLiteral("Chem Class");
    full.duration = QStringLiteral("8:12");
    full.data = QStringLiteral("40 MB");
    EXPECT_EQ(videoSourceLine(full), QStringLiteral("Video by Chem Class on YouTube · 8:12 · about 40 MB of data"));
}

} // namespace
} // namespace qb::test
