#pragma once

#include "quillbrook/core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace qb {

struct KbBook;

// The file of a school material. JSON: "name", "mime", "size", "sha256".
struct MaterialFile {
    QString name = QStringLiteral("file");
    QString mime = QStringLiteral("application/octet-stream");
    qint64 size = 0;      // bytes
    QString sha256;       // lower-case hex, empty when unknown

    // The lower-cased text after the name's last "."; "bin" when there is
    // none or it is not 1 to 5 of a-z and 0-9.
    QString extension() const;
    // "PDF · 340 KB", "PDF · 2.4 MB".
    QString label() const;
    // sha256 + "." + extension: the name the file is saved under. None when
    // the digest is not 64 lower-case hex digits, so a server's text never
    // becomes a path.
    std::optional<QString> storedName() const;

    Json toJson() const;
    static MaterialFile fromJson(const Json& json);
};

// A school material, or a library book the student kept. Stored as JSON in
// table school_materials with the keys of the service.
struct SchoolMaterial {
    QString uuid;                    // library books: "book-" + the book id
    int version = 1;
    QString kind = QStringLiteral("note"); // "book", "note", "link" or "file"
    QString title;
    std::optional<QString> description;
    std::optional<qint64> subjectId;
    std::optional<QString> subject;
    std::optional<QString> body;     // the markup of a written note
    std::optional<QString> link;     // the address of the file or page
    std::optional<MaterialFile> file;
    std::optional<QString> author;
    std::optional<QDateTime> publishedAt;
    std::optional<QString> readUrl;
    std::optional<qint64> bytes;
    std::optional<QString> coverUrl;

    static bool isBookUuid(const QString& uuid) { return uuid.startsWith(QLatin1String("book-")); }
    bool isLibraryBook() const { return isBookUuid(uuid); }

    // The file's extension in capitals; else "EPUB" when the link holds
    // "epub"; else "PDF".
    QString formatLabel() const;
    bool isBook() const { return kind == QLatin1String("book"); }
    // The link's host, when there is a link that parses with a host.
    std::optional<QString> linkHost() const;
    // From bytes, else the file's size: whole MB from 1 MiB up, else whole
    // KB; none when neither is above 0.
    std::optional<QString> sizeLabel() const;

    Json toJson() const;
    // "uuid" is required (JsonError otherwise); the rest take defaults.
    static SchoolMaterial fromJson(const Json& json);
};

// A library book as a material: kind "book", version 1, no file, its
// download address as the link.
SchoolMaterial toMaterial(const KbBook& book);

} // namespace qb
