// The session's services over imports of questions: having a Word paper,
// an Excel sheet or copied Word content read (by the reader on this
// computer, else the school's exam server, else the online service) and
// adding the rows the teacher keeps to the bank.
#include "quillbrook/teacher/teacher_app.h"

#include "quillbrook/core/api/api_client.h"
#include "quillbrook/core/examserver/exam_server.h"
#include "quillbrook/core/examserver/exam_server_link.h"
#include "quillbrook/core/uuid.h"
#include "quillbrook/teacher/question_imports.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

namespace qb {

Q_LOGGING_CATEGORY(lcTeacherImports, "qb.teacher.imports")

namespace {

const QString kFigure = QStringLiteral("Figure");

const Json& member(const Json& object, const char* key) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// The file's own name (after the last "/" or "\"); "questions.docx" when
// none was given or what is left could name a folder.
QString ownName(const std::optional<QString>& fileName) {
    const QString given = fileName.value_or(QString());
    const qsizetype cut = std::max(given.lastIndexOf(u'/'), given.lastIndexOf(u'\\'));
    const QString name = given.mid(cut + 1);
    if (name.isEmpty() || name == u"." || name == u"..") return QStringLiteral("questions.docx");
    return name;
}

// Characters no file system here or on Windows takes in a name.
QString safeName(QString name) {
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c)) c = u'_';
    return name;
}

// A qbm picture of an import's picture: "![alt](asset:imp-<n>.png)".
const QRegularExpression& importPicture() {
    static const QRegularExpression pattern(QStringLiteral(R"(!\[([^\]\r\n]*)\]\(asset:imp-(\d+)\.png\))"));
    return pattern;
}

// Rewrites the import's picture references to `keyOf(n)` and collects the
// pictures that exist into `pictures`.
QString placePictures(const QString& text, const QMap<QString, QByteArray>& pngs, PictureMap& pictures,
                      const std::function<QString(const QString&)>& keyOf) {
    QString out;
    qsizetype from = 0;
    auto it = importPicture().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString alt = m.captured(1);
        const QString n = m.captured(2);
        const QString key = keyOf(n);
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += QStringLiteral("![") + alt + QStringLiteral("](asset:") + key + u')';
        from = m.capturedEnd();
        if (const auto png = pngs.constFind(n + QStringLiteral(".png")); png != pngs.constEnd())
            pictures.insert(key, PictureData{alt.isEmpty() ? kFigure : alt, *png});
    }
    out += QStringView(text).mid(from);
    return out.trimmed();
}

QString withoutPng(QString name) {
    if (name.endsWith(QLatin1String(".png"))) name.chop(4);
    return name;
}

QString trimmedEnd(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}

std::optional<QString> nonEmpty(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> optText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return importText(value);
}

// A group of the import as it is made on its first added row.
struct MadeGroup {
    TGroup group;
    PictureMap pictures;
    qint64 next = 1;
};

// The import's group made into a group of the bank; its pictures get keys
// that begin with "g" and the last 12 hex digits of its uuid.
MadeGroup makeGroup(const Json& source, const QMap<QString, QByteArray>& pngs, std::optional<qint64> author,
                    QString uuid) {
    MadeGroup out;
    TGroup& group = out.group;
    group.uuid = std::move(uuid);
    const QString prefix = QStringLiteral("g") + QString(group.uuid).remove(u'-').mid(20);
    group.authorId = author;
    group.shuffleWithin = member(source, "shuffle_within").is_boolean() && member(source, "shuffle_within").get<bool>();

    QString title = importText(member(source, "title")).trimmed();
    if (title.isEmpty()) title = importText(member(source, "label")).trimmed();
    group.title = nonEmpty(title);

    const auto groupKey = [&prefix](const QString& n) { return prefix + QStringLiteral("-p") + n; };
    QString instruction = placePictures(importText(member(source, "instruction")), pngs, out.pictures, groupKey);
    QString passage = placePictures(importText(member(source, "passage")), pngs, out.pictures, groupKey);
    const Json& listed = member(source, "pictures");
    if (listed.is_array()) {
        qint64 i = 0;
        for (const Json& name : listed) {
            ++i;
            const QString n = importText(name);
            if (!pngs.contains(n)) continue;
            const QString key = prefix + u'-' + QString::number(i);
            out.pictures.insert(key, PictureData{kFigure, pngs.value(n)});
            passage = (passage + QStringLiteral("\n\n![Figure](asset:") + key + u')').trimmed();
        }
    }
    if (instruction.isEmpty() && passage.isEmpty()) instruction = title;
    group.instruction = nonEmpty(instruction);
    group.passage = nonEmpty(passage);
    return out;
}

} // namespace

// ---- Reading ---------------------------------------------------------------------

QCoro::Task<QuestionFile> TeacherApp::readQuestions(QuestionImportInput input) {
    if (reader_.available()) {
        try {
            Json data = co_await readHere(input);
            co_return QuestionFile(reader_, std::move(data), input.subjectId);
        } catch (const ReaderUnavailable& e) {
            qCDebug(lcTeacherImports).noquote() << e.message() + QStringLiteral(": a server reads the file instead");
        }
    }

    if (const std::shared_ptr<ExamServerLink> link = examLink_; link && link->client().token()) {
        // Unreachable, not genuine or without imports: the service is asked.
        try {
            co_await whileAlive(alive_, link->ensureGenuine(), link);
            Json reply = co_await whileAlive(alive_, link->client().questionImportRead(input), link);
            co_return QuestionFile(std::shared_ptr<ApiClient>(link, &link->client()), std::move(reply), true,
                                   input.subjectId);
        } catch (const ExamServerException&) {
        } catch (const OfflineException&) {
        } catch (const ApiException& e) {
            if (e.status() != 404) throw;
        }
    }

    const std::shared_ptr<ApiClient> service = serviceClient();
    if (!service)
        throw ApiException(401, QStringLiteral("Sign in to Quillbrook online (or link this computer to the "
                                               "school's exam server) to read a file of questions."));
    Json reply = co_await whileAlive(alive_, service->questionImportRead(input), service);
    co_return QuestionFile(service, std::move(reply), false, input.subjectId);
}

QCoro::Task<Json> TeacherApp::readHere(QuestionImportInput input) {
    Json request{{"subject_id", input.subjectId ? Json(*input.subjectId) : Json()}, {"subjects", Json::array()}};
    for (const SchoolSubject& subject : subjects())
        request["subjects"].push_back(
            Json{{"id", subject.id}, {"code", subject.code.toStdString()}, {"name", subject.name.toStdString()}});
    const auto textOrNull = [](const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(); };

    // The copy of a file lives in a folder only this user can read, removed
    // whatever the reader answers.
    std::optional<QTemporaryDir> folder;
    if (!input.bytes) {
        request["op"] = "paste";
        request["html"] = textOrNull(input.html);
        request["rtf"] = textOrNull(input.rtf);
        request["text"] = textOrNull(input.text);
    } else {
        const QString name = ownName(input.fileName);
        folder.emplace(QDir::temp().filePath(QStringLiteral("qb-questions-XXXXXX")));
        if (!folder->isValid()) throw ReaderUnavailable(QStringLiteral("no temporary folder: ") + folder->errorString());
        QFile copy(folder->filePath(safeName(name)));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(*input.bytes) != input.bytes->size() || !copy.flush())
            throw ReaderUnavailable(QStringLiteral("the file could not be copied for it: ") + copy.errorString());
        copy.close();
        request["op"] = "read";
        request["path"] = QDir::toNativeSeparators(copy.fileName()).toStdString();
        request["name"] = name.toStdString();
    }

    Json reply = co_await whileAlive(alive_, reader_.call(std::move(request)));
    reply["uuid"] = uuidV7(*clock_).toStdString();
    co_return reply;
}

// ---- Adding ----------------------------------------------------------------------

QCoro::Task<Json> TeacherApp::addQuestions(QuestionFile file, QList<qint64> rows, QMap<qint64, QString> answers) {
    if (!file.client()) co_return addHere(file, rows, answers);

    const std::shared_ptr<ApiClient> client = file.sharedClient();
    Json reply = co_await whileAlive(alive_, client->questionImportAccept(file.uuid(), rows, answers), client);
    co_await whileAlive(alive_, sync(false));
    requireOpen();
    qint64 notHere = 0;
    if (const Json& ready = member(reply, "ready"); ready.is_array())
        for (const Json& id : ready)
            if (!db_->question(importText(id))) ++notHere;
    reply["not_here"] = notHere;
    co_return reply;
}

Json TeacherApp::addHere(const QuestionFile& file, const QList<qint64>& rows, const QMap<qint64, QString>& answers) {
    requireOpen();
    const QList<Json> items = file.items();
    const QMap<QString, QByteArray> pngs = file.pngs();
    const QMap<QString, Json> groups = file.groups();
    const QSet<qint64> chosen(rows.begin(), rows.end());
    const std::optional<qint64> author = account_ ? std::optional<qint64>(account_->id) : std::nullopt;
    static const QStringList letters{"A", "B", "C", "D", "E"};
    static const QRegularExpression questionPicture(QStringLiteral(R"(\]\(asset:(p\d+)\))"));

    QHash<QString, MadeGroup> made;
    Json ready = Json::array();
    Json drafted = Json::array();
    for (const Json& row : items) {
        const Json& number = member(row, "row");
        if (!number.is_number_integer() || !chosen.contains(number.get<qint64>())) continue;
        if (importText(member(row, "status")) == u"skip") continue;
        const Json& ownSubject = member(row, "subject_id");
        const std::optional<qint64> subject =
            ownSubject.is_number_integer() ? std::optional<qint64>(ownSubject.get<qint64>()) : file.subjectId();
        if (!subject) continue; // no subject to file it under: neither ready nor drafted

        TQuestion q(uuidV7(*clock_), *subject, author);
        q.type = importText(member(row, "type"));
        q.topic = optText(member(row, "topic"));
        q.classLevel = optText(member(row, "class_level"));
        PictureMap pictures;
        const auto questionKey = [](const QString& n) { return QStringLiteral("p") + n; };

        // Stem, with the pictures listed for it after the text, then moved first.
        QString stem = placePictures(importText(member(row, "stem")), pngs, pictures, questionKey);
        const Json& listed = member(member(row, "pictures"), "stem");
        bool appended = false;
        if (listed.is_array())
            for (const Json& name : listed) {
                const QString n = importText(name);
                if (!pngs.contains(n)) continue;
                const QString key = QStringLiteral("p") + withoutPng(n);
                pictures.insert(key, PictureData{kFigure, pngs.value(n)});
                stem = trimmedEnd(stem) + QStringLiteral("\n\n![Figure](asset:") + key + u')';
                appended = true;
            }
        if (appended) stem = figuresFirst(stem);
        q.stem = stem;

        const bool objective = q.type == u"single_choice";
        if (objective) {
            const Json& options = member(row, "options");
            const Json& optionPictures = member(member(row, "pictures"), "options");
            for (const QString& letter : letters) {
                QString text = placePictures(importText(member(options, letter.toLatin1().constData())), pngs,
                                             pictures, questionKey);
                const QString n = importText(member(optionPictures, letter.toLatin1().constData()));
                if (!n.isEmpty() && pngs.contains(n)) {
                    const QString key = QStringLiteral("p") + withoutPng(n);
                    pictures.insert(key, PictureData{QStringLiteral("Option ") + letter, pngs.value(n)});
                    text = (QStringLiteral("![Option ") + letter + QStringLiteral("](asset:") + key +
                            QStringLiteral(") ") + text)
                               .trimmed();
                }
                if (!text.isEmpty()) q.options.append({letter, text});
            }
            const QString pick = answers.value(number.get<qint64>()).toUpper();
            q.correct = letters.contains(pick) ? std::optional<QString>(pick) : nonEmpty(importText(member(row, "answer")));
            q.keepOptions = member(row, "keep_order").is_boolean() && member(row, "keep_order").get<bool>();
        }
        q.explanation = nonEmpty(placePictures(importText(member(row, "explanation")), pngs, pictures, questionKey));
        if (q.isGap()) {
            if (const Json& accepted = member(row, "accepted"); accepted.is_array())
                for (const Json& answer : accepted) q.answers << importText(answer);
        }
        if (q.isTheory()) {
            const Json& marks = member(row, "marks");
            const qint64 given = marks.is_number() ? qint64(std::llround(marks.get<double>())) : 5;
            q.marks = std::clamp<qint64>(given, 1, 100);
        } else {
            q.marks = 1;
        }

        // The passage or shared instruction, made once per import.
        if (const QString key = importText(member(row, "group")); !key.isEmpty() && groups.contains(key)) {
            auto at = made.find(key);
            if (at == made.end()) at = made.insert(key, makeGroup(groups.value(key), pngs, author, uuidV7(*clock_)));
            q.group = at->group;
            q.groupPosition = at->next++;
            q.groupChanged = true;
            for (auto p = at->pictures.begin(); p != at->pictures.end(); ++p) pictures.insert(p.key(), p.value());
        }

        // The main picture: the first listed for the stem, else the first
        // of the question's own in the stem.
        std::optional<QString> mainKey;
        if (listed.is_array() && !listed.empty()) {
            const QString key = QStringLiteral("p") + withoutPng(importText(listed.front()));
            if (pictures.contains(key)) mainKey = key;
        }
        if (!mainKey) {
            auto it = questionPicture.globalMatch(q.stem);
            while (it.hasNext() && !mainKey) {
                const QString key = it.next().captured(1);
                if (pictures.contains(key)) mainKey = key;
            }
        }
        std::optional<QByteArray> image;
        if (mainKey) {
            const PictureData main = pictures.take(*mainKey);
            q.imageKey = *mainKey;
            q.imageAlt = main.alt;
            image = main.bytes;
        }

        db_->editQuestion(q, image);
        if (!pictures.isEmpty()) db_->addPictures(q.uuid, pictures);
        (q.localProblems().isEmpty() ? ready : drafted).push_back(q.uuid.toStdString());
    }

    changedHere();
    return Json{{"added", ready.size()},    {"drafts", drafted.size()}, {"in_exam", 0}, {"groups", made.size()},
                {"ready", std::move(ready)}, {"drafted", std::move(drafted)}, {"not_here", 0}};
}

} // namespace qb
