#include "quillbrook/school/material_record.h"

#include "quillbrook/core/size_text.h"
#include "quillbrook/knowledge/knowledge_records.h"
#include "quillbrook/school/material_names.h"

#include <QUrl>

#include <cmath>
#include <limits>

namespace qb {
namespace {

constexpr qint64 kMiB = 1048576;

std::optional<QString> materialText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

std::optional<qint64> materialWhole(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number()) return std::nullopt;
    if (found->is_number_integer()) return found->get<qint64>();
    const double value = found->get<double>();
    if (!std::isfinite(value) || std::abs(value) > 9e15) return std::nullopt;
    return qint64(std::llround(value));
}

void putIf(Json& json, const char* key, const std::optional<QString>& value) {
    if (value) json[key] = *value;
}

void putIf(Json& json, const char* key, const std::optional<qint64>& value) {
    if (value) json[key] = *value;
}

} // namespace

// ---- MaterialFile ----------------------------------------------------------------

QString MaterialFile::extension() const {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QStringLiteral("bin");
    const QString ext = name.mid(dot + 1).toLower();
    return isFileExtension(ext) ? ext : QStringLiteral("bin");
}

QString MaterialFile::label() const {
    QString amount;
    if (size < kMiB) amount = kilobytesText(size);
    else amount = QString::number(double(size) / double(kMiB), 'f', 1) + QStringLiteral(" MB");
    return extension().toUpper() + QStringLiteral(" · ") + amount;
}

std::optional<QString> MaterialFile::storedName() const {
    if (!isSha256Hex(sha256)) return std::nullopt;
    return sha256 + QLatin1Char('.') + extension();
}

Json MaterialFile::toJson() const { return Json{{"name", name}, {"mime", mime}, {"size", size}, {"sha256", sha256}}; }

MaterialFile MaterialFile::fromJson(const Json& json) {
    MaterialFile file;
    if (!json.is_object()) return file;
    file.name = materialText(json, "name").value_or(file.name);
    file.mime = materialText(json, "mime").value_or(file.mime);
    file.size = std::max<qint64>(0, materialWhole(json, "size").value_or(0));
    file.sha256 = materialText(json, "sha256").value_or(QString());
    return file;
}

// ---- SchoolMaterial --------------------------------------------------------------

QString SchoolMaterial::formatLabel() const {
    if (file) return file->extension().toUpper();
    if (link && link->contains(QLatin1String("epub"))) return QStringLiteral("EPUB");
    return QStringLiteral("PDF");
}

std::optional<QString> SchoolMaterial::linkHost() const {
    if (!link) return std::nullopt;
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return url.host();
}

std::optional<QString> SchoolMaterial::sizeLabel() const {
    qint64 size = bytes.value_or(0);
    if (size <= 0 && file) size = file->size;
    if (size <= 0) return std::nullopt;
    if (size >= kMiB) return QString::number(std::llround(double(size) / double(kMiB))) + QStringLiteral(" MB");
    return kilobytesText(size);
}

Json SchoolMaterial::toJson() const {
    Json json{{"uuid", uuid}, {"version", version}, {"kind", kind}, {"title", title}};
    putIf(json, "description", description);
    putIf(json, "subject_id", subjectId);
    putIf(json, "subject", subject);
    putIf(json, "body", body);
    putIf(json, "link", link);
    if (file) json["file"] = file->toJson();
    putIf(json, "author", author);
    if (publishedAt) json["published_at"] = isoUtc(*publishedAt);
    putIf(json, "read_url", readUrl);
    putIf(json, "bytes", bytes);
    putIf(json, "cover_url", coverUrl);
    return json;
}

SchoolMaterial SchoolMaterial::fromJson(const Json& json) {
    if (!json.is_object()) throw JsonError("uuid", "a material is not an object");
    SchoolMaterial m;
    m.uuid = readString(json, "uuid");
    const qint64 version = materialWhole(json, "version").value_or(1);
    if (version < 0 || version > std::numeric_limits<int>::max())
        throw JsonError("version", "a material's version is out of range");
    m.version = int(version);
    m.kind = materialText(json, "kind").value_or(m.kind);
    m.title = materialText(json, "title").value_or(QString());
    m.description = materialText(json, "description");
    m.subjectId = materialWhole(json, "subject_id");
    m.subject = materialText(json, "subject");
    m.body = materialText(json, "body");
    m.link = materialText(json, "link");
    if (const auto file = json.find("file"); file != json.end() && file->is_object())
        m.file = MaterialFile::fromJson(*file);
    m.author = materialText(json, "author");
    if (const auto at = materialText(json, "published_at")) m.publishedAt = parseIso(*at);
    m.readUrl = materialText(json, "read_url");
    m.bytes = materialWhole(json, "bytes");
    m.coverUrl = materialText(json, "cover_url");
    return m;
}

SchoolMaterial toMaterial(const KbBook& book) {
    SchoolMaterial m;
    m.uuid = book.uuid();
    m.version = 1;
    m.kind = QStringLiteral("book");
    m.title = book.title;
    QStringList description;
    if (book.about) description << *book.about;
    if (!book.licence.isEmpty())
        description << QStringLiteral("Free under the %1, from %2.").arg(book.licence, book.host);
    if (!description.isEmpty()) m.description = description.join(QStringLiteral("\n\n"));
    m.subjectId = book.subjectId;
    m.subject = book.subject;
    if (!book.downloadUrl.isEmpty()) m.link = book.downloadUrl;
    m.author = book.author;
    if (!book.readUrl.isEmpty()) m.readUrl = book.readUrl;
    m.bytes = book.bytes;
    m.coverUrl = book.coverUrl;
    return m;
}

} // namespace qb
