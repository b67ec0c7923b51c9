#include "quillbrook/knowledge/knowledge_records.h"

#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace qb {
namespace {

std::optional<QString> text(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

std::optional<qint64> whole(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number()) return std::nullopt;
    if (found->is_number_integer()) return found->get<qint64>();
    const double value = found->get<double>();
    if (!std::isfinite(value) || value != std::floor(value) || std::abs(value) > 9e15) return std::nullopt;
    return qint64(value);
}

qint64 requiredId(const Json& json) {
    if (!json.is_object()) throw JsonError("", "not an object");
    const auto id = whole(json, "id");
    if (!id) throw JsonError("id", "missing or unreadable id");
    return *id;
}

QList<KbVideo> videosFrom(const Json& list) {
    QList<KbVideo> videos;
    if (!list.is_array()) return videos;
    for (const Json& entry : list) {
        try {
            videos.append(KbVideo::fromJson(entry));
        } catch (const JsonError&) {
        }
    }
    return videos;
}

} // namespace

QString KbBook::uuid() const { return QStringLiteral("book-%1").arg(id); }

KbBook KbBook::fromJson(const Json& json) {
    KbBook book;
    book.id = requiredId(json);
    book.title = text(json, "title").value_or(QString());
    book.readUrl = text(json, "read_url").value_or(QString());
    book.downloadUrl = text(json, "download_url").value_or(QString());
    book.author = text(json, "author");
    book.subjectId = whole(json, "subject_id");
    book.subject = text(json, "subject");
    book.level = text(json, "level");
    book.about = text(json, "about");
    book.licence = text(json, "licence").value_or(QString());
    book.bytes = whole(json, "bytes");
    book.size = text(json, "size");
    book.host = text(json, "host").value_or(QString());
    book.coverUrl = text(json, "cover_url");
    book.format = text(json, "format").value_or(QStringLiteral("PDF"));
    return book;
}

QString KbVideo::watchUrl(const QString& youtubeId) {
    QUrl url(QStringLiteral("https://www.youtube.com/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), youtubeId);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

KbVideo KbVideo::fromJson(const Json& json) {
    KbVideo video;
    video.id = requiredId(json);
    video.youtubeId = text(json, "youtube_id");
    video.title = text(json, "title").value_or(QString());
    video.url = text(json, "url").value_or(watchUrl(video.youtubeId.value_or(QString())));
    video.channel = text(json, "channel");
    video.duration = text(json, "duration").value_or(QString());
    video.data = text(json, "data").value_or(QString());
    video.thumbnail = text(json, "thumbnail");
    if (const auto topics = json.find("topics"); topics != json.end() && topics->is_array())
        for (const Json& topic : *topics)
            if (topic.is_object()) video.topics.append(text(topic, "name").value_or(QString()));
    video.helpful = text(json, "helpful");
    video.playUrl = text(json, "play_url").value_or(video.url);
    if (const auto saved = json.find("saved"); saved != json.end() && saved->is_boolean()) video.saved = saved->get<bool>();
    if (const auto vote = json.find("my_vote"); vote != json.end() && vote->is_boolean()) video.myVote = vote->get<bool>();
    return video;
}

VideoResults VideoResults::fromJson(const Json& reply) {
    VideoResults results;
    if (!reply.is_object()) return results;
    if (reply.contains("videos")) results.videos = videosFrom(reply["videos"]);
    if (const auto weak = reply.find("weak"); weak != reply.end() && weak->is_array()) {
        for (const Json& entry : *weak) {
            if (!entry.is_object()) continue;
            WeakTopic topic;
            topic.state = text(entry, "state").value_or(topic.state);
            if (const auto t = entry.find("topic"); t != entry.end() && t->is_object())
                topic.topicName = text(*t, "name").value_or(QString());
            if (entry.contains("videos")) topic.videos = videosFrom(entry["videos"]);
            results.weak.append(topic);
        }
    }
    results.corrected = text(reply, "corrected");
    return results;
}

QList<KbBook> booksFromReply(const Json& reply) {
    QList<KbBook> books;
    if (!reply.is_object() || !reply.contains("books") || !reply["books"].is_array()) return books;
    for (const Json& entry : reply["books"]) {
        try {
            books.append(KbBook::fromJson(entry));
        } catch (const JsonError&) {
        }
    }
    return books;
}

} // namespace qb
