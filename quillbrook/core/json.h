#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qb {

// The wire and stored forms need key order kept and integers told apart from
// floats (2 versus 2.0); ordered_json does both.
using Json = nlohmann::ordered_json;

// A JSON text that does not parse, or a value that is missing or of the wrong
// type. key() names what failed (empty when the text itself is broken).
class JsonError : public std::runtime_error {
public:
    JsonError(std::string key, const std::string& what) : std::runtime_error(what), key_(std::move(key)) {}
    const std::string& key() const noexcept { return key_; }

private:
    std::string key_;
};

// Parses UTF-8 JSON text. Throws JsonError on malformed text, and on text
// nested more than 64 arrays or objects deep.
Json parseJson(QByteArrayView text);

// Compact UTF-8 text, keys in their order, 2 written "2" and 2.0 "2.0".
// Strings that are not valid UTF-8 have the broken bytes replaced with
// U+FFFD rather than failing; non-finite numbers are written null.
QByteArray dumpJson(const Json& value);

// ---- Times --------------------------------------------------------------

// "2026-12-17T08:54:36.000Z": always UTC, always milliseconds. An invalid
// QDateTime gives an empty string.
QString isoUtc(const QDateTime& time);

// Reads "YYYY-MM-DDTHH:MM:SS[.fraction](Z|+hh:mm|-hh:mm)" ("+hhmm" is read
// too; "t" and "z" may be lower case). The fraction may have any number of
// digits; it is cut to milliseconds. A text without an offset is refused,
// since it does not say which time it means. The result is in UTC; anything
// else gives nullopt.
std::optional<QDateTime> parseIso(QStringView text);

// ---- Bytes --------------------------------------------------------------

// Standard base64 with "=" padding.
QByteArray base64(QByteArrayView bytes);
// The URL-safe alphabet ("-" and "_"); unpadded unless asked.
QByteArray base64Url(QByteArrayView bytes, bool pad = false);
// Strict decoding: only the alphabet's characters, "=" only as the last one
// or two characters of a padded text whose length is a multiple of four.
// Padding is optional. Anything else (spaces, the other alphabet's
// characters, a length that no encoding has) gives nullopt.
std::optional<QByteArray> fromBase64(QByteArrayView text);
std::optional<QByteArray> fromBase64Url(QByteArrayView text);

// ---- Strict readers over an object ---------------------------------------
// Each throws JsonError naming the key when `obj` is not an object, or the
// key is missing, null or of another type. readInt accepts only integer
// numbers (2.0 is refused) that fit in 64 bits; readDouble accepts any number.

qint64 readInt(const Json& obj, std::string_view key);
double readDouble(const Json& obj, std::string_view key);
QString readString(const Json& obj, std::string_view key);
bool readBool(const Json& obj, std::string_view key);
const Json& readObject(const Json& obj, std::string_view key);
const Json& readArray(const Json& obj, std::string_view key);

// As above, but a missing key or null gives nullopt; a value of another type
// still throws.
std::optional<qint64> optInt(const Json& obj, std::string_view key);
std::optional<double> optDouble(const Json& obj, std::string_view key);
std::optional<QString> optString(const Json& obj, std::string_view key);
std::optional<bool> optBool(const Json& obj, std::string_view key);

// ---- Range-checked readers ------------------------------------------------
// Numbers from outside are read through these, so that no later cast,
// multiplication or increment can leave its type. Each throws JsonError
// naming the key when the value is outside [lo, hi] (and, for doubles, when it
// is not finite); otherwise they behave as readInt, readDouble, optInt and
// optDouble.

qint64 readIntIn(const Json& obj, std::string_view key, qint64 lo, qint64 hi);
double readDoubleIn(const Json& obj, std::string_view key, double lo, double hi);
std::optional<qint64> optIntIn(const Json& obj, std::string_view key, qint64 lo, qint64 hi);
std::optional<double> optDoubleIn(const Json& obj, std::string_view key, double lo, double hi);

// A double as an integer, truncated toward zero, only when it is finite and
// the result lies in [lo, hi]; nullopt otherwise. The one way a double from
// outside becomes an integer.
std::optional<qint64> intFromDouble(double value, qint64 lo, qint64 hi);

} // namespace qb

// `Json j = text;` and `j.get<QString>()`, through UTF-8.
template <>
struct nlohmann::adl_serializer<QString> {
    template <class BasicJson>
    static void to_json(BasicJson& j, const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        j = std::string(utf8.constData(), std::size_t(utf8.size()));
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, QString& s) {
        const auto& str = j.template get_ref<const typename BasicJson::string_t&>();
        s = QString::fromUtf8(str.data(), qsizetype(str.size()));
    }
};
