// The teacher's side of "/school/sync": bounded rounds of changed records
// up, the peer's answers and changes down.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/while_alive.h"

#include <QRegularExpression>

#include <algorithm>

namespace qb {

using records::textOf;
using records::valueAt;

namespace {

constexpr qsizetype kRoundQuestions = 200;
constexpr qint64 kRoundPictureBytes = 1'572'864;
constexpr qsizetype kRoundAssessments = 100;
constexpr qsizetype kRoundMarks = 500;
constexpr qsizetype kRoundMaterials = 100;

QString tableOfKind(const QString& kind) {
    if (kind == QLatin1String("question")) return QStringLiteral("questions");
    if (kind == QLatin1String("assessment")) return QStringLiteral("assessments");
    if (kind == QLatin1String("material")) return QStringLiteral("materials");
    throw JsonError("kind", "an unknown kind of record");
}

qint64 wholeVersion(const Json& item) {
    const Json& version = valueAt(item, "version");
    if (!version.is_number()) throw JsonError("version", "the version is not a number");
    if (version.is_number_integer()) return version.get<qint64>();
    const auto whole = intFromDouble(version.get<double>(), 0, std::numeric_limits<qint64>::max() / 2);
    if (!whole) throw JsonError("version", "the version is out of range");
    return *whole;
}

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

} // namespace

// ---- The upload form of a question ---------------------------------------------------------

Json TeacherApp::questionUpload(const DirtyQuestion& dirty, const PictureMap& waitingPictures) const {
    const TQuestion& q = dirty.q;
    const bool choice = !q.isGap() && !q.isTheory();
    Json out = Json::object();
    out["uuid"] = q.uuid;
    out["base_version"] = q.version;
    out["subject_id"] = q.subjectId;
    out["topic"] = records::orNull(q.topic);
    out["class_level"] = records::orNull(q.classLevel);
    out["stem"] = q.stem;
    out["type"] = q.type;
    out["marks"] = q.marks;
    Json answers = Json::array();
    for (const QString& answer : q.answers)
        if (const QString trimmed = answer.trimmed(); !trimmed.isEmpty()) answers.push_back(trimmed);
    out["answers"] = answers;
    Json options = Json::object();
    if (choice)
        for (const auto& [letter, text] : q.options) options[letter.toStdString()] = text;
    out["options"] = options;
    out["correct"] = choice ? records::orNull(q.correct) : Json();
    out["explanation"] = records::orNull(q.explanation);
    if (q.retired()) out["retired"] = true;
    out["keep_options"] = q.keepOptions;
    if (q.groupChanged) {
        out["group"] = q.group ? q.group->toJson() : Json();
        out["group_position"] = records::orNull(q.groupPosition);
    }
    if (dirty.imageChange == 1 && dirty.image) {
        Json image = Json{{"data", base64(*dirty.image).toStdString()}, {"alt", records::orNull(q.imageAlt)}};
        if (q.imageKey && !q.imageKey->isEmpty() && q.stem.contains(QStringLiteral("(asset:") + *q.imageKey + u')'))
            image["key"] = *q.imageKey;
        out["image"] = image;
    } else if (dirty.imageChange == 2) {
        out["image"] = nullptr;
    }
    if (!waitingPictures.isEmpty()) {
        Json pictures = Json::object();
        for (auto it = waitingPictures.cbegin(); it != waitingPictures.cend(); ++it)
            pictures[it.key().toStdString()] = Json{{"data", base64(it->bytes).toStdString()},
                                                    {"alt", it->alt.value_or(QStringLiteral("Figure"))}};
        out["pictures"] = pictures;
    }
    return out;
}

// ---- Rounds ----------------------------------------------------------------------------

QCoro::Task<void> TeacherApp::exchange(ApiClient& client, QString cursorName, bool withMaterials) {
    QSet<QString> sent;
    int round = 0;
    bool more = false;
    while (true) {
        requireOpen();
        // 1. Questions, bounded by count and picture weight; the first always goes.
        Json questions = Json::array();
        SentEdits questionEdits;
        qint64 weight = 0;
        db_->eachDirtyQuestion(sent, [&](const DirtyQuestion& dirty) {
            if (qsizetype(questions.size()) >= kRoundQuestions) return false;
            const PictureMap pictures = db_->pendingPictures(dirty.q.uuid);
            qint64 own = dirty.imageChange == 1 && dirty.image ? dirty.image->size() : 0;
            for (const PictureData& picture : pictures) own += picture.bytes.size();
            if (!questions.empty() && weight + own > kRoundPictureBytes) return false;
            questions.push_back(questionUpload(dirty, pictures));
            questionEdits.insert(dirty.q.uuid, dirty.edits);
            weight += own;
            return true;
        });

        // 2. Assessments, after the changed questions they use.
        const QList<DirtyAssessment> dirtyAssessments = db_->dirtyAssessments();
        const QSet<QString> dirtyQuestions = dirtyAssessments.isEmpty() ? QSet<QString>() : db_->dirtyQuestionUuids();
        Json assessments = Json::array();
        SentEdits assessmentEdits;
        for (const DirtyAssessment& dirty : dirtyAssessments) {
            if (sent.contains(dirty.a.uuid)) continue;
            QSet<QString> uses;
            for (const QuestionRef& ref : dirty.a.questions)
                if (ref.uuid && dirtyQuestions.contains(*ref.uuid)) uses.insert(*ref.uuid);
            if (!uses.isEmpty()) {
                // Its questions went and are still changed: the peer refused
                // them, so the assessment is held back for this exchange.
                if (std::all_of(uses.cbegin(), uses.cend(), [&](const QString& u) { return sent.contains(u); }))
                    sent.insert(dirty.a.uuid);
                continue;
            }
            if (qsizetype(assessments.size()) >= kRoundAssessments) continue;
            assessments.push_back(dirty.a.toUpload());
            assessmentEdits.insert(dirty.a.uuid, dirty.edits);
        }

        // 3. Marks, oldest first.
        Json marks = Json::array();
        for (const Json& mark : db_->pendingMarks()) {
            if (qsizetype(marks.size()) >= kRoundMarks) break;
            marks.push_back(mark);
        }

        // 4. Notes and books, to the service only.
        Json materials = Json::array();
        SentEdits materialEdits;
        if (withMaterials) {
            for (const DirtyMaterial& dirty : db_->dirtyMaterials()) {
                if (sent.contains(dirty.m.uuid)) continue;
                if (qsizetype(materials.size()) >= kRoundMaterials) break;
                materials.push_back(dirty.m.toUpload());
                materialEdits.insert(dirty.m.uuid, dirty.edits);
            }
        }

        // 5. What went in this exchange is not offered again in it.
        for (const SentEdits* edits : {&questionEdits, &assessmentEdits, &materialEdits})
            for (auto it = edits->cbegin(); it != edits->cend(); ++it) sent.insert(it.key());

        // 6. Error records, to the service only.
        const Json errors = withMaterials ? syncErrors() : Json::array();

        // 7. The first round always goes, to receive the peer's changes.
        if (round > 0 && !more && questions.empty() && assessments.empty() && marks.empty() && materials.empty() &&
            errors.empty())
            break;

        // 8. The request.
        Json body = Json::object();
        body["cursor"] = db_->cursor(cursorName);
        const std::optional<QString> rosterHash = db_->get(QStringLiteral("roster_hash"));
        body["roster_hash"] = records::orNull(rosterHash);
        body["questions"] = std::move(questions);
        body["assessments"] = std::move(assessments);
        if (!marks.empty()) body["marks"] = std::move(marks);
        if (withMaterials && !materials.empty()) body["materials"] = std::move(materials);
        if (withMaterials && !errors.empty()) body["app_errors"] = errors;
        auto post = whileAlive(alive_, client.schoolSync(std::move(body)), clientKeeper(client));
        const Json reply = co_await std::move(post);
        requireOpen();

        // 9.-11. The sent records are answered.
        // One commit for the round; what was applied before a failure stays.
        std::exception_ptr failure;
        db_->transact([&] {
            try {
                errorsSent(errors);
                apply(reply, questionEdits, assessmentEdits, materialEdits, cursorName);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        if (failure) std::rethrow_exception(failure);

        // 12. Progress moves part of the way towards the exchange's end.
        syncFraction_ = std::clamp(syncFraction_ + (0.55 - syncFraction_) * 0.4, 0.05, 0.55);
        notifyListeners();

        // 13. Another round?
        more = records::flag(reply, "more");
        ++round;
        bool left = more || db_->anyDirtyQuestionBut(sent);
        if (!left)
            for (const DirtyAssessment& dirty : db_->dirtyAssessments())
                if (!sent.contains(dirty.a.uuid)) {
                    left = true;
                    break;
                }
        if (!left && withMaterials)
            for (const DirtyMaterial& dirty : db_->dirtyMaterials())
                if (!sent.contains(dirty.m.uuid)) {
                    left = true;
                    break;
                }
        if (!left) break;
    }
}

// ---- Applying a reply ------------------------------------------------------------------

void TeacherApp::apply(const Json& reply, const SentEdits& questionEdits, const SentEdits& assessmentEdits,
                       const SentEdits& materialEdits, const QString& cursorName) {
    if (!reply.is_object()) throw JsonError("reply", "the sync reply is not an object");

    QHash<QString, QString> names;
    for (const TAssessment& a : db_->assessments()) names.insert(a.uuid, a.title);
    for (const TMaterial& m : db_->materials()) names.insert(m.uuid, m.title);
    const auto sentEdits = [&](const QString& table, const QString& uuid) -> qint64 {
        const SentEdits& edits = table == QLatin1String("questions")     ? questionEdits
                                 : table == QLatin1String("assessments") ? assessmentEdits
                                                                         : materialEdits;
        return edits.value(uuid, -1);
    };
    const auto titleOr = [&](const QString& uuid, const QString& fallback) {
        const QString title = names.value(uuid);
        return title.isEmpty() ? fallback : title;
    };

    // Each item of a list on its own: one that cannot be applied is left
    // out with a record and a notice, and the rest goes on.
    const auto each = [&](const QString& label, const Json& items, const std::function<void(const Json&)>& action) {
        if (!items.is_array()) return;
        for (const Json& raw : items) {
            const Json item = raw.is_object() ? raw : Json::object();
            try {
                action(item);
            } catch (const std::exception& e) {
                QString id;
                if (const Json& uuid = valueAt(item, "uuid"); !uuid.is_null()) id = textOf(uuid);
                else if (const Json& other = valueAt(item, "id"); !other.is_null()) id = textOf(other);
                leftOut(label, id, e);
            }
        }
    };

    each(QStringLiteral("what the server took"), valueAt(reply, "accepted"), [&](const Json& item) {
        const QString kind = textOf(valueAt(item, "kind"));
        const QString table = tableOfKind(kind);
        const QString uuid = records::requiredText(item, "uuid");
        const qint64 version = wholeVersion(item);
        const Json& published = valueAt(item, "published");
        if (!published.is_null() && !published.is_boolean()) throw JsonError("published", "not a flag");
        db_->uploaded(table, uuid, version, sentEdits(table, uuid),
                      published.is_boolean() ? std::optional<bool>(published.get<bool>()) : std::nullopt);
        if (table == QLatin1String("assessments"))
            for (const QString& problem : records::textList(item, "problems"))
                notices_ << quoted(titleOr(uuid, QStringLiteral("An assessment"))) + QStringLiteral(": ") + problem;
    });

    each(QStringLiteral("a copy the server made"), valueAt(reply, "copies"), [&](const Json& item) {
        const QString kind = textOf(valueAt(item, "kind"));
        const QString table = tableOfKind(kind);
        const QString from = readString(item, "from_uuid");
        const QString uuid = readString(item, "uuid");
        db_->becameCopy(table, from, uuid, wholeVersion(item), sentEdits(table, from));
        QString name;
        if (table == QLatin1String("assessments")) name = quoted(titleOr(from, QStringLiteral("An assessment")));
        else if (table == QLatin1String("materials")) name = quoted(titleOr(from, QStringLiteral("A note")));
        else name = QStringLiteral("a question");
        const QString reason = textOf(valueAt(item, "reason"));
        if (reason == QLatin1String("not_yours"))
            notices_ << QStringLiteral("Your changes to ") + name +
                            QStringLiteral(" were saved as your own copy, because another teacher set it.");
        else if (reason == QLatin1String("locked"))
            notices_ << QStringLiteral("Students have already sat ") + name +
                            QStringLiteral(", so your new questions were saved as a copy.");
        else
            notices_ << QStringLiteral("Your changes to ") + name +
                            QStringLiteral(" were saved as a copy, because it was changed elsewhere meanwhile.");
    });

    if (const Json& marked = valueAt(reply, "marked"); marked.is_array()) {
        QStringList ids;
        for (const Json& id : marked) ids << textOf(id);
        db_->marksSent(ids);
    }

    each(QStringLiteral("what the server refused"), valueAt(reply, "rejected"), [&](const Json& item) {
        const QString kind = textOf(valueAt(item, "kind"));
        const QString uuid = textOf(valueAt(item, "uuid"));
        const QString reason = textOf(valueAt(item, "reason"));
        if (kind == QLatin1String("mark")) {
            db_->marksSent({uuid});
            notices_ << QStringLiteral("A mark was not saved online: ") + reason;
            return;
        }
        // A refusal of a kind this computer does not keep still tells the
        // teacher, as one of a question.
        const bool known = kind == QLatin1String("question") || kind == QLatin1String("assessment") ||
                           kind == QLatin1String("material");
        const QString table = known ? tableOfKind(kind) : QString();
        if (known) db_->refused(table, uuid, reason);
        QString name;
        if (table == QLatin1String("assessments")) name = QStringLiteral("An assessment");
        else if (table == QLatin1String("materials")) name = quoted(titleOr(uuid, QStringLiteral("A note")));
        else name = QStringLiteral("A question");
        notices_ << name + QStringLiteral(" was not saved online: ") + reason;
    });

    each(QStringLiteral("a question"), valueAt(reply, "questions"), [&](const Json& item) { db_->takeQuestion(item); });
    each(QStringLiteral("an assessment"), valueAt(reply, "assessments"),
         [&](const Json& item) { db_->takeAssessment(item); });
    if (const Json& hidden = valueAt(reply, "assessments_hidden"); hidden.is_array())
        for (const Json& uuid : hidden) db_->forgetAssessment(textOf(uuid));
    each(QStringLiteral("a result"), valueAt(reply, "results"), [&](const Json& item) { db_->takeResult(item); });
    each(QStringLiteral("a note"), valueAt(reply, "materials"), [&](const Json& item) { db_->takeMaterial(item); });

    // The school's record and settings come from the service alone.
    if (cursorName == QLatin1String("central"))
        if (const Json& school = valueAt(reply, "school"); school.is_object())
            db_->setJson(QStringLiteral("school"), school);
    if (const Json& roster = valueAt(reply, "roster"); roster.is_object())
        db_->setJson(QStringLiteral("roster"), roster);
    const Json& rosterHash = valueAt(reply, "roster_hash");
    if (rosterHash.is_null()) db_->set(QStringLiteral("roster_hash"), std::nullopt);
    else if (rosterHash.is_string()) db_->set(QStringLiteral("roster_hash"), rosterHash.get<QString>());
    else throw JsonError("roster_hash", "the roster's hash is not a text");
    if (const Json& now = valueAt(reply, "now"); now.is_object()) db_->setJson(QStringLiteral("now"), now);
    for (const char* key : {"seasons", "subjects", "reminders"})
        if (const Json& list = valueAt(reply, key); list.is_array())
            db_->setJson(QString::fromLatin1(key), Json{{"list", list}});
    if (const Json& cursor = valueAt(reply, "cursor"); cursor.is_number_integer())
        db_->setCursor(cursorName, cursor.get<qint64>());
    acceptTime(valueAt(reply, "server_time"), cursorName + QStringLiteral(" #") + QString::number(passCount_));
    keepNewestNotices();
}

std::shared_ptr<const void> TeacherApp::clientKeeper(ApiClient& client) const {
    if (&client == api_.get()) return api_;
    return examLink_;
}

void TeacherApp::keepNewestNotices() {
    if (notices_.size() > kKeptNotices) notices_ = notices_.mid(notices_.size() - kKeptNotices);
}

} // namespace qb
