#include "quillbrook/teacher/scores/sheet_json.h"

#include "quillbrook/teacher/record_json.h"

#include <charconv>
#include <cstdint>
#include <cmath>

namespace qb::sheets {

const Json& at(const Json& map, std::string_view key) {
    static const Json null;
    if (!map.is_object()) throw ScoreBookError();
    const auto found = map.find(key);
    return found == map.end() ? null : *found;
}

const Json& listAt(const Json& map, std::string_view key) {
    static const Json empty = Json::array();
    const Json& value = at(map, key);
    if (value.is_null()) return empty;
    if (!value.is_array()) throw ScoreBookError();
    return value;
}

const Json& mapOf(const Json& value) {
    if (!value.is_object()) throw ScoreBookError();
    return value;
}

std::optional<QString> optTextAt(const Json& map, std::string_view key) {
    const Json& value = at(map, key);
    if (value.is_null()) return std::nullopt;
    return records::textOf(value);
}

QString textAt(const Json& map, std::string_view key) { return optTextAt(map, key).value_or(QString()); }

QString requiredTextAt(const Json& map, std::string_view key) {
    const Json& value = at(map, key);
    if (!value.is_string()) throw ScoreBookError();
    return value.get<QString>();
}

FName nameAt(const Json& map, std::string_view key) { return reading([&] { return FName::of(at(map, key)); }); }

QStringList textsAt(const Json& map, std::string_view key) {
    QStringList out;
    for (const Json& item : listAt(map, key)) out.append(records::textOf(item));
    return out;
}

double number(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return 0;
    if (double plain; plainDecimal(text, plain)) return plain;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0;
    return value;
}

double number(QStringView text) {
    text = text.trimmed();
    char ascii[64];
    if (text.size() > qsizetype(sizeof ascii)) return 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 128) return 0;
        ascii[i] = char(c);
    }
    return number(std::string_view(ascii, size_t(text.size())));
}

double number(const Json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        return std::isfinite(d) ? d : 0;
    }
    if (value.is_string()) return number(std::string_view(value.get_ref<const std::string&>()));
    return 0;
}


} // namespace qb::sheets
