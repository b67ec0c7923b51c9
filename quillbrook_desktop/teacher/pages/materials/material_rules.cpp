#include "quillbrook_desktop/teacher/pages/materials/material_rules.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qb {

const QStringList& materialFileTypes() {
    static const QStringList types{QStringLiteral("pdf"),  QStringLiteral("doc"),  QStringLiteral("docx"),
                                   QStringLiteral("ppt"),  QStringLiteral("pptx"), QStringLiteral("xls"),
                                   QStringLiteral("xlsx"), QStringLiteral("odt"),  QStringLiteral("odp"),
                                   QStringLiteral("epub"), QStringLiteral("txt"),  QStringLiteral("png"),
                                   QStringLiteral("jpg"),  QStringLiteral("jpeg")};
    return types;
}

QString materialFileFilter() {
    QStringList patterns;
    for (const QString& type : materialFileTypes()) patterns << QStringLiteral("*.") + type;
    return QStringLiteral("Documents, slides, e-books and pictures (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

std::optional<QString> materialFileRefusal(const QString& path, qint64 size) {
    // A file dialog can be made to hand back any file: the type is checked here too.
    if (!materialFileTypes().contains(QFileInfo(path).suffix().toLower()))
        return QStringLiteral("Choose a PDF, Word, PowerPoint, Excel, EPUB, text or picture file.");
    if (size > kMaxMaterialBytes) return QStringLiteral("That file is larger than 50 MB. Split it, or save it smaller.");
    return std::nullopt;
}

const QList<MaterialRight>& materialRights() {
    static const QList<MaterialRight> rights{
        {QStringLiteral("own"), QStringLiteral("Our own work (the school or I wrote it)")},
        {QStringLiteral("open"), QStringLiteral("Openly licensed or in the public domain")},
        {QStringLiteral("permitted"), QStringLiteral("The publisher allows us to share it with our students")}};
    return rights;
}

bool isMaterialLink(const QString& link) {
    static const QRegularExpression pattern(QStringLiteral(R"(^https?://\S+\.\S+)"));
    return pattern.match(link).hasMatch();
}

QList<TMaterial> shownMaterials(const QList<TMaterial>& all, bool mineOnly, const std::optional<StaffInfo>& staff,
                                const QString& search) {
    const QString words = search.trimmed().toLower();
    const std::optional<qint64> me = staff ? std::optional<qint64>(staff->id) : std::nullopt;
    QList<TMaterial> out;
    for (const TMaterial& m : all) {
        if (m.deleted) continue;
        if (mineOnly && m.createdBy != me) continue;
        if (!words.isEmpty() &&
            !(m.title + QLatin1Char(' ') + m.description.value_or(QString())).toLower().contains(words))
            continue;
        out.append(m);
    }
    return out;
}

QString materialFacts(const TMaterial& material, const QList<SchoolSubject>& subjects, const Roster& roster) {
    QStringList parts;
    if (material.subjectId) {
        QString name = QStringLiteral("Subject");
        for (const SchoolSubject& s : subjects)
            if (s.id == *material.subjectId) name = s.name;
        parts << name;
    }
    QStringList classes;
    for (qint64 id : material.classIds)
        if (const std::optional<RosterClass> known = roster.classOf(id)) classes << known->name;
    parts << classes.join(QStringLiteral(", "));
    if (!material.studentIds.isEmpty()) parts << QString::number(material.studentIds.size()) + QStringLiteral(" by name");
    parts << material.fileLabel().value_or(QString());
    parts << material.author.value_or(QString());
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" \u00B7 "));
}

std::optional<QString> applyMaterialSave(TMaterial& m, const MaterialSave& save, MaterialField* field) {
    m.title = save.title.trimmed();
    const QString description = save.description.trimmed();
    m.description = description.isEmpty() ? std::nullopt : std::optional<QString>(description);
    m.body = save.body.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(save.body);
    m.publish = save.publish;
    const QString trimmed = save.link.trimmed();
    const std::optional<QString> link = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    const bool linkChanged = link && link != save.openedLink;
    m.link = link;
    if (linkChanged) m.rights = save.rights;

    const auto refused = [field](MaterialField where, QString words) {
        if (field) *field = where;
        return std::optional<QString>(std::move(words));
    };
    if (m.title.isEmpty()) return refused(MaterialField::title, QStringLiteral("Give it a title."));
    if (m.classIds.isEmpty() && m.studentIds.isEmpty())
        return refused(MaterialField::audience, QStringLiteral("Choose a class or at least one student."));
    if (link && !isMaterialLink(*link))
        return refused(MaterialField::link,
                       QStringLiteral("That link is not a web address (it should start with https://)."));
    // Named as the teacher chose it: a note with a file is no book.
    if ((save.chosenFile || linkChanged) && !save.rights)
        return refused(MaterialField::rights, QStringLiteral("Say whose this %1 is before sharing it.")
                                                  .arg(m.kind == QLatin1String("book") ? QStringLiteral("book")
                                                                                        : QStringLiteral("note")));
    if (save.publish && !m.body && !save.chosenFile && !m.fileName && !m.link)
        return refused(MaterialField::content,
                       QStringLiteral("Write the note, add a file, or give the link to a free copy before publishing."));
    return std::nullopt;
}

} // namespace qb
