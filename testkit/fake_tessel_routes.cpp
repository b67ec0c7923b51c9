#include "testkit/fake_tessel_routes.h"

#include <QHash>
#include <QMutex>
#include <QtEndian>

#include <cmath>
#include <numbers>

namespace qb::test {

using Reply = FakeHttpServer::Reply;

namespace {

QByteArray makeToneWav(int ms) {
    constexpr int rate = 16000;
    const int samples = rate * ms / 1000;
    QByteArray data(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const auto v = qint16(2000 * std::sin(2 * std::numbers::pi * 440 * i / rate));
        qToLittleEndian(v, data.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    u32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);          // PCM
    u16(1);          // one channel
    u32(rate);
    u32(rate * 2);   // bytes a second
    u16(2);          // block
    u16(16);         // bits
    wav.append("data");
    u32(quint32(data.size()));
    wav.append(data);
    return wav;
}

} // namespace

QByteArray toneWav(int ms) {
    // The same length always gives the same bytes: each length is worked
    // out once and shared, since the demo alone serves two hundred voices
    // of one length each time it starts.
    static QMutex lock;
    static QHash<int, QByteArray> made;
    const QMutexLocker locked(&lock);
    auto found = made.find(ms);
    if (found == made.end()) found = made.insert(ms, makeToneWav(ms));
    return *found;
}

FakeTesselRoutes::FakeTesselRoutes(FakeService& service) : service_(service) {
    setState(availableState());
    service_.route("POST", QStringLiteral("/tessel/ask"), [](const FakeHttpServer::Request& request) {
        std::string question;
        if (const auto parts = parseMultipart(request)) {
            for (const auto& p : *parts)
                if (p.name == "question") question = p.body.toStdString();
        } else {
            try {
                question = parseJson(request.body).value("question", std::string());
            } catch (const std::exception&) {
            }
        }
        Json message = {{"id", 1}, {"role", "assistant"}, {"text", "You asked: " + question}};
        return Reply::json(answerOf(message));
    });
    service_.route("POST", QStringLiteral("/tessel/prefs"), Reply::json(Json::object()));
    service_.route("GET", QStringLiteral("/tessel/moment"), Reply::json(Json{{"moment", nullptr}}));
}

Json FakeTesselRoutes::availableState(const Json& extra) {
    Json state = {{"available", true},
                  {"message", nullptr},
                  {"switch", {{"self_on", true}, {"locked_by", nullptr}}},
                  {"name", "Tessel"},
                  {"audience", "student"},
                  {"first_name", "Ada"},
                  {"voice", {{"available", false}, {"on", false}}},
                  {"listen", {{"server", false}}},
                  {"toured", true},
                  {"tour", Json::array()},
                  {"suggestions", Json::array({"What is a mole?", "Plan my week"})}};
    for (const auto& [key, value] : extra.items()) state[key] = value;
    return state;
}

void FakeTesselRoutes::setState(const Json& state) {
    service_.route("GET", QStringLiteral("/tessel/state"), Reply::json(state));
}

Json FakeTesselRoutes::answerOf(const Json& message, const QString& conversation) {
    return Json{{"conversation", conversation}, {"message", message}};
}

void FakeTesselRoutes::answer(const Json& answer) {
    service_.routeOnce("POST", QStringLiteral("/tessel/ask"), Reply::json(answer));
}

void FakeTesselRoutes::refuse(int status, const Json& body) {
    service_.routeOnce("POST", QStringLiteral("/tessel/ask"), Reply::json(body, status));
}

QString FakeTesselRoutes::serveFile(const QString& name, QByteArray bytes, QByteArray contentType) {
    const QString path = QStringLiteral("/tessel-audio/") + name;
    service_.route("GET", path, Reply::raw(std::move(bytes)).withHeader("Content-Type", contentType));
    return service_.baseUrl().toString() + FakeService::apiPath(path);
}

QString FakeTesselRoutes::serveVoice(qint64 messageId, int ms) {
    const QString url = serveFile(QStringLiteral("m%1.wav").arg(messageId), toneWav(ms));
    service_.route("POST", QStringLiteral("/tessel/messages/%1/voice").arg(messageId), Reply::json(Json{{"url", url}}));
    return url;
}

QString FakeTesselRoutes::serveStepVoice(qint64 messageId, int step, int ms) {
    const QString url = serveFile(QStringLiteral("m%1-s%2.wav").arg(messageId).arg(step), toneWav(ms));
    service_.route("POST", QStringLiteral("/tessel/messages/%1/steps/%2/voice").arg(messageId).arg(step),
                   Reply::json(Json{{"url", url}}));
    return url;
}

QList<FakeHttpServer::Request> FakeTesselRoutes::asks() const {
    QList<FakeHttpServer::Request> out;
    for (const auto& r : service_.requests())
        if (r.method == "POST" && r.path == FakeService::apiPath(QStringLiteral("/tessel/ask"))) out.append(r);
    return out;
}

int FakeTesselRoutes::count(QByteArray method, const QString& path) const {
    int n = 0;
    for (const auto& r : service_.requests())
        if (r.method == method && r.path == FakeService::apiPath(path)) ++n;
    return n;
}

} // namespace qb::test
