#include "quillbrook_desktop/teacher/pages/teaching_pages/page_texts.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/api_exceptions.h"
#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/data/teacher_scope.h"
#include "quillbrook/teacher/teacher_app.h"
#include "quillbrook_desktop/theme/styled_label.h"

#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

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

OnlineLoader* fillWithServiceLoader(QWidget* page, std::function<QCoro::Task<Json>(ApiClient&)> request,
                                    OnlineLoader::Builder build) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<QWidget> self(page);
    auto* loader = new OnlineLoader(
        [self, request]() -> QCoro::Task<Json> {
            if (!self) throw OfflineException();
            return TeacherScope::read(self).onServer<Json>(request);
        },
        std::move(build), {}, page);
    layout->addWidget(loader);
    return loader;
}

StyledLabel* pageLabel(const QString& text, const TextStyle& style, const char* name, bool wrap) {
    auto* out = new StyledLabel(text, style);
    out->setObjectName(QString::fromLatin1(name));
    out->setWordWrap(wrap);
    return out;
}

} // namespace qb
