#include "quillbrook/tessel/tessel_records.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(TesselRecords, MessageReadsItsKeysAndTruncatesItsId) {
    const Json json = {{"id", 12.9},
                       {"role", "user"},
                       {"text", "Hi"},
                       {"mood", "proud"},
                       {"photo", "https://x/p.jpg"},
                       {"ends", true},
                       {"cards", Json::array({{{"type", "lab"}, {"kind", "lab_script"}}})}};
    const TesselMessage m = TesselMessage::fromJson(json, true);
    EXPECT_EQ(m.id, 12);
    EXPECT_TRUE(m.fromUser());
    EXPECT_EQ(m.text, "Hi");
    EXPECT_EQ(m.mood, "proud");
    EXPECT_EQ(m.photoUrl, "https://x/p.jpg");
    EXPECT_TRUE(m.ends);
    EXPECT_TRUE(m.fresh);
    ASSERT_EQ(m.cards.size(), 1);
    EXPECT_EQ(m.cards[0].type(), "lab");

    const TesselMessage empty = TesselMessage::fromJson(Json::object(), false);
    EXPECT_EQ(empty.id, std::nullopt);
    EXPECT_EQ(empty.role, "assistant");
    EXPECT_EQ(empty.mood, "warm");
    EXPECT_TRUE(empty.cards.isEmpty());
    EXPECT_EQ(TesselCard::fromJson(Json::object()).type(), "link");
    EXPECT_EQ(TesselCard::fromJson(Json::object()).params(), Json::object());
}

TEST(TesselRecords, AValueOfAWrongTypeOrOutOfRangeIsAFormatError) {
    const std::vector<std::pair<const char*, Json>> messages = {
        {"id text", {{"id", "7"}}},
        {"id past 64 bits", {{"id", 1e19}}},
        {"id unsigned past 64 bits", {{"id", 18446744073709551615ull}}},
        {"text number", {{"text", 3}}},
        {"cards object", {{"cards", Json::object()}}},
        {"card not object", {{"cards", Json::array({1})}}},
        {"card params list", {{"cards", Json::array({{{"params", Json::array()}}})}}},
        {"video seconds text",
         {{"cards", Json::array({{{"kind", "play_video"}, {"params", {{"seconds", "90"}}}}})}}},
        {"video id huge", {{"cards", Json::array({{{"kind", "play_video"}, {"params", {{"video_id", 1e300}}}}})}}},
        {"ends text", {{"ends", "yes"}}},
    };
    for (const auto& [name, json] : messages)
        EXPECT_THROW(TesselMessage::fromJson(json, false), JsonError) << name;
    EXPECT_THROW(TesselMoment::fromJson(Json{{"title", "No id"}}), JsonError);
    EXPECT_THROW(TesselMoment::fromJson(Json{{"id", 1}, {"actions", "x"}}), JsonError);
    EXPECT_THROW(TesselTourStep::fromJson(Json{{"target", 5}}), JsonError);
    EXPECT_EQ(TesselMoment::fromJson(Json{{"id", 3.7}, {"kind", "streak"}}).id, 3);
}

TEST(TesselRecords, VideoCardsBuildALibraryVideo) {
    struct Case {
        Json seconds;
        const char* duration;
    };
    const std::vector<Case> cases = {{30, "1 min"}, {89, "1 min"}, {90, "2 min"}, {0, ""},
                                     {nullptr, ""}, {100000, "600 min"}, {150.9, "3 min"}};
    for (const auto& c : cases) {
        Json params = {{"video_id", 44.0}, {"youtube_id", "abc"}, {"channel", "Ch"}};
        if (!c.seconds.is_null()) params["seconds"] = c.seconds;
        const auto card = TesselCard::fromJson(Json{{"kind", "play_video"}, {"label", "Moles"}, {"params", params}});
        const auto video = card.video();
        ASSERT_TRUE(video);
        EXPECT_EQ(video->duration, c.duration) << c.seconds.dump();
        EXPECT_EQ(video->id, 44);
        EXPECT_EQ(video->title, "Moles");
        EXPECT_EQ(video->url, "https://www.youtube.com/watch?v=abc");
        EXPECT_EQ(video->playUrl, video->url);
        EXPECT_EQ(video->channel, "Ch");
    }
    const auto withUrl = TesselCard::fromJson(
        Json{{"kind", "play_video"}, {"url", "https://v/1"}, {"params", {{"title", "T"}}}});
    EXPECT_EQ(withUrl.video()->playUrl, "https://v/1");
    EXPECT_EQ(withUrl.video()->title, "T");
    EXPECT_EQ(withUrl.video()->id, 0);
    EXPECT_FALSE(TesselCard::fromJson(Json{{"kind", "open_page"}}).video());
}

} // namespace
} // namespace qb
