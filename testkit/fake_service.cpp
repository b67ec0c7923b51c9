#include "testkit/fake_service.h"
#include "testkit/test_keys.h"

#include <QUrlQuery>

#include <sodium.h>

#include <stdexcept>

namespace qb::test {
namespace {

using Reply = FakeService::Reply;
using Request = FakeService::Request;

Reply refusal(int status, const char* error, const char* message) {
    return Reply::json({{"error", error}, {"message", message}}, status);
}

QByteArray base64Field(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) throw std::runtime_error(std::string("missing ") + key);
    const std::string& text = found->get_ref<const std::string&>();
    auto decoded = qb::fromBase64(QByteArrayView(text.data(), qsizetype(text.size())));
    if (!decoded) throw std::runtime_error(std::string("not base64: ") + key);
    return *decoded;
}

std::string b64(const QByteArray& data) { return qb::base64(data).toStdString(); }

// "name=value" parameters of a header like Content-Disposition.
QHash<QByteArray, QByteArray> headerParameters(const QByteArray& value, QByteArray* first) {
    QHash<QByteArray, QByteArray> parameters;
    const QList<QByteArray> pieces = value.split(';');
    if (first) *first = pieces.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QByteArray piece = pieces[i].trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq <= 0) continue;
        QByteArray v = piece.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
        parameters.insert(piece.left(eq).trimmed().toLower(), v);
    }
    return parameters;
}

} // namespace

// ---- Multipart -----------------------------------------------------------------

std::optional<QList<FormPart>> parseMultipart(const FakeHttpServer::Request& request) {
    QByteArray type;
    const auto typeParameters = headerParameters(request.header("Content-Type"), &type);
    if (type != "multipart/form-data" || !typeParameters.contains("boundary")) return std::nullopt;
    const QByteArray delimiter = "--" + typeParameters.value("boundary");
    const QByteArray& body = request.body;
    if (!body.startsWith(delimiter + "\r\n")) return std::nullopt;

    QList<FormPart> parts;
    qsizetype position = delimiter.size() + 2;
    while (true) {
        const qsizetype next = body.indexOf("\r\n" + delimiter, position);
        if (next < 0) return std::nullopt;
        const QByteArray raw = body.mid(position, next - position);
        const qsizetype split = raw.indexOf("\r\n\r\n");
        if (split < 0) return std::nullopt;

        FormPart part;
        bool named = false;
        for (const QByteArray& line : raw.left(split).split('\n')) {
            const QByteArray header = line.endsWith('\r') ? line.chopped(1) : line;
            const qsizetype colon = header.indexOf(':');
            if (colon <= 0) return std::nullopt;
            const QByteArray name = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                QByteArray disposition;
                const auto parameters = headerParameters(value, &disposition);
                if (disposition != "form-data" || !parameters.contains("name")) return std::nullopt;
                part.name = parameters.value("name");
                if (parameters.contains("filename")) part.fileName = QString::fromUtf8(parameters.value("filename"));
                named = true;
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        if (!named) return std::nullopt;
        part.body = raw.mid(split + 4);
        parts.append(part);

        position = next + 2 + delimiter.size();
        if (body.mid(position, 2) == "--") {
            const QByteArray rest = body.mid(position + 2);
            if (!rest.isEmpty() && rest != "\r\n") return std::nullopt;
            return parts;
        }
        if (body.mid(position, 2) != "\r\n") return std::nullopt;
        position += 2;
    }
}

// ---- FakeService ---------------------------------------------------------------

FakeService::FakeService(const Ed25519Pair& signingKey, QObject* parent)
    : QObject(parent), signingKey_(signingKey), progress_(Json::object()) {
    ensureSodium();
    boxSecret_.resize(crypto_box_SECRETKEYBYTES);
    if (crypto_sign_ed25519_sk_to_curve25519(bytes(boxSecret_), bytes(signingKey_.secretKey)) != 0)
        throw std::runtime_error("FakeService: the signing key has no X25519 form");
    http_.route("POST", apiPath(QStringLiteral("/channel")), [this](const Request& request) { return channel(request); });
    installDefaults();
}

FakeService::~FakeService() = default;

bool FakeService::listen(bool tls, quint16 port) { return http_.listen(tls, port); }

QDateTime FakeService::now() const { return now_ ? *now_ : QDateTime::currentDateTimeUtc(); }

void FakeService::addRoute(const QByteArray& method, const QString& path) {
    const QByteArray upper = method.toUpper();
    const QString full = apiPath(path);
    if (routes_.has(upper, full)) return;
    http_.route(upper, full, [this](const Request& request) { return dispatch(request, false); });
}

void FakeService::route(QByteArray method, QString path, Reply reply) {
    route(std::move(method), std::move(path), Handler([reply](const Request&) { return reply; }));
}

void FakeService::routeSite(QByteArray method, QString path, Handler handler) {
    http_.route(method.toUpper(), path, std::move(handler));
}

void FakeService::route(QByteArray method, QString path, Handler handler) {
    addRoute(method, path);
    routes_.setStanding(method, apiPath(path), std::move(handler));
}

void FakeService::routeOnce(QByteArray method, QString path, Reply reply) {
    addRoute(method, path);
    routes_.addOnce(method, apiPath(path), std::move(reply));
}

FakeService::Logged FakeService::lastRequest(QByteArray method, QString path) const {
    const QString full = apiPath(path);
    for (auto it = log_.crbegin(); it != log_.crend(); ++it)
        if (it->method == method.toUpper() && it->path == full) return *it;
    throw std::runtime_error(("FakeService: no " + method + " " + full.toUtf8() + " arrived").toStdString());
}

void FakeService::addAccount(QString login, QString password, Json reply) {
    accounts_.insert(std::move(login), {std::move(password), std::move(reply)});
}

Json FakeService::studentLoginReply() const {
    return Json{
        {"token", token_},
        {"account", {{"kind", "student"}, {"id", 41}, {"name", "Ada Obi"}, {"logins", {"ada"}}, {"role", "student"}}},
        {"student", {{"id", 41}, {"name", "Ada Obi"}, {"class_level", "SS2"}}},
        {"exam_server", false},
        {"server_time", qb::isoUtc(now())},
        {"progress", progress_},
    };
}

std::optional<QByteArray> FakeService::storedObject(const QString& key) const {
    const auto found = stored_.constFind(key);
    if (found == stored_.constEnd()) return std::nullopt;
    return *found;
}

Reply FakeService::dispatch(const Request& request, bool sealed) {
    Logged logged;
    static_cast<Request&>(logged) = request;
    logged.sealed = sealed;
    log_.append(logged);

    static const QStringList open = {apiPath(QStringLiteral("/login")), apiPath(QStringLiteral("/release"))};
    if (requireToken_ && !open.contains(request.path)) {
        const QByteArray bearer = request.header("Authorization");
        const bool known = bearer == "Bearer " + token_.toUtf8()
            || (bearer.startsWith("Bearer ") && extraTokens_.contains(QString::fromUtf8(bearer.mid(7))));
        if (!known) return refusal(401, "signed_out", "You are signed out. Sign in again.");
    }

    return routes_.reply(request, "FakeService");
}

Reply FakeService::channel(const Request& outer) {
    Json sealed;
    QByteArray clientKey, nonce, box;
    try {
        sealed = qb::parseJson(outer.body);
        if (!sealed.is_object() || sealed.value("v", 0) != 1) return refusal(400, "bad_channel", "Unknown channel form.");
        clientKey = base64Field(sealed, "key");
        nonce = base64Field(sealed, "nonce");
        box = base64Field(sealed, "box");
    } catch (const std::exception&) {
        return refusal(400, "bad_channel", "The sealed request could not be read.");
    }
    if (clientKey.size() != crypto_box_PUBLICKEYBYTES || nonce.size() != crypto_box_NONCEBYTES
        || box.size() < qsizetype(crypto_box_MACBYTES))
        return refusal(400, "bad_channel", "The sealed request could not be read.");

    QByteArray opened(box.size() - crypto_box_MACBYTES, Qt::Uninitialized);
    if (crypto_box_open_easy(bytes(opened), bytes(box), box.size(), bytes(nonce), bytes(clientKey), bytes(boxSecret_))
        != 0)
        return refusal(400, "bad_channel", "The sealed request did not open.");

    Request inner;
    QByteArray requestNonce;
    try {
        const Json request = qb::parseJson(opened);
        inner.method = QByteArray::fromStdString(request.at("method").get<std::string>()).toUpper();
        const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromStdString(request.at("path").get<std::string>()));
        inner.path = url.path();
        inner.query = QUrlQuery(url);
        for (const auto& [name, value] : request.at("headers").items())
            inner.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value.get<std::string>())});
        inner.body = base64Field(request, "body");
        requestNonce = QByteArray::fromStdString(request.at("request_nonce").get<std::string>());
    } catch (const std::exception&) {
        return refusal(400, "bad_channel", "The sealed request could not be read.");
    }

    ++sealedCount_;
    const Reply answer = dispatch(inner, true);
    if (answer.dropConnection) return answer;

    Json headers = Json::object();
    for (const auto& [name, value] : answer.headers) headers[name.toStdString()] = value.toStdString();
    const QByteArray nowText = qb::isoUtc(now()).toUtf8();
    Json clock = {{"now", nowText.toStdString()}};
    const QByteArray clockMessage = "quillbrook-clock\n" + requestNonce + "\n" + nowText;
    if (channelMode_ == ChannelMode::ForgedClock) clock["signature"] = b64(ed25519Sign(clockMessage, newEd25519()));
    else if (channelMode_ != ChannelMode::UnsignedClock) clock["signature"] = b64(ed25519Sign(clockMessage, signingKey_));
    const Json innerReply = {
        {"status", answer.status},
        {"headers", headers},
        {"body", b64(answer.body)},
        {"request_nonce", requestNonce.toStdString()},
        {"clock", clock},
    };

    Reply reply;
    reply.delayMs = answer.delayMs;
    reply.withHeader("Content-Type", "application/json");
    if (channelMode_ == ChannelMode::Unsealed) {
        reply.body = qb::dumpJson(innerReply);
        return reply;
    }

    QByteArray secret = boxSecret_;
    if (channelMode_ == ChannelMode::ForeignKey) secret = newX25519().secretKey;
    QByteArray replyNonce(crypto_box_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(replyNonce.data(), size_t(replyNonce.size()));
    const QByteArray plain = qb::dumpJson(innerReply);
    QByteArray boxed(plain.size() + crypto_box_MACBYTES, Qt::Uninitialized);
    if (crypto_box_easy(bytes(boxed), bytes(plain), plain.size(), bytes(replyNonce), bytes(clientKey), bytes(secret)) != 0)
        return refusal(500, "channel_failed", "The answer could not be sealed.");
    if (channelMode_ == ChannelMode::TamperedBox) boxed[boxed.size() / 2] = char(boxed[boxed.size() / 2] ^ 0x01);
    reply.body = qb::dumpJson(Json{{"nonce", b64(replyNonce)}, {"box", b64(boxed)}});

    // Only a good answer is kept for replaying later.
    if (channelMode_ == ChannelMode::ReplayPrevious && previousChannelAnswer_) reply.body = *previousChannelAnswer_;
    else if (channelMode_ != ChannelMode::TamperedBox && channelMode_ != ChannelMode::ForeignKey)
        previousChannelAnswer_ = reply.body;
    return reply;
}

void FakeService::installDefaults() {
    route("POST", QStringLiteral("/login"), [this](const Request& request) {
        const Json body = qb::parseJson(request.body);
        const QString login = QString::fromStdString(body.value("login", std::string()));
        const QString password = QString::fromStdString(body.value("password", std::string()));
        const auto found = accounts_.constFind(login);
        if (found == accounts_.constEnd() || found->first != password)
            return refusal(401, "bad_login", "That login and password do not match.");
        Json reply = found->second;
        reply["token"] = token_;
        return Reply::json(reply);
    });

    route("POST", QStringLiteral("/sync"), [this](const Request& request) {
        const Json body = qb::parseJson(request.body);
        Json accepted = Json::array();
        for (const Json& sitting : body.value("sittings", Json::array()))
            if (sitting.is_object() && sitting.contains("id")) accepted.push_back(sitting["id"]);
        Json reports = Json::array();
        for (const Json& report : body.value("reports", Json::array()))
            if (report.is_object() && report.contains("id")) reports.push_back(report["id"]);
        Json progress = progress_;
        progress["server_time"] = qb::isoUtc(now());
        return Reply::json({{"accepted", accepted},
                            {"duplicates", Json::array()},
                            {"rejected", Json::array()},
                            {"reports_accepted", reports},
                            {"progress", progress},
                            {"server_time", qb::isoUtc(now())}});
    });

    route("POST", QStringLiteral("/subjects/hidden"), [this](const Request& request) {
        const Json body = qb::parseJson(request.body);
        progress_["hidden_subject_ids"] = body.at("hidden");
        Json progress = progress_;
        progress["server_time"] = qb::isoUtc(now());
        return Reply::json({{"progress", progress}, {"server_time", qb::isoUtc(now())}});
    });

    route("POST", QStringLiteral("/exam-target"), [this](const Request& request) {
        const Json body = qb::parseJson(request.body);
        if (!body.contains("exam_body") || !body.contains("exam_date"))
            return refusal(422, "invalid", "Choose an exam and its date.");
        Json progress = progress_;
        progress["server_time"] = qb::isoUtc(now());
        return Reply::json({{"progress", progress}, {"server_time", qb::isoUtc(now())}});
    });

    route("GET", QStringLiteral("/knowledge/books"), Reply::json({{"books", Json::array()}}));
    route("GET", QStringLiteral("/knowledge/videos"), Reply::json({{"videos", Json::array()}}));

    route("POST", QStringLiteral("/school/materials/upload-ticket"), [this](const Request& request) {
        const Json body = qb::parseJson(request.body);
        if (!body.contains("name") || !body.contains("size")) return refusal(422, "invalid", "Name the file.");
        const int n = ++storageCounter_;
        const QString key = QStringLiteral("materials/%1").arg(n);
        const QString path = QStringLiteral("/storage/%1").arg(n);
        http_.route("PUT", path, [this, key](const Request& put) {
            stored_.insert(key, put.body);
            storagePuts_.insert(key, put);
            return Reply::raw({}, 200);
        });
        return Reply::json({{"direct", true},
                            {"url", (baseUrl().toString() + path).toStdString()},
                            {"headers", {{"Content-Type", "application/octet-stream"}}},
                            {"key", key.toStdString()}});
    });
}

} // namespace qb::test
