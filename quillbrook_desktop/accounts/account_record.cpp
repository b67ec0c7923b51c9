#include "quillbrook_desktop/accounts/account_record.h"

#include "quillbrook/core/crypto/qb_crypto.h"
#include "quillbrook/core/durable_file.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

namespace qb {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kWrapBytes = 32;
const QString kAccountDbKey = QStringLiteral("db_key");
const QString kSecretsFile = QStringLiteral("secrets.bin");

std::optional<QString> optText(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return found->get<QString>();
}

Json textOrNull(const std::optional<QString>& value) { return value ? Json(*value) : Json(); }

QString anyAsText(const Json& value) {
    if (value.is_string()) return value.get<QString>();
    return QString::fromUtf8(dumpJson(value));
}

// The verifier of a derived password key: SHA-256 of its second half.
QString verifierOf(const QByteArray& passwordKey) {
    return QbCrypto::sha256Hex(QByteArrayView(passwordKey).sliced(kWrapBytes));
}

} // namespace

// ---- AccountRecord ---------------------------------------------------------------

QString AccountRecord::dirFor(const QString& key) {
    // The key's id comes from a server: anything but letters, digits, ".",
    // "-" and "_" is replaced, so no id can name a path outside "accounts".
    QString safe;
    safe.reserve(key.size());
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'.' || u == u'-' || u == u'_';
        safe.append(u == u':' ? QChar(u'-') : plain ? c : QChar(u'_'));
    }
    return QStringLiteral("accounts\\") + safe;
}

AccountRecord AccountRecord::fromJson(const Json& json) {
    AccountRecord record;
    record.key = readString(json, "key");
    record.kind = readString(json, "kind");
    record.dir = readString(json, "dir");
    record.name = optText(json, "name").value_or(QString());
    if (const auto logins = json.find("logins"); logins != json.end() && logins->is_array())
        for (const Json& login : *logins) record.logins.append(anyAsText(login));
    record.school = optText(json, "school");
    record.role = optText(json, "role");
    record.salt = optText(json, "salt");
    record.verifier = optText(json, "verifier");
    record.wrappedKey = optText(json, "wrapped_key");
    record.remembered = optText(json, "remembered");
    const auto keystore = json.find("keystore");
    record.keystore = keystore != json.end() && keystore->is_boolean() && keystore->get<bool>();
    if (const auto at = optText(json, "last_signed_in_at")) record.lastSignedInAt = parseIso(*at);
    return record;
}

Json AccountRecord::toJson() const {
    Json json = Json::object();
    json["key"] = key;
    json["kind"] = kind;
    json["name"] = name;
    json["dir"] = dir;
    Json list = Json::array();
    for (const QString& login : logins) list.push_back(login);
    json["logins"] = list;
    json["school"] = textOrNull(school);
    json["role"] = textOrNull(role);
    json["salt"] = textOrNull(salt);
    json["verifier"] = textOrNull(verifier);
    json["wrapped_key"] = textOrNull(wrappedKey);
    json["remembered"] = textOrNull(remembered);
    json["keystore"] = keystore;
    json["last_signed_in_at"] = lastSignedInAt ? Json(isoUtc(*lastSignedInAt)) : Json();
    return json;
}

QCoro::Task<void> AccountRecord::lock(QString password, QByteArray accountKey) {
    const QByteArray newSalt = QbCrypto::randomBytes(kSaltBytes);
    auto derive = QbCrypto::pbkdf2Async(password, newSalt);
    QByteArray passwordKey = co_await std::move(derive);
    const QByteArray sealed = QbCrypto::seal(accountKey, QByteArrayView(passwordKey).first(kWrapBytes));
    salt = QString::fromLatin1(base64(newSalt));
    verifier = verifierOf(passwordKey);
    wrappedKey = QString::fromLatin1(base64(sealed));
    QbCrypto::wipe(passwordKey);
}

QCoro::Task<std::optional<QByteArray>> AccountRecord::unlock(QString password) const {
    if (!salt || !verifier || !wrappedKey) co_return std::nullopt;
    const auto saltBytes = fromBase64(salt->toLatin1());
    const auto wrapped = fromBase64(wrappedKey->toLatin1());
    if (!saltBytes || !wrapped) co_return std::nullopt;
    const QString expected = *verifier;
    auto derive = QbCrypto::pbkdf2Async(password, *saltBytes);
    QByteArray passwordKey = co_await std::move(derive);
    // Compared in constant time, so the comparison tells nothing about how
    // much of a guess was right.
    const QByteArray actual = verifierOf(passwordKey).toLatin1();
    const QByteArray stored = expected.toLatin1();
    const bool same = actual.size() == stored.size() &&
                      sodium_memcmp(actual.constData(), stored.constData(), std::size_t(actual.size())) == 0;
    if (!same) {
        QbCrypto::wipe(passwordKey);
        co_return std::nullopt;
    }
    std::optional<QByteArray> key;
    try {
        key = QbCrypto::open(*wrapped, QByteArrayView(passwordKey).first(kWrapBytes));
    } catch (const QbCryptoException&) {
        key.reset();
    }
    QbCrypto::wipe(passwordKey);
    co_return key;
}

// ---- AccountVault ----------------------------------------------------------------

AccountVault::AccountVault(Db db) : db_(std::move(db)) {
    db_.script("CREATE TABLE IF NOT EXISTS accounts (key TEXT PRIMARY KEY, json TEXT NOT NULL);"
               "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT NOT NULL);");
}

namespace {

std::optional<AccountRecord> decodeRecord(const QString& text) {
    try {
        return AccountRecord::fromJson(parseJson(text.toUtf8()));
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

} // namespace

QList<AccountRecord> AccountVault::all() {
    QList<AccountRecord> records;
    Stmt stmt = db_.query("SELECT json FROM accounts");
    while (stmt.next())
        if (auto record = decodeRecord(stmt.text(0))) records.append(std::move(*record));
    return records;
}

std::optional<AccountRecord> AccountVault::byKey(const QString& key) {
    Stmt stmt = db_.query("SELECT json FROM accounts WHERE key = ?", key);
    if (!stmt.next()) return std::nullopt;
    return decodeRecord(stmt.text(0));
}

std::optional<AccountRecord> AccountVault::byLogin(const QString& login) {
    const QString wanted = login.trimmed().toLower();
    for (AccountRecord& record : all())
        if (record.logins.contains(wanted)) return std::move(record);
    return std::nullopt;
}

void AccountVault::save(const AccountRecord& record) {
    db_.execute("INSERT INTO accounts (key, json) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET json = excluded.json",
                record.key, QString::fromUtf8(dumpJson(record.toJson())));
}

void AccountVault::remove(const QString& key) { db_.execute("DELETE FROM accounts WHERE key = ?", key); }

// ---- AccountSecrets --------------------------------------------------------------

AccountSecrets::AccountSecrets(QString dir, QByteArray key) : dir_(std::move(dir)), key_(std::move(key)) {}

AccountSecrets::~AccountSecrets() { QbCrypto::wipe(key_); }

void AccountSecrets::load() {
    if (cache_) return;
    QMap<QString, QString> values;
    QFile file(QDir(dir_).filePath(kSecretsFile));
    if (file.exists() && file.open(QIODevice::ReadOnly)) {
        try {
            const QByteArray plain = QbCrypto::open(file.readAll(), key_);
            // Anything but a map of texts is not this file's form: read as empty.
            const Json json = parseJson(plain);
            if (json.is_object())
                for (auto it = json.begin(); it != json.end(); ++it) {
                    if (!it.value().is_string()) {
                        values.clear();
                        break;
                    }
                    values.insert(QString::fromStdString(it.key()), it.value().get<QString>());
                }
        } catch (const std::exception&) {
            // A damaged file reads as empty; the next write replaces it.
            values.clear();
        }
    }
    cache_ = std::move(values);
}

QCoro::Task<std::optional<QString>> AccountSecrets::read(QString name) {
    if (name == kAccountDbKey) co_return QString::fromLatin1(base64(key_));
    load();
    const auto found = cache_->constFind(name);
    if (found == cache_->constEnd()) co_return std::nullopt;
    co_return *found;
}

QCoro::Task<void> AccountSecrets::write(QString name, std::optional<QString> value) {
    if (name == kAccountDbKey) co_return;
    load();
    QMap<QString, QString> next = *cache_;
    if (value) next.insert(name, *value);
    else next.remove(name);

    Json json = Json::object();
    for (auto it = next.constBegin(); it != next.constEnd(); ++it) json[it.key().toStdString()] = it.value();
    const QByteArray sealed = QbCrypto::seal(dumpJson(json), key_);
    // The session goes on with the new value even when the file cannot take
    // it; the failure is still reported.
    cache_ = std::move(next);

    if (!DurableFile::makeFolder(dir_))
        throw SecretsException(QStringLiteral("The folder for this account could not be made on this computer."));
    // Either the old tokens or the new ones survive a crash or a power cut,
    // never a torn file.
    if (!DurableFile::write(QDir(dir_).filePath(kSecretsFile), sealed))
        throw SecretsException(QStringLiteral("This account's sign-in could not be saved on this computer."));
    co_return;
}

} // namespace qb
