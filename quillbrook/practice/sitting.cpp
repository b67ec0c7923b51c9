#include "quillbrook/practice/sitting.h"

#include "quillbrook/core/uuid.h"

#include <algorithm>

namespace qb {
namespace {

Json optText(const std::optional<QString>& value) { return value ? Json(*value) : Json(nullptr); }

Json optTime(const std::optional<QDateTime>& value) { return value ? Json(isoUtc(*value)) : Json(nullptr); }

std::optional<QDateTime> readTime(const Json& json, std::string_view key) {
    const std::optional<QString> text = optString(json, key);
    if (!text) return std::nullopt;
    return parseIso(*text);
}

} // namespace

bool AnswerDraft::answered() const { return chosenLabel.has_value() || (text && !text->trimmed().isEmpty()); }

Json AnswerDraft::toJson() const {
    Json json{
        {"id", id},
        {"question_id", questionId},
        {"content_version", contentVersion},
        {"chosen_label", optText(chosenLabel)},
        {"text", optText(text)},
        {"time_ms", timeMs},
        {"tip_used", tipUsed},
        {"checked", checked},
        {"flagged", flagged},
    };
    if (right) json["right"] = *right;
    return json;
}

AnswerDraft AnswerDraft::fromJson(const Json& json) {
    AnswerDraft draft;
    draft.id = optString(json, "id").value_or(QString());
    draft.questionId = readInt(json, "question_id");
    draft.contentVersion = optInt(json, "content_version").value_or(1);
    draft.chosenLabel = optString(json, "chosen_label");
    draft.text = optString(json, "text");
    draft.timeMs = optInt(json, "time_ms").value_or(0);
    draft.tipUsed = optBool(json, "tip_used").value_or(false);
    draft.checked = optBool(json, "checked").value_or(false);
    draft.flagged = optBool(json, "flagged").value_or(false);
    draft.right = optBool(json, "right");
    return draft;
}

bool Sitting::anyAnswered() const {
    return std::any_of(answers.cbegin(), answers.cend(), [](const AnswerDraft& draft) { return draft.answered(); });
}

AnswerDraft& Sitting::answerFor(qint64 questionId, qint64 contentVersion, const Clock& clock) {
    auto it = answers.find(questionId);
    if (it == answers.end()) {
        AnswerDraft draft;
        draft.id = uuidV7(clock);
        draft.questionId = questionId;
        draft.contentVersion = contentVersion;
        it = answers.insert(questionId, std::move(draft));
    }
    return *it;
}

Json Sitting::toJson() const {
    Json ids = Json::array();
    for (const qint64 id : questionIds) ids.push_back(id);
    Json drafts = Json::object();
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        drafts[std::to_string(it.key())] = it->toJson();
    return Json{
        {"id", id},
        {"mode", mode},
        {"skin", optText(skin)},
        {"kind", optText(kind)},
        {"title", title},
        {"started_at", optTime(startedAt)},
        {"submitted_at", optTime(submittedAt)},
        {"deadline_at", optTime(deadlineAt)},
        {"time_up", timeUp},
        {"question_ids", ids},
        {"position", position},
        {"answers", drafts},
        {"criteria", criteria.is_object() ? criteria : Json::object()},
    };
}

Sitting Sitting::fromJson(const Json& json) {
    Sitting sitting;
    sitting.id = readString(json, "id");
    sitting.mode = optString(json, "mode").value_or(QString());
    sitting.skin = optString(json, "skin");
    sitting.kind = optString(json, "kind");
    sitting.title = optString(json, "title").value_or(QString());
    sitting.startedAt = readTime(json, "started_at");
    sitting.submittedAt = readTime(json, "submitted_at");
    sitting.deadlineAt = readTime(json, "deadline_at");
    sitting.timeUp = optBool(json, "time_up").value_or(false);
    if (const auto ids = json.find("question_ids"); ids != json.end() && ids->is_array())
        for (const Json& id : *ids)
            if (id.is_number_integer()) sitting.questionIds.append(id.get<qint64>());
    sitting.position = int(optInt(json, "position").value_or(0));
    if (const auto drafts = json.find("answers"); drafts != json.end() && drafts->is_object())
        for (const auto& [key, value] : drafts->items()) {
            AnswerDraft draft = AnswerDraft::fromJson(value);
            sitting.answers.insert(draft.questionId, std::move(draft));
        }
    if (const auto criteria = json.find("criteria"); criteria != json.end() && criteria->is_object())
        sitting.criteria = *criteria;
    return sitting;
}

} // namespace qb
