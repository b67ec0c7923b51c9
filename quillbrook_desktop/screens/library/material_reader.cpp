#include "quillbrook_desktop/screens/library/material_reader.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/qbm/qbm_view.h"
#include "quillbrook/ui/back_gestures.h"
#include "quillbrook/ui/dialogs.h"
#include "quillbrook/ui/icon.h"
#include "quillbrook/ui/message_toast.h"
#include "quillbrook/ui/page_stack.h"
#include "quillbrook_desktop/data/app_scope.h"
#include "quillbrook_desktop/screens/library/library_parts.h"
#include "quillbrook_desktop/theme/desk_theme.h"
#include "quillbrook_desktop/theme/styled_label.h"
#include "quillbrook_desktop/widgets/panels.h"
#include "quillbrook_desktop/widgets/file_chooser.h"
#include "quillbrook_desktop/widgets/qbm_style.h"
#include "quillbrook_desktop/widgets/web_links.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace qb {

namespace {

MaterialReader::FileLauncher& fileLauncher() {
    static MaterialReader::FileLauncher launcher;
    return launcher;
}

bool launchFile(const QUrl& url) {
    if (fileLauncher()) return fileLauncher()(url);
    return QDesktopServices::openUrl(url);
}

// Documents and media the system may open; anything else a student saved
// (a program, a script, a launcher) is only ever copied.
const QStringList& openableExtensions() {
    static const QStringList list{
        QStringLiteral("pdf"),  QStringLiteral("epub"), QStringLiteral("txt"),  QStringLiteral("rtf"),
        QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("odt"),  QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("odp"),  QStringLiteral("xls"),  QStringLiteral("xlsx"),
        QStringLiteral("ods"),  QStringLiteral("csv"),  QStringLiteral("png"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("webp"), QStringLiteral("mp3"),
        QStringLiteral("m4a"),  QStringLiteral("wav"),  QStringLiteral("ogg"),  QStringLiteral("mp4"),
        QStringLiteral("webm")};
    return list;
}

bool hasLink(const SchoolMaterial& m) { return m.link && !m.link->trimmed().isEmpty(); }

QString hostOf(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url.host();
}

} // namespace

QString materialKindWord(const SchoolMaterial& m) {
    if (m.isLibraryBook()) return QStringLiteral("Free book");
    if (m.isBook()) return QStringLiteral("Book");
    return QStringLiteral("Note");
}

QString whatItIs(const SchoolMaterial& m) {
    QStringList parts{materialKindWord(m)};
    if (m.subject && !m.subject->isEmpty()) parts.append(*m.subject);
    if (m.file) {
        parts.append(m.file->label());
    } else if (m.isLibraryBook() && m.sizeLabel()) {
        parts.append(m.formatLabel() + QStringLiteral(" · ") + *m.sizeLabel());
    } else if (hasLink(m)) {
        const auto host = m.linkHost();
        parts.append(QStringLiteral("Free copy on ") + host.value_or(QString()));
    }
    if (m.author && !m.author->isEmpty()) parts.append(*m.author);
    return parts.join(QStringLiteral(" · "));
}

ReaderFile ReaderFile::of(const SchoolMaterial& m, const std::optional<QString>& savedPath) {
    ReaderFile out;
    if (m.file) {
        out.extension = m.file->extension().toUpper();
    } else if (savedPath && savedPath->contains(QLatin1Char('.'))) {
        out.extension = savedPath->mid(savedPath->lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    } else {
        out.extension = QStringLiteral("PDF");
    }
    if (m.file) {
        // Only the name: a server's text never chooses the folder.
        out.exportName = QFileInfo(m.file->name).fileName();
    }
    if (out.exportName.isEmpty()) {
        static const QRegularExpression notKept(QStringLiteral("[^A-Za-z0-9 _-]"));
        QString base = QString(m.title).remove(notKept).trimmed();
        // A title with nothing left still gets a visible name.
        if (base.isEmpty()) base = QStringLiteral("material");
        out.exportName = base + QLatin1Char('.') + out.extension.toLower();
    }
    // What is opened is the saved file, so its own name decides: a record
    // renamed since the file was saved must not turn a saved program into
    // something the system is asked to run.
    QString opened = out.extension.toLower();
    if (savedPath) {
        const QString fileName = QFileInfo(*savedPath).fileName();
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        opened = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    }
    out.openable = openableExtensions().contains(opened);
    return out;
}

QString fileStatusLine(const SchoolMaterial& m, bool saved, bool downloading, std::optional<double> progress) {
    if (saved) return QStringLiteral("Saved on this computer: it opens with no internet");
    if (downloading && progress)
        return QStringLiteral("Downloading… ") + QString::number(int(std::round(*progress * 100))) + QLatin1Char('%');
    if (m.file) return m.file->label() + QStringLiteral(" · download it to keep it offline");
    if (const auto size = m.sizeLabel())
        return m.formatLabel() + QStringLiteral(" · ") + *size + QStringLiteral(" · download it to keep it offline");
    return QStringLiteral("Download it to keep it offline, or open the site");
}

void MaterialReader::setFileLauncher(FileLauncher launcher) { fileLauncher() = std::move(launcher); }

MaterialReader::MaterialReader(QString uuid, QWidget* parent) : View(parent), uuid_(std::move(uuid)) {
    new BackGestures(this);
    setObjectName(QStringLiteral("materialReader"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    markNeedsRebuild();
}

void MaterialReader::rebuild() {
    StudyApp& app = AppScope::of(this);
    const std::optional<SchoolMaterial> found = app.materials().byUuid(uuid_);

    delete content_;
    content_ = new QWidget;
    auto* page = new QVBoxLayout(content_);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The app bar.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("readerBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 20, 10);
    barRow->setSpacing(10);
    auto* back = libraryIconButton(QStringLiteral("arrow_back"), QColor::fromRgba(library::kInk), 24,
                                   QStringLiteral("Back"), QStringLiteral("readerBack"));
    connect(back, &QToolButton::clicked, this, guard([this](auto&&...) {
                if (PageStack* stack = PageStack::of(this); stack && stack->top() == this) stack->pop();
            }, "close the reader"));
    barRow->addWidget(back);
    page->addWidget(bar);

    if (!found) {
        barRow->addStretch(1);
        auto* gone = new StyledLabel(QStringLiteral("This is no longer shared with you."), Qb::text());
        gone->setObjectName(QStringLiteral("materialGone"));
        gone->setAlignment(Qt::AlignCenter);
        page->addWidget(gone, 1);
        layout()->addWidget(content_);
        return;
    }
    const SchoolMaterial& m = *found;
    const bool favourite = app.materials().isFavourite(m.uuid);
    const std::optional<QString> savedPath = app.materialFile(m);
    const ReaderFile file = ReaderFile::of(m, savedPath);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new StyledLabel(m.title, Qb::title());
    title->setObjectName(QStringLiteral("readerTitle"));
    title->setElide(Qt::ElideRight);
    titles->addWidget(title);
    QStringList line{materialKindWord(m)};
    if (m.subject && !m.subject->isEmpty()) line.append(*m.subject);
    if (m.author && !m.author->isEmpty())
        line.append((m.isLibraryBook() ? QStringLiteral("by ") : QStringLiteral("from ")) + *m.author);
    auto* sub = new StyledLabel(line.join(QStringLiteral(" · ")), Qb::small());
    sub->setObjectName(QStringLiteral("readerLine"));
    titles->addWidget(sub);
    barRow->addLayout(titles, 1);
    auto* star = libraryButton(favourite ? QStringLiteral("In Favourites") : QStringLiteral("Add to Favourites"),
                               favourite ? QStringLiteral("star") : QStringLiteral("star_border"),
                               int(ButtonKind::text), QStringLiteral("readerFavourite"),
                               QColor::fromRgba(favourite ? library::kAmber : library::kGrey));
    connect(star, &QPushButton::clicked, this, guard([this, m, favourite](auto&&...) {
                AppScope::read(this).setFavourite(m, !favourite);
            }, "favourite a material"));
    barRow->addWidget(star);

    // The body: a centred list at most 900 px wide.
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("readerBody"));
    list->setMaximumWidth(900);
    auto* items = new QVBoxLayout(list);
    items->setContentsMargins(0, 20, 0, 36);
    items->setSpacing(16);
    if (m.coverUrl && !m.coverUrl->trimmed().isEmpty()) items->addWidget(new BookCover(m.coverUrl, 140, 176), 0, Qt::AlignLeft);
    if (m.description && !m.description->isEmpty()) {
        auto* description = new StyledLabel(*m.description, Qb::text());
        description->setObjectName(QStringLiteral("readerDescription"));
        description->setWordWrap(true);
        items->addWidget(description);
    }
    if (m.readUrl && !m.readUrl->trimmed().isEmpty()) {
        QString host = hostOf(*m.readUrl);
        if (host.startsWith(QLatin1String("www."))) host = host.mid(4);
        auto* read = libraryButton(QStringLiteral("Read online at ") + (host.isEmpty() ? QStringLiteral("the publisher") : host),
                                   QStringLiteral("chrome_reader_mode"), int(ButtonKind::outlined),
                                   QStringLiteral("readOnline"));
        const QString address = *m.readUrl;
        connect(read, &QPushButton::clicked, this, guard([address](auto&&...) { WebLinks::open(address); }, "read online"));
        items->addWidget(read, 0, Qt::AlignLeft);
    }
    if (m.file || hasLink(m)) items->addWidget(filePanel(app, m, savedPath));
    if (error_) {
        auto* error = new StyledLabel(*error_, Qb::small(QColor::fromRgba(library::kRed)));
        error->setObjectName(QStringLiteral("readerError"));
        error->setWordWrap(true);
        items->addWidget(error);
    }
    if (m.body && !m.body->isEmpty()) {
        auto* body = new QbmView(*m.body);
        body->setObjectName(QStringLiteral("readerNote"));
        TextStyle style = Qb::text().withSize(15.5).withHeight(1.6);
        body->setBaseStyle(qbmStyle(style));
        body->setSelectable(true);
        items->addWidget(new Panel(body));
    }
    items->addStretch(1);
    Q_UNUSED(file);

    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(32, 0, 32, 0);
    centreRow->addStretch(0);
    centreRow->addWidget(list, 1);
    centreRow->addStretch(0);
    centreRow->setAlignment(list, Qt::AlignHCenter);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("readerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(centre);
    page->addWidget(scroll, 1);
    layout()->addWidget(content_);
}

QWidget* MaterialReader::filePanel(StudyApp& app, const SchoolMaterial& m, const std::optional<QString>& savedPath) {
    const bool saved = savedPath.has_value();
    const bool downloading = app.downloading().contains(m.uuid);
    std::optional<double> progress;
    if (app.downloadProgress().contains(m.uuid)) progress = app.downloadProgress().value(m.uuid);

    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(new Icon(m.isBook() ? QStringLiteral("menu_book") : QStringLiteral("description"), 30,
                            QColor::fromRgba(library::kBlue)));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString name = m.file ? m.file->name : QStringLiteral("A free copy on ") + m.linkHost().value_or(QString());
    auto* nameLabel = new StyledLabel(name, Qb::title());
    nameLabel->setObjectName(QStringLiteral("fileName"));
    nameLabel->setElide(Qt::ElideMiddle);
    texts->addWidget(nameLabel);
    auto* status = new StyledLabel(fileStatusLine(m, saved, downloading, progress),
                                   Qb::small(QColor::fromRgba(saved ? library::kGreenInk : library::kGrey)));
    status->setObjectName(QStringLiteral("fileStatus"));
    texts->addWidget(status);
    row->addLayout(texts, 1);

    if (downloading) {
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("downloadProgress"));
        bar->setTextVisible(false);
        bar->setFixedSize(120, 6);
        if (progress) {
            bar->setRange(0, 1000);
            bar->setValue(int(std::round(*progress * 1000)));
        } else {
            bar->setRange(0, 0);
        }
        row->addWidget(bar);
    } else if (!saved) {
        auto* get = libraryButton(QStringLiteral("Download"), QStringLiteral("download"), int(ButtonKind::filled),
                                  QStringLiteral("download"));
        connect(get, &QPushButton::clicked, this, guard([this](auto&&...) { spawn(download(), "download"); }, "download"));
        row->addWidget(get);
        if (hasLink(m)) {
            auto* site = libraryButton(QStringLiteral("Open the site"), QStringLiteral("language"),
                                       int(ButtonKind::outlined), QStringLiteral("openSite"));
            const QString link = *m.link;
            connect(site, &QPushButton::clicked, this, guard([link](auto&&...) { WebLinks::open(link); }, "open the site"));
            row->addWidget(site);
        }
    } else {
        const ReaderFile file = ReaderFile::of(m, savedPath);
        if (file.openable) {
            auto* open = libraryButton(QStringLiteral("Open"), {}, int(ButtonKind::filled), QStringLiteral("openFile"));
            connect(open, &QPushButton::clicked, this, guard([this](auto&&...) { spawn(this->open(), "open"); }, "open"));
            row->addWidget(open);
        }
        auto* copy = libraryButton(QStringLiteral("Save a copy"), {}, int(ButtonKind::outlined), QStringLiteral("saveCopy"));
        connect(copy, &QPushButton::clicked, this, guard([this](auto&&...) { spawn(exportCopy(), "save a copy"); }, "save a copy"));
        row->addWidget(copy);
        auto* bin = libraryIconButton(QStringLiteral("delete"), QColor::fromRgba(library::kGrey), 22,
                                      QStringLiteral("Remove from Saved"), QStringLiteral("removeSaved"));
        connect(bin, &QToolButton::clicked, this, guard([this, m](auto&&...) { AppScope::read(this).removeSaved(m); }, "remove"));
        row->addWidget(bin);
    }
    auto* panel = new Panel(inner);
    panel->setObjectName(QStringLiteral("filePanel"));
    return panel;
}

QCoro::Task<void> MaterialReader::download() {
    QPointer<MaterialReader> self(this);
    StudyApp& app = AppScope::read(this);
    const std::optional<SchoolMaterial> found = app.materials().byUuid(uuid_);
    if (!found) co_return;
    const SchoolMaterial m = *found;
    if (m.isLibraryBook() && m.sizeLabel()) {
        const QString size = *m.sizeLabel();
        auto* dialog = new QDialog(window());
        dialog->setObjectName(QStringLiteral("downloadBookDialog"));
        dialog->setWindowTitle(QStringLiteral("Download this book?"));
        auto* column = new QVBoxLayout(dialog);
        column->setContentsMargins(24, 24, 24, 18);
        column->setSpacing(16);
        column->addWidget(new StyledLabel(QStringLiteral("Download this book?"), Qb::title(), dialog));
        QString text = m.title + QStringLiteral(" is ") + size +
                       QStringLiteral(". It uses that much of your data, and stays on this computer in Saved so you "
                                      "can read it with no internet.");
        if (m.readUrl && !m.readUrl->trimmed().isEmpty())
            text += QStringLiteral("\n\nTo save data, read it online instead, a chapter at a time.");
        auto* body = new StyledLabel(text, Qb::text(), dialog);
        body->setObjectName(QStringLiteral("downloadBookText"));
        body->setWordWrap(true);
        body->setFixedWidth(440);
        column->addWidget(body);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        auto* notNow = libraryButton(QStringLiteral("Not now"), {}, int(ButtonKind::text), QStringLiteral("notNow"));
        auto* yes = libraryButton(QStringLiteral("Download ") + size, {}, int(ButtonKind::filled),
                                  QStringLiteral("confirmDownload"));
        actions->addWidget(notNow);
        actions->addWidget(yes);
        column->addLayout(actions);
        QObject::connect(notNow, &QPushButton::clicked, dialog, &QDialog::reject);
        QObject::connect(yes, &QPushButton::clicked, dialog, &QDialog::accept);
        auto asked = awaitDialog(dialog);
        const int result = co_await std::move(asked);
        if (result != QDialog::Accepted || !self) co_return;
    }
    error_.reset();
    markNeedsRebuild();
    std::optional<QString> failure;
    try {
        auto fetching = app.fetchMaterial(m);
        co_await std::move(fetching);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        // A disk error and the like end the download with no message.
    }
    if (!self || !failure) co_return;
    error_ = failure;
    markNeedsRebuild();
}

QCoro::Task<void> MaterialReader::open() {
    StudyApp& app = AppScope::read(this);
    const std::optional<SchoolMaterial> found = app.materials().byUuid(uuid_);
    if (!found) co_return;
    const std::optional<QString> path = app.materialFile(*found);
    if (!path) co_return;
    const ReaderFile file = ReaderFile::of(*found, path);
    if (!file.openable) co_return;
    bool opened = false;
    try {
        opened = launchFile(QUrl::fromLocalFile(*path));
    } catch (...) {
        co_return; // a launcher that fails outright shows nothing
    }
    if (opened) co_return;
    error_ = QStringLiteral("No program on this computer opens ") + file.extension + QStringLiteral(" files. Use ") +
             QLatin1Char('"') + QStringLiteral("Save a copy") + QLatin1Char('"') +
             QStringLiteral(" and open it elsewhere.");
    markNeedsRebuild();
}

QCoro::Task<void> MaterialReader::exportCopy() {
    QPointer<MaterialReader> self(this);
    StudyApp& app = AppScope::read(this);
    const std::optional<SchoolMaterial> found = app.materials().byUuid(uuid_);
    if (!found) co_return;
    const std::optional<QString> path = app.materialFile(*found);
    if (!path) co_return;
    const ReaderFile file = ReaderFile::of(*found, path);

    FileChoice choice;
    choice.mode = FileChoice::Mode::save;
    choice.title = QStringLiteral("Save a copy");
    choice.suggestedName = file.exportName;
    choice.dialogName = QStringLiteral("saveCopyDialog");
    auto asked = FileChooser::choose(this, choice);
    const std::optional<QString> chosen = co_await std::move(asked);
    if (!chosen) co_return;
    const QString target = *chosen;
    if (target.isEmpty()) co_return;
    // The dialog asked before replacing a file.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(*path).absoluteFilePath()) co_return;
    if (QFile::exists(target) && !QFile::remove(target)) co_return;
    if (!QFile::copy(*path, target)) co_return; // a failed copy shows no message
    if (!self) co_return;
    showMessageToast(QStringLiteral("A copy is in ") + target, this);
}

} // namespace qb
