#include "quillbrook/core/api/sync_errors.h"

#include "quillbrook/core/qb_exception.h"

namespace qb {

QString syncFailureDetail(const QString& text) {
    const QString simplified = text.simplified();
    // Counted in characters, not UTF-16 units, so a cut never splits one.
    const QList<uint> characters = simplified.toUcs4();
    if (characters.size() <= kSyncDetailLength) return simplified;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kSyncDetailLength)
           + QChar(0x2026);
}

QString syncFailureDetail(const std::exception& error) {
    if (const auto* known = dynamic_cast<const QbException*>(&error)) return syncFailureDetail(known->message());
    return syncFailureDetail(QString::fromUtf8(error.what()));
}

Json syncErrorRecord(const QDateTime& time, const std::exception& error, const QString& server,
                     const QString& step) {
    return Json{
        {"at", isoUtc(time)},
        {"step", step},
        {"server", server},
        {"message", syncFailureDetail(error)},
    };
}

QString syncFailureMessage(const QString& server, const QString& step) {
    return QStringLiteral("Sync did not finish while ") + step + QStringLiteral(" with ") + server
           + QStringLiteral(". Your work is kept on ") + QStringLiteral("this computer")
           + QStringLiteral(" and goes up at the next sync.");
}

Json jsonMap(const Json& value) { return value.is_object() ? value : Json::object(); }

Json keptSyncErrors(const std::optional<Json>& stored) {
    Json list = Json::array();
    if (!stored || !stored->is_object()) return list;
    const auto found = stored->find("list");
    if (found == stored->end() || !found->is_array()) return list;
    for (const Json& entry : *found) list.push_back(jsonMap(entry));
    return list;
}

Json withSyncError(Json list, Json record) {
    if (!list.is_array()) list = Json::array();
    list.push_back(std::move(record));
    while (list.size() > std::size_t(kKeptSyncErrors)) list.erase(list.begin());
    return list;
}

Json withoutSentErrors(const Json& list, const Json& sent) {
    const auto same = [](const Json& a, const Json& b, const char* key) {
        const auto x = a.find(key);
        const auto y = b.find(key);
        return x != a.end() && y != b.end() && *x == *y;
    };
    Json rest = Json::array();
    if (!list.is_array()) return rest;
    for (const Json& record : list) {
        bool wasSent = false;
        if (record.is_object() && sent.is_array()) {
            for (const Json& out : sent)
                if (out.is_object() && same(record, out, "at") && same(record, out, "step")) wasSent = true;
        }
        if (!wasSent) rest.push_back(record);
    }
    return rest;
}

} // namespace qb
