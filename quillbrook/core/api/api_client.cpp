#include "quillbrook/core/api/api_client.h"

#include "quillbrook/core/api/http_transport.h"
#include "quillbrook/core/api/sealed_channel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <algorithm>

namespace qb {
namespace {

struct ProcessWide {
    std::optional<QString> appTag;
    std::shared_ptr<SealedChannel> channel;
    bool releaseRegistered = false;
};

ProcessWide& processWide() {
    static ProcessWide values;
    return values;
}

// The channel owns HTTP clients, which must go before the application object
// does rather than at static destruction.
void releaseChannel() { processWide().channel.reset(); }

constexpr qsizetype kLargeBody = 256 * 1024;
constexpr qsizetype kBytesPerExtraSecond = 10 * 1024;

int defaultPort(const QUrl& url) { return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80); }

bool isAbsolute(const QString& text) {
    return text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Decimal for ids, as the paths want them.
QString number(qint64 value) { return QString::number(value); }

// Builds "?k=v&..." with every key and value encoded as a URI component, so
// "&", "=", "+" and "#" in a search text stay part of it.
QString queryString(const QList<std::pair<QString, QString>>& items) {
    QString query;
    for (const auto& [key, value] : items) {
        query += query.isEmpty() ? u'?' : u'&';
        query += QString::fromLatin1(QUrl::toPercentEncoding(key)) + u'='
                 + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return query;
}

// A JSON value in its text form: a text as it stands, anything else as JSON.
QString textForm(const Json& value) {
    if (value.is_string()) return value.get<QString>();
    return QString::fromUtf8(dumpJson(value));
}

bool is2xx(int status) { return status >= 200 && status <= 299; }

// The JSON calls' own header, made once and shared by every call.
const HttpHeaders& acceptJson() {
    static const HttpHeaders headers = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json")}};
    return headers;
}

const QString kNotSaved = QStringLiteral("The data on this computer could not be read or saved.");

} // namespace

int jsonTimeoutMs(qsizetype bodyBytes, int baseMs) {
    if (bodyBytes < kLargeBody) return baseMs;
    const qint64 extraSeconds = (bodyBytes - kLargeBody + kBytesPerExtraSecond - 1) / kBytesPerExtraSecond;
    return int(std::min<qint64>(qint64(baseMs) + extraSeconds * 1000, std::numeric_limits<int>::max()));
}

Json decodeReplyObject(const RawReply& reply) {
    Json value;
    try {
        value = parseJson(reply.body);
    } catch (const std::exception&) {
        throw ApiException::badAnswer(reply.status);
    }
    if (value.is_object()) return value;
    if (value.is_array() && value.empty()) return Json::object();
    throw ApiException::badAnswer(reply.status);
}

// ---- ApiClient ------------------------------------------------------------

ApiClient::ApiClient(QString baseUrl, std::shared_ptr<QNetworkAccessManager> http)
    : baseUrl_(std::move(baseUrl)), http_(std::move(http)) {
    if (baseUrl_.endsWith(u'/')) baseUrl_.chop(1);
    base_ = QUrl(baseUrl_);
    secureBase_ = baseUrl_.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!http_) http_ = std::make_shared<QNetworkAccessManager>();
}

ApiClient::~ApiClient() = default;

QString ApiClient::apiRoot() const { return baseUrl_ + QLatin1String(kApiRoot); }

QMap<QByteArray, QByteArray> ApiClient::authHeaders() const {
    QMap<QByteArray, QByteArray> headers;
    if (token_) headers.insert("Authorization", "Bearer " + token_->toUtf8());
    return headers;
}

std::optional<QString> ApiClient::appTag() { return processWide().appTag; }

void ApiClient::setAppTag(std::optional<QString> tag) { processWide().appTag = std::move(tag); }

std::shared_ptr<SealedChannel> ApiClient::sealedChannel() { return processWide().channel; }

void ApiClient::setSealedChannel(std::shared_ptr<SealedChannel> channel) {
    ProcessWide& values = processWide();
    values.channel = std::move(channel);
    if (values.channel && !values.releaseRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(releaseChannel);
        values.releaseRegistered = true;
    }
}

bool ApiClient::canSeal() const {
    return secureBase_ && sealedChannel() != nullptr;
}

QString ApiClient::segment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QUrl ApiClient::resolve(const QString& pathOrUrl) const {
    if (isAbsolute(pathOrUrl)) return QUrl(pathOrUrl);
    return QUrl(apiRoot() + pathOrUrl);
}

bool ApiClient::sameOrigin(const QUrl& url) const {
    return url.scheme().compare(base_.scheme(), Qt::CaseInsensitive) == 0
           && url.host().compare(base_.host(), Qt::CaseInsensitive) == 0 && defaultPort(url) == defaultPort(base_);
}

HttpHeaders ApiClient::commonHeaders(bool withToken) const {
    const std::optional<QString>& tag = processWide().appTag;
    if (!common_ || common_->tag != tag || common_->token != token_) {
        Common made{tag, token_, {}, {}, {}};
        if (tag) made.withoutToken.append({"X-Quillbrook-App", tag->toUtf8()});
        made.withToken = made.withoutToken;
        if (token_) made.withToken.append({"Authorization", "Bearer " + token_->toUtf8()});
        common_ = std::move(made);
    }
    return withToken ? common_->withToken : common_->withoutToken;
}

HttpHeaders ApiClient::headersWith(bool withToken, const HttpHeaders& extra) const {
    HttpHeaders all = commonHeaders(withToken);
    if (extra.isEmpty()) return all;
    std::optional<Common::Joined>& joined = common_->joined;
    if (joined && joined->withToken == withToken && joined->extra == extra) return joined->all;
    all += extra;
    joined = Common::Joined{withToken, extra, all};
    return all;
}

ApiClient::Route ApiClient::route(const Call& call) {
    constexpr qsizetype kResolvedKept = 64;
    auto known = resolved_.constFind(call.pathOrUrl);
    if (known == resolved_.cend()) {
        if (resolved_.size() >= kResolvedKept) resolved_.clear();
        const QUrl made = resolve(call.pathOrUrl);
        known = resolved_.insert(call.pathOrUrl, Resolved{made, sameOrigin(made)});
    }
    Route way;
    way.url = known->url;
    const bool toService = known->toService;
    way.headers = headersWith(call.withToken && toService, call.headers);
    way.channel = toService && call.viaChannel && canSeal() ? sealedChannel() : nullptr;
    way.sealed = way.channel && way.channel->isSealing(way.url.host());
    return way;
}

HttpCall ApiClient::plainCall(const Call& call, const Route& way) const {
    HttpCall http;
    http.method = call.method;
    http.url = way.url;
    http.headers = way.headers;
    http.body = call.body;
    http.hasBody = call.hasBody;
    http.timeoutMs = call.timeoutMs;
    // A password or a token in a body or header must not follow a
    // redirect to another origin; only a token-less file may.
    http.anyOriginRedirects = call.fileDownload && headerValue(way.headers, "Authorization").isEmpty();
    http.progress = call.progress;
    http.sent = call.sent;
    http.maxBodyBytes = call.maxBodyBytes;
    http.saveTo = call.saveTo;
    http.sendOnce = call.sendOnce;
    return http;
}

QCoro::Task<HttpOutcome> ApiClient::plainExchange(const Call& call, const Route& way) const {
    return performHttp(http_, plainCall(call, way));
}

std::optional<RawReply> ApiClient::plainReply(HttpOutcome outcome, const Call& call, Route& way) const {
    switch (outcome.kind) {
    case HttpOutcome::Kind::Answered: return std::move(outcome.reply);
    case HttpOutcome::Kind::Unreachable: throw OfflineException();
    case HttpOutcome::Kind::TooLarge: throw ApiException::tooLarge();
    case HttpOutcome::Kind::NotSaved: throw QbException(kNotSaved);
    case HttpOutcome::Kind::TlsFailure: break;
    }
    if (!way.channel || !call.sealOnTlsFailure) throw ApiException::certificate();
    way.channel->startSealing(way.url.host());
    way.sealed = true;
    return std::nullopt;
}

QCoro::Task<RawReply> ApiClient::send(Call call) {
    Route way = route(call);
    std::optional<RawReply> reply;
    if (!way.sealed) reply = plainReply(co_await plainExchange(call, way), call, way);
    if (!reply) reply = co_await sendSealed(std::move(call), std::move(way));
    co_return std::move(*reply);
}

QCoro::Task<RawReply> ApiClient::sendSealed(Call call, Route way) {
    const QUrl& url = way.url;
    SealedChannel::Request request;
    request.method = call.method;
    request.path = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery()) request.path += "?" + url.query(QUrl::FullyEncoded).toUtf8();
    request.headers = std::move(way.headers);
    request.body = std::move(call.body);
    request.maxBodyBytes = call.maxBodyBytes;
    request.sendOnce = call.sendOnce;
    QUrl origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    RawReply reply = co_await way.channel->send(origin, std::move(request), std::max(call.timeoutMs, timeouts_.sealedMinMs));
    if (reply.body.size() > call.maxBodyBytes) throw ApiException::tooLarge();
    if (call.progress) call.progress(reply.body.size(), reply.body.size());
    if (!call.saveTo.isEmpty() && reply.status >= 200 && reply.status <= 299) {
        QFile file(call.saveTo);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(reply.body) != reply.body.size()
            || !file.flush()) {
            file.remove();
            throw QbException(kNotSaved);
        }
        reply.body.clear();
    }
    co_return reply;
}

// ---- General calls ----------------------------------------------------------

QCoro::Task<Json> ApiClient::json(QByteArray method, QString path, std::optional<Json> body,
                                  std::optional<int> timeoutMs, bool sendOnce) {
    std::optional<QByteArray> text;
    if (body) text = dumpJson(*body);
    return jsonText(std::move(method), std::move(path), std::move(text), timeoutMs, sendOnce);
}

QCoro::Task<Json> ApiClient::jsonText(QByteArray method, QString path, std::optional<QByteArray> body,
                                      std::optional<int> timeoutMs, bool sendOnce, std::function<void()> sent) {
    Call call;
    call.sendOnce = sendOnce;
    call.sent = std::move(sent);
    call.method = method.isUpper() ? std::move(method) : method.toUpper();
    call.pathOrUrl = std::move(path);
    call.headers = acceptJson();
    if (body) {
        call.body = std::move(*body);
        call.hasBody = true;
        call.headers.emplaceBack("Content-Type", "application/json; charset=utf-8");
    }
    call.timeoutMs = timeoutMs.value_or(jsonTimeoutMs(call.body.size(), timeouts_.jsonMs));
    // send(), without a task of its own on the plain way.
    Route way = route(call);
    std::optional<RawReply> reply;
    if (!way.sealed) reply = plainReply(co_await plainExchange(call, way), call, way);
    if (!reply) reply = co_await sendSealed(std::move(call), std::move(way));
    if (!is2xx(reply->status)) throwRefusal(reply->status, reply->body, reply->header("Retry-After"));
    co_return decodeReplyObject(*reply);
}

QCoro::Task<void> ApiClient::jsonIgnoringReply(QByteArray method, QString path, Json body) {
    Call call;
    call.method = std::move(method);
    call.pathOrUrl = std::move(path);
    call.headers = acceptJson();
    if (!body.is_null()) {
        call.body = dumpJson(body);
        call.hasBody = true;
        call.headers.emplaceBack("Content-Type", "application/json; charset=utf-8");
    }
    call.timeoutMs = jsonTimeoutMs(call.body.size(), timeouts_.jsonMs);
    const RawReply reply = co_await send(std::move(call));
    if (!is2xx(reply.status)) throwRefusal(reply.status, reply.body, reply.header("Retry-After"));
}

QCoro::Task<Json> ApiClient::multipart(QString path, MultipartForm form, int timeoutMs) {
    auto [body, contentType] = form.encode();
    Call call;
    call.method = "POST";
    call.pathOrUrl = std::move(path);
    call.headers = {{"Accept", "application/json"}, {"Content-Type", contentType}};
    call.body = std::move(body);
    call.hasBody = true;
    call.timeoutMs = timeoutMs;
    const RawReply reply = co_await send(std::move(call));
    if (!is2xx(reply.status)) throwRefusal(reply.status, reply.body, reply.header("Retry-After"));
    co_return decodeReplyObject(reply);
}

QCoro::Task<RawReply> ApiClient::getBytes(QString pathOrUrl, HttpHeaders extraHeaders, std::optional<int> timeoutMs,
                                          std::function<void(qint64, qint64)> progress, qint64 maxBytes) {
    Call call;
    call.method = "GET";
    call.pathOrUrl = std::move(pathOrUrl);
    call.headers = std::move(extraHeaders);
    call.timeoutMs = timeoutMs.value_or(timeouts_.jsonMs);
    call.progress = std::move(progress);
    call.maxBodyBytes = maxBytes;
    call.fileDownload = true;
    RawReply reply = co_await send(std::move(call));
    if (!is2xx(reply.status)) throwRefusal(reply.status, reply.body, reply.header("Retry-After"));
    co_return reply;
}

QCoro::Task<RawReply> ApiClient::downloadTo(QString pathOrUrl, QString filePath, qint64 maxBytes,
                                            std::optional<int> timeoutMs, std::function<void(qint64, qint64)> progress) {
    Call call;
    call.method = "GET";
    call.pathOrUrl = std::move(pathOrUrl);
    call.timeoutMs = timeoutMs.value_or(timeouts_.transferMs);
    call.progress = std::move(progress);
    call.maxBodyBytes = maxBytes;
    call.saveTo = filePath;
    call.fileDownload = true;
    RawReply reply = co_await send(std::move(call));
    if (!is2xx(reply.status)) {
        // A refusal's body went to the file; read it back for its message.
        QFile file(filePath);
        const QByteArray body = file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
        file.close();
        QFile::remove(filePath);
        throwRefusal(reply.status, body);
    }
    co_return reply;
}

// ---- Sign-in ---------------------------------------------------------------

QCoro::Task<Json> ApiClient::login(QString fingerprint, QString login, QString password, QString publicKeyBase64) {
    Json body = {
        {"login", login},
        {"password", password},
        {"device", {{"fingerprint", fingerprint}, {"platform", "windows"}, {"public_key", publicKeyBase64}}},
    };
    // The body holds the password: it goes once, and a dropped connection is
    // the caller's to retry.
    auto signingIn = json("POST", QLatin1String("/login"), std::move(body), std::nullopt, true);
    co_return co_await std::move(signingIn);
}

// ---- Student ---------------------------------------------------------------

QCoro::Task<Json> ApiClient::sync(Json body) { return json("POST", QLatin1String("/sync"), std::move(body)); }

QCoro::Task<Json> ApiClient::syncText(QByteArray jsonBody, std::function<void()> sent) {
    return jsonText("POST", QLatin1String("/sync"), std::move(jsonBody), std::nullopt, false, std::move(sent));
}

QCoro::Task<Json> ApiClient::sitting(QString id) { return json("GET", QLatin1String("/sittings/") + segment(id)); }

QCoro::Task<Json> ApiClient::setHiddenSubjects(QList<qint64> ids) {
    std::sort(ids.begin(), ids.end());
    Json hidden = Json::array();
    for (qint64 id : ids) hidden.push_back(id);
    return json("POST", QLatin1String("/subjects/hidden"), Json{{"hidden", hidden}});
}

QCoro::Task<Json> ApiClient::setExamTarget(QString examBody, QString examDate) {
    return json("POST", QLatin1String("/exam-target"), Json{{"exam_body", examBody}, {"exam_date", examDate}});
}

QCoro::Task<Json> ApiClient::knowledgeBooks(QString query) {
    QList<std::pair<QString, QString>> items;
    if (const QString q = query.trimmed(); !q.isEmpty()) items.append({QLatin1String("q"), q});
    return json("GET", QLatin1String("/knowledge/books") + queryString(items));
}

QCoro::Task<Json> ApiClient::knowledgeVideos(QString query, bool savedOnly, std::optional<qint64> topicId) {
    QList<std::pair<QString, QString>> items;
    if (const QString q = query.trimmed(); !q.isEmpty()) items.append({QLatin1String("q"), q});
    if (topicId) items.append({QLatin1String("topic_id"), number(*topicId)});
    if (savedOnly) items.append({QLatin1String("saved"), QLatin1String("1")});
    return json("GET", QLatin1String("/knowledge/videos") + queryString(items));
}

QCoro::Task<Json> ApiClient::rateVideo(QString videoId, std::optional<bool> helpful) {
    Json body = {{"helpful", helpful ? Json(*helpful) : Json(nullptr)}};
    return json("POST", QLatin1String("/knowledge/videos/") + segment(videoId) + QLatin1String("/rate"), std::move(body));
}

QCoro::Task<Json> ApiClient::saveVideo(QString videoId, bool saved) {
    return json("POST", QLatin1String("/knowledge/videos/") + segment(videoId) + QLatin1String("/save"), Json{{"saved", saved}});
}

QCoro::Task<Json> ApiClient::packs() { return json("GET", QLatin1String("/packs")); }

QCoro::Task<Json> ApiClient::release() { return json("GET", QLatin1String("/release")); }

QCoro::Task<Json> ApiClient::schoolSync(Json body) {
    return json("POST", QLatin1String("/school/sync"), std::move(body));
}

QCoro::Task<Json> ApiClient::openSchoolTest(QString uuid, qint64 version) {
    return json("POST", QLatin1String("/school/tests/") + segment(uuid) + QLatin1String("/open"), Json{{"version", version}});
}

QCoro::Task<Json> ApiClient::schoolCheckIn(QString uuid, Json body) {
    return json("POST", QLatin1String("/school/tests/") + segment(uuid) + QLatin1String("/checkin"), std::move(body));
}

QCoro::Task<Json> ApiClient::schoolFrame(QString uuid, QString sittingId, QString kind, QByteArray jpeg) {
    MultipartForm form;
    form.fields = {{"sitting_id", sittingId}, {"kind", kind}};
    form.files = {FilePart{"image", QLatin1String("frame.jpg"), "image/jpeg", std::move(jpeg)}};
    return multipart(QLatin1String("/school/tests/") + segment(uuid) + QLatin1String("/frame"), std::move(form), timeouts_.multipartMs);
}

QCoro::Task<Json> ApiClient::materialLink(QString uuid) {
    return json("GET", QLatin1String("/school/materials/") + segment(uuid) + QLatin1String("/link"));
}

QCoro::Task<QByteArray> ApiClient::materialFile(QString uuid, std::function<void(qint64, qint64)> progress) {
    QString path = QLatin1String("/school/materials/") + segment(uuid) + QLatin1String("/file");
    auto fetching = getBytes(std::move(path), {}, timeouts_.transferMs, std::move(progress));
    RawReply reply = co_await std::move(fetching);
    co_return std::move(reply.body);
}

// ---- Assistant ---------------------------------------------------------------

QCoro::Task<void> ApiClient::materialFileTo(QString uuid, QString filePath, qint64 maxBytes,
                                            std::function<void(qint64, qint64)> progress) {
    QString path = QLatin1String("/school/materials/") + segment(uuid) + QLatin1String("/file");
    auto fetching = downloadTo(std::move(path), std::move(filePath), maxBytes, timeouts_.transferMs, std::move(progress));
    co_await std::move(fetching);
}

QCoro::Task<Json> ApiClient::tesselState() { return json("GET", QLatin1String("/tessel/state")); }

QCoro::Task<Json> ApiClient::tesselAsk(Json body) { return json("POST", QLatin1String("/tessel/ask"), std::move(body)); }

QCoro::Task<Json> ApiClient::tesselAskPhoto(Json fields, QByteArray photo) {
    MultipartForm form;
    if (fields.is_object()) {
        for (const auto& [name, value] : fields.items())
            if (!value.is_null()) form.fields.append({QByteArray::fromStdString(name), textForm(value)});
    }
    form.files = {FilePart{"image", QLatin1String("photo.jpg"), "image/jpeg", std::move(photo)}};
    return multipart(QLatin1String("/tessel/ask"), std::move(form), timeouts_.multipartMs);
}

QCoro::Task<Json> ApiClient::tesselTranscribe(QByteArray audio) {
    MultipartForm form;
    form.files = {FilePart{"audio", QLatin1String("speech.wav"), "audio/wav", std::move(audio)}};
    return multipart(QLatin1String("/tessel/transcribe"), std::move(form), timeouts_.multipartMs);
}

QCoro::Task<Json> ApiClient::tesselVoice(qint64 messageId) {
    return json("POST", QLatin1String("/tessel/messages/") + number(messageId) + QLatin1String("/voice"), Json::object());
}

QCoro::Task<Json> ApiClient::tesselStepVoice(qint64 messageId, qint64 stepIndex) {
    return json("POST", QLatin1String("/tessel/messages/") + number(messageId) + QLatin1String("/steps/") + number(stepIndex) + QLatin1String("/voice"),
                Json::object());
}

QCoro::Task<Json> ApiClient::tesselTourVoice(QString audience, qint64 stepIndex) {
    return json("POST", QLatin1String("/tessel/tour/") + segment(audience) + QLatin1String("/") + number(stepIndex) + QLatin1String("/voice"), Json::object());
}

QCoro::Task<Json> ApiClient::tesselMoment() { return json("GET", QLatin1String("/tessel/moment")); }

QCoro::Task<Json> ApiClient::tesselMomentVoice(qint64 momentId) {
    return json("POST", QLatin1String("/tessel/moments/") + number(momentId) + QLatin1String("/voice"), Json::object());
}

QCoro::Task<void> ApiClient::tesselMomentSeen(qint64 momentId, QString action) {
    return jsonIgnoringReply("POST", QLatin1String("/tessel/moments/") + number(momentId) + QLatin1String("/") + segment(action), Json::object());
}

QCoro::Task<void> ApiClient::tesselPrefs(Json body) {
    return jsonIgnoringReply("POST", QLatin1String("/tessel/prefs"), std::move(body));
}

// ---- Teacher: school data ------------------------------------------------------

QCoro::Task<Json> ApiClient::schoolCarry(Json body) {
    return json("POST", QLatin1String("/school/carry"), std::move(body));
}

QCoro::Task<Json> ApiClient::carryGive(Json body) {
    return json("POST", QLatin1String("/school/carry/give"), std::move(body));
}

QCoro::Task<Json> ApiClient::carryStatus() { return json("GET", QLatin1String("/school/carry")); }

QCoro::Task<Json> ApiClient::scoreBook() { return json("GET", QLatin1String("/school/scores")); }

QCoro::Task<UploadTicket> ApiClient::materialUploadTicket(QString name, qint64 size) {
    // The call is made outside the co_await: GCC 12 miscompiles string
    // literals in a co_await expression.
    auto asked = json("POST", QLatin1String("/school/materials/upload-ticket"), Json{{"name", name}, {"size", size}});
    const Json reply = co_await std::move(asked);
    UploadTicket ticket;
    ticket.direct = reply.contains("direct") && reply["direct"].is_boolean() && reply["direct"].get<bool>();
    if (auto headers = reply.find("headers"); headers != reply.end() && headers->is_object()) {
        for (const auto& [key, value] : headers->items())
            ticket.headers.insert(QString::fromStdString(key), textForm(value));
    }
    if (auto key = reply.find("key"); key != reply.end() && key->is_string()) ticket.key = key->get<QString>();
    if (auto url = reply.find("url"); url != reply.end() && url->is_string()) ticket.url = url->get<QString>();
    co_return ticket;
}

QCoro::Task<void> ApiClient::putToStorage(QUrl url, QMap<QString, QString> headers, QByteArray bytes) {
    const auto failed = [](int status) {
        return ApiException(status,
                            QString::fromLatin1("The upload did not reach storage (%1). It is tried again at the next sync.")
                                .arg(status));
    };
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!url.isValid() || !isAbsolute(address)) throw failed(0);

    Call call;
    call.method = "PUT";
    call.pathOrUrl = address;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) call.headers.append({it.key().toUtf8(), it.value().toUtf8()});
    call.body = std::move(bytes);
    call.hasBody = true;
    call.timeoutMs = timeouts_.transferMs;
    call.withToken = false;
    call.viaChannel = false;
    call.sealOnTlsFailure = false;
    const RawReply reply = co_await send(std::move(call));
    if (!is2xx(reply.status)) throw failed(reply.status);
}

QCoro::Task<Json> ApiClient::materialUploaded(QString uuid, QString key, QString name, bool publish, QString rights,
                                              QString sha256) {
    Json body = {{"key", key}, {"name", name}, {"sha256", sha256}, {"rights", rights}, {"publish", publish}};
    return json("POST", QLatin1String("/school/materials/") + segment(uuid) + QLatin1String("/uploaded"), std::move(body));
}

QCoro::Task<Json> ApiClient::uploadMaterialFile(QString uuid, QString path, bool publish, QString rights) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ApiException(0, QString::fromLatin1("The file %1 could not be read on this computer.").arg(QFileInfo(path).fileName()));
    MultipartForm form;
    form.fields = {{"rights", rights}, {"publish", publish ? QLatin1String("1") : QLatin1String("0")}};
    form.files = {FilePart{"file", QFileInfo(path).fileName(), "application/octet-stream", file.readAll()}};
    file.close();
    QString target = QLatin1String("/school/materials/") + segment(uuid) + QLatin1String("/file");
    auto uploading = multipart(std::move(target), std::move(form), timeouts_.transferMs);
    co_return co_await std::move(uploading);
}

QCoro::Task<Json> ApiClient::questionImportRead(QuestionImportInput input) {
    MultipartForm form;
    if (input.html && !input.html->isEmpty()) form.fields.append({"html", *input.html});
    if (input.text && !input.text->isEmpty()) form.fields.append({"text", *input.text});
    if (input.subjectId) form.fields.append({"subject_id", number(*input.subjectId)});
    if (input.bytes && !input.bytes->isEmpty()) {
        const QString name = input.fileName && !input.fileName->isEmpty() ? *input.fileName : QLatin1String("questions.docx");
        form.files.append(FilePart{"file", name, "application/octet-stream", *input.bytes});
    }
    if (input.rtf && !input.rtf->isEmpty())
        form.files.append(FilePart{"rtf", QLatin1String("paste.rtf"), "application/rtf", input.rtf->toUtf8()});
    return multipart(QLatin1String("/school/question-imports"), std::move(form), timeouts_.importReadMs);
}

QCoro::Task<Json> ApiClient::questionImportAccept(QString uuid, QList<qint64> rows, QMap<qint64, QString> answers) {
    Json rowList = Json::array();
    for (qint64 row : rows) rowList.push_back(row);
    Json answerMap = Json::object();
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) answerMap[std::to_string(it.key())] = it.value();
    return json("POST", QLatin1String("/school/question-imports/") + segment(uuid) + QLatin1String("/accept"),
                Json{{"rows", rowList}, {"answers", answerMap}});
}

QCoro::Task<void> ApiClient::questionImportDiscard(QString uuid) {
    return jsonIgnoringReply("DELETE", QLatin1String("/school/question-imports/") + segment(uuid), nullptr);
}

QCoro::Task<Json> ApiClient::questionImportJoin(QString uuid, qint64 row) {
    return json("POST", QLatin1String("/school/question-imports/") + segment(uuid) + QLatin1String("/questions/") + number(row) + QLatin1String("/join"));
}

QCoro::Task<Json> ApiClient::questionImportEdit(QString uuid, qint64 row, Json changes) {
    return json("PUT", QLatin1String("/school/question-imports/") + segment(uuid) + QLatin1String("/questions/") + number(row), std::move(changes));
}

QCoro::Task<Json> ApiClient::teacherReminders() { return json("GET", QLatin1String("/school/reminders")); }

QCoro::Task<void> ApiClient::setTeacherReminder(Json reminder) {
    return jsonIgnoringReply("POST", QLatin1String("/school/reminders"), std::move(reminder));
}

QCoro::Task<void> ApiClient::stopTeacherReminder(QString id) {
    return jsonIgnoringReply("DELETE", QLatin1String("/school/reminders/") + segment(id), nullptr);
}

// ---- Teacher: live exams, results, reports ------------------------------------

QCoro::Task<Json> ApiClient::liveExams() { return json("GET", QLatin1String("/school/live")); }

QCoro::Task<Json> ApiClient::liveRows(QString uuid) { return json("GET", QLatin1String("/school/live/") + segment(uuid)); }

QCoro::Task<Json> ApiClient::liveAct(QString uuid, Json body) {
    return json("POST", QLatin1String("/school/live/") + segment(uuid), std::move(body));
}

QCoro::Task<Json> ApiClient::liveWatch(QString uuid, Json body) {
    return json("POST", QLatin1String("/school/live/") + segment(uuid) + QLatin1String("/watch"), std::move(body));
}

QCoro::Task<std::optional<QByteArray>> ApiClient::liveFrame(QString uuid, qint64 studentId, QString kind) {
    Call call;
    call.method = "GET";
    call.pathOrUrl = QLatin1String("/school/live/") + segment(uuid) + QLatin1String("/frame/") + number(studentId) + QLatin1String("/") + segment(kind);
    call.timeoutMs = timeouts_.jsonMs;
    call.sealOnTlsFailure = false;
    RawReply reply = co_await send(std::move(call));
    if (!is2xx(reply.status)) throwRefusal(reply.status, reply.body, reply.header("Retry-After"));
    if (reply.status == 204) co_return std::nullopt;
    co_return std::move(reply.body);
}

QCoro::Task<Json> ApiClient::liveKeep(QString uuid, Json body) {
    return json("POST", QLatin1String("/school/live/") + segment(uuid) + QLatin1String("/keep"), std::move(body));
}

QCoro::Task<Json> ApiClient::liveNotice(QString uuid, QString text) {
    return json("POST", QLatin1String("/school/live/") + segment(uuid) + QLatin1String("/notice"), Json{{"text", text}});
}

QCoro::Task<Json> ApiClient::printPaperLink(QString uuid) {
    return json("GET", QLatin1String("/school/assessments/") + segment(uuid) + QLatin1String("/print"));
}

QCoro::Task<Json> ApiClient::resultSlipsLink(QString uuid) {
    return json("GET", QLatin1String("/school/assessments/") + segment(uuid) + QLatin1String("/slips"));
}

QCoro::Task<Json> ApiClient::parentsSmsRows(QString uuid) {
    return json("GET", QLatin1String("/school/assessments/") + segment(uuid) + QLatin1String("/sms"));
}

QCoro::Task<Json> ApiClient::remarkAssessment(QString uuid) {
    return json("POST", QLatin1String("/school/assessments/") + segment(uuid) + QLatin1String("/remark"), Json::object());
}

QCoro::Task<Json> ApiClient::regradeAnswers(QString uuid, Json body) {
    return json("POST", QLatin1String("/school/assessments/") + segment(uuid) + QLatin1String("/regrade"), std::move(body));
}

QCoro::Task<Json> ApiClient::teacherReports() { return json("GET", QLatin1String("/school/reports")); }

QCoro::Task<Json> ApiClient::makeTeacherReport(Json body) {
    return json("POST", QLatin1String("/school/reports"), std::move(body));
}

QCoro::Task<Json> ApiClient::teaching() { return json("GET", QLatin1String("/school/teaching")); }

QCoro::Task<Json> ApiClient::revisionTest(qint64 classId, qint64 subjectId) {
    return json("POST", QLatin1String("/school/classes/") + number(classId) + QLatin1String("/revision"), Json{{"subject_id", subjectId}});
}

} // namespace qb
