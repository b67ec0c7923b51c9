#include "testkit/demo/demo_live.h"

#include "testkit/fake_exam_server.h"
#include "testkit/fake_service.h"

#include <QBuffer>
#include <QImage>

namespace qb::test {

namespace {

constexpr qint64 kQuestions = 20;

QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 75);
    return bytes;
}

// The pictures are drawn pixel by pixel: the demo service runs without a
// GUI application, where a painter may not reach the font database.
void fillRect(QImage& image, int x, int y, int w, int h, QRgb color) {
    const QRect area = QRect(x, y, w, h).intersected(image.rect());
    for (int row = area.top(); row <= area.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = area.left(); col <= area.right(); ++col) line[col] = color;
    }
}

void fillEllipse(QImage& image, double cx, double cy, double rx, double ry, QRgb color) {
    for (int row = int(cy - ry); row <= int(cy + ry); ++row) {
        if (row < 0 || row >= image.height()) continue;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = int(cx - rx); col <= int(cx + rx); ++col) {
            if (col < 0 || col >= image.width()) continue;
            const double dx = (col - cx) / rx, dy = (row - cy) / ry;
            if (dx * dx + dy * dy <= 1) line[col] = color;
        }
    }
}

// A candidate's screen: the paper's bar, the question, four options with the
// chosen one marked, and the progress along the bottom.
QByteArray screenPicture(qint64 id, qint64 answered, int step) {
    QImage image(480, 300, QImage::Format_RGB32);
    image.fill(QColor(0xF3, 0xF5, 0xFF));
    fillRect(image, 0, 0, 480, 36, 0xFF0E1438);
    fillRect(image, 24, 60, 300, 14, 0xFF3B4170);
    fillRect(image, 24, 84, 220, 14, 0xFF3B4170);
    for (int i = 0; i < 4; ++i) {
        const bool chosen = (id + answered + i) % 4 == 0;
        fillRect(image, 24, 120 + i * 36, 432, 28, chosen ? 0xFF1668FF : 0xFFFFFFFF);
    }
    fillRect(image, 24, 276, 432, 8, 0xFFE3E7F7);
    fillRect(image, 24, 276, int(432 * answered / kQuestions), 8, 0xFF12B76A);
    // The pointer moves as they work.
    fillEllipse(image, 60 + (step * 37 + id * 53) % 380, 130 + (step * 23) % 140, 5, 5, 0xFF0E1233);
    return jpegOf(image);
}

// A candidate at a desk, as the camera sees them.
QByteArray cameraPicture(qint64 id, int step) {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(QColor(0x5A, 0x4E, 0x44));
    fillEllipse(image, 120, 170, 75, 50, 0xFF2C3E66);
    const double sway = ((step + id) % 3 - 1) * 4.0;
    fillEllipse(image, 120 + sway, 80, 34, 40, 0xFF8D5A3B);
    return jpegOf(image);
}

Json candidate(qint64 id, const char* name, const char* admission, const char* status, qint64 answered,
               qint64 secondsLeft, bool connected) {
    Json r{{"student_id", id}, {"name", name},  {"admission_no", admission}, {"class", "JSS 2A"},
           {"status", status}, {"answered", answered}, {"total", kQuestions}, {"seconds_left", secondsLeft},
           {"connected", connected}, {"last_seen", connected ? 2 : 48}, {"in_app", true},
           {"computer", QStringLiteral("LAB-%1").arg(id % 100, 2, 10, QLatin1Char('0'))}, {"left_screen", 0},
           {"locked", true}, {"exit_ready", true}};
    return r;
}

} // namespace

DemoLive::DemoLive(FakeService& service, FakeExamServer& examServer, QObject* parent)
    : QObject(parent), service_(service) {
    routes_[0] = std::make_unique<FakeLiveRoutes>(service);
    routes_[1] = std::make_unique<FakeLiveRoutes>(examServer);
    for (auto& routes : routes_) {
        routes->teacherName = QStringLiteral("Grace Eze");
        routes->addExam(Json{{"uuid", examUuid()}, {"title", "Second term test, JSS 2 Mathematics"},
                             {"subject", "Mathematics"}, {"for", "JSS 2A"}, {"writing", 0}, {"handed_in", 0},
                             {"status", "open"}});
    }
    startOver();
    connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    timer_.start(kStepMs);
}

void DemoLive::startOver() {
    steps_ = 0;
    const Json rows = Json::array({
        candidate(201, "Adaeze Okafor", "GF/2041", "writing", 7, 1980, true),
        candidate(202, "Babatunde Lawal", "GF/2042", "writing", 11, 1975, true),
        candidate(203, "Chiamaka Nwosu", "GF/2043", "writing", 4, 2010, false),
        candidate(204, "Daniel Etim", "GF/2044", "paused", 9, 2100, true),
        candidate(205, "Esther Adeyemi", "GF/2045", "writing", 15, 1900, true),
        candidate(206, "Farouk Bello", "GF/2046", "not_started", 0, 2400, false),
        candidate(207, "Grace Umeh", "GF/2047", "submitted", 20, 0, true),
        candidate(208, "Hassan Musa", "GF/2048", "writing", 2, 2050, true),
    });
    for (auto& routes : routes_) {
        routes->rows(examUuid()) = rows;
        routes->row(examUuid(), 207)["score"] = "16/20";
        routes->row(examUuid(), 207).erase("exit_ready");
        routes->proctor(examUuid()) = Json{{"watch", "camera"}, {"pictures", true}};
        routes->notices(examUuid()) =
            Json::array({Json{{"text", "Use the rough sheet on your desk for working."}, {"by", "Mr Musa"}}});
    }
    publish();
}

void DemoLive::step() {
    ++steps_;
    ageSitters();
    for (auto& routes : routes_) {
        for (Json& r : routes->rows(examUuid())) {
            const qint64 id = r["student_id"].get<qint64>();
            const QString status = r["status"].get<QString>();
            if (status == QLatin1String("writing")) {
                r["seconds_left"] = std::max<qint64>(0, r["seconds_left"].get<qint64>() - kStepMs / 1000);
                if ((id + steps_) % 3 == 0) r["answered"] = std::min(kQuestions, r["answered"].get<qint64>() + 1);
                // One candidate drops out of touch now and then.
                const bool away = id == 203 && steps_ % 6 < 3;
                r["connected"] = !away;
                r["last_seen"] = away ? 15 + (steps_ % 6) * 4 : 1;
                if (id == 208 && steps_ % 9 == 0) r["left_screen"] = r["left_screen"].get<qint64>() + 1;
                if (r["answered"].get<qint64>() >= kQuestions) {
                    r["status"] = "submitted";
                    r["score"] = QStringLiteral("%1/20").arg(12 + id % 7);
                    r.erase("exit_ready");
                }
            } else if (status == QLatin1String("not_started") && steps_ == 3 && !r.value("blocked", false)) {
                r["status"] = "writing";
                r["connected"] = true;
            }
        }
    }
    publish();
}

void DemoLive::publish() {
    for (auto& routes : routes_) {
        QStringList listed{examUuid()};
        for (auto it = sitters_.cbegin(); it != sitters_.cend(); ++it) listed << it.key();
        for (const QString& uuid : listed) {
            qint64 writing = 0;
            qint64 handedIn = 0;
            for (const Json& r : routes->rows(uuid)) {
                const QString status = r["status"].get<QString>();
                if (status == QLatin1String("writing") || status == QLatin1String("paused")) ++writing;
                if (status == QLatin1String("submitted")) ++handedIn;
                const qint64 id = r["student_id"].get<qint64>();
                // The sample's candidates are drawn; a real student's computer sends its own.
                if (uuid == examUuid() && status == QLatin1String("writing")) {
                    routes->setFrame(uuid, id, QStringLiteral("screen"),
                                     screenPicture(id, r["answered"].get<qint64>(), steps_));
                    routes->setFrame(uuid, id, QStringLiteral("camera"), cameraPicture(id, steps_));
                }
            }
            if (!routes->lists(uuid)) continue; // closed
            routes->exam(uuid)["writing"] = writing;
            routes->exam(uuid)["handed_in"] = handedIn;
        }
    }
}

namespace {

// What the teacher's actions change in a candidate's row.
Json teachersPart(const Json& row) {
    Json part = Json::object();
    for (const char* key : {"status", "seconds_left", "blocked", "watching"})
        if (row.contains(key)) part[key] = row[key];
    return part;
}

QString jsonText(const Json& obj, const char* key) {
    const auto found = obj.find(key);
    return found != obj.end() && found->is_string() ? found->get<QString>() : QString();
}

qint64 jsonCount(const Json& obj, const char* key, qint64 otherwise = 0) {
    const auto found = obj.find(key);
    return found != obj.end() && found->is_number_integer() ? found->get<qint64>() : otherwise;
}

} // namespace

void DemoLive::showPublished(const Json& meta, const Json& student) {
    const QString uuid = jsonText(meta, "uuid");
    if (uuid.isEmpty()) return;
    const bool over = meta.value("closes_at", Json()).is_string() &&
                      QDateTime::fromString(jsonText(meta, "closes_at"), Qt::ISODateWithMs) <= service_.now();
    for (auto& routes : routes_) {
        if (over) {
            routes->removeExam(uuid);
            continue;
        }
        routes->addExam(Json{{"uuid", uuid},
                             {"title", meta.value("title", Json(""))},
                             {"subject", meta.value("subject", Json(""))},
                             {"for", student.value("class", student.value("class_level", Json("")))},
                             {"writing", 0},
                             {"handed_in", 0},
                             {"status", "open"}});
        if (routes->rows(uuid).empty())
            routes->rows(uuid) = Json::array({Json{
                {"student_id", student.value("id", Json())},
                {"name", student.value("name", Json(""))},
                {"admission_no", student.value("admission_no", Json(QStringLiteral("HHC/%1").arg(jsonCount(student, "id"))))},
                {"class", student.value("class", student.value("class_level", Json("")))},
                {"status", "not_started"},
                {"answered", 0},
                {"total", meta.value("question_count", Json(0))},
                {"seconds_left", 60 * jsonCount(meta, "duration_minutes", 30)},
                {"connected", false},
                {"in_app", false},
                {"left_screen", 0},
                {"locked", false},
            }});
        if (routes->proctor(uuid).is_null()) routes->proctor(uuid) = Json{{"watch", "screen"}, {"pictures", true}};
    }
    Sitter& sitter = sitters_[uuid];
    sitter.studentId = jsonCount(student, "id");
    publish();
}

Json DemoLive::checkIn(const QString& uuid, const Json& body) {
    Json reply{{"state", "writing"}, {"watch", nullptr}, {"notice", nullptr}};
    if (!sitters_.contains(uuid)) return reply;
    Sitter& sitter = sitters_[uuid];
    const QDateTime now = service_.now();
    const QString sittingId = jsonText(body, "sitting_id");
    takeTeachersChanges(uuid, sitter);
    Json& row = routes_[0]->row(uuid, sitter.studentId);
    const QString status = jsonText(row, "status");
    const bool sameSitting = !sitter.sittingId.isEmpty() && sitter.sittingId == sittingId;
    QString state = status;
    if (status == QLatin1String("not_started") && sameSitting) {
        // The teacher started them again: this sitting ends, a new one begins.
        state = QStringLiteral("restarted");
        sitter.sittingId.clear();
    } else if (status == QLatin1String("blocked")) {
        state = QStringLiteral("removed");
    } else if (status == QLatin1String("not_started") || (status == QLatin1String("submitted") && !sameSitting)) {
        state = QStringLiteral("writing");
        sitter.sittingId = sittingId;
        sitter.deadline = now.addSecs(jsonCount(row, "seconds_left", 1800));
        sitter.secondsLeft = jsonCount(row, "seconds_left", 1800);
    }
    // Minutes the teacher added since the last check-in move the end.
    if (state == QLatin1String("writing") || state == QLatin1String("paused")) {
        sitter.deadline = sitter.deadline.addSecs(jsonCount(row, "seconds_left") - sitter.secondsLeft);
        sitter.secondsLeft = std::max<qint64>(0, now.secsTo(sitter.deadline));
        reply["deadline_at"] = isoUtc(sitter.deadline);
    }
    sitter.seenAt = now;
    for (auto& routes : routes_) {
        Json& r = routes->row(uuid, sitter.studentId);
        if (state == QLatin1String("writing") || state == QLatin1String("paused")) r["status"] = state;
        if (state == QLatin1String("restarted")) r["status"] = "not_started";
        r["answered"] = body.value("answered", Json(0));
        r["total"] = body.value("total", r.value("total", Json(0)));
        r["left_screen"] = body.value("left_screen", Json(0));
        if (body.contains("computer")) r["computer"] = body["computer"];
        r["connected"] = true;
        r["last_seen"] = 0;
        r["in_app"] = true;
        r["locked"] = body.contains("exit_key");
        r["exit_ready"] = body.contains("exit_key");
        r["seconds_left"] = sitter.secondsLeft;
        if (r.contains("watching")) {
            bool camera = false;
            for (const FakeLiveRoutes::Posted& order : routes->postedTo(QStringLiteral("watch")))
                if (order.uuid == uuid && jsonCount(order.body, "student_id", -1) == sitter.studentId)
                    camera = order.body.value("camera", false);
            reply["watch"] = Json{{"screen", true}, {"camera", camera}, {"every", 5}};
        }
    }
    reply["state"] = state;
    if (state == QLatin1String("paused")) reply["message"] = "Your teacher has paused this test.";
    reply["notice"] = sitter.notice;
    sitter.lastRow = teachersPart(routes_[0]->row(uuid, sitter.studentId));
    publish();
    return reply;
}

void DemoLive::takeTeachersChanges(const QString& uuid, Sitter& sitter) {
    for (int i = 0; i < 2; ++i) {
        const Json acted = teachersPart(routes_[i]->row(uuid, sitter.studentId));
        if (sitter.lastRow.is_null() || acted == sitter.lastRow) continue;
        Json& other = routes_[1 - i]->row(uuid, sitter.studentId);
        for (const auto& [key, value] : acted.items()) other[key] = value;
        for (const char* key : {"watching", "blocked"})
            if (!acted.contains(key)) other.erase(key);
        break;
    }
    // A word to every screen from either peer; both teachers' views show it
    // once. The words each peer took since the last check-in (newest first)
    // are read before any is copied, so a copy is never copied back.
    const Json said[2] = {routes_[0]->notices(uuid), routes_[1]->notices(uuid)};
    for (int i = 0; i < 2; ++i) {
        const qsizetype fresh = qsizetype(said[i].size()) - sitter.noticesSeen[i];
        if (fresh <= 0 || !said[i].front().is_object()) continue;
        const Json& newest = said[i].front();
        sitter.notice = Json{{"id", QStringLiteral("notice-%1").arg(++notices_)}, {"text", newest.value("text", Json(""))}};
        Json& other = routes_[1 - i]->notices(uuid);
        other.insert(other.begin(), said[i].begin(), said[i].begin() + fresh);
    }
    for (int i = 0; i < 2; ++i) sitter.noticesSeen[i] = qsizetype(routes_[i]->notices(uuid).size());
}

void DemoLive::handedIn(const Json& handIn) {
    const QString uuid = jsonText(handIn, "assessment_uuid");
    if (!sitters_.contains(uuid)) return;
    const Sitter& sitter = sitters_.value(uuid);
    const Json split = handIn.value("marked_here", Json());
    for (auto& routes : routes_) {
        Json& r = routes->row(uuid, sitter.studentId);
        r["status"] = "submitted";
        r["seconds_left"] = 0;
        r.erase("exit_ready");
        if (split.is_object())
            r["score"] = QStringLiteral("%1/%2").arg(jsonCount(split, "right")).arg(jsonCount(split, "objectives"));
    }
    publish();
}

void DemoLive::framed(const QString& uuid, const QString& sittingId, const QString& kind, const QByteArray& image) {
    if (!sitters_.contains(uuid) || sitters_.value(uuid).sittingId != sittingId) return;
    for (auto& routes : routes_) routes->setFrame(uuid, sitters_.value(uuid).studentId, kind, image);
}

void DemoLive::ageSitters() {
    // A computer that stopped checking in drops out of touch.
    const QDateTime now = service_.now();
    for (auto it = sitters_.cbegin(); it != sitters_.cend(); ++it) {
        if (!it->seenAt.isValid()) continue;
        const qint64 seen = it->seenAt.secsTo(now);
        for (auto& routes : routes_) {
            Json& r = routes->row(it.key(), it->studentId);
            r["last_seen"] = seen;
            r["connected"] = seen < 45;
        }
    }
}

} // namespace qb::test
