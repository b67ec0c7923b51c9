#include "quillbrook/teacher/record_json.h"

#include <cmath>
#include <limits>

namespace qb::records {

namespace {

[[noreturn]] void wrongKind(std::string_view key, const char* what) {
    throw JsonError(std::string(key), std::string(key) + " is not " + what);
}

} // namespace

const Json& valueAt(const Json& obj, std::string_view key) {
    static const Json null;
    if (!obj.is_object()) throw JsonError(std::string(key), "the record is not an object");
    const auto found = obj.find(key);
    return found == obj.end() ? null : *found;
}

bool flag(const Json& obj, std::string_view key) {
    const Json& value = valueAt(obj, key);
    return value.is_boolean() && value.get<bool>();
}

std::optional<qint64> optWhole(const Json& obj, std::string_view key) {
    const Json& value = valueAt(obj, key);
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) return optInt(obj, key);
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::trunc(d) == d)
            if (auto whole = intFromDouble(d, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
                return whole;
    }
    wrongKind(key, "a whole number");
}

std::optional<qint64> optTruncated(const Json& obj, std::string_view key) {
    const Json& value = valueAt(obj, key);
    if (value.is_null()) return std::nullopt;
    if (value.is_number_integer()) return optInt(obj, key);
    if (value.is_number_float())
        if (auto whole = intFromDouble(value.get<double>(), std::numeric_limits<qint64>::min(),
                                       std::numeric_limits<qint64>::max()))
            return whole;
    wrongKind(key, "a number");
}

QString requiredText(const Json& obj, std::string_view key) {
    const Json& value = valueAt(obj, key);
    if (!value.is_string()) throw JsonError(std::string(key), "the record has no " + std::string(key));
    return value.get<QString>();
}

QString textOf(const Json& value) {
    if (value.is_string()) return value.get<QString>();
    return QString::fromUtf8(dumpJson(value));
}

QStringList textList(const Json& obj, std::string_view key) {
    QStringList out;
    if (const Json* list = optList(obj, key))
        for (const Json& element : *list) out.append(textOf(element));
    return out;
}

const Json* optList(const Json& obj, std::string_view key) {
    const Json& value = valueAt(obj, key);
    if (value.is_null()) return nullptr;
    if (!value.is_array()) wrongKind(key, "a list");
    return &value;
}

Json textArray(const QStringList& texts) {
    Json out = Json::array();
    for (const QString& text : texts) out.push_back(text);
    return out;
}

Json intArray(const QList<qint64>& ids) {
    Json out = Json::array();
    for (const qint64 id : ids) out.push_back(id);
    return out;
}

} // namespace qb::records
