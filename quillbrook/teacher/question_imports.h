#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/core/qbm/qbm_document.h"
#include "quillbrook/teacher/question_reader.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace qb {

class ApiClient;

// Text of an import that went into no question, and why ("header",
// "instruction", "passage", "unplaced", "key" or "guide").
struct ImportUnused {
    QString text;
    QString why;
    friend bool operator==(const ImportUnused&, const ImportUnused&) = default;
};

// One import of questions under review: read by a server (kept there under
// its uuid, changed and accepted there) or by the question reader on this
// computer (kept only here, in memory). Its views read `data` each time; a
// member of the wrong JSON kind fails the view that reads it (JsonError).
class QuestionFile {
public:
    // Read by a server through `client`.
    QuestionFile(std::shared_ptr<ApiClient> client, Json data, bool onExamServer,
                 std::optional<qint64> subjectId = std::nullopt);
    // Read here by `reader`.
    QuestionFile(QuestionReader reader, Json data, std::optional<qint64> subjectId = std::nullopt);

    ApiClient* client() const { return client_.get(); }
    const std::shared_ptr<ApiClient>& sharedClient() const { return client_; }
    const std::optional<QuestionReader>& reader() const { return reader_; }
    const Json& data() const { return data_; }
    bool onExamServer() const { return onExamServer_; }
    // The subject chosen when the file was read: rows without their own take it.
    const std::optional<qint64>& subjectId() const { return subjectId_; }

    QList<Json> items() const;
    QString uuid() const;
    QMap<QString, Json> groups() const;
    QMap<QString, QByteArray> pngs() const;
    // The pictures keyed "imp-<name>" as the review's markup looks them up.
    DiagramMap diagrams() const;
    QList<ImportUnused> unused() const;
    QStringList notes() const;
    qint64 answerAny() const;

    // Change one row, or join it to the question before it, where the import
    // was read; `data` is unchanged when that fails.
    QCoro::Task<void> edit(qint64 row, Json changes);
    QCoro::Task<void> join(qint64 row);
    // Drops a server's import; nothing for one read here.
    QCoro::Task<void> discard();

private:
    void takeItems(const Json& reply);
    void takeImport(Json reply);

    std::shared_ptr<ApiClient> client_;
    std::optional<QuestionReader> reader_;
    Json data_;
    bool onExamServer_ = false;
    std::optional<qint64> subjectId_;
};

// An import item's "row": none when it is missing or not a number; a
// number that is not whole or does not fit fails (JsonError). A file whose
// rows fail is refused when it is read or changed, as "The file could not
// be read." (ApiException 422).
std::optional<qint64> importRow(const Json& item);

// A JSON value as text: a text as it stands, null as empty, anything else
// in its JSON form.
QString importText(const Json& value);

} // namespace qb
