#pragma once

#include "quillbrook/core/json.h"
#include "quillbrook/school/material_record.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace qb {

class AppDb;

// The materials in the account's app.db: school_materials (uuid, json),
// school_material_favourites (uuid, at) and school_material_saved (uuid,
// name, at, size, sha256). Library books ("book-" uuids) are kept beside the school's
// materials and outlive every school sync.
class MaterialStore {
public:
    // Creates the tables when they are missing.
    explicit MaterialStore(AppDb& db);

    std::optional<SchoolMaterial> byUuid(const QString& uuid);
    bool isFavourite(const QString& uuid);
    // Every stored material, unsorted.
    QList<SchoolMaterial> all();

    // The school sync's list, in one transaction: favourite and saved rows of
    // school materials not in the list go, every school material is
    // replaced by the list; library books and their rows stay.
    void replace(const QList<SchoolMaterial>& list);
    // The "materials" value of a "/school/sync" reply: entries that cannot be
    // read as materials are skipped; a value that is not a list changes
    // nothing.
    void replaceFromSync(const Json& materials);

    // Insert or replace.
    void put(const SchoolMaterial& material);
    void setFavourite(const QString& uuid, bool favourite, const QDateTime& at);

    // A saved file: its name in the materials folder and, for files saved
    // since they were recorded, its size and lower-case hex SHA-256.
    struct Saved {
        QString name;
        std::optional<qint64> size;
        std::optional<QString> sha256;
    };
    std::optional<Saved> saved(const QString& uuid);
    // The saved file's name in the materials folder, or none.
    std::optional<QString> savedName(const QString& uuid);
    void setSaved(const QString& uuid, const QString& name, const QDateTime& at,
                  std::optional<qint64> size = std::nullopt, std::optional<QString> sha256 = std::nullopt);
    void removeSaved(const QString& uuid);
    // Every material, favourite and saved row, library books too.
    void clear();

private:
    AppDb& db_;
};

} // namespace qb
