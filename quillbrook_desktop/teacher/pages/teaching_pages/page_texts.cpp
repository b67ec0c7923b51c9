#include "quillbrook_desktop/teacher/pages/teaching_pages/page_texts.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QStringList>

namespace qb {

QString teacherPercent(std::optional<double> fraction) {
    if (!fraction) return QStringLiteral("—");
    return fixedText(*fraction * 100, 0) + QLatin1Char('%');
}

QString shownValue(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean()) return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number()) return numberText(value.get<double>());
    if (value.is_array()) {
        QStringList items;
        for (const Json& item : value) items << shownValue(item);
        return items.join(QStringLiteral(", "));
    }
    return QString::fromStdString(value.dump());
}

QString shownField(const Json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it == object.end() ? QString() : shownValue(*it);
}

Json listField(const Json& object, const char* key) {
    if (!object.is_object()) return Json::array();
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : Json::array();
}

StyledLabel* pageLabel(const QString& text, const TextStyle& style, const char* name, bool wrap) {
    auto* out = new StyledLabel(text, style);
    out->setObjectName(QString::fromLatin1(name));
    out->setWordWrap(wrap);
    return out;
}

} // namespace qb
