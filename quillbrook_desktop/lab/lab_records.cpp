#include "quillbrook_desktop/lab/lab_records.h"

#include "quillbrook/core/number_text.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace qb {

namespace {

constexpr QChar kMinus(0x2212);

QString asciiMinus(QString text) { return text.replace(kMinus, QLatin1Char('-')); }

std::optional<double> numberFrom(const Json& raw) {
    if (raw.is_number()) return raw.get<double>();
    if (!raw.is_string()) return std::nullopt;
    QString text = raw.get<QString>();
    text.replace(kMinus, QLatin1Char('-'));
    text.remove(QLatin1Char(','));
    return readDecimal(text);
}

// Rounded to 6 decimals through the written form, so sums such as
// 0.1 + 0.2 come back as 0.3.
double sixDecimals(double v) {
    const auto back = readDecimal(asciiMinus(fixedText(v, 6)));
    return back ? *back : v;
}

Json acceptNumber(const LabControl& c, const Json& raw) {
    const auto read = numberFrom(raw);
    if (!read || !std::isfinite(*read)) return nullptr;
    double v = *read;
    if (c.step && *c.step > 0) {
        const double origin = c.min.value_or(0);
        v = origin + *c.step * std::round((v - origin) / *c.step);
    }
    if (c.min) v = std::max(v, *c.min);
    if (c.max) v = std::min(v, *c.max);
    v = sixDecimals(v);
    if (!std::isfinite(v)) return nullptr;
    return v;
}

Json acceptChoice(const LabControl& c, const Json& raw) {
    if (raw.is_null()) return nullptr;
    const QString text = labTextForm(raw);
    for (const auto& [value, label] : c.options)
        if (value == text) return value;
    const QString lower = text.toLower();
    for (const auto& [value, label] : c.options)
        if (label.toLower() == lower) return value;
    return nullptr;
}

Json acceptToggle(const Json& raw) {
    if (raw.is_boolean()) return raw;
    if (raw.is_string()) {
        const auto& s = raw.get_ref<const std::string&>();
        if (s == "true") return true;
        if (s == "false") return false;
    }
    return nullptr;
}

[[noreturn]] void wrongType(const LabControl& c, const char* wanted) {
    throw LabTypeError("the control \"" + c.id.toStdString() + "\" takes " + wanted);
}

} // namespace

QString labKindName(LabKind kind) {
    switch (kind) {
    case LabKind::Number: return QStringLiteral("number");
    case LabKind::Choice: return QStringLiteral("choice");
    case LabKind::Toggle: return QStringLiteral("toggle");
    case LabKind::Action: return QStringLiteral("action");
    case LabKind::Text: return QStringLiteral("text");
    }
    return {};
}

QString labTextForm(const Json& raw) {
    if (raw.is_string()) return raw.get<QString>();
    if (raw.is_boolean()) return raw.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (raw.is_number_unsigned()) return QString::number(raw.get<quint64>());
    if (raw.is_number_integer()) return QString::number(raw.get<qint64>());
    if (raw.is_number_float()) {
        const double v = raw.get<double>();
        if (std::isnan(v)) return QStringLiteral("NaN");
        if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        QString text = asciiMinus(numberText(v));
        // A real keeps its point, so 2.0 never reads as the option "2".
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
        return text;
    }
    if (raw.is_null()) return QStringLiteral("null");
    return QString::fromUtf8(dumpJson(raw));
}

namespace {

template <class T>
bool holds(const Json& v) {
    if constexpr (std::is_same_v<T, double>) return v.is_number();
    else if constexpr (std::is_same_v<T, bool>) return v.is_boolean();
    else return v.is_string();
}

// The getter's value as JSON (null without a getter).
template <class Get>
std::function<Json()> jsonGetter(Get get) {
    return [get = std::move(get)]() -> Json { return get ? Json(get()) : Json(); };
}

// A setter that takes only values of its type: anything else is a caller
// that skipped accept().
template <class T, class Set>
std::function<void(const Json&)> typedSetter(Set set, const QString& id, const char* what) {
    return [set = std::move(set), id, what](const Json& v) {
        if (!holds<T>(v)) throw LabTypeError("the control \"" + id.toStdString() + "\" takes " + what);
        if (set) set(v.get<T>());
    };
}

} // namespace

LabControl LabControl::make(QString id, QString label, LabKind kind, std::optional<QString> mode, QPointer<QObject> anchor) {
    LabControl c;
    c.id = std::move(id);
    c.label = std::move(label);
    c.kind = kind;
    c.mode = std::move(mode);
    c.anchor = anchor;
    return c;
}

LabControl LabControl::number(LabNumber fields) {
    LabControl c = make(std::move(fields.id), std::move(fields.label), LabKind::Number, std::move(fields.mode), fields.anchor);
    c.min = fields.min;
    c.max = fields.max;
    c.step = fields.step;
    c.unit = std::move(fields.unit);
    c.getter_ = jsonGetter(std::move(fields.value));
    c.setter_ = typedSetter<double>(std::move(fields.set), c.id, "a number");
    return c;
}

LabControl LabControl::choice(LabChoice fields) {
    LabControl c = make(std::move(fields.id), std::move(fields.label), LabKind::Choice, std::move(fields.mode), fields.anchor);
    c.options = std::move(fields.options);
    c.getter_ = jsonGetter(std::move(fields.value));
    c.setter_ = typedSetter<QString>(std::move(fields.set), c.id, "a text");
    return c;
}

LabControl LabControl::toggle(LabToggle fields) {
    LabControl c = make(std::move(fields.id), std::move(fields.label), LabKind::Toggle, std::move(fields.mode), fields.anchor);
    c.getter_ = jsonGetter(std::move(fields.value));
    c.setter_ = typedSetter<bool>(std::move(fields.set), c.id, "a truth value");
    return c;
}

LabControl LabControl::text(LabText fields) {
    LabControl c = make(std::move(fields.id), std::move(fields.label), LabKind::Text, std::move(fields.mode), fields.anchor);
    c.getter_ = jsonGetter(std::move(fields.value));
    c.setter_ = typedSetter<QString>(std::move(fields.set), c.id, "a text");
    return c;
}

LabControl LabControl::action(LabAction fields) {
    LabControl c = make(std::move(fields.id), std::move(fields.label), LabKind::Action, std::move(fields.mode), fields.anchor);
    c.onRun_ = std::move(fields.run);
    return c;
}

Json LabControl::value() const { return getter_ ? getter_() : Json(); }

Json LabControl::accept(const Json& raw) const {
    switch (kind) {
    case LabKind::Number: return acceptNumber(*this, raw);
    case LabKind::Choice: return acceptChoice(*this, raw);
    case LabKind::Toggle: return acceptToggle(raw);
    case LabKind::Action: return nullptr;
    case LabKind::Text: return raw.is_null() ? Json() : Json(labTextForm(raw));
    }
    return nullptr;
}

void LabControl::set(const Json& accepted) const {
    if (kind == LabKind::Action) return;
    if (!setter_) wrongType(*this, "no value");
    setter_(accepted);
}

void LabControl::run() const {
    if (onRun_) onRun_();
}

QString LabControl::optionLabel(const QString& value) const {
    for (const auto& [v, label] : options)
        if (v == value) return label;
    return {};
}

Json LabControl::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["label"] = label;
    j["kind"] = labKindName(kind);
    if (kind != LabKind::Action) j["value"] = value();
    if (min) j["min"] = *min;
    if (max) j["max"] = *max;
    if (step) j["step"] = *step;
    if (!unit.isEmpty()) j["unit"] = unit;
    if (!options.empty()) {
        Json o = Json::object();
        for (const auto& [v, l] : options) o[v.toStdString()] = l;
        j["options"] = std::move(o);
    }
    if (mode) j["mode"] = *mode;
    return j;
}

Json LabReading::toJson() const {
    Json j = Json::object();
    j["id"] = id;
    j["label"] = label;
    j["value"] = value;
    if (mode) j["mode"] = *mode;
    return j;
}

namespace {

std::optional<QString> optText(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw JsonError(key, std::string("\"") + key + "\" is not a text");
    return it->get<QString>();
}

} // namespace

LabStep LabStep::fromJson(const Json& object) {
    if (!object.is_object()) throw JsonError("", "a step is not an object");
    LabStep step;
    if (auto say = optText(object, "say")) step.say = say->trimmed();
    if (const auto it = object.find("set"); it != object.end() && !it->is_null()) {
        if (!it->is_object()) throw JsonError("set", "\"set\" is not an object");
        for (const auto& [key, value] : it->items()) step.set.emplace_back(QString::fromStdString(key), value);
    }
    step.press = optText(object, "press");
    step.point = optText(object, "point");
    if (const auto it = object.find("wait"); it != object.end() && !it->is_null()) {
        if (!it->is_number()) throw JsonError("wait", "\"wait\" is not a number");
        // Clamped before it is cut, so no huge number reaches a conversion
        // that would be undefined.
        constexpr double kLimit = 2147483648.0;
        const double w = it->get<double>();
        if (std::isnan(w)) throw JsonError("wait", "\"wait\" is not a number");
        step.wait = qint64(std::trunc(std::clamp(w, -kLimit, kLimit)));
    }
    step.mood = optText(object, "mood");
    return step;
}

Json LabStep::toJson() const {
    Json j = Json::object();
    if (say) j["say"] = *say;
    if (!set.empty()) {
        Json s = Json::object();
        for (const auto& [id, value] : set) s[id.toStdString()] = value;
        j["set"] = std::move(s);
    }
    if (press) j["press"] = *press;
    if (point) j["point"] = *point;
    if (wait) j["wait"] = *wait;
    if (mood) j["mood"] = *mood;
    return j;
}

} // namespace qb
