#include "quillbrook_desktop/accounts/account_manager.h"

#include "quillbrook/app/study_app.h"
#include "quillbrook/config/app_config.h"
#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/clock.h"
#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/durable_file.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/guard.h"
#include "quillbrook/core/packs/pack_schema.h"
#include "quillbrook/core/storage/app_db.h"
#include "quillbrook/core/storage/sqlite_setup.h"
#include "quillbrook/school/frame_source.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/accounts/unsent_work.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QStandardPaths>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>

namespace qb {

Q_LOGGING_CATEGORY(lcAccounts, "qb.accounts")

namespace {

bool isHttps(const ExamServer& server) { return server.url().startsWith(QLatin1String("https://")); }

// The wanted server among a search's answers: the one found, or the
// conflict sentence when two computers answered for it.
struct Sighting {
    std::optional<ExamServer> server;
    std::optional<QString> conflict;
};

Sighting sightingOf(const FoundServers& found, const std::function<bool(const ExamServer&)>& wanted) {
    Sighting sighting;
    for (const ExamServer& server : found.conflicts)
        if (wanted(server)) {
            sighting.conflict = FoundServers::conflictText(server.schoolName());
            return sighting;
        }
    for (const ExamServer& server : found.servers)
        if (wanted(server)) {
            sighting.server = server;
            break;
        }
    return sighting;
}

// The log, kept out of the coroutines' frames.
void warnAccounts(const char* what, const char* detail = nullptr) {
    if (detail) qCWarning(lcAccounts) << what << detail;
    else qCWarning(lcAccounts) << what;
}

void debugAccounts(const char* what, const char* detail) { qCDebug(lcAccounts) << what << detail; }

const QString kDeviceKeyName = QStringLiteral("db_key");
const QString kRememberedKeystore = QStringLiteral("keystore");
const QString kAccountsDbFile = QStringLiteral("accounts.db");
const QString kEarlierDbFile = QStringLiteral("app.db");
const QString kExamServerFile = QStringLiteral("exam_server.json");
// A database file and the files SQLite keeps beside it.
const QString kDatabaseCompanions[] = {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                       QStringLiteral("-shm")};
// Beside the data a salvage sets aside: the new database while it is
// written, then once it is whole and durable.
const QString kSalvaging = QStringLiteral(".salvaging");
const QString kSalvaged = QStringLiteral(".salvaged");

const QString kTypeBoth = QStringLiteral("Type your login and your password.");
const QString kUnknownLogin = QStringLiteral(
    "This computer has not seen this login before. The first sign-in on a computer needs the internet, or your "
    "school's exam server: link this computer to it below.");
const QString kWrongHere = QStringLiteral(
    "That password does not open this account on this computer. If you changed it recently, connect to the "
    "internet to sign in with the new one.");
const QString kTeacherSignedOut =
    QStringLiteral("You were signed out of Quillbrook online. Sign in again to carry on.");
const QString kTooManyDevices = QStringLiteral(
    "You were signed out because your account was used on too many devices. Sign in again to carry on.");
const QString kNotYourPassword = QStringLiteral("That is not your password.");
const QString kNoLogin = QStringLiteral("Sign out and in again to connect to the exam server.");
const QString kServerBusy = QStringLiteral("The exam server cannot be reached just now. Try again in a moment.");
const QString kSignInsReset = QStringLiteral(
    "This computer's saved sign-ins were reset: the key that protected them is no longer in the system keyring. "
    "Sign in again while connected to the internet and your account comes back as Quillbrook online has it.");
const QString kKeyNotGiven = QStringLiteral(
    "This computer's system keyring has not answered with the key to the sign-ins saved here, so Quillbrook has "
    "changed nothing. Start or unlock the keyring, then try again. Only if that key is gone for good, reset the "
    "saved sign-ins: you then sign in again while connected to the internet.");
const QString kSignInsBack = QStringLiteral(
    "The sign-ins this computer had set aside are back: the system keyring gave their key again.");
const QString kLocalWorkAside =
    QStringLiteral("The work kept only on this computer could not be read (its file is damaged), so it was put aside.");
const QString kLocalWorkOnline = QStringLiteral("Everything that reached Quillbrook online is here.");
const QString kLocalWorkOffline = QStringLiteral(
    "Connect to the internet and sign in again to carry on with everything that reached Quillbrook online.");

const QString kDamageFound = QStringLiteral(
    "Quillbrook closed your session: the data kept for you on this computer turned out to be damaged, so it was put "
    "aside.");
const QString kDamageFoundNotAside = QStringLiteral(
    "Quillbrook closed your session: the data kept for you on this computer turned out to be damaged.");
const QString kSignInAgainOnline = QStringLiteral(
    "Sign in again while connected to the internet to carry on with everything that reached Quillbrook online.");

QString sittings(qsizetype n) {
    return n == 1 ? QStringLiteral("1 sitting") : QStringLiteral("%1 sittings").arg(n);
}

// What became of the work that had not gone up when its data was put aside:
// the sittings and hand-ins that still read wait in the new database (or
// could not be saved there, for the reason `notKept`); those that did not
// read stay in the copy put aside.
QString unsentAside(const UnsentWork& work, const std::optional<QString>& notKept, qsizetype handedInJustNow) {
    const qsizetype read = work.items.size();
    const int lost = work.unreadable;
    if (read == 0 && lost == 0)
        return work.complete ? QStringLiteral("It held no sittings that had not gone up yet.")
                             : QStringLiteral("How many sittings it held that had not gone up yet could not be read.");
    QStringList said;
    if (read > 0 && !notKept)
        said << sittings(read)
                    + (read == 1 ? QStringLiteral(" that had not gone up yet still read, so it was kept to go up from "
                                                  "this computer.")
                                 : QStringLiteral(" that had not gone up yet still read, so they were kept to go up "
                                                  "from this computer."));
    if (read > 0 && notKept) {
        said << sittings(read) + QStringLiteral(" that had not gone up yet still read, but could not be saved again on "
                                                "this computer: ")
                    + *notKept;
        const qsizetype inCopy = read - handedInJustNow;
        if (inCopy > 0)
            said << QStringLiteral("The copy put aside still holds ")
                        + (inCopy == read ? QString(read == 1 ? QStringLiteral("it.") : QStringLiteral("them."))
                                          : QStringLiteral("%1 of them.").arg(inCopy));
        if (handedInJustNow > 0)
            said << (handedInJustNow == 1 ? QStringLiteral("The sitting just handed in could not be kept.")
                                          : QStringLiteral("The %1 sittings just handed in could not be kept.")
                                                .arg(handedInJustNow));
    }
    if (lost > 0)
        said << (read > 0 ? QStringLiteral("%1 more").arg(lost) : sittings(lost) + QStringLiteral(" that had not gone up yet"))
                    + (lost == 1 ? QStringLiteral(" could not be read; it stays in the copy put aside.")
                                 : QStringLiteral(" could not be read; they stay in the copy put aside."));
    if (!work.complete)
        said << QStringLiteral("It may have held more that could not be read; the copy put aside keeps them.");
    return said.join(QLatin1Char(' '));
}

QString neitherReachable(const ExamServer& server) {
    return QStringLiteral("Neither the internet nor ") + server.schoolName() +
           QStringLiteral("'s exam server can be reached. Check that this computer is on the school's network.");
}

// An id of a reply or an entry as text: a text as it is, an integer in
// decimal. Anything else is not an id.
QString idAsText(const Json& value) {
    if (value.is_string()) return value.get<QString>();
    if (value.is_number_integer()) return QString::number(value.get<qint64>());
    throw JsonError("id", "the id is not a text or an integer");
}

std::optional<QString> textAt(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

QString jsonAsText(const Json& value) {
    if (value.is_string()) return value.get<QString>();
    return QString::fromUtf8(dumpJson(value));
}

// A frame source without pictures, for sessions made without the desktop's.
class NoPictures : public FrameSource {
public:
    QCoro::Task<std::optional<QByteArray>> screen() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QByteArray>> camera() override { co_return std::nullopt; }
    QCoro::Task<void> release() override { co_return; }
};

} // namespace

// A closed session's objects, destroyed on a later turn of the event loop:
// a view or a task that still holds a pointer to the session object from
// before the close must not find it freed under it.
struct ClosedAccountSession {
    std::unique_ptr<StudyApp> study;
    std::unique_ptr<TeacherApp> teacher;
    std::unique_ptr<Secrets> secrets;
    std::unique_ptr<FrameSource> frames;

    ~ClosedAccountSession() {
        // The session objects first: they use the secrets and frames.
        study.reset();
        teacher.reset();
    }
};

// ---- Construction ------------------------------------------------------------------

AccountManager::AccountManager(QString baseDir, Secrets& keystore, QByteArray signingKey, Options options)
    : baseDir_(std::move(baseDir)),
      keystore_(keystore),
      signingKey_(std::move(signingKey)),
      options_(std::move(options)),
      serviceUrl_(options_.serviceUrl.value_or(AppConfig::serviceUrl())),
      clock_(options_.clock ? options_.clock : &Clock::system()) {}

AccountManager::~AccountManager() {
    stopWatching();
    // The process is ending (or a test is): the session's databases close
    // with their objects.
    studyApp_.reset();
    teacherApp_.reset();
    QbCrypto::wipe(deviceKey_);
}

QString AccountManager::defaultDataFolder() {
    QString root = qEnvironmentVariable("LOCALAPPDATA");
    // Without it (any system but Windows) the user's own data folder: the
    // temporary folder would lose every account at the next restart.
    if (root.isEmpty()) root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (root.isEmpty()) root = QDir::tempPath();
    return QDir::toNativeSeparators(QDir(root).filePath(QStringLiteral("Quillbrook")));
}

QDateTime AccountManager::now() const { return clock_->nowUtc(); }

QString AccountManager::packDir() const {
    return QDir::toNativeSeparators(QDir(baseDir_).filePath(QStringLiteral("packs")));
}

QString AccountManager::accountFolder(const AccountRecord& record) const {
    const QString base = QDir::cleanPath(baseDir_);
    if (record.dir == QLatin1String(".")) return QDir::toNativeSeparators(base);
    // The stored form separates with "\" whatever the system; each part is
    // joined with this system's separator.
    QString relative = record.dir;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(QDir(base).filePath(relative));
    if (!path.startsWith(base + QLatin1Char('/')))
        throw QbException(QStringLiteral("This account's folder is not inside Quillbrook's data folder."));
    return QDir::toNativeSeparators(path);
}

int AccountManager::readySubjects() const {
    const QDir dir(packDir());
    if (!dir.exists()) return 0;
    QSet<qint64> subjects;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        qint64 subject = 0;
        QString kind;
        if (PackSchema::parseFileName(entry.fileName(), &subject, &kind)) subjects.insert(subject);
    }
    return int(subjects.size());
}

QList<AccountRecord> AccountManager::accounts() {
    if (!vault_) return {};
    QList<AccountRecord> records = vault_->all();
    // A record that never signed in counts as signed in at the start of 2000.
    const QDateTime never(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime);
    std::stable_sort(records.begin(), records.end(), [&](const AccountRecord& a, const AccountRecord& b) {
        return a.lastSignedInAt.value_or(never) > b.lastSignedInAt.value_or(never);
    });
    return records;
}

// ---- Start -------------------------------------------------------------------------

QCoro::Task<void> AccountManager::start() {
    if (!DurableFile::makeFolder(baseDir_))
        throw QbException(QStringLiteral("Quillbrook's data folder could not be made on this computer."));
    finishSalvages();
    auto deviceKeyTask = takeDeviceKey();
    const auto [deviceKey, freshKey] = co_await std::move(deviceKeyTask);
    deviceKey_ = deviceKey;
    auto identityTask = DeviceIdentity::load(keystore_);
    identity_ = co_await std::move(identityTask);

    SqliteSetup::ensure();
    openVault(freshKey);
    adoptEarlierAccount();
    loadExamServer();

    // Why the newest remembered account did not open, for the sign-in page.
    std::optional<QString> notOpened;
    for (const AccountRecord& record : accounts()) {
        if (!record.remembered) continue;
        const std::optional<QByteArray> key = rememberedKey(record);
        if (!key) continue;
        bool opened = false;
        std::optional<QString> why;
        try {
            auto openTask = open(record, *key);
            co_await std::move(openTask);
            opened = true;
        } catch (const QbException& e) {
            warnAccounts("a remembered account did not open:", e.what());
            why = e.message();
        } catch (const std::exception& e) {
            warnAccounts("a remembered account did not open:", e.what());
            why = QStringLiteral("Something went wrong while it was opened.");
        }
        if (opened) co_return;
        if (why && !notOpened) {
            const QString whose = record.name.isEmpty() ? QStringLiteral("The account kept on this computer")
                                                        : record.name + QStringLiteral("'s account");
            notOpened = whose + QStringLiteral(" did not open by itself. ") + *why;
        }
    }
    if (notOpened) reason_ = reason_ ? *reason_ + QLatin1Char(' ') + *notOpened : *notOpened;
    state_ = AccountState::signedOut;
    notifyListeners();
}

QCoro::Task<void> AccountManager::resetSignIns() {
    resetChosen_ = true;
    std::exception_ptr failure;
    try {
        auto starting = start();
        co_await std::move(starting);
    } catch (...) {
        failure = std::current_exception();
    }
    resetChosen_ = false;
    if (failure) std::rethrow_exception(failure);
}

bool AccountManager::keyedDataHere() const {
    const QDir base(baseDir_);
    return QFileInfo::exists(base.filePath(kAccountsDbFile)) || QFileInfo::exists(base.filePath(kEarlierDbFile));
}

QCoro::Task<std::pair<QByteArray, bool>> AccountManager::takeDeviceKey() {
    auto first = keystore_.read(kDeviceKeyName);
    std::optional<QString> stored = co_await std::move(first);
    // A keyring that has just started, or is slow, may say it holds no such
    // entry while it does. While data keyed by the device key is here, a new
    // key written over the entry would lock that data away for good: the
    // store is asked again, and while saved sign-ins are here a new key is
    // made only when the user chose to reset them.
    if (!stored && keyedDataHere()) {
        for (const int ms : kDeviceKeyPausesMs) {
            auto pause = options_.wait ? options_.wait(ms) : QCoro::sleepFor(std::chrono::milliseconds(ms));
            co_await std::move(pause);
            auto again = keystore_.read(kDeviceKeyName);
            stored = co_await std::move(again);
            if (stored) break;
        }
    }
    if (stored) co_return std::pair{SecretValues::bytesOf(*stored), false};
    if (QFileInfo::exists(QDir(baseDir_).filePath(kAccountsDbFile)) && !resetChosen_)
        throw DeviceKeyNotGivenException(kKeyNotGiven);
    warnAccounts("the credential store holds no device key: a new one is made");
    QByteArray fresh = QbCrypto::randomBytes(QbCrypto::kKeyBytes);
    auto write = keystore_.write(kDeviceKeyName, QString::fromLatin1(base64(fresh)));
    co_await std::move(write);
    co_return std::pair{fresh, true};
}

void AccountManager::openVault(bool freshKey) {
    const QString path = QDir(baseDir_).filePath(kAccountsDbFile);
    // The saved sign-ins are only records: every account's data is keyed
    // by its own key, and signing in through the service makes a record
    // again. A vault the device key cannot open is set aside for a new one
    // rather than locking everyone out of this computer.
    if (freshKey && QFileInfo::exists(path)) {
        moveAside(path);
        reason_ = kSignInsReset;
    }
    bool damaged = false;
    try {
        vault_ = std::make_unique<AccountVault>(SqliteSetup::openDb(path, deviceKey_));
    } catch (const DbException& e) {
        if (!e.damaged()) throw;
        warnAccounts("accounts.db does not open with the device key:", qPrintable(e.detail()));
        damaged = true;
    }
    if (damaged) {
        moveAside(path);
        reason_ = kSignInsReset;
        vault_ = std::make_unique<AccountVault>(SqliteSetup::openDb(path, deviceKey_));
    }
    restoreForgottenSignIns();
}

void AccountManager::restoreForgottenSignIns() {
    const QDir base(baseDir_);
    const QString prefix = kAccountsDbFile + QStringLiteral(".forgotten-");
    bool restored = false;
    for (const QString& name : base.entryList({prefix + QLatin1Char('*')}, QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal"))
            || name.endsWith(QLatin1String("-shm")))
            continue;
        const QString path = base.filePath(name);
        QList<AccountRecord> records;
        try {
            AccountVault earlier(SqliteSetup::openDb(path, deviceKey_));
            records = earlier.all();
        } catch (const std::exception&) {
            continue; // keyed by a key this computer no longer holds: it stays aside
        }
        // A record signed in again since is newer than the one set aside.
        for (const AccountRecord& record : records) {
            if (vault_->byKey(record.key)) continue;
            vault_->save(record);
            restored = true;
            // Its folder was set aside with it when it was signed in again
            // without it: it comes back too, so its work goes up.
            if (const std::optional<QByteArray> key = rememberedKey(record)) bringBackFolder(record, *key);
        }
        // Taken back: it is not read again at the next start.
        QString target = path;
        target.replace(prefix, kAccountsDbFile + QStringLiteral(".restored-"));
        moveTo(path, target);
    }
    if (restored) reason_ = kSignInsBack;
}


namespace {

// Whether the database opens with the key and every page of it reads.
bool readsWhole(const QString& path, const QByteArray& key) {
    if (!QFileInfo(path).isFile()) return false;
    try {
        Db db = SqliteSetup::openDb(path, key);
        Stmt check = db.prepare("PRAGMA quick_check");
        return check.next() && check.text(0) == QLatin1String("ok");
    } catch (const std::exception&) {
        return false;
    }
}

bool opensWith(const QString& path, const QByteArray& key) {
    if (!QFileInfo(path).isFile()) return false;
    try {
        SqliteSetup::openDb(path, key);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool AccountManager::bringBackFolder(const AccountRecord& record, const QByteArray& accountKey) {
    if (record.dir == QLatin1String(".")) return false;
    try {
        const QString folder = accountFolder(record);
        if (opensWith(QDir(folder).filePath(kEarlierDbFile), accountKey)) return false;
        // The newest set-aside folder the key opens whole: one set aside as
        // damaged fails its check, and its work was salvaged when it was.
        const QFileInfo place(folder);
        const QString prefix = place.fileName() + QStringLiteral(".forgotten-");
        QStringList names = place.dir().entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden, QDir::Name);
        std::reverse(names.begin(), names.end());
        for (const QString& name : names) {
            const QString aside = place.dir().filePath(name);
            if (!readsWhole(QDir(aside).filePath(kEarlierDbFile), accountKey)) continue;
            // What is in its place now is keyed by a key this computer no
            // longer holds: it is set aside in turn.
            if (place.exists()) moveAside(folder);
            moveTo(aside, folder);
            qCInfo(lcAccounts) << "an account's folder set aside came back from" << aside;
            return true;
        }
    } catch (const std::exception& e) {
        warnAccounts("an account's folder set aside did not come back:", e.what());
    }
    return false;
}

QString AccountManager::asideName(const QString& path) const {
    const QString stamp = now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".forgotten-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".forgotten-") + stamp + QLatin1Char('-') + QString::number(n);
    return target;
}

void AccountManager::moveAside(const QString& path) {
    const QString target = asideName(path);
    moveTo(path, target);
    qCInfo(lcAccounts) << "unreadable data was moved aside to" << target;
}

void AccountManager::moveTo(const QString& path, const QString& target) {
    // Its journal goes with it: left beside a new file of the same name,
    // SQLite would play it into that file.
    for (const QString& suffix : kDatabaseCompanions) {
        if (!QFileInfo::exists(path + suffix)) continue;
        if (!fileCalls().rename(path + suffix, target + suffix))
            throw QbException(QStringLiteral("Data that can no longer be read could not be moved aside on this computer."));
    }
    if (!fileCalls().syncFolder(QFileInfo(path).absolutePath()))
        throw QbException(QStringLiteral("Data that can no longer be read could not be moved aside on this computer."));
}

QString AccountManager::setAsideUnreadable(const AccountRecord& record, std::optional<QByteArray> accountKey,
                                           const QList<UnsavedHandIn>& unsaved) {
    // The adopted account's database lies in the data folder itself: that
    // file is what is set aside. Any other account's whole folder is.
    const bool adopted = record.dir == QLatin1String(".");
    const QString place = adopted ? QDir(baseDir_).filePath(kEarlierDbFile) : accountFolder(record);
    const QString database = adopted ? place : QDir(place).filePath(kEarlierDbFile);
    const std::optional<QByteArray> key = adopted ? std::optional<QByteArray>(deviceKey_) : accountKey;
    UnsentWork work = key ? readUnsentWork(database, *key) : UnsentWork{};
    qsizetype handedInJustNow = 0;
    for (const UnsavedHandIn& item : unsaved)
        if (std::none_of(work.items.cbegin(), work.items.cend(), [&](const UnsavedHandIn& i) { return i.id == item.id; })) {
            work.items.append(item);
            ++handedInJustNow;
        }
    // What still reads waits in a new database under the same key, where
    // the account's next session finds it in its outboxes. It is made whole
    // and durable beside the damaged data before that is moved: a crash at
    // any moment leaves the work either still in the damaged data, which is
    // found damaged and salvaged again, or in the salvaged copy, which the
    // next start puts in place.
    std::optional<QString> notKept;
    bool kept = false;
    if (key && !work.items.isEmpty()) {
        try {
            salvage(place, adopted, *key, work.items);
            kept = true;
        } catch (const QbException& e) {
            notKept = e.message();
        } catch (const std::exception& e) {
            notKept = QString::fromUtf8(e.what());
        }
        if (notKept) warnAccounts("the unsent work that still read was not kept again:", qPrintable(*notKept));
    }
    if (kept) putSalvageInPlace(place);
    else if (QFileInfo::exists(place)) moveAside(place);
    const QString said = unsentAside(work, notKept, handedInJustNow);
    dataNotice_ = DataNotice{record.key, said};
    return said;
}

void AccountManager::salvage(const QString& place, bool adopted, const QByteArray& key,
                             const QList<UnsavedHandIn>& items) {
    const QString building = place + kSalvaging;
    const QString built = place + kSalvaged;
    // A salvaged copy still waiting to go in place takes these too; one
    // transaction adds them, so it stays whole at every moment.
    const bool waiting = QFileInfo::exists(built);
    const QString folder = waiting ? built : building;
    const QString database = adopted ? folder : QDir(folder).filePath(kEarlierDbFile);
    if (!waiting) {
        // What a salvage cut short left is made again from nothing.
        for (const QString& suffix : kDatabaseCompanions)
            if (!fileCalls().remove(database + suffix))
                throw QbException(QStringLiteral("The work that still reads could not be saved again on this computer."));
        if (!adopted && !DurableFile::makeFolder(folder))
            throw QbException(QStringLiteral("The folder for this account could not be made on this computer."));
    }
    keepUnsentWork(database, key, items);
    // Its name in its folder is durable as well as its pages.
    if (!fileCalls().syncFolder(QFileInfo(database).absolutePath()))
        throw QbException(QStringLiteral("The work that still reads could not be saved again on this computer."));
    // Whole: from here on it is what goes in place.
    if (!waiting) moveTo(building, built);
}

void AccountManager::putSalvageInPlace(const QString& place) {
    if (QFileInfo::exists(place)) moveAside(place);
    moveTo(place + kSalvaged, place);
}

void AccountManager::finishSalvages() {
    QStringList places;
    const QDir accounts(QDir(baseDir_).filePath(QStringLiteral("accounts")));
    for (const QString& name : accounts.entryList({QLatin1Char('*') + kSalvaged}, QDir::Dirs | QDir::Hidden))
        places.append(accounts.filePath(name.chopped(kSalvaged.size())));
    const QString earlier = QDir(baseDir_).filePath(kEarlierDbFile);
    if (QFileInfo(earlier + kSalvaged).isFile()) places.append(earlier);
    for (const QString& place : places) {
        try {
            putSalvageInPlace(place);
            qCInfo(lcAccounts) << "a salvage cut short was finished:" << place;
        } catch (const std::exception& e) {
            // Tried again at the next start; the copy waits beside the data.
            warnAccounts("a salvaged copy could not be put in place:", e.what());
        }
    }
}

void AccountManager::adoptEarlierAccount() {
    if (vault_->db().scalar("SELECT count(*) FROM accounts").value_or(0) > 0) return;
    const QString path = QDir(baseDir_).filePath(kEarlierDbFile);
    if (!QFileInfo(path).isFile()) return;
    try {
        std::optional<Json> student;
        {
            AppDb earlier(path, deviceKey_);
            student = earlier.getJson(QStringLiteral("student"));
            earlier.close();
        }
        if (!student) return;
        AccountRecord record;
        record.key = QStringLiteral("student:") + idAsText((*student)["id"]);
        record.kind = QStringLiteral("student");
        record.name = textAt(*student, "name").value_or(QStringLiteral("Student"));
        record.dir = QStringLiteral(".");
        record.remembered = kRememberedKeystore;
        record.keystore = true;
        record.lastSignedInAt = now();
        vault_->save(record);
    } catch (const std::exception& e) {
        qCInfo(lcAccounts) << "the single-user database was not adopted:" << e.what();
    }
}

// ---- Keys ----------------------------------------------------------------------------

std::optional<QString> AccountManager::remember(const AccountRecord& record, const QByteArray& accountKey) const {
    if (record.keystore) return kRememberedKeystore;
    return QString::fromLatin1(base64(QbCrypto::seal(accountKey, deviceKey_)));
}

std::optional<QByteArray> AccountManager::rememberedKey(const AccountRecord& record) const {
    if (!record.remembered) return std::nullopt;
    if (record.keystore) return deviceKey_;
    const auto sealed = fromBase64(record.remembered->toLatin1());
    if (!sealed) return std::nullopt;
    try {
        return QbCrypto::open(*sealed, deviceKey_);
    } catch (const QbCryptoException&) {
        return std::nullopt;
    }
}

void AccountManager::forgetRecords(const AccountRecord& record) {
    if (record.dir == QLatin1String(".")) return;
    const QString folder = accountFolder(record);
    if (!QFileInfo::exists(folder)) return;
    // Moved aside rather than deleted: work that never reached the service
    // stays on the disk for whoever can still open it with the old key.
    moveAside(folder);
}

// ---- Opening and closing ---------------------------------------------------------------

QCoro::Task<void> AccountManager::open(AccountRecord record, QByteArray accountKey, std::optional<Json> login) {
    auto closing = close();
    co_await std::move(closing);

    std::exception_ptr failure;
    std::unique_ptr<Secrets> secrets;
    std::unique_ptr<FrameSource> frames;
    std::unique_ptr<StudyApp> study;
    std::unique_ptr<TeacherApp> teacher;
    bool started = false;
    try {
        const QString folder = accountFolder(record);
        Secrets* sessionSecrets = &keystore_;
        if (!record.keystore) {
            secrets = std::make_unique<AccountSecrets>(folder, accountKey);
            sessionSecrets = secrets.get();
        }
        if (record.isStaff()) {
            TeacherApp::Options teacherOptions;
            teacherOptions.serviceUrl = serviceUrl_;
            teacherOptions.clock = clock_;
            teacherOptions.tickers = options_.teacherTickers;
            teacher = std::make_unique<TeacherApp>(
                folder, keystore_, [this] { return teacherSignedOut(); }, packDir(), *sessionSecrets, signingKey_,
                teacherOptions);
            auto adopt = teacher->adoptExamServer(linkFor());
            co_await std::move(adopt);
            auto startTask = teacher->start();
            started = true;
            co_await std::move(startTask);
            if (login) {
                auto accept = teacher->acceptLogin(*login);
                co_await std::move(accept);
            }
        } else {
            frames = options_.newFrames ? options_.newFrames() : nullptr;
            if (!frames) frames = std::make_unique<NoPictures>();
            StudyApp::Options studyOptions;
            studyOptions.serviceUrl = serviceUrl_;
            studyOptions.clock = clock_;
            study = std::make_unique<StudyApp>(
                folder, keystore_, *frames, [this] { return studentSignedOut(); }, packDir(), *sessionSecrets,
                signingKey_, studyOptions);
            auto adopt = study->adoptExamServer(linkFor());
            co_await std::move(adopt);
            auto startTask = study->start();
            started = true;
            co_await std::move(startTask);
            if (login) {
                auto accept = study->acceptLogin(*login);
                co_await std::move(accept);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        // The half-made session is closed (a started one may be syncing) and
        // dropped. When an open session was closed for this one, the manager
        // is now signed out: it must never name a student or teacher whose
        // session object is gone.
        if (started) {
            try {
                if (study) {
                    auto closeTask = study->close();
                    co_await std::move(closeTask);
                }
                if (teacher) {
                    auto closeTask = teacher->close();
                    co_await std::move(closeTask);
                }
            } catch (const std::exception& e) {
                warnAccounts("a session that failed to open did not close:", e.what());
            }
        }
        study.reset();
        teacher.reset();
        if (state_ == AccountState::student || state_ == AccountState::teacher) {
            state_ = AccountState::signedOut;
            notifyListeners();
        }
        std::rethrow_exception(failure);
    }

    sessionSecrets_ = std::move(secrets);
    frames_ = std::move(frames);
    if (teacher) {
        teacherApp_ = std::move(teacher);
        state_ = AccountState::teacher;
    } else {
        studyApp_ = std::move(study);
        state_ = AccountState::student;
    }
    current_ = std::move(record);
    currentKey_ = accountKey;
    // Said once the account is signed in again: a session that opens signed
    // out is closed again for the service's sign-in, which opens anew.
    if (studyApp_ && dataNotice_ && dataNotice_->accountKey == current_->key && studyApp_->phase() == Phase::ready) {
        studyApp_->noteDataReset(kLocalWorkAside + QLatin1Char(' ') + dataNotice_->unsent + QLatin1Char(' ')
                                 + kLocalWorkOnline);
        dataNotice_.reset();
    }
    ++generation_;
    serverPromptDismissed_ = false;
    notifyListeners();
    startWatching();
}

QCoro::Task<void> AccountManager::closeForExit() { co_await close(); }

QCoro::Task<void> AccountManager::close() {
    stopWatching();
    auto closed = std::make_shared<ClosedAccountSession>();
    closed->study = std::move(studyApp_);
    closed->teacher = std::move(teacherApp_);
    closed->secrets = std::move(sessionSecrets_);
    closed->frames = std::move(frames_);
    current_.reset();
    QbCrypto::wipe(currentKey_);
    currentKey_.clear();
    if (closed->study) {
        auto task = closed->study->close();
        co_await std::move(task);
    } else if (closed->teacher) {
        auto task = closed->teacher->close();
        co_await std::move(task);
    }
    if (closed->study || closed->teacher)
        QMetaObject::invokeMethod(this, [closed] {}, Qt::QueuedConnection);
}

// ---- Sign-in ---------------------------------------------------------------------------

QCoro::Task<void> AccountManager::signIn(QString login, QString password, bool keep) {
    const QString typed = login.trimmed();
    const QString loginKey = typed.toLower();
    if (loginKey.isEmpty() || password.isEmpty()) throw SignInException(kTypeBoth);
    if (!vault_ || !identity_)
        throw QbException(QStringLiteral("Quillbrook has not finished starting. Try again in a moment."));
    keepChoice_ = keep;

    // 1. An account on this computer that the password opens. A notice of
    // data put aside waits for its own account only.
    std::optional<AccountRecord> local = vault_->byLogin(loginKey);
    if (dataNotice_ && (!local || local->key != dataNotice_->accountKey)) dataNotice_.reset();
    const bool foundRecord = local.has_value();
    std::optional<std::pair<QString, QByteArray>> unlocked;
    if (local) {
        auto unlockTask = local->unlock(password);
        const std::optional<QByteArray> key = co_await std::move(unlockTask);
        if (key) {
            unlocked = std::make_pair(local->key, *key);
            local->remembered = keep ? remember(*local, *key) : std::nullopt;
            local->lastSignedInAt = now();
            vault_->save(*local);
            reason_.reset();
            // The password proved the key, so a database it does not open is
            // damaged, not a wrong password: its student signs in through
            // the service as on a new computer. First, though, a folder of
            // the account set aside with its sign-in (the saved sign-ins
            // reset, then their key given again) that this key opens comes
            // back in its place.
            bool damaged = false;
            bool broughtBack = false;
            do {
                damaged = false;
                try {
                    auto openTask = open(*local, *key);
                    co_await std::move(openTask);
                } catch (const DbException& e) {
                    if (!e.damaged() || local->isStaff()) throw;
                    warnAccounts("an account's database does not open with its key:", qPrintable(e.detail()));
                    damaged = true;
                }
            } while (damaged && !broughtBack && (broughtBack = bringBackFolder(*local, *key)));
            if (damaged) {
                setAsideUnreadable(*local, *key, {});
            } else if (teacherApp_ || (studyApp_ && studyApp_->phase() != Phase::signedOut)) {
                spawn(alsoOnServer(typed, password), "signing in on the exam server");
                co_return;
            } else {
                // A student session without a service token: the service
                // must sign the student in again.
                state_ = AccountState::signedOut;
                auto closeTask = close();
                co_await std::move(closeTask);
                notifyListeners();
            }
        }
    }

    // 2. The online service.
    std::optional<Json> reply;
    Route route = Route::service;
    std::optional<QString> certificateRefusal;
    {
        ApiClient client(serviceUrl_);
        std::optional<QString> refusal;
        try {
            auto loginTask = client.login(identity_->fingerprint, typed, password, identity_->publicKey);
            reply = co_await std::move(loginTask);
        } catch (const OfflineException&) {
        } catch (const ApiException& e) {
            if (e.errorKey() == QLatin1String("certificate")) certificateRefusal = e.message();
            else refusal = e.message();
        }
        if (refusal) throw SignInException(*refusal);
    }

    // 3. The linked exam server, only when the service could not be reached.
    if (!reply) {
        if (!examServer_) {
            if (certificateRefusal) throw SignInException(*certificateRefusal);
            if (dataNotice_)
                throw SignInException(kLocalWorkAside + QLatin1Char(' ') + dataNotice_->unsent + QLatin1Char(' ')
                                      + kLocalWorkOffline);
            throw SignInException(foundRecord ? kWrongHere : kUnknownLogin);
        }
        const ExamServer server = *examServer_;
        auto link = std::make_shared<ExamServerLink>(signingKey_, server, *clock_);
        if (options_.linkCheckTimeoutMs) link->setCheckTimeoutMs(*options_.linkCheckTimeoutMs);
        std::optional<QString> failure;
        try {
            // The password goes to the server only once it has proved itself.
            auto genuine = link->ensureGenuine();
            co_await std::move(genuine);
            auto loginTask = link->client().login(identity_->fingerprint, typed, password, identity_->publicKey);
            reply = co_await std::move(loginTask);
        } catch (const OfflineException&) {
            failure = neitherReachable(server);
        } catch (const ExamServerException& e) {
            failure = e.message();
        } catch (const ApiException& e) {
            failure = e.message();
        }
        if (failure) throw SignInException(*failure);
        route = Route::examServer;
    }

    auto rest = signInWithReply(std::move(*reply), route, loginKey, typed, password, keep,
                                unlocked ? std::optional<QByteArray>(unlocked->second) : std::nullopt,
                                unlocked ? unlocked->first : QString());
    co_await std::move(rest);
}

QCoro::Task<void> AccountManager::signInWithReply(Json reply, Route route, QString loginKey, QString typedLogin,
                                                  QString password, bool keep, std::optional<QByteArray> knownKey,
                                                  QString knownKeyOf) {
    // 4. Whose reply it is.
    Json account;
    QString vaultKey;
    bool staff = false;
    try {
        if (!reply.is_object()) throw JsonError("", "the reply is not an object");
        if (reply.contains("account") && reply["account"].is_object()) {
            account = reply["account"];
        } else {
            account = Json::object();
            account["kind"] = "student";
            account["name"] = textAt(reply.value("student", Json()), "name") ? Json(*textAt(reply["student"], "name"))
                                                                             : Json();
        }
        staff = account.value("kind", Json()) == "staff";
        vaultKey = staff ? QStringLiteral("staff:") + idAsText(account.value("id", Json()))
                         : QStringLiteral("student:") + idAsText(readObject(reply, "student").value("id", Json()));
    } catch (const JsonError&) {
        throw ApiException::badAnswer(200);
    }

    // 5. The record and its account key.
    // The exam server's reply is not signed by the service: a machine that
    // answers in its place could name any student. It may open a record on
    // this computer only when the typed password opens that same record, and
    // it never forgets data, re-wraps a key or adds logins to a record.
    const bool viaExamServer = route == Route::examServer;
    AccountRecord record;
    std::optional<QByteArray> accountKey;
    std::optional<AccountRecord> existing = vault_->byKey(vaultKey);
    if (existing && viaExamServer) {
        record = std::move(*existing);
        if (knownKey && knownKeyOf == record.key) {
            accountKey = knownKey;
        } else {
            auto unlockTask = record.unlock(password);
            accountKey = co_await std::move(unlockTask);
        }
        if (!accountKey) throw SignInException(kWrongHere);
    } else if (existing) {
        record = std::move(*existing);
        if (record.keystore) {
            accountKey = deviceKey_;
        } else if (knownKey && knownKeyOf == record.key) {
            accountKey = knownKey;
        } else {
            auto unlockTask = record.unlock(password);
            accountKey = co_await std::move(unlockTask);
            if (!accountKey) accountKey = rememberedKey(record);
        }
        // The local data cannot be opened any more; the session starts anew
        // and takes its data from the service.
        if (!accountKey) setAsideUnreadable(record, std::nullopt, {});
    } else {
        record.key = vaultKey;
        record.kind = staff ? QStringLiteral("staff") : QStringLiteral("student");
        record.dir = AccountRecord::dirFor(vaultKey);
        // A folder without a record (the saved sign-ins were reset) is keyed
        // by a key nobody holds any more.
        if (QFileInfo(accountFolder(record)).isDir()) setAsideUnreadable(record, std::nullopt, {});
    }
    if (!accountKey) accountKey = QbCrypto::randomBytes(QbCrypto::kKeyBytes);

    // 6. The typed password opens it offline from now on (through the exam
    // server it already does, or the record is new).
    const bool known = existing.has_value();
    if (!(viaExamServer && known)) {
        auto lockTask = record.lock(password, *accountKey);
        co_await std::move(lockTask);
    }

    // 7. What the reply says of the account.
    record.kind = staff ? QStringLiteral("staff") : QStringLiteral("student");
    record.name = textAt(account, "name").value_or(QString());
    if (!viaExamServer) {
        QStringList logins = record.logins;
        logins.append(loginKey);
        if (const auto listed = account.find("logins"); listed != account.end() && listed->is_array())
            for (const Json& entry : *listed) logins.append(jsonAsText(entry).toLower());
        logins.removeDuplicates(); // each once, first place kept
        record.logins = logins;
    } else if (!known) {
        record.logins = QStringList{loginKey};
    }
    if (const auto school = account.find("school"); school != account.end())
        if (const auto name = textAt(*school, "name")) record.school = name;
    record.role = textAt(account, "role").value_or(staff ? QStringLiteral("teacher") : QStringLiteral("student"));

    // 8. Kept.
    record.remembered = keep ? remember(record, *accountKey) : std::nullopt;
    record.lastSignedInAt = now();
    vault_->save(record);
    reason_.reset();

    // 9. Open. A student's database its key does not open is damaged: it
    // is set aside and the account opens anew from the service's reply.
    if (!staff || route == Route::service) {
        bool damaged = false;
        try {
            auto openTask = open(record, *accountKey, reply);
            co_await std::move(openTask);
        } catch (const DbException& e) {
            if (!e.damaged() || staff) throw;
            warnAccounts("an account's database does not open with its key:", qPrintable(e.detail()));
            damaged = true;
        }
        if (damaged) {
            setAsideUnreadable(record, *accountKey, {});
            auto again = open(record, *accountKey, reply);
            co_await std::move(again);
        }
        if (route == Route::service) spawn(alsoOnServer(typedLogin, password), "signing in on the exam server");
    } else {
        auto openTask = open(record, *accountKey);
        co_await std::move(openTask);
        auto accept = teacherApp_->acceptServerSignIn(reply);
        co_await std::move(accept);
    }
}

// ---- Sign-out ----------------------------------------------------------------------------

QCoro::Task<void> AccountManager::signOut(std::optional<QString> reason) {
    auto task = endSession(std::move(reason), {});
    co_await std::move(task);
}

QCoro::Task<void> AccountManager::endSession(std::optional<QString> reason, std::function<QString()> afterClose) {
    // A record that cannot be saved (a full disk) does not keep the session
    // open: it closes all the same, and the sign-in page says what stayed.
    bool stillRemembered = false;
    if (current_ && current_->remembered && vault_) {
        try {
            AccountRecord record = vault_->byKey(current_->key).value_or(*current_);
            record.remembered.reset();
            vault_->save(record);
        } catch (const std::exception& e) {
            warnAccounts("the signed-out account could not be kept from reopening:", e.what());
            stillRemembered = true;
        }
        current_->remembered.reset();
    }
    auto closeTask = close();
    co_await std::move(closeTask);
    if (afterClose) reason = afterClose();
    if (stillRemembered) {
        const QString more = QStringLiteral(
            "This computer could not note the sign-out, so it may open this account by itself at the next start.");
        reason = reason ? *reason + QLatin1Char(' ') + more : more;
    }
    reason_ = std::move(reason);
    state_ = AccountState::signedOut;
    notifyListeners();
}

QCoro::Task<void> AccountManager::signOutForDamage() {
    const AccountRecord record = *current_;
    const QByteArray key = currentKey_;
    const QList<UnsavedHandIn> unsaved = studyApp_->unsavedHandIns();
    // Set aside once the session has closed its database; the student then
    // signs in through the service, as after damage found at the open.
    auto task = endSession(std::nullopt, [this, record, key, unsaved] {
        QString unsent;
        try {
            unsent = setAsideUnreadable(record, key, unsaved);
        } catch (const QbException& e) {
            // Left where it is, it is found damaged again at its next open
            // or sync, and set aside then.
            warnAccounts("damaged data was not set aside:", qPrintable(e.message()));
            return kDamageFoundNotAside + QLatin1Char(' ') + e.message() + QLatin1Char(' ') + kSignInAgainOnline;
        } catch (const std::exception& e) {
            warnAccounts("damaged data was not set aside:", e.what());
            return kDamageFoundNotAside + QLatin1Char(' ') + kSignInAgainOnline;
        }
        return kDamageFound + QLatin1Char(' ') + unsent + QLatin1Char(' ') + kSignInAgainOnline;
    });
    co_await std::move(task);
}

QCoro::Task<void> AccountManager::studentSignedOut() {
    if (studyApp_ && studyApp_->damageFound() && current_) {
        auto task = signOutForDamage();
        co_await std::move(task);
        co_return;
    }
    QString reason = kTooManyDevices;
    if (studyApp_ && studyApp_->signOutProblem()) reason += QLatin1Char(' ') + *studyApp_->signOutProblem();
    auto task = signOut(reason);
    co_await std::move(task);
}

QCoro::Task<void> AccountManager::teacherSignedOut() {
    auto task = signOut(kTeacherSignedOut);
    co_await std::move(task);
}

// ---- The exam server ----------------------------------------------------------------------

std::optional<QString> AccountManager::examServerUrl() const {
    if (!examServer_) return std::nullopt;
    return examServer_->url();
}

void AccountManager::loadExamServer() {
    QFile file(QDir(baseDir_).filePath(kExamServerFile));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    try {
        const Json record = parseJson(file.readAll());
        if (record.is_object()) examServer_ = ExamServer::fromJson(record, signingKey_);
    } catch (const std::exception& e) {
        qCInfo(lcAccounts) << "the linked exam server's file could not be read:" << e.what();
    }
}

std::shared_ptr<ExamServerLink> AccountManager::linkFor() const {
    if (!examServer_) return nullptr;
    auto link = std::make_shared<ExamServerLink>(signingKey_, *examServer_, *clock_);
    if (options_.linkCheckTimeoutMs) link->setCheckTimeoutMs(*options_.linkCheckTimeoutMs);
    return link;
}

std::shared_ptr<ExamServerLink> AccountManager::openLink() const {
    if (studyApp_) return studyApp_->examLink();
    if (teacherApp_) return teacherApp_->examLink();
    return nullptr;
}

QCoro::Task<void> AccountManager::adoptIntoSession() {
    if (StudyApp* study = studyApp_.get()) {
        auto task = study->adoptExamServer(linkFor());
        co_await std::move(task);
    }
    if (TeacherApp* teacher = teacherApp_.get()) {
        auto task = teacher->adoptExamServer(linkFor());
        co_await std::move(task);
    }
}

QCoro::Task<void> AccountManager::linkExamServer(ExamServer server) {
    if (const auto refusal = linkRefusal(server)) throw QbException(*refusal);
    // The file is written first: when it cannot be, nothing claims a link
    // that the next start would not find.
    if (!DurableFile::write(QDir(baseDir_).filePath(kExamServerFile), dumpJson(server.toJson())))
        throw QbException(QStringLiteral("The link to the exam server could not be saved on this computer."));
    examServer_ = std::move(server);
    serverReachable_ = true;
    offeredServer_.reset();
    serverConflict_.reset();
    auto adopt = adoptIntoSession();
    co_await std::move(adopt);
    notifyListeners();
}

QCoro::Task<void> AccountManager::unlinkExamServer() {
    examServer_.reset();
    serverReachable_.reset();
    offeredServer_.reset();
    serverConflict_.reset();
    const QString path = QDir(baseDir_).filePath(kExamServerFile);
    if (QFile::exists(path) && !DurableFile::remove(path))
        warnAccounts("the linked exam server's file could not be deleted");
    auto adopt = adoptIntoSession();
    co_await std::move(adopt);
    notifyListeners();
}

QCoro::Task<ExamServer> AccountManager::checkExamServer(QString address) {
    auto task = ExamServer::check(std::move(address), signingKey_, options_.checkTimeoutMs);
    co_return co_await std::move(task);
}

ExamServerDiscovery AccountManager::discovery() const {
    return options_.discovery.value_or(ExamServerDiscovery::forBuild(AppConfig::demoBuild()));
}

QCoro::Task<QList<ExamServer>> AccountManager::findExamServers() {
    return options_.find ? options_.find() : ExamServer::find(signingKey_, discovery());
}

QCoro::Task<QList<ExamServer>> AccountManager::findNearby() {
    return options_.nearby ? options_.nearby() : ExamServer::nearby(signingKey_, discovery());
}

bool AccountManager::watching() const { return watch_ && watch_->isActive(); }

void AccountManager::startWatching() {
    stopWatching();
    watch_ = std::make_unique<QTimer>();
    watch_->setInterval(options_.watchPeriodMs);
    connect(watch_.get(), &QTimer::timeout, this, [this] { spawn(lookForServer(), "watching the exam server"); });
    watch_->start();
    spawn(lookForServer(), "watching the exam server");
}

void AccountManager::stopWatching() {
    if (watch_) watch_->stop();
    watch_.reset();
}

QCoro::Task<void> AccountManager::lookForServer() {
    if (looking_ || (!studyApp_ && !teacherApp_)) co_return;
    looking_ = true;
    const QPointer<AccountManager> self(this);
    try {
        const std::shared_ptr<ExamServerLink> link = openLink();
        std::optional<QString> school;
        if (studyApp_) {
            school = studyApp_->schoolId();
        } else if (teacherApp_ && teacherApp_->account() && teacherApp_->account()->schoolId != 0) {
            school = QString::number(teacherApp_->account()->schoolId);
        }

        if (link) {
            const ExamServer linked = link->server();
            bool genuine = false;
            try {
                auto check = link->ensureGenuine(true);
                co_await std::move(check);
                genuine = true;
            } catch (const std::exception&) {
            }
            if (!self) co_return;
            if (genuine) serverReachable_ = true;
            // Over https the answer at the linked address is the server's own;
            // over plain http, the network is asked who else answers for it.
            if (!genuine || !isHttps(linked)) {
                auto search = findNearby();
                const FoundServers found = FoundServers::sortOut(co_await std::move(search));
                if (!self) co_return;
                const Sighting seen =
                    sightingOf(found, [&](const ExamServer& s) { return s.serverId() == linked.serverId(); });
                serverConflict_ = seen.conflict;
                offeredServer_.reset();
                if (seen.server && !seen.server->sameAs(linked)) {
                    const QString linkedHost = QUrl(linked.url()).host();
                    if (genuine && isHttps(*seen.server) && QUrl(seen.server->url()).host() == linkedHost
                        && seen.server->publicKey() == linked.publicKey()) {
                        // The same computer offers https: the link moves there.
                        auto secure = linkExamServer(*seen.server);
                        co_await std::move(secure);
                    } else if (!genuine && !(isHttps(linked) && !isHttps(*seen.server))) {
                        // Moved, or someone else answers for it: the user decides.
                        offeredServer_ = seen.server;
                    }
                }
                if (!genuine) serverReachable_ = false;
            } else {
                serverConflict_.reset();
                offeredServer_.reset();
            }
        } else if (school) {
            auto search = findNearby();
            const FoundServers found = FoundServers::sortOut(co_await std::move(search));
            if (!self) co_return;
            const Sighting seen =
                sightingOf(found, [&](const ExamServer& s) { return QString::number(s.schoolId()) == *school; });
            serverConflict_ = seen.conflict;
            offeredServer_ = seen.server;
        }
    } catch (const std::exception& e) {
        debugAccounts("a watch pass failed:", e.what());
    }
    if (!self) co_return;
    looking_ = false;
    notifyListeners();
}

std::optional<QString> AccountManager::linkRefusal(const ExamServer& server) const {
    // A link never moves from https to plain http.
    if (examServer_ && isHttps(*examServer_) && !isHttps(server) && examServer_->serverId() == server.serverId())
        return QStringLiteral("This computer reaches %1's exam server over a secure address. Unlink it first to "
                              "use an address that is not secure.")
            .arg(server.schoolName());
    return std::nullopt;
}

QCoro::Task<void> AccountManager::confirmOfferedServer() {
    if (!offeredServer_) co_return;
    const ExamServer server = *offeredServer_;
    auto linking = linkExamServer(server);
    co_await std::move(linking);
}

QCoro::Task<void> AccountManager::alsoOnServer(QString login, QString password) {
    const QPointer<AccountManager> self(this);
    try {
        const std::shared_ptr<ExamServerLink> link = openLink();
        if (!link || !identity_) co_return;
        const DeviceIdentity identity = *identity_;
        auto genuine = link->ensureGenuine();
        co_await std::move(genuine);
        auto loginTask = link->client().login(identity.fingerprint, login, password, identity.publicKey);
        const Json reply = co_await std::move(loginTask);
        // The session may have closed meanwhile; the reply belongs to the
        // session that still holds this link.
        if (!self) co_return;
        auto accept = acceptOnLink(link, reply);
        co_await std::move(accept);
    } catch (const std::exception& e) {
        debugAccounts("the exam server's sign-in did not work:", e.what());
    }
}

QCoro::Task<void> AccountManager::acceptOnLink(std::shared_ptr<ExamServerLink> link, Json reply) {
    if (studyApp_ && studyApp_->examLink() == link) {
        auto accept = studyApp_->acceptExamServerLogin(std::move(reply));
        co_await std::move(accept);
    } else if (teacherApp_ && teacherApp_->examLink() == link) {
        auto accept = teacherApp_->acceptExamServerLogin(std::move(reply));
        co_await std::move(accept);
    }
}

QCoro::Task<void> AccountManager::connectToServer(QString password) {
    const std::shared_ptr<ExamServerLink> link = openLink();
    if (!link || !current_ || !identity_) co_return;
    const AccountRecord record = *current_;
    auto unlockTask = record.unlock(password);
    const std::optional<QByteArray> key = co_await std::move(unlockTask);
    if (!key) throw SignInException(kNotYourPassword);
    if (record.logins.isEmpty()) throw SignInException(kNoLogin);

    const QPointer<AccountManager> self(this);
    const DeviceIdentity identity = *identity_;
    std::optional<QString> failure;
    try {
        auto genuine = link->ensureGenuine(true);
        co_await std::move(genuine);
        auto loginTask = link->client().login(identity.fingerprint, record.logins.first(), password, identity.publicKey);
        const Json reply = co_await std::move(loginTask);
        if (!self) co_return;
        auto accept = acceptOnLink(link, reply);
        co_await std::move(accept);
    } catch (const OfflineException&) {
        failure = kServerBusy;
    } catch (const ExamServerException& e) {
        failure = e.message();
    } catch (const ApiException& e) {
        failure = e.message();
    }
    if (failure) throw SignInException(*failure);
    if (!self) co_return;
    notifyListeners();
}

bool AccountManager::serverSignInNeeded() const {
    if (serverReachable_ != true || serverPromptDismissed_) return false;
    if (!studyApp_ && !teacherApp_) return false;
    const std::shared_ptr<ExamServerLink> link = openLink();
    return link && !link->client().token();
}

void AccountManager::dismissServerPrompt() {
    serverPromptDismissed_ = true;
    notifyListeners();
}

} // namespace qb
