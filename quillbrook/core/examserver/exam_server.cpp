#include "quillbrook/core/examserver/exam_server.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/http_transport.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/crypto/signed_token.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace qb {

// ---- ExamServerException ----------------------------------------------------

ExamServerException ExamServerException::noAddress() {
    return {Kind::NoAddress, QStringLiteral("Type the exam server's address.")};
}

ExamServerException ExamServerException::notAnAddress() {
    return {Kind::NotAnAddress,
            QStringLiteral("That is not an address. Type it like 192.168.1.20 or http://exam-server.")};
}

ExamServerException ExamServerException::nothingAnsweredAt(const QString& address) {
    return {Kind::NothingAnswered, QStringLiteral("Nothing answered at ") + address
                                       + QStringLiteral(". Check the address and that this computer is on the school's network.")};
}

ExamServerException ExamServerException::answersWithoutHttps() {
    return {Kind::AnswersWithoutHttps, QStringLiteral("That address answers without https. Type it with http:// if "
                                                      "your school uses plain HTTP.")};
}

ExamServerException ExamServerException::notCertified() {
    return {Kind::NotCertified,
            QStringLiteral("That exam server is not certified yet. Ask your school to register it with Quillbrook.")};
}

ExamServerException ExamServerException::noCertificate() {
    return {Kind::NoCertificate, QStringLiteral("That server sent no certificate.")};
}

ExamServerException ExamServerException::notOwnCertificate() {
    return {Kind::NotOwnCertificate, QStringLiteral("That server's certificate is not its own.")};
}

ExamServerException ExamServerException::notExamServer() {
    return {Kind::NotExamServer, QStringLiteral("That address is not a Quillbrook exam server.")};
}

ExamServerException ExamServerException::differentServer() {
    return {Kind::DifferentServer,
            QStringLiteral("A different exam server answers at this address now. Link this computer to it again.")};
}

// ---- ExamServer -------------------------------------------------------------

namespace {

// Whether something speaks plain HTTP at the host and port of an https
// address (a server without TLS, typed with https://).
QCoro::Task<bool> answersPlainHttp(std::shared_ptr<QNetworkAccessManager> http, QString httpsUrl, int timeoutMs) {
    QUrl plain(httpsUrl);
    if (plain.port() < 0) plain.setPort(443);
    plain.setScheme(QStringLiteral("http"));
    plain.setPath(plain.path() + QLatin1String(ExamServer::kHelloPath));
    HttpCall call;
    call.method = "GET";
    call.url = plain;
    call.timeoutMs = timeoutMs;
    call.maxBodyBytes = ExamServer::kMaxHelloBytes;
    auto asking = performHttp(std::move(http), std::move(call));
    const HttpOutcome outcome = co_await std::move(asking);
    co_return outcome.kind == HttpOutcome::Kind::Answered;
}

// A text member that says something, else none.
std::optional<QString> optionalText(const Json& payload, const char* key) {
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_string()) return std::nullopt;
    QString text = it->get<QString>();
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
}

} // namespace

std::optional<ExamServer> ExamServer::fromCertificate(QString url, QString certificate, QByteArrayView signingKey) {
    const std::optional<Json> payload = verifySignedToken(certificate, signingKey);
    if (!payload) return std::nullopt;
    try {
        if (readString(*payload, "kind") != QLatin1String(kCertificateKind)) return std::nullopt;
        ExamServer server;
        server.serverId_ = readInt(*payload, "server_id");
        server.schoolId_ = readInt(*payload, "school_id");
        const std::optional<QByteArray> key = fromBase64(readString(*payload, "public_key").toLatin1());
        if (!key || key->size() != 32) return std::nullopt;
        server.publicKey_ = *key;
        server.schoolName_ = optionalText(*payload, "school_name");
        server.name_ = optionalText(*payload, "name");
        server.url_ = std::move(url);
        server.certificate_ = std::move(certificate);
        return server;
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::optional<ExamServer> ExamServer::fromJson(const Json& record, QByteArrayView signingKey) {
    if (!record.is_object()) return std::nullopt;
    const auto url = record.find("url");
    const auto certificate = record.find("certificate");
    if (url == record.end() || !url->is_string() || certificate == record.end() || !certificate->is_string())
        return std::nullopt;
    const std::optional<QString> address = normaliseAddress(url->get<QString>());
    if (!address) return std::nullopt;
    return fromCertificate(*address, certificate->get<QString>(), signingKey);
}

Json ExamServer::toJson() const {
    return Json{{"url", url_}, {"certificate", certificate_}};
}

QString ExamServer::schoolName() const { return schoolName_.value_or(QStringLiteral("Your school")); }

QString ExamServer::name() const { return name_.value_or(QStringLiteral("Exam server")); }

QString ExamServer::shownAddress(QStringView typed) {
    const std::optional<QString> normalised = normaliseAddress(typed);
    const QString text = typed.trimmed().toString();
    if (normalised && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return *normalised;
    static const QRegularExpression schemePattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    QString shown = schemePattern.match(text).hasMatch() ? text : QStringLiteral("http://") + text;
    while (shown.endsWith(u'/')) shown.chop(1);
    return shown;
}

std::optional<QString> ExamServer::normaliseAddress(QStringView typed) {
    QString text = typed.trimmed().toString();
    if (text.isEmpty()) return std::nullopt;

    static const QRegularExpression schemePattern(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*)://"));
    const QRegularExpressionMatch scheme = schemePattern.match(text);
    if (scheme.hasMatch()) {
        const QString name = scheme.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https")) return std::nullopt;
    } else {
        text.prepend(QStringLiteral("http://"));
    }

    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    if (url.port() == 0) return std::nullopt;

    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/')) path.chop(1);

    QString host = url.host(QUrl::FullyEncoded);
    if (host.contains(u':')) host = u'[' + host + u']';
    QString result = url.scheme().toLower() + QStringLiteral("://") + host;
    if (url.port() > 0) result += u':' + QString::number(url.port());
    return result + path;
}

QCoro::Task<ExamServer> ExamServer::check(QString address, QByteArray signingKey, int timeoutMs,
                                          std::shared_ptr<QNetworkAccessManager> http) {
    if (address.trimmed().isEmpty()) throw ExamServerException::noAddress();
    const std::optional<QString> url = normaliseAddress(address);
    if (!url) throw ExamServerException::notAnAddress();
    if (!http) http = std::make_shared<QNetworkAccessManager>();

    const QString nonce = QString::fromLatin1(base64Url(QbCrypto::randomBytes(16)));
    HttpCall call;
    call.method = "GET";
    call.url = QUrl(*url + QLatin1String(kHelloPath) + QStringLiteral("?nonce=") + nonce);
    call.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
    if (const auto tag = ApiClient::appTag())
        call.headers.append(std::pair<QByteArray, QByteArray>("X-Quillbrook-App", tag->toUtf8()));
    call.timeoutMs = timeoutMs;
    call.maxBodyBytes = kMaxHelloBytes;

    QElapsedTimer waited;
    waited.start();
    auto asking = performHttp(http, std::move(call));
    const HttpOutcome outcome = co_await std::move(asking);
    // A TLS failure counts as no answer: nothing this program can trust
    // answered at that address. An https address that speaks plain HTTP is
    // told apart, within the same time-out, since its fix is the typed text.
    // Something answered, at a length no hello has.
    if (outcome.kind == HttpOutcome::Kind::TooLarge) throw ExamServerException::notExamServer();
    if (outcome.kind != HttpOutcome::Kind::Answered) {
        const int left = timeoutMs - int(waited.elapsed());
        if (url->startsWith(QLatin1String("https://")) && left > 0) {
            auto plain = answersPlainHttp(http, *url, left);
            if (co_await std::move(plain)) throw ExamServerException::answersWithoutHttps();
        }
        throw ExamServerException::nothingAnsweredAt(shownAddress(address));
    }
    if (outcome.reply.status < 200 || outcome.reply.status > 299) throw ExamServerException::notExamServer();

    co_return readHello(*url, outcome.reply.body, nonce, signingKey);
}

ExamServer ExamServer::readHello(const QString& url, QByteArrayView body, const QString& nonce,
                                 QByteArrayView signingKey) {
    Json hello;
    try {
        hello = parseJson(body);
    } catch (const JsonError&) {
        throw ExamServerException::notExamServer();
    }
    if (!hello.is_object()) throw ExamServerException::notExamServer();
    const auto qbField = hello.find("qb");
    if (qbField == hello.end() || !qbField->is_string() || qbField->get<QString>() != QLatin1String("exam-server"))
        throw ExamServerException::notExamServer();

    const auto certificate = hello.find("certificate");
    if (certificate == hello.end() || !certificate->is_string() || certificate->get<QString>().isEmpty())
        throw ExamServerException::noCertificate();
    std::optional<ExamServer> server = fromCertificate(url, certificate->get<QString>(), signingKey);
    if (!server) throw ExamServerException::notCertified();

    // The certificate is public and anyone may replay it; only the holder of
    // the key it names can sign this fresh nonce.
    const auto signatureField = hello.find("signature");
    std::optional<QByteArray> signature;
    if (signatureField != hello.end() && signatureField->is_string())
        signature = fromBase64(signatureField->get<QString>().toLatin1());
    const QByteArray signedText = QByteArray(kHelloLabel) + nonce.toLatin1();
    if (!signature || !QbCrypto::verifyEd25519(signedText, *signature, server->publicKey()))
        throw ExamServerException::notOwnCertificate();
    return std::move(*server);
}

} // namespace qb
