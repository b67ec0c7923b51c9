// The session's services over the teacher's own question bank: listing,
// saving, retiring and copying questions, their pictures, the passages and
// shared instructions that bind several of them, the drafts through which
// an assessment's question is changed, and the paper order.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/uuid.h"
#include "quillbrook/practice/question_bank.h"
#include "quillbrook/teacher/record_json.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace qb {

namespace {

// A qbm picture: "![alt](asset:key)".
const QRegularExpression& assetPicture() {
    static const QRegularExpression pattern(QStringLiteral(R"(!\[[^\]\r\n]*\]\(asset:[A-Za-z0-9._-]+\))"));
    return pattern;
}

QString withoutAssetPictures(QString text) { return text.remove(assetPicture()).trimmed(); }

// A question's stored form made into a new draft of the signed-in teacher.
Json asNewDraft(const TQuestion& question, const QString& uuid, std::optional<qint64> authorId) {
    Json json = question.toJson();
    json["uuid"] = uuid;
    json["version"] = 0;
    json["author_id"] = records::orNull(authorId);
    json["status"] = "draft";
    json["group"] = nullptr;
    json["group_position"] = nullptr;
    return json;
}

std::optional<QuestionImage> imageFrom(const std::optional<QByteArray>& bytes) {
    if (!bytes) return std::nullopt;
    return QuestionImage{*bytes};
}

// Newest change first, a record without a change time counting as of the
// year 2000; records of the same time keep their order.
template <class Record>
QList<Record> newestFirst(QList<Record> records) {
    static const QDateTime unchanged(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QList<std::pair<QDateTime, Record>> timed;
    timed.reserve(records.size());
    for (Record& r : records) timed.append({r.updatedAt ? r.updatedAt->toUtc() : unchanged, std::move(r)});
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Record> out;
    out.reserve(timed.size());
    for (auto& entry : timed) out.append(std::move(entry.second));
    return out;
}

} // namespace

QList<TQuestion> TeacherApp::questions(std::optional<qint64> subjectId, bool withRetired) {
    requireOpen();
    QList<TQuestion> listed = db_->questions();
    listed.removeIf([&](const TQuestion& q) {
        return q.deleted || (q.retired() && !withRetired) || (subjectId && q.subjectId != *subjectId);
    });
    return newestFirst(std::move(listed));
}

QList<QuestionHead> TeacherApp::readyQuestions(qint64 subjectId) {
    requireOpen();
    return newestFirst(db_->readyQuestionHeads(subjectId));
}

std::optional<TQuestion> TeacherApp::question(const QString& uuid) {
    requireOpen();
    return db_->question(uuid);
}

TQuestion TeacherApp::newQuestion(qint64 subjectId) {
    return TQuestion(uuidV7(*clock_), subjectId, account_ ? std::optional<qint64>(account_->id) : std::nullopt);
}

void TeacherApp::saveQuestion(TQuestion& question, const std::optional<QuestionImage>& image, bool removeImage) {
    requireOpen();
    if (!question.authorId && account_) question.authorId = account_->id;
    db_->editQuestion(question, image ? std::optional<QByteArray>(image->bytes) : std::nullopt, removeImage);
    changedHere();
}

void TeacherApp::retireQuestion(TQuestion question) {
    question.status = QStringLiteral("retired");
    saveQuestion(question);
}

TQuestion TeacherApp::copyQuestion(const TQuestion& question) {
    requireOpen();
    const std::optional<qint64> author = account_ ? std::optional<qint64>(account_->id) : std::nullopt;
    TQuestion copy = TQuestion::fromJson(asNewDraft(question, uuidV7(*clock_), author));
    const PictureMap pictures = db_->pictures(question.uuid);
    db_->transact([&] {
        db_->editQuestion(copy, db_->image(question.uuid));
        if (!pictures.isEmpty()) db_->addPictures(copy.uuid, pictures);
    });
    changedHere();
    return copy;
}

std::pair<TQuestion, std::optional<QuestionImage>> TeacherApp::draftCopyOf(const TQuestion& question) {
    requireOpen();
    Json json = asNewDraft(question, uuidV7(*clock_), account_ ? std::optional<qint64>(account_->id) : std::nullopt);
    json["dirty"] = false;
    json["image_key"] = nullptr;
    json["image"] = nullptr;
    return {TQuestion::fromJson(json), imageFrom(db_->image(question.uuid))};
}

std::pair<TQuestion, std::optional<QuestionImage>> TeacherApp::draftFromPool(const Question& pool) {
    requireOpen();
    QHash<qint64, QString> topicNames;
    if (bank_)
        for (const TopicInfo& topic : bank_->topics(pool.subjectId)) topicNames.insert(topic.id, topic.name);

    QStringList paragraphs;
    if (pool.instructionQbm && !pool.instructionQbm->trimmed().isEmpty())
        paragraphs << QLatin1Char('*') + pool.instructionQbm->trimmed() + QLatin1Char('*');
    if (pool.passageBody && !pool.passageBody->trimmed().isEmpty()) {
        QStringList quoted;
        for (const QString& line : pool.passageBody->trimmed().split(QLatin1Char('\n')))
            quoted << QStringLiteral("> ") + line;
        paragraphs << quoted.join(QLatin1Char('\n'));
    }
    const QString stem = withoutAssetPictures(pool.stemQbm);
    if (!stem.isEmpty()) paragraphs << stem;

    TQuestion draft = newQuestion(pool.subjectId);
    draft.stem = paragraphs.join(QStringLiteral("\n\n"));
    for (const QuestionOption& option : pool.options) draft.options.append({option.label, option.bodyQbm});
    draft.correct = pool.correctLabel();
    if (const std::optional<QString>& why = pool.detailedQbm ? pool.detailedQbm : pool.summaryQbm)
        draft.explanation = withoutAssetPictures(*why);
    for (const qint64 id : pool.topicIds) {
        if (const auto name = topicNames.constFind(id); name != topicNames.constEnd()) {
            draft.topic = *name;
            break;
        }
    }
    draft.classLevel = pool.classLevel;

    std::optional<QuestionImage> picture;
    if (const DiagramMap::Entry* first = pool.assets.first()) picture = QuestionImage{first->second.bytes};
    return {std::move(draft), std::move(picture)};
}

std::optional<QByteArray> TeacherApp::imageOf(const QString& uuid) {
    requireOpen();
    return db_->image(uuid);
}

DiagramMap TeacherApp::diagramsOf(const TQuestion& question) {
    requireOpen();
    static const QString figure = QStringLiteral("Figure");
    DiagramMap out;
    if (question.imageKey)
        if (const auto bytes = db_->image(question.uuid))
            out.insert(*question.imageKey, Diagram{question.imageAlt.value_or(figure), *bytes});
    const PictureMap pictures = db_->pictures(question.uuid);
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        out.insert(it.key(), Diagram{it->alt.value_or(figure), it->bytes});
    return out;
}

// ---- Groups ----------------------------------------------------------------------

QList<TGroup> TeacherApp::groups(qint64 subjectId) {
    QList<TGroup> out;
    QSet<QString> seen;
    for (const TQuestion& q : questions(subjectId)) {
        if (!q.group || seen.contains(q.group->uuid)) continue;
        seen.insert(q.group->uuid);
        out.append(*q.group);
    }
    QList<std::pair<QString, TGroup>> labelled;
    for (TGroup& group : out) labelled.append({group.label().toLower(), std::move(group)});
    std::stable_sort(labelled.begin(), labelled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (auto& entry : labelled) out.append(std::move(entry.second));
    return out;
}

QList<TQuestion> TeacherApp::inGroup(const QString& groupUuid) {
    requireOpen();
    QList<TQuestion> out;
    for (TQuestion& q : db_->questions())
        if (!q.deleted && q.group && q.group->uuid == groupUuid) out.append(std::move(q));
    std::stable_sort(out.begin(), out.end(), [](const TQuestion& a, const TQuestion& b) {
        return a.groupPosition.value_or(999) < b.groupPosition.value_or(999);
    });
    return out;
}

TGroup TeacherApp::newGroup() {
    TGroup group;
    group.uuid = uuidV7(*clock_);
    return group;
}

void TeacherApp::showGroupWords(const TGroup& group) {
    requireOpen();
    db_->setGroupWords(group);
    notifyListeners();
}

// ---- Paper order -----------------------------------------------------------------

QList<QuestionRef> TeacherApp::paperOrder(const QList<QuestionRef>& refs) {
    requireOpen();
    QHash<QString, std::optional<TQuestion>> stored;
    QList<QString> blockOf;
    QHash<QString, bool> theoryOnly; // block -> every reference in it is a stored theory question
    blockOf.reserve(refs.size());
    for (const QuestionRef& ref : refs) {
        QString block;
        bool theory = false;
        if (!ref.uuid) {
            block = QStringLiteral("p") + QString::number(ref.id.value_or(0));
        } else {
            auto found = stored.constFind(*ref.uuid);
            if (found == stored.constEnd()) found = stored.insert(*ref.uuid, db_->question(*ref.uuid));
            const std::optional<TQuestion>& q = *found;
            block = q && q->group ? q->group->uuid : QStringLiteral("q") + *ref.uuid;
            theory = q && q->isTheory();
        }
        const auto it = theoryOnly.find(block);
        if (it == theoryOnly.end())
            theoryOnly.insert(block, theory);
        else
            *it = *it && theory;
        blockOf.append(block);
    }
    QList<QuestionRef> first;
    QList<QuestionRef> last;
    for (qsizetype i = 0; i < refs.size(); ++i) (theoryOnly.value(blockOf[i]) ? last : first).append(refs[i]);
    return first + last;
}

} // namespace qb
