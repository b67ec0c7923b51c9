// The materials of StudyApp: the school's materials and the library books
// the student kept, their favourites and their saved files.

#include "quillbrook/app/study_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/school/material_names.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace qb {

namespace {

const QString kNothingToDownload = QStringLiteral("There is nothing to download: the note is here to read.");
const QString kNotWhole = QStringLiteral("That download did not arrive whole. Try again.");
const QString kBookStopped =
    QStringLiteral("The download stopped: the internet went. Try again when you are connected.");
const QString kNoWayToSchool =
    QStringLiteral("Connect to the internet, or to your school's network, to download this.");

const QString kNotSaved = QStringLiteral("The file could not be saved on this computer.");

// A file whose size nobody vouched for (a book or a link) is taken up to this.
constexpr qint64 kLargestLinkedFile = qint64(4) * 1024 * 1024 * 1024;

// The digest of a file, read in pieces: a download is never held whole.
QString sha256HexOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

// Where a download of `uuid` is streamed before it is checked and moved into
// place; the folder is made when missing.
QString downloadPart(const QString& folder, const QString& uuid) {
    if (!DurableFile::makeFolder(folder)) throw ApiException(0, kNotSaved);
    return QDir(folder).filePath(uuid + QStringLiteral(".part"));
}

// Moves a finished download over `name` in the folder.
void placeMaterialFile(const QString& folder, const QString& part, const QString& name) {
    const QString target = QDir(folder).filePath(name);
    // The names come from checked parts only; this is the last guard.
    if (QFileInfo(target).absolutePath() != QFileInfo(folder).absoluteFilePath()) throw ApiException(0, kNotWhole);
    // One rename over the old file, synced with its folder: app.db records the
    // name next, and must never name a missing or short file.
    if (!DurableFile::replace(part, target)) throw ApiException(0, kNotSaved);
}

bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// The digest a saved file must have: the one recorded when it was saved or,
// for a school file saved before digests were recorded, the material's own.
std::optional<QString> expectedDigest(const MaterialStore::Saved& saved, const SchoolMaterial& material) {
    if (saved.sha256) return saved.sha256;
    if (material.file && material.file->storedName() == saved.name) return material.file->sha256;
    return std::nullopt;
}

bool fileHasDigest(const QString& path, const QString& sha256) {
    const QString digest = sha256HexOfFile(path);
    return !digest.isEmpty() && digest == sha256;
}

std::optional<QString> directAddress(const Json& reply) {
    const auto url = reply.find("url");
    if (url == reply.end() || !url->is_string()) return std::nullopt;
    const QString text = url->get<QString>().trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

} // namespace

MaterialStore& StudyApp::materials() {
    requireOpen();
    if (!materials_ || materialsDb_ != db_.get()) {
        materials_ = std::make_unique<MaterialStore>(*db_);
        materialsDb_ = db_.get();
    }
    return *materials_;
}

QString StudyApp::materialsFolder() const { return QDir(folder_).filePath(QStringLiteral("materials")); }

QList<SchoolMaterial> StudyApp::newestFirst(QList<SchoolMaterial> list) const {
    static const QDateTime kMissing(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    std::stable_sort(list.begin(), list.end(), [](const SchoolMaterial& a, const SchoolMaterial& b) {
        return a.publishedAt.value_or(kMissing) > b.publishedAt.value_or(kMissing);
    });
    return list;
}

QList<SchoolMaterial> StudyApp::schoolMaterials() {
    QList<SchoolMaterial> list;
    for (SchoolMaterial& m : materials().all())
        if (!m.isLibraryBook()) list.append(std::move(m));
    return newestFirst(std::move(list));
}

QList<SchoolMaterial> StudyApp::favouriteMaterials() {
    MaterialStore& store = materials();
    QList<SchoolMaterial> list;
    for (SchoolMaterial& m : store.all())
        if (store.isFavourite(m.uuid)) list.append(std::move(m));
    return newestFirst(std::move(list));
}

QList<SchoolMaterial> StudyApp::savedMaterials() {
    QList<SchoolMaterial> list;
    for (SchoolMaterial& m : materials().all())
        if (materialFile(m)) list.append(std::move(m));
    return newestFirst(std::move(list));
}

std::optional<QString> StudyApp::materialFile(const SchoolMaterial& material) {
    const auto saved = materials().saved(material.uuid);
    if (!saved || !isPlainName(saved->name)) return std::nullopt;
    const QString path = QDir(materialsFolder()).filePath(saved->name);
    const QFileInfo info(path);
    // A file that lost its tail (a power cut while it was written, before
    // saves were synced) is not saved.
    if (!info.isFile() || (saved->size && info.size() != *saved->size)) return std::nullopt;
    return path;
}

void StudyApp::keepBook(const SchoolMaterial& material) {
    if (!material.isLibraryBook()) return;
    materials().put(material);
}

void StudyApp::setFavourite(const SchoolMaterial& material, bool favourite) {
    requireOpen();
    db_->db().transact([&] {
        keepBook(material);
        materials().setFavourite(material.uuid, favourite, clock().nowUtc());
    });
    notifyListeners();
}

void StudyApp::removeSaved(const SchoolMaterial& material) {
    MaterialStore& store = materials();
    const auto name = store.savedName(material.uuid);
    store.removeSaved(material.uuid);
    if (name && isPlainName(*name))
        fileCalls().remove(QDir(materialsFolder()).filePath(*name)); // a file-system error changes nothing here
    notifyListeners();
}

QCoro::Task<QString> StudyApp::fetchMaterial(SchoolMaterial material) {
    if (auto path = materialFile(material)) {
        const auto digest = expectedDigest(*materials().saved(material.uuid), material);
        if (!digest || fileHasDigest(*path, *digest)) co_return *path;
        // Changed since it was saved: fetched again.
        qWarning("A saved material no longer matches its digest: %s", qPrintable(QFileInfo(*path).fileName()));
        materials().removeSaved(material.uuid);
        fileCalls().remove(*path);
    }
    const bool hasLink = material.link && !material.link->trimmed().isEmpty();
    if (!material.file && !hasLink) throw ApiException(0, kNothingToDownload);
    // The uuid names files in the materials folder.
    if (!isSafeMaterialUuid(material.uuid)) throw ApiException(0, kNotWhole);
    if (material.isLibraryBook()) {
        auto task = fetchBook(std::move(material));
        co_return co_await std::move(task);
    }
    auto task = fetchSchoolMaterial(std::move(material));
    co_return co_await std::move(task);
}

QCoro::Task<QString> StudyApp::fetchBook(SchoolMaterial material) {
    const QString uuid = material.uuid;
    keepBook(material);
    downloading_.insert(uuid);
    downloadProgress_.insert(uuid, 0);
    notifyListeners();

    std::exception_ptr failure;
    QString path;
    QString part;
    try {
        part = downloadPart(materialsFolder(), uuid);
        const QString address = material.link->trimmed();
        auto progress = [this, uuid](qint64 received, qint64 total) {
            if (total <= 0 || !downloadProgress_.contains(uuid)) return;
            const double fraction = std::clamp(double(received) / double(total), 0.0, 1.0);
            if (fraction - downloadProgress_.value(uuid) < 0.01) return;
            downloadProgress_.insert(uuid, fraction);
            notifyListeners();
        };
        std::optional<RawReply> reply;
        try {
            auto fetching = api_->downloadTo(address, part, kLargestLinkedFile, api_->timeouts().transferMs, progress);
            reply = co_await std::move(fetching);
        } catch (const OfflineException&) {
            throw ApiException(0, kBookStopped);
        }
        requireOpen();
        const QString name = uuid + QLatin1Char('.')
                             + downloadExtension(address, QString::fromLatin1(reply->header("Content-Type")));
        placeMaterialFile(materialsFolder(), part, name);
        const QString placed = QDir(materialsFolder()).filePath(name);
        materials().setSaved(uuid, name, clock().nowUtc(), QFileInfo(placed).size(), sha256HexOfFile(placed));
        path = QDir(materialsFolder()).filePath(name);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!part.isEmpty()) fileCalls().remove(part);
    downloading_.remove(uuid);
    downloadProgress_.remove(uuid);
    notifyListeners();
    if (failure) std::rethrow_exception(failure);
    co_return path;
}

QCoro::Task<QString> StudyApp::fetchSchoolMaterial(SchoolMaterial material) {
    const QString uuid = material.uuid;
    // A school file is saved under its digest: no digest, no file.
    std::optional<QString> storedName;
    if (material.file) {
        storedName = material.file->storedName();
        if (!storedName) throw ApiException(0, kNotWhole);
    }

    ApiClient* client = nullptr;
    const std::shared_ptr<ExamServerLink> link = examLink_; // outlives the awaits below
    if (link && link->client().token()) {
        bool genuine = false;
        try {
            auto check = link->ensureGenuine();
            co_await std::move(check);
            genuine = true;
        } catch (const std::exception&) {
        }
        if (genuine) client = &link->client();
    }
    if (!client && api_->token()) client = api_.get();
    if (!client) throw ApiException(0, kNoWayToSchool);

    downloading_.insert(uuid);
    notifyListeners();
    std::exception_ptr failure;
    QString path;
    QString part;
    try {
        try {
            part = downloadPart(materialsFolder(), uuid);
            auto asking = client->materialLink(uuid);
            const Json linkReply = co_await std::move(asking);
            const std::optional<QString> direct = directAddress(linkReply);
            QString name;
            if (material.file) {
                // The school stated the file's size; not a byte more is taken.
                const qint64 size = std::max<qint64>(0, material.file->size);
                if (direct) {
                    auto fetching = client->downloadTo(*direct, part, size, client->timeouts().transferMs);
                    co_await std::move(fetching);
                } else {
                    auto fetching = client->materialFileTo(uuid, part, size);
                    co_await std::move(fetching);
                }
                if (sha256HexOfFile(part) != material.file->sha256) throw ApiException(0, kNotWhole);
                name = *storedName;
            } else {
                const QString address = direct.value_or(material.link->trimmed());
                auto fetching = client->downloadTo(address, part, kLargestLinkedFile, client->timeouts().transferMs);
                const RawReply reply = co_await std::move(fetching);
                const QString type = QString::fromLatin1(reply.header("Content-Type"));
                if (type.contains(QLatin1String("text/html"), Qt::CaseInsensitive))
                    throw ApiException(0, QStringLiteral("That link is a web page, not a file. Open it in your "
                                                         "browser to read it on %1.")
                                              .arg(material.linkHost().value_or(QStringLiteral("the site"))));
                name = uuid + QLatin1Char('.') + downloadExtension(address, type);
            }
            requireOpen();
            placeMaterialFile(materialsFolder(), part, name);
            const QString placed = QDir(materialsFolder()).filePath(name);
            materials().setSaved(uuid, name, clock().nowUtc(), QFileInfo(placed).size(), sha256HexOfFile(placed));
            path = QDir(materialsFolder()).filePath(name);
        } catch (const OfflineException&) {
            throw ApiException(0, kNoWayToSchool);
        } catch (const ApiException& e) {
            // More bytes than the school said the file has.
            if (e.errorKey() == QLatin1String("too_large")) throw ApiException(0, kNotWhole);
            throw;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!part.isEmpty()) QFile::remove(part);
    downloading_.remove(uuid);
    downloadProgress_.remove(uuid);
    notifyListeners();
    if (failure) std::rethrow_exception(failure);
    co_return path;
}

} // namespace qb
