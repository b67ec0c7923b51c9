#include "quillbrook_desktop/theme/subject_look.h"

#include <QHash>

namespace qb {

namespace {

struct Row {
    const char* id;
    QRgb color;
    const char* icon;
};

constexpr Row kLooks[] = {
    {"english", 0xFF7A5AF8, "menu_book"},
    {"mathematics", 0xFF1668FF, "calculate"},
    {"further_maths", 0xFF3E4BD6, "functions"},
    {"physics", 0xFFE8590C, "bolt"},
    {"chemistry", 0xFF0891B2, "science"},
    {"biology", 0xFF079455, "biotech"},
    {"agric", 0xFF4D7C0F, "agriculture"},
    {"animal_husbandry", 0xFFA15C07, "pets"},
    {"livestock_farming", 0xFF7F56D9, "pets"},
    {"fisheries", 0xFF0E7090, "set_meal"},
    {"civic", 0xFFE0457B, "balance"},
    {"computer", 0xFF0E9384, "memory"},
    {"data_processing", 0xFF0E9384, "storage"},
    {"economics", 0xFFB45309, "trending_up"},
    {"commerce", 0xFFC4320A, "storefront"},
    {"accounting", 0xFF175CD3, "receipt_long"},
    {"marketing", 0xFFDD2590, "campaign"},
    {"government", 0xFFD92D20, "account_balance"},
    {"geography", 0xFF0086C9, "public"},
    {"literature", 0xFFA21CAF, "history_edu"},
    {"history", 0xFF93370D, "history_edu"},
    {"crs", 0xFFB54708, "auto_stories"},
    {"irs", 0xFF087443, "auto_stories"},
};

const QHash<QString, SubjectLook>& table() {
    static const QHash<QString, SubjectLook> looks = [] {
        QHash<QString, SubjectLook> h;
        for (const Row& row : kLooks) h.insert(QString::fromLatin1(row.id), {row.color, QString::fromLatin1(row.icon)});
        return h;
    }();
    return looks;
}

} // namespace

SubjectLook SubjectLook::fallback() { return {0xFF475467, QStringLiteral("school")}; }

SubjectLook SubjectLook::of(const QString& subjectId) { return table().value(subjectId, fallback()); }

} // namespace qb
