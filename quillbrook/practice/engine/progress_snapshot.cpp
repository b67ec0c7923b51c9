#include "quillbrook/practice/engine/progress_snapshot.h"
#include "quillbrook/practice/engine/json_text.h"

#include "quillbrook/practice/engine/study_day.h"

#include <QRegularExpression>

#include <cmath>

namespace qb {
namespace {

std::optional<qint64> wholeOf(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9e15) return qint64(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 n = value.get<QString>().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

std::optional<qint64> wholeAt(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    return wholeOf(*found);
}

using engine::textAt;

[[noreturn]] void snapshotOutOfRange(const char* key) {
    throw SnapshotException(QStringLiteral("The progress from the server has \"%1\" out of range.")
                                .arg(QLatin1String(key)));
}

// A whole number at `key` within [lo, hi], or `fallback` when it is missing
// or unreadable; one outside the range refuses the snapshot, so that no
// count read here can overflow when the view adds to it.
int wholeIn(const Json& object, const char* key, int fallback, int lo, int hi) {
    const auto value = wholeAt(object, key);
    if (!value) return fallback;
    if (*value < lo || *value > hi) snapshotOutOfRange(key);
    return int(*value);
}

// Sensible bounds: a century of days, and more answers to one question or
// right answers in a row than anyone gives.
constexpr int kMaxSnapshotDays = 36500;
constexpr int kMaxSnapshotCount = 1000000;

QList<qint64> idList(const Json& value) {
    QList<qint64> ids;
    if (!value.is_array()) return ids;
    for (const Json& entry : value)
        if (const auto id = wholeOf(entry)) ids.append(*id);
    return ids;
}

} // namespace

ProgressSnapshot ProgressSnapshot::fromJson(const Json& raw) {
    if (!raw.is_object()) throw SnapshotException(QStringLiteral("The progress from the server could not be read."));
    ProgressSnapshot s;
    s.raw_ = raw;
    s.rules_ = Rules::fromJson(raw.contains("rules") ? raw["rules"] : Json());

    if (const auto countdown = raw.find("countdown"); countdown != raw.end() && countdown->is_array()) {
        for (const Json& entry : *countdown) {
            if (!entry.is_object()) continue;
            Countdown c;
            c.label = textAt(entry, "label").value_or(QString());
            c.days = wholeIn(entry, "days", 0, -kMaxSnapshotDays, kMaxSnapshotDays);
            c.date = textAt(entry, "date").value_or(QString());
            c.examBody = textAt(entry, "exam_body");
            s.countdowns_.append(c);
        }
    }

    if (const auto mistakes = raw.find("mistakes"); mistakes != raw.end() && mistakes->is_array()) {
        for (const Json& entry : *mistakes) {
            const auto id = wholeAt(entry, "question_id");
            const auto due = textAt(entry, "due_at");
            if (!id || !due) continue;
            const auto dueAt = parseIso(*due);
            if (!dueAt) continue;
            MistakeEntry m;
            m.questionId = *id;
            m.dueAt = *dueAt;
            m.streak = wholeIn(entry, "streak", 0, 0, kMaxSnapshotCount);
            m.step = wholeIn(entry, "step", 0, 0, kMaxSnapshotCount);
            s.mistakes_.insert(m.questionId, m);
        }
    }

    if (const auto seen = raw.find("seen"); seen != raw.end() && seen->is_object()) {
        for (const auto& [key, value] : seen->items()) {
            bool ok = false;
            const qint64 id = QString::fromStdString(key).toLongLong(&ok);
            const auto count = wholeOf(value);
            if (count && (*count < 0 || *count > kMaxSnapshotCount)) snapshotOutOfRange("seen");
            if (ok && count) s.seen_.insert(id, int(*count));
        }
    }

    if (const auto topics = raw.find("topics"); topics != raw.end() && topics->is_object()) {
        for (const auto& [key, value] : topics->items()) {
            bool ok = false;
            const qint64 id = QString::fromStdString(key).toLongLong(&ok);
            if (!ok || !value.is_string()) continue;
            QString results = value.get<QString>();
            results.remove(QRegularExpression(QStringLiteral("[^01]")));
            s.topics_.insert(id, results);
        }
    }

    if (const auto streak = raw.find("streak"); streak != raw.end() && streak->is_object()) {
        s.streak_.current = wholeIn(*streak, "current", 0, 0, kMaxSnapshotDays);
        s.streak_.longest = wholeIn(*streak, "longest", 0, 0, kMaxSnapshotDays);
        s.streak_.freezes = wholeIn(*streak, "freezes", 0, 0, kMaxSnapshotDays);
        if (const auto last = textAt(*streak, "last_day")) s.streak_.lastDay = parseDay(*last);
    }

    if (const auto daily = raw.find("daily"); daily != raw.end() && daily->is_object()) {
        const auto day = textAt(*daily, "day");
        const auto parsed = day ? parseDay(*day) : std::nullopt;
        if (parsed) {
            ServiceDaily d;
            d.day = *parsed;
            d.kind = textAt(*daily, "kind").value_or(QStringLiteral("daily"));
            d.questionIds = idList(daily->value("question_ids", Json::array()));
            s.daily_ = d;
        }
    }

    if (raw.contains("subject_ids")) s.subjectIds_ = idList(raw["subject_ids"]);
    if (raw.contains("hidden_subject_ids"))
        for (const qint64 id : idList(raw["hidden_subject_ids"])) s.hidden_.insert(id);
    return s;
}

Json ProgressSnapshot::summary() const {
    const auto found = raw_.find("summary");
    if (found == raw_.end() || !found->is_object()) return Json::object();
    return *found;
}

std::optional<QString> ProgressSnapshot::serverTime() const { return textAt(raw_, "server_time"); }

} // namespace qb
