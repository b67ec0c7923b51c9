#include "quillbrook/tessel/tessel_records.h"

#include <cmath>
#include <limits>

namespace qb {

namespace {

[[noreturn]] void wrongType(std::string_view key, const char* wanted) {
    throw JsonError(std::string(key), std::string(key) + " is not " + wanted);
}

// The list under `key` (empty when missing or null); JsonError when it is not
// a list of objects.
QList<Json> objectList(const Json& obj, std::string_view key) {
    if (!obj.is_object()) wrongType(key, "in an object");
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (!it->is_array()) wrongType(key, "a list");
    QList<Json> out;
    for (const Json& item : *it) {
        if (!item.is_object()) wrongType(key, "a list of objects");
        out.append(item);
    }
    return out;
}

QString textOr(const Json& obj, std::string_view key, const QString& fallback = {}) {
    return optString(obj, key).value_or(fallback);
}

} // namespace

std::optional<qint64> readTruncated(const Json& obj, std::string_view key) {
    if (!obj.is_object()) wrongType(key, "in an object");
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max())) wrongType(key, "a whole number in range");
        return qint64(v);
    }
    if (it->is_number_integer()) return it->get<qint64>();
    if (it->is_number_float()) {
        const auto v = intFromDouble(it->get<double>(), std::numeric_limits<qint64>::min(),
                                     std::numeric_limits<qint64>::max());
        if (!v) wrongType(key, "a whole number in range");
        return v;
    }
    wrongType(key, "a number");
}

// ---- TesselCard --------------------------------------------------------------

TesselCard TesselCard::fromJson(const Json& object) {
    if (!object.is_object()) throw JsonError("card", "a card is not an object");
    TesselCard card(object);
    // Every getter once, so a value of a wrong type fails here.
    (void)card.type();
    (void)card.kind();
    (void)card.label();
    (void)card.icon();
    (void)card.params();
    (void)card.url();
    (void)card.fallbackUrl();
    (void)card.question();
    (void)card.days();
    (void)card.video();
    return card;
}

QString TesselCard::type() const { return textOr(json_, "type", QStringLiteral("link")); }
QString TesselCard::kind() const { return textOr(json_, "kind"); }
QString TesselCard::label() const { return textOr(json_, "label"); }
QString TesselCard::icon() const { return textOr(json_, "icon"); }

Json TesselCard::params() const {
    const auto it = json_.find("params");
    if (it == json_.end() || it->is_null()) return Json::object();
    if (!it->is_object()) wrongType("params", "an object");
    return *it;
}

std::optional<QString> TesselCard::url() const { return optString(json_, "url"); }
std::optional<QString> TesselCard::fallbackUrl() const { return optString(json_, "fallback_url"); }
std::optional<QString> TesselCard::question() const { return optString(json_, "question"); }
QList<Json> TesselCard::days() const { return objectList(json_, "days"); }

QString videoMinutes(qint64 seconds) {
    if (seconds < 1) return {};
    const double minutes = std::round(double(seconds) / 60.0);
    const qint64 shown = std::clamp<qint64>(qint64(std::min(minutes, 1e6)), 1, 600);
    return QString::number(shown) + QStringLiteral(" min");
}

std::optional<KbVideo> TesselCard::video() const {
    if (kind() != QLatin1String("play_video")) return std::nullopt;
    const Json p = params();
    KbVideo video;
    video.id = readTruncated(p, "video_id").value_or(0);
    video.title = optString(p, "title").value_or(label());
    video.youtubeId = optString(p, "youtube_id");
    video.url = KbVideo::watchUrl(video.youtubeId.value_or(QString()));
    video.channel = optString(p, "channel");
    video.thumbnail = optString(p, "thumbnail");
    video.duration = videoMinutes(readTruncated(p, "seconds").value_or(0));
    video.playUrl = url().value_or(video.url);
    return video;
}

// ---- Records -----------------------------------------------------------------

TesselMessage TesselMessage::fromJson(const Json& object, bool fresh) {
    if (!object.is_object()) throw JsonError("message", "a message is not an object");
    TesselMessage m;
    m.id = readTruncated(object, "id");
    m.role = textOr(object, "role", QStringLiteral("assistant"));
    m.text = textOr(object, "text");
    m.mood = textOr(object, "mood", tessel_mood::warm);
    for (const Json& card : objectList(object, "cards")) m.cards.append(TesselCard::fromJson(card));
    m.photoUrl = optString(object, "photo");
    m.fresh = fresh;
    m.ends = optBool(object, "ends").value_or(false);
    return m;
}

TesselMoment TesselMoment::fromJson(const Json& object) {
    if (!object.is_object()) throw JsonError("moment", "a moment is not an object");
    TesselMoment m;
    const auto id = readTruncated(object, "id");
    if (!id) throw JsonError("id", "a moment has no id");
    m.id = *id;
    m.mood = textOr(object, "mood", tessel_mood::warm);
    m.title = textOr(object, "title");
    m.body = textOr(object, "body");
    for (const Json& card : objectList(object, "actions")) m.actions.append(TesselCard::fromJson(card));
    (void)optString(object, "kind");
    return m;
}

TesselTourStep TesselTourStep::fromJson(const Json& object) {
    if (!object.is_object()) throw JsonError("step", "a tour step is not an object");
    TesselTourStep s;
    s.target = optString(object, "target");
    s.title = textOr(object, "title");
    s.text = textOr(object, "text");
    s.mood = textOr(object, "mood", tessel_mood::warm);
    return s;
}

} // namespace qb
