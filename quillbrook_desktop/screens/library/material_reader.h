#pragma once

#include "quillbrook/school/material_record.h"
#include "quillbrook/ui/view.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qb {

class StudyApp;

// The kind word of a material: "Free book", "Book" or "Note".
QString materialKindWord(const SchoolMaterial& material);
// The one-line description of a material in the notes list.
QString whatItIs(const SchoolMaterial& material);

// What the reader works out of a material before it shows it.
struct ReaderFile {
    QString extension;  // upper case
    QString exportName; // the name offered for a copy
    // Whether the system may be asked to open a file of this extension: only
    // documents and media, never a program, script or launcher.
    bool openable = false;

    static ReaderFile of(const SchoolMaterial& material, const std::optional<QString>& savedPath);
};

// The status line under the file's name in the reader's file panel.
QString fileStatusLine(const SchoolMaterial& material, bool saved, bool downloading,
                       std::optional<double> progress);

// The full-window page of one material: its cover, description, file panel
// with download, open and export, and its written note. Rebuilds with every
// change of StudyApp; a material gone from the store shows so.
class MaterialReader : public View {
    Q_OBJECT
public:
    explicit MaterialReader(QString uuid, QWidget* parent = nullptr);

    const QString& uuid() const { return uuid_; }
    const std::optional<QString>& error() const { return error_; }

    QCoro::Task<void> download();
    QCoro::Task<void> open();
    QCoro::Task<void> exportCopy();

    // How files are handed to the system's default program; tests record.
    // A null function restores the system's.
    using FileLauncher = std::function<bool(const QUrl&)>;
    static void setFileLauncher(FileLauncher launcher);

protected:
    void rebuild() override;

private:
    QWidget* filePanel(StudyApp& app, const SchoolMaterial& material, const std::optional<QString>& savedPath);

    QString uuid_;
    std::optional<QString> error_;
    QWidget* content_ = nullptr;
};

} // namespace qb
