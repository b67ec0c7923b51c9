#include "quillbrook/core/api/api_exceptions.h"

#include <algorithm>

namespace qb {
namespace {

std::optional<QString> nonBlankText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    QString text = value.get<QString>();
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
}

// The first text of "errors": a text value counts as it is; a list gives its
// first text element. Servers send both {"field": ["text"]} and ["text"].
std::optional<QString> firstErrorText(const Json& errors) {
    if (!errors.is_object() && !errors.is_array()) return std::nullopt;
    for (const Json& value : errors) {
        if (auto text = nonBlankText(value)) return text;
        if (value.is_array()) {
            for (const Json& element : value)
                if (auto text = nonBlankText(element)) return text;
        }
    }
    return std::nullopt;
}

} // namespace

ApiException ApiException::certificate() {
    return ApiException(495,
                        QStringLiteral("This computer cannot check the server's security certificate. Check the "
                                       "computer's date and time, then try again."),
                        QStringLiteral("certificate"));
}

ApiException ApiException::badAnswer(int status) {
    return ApiException(status, QStringLiteral("The server's answer could not be read. Try again in a few minutes."),
                        QStringLiteral("bad_answer"));
}

ApiException ApiException::tooLarge() {
    return ApiException(0, QStringLiteral("The server's answer was larger than expected. Try again in a few minutes."),
                        QStringLiteral("too_large"));
}

QString defaultRefusalMessage(int status) {
    if (status >= 500) return QStringLiteral("The server had a problem. Try again in a few minutes.");
    if (status == 429) return QStringLiteral("The server is busy. Try again in a few minutes.");
    return QStringLiteral("Something went wrong (%1).").arg(status);
}

QString refusalMessage(const Json& reply, int status) {
    if (reply.is_object()) {
        if (auto found = reply.find("message"); found != reply.end()) {
            if (auto text = nonBlankText(*found)) return *text;
        }
        if (auto found = reply.find("errors"); found != reply.end()) {
            if (auto text = firstErrorText(*found)) return *text;
        }
    }
    return defaultRefusalMessage(status);
}

std::optional<QString> refusalKey(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto found = reply.find("error");
    if (found == reply.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

std::optional<qint64> retryAfterSecs(const QString& value, const QDateTime& now) {
    const QString text = value.trimmed();
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    if (ok) return std::max<qint64>(0, seconds);
    const QDateTime at = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!at.isValid()) return std::nullopt;
    return std::max<qint64>(0, now.secsTo(at));
}

void throwRefusal(int status, QByteArrayView body, QByteArrayView retryAfter) {
    Json reply;
    try {
        if (!body.isEmpty()) reply = parseJson(body);
    } catch (const JsonError&) {
        reply = nullptr; // an HTML error page from a proxy, say: the default sentence
    }
    if (status == 401) throw SignedOutException(refusalKey(reply), refusalMessage(reply, status));
    ApiException refusal(status, refusalMessage(reply, status), refusalKey(reply));
    if (!retryAfter.trimmed().isEmpty()) refusal.setRetryAfter(QString::fromLatin1(retryAfter).trimmed());
    throw refusal;
}

} // namespace qb
