#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/knowledge/knowledge_records.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

// The assistant's records, read from the service's "/tessel/" replies. Every
// reader throws JsonError when a key holds a value of another type than the
// record takes; a missing key or null takes the default.

// The six moods a face can draw; "warm" is the default.
namespace tessel_mood {
inline const QString warm = QStringLiteral("warm");
inline const QString cheer = QStringLiteral("cheer");
inline const QString proud = QStringLiteral("proud");
inline const QString calm = QStringLiteral("calm");
inline const QString think = QStringLiteral("think");
inline const QString encourage = QStringLiteral("encourage");
} // namespace tessel_mood

// A number from a reply as a whole number, truncated toward zero: none when
// the key is missing or null; JsonError when it is not a number or lies
// beyond 64 bits.
std::optional<qint64> readTruncated(const Json& obj, std::string_view key);

// An action attached to a message or a moment. It keeps its object as it
// came; fromJson checks every value the getters read, so they never throw.
class TesselCard {
public:
    static TesselCard fromJson(const Json& object);

    const Json& json() const { return json_; }
    QString type() const;   // "link" when missing
    QString kind() const;
    QString label() const;
    QString icon() const;
    Json params() const;    // an empty object when missing
    std::optional<QString> url() const;
    std::optional<QString> fallbackUrl() const;
    std::optional<QString> question() const;
    QList<Json> days() const;
    // The library video a "play_video" card plays; none for other kinds.
    std::optional<KbVideo> video() const;

private:
    explicit TesselCard(Json json) : json_(std::move(json)) {}
    Json json_;
};

// The duration text of a video card: empty below one second, else the
// minutes to the nearest whole (halves away from zero) held in 1..600,
// followed by " min".
QString videoMinutes(qint64 seconds);

// One message of the conversation.
struct TesselMessage {
    std::optional<qint64> id;
    QString role = QStringLiteral("assistant");
    QString text;
    QString mood = tessel_mood::warm;
    QList<TesselCard> cards;
    std::optional<QString> photoUrl;     // "photo": a question's photo at the service
    std::optional<QByteArray> photo;     // the photo sent in this run
    bool fresh = false;                  // made in this run
    bool ends = false;                   // closes a hands-free conversation

    bool fromUser() const { return role == QLatin1String("user"); }
    static TesselMessage fromJson(const Json& object, bool fresh);
};

// A message the service offers when the program starts. The id is required.
struct TesselMoment {
    qint64 id = 0;
    QString mood = tessel_mood::warm;
    QString title;
    QString body;
    QList<TesselCard> actions;

    static TesselMoment fromJson(const Json& object);
};

// One step of the guided tour.
struct TesselTourStep {
    std::optional<QString> target;
    QString title;
    QString text;
    QString mood = tessel_mood::warm;

    static TesselTourStep fromJson(const Json& object);
};

} // namespace qb
