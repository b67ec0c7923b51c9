#pragma once

#include "quillbrook/core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// A free library book from the service.
struct KbBook {
    qint64 id = 0;
    QString title;
    QString readUrl;
    QString downloadUrl;
    std::optional<QString> author;
    std::optional<qint64> subjectId;
    std::optional<QString> subject;
    std::optional<QString> level;
    std::optional<QString> about;
    QString licence;
    std::optional<qint64> bytes;
    std::optional<QString> size; // a size text
    QString host;
    std::optional<QString> coverUrl;
    QString format = QStringLiteral("PDF");

    // "book-" + the id.
    QString uuid() const;

    // A missing or non-numeric "id" throws JsonError; other members take
    // their defaults when missing or of another type.
    static KbBook fromJson(const Json& json);
};

// A video lesson from the service's library.
struct KbVideo {
    qint64 id = 0;
    std::optional<QString> youtubeId;
    QString title;
    QString url; // the watch page
    std::optional<QString> channel;
    QString duration;
    QString data; // how much data it uses
    std::optional<QString> thumbnail;
    QStringList topics;
    std::optional<QString> helpful;
    QString playUrl; // the embedded player's address
    bool saved = false;
    std::optional<bool> myVote;

    // YouTube's watch page for an id: "https://www.youtube.com/watch?v=<id>".
    static QString watchUrl(const QString& youtubeId);

    // A missing or non-numeric "id" throws JsonError; "url" defaults to the
    // watch page of "youtube_id", "play_url" to the watch address.
    static KbVideo fromJson(const Json& json);
};

// A topic the student is weak in, with videos for it.
struct WeakTopic {
    QString state = QStringLiteral("not_yet");
    QString topicName;
    QList<KbVideo> videos;
};

// The reply of a video search.
struct VideoResults {
    QList<KbVideo> videos;
    QList<WeakTopic> weak;
    std::optional<QString> corrected; // the query as the service corrected it

    // Entries that cannot be read are left out.
    static VideoResults fromJson(const Json& reply);
};

// The books of a "/knowledge/books" reply ("books"; missing = empty);
// entries that cannot be read are left out.
QList<KbBook> booksFromReply(const Json& reply);

} // namespace qb
