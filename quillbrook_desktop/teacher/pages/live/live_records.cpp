#include "quillbrook_desktop/teacher/pages/live/live_records.h"

namespace qb {

namespace {

// Counts and seconds from the server, kept well inside 64 bits so that no
// sum or product made of them later can overflow.
constexpr qint64 kLimit = 1'000'000'000'000LL;

std::optional<qint64> count(const Json& obj, std::string_view key) { return optIntIn(obj, key, -kLimit, kLimit); }

bool flag(const Json& obj, const char* key) {
    const auto found = obj.find(key);
    return found != obj.end() && found->is_boolean() && found->get<bool>();
}

QString text(const Json& obj, std::string_view key) { return optString(obj, key).value_or(QString()); }

} // namespace

LiveExam LiveExam::fromJson(const Json& value) {
    if (!value.is_object()) throw JsonError("assessments", "an exam under way is not an object");
    LiveExam exam;
    exam.uuid = readString(value, "uuid");
    exam.title = text(value, "title");
    exam.subject = text(value, "subject");
    exam.audience = text(value, "for");
    exam.writing = count(value, "writing").value_or(0);
    exam.handedIn = count(value, "handed_in").value_or(0);
    (void)optString(value, "status"); // a text or null, not kept
    return exam;
}

QList<LiveExam> readLiveExams(const Json& reply) {
    QList<LiveExam> out;
    if (!reply.is_object() || !reply.contains("assessments") || reply["assessments"].is_null()) return out;
    for (const Json& item : readArray(reply, "assessments")) out.append(LiveExam::fromJson(item));
    return out;
}

qint64 LiveRow::studentId() const { return readInt(data_, "student_id"); }
QString LiveRow::status() const { return optString(data_, "status").value_or(QStringLiteral("not_started")); }
bool LiveRow::live() const {
    const QString s = status();
    return s == QLatin1String("writing") || s == QLatin1String("paused");
}
bool LiveRow::connected() const { return flag(data_, "connected"); }
QString LiveRow::name() const { return text(data_, "name"); }
QString LiveRow::admissionNo() const { return text(data_, "admission_no"); }
QString LiveRow::className() const { return text(data_, "class"); }
std::optional<qint64> LiveRow::answered() const { return count(data_, "answered"); }
std::optional<qint64> LiveRow::total() const { return count(data_, "total"); }
std::optional<qint64> LiveRow::secondsLeft() const { return count(data_, "seconds_left"); }
std::optional<qint64> LiveRow::lastSeen() const { return count(data_, "last_seen"); }
std::optional<qint64> LiveRow::leftScreen() const { return count(data_, "left_screen"); }
bool LiveRow::inApp() const { return flag(data_, "in_app"); }
std::optional<QString> LiveRow::computer() const {
    const auto found = data_.find("computer");
    if (found == data_.end() || !found->is_string()) return std::nullopt;
    QString name = found->get<QString>();
    if (name.isEmpty()) return std::nullopt;
    return name;
}
std::optional<Json> LiveRow::watching() const {
    const auto found = data_.find("watching");
    if (found == data_.end() || !found->is_object()) return std::nullopt;
    return *found;
}
std::optional<QString> LiveRow::score() const { return optString(data_, "score"); }
bool LiveRow::blocked() const { return flag(data_, "blocked"); }
bool LiveRow::locked() const { return flag(data_, "locked"); }
bool LiveRow::exitReady() const { return flag(data_, "exit_ready"); }

void LiveRow::check() const {
    (void)studentId();
    (void)status();
    (void)name();
    (void)admissionNo();
    (void)className();
    (void)answered();
    (void)total();
    (void)secondsLeft();
    (void)lastSeen();
    (void)leftScreen();
    (void)score();
}

LiveRowsReply LiveRowsReply::fromJson(const Json& reply) {
    if (!reply.is_object()) throw JsonError("rows", "the candidates' reply is not an object");
    LiveRowsReply out;
    if (reply.contains("rows") && !reply["rows"].is_null()) {
        const Json& rows = readArray(reply, "rows");
        out.rows.reserve(qsizetype(rows.size()));
        for (const Json& item : rows) {
            if (!item.is_object()) throw JsonError("rows", "a candidate's row is not an object");
            const auto id = item.find("student_id");
            if (id == item.end() || !id->is_number_integer()) continue;
            LiveRow row(item);
            row.check();
            out.rows.append(std::move(row));
        }
    }
    out.proctor = ProctorSettings::fromJson(reply.contains("proctor") ? reply["proctor"] : Json());
    if (reply.contains("notices") && !reply["notices"].is_null()) {
        for (const Json& item : readArray(reply, "notices"))
            if (item.is_object()) out.notices.append(item);
    }
    return out;
}

Json liveActBody(qint64 studentId, const QString& action, std::optional<qint64> minutes) {
    Json body{{"student_id", studentId}, {"action", action}};
    if (action == QLatin1String("add_time")) body["minutes"] = minutes.value_or(0);
    return body;
}

Json liveWatchBody(qint64 studentId, bool on, bool camera) {
    Json body{{"student_id", studentId}, {"on", on}};
    if (on) body["camera"] = camera;
    return body;
}

Json liveKeepBody(qint64 studentId) { return Json{{"student_id", studentId}}; }

std::optional<QString> liveNoticeText(const QString& typed) {
    const QString text = typed.trimmed().left(kLiveNoticeMax).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> liveReplyMessage(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto found = reply.find("message");
    if (found == reply.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

} // namespace qb
