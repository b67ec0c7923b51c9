#include "quillbrook/teacher/question_imports.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"

#include <cmath>
#include <limits>

namespace qb {

namespace {

const Json& member(const Json& data, const char* key) {
    static const Json none;
    const auto it = data.find(key);
    return it == data.end() ? none : *it;
}

[[noreturn]] void malformed(const char* key, const char* what) {
    throw JsonError(key, std::string("the import's \"") + key + "\" " + what);
}

// Every item's row must read: two items with one row could not be told
// apart. An import that fails this is refused as one the reader could not
// read.
void checkRows(const Json& data) {
    const Json& items = member(data, "items");
    if (!items.is_array()) return;
    try {
        for (const Json& item : items) (void)importRow(item);
    } catch (const JsonError&) {
        throw ApiException(422, QStringLiteral("The file could not be read."));
    }
}

} // namespace

std::optional<qint64> importRow(const Json& item) {
    const Json& row = member(item, "row");
    if (!row.is_number()) return std::nullopt;
    if (row.is_number_integer()) return optInt(item, "row");
    const double value = row.get<double>();
    if (std::trunc(value) == value)
        if (auto whole = intFromDouble(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()))
            return whole;
    malformed("row", "is not a whole number");
}

QString importText(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    return QString::fromUtf8(dumpJson(value));
}

QuestionFile::QuestionFile(std::shared_ptr<ApiClient> client, Json data, bool onExamServer,
                           std::optional<qint64> subjectId)
    : client_(std::move(client)), data_(std::move(data)), onExamServer_(onExamServer), subjectId_(subjectId) {
    checkRows(data_);
}

QuestionFile::QuestionFile(QuestionReader reader, Json data, std::optional<qint64> subjectId)
    : reader_(std::move(reader)), data_(std::move(data)), subjectId_(subjectId) {
    checkRows(data_);
}

QList<Json> QuestionFile::items() const {
    const Json& items = member(data_, "items");
    QList<Json> out;
    if (items.is_null()) return out;
    if (!items.is_array()) malformed("items", "is not a list");
    for (const Json& row : items) {
        if (!row.is_object()) malformed("items", "holds a row that is not an object");
        out << row;
    }
    return out;
}

QString QuestionFile::uuid() const { return readString(data_, "uuid"); }

QMap<QString, Json> QuestionFile::groups() const {
    QMap<QString, Json> out;
    const Json& groups = member(data_, "groups");
    if (!groups.is_object()) return out;
    for (auto it = groups.begin(); it != groups.end(); ++it)
        out.insert(QString::fromStdString(it.key()), it->is_object() ? *it : Json::object());
    return out;
}

QMap<QString, QByteArray> QuestionFile::pngs() const {
    QMap<QString, QByteArray> out;
    const Json& pictures = member(data_, "pictures");
    if (!pictures.is_object()) return out;
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        if (!it->is_string()) malformed("pictures", "holds a picture that is not text");
        const auto bytes = fromBase64(QByteArray::fromStdString(it->get<std::string>()));
        if (!bytes) malformed("pictures", "holds a picture that is not base64");
        out.insert(QString::fromStdString(it.key()), *bytes);
    }
    return out;
}

DiagramMap QuestionFile::diagrams() const {
    DiagramMap out;
    const QMap<QString, QByteArray> all = pngs();
    for (auto it = all.begin(); it != all.end(); ++it)
        out.insert(QStringLiteral("imp-") + it.key(), Diagram{QStringLiteral("Figure"), it.value()});
    return out;
}

QList<ImportUnused> QuestionFile::unused() const {
    QList<ImportUnused> out;
    const Json& unused = member(data_, "unused");
    if (unused.is_null()) return out;
    if (!unused.is_array()) malformed("unused", "is not a list");
    for (const Json& entry : unused) {
        if (!entry.is_object()) malformed("unused", "holds an entry that is not an object");
        out << ImportUnused{importText(member(entry, "text")), importText(member(entry, "why"))};
    }
    return out;
}

QStringList QuestionFile::notes() const {
    QStringList out;
    const Json& notes = member(data_, "notes");
    if (notes.is_null()) return out;
    if (!notes.is_array()) malformed("notes", "is not a list");
    for (const Json& note : notes) out << importText(note);
    return out;
}

qint64 QuestionFile::answerAny() const {
    const Json& any = member(data_, "answer_any");
    if (!any.is_object()) return 0;
    const Json& n = member(any, "n");
    if (n.is_null()) return 0;
    if (!n.is_number_integer()) malformed("answer_any", "has an \"n\" that is not a whole number");
    return n.get<qint64>();
}

void QuestionFile::takeItems(const Json& reply) {
    Json changed = data_;
    changed["items"] = member(reply, "items");
    checkRows(changed);
    data_ = std::move(changed);
}

void QuestionFile::takeImport(Json reply) {
    // The import keeps its id even when a server leaves it out of the reply.
    if (!reply.contains("uuid")) reply["uuid"] = data_.value("uuid", Json());
    checkRows(reply);
    data_ = std::move(reply);
}

QCoro::Task<void> QuestionFile::edit(qint64 row, Json changes) {
    if (client_) {
        takeImport(co_await client_->questionImportEdit(uuid(), row, std::move(changes)));
        co_return;
    }
    // The request is built before the co_await: GCC 12 cannot keep a braced
    // list's backing array in a coroutine's frame ("array used as
    // initializer").
    Json request{{"op", "edit"}, {"items", member(data_, "items")}, {"row", row}, {"data", std::move(changes)}};
    const Json reply = co_await reader_->call(std::move(request));
    takeItems(reply);
}

QCoro::Task<void> QuestionFile::join(qint64 row) {
    if (client_) {
        takeImport(co_await client_->questionImportJoin(uuid(), row));
        co_return;
    }
    Json request{{"op", "join"}, {"items", member(data_, "items")}, {"row", row}};
    const Json reply = co_await reader_->call(std::move(request));
    takeItems(reply);
}

QCoro::Task<void> QuestionFile::discard() {
    if (client_) co_await client_->questionImportDiscard(uuid());
}

} // namespace qb
