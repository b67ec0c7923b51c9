#include "quillbrook/practice/engine/rules.h"
#include "quillbrook/practice/engine/json_text.h"

#include <algorithm>
#include <cmath>

namespace qb {
namespace {

[[noreturn]] void refuse(std::string_view key) {
    throw SnapshotException(QStringLiteral("The progress from the server is missing \"%1\".")
                                .arg(QString::fromUtf8(key.data(), qsizetype(key.size()))));
}

[[noreturn]] void outOfRange() {
    throw SnapshotException(QStringLiteral("The practice rules from the server are out of range."));
}

// A number the rules must hold, within [lo, hi].
double number(const Json& rules, std::string_view key, double lo, double hi) {
    const auto found = rules.find(std::string(key));
    if (found == rules.end() || !found->is_number()) refuse(key);
    const double value = found->get<double>();
    if (!std::isfinite(value)) refuse(key);
    if (value < lo || value > hi) outOfRange();
    return value;
}

// A whole number the rules must hold, within [lo, hi]; 12.0 counts as 12.
int whole(const Json& rules, std::string_view key, int lo, int hi) {
    const double value = number(rules, key, lo, hi);
    if (value != std::floor(value)) refuse(key);
    return int(*intFromDouble(value, lo, hi));
}

QString textOr(const Json& object, const char* key, const QString& fallback) {
    return engine::textAt(object, key).value_or(fallback);
}

// An optional whole number: the fallback when it is missing or not a whole
// number, refused when it is one outside [lo, hi].
int wholeOr(const Json& object, const char* key, int fallback, int lo, int hi) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return fallback;
    const double value = found->get<double>();
    if (!std::isfinite(value) || value != std::floor(value)) return fallback;
    const auto inRange = intFromDouble(value, lo, hi);
    if (!inRange) outOfRange();
    return int(*inRange);
}

// Sensible bounds of what the service may ask: a set or paper longer than
// any school's, a day's worth of seconds for one question.
constexpr int kMaxQuestions = 1000;
constexpr int kMaxDays = 36500;
constexpr int kMaxAnswers = 100000;
constexpr double kMaxSecondsPerQuestion = 86400;
constexpr int kMaxPaperMinutes = 100000;

QList<std::pair<QString, QString>> builtInReasons() {
    return {
        {QStringLiteral("wrong_answer"), QStringLiteral("The marked answer is wrong")},
        {QStringLiteral("typo"), QStringLiteral("There is a typing mistake")},
        {QStringLiteral("missing"), QStringLiteral("Something is missing (option, diagram, passage)")},
        {QStringLiteral("unclear"), QStringLiteral("The question is unclear")},
        {QStringLiteral("explanation"), QStringLiteral("The explanation is wrong or confusing")},
        {QStringLiteral("other"), QStringLiteral("Something else")},
    };
}

QList<std::pair<QString, double>> builtInSeconds() {
    return {
        {QStringLiteral("JAMB"), 40},
        {QStringLiteral("WAEC"), 60},
        {QStringLiteral("NECO"), 60},
        {QStringLiteral("WAEC/mathematics"), 108},
        {QStringLiteral("NECO/mathematics"), 108},
        {QStringLiteral("default"), 60},
    };
}

} // namespace

QString UtmeFormat::duration() const {
    QStringList parts;
    if (minutes / 60 > 0) parts << QStringLiteral("%1 hr").arg(minutes / 60);
    if (minutes % 60 > 0) parts << QStringLiteral("%1 min").arg(minutes % 60);
    return parts.join(QLatin1Char(' '));
}

ExamKeys ExamKeys::fromJson(const Json& keys) {
    ExamKeys result;
    if (!keys.is_object()) return result;
    const auto select = keys.find("select");
    if (select != keys.end() && select->is_array()) {
        QStringList letters;
        for (const Json& entry : *select)
            if (entry.is_string()) letters << entry.get<QString>().toUpper();
        if (!letters.isEmpty()) result.select = letters;
    }
    result.next = textOr(keys, "next", result.next).toUpper();
    result.previous = textOr(keys, "previous", result.previous).toUpper();
    result.submit = textOr(keys, "submit", result.submit).toUpper();
    result.confirm = textOr(keys, "confirm", result.confirm).toUpper();
    result.cancel = textOr(keys, "cancel", result.cancel).toUpper();
    return result;
}

std::optional<UtmeFormat> UtmeRules::format(const QString& key) const {
    for (const UtmeFormat& f : formats)
        if (f.key == key) return f;
    return std::nullopt;
}

UtmeRules UtmeRules::builtIn() {
    UtmeRules rules;
    rules.formats = {
        {QStringLiteral("full"), 60, 40, 120, QStringLiteral("Full UTME"), QStringLiteral("180 questions · 2 hours")},
        {QStringLiteral("short"), 15, 10, 30, QStringLiteral("Short practice"), QStringLiteral("45 questions · 30 minutes")},
    };
    return rules;
}

UtmeRules UtmeRules::fromJson(const Json& utme) {
    UtmeRules rules = builtIn();
    if (!utme.is_object()) return rules;
    rules.englishCode = textOr(utme, "english_code", rules.englishCode);
    rules.maxOptions = wholeOr(utme, "max_options", rules.maxOptions, 2, 26);
    rules.preferExamBody = textOr(utme, "prefer_exam_body", rules.preferExamBody);
    if (utme.contains("keys")) rules.keys = ExamKeys::fromJson(utme["keys"]);
    const auto formats = utme.find("formats");
    if (formats != utme.end() && formats->is_array()) {
        QList<UtmeFormat> read;
        for (const Json& entry : *formats) {
            if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) continue;
            UtmeFormat f;
            f.key = entry["key"].get<QString>();
            f.englishCount = wholeOr(entry, "english", wholeOr(entry, "english_count", 0, 0, kMaxQuestions), 0,
                                     kMaxQuestions);
            f.perSubjectCount = wholeOr(entry, "per_subject", wholeOr(entry, "per_subject_count", 0, 0, kMaxQuestions),
                                        0, kMaxQuestions);
            f.minutes = wholeOr(entry, "minutes", 0, 0, kMaxPaperMinutes);
            f.label = textOr(entry, "label", f.key);
            f.hint = textOr(entry, "hint", QString());
            read.append(f);
        }
        if (!read.isEmpty()) rules.formats = read;
    }
    return rules;
}

const Rules& Rules::builtIn() {
    static const Rules rules = [] {
        Rules r;
        r.reportReasons = builtInReasons();
        r.utme = UtmeRules::builtIn();
        r.secondsPerQuestion = builtInSeconds();
        return r;
    }();
    return rules;
}

Rules Rules::fromJson(const Json& json) {
    if (!json.is_object()) throw SnapshotException(QStringLiteral("The progress from the server holds no rules."));
    Rules rules;
    rules.dailySetSize = whole(json, "daily_set_size", 0, kMaxQuestions);
    rules.stretchQuestions = whole(json, "stretch_questions", 0, kMaxQuestions);
    rules.warmupAfterDays = whole(json, "warmup_after_days", 0, kMaxDays);
    rules.warmupSize = whole(json, "warmup_size", 0, kMaxQuestions);
    rules.mistakeClearAfter = whole(json, "mistake_clear_after", 0, kMaxAnswers);
    rules.streakDayStartHour = whole(json, "streak_day_start_hour", 0, 23);
    rules.aceThreshold = number(json, "ace_threshold", 0, 1);
    rules.aceNearlyThreshold = number(json, "ace_nearly_threshold", 0, 1);
    rules.aceTopicWindow = whole(json, "ace_topic_window", 0, kMaxAnswers);
    rules.aceMinAnswers = whole(json, "ace_min_answers", 0, kMaxAnswers);

    // Every mistake needs a first interval; an empty list could never
    // schedule one.
    const auto intervals = json.find("mistake_intervals");
    if (intervals == json.end() || !intervals->is_array() || intervals->empty()) refuse("mistake_intervals");
    rules.mistakeIntervals.clear();
    for (const Json& days : *intervals) {
        if (!days.is_number()) refuse("mistake_intervals");
        const double value = days.get<double>();
        if (!(value >= 0 && value <= kMaxDays)) outOfRange();
        rules.mistakeIntervals.append(int(*intFromDouble(std::round(value), 0, kMaxDays)));
    }

    const auto reasons = json.find("report_reasons");
    if (reasons == json.end() || !reasons->is_object()) refuse("report_reasons");
    for (const auto& [key, label] : reasons->items())
        if (label.is_string()) rules.reportReasons.append({QString::fromStdString(key), label.get<QString>()});

    rules.utme = json.contains("utme") ? UtmeRules::fromJson(json["utme"]) : UtmeRules::builtIn();

    rules.secondsPerQuestion = builtInSeconds();
    const auto papers = json.find("papers");
    if (papers != json.end() && papers->is_object()) {
        const auto seconds = papers->find("seconds_per_question");
        if (seconds != papers->end() && seconds->is_object()) {
            rules.secondsPerQuestion.clear();
            for (const auto& [key, value] : seconds->items()) {
                if (!value.is_number()) refuse("seconds_per_question");
                const double perQuestion = value.get<double>();
                if (!(perQuestion > 0 && perQuestion <= kMaxSecondsPerQuestion)) outOfRange();
                rules.secondsPerQuestion.append({QString::fromStdString(key), perQuestion});
            }
        }
    }
    return rules;
}

int Rules::paperMinutes(const QString& examBody, const QString& code, int count) const {
    auto lookup = [this](const QString& key) -> std::optional<double> {
        for (const auto& [k, seconds] : secondsPerQuestion)
            if (k == key) return seconds;
        return std::nullopt;
    };
    const double seconds = lookup(examBody + QLatin1Char('/') + code)
                               .value_or(lookup(examBody).value_or(lookup(QStringLiteral("default")).value_or(60)));
    const double minutes = std::ceil(double(count) * seconds / 60.0 - 1e-9);
    return int(intFromDouble(std::clamp(minutes, 5.0, double(kMaxPaperMinutes)), 5, kMaxPaperMinutes).value_or(5));
}

std::optional<QString> Rules::reasonLabel(const QString& key) const {
    for (const auto& [k, label] : reportReasons)
        if (k == key) return label;
    return std::nullopt;
}

} // namespace qb
