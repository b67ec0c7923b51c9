#pragma once

// A quick read of a stored question's JSON text for the lists of many
// questions: the fields that order, narrow and search them, taken straight
// from the text without building the record.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

struct ScannedQuestion {
    QString uuid;
    qint64 subjectId = 0;
    bool deleted = false;
    QString status = QStringLiteral("draft");
    std::optional<QString> topic;
    std::optional<QString> explanation;
    std::optional<QString> updatedAt; // the time's text
    QString stem;
    QStringList options; // the option bodies, in the text's order
    QStringList answers;
};

// Reads the plain form the program stores (TQuestion::toJson): a "uuid"
// text, then each field it reads of the kind toJson writes, or null, any
// other key skipped. Reading stops at a "subject_id" other than
// `onlySubject` (the subject's other fields then left unread). Gives none
// where the text is anything else (another kind, a repeated key, an escaped
// key, a fault of the JSON): TQuestion::fromJson then reads it, or fails.
// Texts are taken as the UTF-8 the program writes.
std::optional<ScannedQuestion> scanStoredQuestion(QByteArrayView json, std::optional<qint64> onlySubject = std::nullopt);

} // namespace qb
