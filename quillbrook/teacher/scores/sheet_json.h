#pragma once

// What the sheet models share: the one failure of a malformed score book,
// and the readers that turn the book's values into texts and numbers the
// way Scoreloft reads them.

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook/teacher/scores/score_drafts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstdint>

#include <map>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <memory>
#include <optional>
#include <string_view>

namespace qb {

// The score book holds a value of the wrong kind where a list or map is
// required, or a row without its tag. The sheets show the sentence as a
// notice instead of failing.
class ScoreBookError : public QbException {
public:
    ScoreBookError()
        : QbException(QStringLiteral(
              "Scoreloft sent something this computer cannot read. Refresh, and tell your admin if it stays.")) {}
};

// One node of a decoded JSON document, shared by the views over it: a
// view made inside another keeps the whole document alive and copies
// nothing, so a sheet rebuilt on every keystroke reads the book in place.
// The document never changes, so what is worked out from one of its nodes
// (a sheet's layout) can be kept with it and shared by every later view.
class JsonNode {
public:
    explicit JsonNode(Json json = Json()) : doc_(std::make_shared<const Document>(std::move(json))), node_(&doc_->json) {}
    // A node inside the same document.
    JsonNode child(const Json& node) const { return JsonNode(doc_, &node); }
    const Json& get() const { return *node_; }

    // make(node) the first time it is asked for with this node of the
    // document (a node of it), afterwards the same value. A failure keeps
    // nothing, so the next call fails the same way.
    template <class T, class Make>
    const T& kept(const Json& node, Make&& make) const {
        const Document::Key key{&node, std::type_index(typeid(T))};
        {
            const std::lock_guard guard(doc_->lock);
            if (const auto found = doc_->made.find(key); found != doc_->made.end())
                return *static_cast<const T*>(found->second.get());
        }
        auto made = std::make_shared<const T>(std::forward<Make>(make)(node));
        const std::lock_guard guard(doc_->lock);
        // Another thread may have made it meanwhile: the first one stays.
        const auto [at, added] = doc_->made.emplace(key, std::move(made));
        return *static_cast<const T*>(at->second.get());
    }

private:
    struct Document {
        explicit Document(Json value) : json(std::move(value)) {}
        using Key = std::pair<const Json*, std::type_index>;
        const Json json;
        mutable std::mutex lock;
        mutable std::map<Key, std::shared_ptr<const void>> made;
    };

    JsonNode(std::shared_ptr<const Document> doc, const Json* node) : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const Document> doc_;
    const Json* node_;
};

namespace sheets {

// Runs a getter's reading; any failure to read the JSON becomes ScoreBookError.
template <class F>
auto reading(F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const JsonError&) {
        throw ScoreBookError();
    } catch (const nlohmann::json::exception&) {
        throw ScoreBookError();
    }
}

// The value under the key of a map; null when missing. Not a map fails.
const Json& at(const Json& map, std::string_view key);
// The list under the key: an empty list when missing or null; another
// kind fails.
const Json& listAt(const Json& map, std::string_view key);
// A value that must be a map.
const Json& mapOf(const Json& value);
// The value as text (a number as its decimal text); empty when missing or null.
QString textAt(const Json& map, std::string_view key);
// The same, or none when missing or null.
std::optional<QString> optTextAt(const Json& map, std::string_view key);
// A required text ("tag", "part").
QString requiredTextAt(const Json& map, std::string_view key);
// FName::of the value under the key.
FName nameAt(const Json& map, std::string_view key);
// Every item of the list under the key as text.
QStringList textsAt(const Json& map, std::string_view key);

// A number as Scoreloft reads one: a decimal floating-point number with
// blanks around it ignored; text that does not read counts 0.
double number(std::string_view text);
double number(QStringView text);
// A JSON number as it is; a text read as above; anything else 0.
double number(const Json& value);
// Plain decimals ("12", "-7.5") of at most 15 digits: the digits as an
// exact whole number over an exact power of ten, whose one division rounds
// as the full reading does. False for anything else.
inline bool plainDecimal(std::string_view text, double& out) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text.data();
    std::size_t size = text.size();
    const bool negative = size != 0 && *p == '-';
    p += negative;
    size -= negative;
    // At most 15 digits and a point: longer texts take the full reading.
    if (size == 0 || size > 16) return false;
    std::uint64_t digits = 0;
    std::size_t point = size; // where the point is; size for none
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned digit = unsigned(p[i]) - unsigned('0');
        if (digit < 10) {
            digits = digits * 10 + digit;
        } else if (p[i] == '.' && point == size) {
            point = i;
        } else {
            return false;
        }
    }
    const bool hasPoint = point != size;
    // Digits there must be, and no more than 15 of them.
    if (size == std::size_t(hasPoint) || size - hasPoint > 15) return false;
    const double value = double(digits) / kTens[hasPoint ? size - 1 - point : 0];
    out = negative ? -value : value;
    return true;
}

// number(value), quick for the plain decimals that fill a sheet.
inline double typedNumber(const Json& value) {
    if (const std::string* text = value.get_ptr<const std::string*>()) {
        double out;
        return plainDecimal(*text, out) ? out : number(std::string_view(*text));
    }
    return number(value);
}

// A view over each map of the list, whose entries need their text "tag":
// one without it makes the whole list unreadable.
template <class View>
QList<View> taggedViews(const JsonNode& node, const Json& list) {
    QList<View> out;
    for (const Json& entry : list) {
        View view(node.child(mapOf(entry)));
        view.tag();
        out.append(std::move(view));
    }
    return out;
}

// Halves away from zero, to two decimals (as std::round, without the call:
// a sheet rounds every part of every row).
inline double round2(double value) {
    const double hundredths = value * 100;
    // From 2^52 on every double is whole already; NaN stays NaN.
    if (!(hundredths < 4503599627370496.0 && hundredths > -4503599627370496.0)) return hundredths / 100;
    const double whole = double(std::int64_t(hundredths)); // toward zero, exactly
    const double rest = hundredths - whole;                // exact
    if (rest >= 0.5) return (whole + 1) / 100;
    if (rest <= -0.5) return (whole - 1) / 100;
    return whole / 100;
}

} // namespace sheets

} // namespace qb
