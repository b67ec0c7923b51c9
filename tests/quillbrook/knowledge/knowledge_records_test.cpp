#include "quillbrook/knowledge/knowledge_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(KbBook, ReadsItsKeysWithDefaults) {
    const KbBook full = KbBook::fromJson(Json{{"id", 12}, {"title", "Chemistry"}, {"read_url", "https://b.example/12"},
                                              {"download_url", "https://b.example/12.pdf"}, {"author", "O. Ade"},
                                              {"subject_id", 7}, {"subject", "Chemistry"}, {"level", "SS2"},
                                              {"about", "A course."}, {"licence", "CC BY 4.0"}, {"bytes", 5242880},
                                              {"size", "5 MB"}, {"host", "b.example"}, {"cover_url", "https://c"},
                                              {"format", "EPUB"}});
    EXPECT_EQ(full.uuid(), "book-12");
    EXPECT_EQ(full.subjectId, 7);
    EXPECT_EQ(full.bytes, 5242880);
    EXPECT_EQ(full.format, "EPUB");
    EXPECT_EQ(full.about, "A course.");

    const KbBook bare = KbBook::fromJson(Json{{"id", 3}, {"title", 5}});
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.readUrl, "");
    EXPECT_EQ(bare.licence, "");
    EXPECT_EQ(bare.host, "");
    EXPECT_EQ(bare.format, "PDF");
    EXPECT_FALSE(bare.author);
    EXPECT_THROW(KbBook::fromJson(Json{{"title", "x"}}), JsonError);
    EXPECT_THROW(KbBook::fromJson(Json{{"id", "12"}}), JsonError);

    // A reply's books: unreadable entries are left out, a missing list is empty.
    EXPECT_EQ(booksFromReply(Json{{"books", {{{"id", 1}}, {{"title", "no id"}}, 7}}}).size(), 1);
    EXPECT_TRUE(booksFromReply(Json::object()).isEmpty());
}

TEST(KbVideo, DefaultsTheWatchAndPlayAddresses) {
    const KbVideo bare = KbVideo::fromJson(Json{{"id", 9}, {"youtube_id", "a b&c"}, {"topics", {{{"name", "Moles"}}, {{"id", 2}}}}});
    EXPECT_EQ(bare.url, "https://www.youtube.com/watch?v=a%20b%26c");
    EXPECT_EQ(bare.playUrl, bare.url);
    EXPECT_EQ(bare.topics, (QStringList{"Moles", ""}));
    EXPECT_EQ(bare.title, "");
    EXPECT_EQ(bare.duration, "");
    EXPECT_EQ(bare.data, "");
    EXPECT_FALSE(bare.saved);
    EXPECT_FALSE(bare.myVote);
    EXPECT_FALSE(bare.helpful);

    const KbVideo given = KbVideo::fromJson(Json{{"id", 9}, {"url", "https://v.example/9"}, {"play_url", "https://p/9"},
                                                 {"saved", true}, {"my_vote", false}, {"helpful", "3 found it helpful"}});
    EXPECT_EQ(given.url, "https://v.example/9");
    EXPECT_EQ(given.playUrl, "https://p/9");
    EXPECT_TRUE(given.saved);
    EXPECT_EQ(given.myVote, false);
    EXPECT_THROW(KbVideo::fromJson(Json{{"youtube_id", "x"}}), JsonError);
}

TEST(VideoResults, ReadsVideosWeakTopicsAndTheCorrection) {
    const VideoResults results = VideoResults::fromJson(Json{
        {"videos", {{{"id", 1}}, {{"no", "id"}}}},
        {"weak", {{{"topic", {{"name", "Moles"}}}, {"videos", {{{"id", 2}}}}}, {{"state", "nearly"}}, "junk"}},
        {"corrected", "moles"},
    });
    EXPECT_EQ(results.videos.size(), 1);
    ASSERT_EQ(results.weak.size(), 2);
    EXPECT_EQ(results.weak[0].state, "not_yet");
    EXPECT_EQ(results.weak[0].topicName, "Moles");
    EXPECT_EQ(results.weak[0].videos.size(), 1);
    EXPECT_EQ(results.weak[1].state, "nearly");
    EXPECT_EQ(results.weak[1].topicName, "");
    EXPECT_EQ(results.corrected, "moles");
    EXPECT_FALSE(VideoResults::fromJson(Json{{"corrected", nullptr}}).corrected);
}

} // namespace
} // namespace qb
