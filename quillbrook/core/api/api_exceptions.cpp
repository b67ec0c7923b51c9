#include "quillbrook/core/api/api_exceptions.h"

#include <QRegularExpression>
#include <QStringList>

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

namespace {

const QStringList& monthNames() {
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return months;
}

std::optional<QDateTime> utcAt(int year, const QString& month, int day, const QRegularExpressionMatch& m,
                               int hourGroup) {
    const QDate date(year, int(monthNames().indexOf(month)) + 1, day);
    const QTime time(m.captured(hourGroup).toInt(), m.captured(hourGroup + 1).toInt(),
                     m.captured(hourGroup + 2).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// An HTTP date in any of its three forms: the preferred IMF-fixdate ("Wed,
// 21 Oct 2026 07:28:00 GMT") and the two obsolete ones a recipient must
// still read, RFC 850 ("Wednesday, 21-Oct-26 07:28:00 GMT") and asctime
// ("Wed Oct 21 07:28:00 2026", the day padded with a blank below 10). Qt's
// RFC 2822 reader refuses the zone "GMT", so they are read here; the day
// name must be one of the seven but is not checked against the date. An RFC
// 850 year of two digits is the one in the century that puts the date no
// more than 50 years after `now`.
std::optional<QDateTime> httpDate(const QString& text, const QDateTime& now) {
    static const QString month = QStringLiteral("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)");
    static const QString hms = QStringLiteral("(\\d{2}):(\\d{2}):(\\d{2})");
    static const QRegularExpression imf(QStringLiteral("^(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun), (\\d{2}) ") + month
                                        + QStringLiteral(" (\\d{4}) ") + hms + QStringLiteral(" GMT$"));
    static const QRegularExpression rfc850(
        QStringLiteral("^(?:Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), (\\d{2})-") + month
        + QStringLiteral("-(\\d{2}) ") + hms + QStringLiteral(" GMT$"));
    static const QRegularExpression asctime(QStringLiteral("^(?:Mon|Tue|Wed|Thu|Fri|Sat|Sun) ") + month
                                            + QStringLiteral(" ( \\d|\\d{2}) ") + hms
                                            + QStringLiteral(" (\\d{4})$"));
    if (const QRegularExpressionMatch m = imf.match(text); m.hasMatch())
        return utcAt(m.captured(3).toInt(), m.captured(2), m.captured(1).toInt(), m, 4);
    if (const QRegularExpressionMatch m = rfc850.match(text); m.hasMatch()) {
        const int thisYear = now.toUTC().date().year();
        int year = thisYear - thisYear % 100 + m.captured(3).toInt();
        if (year > thisYear + 50) year -= 100;
        return utcAt(year, m.captured(2), m.captured(1).toInt(), m, 4);
    }
    if (const QRegularExpressionMatch m = asctime.match(text); m.hasMatch())
        return utcAt(m.captured(7).toInt(), m.captured(1), m.captured(2).trimmed().toInt(), m, 3);
    return std::nullopt;
}

} // namespace

std::optional<qint64> retryAfterWaitMs(const QString& value, const QDateTime& now) {
    const QString text = value.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const auto held = [](qint64 ms) { return std::clamp(ms, kRetryAfterMinMs, kRetryAfterMaxMs); };
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // Leading zeros add nothing ("0000000120" is two minutes). More
        // digits than any wait worth reading are the longest wait, with no
        // sum that can overflow.
        qsizetype first = 0;
        while (first < text.size() - 1 && text[first] == u'0') ++first;
        const QStringView digits = QStringView(text).mid(first);
        if (digits.size() > 9) return kRetryAfterMaxMs;
        return held(digits.toLongLong() * 1000);
    }
    std::optional<QDateTime> at = httpDate(text, now);
    if (!at) {
        const QDateTime other = QDateTime::fromString(text, Qt::RFC2822Date);
        if (other.isValid()) at = other;
    }
    if (!at) return std::nullopt;
    const qint64 secs = now.secsTo(*at);
    return held(std::clamp<qint64>(secs, 0, kRetryAfterMaxMs / 1000) * 1000);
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
