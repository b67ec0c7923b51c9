#include "quillbrook/school/material_store.h"

#include "quillbrook/core/storage/app_db.h"

#include <QLoggingCategory>
#include <QSet>

namespace qb {

Q_LOGGING_CATEGORY(lcMaterials, "qb.materials")

namespace {

const char* const kMaterialTables = R"sql(
CREATE TABLE IF NOT EXISTS school_materials (uuid TEXT PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS school_material_favourites (uuid TEXT PRIMARY KEY, at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS school_material_saved (uuid TEXT PRIMARY KEY, name TEXT NOT NULL, at TEXT NOT NULL);
)sql";

std::optional<SchoolMaterial> materialFromText(const QString& text) {
    try {
        return SchoolMaterial::fromJson(Json::parse(text.toStdString()));
    } catch (const std::exception& e) {
        qCWarning(lcMaterials) << "a stored material could not be read:" << e.what();
        return std::nullopt;
    }
}

// A school material's uuid, as SchoolMaterial::isBookUuid tells it: not
// beginning with "book-", case and all (LIKE would ignore the case).
const char* const kSchoolUuid = "substr(uuid, 1, 5) <> 'book-'";

QString materialJsonText(const SchoolMaterial& m) { return QString::fromStdString(m.toJson().dump()); }

} // namespace

MaterialStore::MaterialStore(AppDb& db) : db_(db) {
    Db& d = db_.db();
    d.script(kMaterialTables);
    // Size and digest came later; rows saved before them have neither.
    if (!d.scalar("SELECT 1 FROM pragma_table_info('school_material_saved') WHERE name = 'sha256'"))
        d.transact([&] {
            d.script("ALTER TABLE school_material_saved ADD COLUMN size INTEGER;"
                     "ALTER TABLE school_material_saved ADD COLUMN sha256 TEXT;");
        });
}

std::optional<SchoolMaterial> MaterialStore::byUuid(const QString& uuid) {
    Stmt stmt = db_.db().query("SELECT json FROM school_materials WHERE uuid = ?1", uuid);
    if (!stmt.next()) return std::nullopt;
    return materialFromText(stmt.text(0));
}

bool MaterialStore::isFavourite(const QString& uuid) {
    return db_.db().scalar("SELECT 1 FROM school_material_favourites WHERE uuid = ?1", uuid).has_value();
}

QList<SchoolMaterial> MaterialStore::all() {
    QList<SchoolMaterial> list;
    Stmt stmt = db_.db().query("SELECT json FROM school_materials ORDER BY rowid");
    while (stmt.next())
        if (auto m = materialFromText(stmt.text(0))) list.append(std::move(*m));
    return list;
}

void MaterialStore::replace(const QList<SchoolMaterial>& list) {
    QSet<QString> kept;
    for (const SchoolMaterial& m : list) kept.insert(m.uuid);
    Db& db = db_.db();
    db.transact([&] {
        // The rows of school materials that are no longer shared go with them.
        for (const char* table : {"school_material_favourites", "school_material_saved"}) {
            QStringList gone;
            Stmt rows = db.query(std::string("SELECT uuid FROM ") + table + " WHERE " + kSchoolUuid);
            while (rows.next())
                if (!kept.contains(rows.text(0))) gone.append(rows.text(0));
            for (const QString& uuid : gone) db.execute(std::string("DELETE FROM ") + table + " WHERE uuid = ?1", uuid);
        }
        // A file renamed by the school is another file: the one saved under
        // the old name is no longer this material's.
        for (const SchoolMaterial& m : list) {
            if (m.isLibraryBook() || !m.file) continue;
            const auto saved = this->saved(m.uuid);
            if (saved && m.file->storedName() != saved->name) removeSaved(m.uuid);
        }
        db.execute(std::string("DELETE FROM school_materials WHERE ") + kSchoolUuid);
        for (const SchoolMaterial& m : list) {
            if (m.isLibraryBook()) continue; // the school cannot replace a kept library book
            db.execute("INSERT OR REPLACE INTO school_materials (uuid, json) VALUES (?1, ?2)", m.uuid,
                       materialJsonText(m));
        }
    });
}

void MaterialStore::replaceFromSync(const Json& materials) {
    if (!materials.is_array()) return;
    QList<SchoolMaterial> list;
    for (const Json& entry : materials) {
        try {
            list.append(SchoolMaterial::fromJson(entry));
        } catch (const std::exception& e) {
            qCWarning(lcMaterials) << "a material of the school sync was skipped:" << e.what();
        }
    }
    replace(list);
}

void MaterialStore::put(const SchoolMaterial& material) {
    db_.db().execute("INSERT OR REPLACE INTO school_materials (uuid, json) VALUES (?1, ?2)", material.uuid,
                     materialJsonText(material));
}

void MaterialStore::setFavourite(const QString& uuid, bool favourite, const QDateTime& at) {
    if (favourite)
        db_.db().execute("INSERT OR REPLACE INTO school_material_favourites (uuid, at) VALUES (?1, ?2)", uuid,
                         isoUtc(at));
    else
        db_.db().execute("DELETE FROM school_material_favourites WHERE uuid = ?1", uuid);
}

std::optional<MaterialStore::Saved> MaterialStore::saved(const QString& uuid) {
    Stmt stmt = db_.db().query("SELECT name, size, sha256 FROM school_material_saved WHERE uuid = ?1", uuid);
    if (!stmt.next()) return std::nullopt;
    return Saved{stmt.text(0), stmt.optInt64(1), stmt.optText(2)};
}

std::optional<QString> MaterialStore::savedName(const QString& uuid) {
    if (auto file = saved(uuid)) return file->name;
    return std::nullopt;
}

void MaterialStore::setSaved(const QString& uuid, const QString& name, const QDateTime& at,
                             std::optional<qint64> size, std::optional<QString> sha256) {
    db_.db().execute(
        "INSERT OR REPLACE INTO school_material_saved (uuid, name, at, size, sha256) VALUES (?1, ?2, ?3, ?4, ?5)",
        uuid, name, isoUtc(at), size, sha256);
}

void MaterialStore::removeSaved(const QString& uuid) {
    db_.db().execute("DELETE FROM school_material_saved WHERE uuid = ?1", uuid);
}

void MaterialStore::clear() {
    db_.db().transact([&] {
        db_.db().script("DELETE FROM school_materials; DELETE FROM school_material_favourites; "
                        "DELETE FROM school_material_saved;");
    });
}

} // namespace qb
