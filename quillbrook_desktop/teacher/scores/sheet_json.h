#pragma once

// What the sheet models share: the one failure of a malformed score book,
// and the readers that turn the book's values into texts and numbers the
// way Scoreloft reads them.

#include "quillbrook/core/json.h"
#include "quillbrook/core/qb_exception.h"
#include "quillbrook_desktop/teacher/scores/score_drafts.h"

#include <QString>
#include <QStringList>
#include <QStringView>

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
// Halves away from zero, to two decimals.
double round2(double value);

} // namespace sheets

} // namespace qb
