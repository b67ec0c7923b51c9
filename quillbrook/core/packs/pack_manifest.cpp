#include "quillbrook/core/packs/pack_manifest.h"

#include "quillbrook/core/crypto/signed_token.h"
#include "quillbrook/core/packs/pack_schema.h"

#include <algorithm>

namespace qb {
namespace {

bool isLowerHex64(const QString& text) {
    if (text.size() != 64) return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
    });
}

bool isUsableUrl(const QString& url) {
    if (url.startsWith(u"http://", Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive))
        return url.size() > 8;
    // A path under the API root; "//host" would leave the service.
    return url.startsWith(u'/') && !url.startsWith(u"//");
}

std::optional<PackEntry> readEntry(const Json& json) {
    PackEntry entry;
    entry.subjectId = readInt(json, "subject_id");
    entry.kind = readString(json, "kind");
    entry.version = readInt(json, "version");
    entry.fromVersion = optInt(json, "from_version");
    entry.url = readString(json, "url");
    entry.size = readInt(json, "size");
    entry.sha256 = readString(json, "sha256");
    entry.keyId = readString(json, "key_id");
    const bool ok = entry.subjectId > 0 && PackSchema::isValidKind(entry.kind) && entry.version > 0
                    && (!entry.fromVersion || (*entry.fromVersion > 0 && *entry.fromVersion < entry.version))
                    && entry.size >= 0 && isLowerHex64(entry.sha256) && !entry.keyId.isEmpty()
                    && isUsableUrl(entry.url);
    if (!ok) return std::nullopt;
    return entry;
}

} // namespace

Json PackEntry::toJson() const {
    return Json{
        {"subject_id", subjectId},
        {"kind", kind},
        {"version", version},
        {"from_version", fromVersion ? Json(*fromVersion) : Json(nullptr)},
        {"url", url},
        {"size", size},
        {"sha256", sha256},
        {"key_id", keyId},
    };
}

std::optional<PackList> PackList::check(const Json& reply, QByteArrayView signingKey) {
    if (!reply.is_object()) return std::nullopt;
    const auto token = reply.find("manifest");
    if (token == reply.end() || !token->is_string()) return std::nullopt;
    const std::optional<Json> payload = verifySignedToken(token->get<QString>(), signingKey);
    if (!payload) return std::nullopt;
    try {
        if (readString(*payload, "kind") != QLatin1String(kPayloadKind)) return std::nullopt;
        PackList list;
        for (const Json& item : readArray(*payload, "packs")) {
            std::optional<PackEntry> entry = readEntry(item);
            if (!entry) return std::nullopt;
            list.packs.append(std::move(*entry));
        }
        if (const auto keys = reply.find("keys"); keys != reply.end() && !keys->is_null()) {
            if (!keys->is_object()) return std::nullopt;
            for (const auto& [id, value] : keys->items()) {
                if (!value.is_string()) return std::nullopt;
                const auto sealed = fromBase64(QByteArray::fromStdString(value.get<std::string>()));
                if (!sealed) return std::nullopt;
                list.sealedKeys.insert(QString::fromStdString(id), *sealed);
            }
        }
        return list;
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

QList<PackPlan> planPacks(const PackList& list,
                          const std::function<std::optional<qint64>(qint64, const QString&)>& installedVersion,
                          const std::function<bool(qint64)>& admits) {
    // Subjects and kinds in the order they first appear.
    QList<std::pair<qint64, QString>> order;
    for (const PackEntry& entry : list.packs) {
        const std::pair<qint64, QString> key{entry.subjectId, entry.kind};
        if (!order.contains(key)) order.append(key);
    }

    QList<PackPlan> plans;
    for (const auto& [subjectId, kind] : order) {
        if (admits && !admits(subjectId)) continue;
        QList<const PackEntry*> fulls;
        QList<const PackEntry*> deltas;
        qint64 newest = 0;
        for (const PackEntry& entry : list.packs) {
            if (entry.subjectId != subjectId || entry.kind != kind) continue;
            (entry.isDelta() ? deltas : fulls).append(&entry);
            newest = std::max(newest, entry.version);
        }
        const std::optional<qint64> installed = installedVersion(subjectId, kind);
        if (installed && *installed == newest) continue;

        PackPlan plan{subjectId, kind, {}};
        // Deltas from the installed version, each step going as far as one
        // delta reaches, for as long as that leads to the newest version.
        if (installed) {
            qint64 at = *installed;
            QList<PackEntry> chain;
            while (at != newest) {
                const PackEntry* step = nullptr;
                for (const PackEntry* delta : deltas)
                    if (*delta->fromVersion == at && (!step || delta->version > step->version)) step = delta;
                if (!step) break;
                chain.append(*step);
                at = step->version;
            }
            if (at == newest) plan.files = chain;
        }
        if (plan.files.isEmpty()) {
            const auto best = std::max_element(fulls.begin(), fulls.end(), [](const PackEntry* a, const PackEntry* b) {
                return a->version < b->version;
            });
            if (best == fulls.end() || (installed && (*best)->version == *installed)) continue;
            plan.files.append(**best);
        }
        plans.append(std::move(plan));
    }
    return plans;
}

} // namespace qb
