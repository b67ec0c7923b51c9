#include "testkit/demo/demo_content.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace qb::test {
namespace {

[[noreturn]] void contentFault(const QString& file, const QString& what) {
    throw DemoContentError(QStringLiteral("%1: %2").arg(file, what).toStdString());
}

QString textOf(const Json& object, const char* key, const QString& file, const QString& where) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get<QString>().trimmed().isEmpty())
        contentFault(file, QStringLiteral("%1 has no \"%2\"").arg(where, QLatin1String(key)));
    return found->get<QString>();
}

std::optional<QString> optionalText(const Json& object, const char* key, const QString& file, const QString& where) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (!found->is_string()) contentFault(file, QStringLiteral("%1: \"%2\" is not a text").arg(where, QLatin1String(key)));
    return found->get<QString>();
}

qint64 idOf(const Json& object, const char* key, const QString& file, const QString& where) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer() || found->get<qint64>() <= 0)
        contentFault(file, QStringLiteral("%1 has no positive \"%2\"").arg(where, QLatin1String(key)));
    return found->get<qint64>();
}

Json readContentFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) contentFault(path, QStringLiteral("the file is not in the program"));
    try {
        return qb::parseJson(file.readAll());
    } catch (const std::exception& e) {
        contentFault(path, QStringLiteral("not JSON (%1)").arg(QString::fromUtf8(e.what())));
    }
}

const Json& listOf(const Json& object, const char* key, const QString& file) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        contentFault(file, QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    return *found;
}

} // namespace

QStringList DemoContent::files() {
    return {QStringLiteral(":/demo/content/english.json"), QStringLiteral(":/demo/content/mathematics.json"),
            QStringLiteral(":/demo/content/physics.json"), QStringLiteral(":/demo/content/chemistry.json")};
}

DemoContent DemoContent::load() {
    // The files are the program's own resources and never change while it
    // runs: they are read once, and each load hands out a copy of what was
    // read. A load that throws leaves nothing kept, so the next one reads again.
    static const DemoContent read = readFiles();
    return read;
}

DemoContent DemoContent::readFiles() {
    DemoContent content;
    QSet<qint64> questionIds;
    for (const QString& path : files()) {
        const Json json = readContentFile(path);
        DemoSubject subject = subjectFrom(json, path);
        // The question bank finds a question by its id in whichever pack has
        // it, so ids must not repeat across subjects.
        for (const Json& question : json["questions"]) {
            const qint64 id = question["id"].get<qint64>();
            if (questionIds.contains(id)) contentFault(path, QStringLiteral("question %1 is also in another subject").arg(id));
            questionIds.insert(id);
        }
        content.subjects_.append(std::move(subject));
    }

    const QString schoolPath = schoolFile();
    const Json school = readContentFile(schoolPath);
    if (!school.is_object()) contentFault(schoolPath, QStringLiteral("not a JSON object"));
    for (const Json& item : listOf(school, "school_tests", schoolPath)) {
        if (!item.is_object()) contentFault(schoolPath, QStringLiteral("a school test is not an object"));
        DemoSchoolTest test;
        test.meta = item.value("meta", Json());
        test.questions = item.value("questions", Json());
        const QString uuid = test.meta.is_object() ? test.meta.value("uuid", QString()) : QString();
        if (uuid.isEmpty() || !test.questions.is_array() || test.questions.empty())
            contentFault(schoolPath, QStringLiteral("a school test needs a uuid and questions"));
        test.sealed = item.value("sealed", true);
        test.opensInHours = item.value("opens_in_hours", 0);
        test.closesInHours = item.value("closes_in_hours", 0);
        if (test.closesInHours <= test.opensInHours)
            contentFault(schoolPath, QStringLiteral("school test %1 closes before it opens").arg(uuid));
        content.schoolTests_.append(std::move(test));
    }
    if (school.contains("school_results"))
        for (const Json& item : listOf(school, "school_results", schoolPath)) {
            DemoSchoolResult result;
            result.result = item.is_object() ? item.value("result", Json()) : Json();
            if (!result.result.is_object() || !result.result.contains("id") || !result.result.contains("assessment_uuid"))
                contentFault(schoolPath, QStringLiteral("a school result needs an id and its test's uuid"));
            result.handedInHoursAgo = item.value("handed_in_hours_ago", 0);
            content.schoolResults_.append(std::move(result));
        }
    return content;
}

Json DemoSchoolResult::at(const QDateTime& now) const {
    Json fields = result;
    fields["submitted_at"] = qb::isoUtc(now.addSecs(-qint64(handedInHoursAgo) * 3600));
    return fields;
}

Json DemoSchoolTest::metaAt(const QDateTime& now) const {
    Json fields = meta;
    fields["opens_at"] = qb::isoUtc(now.addSecs(qint64(opensInHours) * 3600));
    fields["closes_at"] = qb::isoUtc(now.addSecs(qint64(closesInHours) * 3600));
    return fields;
}

DemoSubject DemoContent::subjectFrom(const Json& json, const QString& file) {
    if (!json.is_object()) contentFault(file, QStringLiteral("not a JSON object"));
    DemoSubject subject;
    subject.id = idOf(json, "subject_id", file, QStringLiteral("the subject"));
    subject.name = textOf(json, "name", file, QStringLiteral("the subject"));
    subject.code = textOf(json, "code", file, QStringLiteral("the subject"));
    const qint64 version = idOf(json, "version", file, QStringLiteral("the subject"));
    PackBuilder pack(subject.id, QStringLiteral("full"), version);
    pack.subject(subject.name, subject.code);

    QSet<qint64> papers;
    for (const Json& paper : listOf(json, "papers", file)) {
        const qint64 id = idOf(paper, "id", file, QStringLiteral("a paper"));
        const QString where = QStringLiteral("paper %1").arg(id);
        const int year = int(idOf(paper, "year", file, where));
        pack.paper(id, textOf(paper, "exam_body", file, where), year);
        papers.insert(id);
    }
    QSet<qint64> topics;
    for (const Json& topic : listOf(json, "topics", file)) {
        const qint64 id = idOf(topic, "id", file, QStringLiteral("a topic"));
        pack.topic(id, textOf(topic, "name", file, QStringLiteral("topic %1").arg(id)));
        topics.insert(id);
    }
    QHash<QString, std::pair<QString, QString>> passages;
    for (const Json& passage : listOf(json, "passages", file)) {
        const QString key = textOf(passage, "key", file, QStringLiteral("a passage"));
        const QString where = QStringLiteral("passage %1").arg(key);
        passages.insert(key, {textOf(passage, "title", file, where), textOf(passage, "body", file, where)});
    }

    static const QStringList labels = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    for (const Json& item : listOf(json, "questions", file)) {
        QuestionFixture question;
        question.id = idOf(item, "id", file, QStringLiteral("a question"));
        const QString where = QStringLiteral("question %1").arg(question.id);
        if (item.contains("paper")) {
            question.paperId = idOf(item, "paper", file, where);
            if (!papers.contains(*question.paperId)) contentFault(file, where + QStringLiteral(" names an unknown paper"));
        }
        if (item.contains("number")) question.number = int(idOf(item, "number", file, where));
        question.classLevel = textOf(item, "class_level", file, where);
        for (const Json& topic : listOf(item, "topics", file)) {
            if (!topic.is_number_integer() || !topics.contains(topic.get<qint64>()))
                contentFault(file, where + QStringLiteral(" names an unknown topic"));
            question.topicIds.append(topic.get<qint64>());
        }
        question.instruction = optionalText(item, "instruction", file, where);
        if (const auto key = optionalText(item, "passage", file, where)) {
            if (!passages.contains(*key)) contentFault(file, where + QStringLiteral(" names an unknown passage"));
            question.passageTitle = passages.value(*key).first;
            question.passageBody = passages.value(*key).second;
        }
        question.stem = textOf(item, "stem", file, where);
        question.summary = textOf(item, "summary", file, where);
        question.detailed = textOf(item, "detailed", file, where);
        question.tip = optionalText(item, "tip", file, where);

        const Json& options = listOf(item, "options", file);
        if (options.size() != size_t(labels.size())) contentFault(file, where + QStringLiteral(" needs four options"));
        const QString answer = textOf(item, "answer", file, where);
        if (!labels.contains(answer)) contentFault(file, where + QStringLiteral(" has an answer that names no option"));
        const Json whyWrong = item.value("why_wrong", Json::object());
        if (!whyWrong.is_object()) contentFault(file, where + QStringLiteral(": \"why_wrong\" is not an object"));
        for (const auto& [label, note] : whyWrong.items()) {
            const QString name = QString::fromStdString(label);
            if (!labels.contains(name) || name == answer || !note.is_string())
                contentFault(file, where + QStringLiteral(" has a why-wrong note for no wrong option"));
        }
        for (int i = 0; i < labels.size(); ++i) {
            if (!options[size_t(i)].is_string()) contentFault(file, where + QStringLiteral(": an option is not a text"));
            OptionFixture option{labels[i], options[size_t(i)].get<QString>(), labels[i] == answer, std::nullopt};
            option.whyWrong = optionalText(whyWrong, labels[i].toLatin1().constData(), file, where);
            question.options.append(option);
        }
        subject.keys.insert(question.id, DemoAnswerKey{answer, question.topicIds, subject.id});
        Json schoolOptions = Json::array();
        for (const OptionFixture& option : question.options)
            schoolOptions.push_back(Json{{"label", option.label}, {"body", option.body}, {"right", option.correct},
                                         {"why_wrong", option.whyWrong ? Json(*option.whyWrong) : Json()}});
        subject.schoolForms.insert(
            question.id,
            Json{{"uuid", QStringLiteral("pool-%1").arg(question.id)}, {"pack_id", question.id},
                 {"subject_id", subject.id}, {"stem", question.stem}, {"options", schoolOptions},
                 {"instruction", question.instruction ? Json(*question.instruction) : Json()},
                 {"passage", question.passageBody ? Json(*question.passageBody) : Json()},
                 {"explanation", question.summary ? Json(*question.summary) : Json()}, {"type", "single_choice"}, {"marks", 1}});
        pack.question(std::move(question));
        ++subject.questionCount;
    }

    // Lessons: optional, each on a known topic, with its blocks and key points.
    const auto lessons = json.find("lessons");
    if (lessons != json.end()) {
        if (!lessons->is_array()) contentFault(file, QStringLiteral("\"lessons\" is not a list"));
        for (const Json& item : *lessons) {
            if (!item.is_object()) contentFault(file, QStringLiteral("a lesson is not an object"));
            LessonFixture lesson;
            lesson.id = idOf(item, "id", file, QStringLiteral("a lesson"));
            const QString where = QStringLiteral("lesson %1").arg(lesson.id);
            lesson.uuid = textOf(item, "uuid", file, where);
            lesson.topicId = idOf(item, "topic", file, where);
            if (!topics.contains(*lesson.topicId)) contentFault(file, where + QStringLiteral(" names an unknown topic"));
            lesson.classLevel = textOf(item, "class_level", file, where);
            lesson.title = textOf(item, "title", file, where);
            lesson.intro = textOf(item, "intro", file, where);
            const Json& blocks = listOf(item, "blocks", file);
            const Json& points = listOf(item, "key_points", file);
            lesson.body = Json{{"blocks", blocks}, {"key_points", points}};
            Json kept = item;
            kept["subject_id"] = subject.id;
            subject.lessons.insert(lesson.id, std::move(kept));
            pack.lesson(std::move(lesson));
            ++subject.lessonCount;
        }
    }
    subject.pack = std::move(pack);
    return subject;
}

int DemoContent::questionCount() const {
    int count = 0;
    for (const DemoSubject& subject : subjects_) count += subject.questionCount;
    return count;
}

QHash<qint64, DemoAnswerKey> DemoContent::answerKeys() const {
    QHash<qint64, DemoAnswerKey> keys;
    for (const DemoSubject& subject : subjects_) keys.insert(subject.keys);
    return keys;
}

Json DemoContent::pastQuestion(qint64 id) const {
    for (const DemoSubject& subject : subjects_)
        if (const auto found = subject.schoolForms.constFind(id); found != subject.schoolForms.constEnd()) return *found;
    return Json();
}

Json DemoContent::lesson(qint64 id) const {
    for (const DemoSubject& subject : subjects_)
        if (const auto found = subject.lessons.constFind(id); found != subject.lessons.constEnd()) return *found;
    return Json();
}

} // namespace qb::test
