#pragma once

#include "quillbrook/teacher/material_records.h"
#include "quillbrook/teacher/teacher_app.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// The largest file a note or book may carry; a file of exactly this size is taken.
constexpr qint64 kMaxMaterialBytes = 50LL * 1024 * 1024;

// The extensions a material's file may have, and the file dialog's filter.
const QStringList& materialFileTypes();
QString materialFileFilter();
// Why a chosen file is refused (its type, then its size), or none.
std::optional<QString> materialFileRefusal(const QString& path, qint64 size);

// The rights choices: "own", "open", "permitted", with their labels.
struct MaterialRight {
    QString key;
    QString label;
};
const QList<MaterialRight>& materialRights();

// Whether a trimmed link is a web address (http or https, a point after the
// scheme; the scheme in small letters).
bool isMaterialLink(const QString& link);

// The materials the list shows, in the given order: none deleted; with
// mineOnly, those created by the staff account (without one: those with no
// creator); with a search, those whose title and description hold it.
QList<TMaterial> shownMaterials(const QList<TMaterial>& all, bool mineOnly, const std::optional<StaffInfo>& staff,
                                const QString& search);

// The card's line of facts: subject, known classes, students by name, the
// file label and the author, joined with " · ".
QString materialFacts(const TMaterial& material, const QList<SchoolSubject>& subjects, const Roster& roster);

// What the editor hands the save: the boxes as typed, the file chosen in
// this visit, the rights choice and the link the page was opened with.
struct MaterialSave {
    QString title;
    QString description;
    QString body;
    QString link;
    std::optional<QString> chosenFile;
    std::optional<QString> rights;
    std::optional<QString> openedLink;
    bool publish = false;
};

// The part of the editor a refused save needs filled in.
enum class MaterialField { title, audience, link, rights, content };

// Copies the boxes into the working copy (title trimmed; description
// trimmed or none; body as typed or none; the link trimmed or none, with
// the rights choice taken only when the link changed) and gives the first
// failing check's words, or none when it may be saved; `field`, when given,
// is set to the part of the editor those words are about.
std::optional<QString> applyMaterialSave(TMaterial& material, const MaterialSave& save, MaterialField* field = nullptr);

} // namespace qb
