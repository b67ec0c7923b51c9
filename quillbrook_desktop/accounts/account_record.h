#pragma once

#include "quillbrook/core/crypto/secrets.h"
#include "quillbrook/core/json.h"
#include "quillbrook/core/storage/db.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// One local account: a student or staff member who has signed in on this
// computer. Its data is encrypted with a random 32-byte account key that is
// kept only in wrapped forms: sealed with a key derived from the password
// (so the password opens it offline) and, when the user asked to stay signed
// in, sealed with the device key (the "remembered" form).
struct AccountRecord {
    QString key;  // "student:<id>" or "staff:<id>"
    QString kind; // "student" or "staff"
    QString name;
    // The account's folder relative to the data folder, in the stored form
    // "accounts\<key with ':' as '-'>", or "." for the adopted account.
    QString dir;
    QStringList logins; // lower case
    std::optional<QString> school;
    std::optional<QString> role;
    std::optional<QString> salt;       // base64 of 16 bytes
    std::optional<QString> verifier;   // 64 lower-case hex digits
    std::optional<QString> wrappedKey; // base64 of the sealed account key
    std::optional<QString> remembered; // "keystore" or base64 of the key sealed with the device key
    bool keystore = false;
    std::optional<QDateTime> lastSignedInAt; // UTC

    bool isStaff() const { return kind == QLatin1String("staff"); }

    // The stored dir of a new account with this key.
    static QString dirFor(const QString& key);

    // Fails with JsonError when "key", "kind" or "dir" is missing or not text.
    static AccountRecord fromJson(const Json& json);
    // All 13 keys, in order, absent values as null.
    Json toJson() const;

    // Sets salt, verifier and wrapped key from the password and the account
    // key; a fresh salt every time. Does not save.
    QCoro::Task<void> lock(QString password, QByteArray accountKey);
    // The 32-byte account key, or none for a wrong password, a record
    // without a password key or a damaged wrapped key. Never throws for those.
    QCoro::Task<std::optional<QByteArray>> unlock(QString password) const;
};

// The records of every local account, in "accounts.db" keyed with the
// device key.
class AccountVault {
public:
    // Takes the open accounts.db and creates its two tables.
    explicit AccountVault(Db db);

    Db& db() { return db_; }

    // Every record, in the database's row order. Rows that do not decode are
    // left out.
    QList<AccountRecord> all();
    std::optional<AccountRecord> byKey(const QString& key);
    // The login trimmed and lower-cased; the first record holding exactly it.
    std::optional<AccountRecord> byLogin(const QString& login);
    void save(const AccountRecord& record);
    void remove(const QString& key);

private:
    Db db_;
};

// The secrets of one account: named texts sealed with the account key in
// "secrets.bin" of the account folder. "db_key" is never stored: it is the
// account key itself.
class AccountSecrets : public Secrets {
public:
    AccountSecrets(QString dir, QByteArray key);
    ~AccountSecrets() override;

    QCoro::Task<std::optional<QString>> read(QString name) override;
    QCoro::Task<void> write(QString name, std::optional<QString> value) override;

    const QString& dir() const { return dir_; }

private:
    void load();

    QString dir_;
    QByteArray key_;
    std::optional<QMap<QString, QString>> cache_;
};

} // namespace qb
