#include "testkit/demo/demo_imports.h"

#include "testkit/demo/demo_office.h"
#include "testkit/fake_service.h"
#include "testkit/fake_teacher_routes.h"

#include <QRegularExpression>
#include <QUuid>

namespace qb::test {

namespace {

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The subject the page read the paper into: the form's "subject_id".
Json subjectOf(const FakeHttpServer::Request& read) {
    if (const auto parts = parseMultipart(read))
        for (const FormPart& part : *parts)
            if (part.name == "subject_id") {
                bool ok = false;
                const qint64 id = part.body.trimmed().toLongLong(&ok);
                if (ok) return id;
            }
    return nullptr;
}

const QString kReadHere = QStringLiteral(
    "Read by the demo service: each paragraph of a Word file and each row of an Excel sheet as it stands, "
    "without pictures, tables or passages.");
const QString kNoAnswer = QStringLiteral("No answer was found for this question.");

// One question as the lines or cells gave it.
struct Found {
    int number = 0;
    QString stem;
    QList<std::pair<QString, QString>> options; // label, text
    QString answer;
    QString explanation;
    QString type; // as a sheet names it; empty to tell from the rest
    int marks = 0;
};

Json itemOf(const Found& found, qint64 row) {
    static const QRegularExpression marksIn(QStringLiteral("\\s*\\((\\d+)\\s*marks?\\)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blank(QStringLiteral("_{3,}"));
    QString stem = found.stem.trimmed();
    int marks = found.marks;
    if (const auto m = marksIn.match(stem); m.hasMatch()) {
        marks = m.captured(1).toInt();
        stem = stem.left(m.capturedStart()).trimmed();
    }
    QString type = found.type.toLower();
    if (type.isEmpty())
        type = found.options.size() >= 2       ? QStringLiteral("single_choice")
               : stem.contains(blank)          ? QStringLiteral("gap")
                                               : QStringLiteral("theory");
    Json item{{"row", row}, {"number", found.number > 0 ? Json(found.number) : Json()}, {"type", type}};
    Json problems = Json::array();
    if (type == QLatin1String("single_choice")) {
        Json options = Json::object();
        for (const auto& [label, text] : found.options) options[label.toStdString()] = text.trimmed();
        item["options"] = options;
        const QString answer = found.answer.trimmed().left(1).toUpper();
        if (!answer.isEmpty() && options.contains(answer.toStdString())) item["answer"] = answer;
        else problems.push_back(kNoAnswer);
        item["view"] = Json{{"stem", stem}, {"options", options}};
    } else if (type == QLatin1String("gap")) {
        stem.replace(blank, QStringLiteral("____"));
        Json accepted = Json::array();
        for (const QString& one : found.answer.split(QRegularExpression(QStringLiteral("[/,;]"))))
            if (!one.trimmed().isEmpty()) accepted.push_back(one.trimmed());
        if (accepted.empty()) problems.push_back(kNoAnswer);
        item["accepted"] = accepted;
        item["view"] = Json{{"stem", stem}};
    } else {
        item["type"] = "theory";
        item["marks"] = marks > 0 ? marks : 1;
        if (!found.answer.trimmed().isEmpty()) item["explanation"] = found.answer.trimmed();
        item["view"] = Json{{"stem", stem}};
    }
    if (!found.explanation.trimmed().isEmpty()) item["explanation"] = found.explanation.trimmed();
    item["stem"] = stem;
    item["status"] = problems.empty() ? "ready" : "draft";
    if (!problems.empty()) item["problems"] = problems;
    return item;
}

Json paperOf(const QList<Found>& found, Json unused, const QString& source) {
    Json items = Json::array();
    for (qsizetype i = 0; i < found.size(); ++i) items.push_back(itemOf(found[i], i + 1));
    Json notes = Json::array({kReadHere});
    if (found.isEmpty()) notes.push_back("No numbered questions were found in it.");
    return Json{{"source", source}, {"items", items},    {"groups", Json::object()},
                {"pictures", Json::object()}, {"notes", notes}, {"unused", unused}};
}

// The pasted HTML's paragraphs, as lines of text.
QStringList linesOfHtml(QString html) {
    static const QRegularExpression breaks(QStringLiteral("<\\s*(br|/p|/li|/div|/h[1-6]|/tr)[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.replace(breaks, QStringLiteral("\n"));
    html.remove(tags);
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.split(u'\n');
}

} // namespace

Json paperFromLines(const QStringList& lines, const QString& source) {
    static const QRegularExpression start(QStringLiteral("^\\s*(\\d{1,3})\\s*[.)]\\s+(.*)$"));
    static const QRegularExpression option(QStringLiteral("(?:^|\\s)\\(?([A-Ea-e])[.)]\\s+"));
    static const QRegularExpression optionFirst(QStringLiteral("^\\s*\\(?[A-Ea-e][.)]\\s+"));
    static const QRegularExpression answer(QStringLiteral("^\\s*(?:ans(?:wer)?|key)\\s*[:.\\-]\\s*(.*)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    QList<Found> found;
    Json unused = Json::array();
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (const auto a = answer.match(line); a.hasMatch() && !found.isEmpty()) {
            found.last().answer = a.captured(1);
        } else if (const auto q = start.match(line); q.hasMatch()) {
            Found next;
            next.number = q.captured(1).toInt();
            next.stem = q.captured(2);
            found.append(next);
        } else if (!found.isEmpty() && found.last().answer.isEmpty() && optionFirst.match(line).hasMatch()) {
            // One or more options on the line, each up to the next label.
            QList<QRegularExpressionMatch> marks;
            for (auto it = option.globalMatch(line); it.hasNext();) marks << it.next();
            for (qsizetype i = 0; i < marks.size(); ++i) {
                const qsizetype from = marks[i].capturedEnd();
                const qsizetype to = i + 1 < marks.size() ? marks[i + 1].capturedStart() : line.size();
                found.last().options.append({marks[i].captured(1).toUpper(), line.mid(from, to - from).trimmed()});
            }
        } else if (!found.isEmpty() && found.last().options.isEmpty() && found.last().answer.isEmpty()) {
            found.last().stem += u'\n' + line;
        } else {
            unused.push_back(Json{{"text", line}, {"why", found.isEmpty() ? "header" : "instruction"}});
        }
    }
    return paperOf(found, unused, source);
}

Json paperFromRows(const QList<QStringList>& rows) {
    QList<Found> found;
    Json unused = Json::array();
    if (rows.isEmpty()) return paperOf(found, unused, QStringLiteral("excel"));
    QHash<QString, int> column;
    for (qsizetype i = 0; i < rows[0].size(); ++i) column.insert(rows[0][i].trimmed().toLower(), int(i));
    const auto cell = [&column](const QStringList& row, std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (const auto at = column.constFind(QString::fromLatin1(name)); at != column.constEnd() && *at < row.size())
                return row[*at].trimmed();
        return QString();
    };
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        Found one;
        one.stem = cell(row, {"question", "stem"});
        if (one.stem.isEmpty()) {
            const QString text = row.join(u' ').trimmed();
            if (!text.isEmpty()) unused.push_back(Json{{"text", text}, {"why", "no question"}});
            continue;
        }
        one.number = cell(row, {"number", "no", "no."}).toInt();
        for (const char* label : {"a", "b", "c", "d", "e"})
            if (const QString text = cell(row, {label}); !text.isEmpty())
                one.options.append({QString::fromLatin1(label).toUpper(), text});
        one.answer = cell(row, {"answer", "key"});
        one.explanation = cell(row, {"explanation"});
        const QString type = cell(row, {"type"}).toLower();
        if (type == QLatin1String("theory") || type == QLatin1String("gap") || type == QLatin1String("single_choice"))
            one.type = type;
        one.marks = cell(row, {"marks"}).toInt();
        found.append(one);
    }
    return paperOf(found, unused, QStringLiteral("excel"));
}

std::optional<Json> readDemoPaper(const FakeHttpServer::Request& read) {
    const std::optional<QList<FormPart>> form = parseMultipart(read);
    if (!form) return std::nullopt;
    QString html;
    QString text;
    for (const FormPart& part : *form) {
        if (part.name == "file") {
            const std::optional<QMap<QString, QByteArray>> zip = zipParts(part.body);
            if (!zip) return std::nullopt;
            if (const auto paragraphs = docxParagraphs(*zip)) return paperFromLines(*paragraphs, QStringLiteral("word"));
            if (const auto rows = xlsxRows(*zip)) return paperFromRows(*rows);
            return std::nullopt;
        }
        if (part.name == "html") html = QString::fromUtf8(part.body);
        if (part.name == "text") text = QString::fromUtf8(part.body);
    }
    if (!html.isEmpty()) return paperFromLines(linesOfHtml(html), QStringLiteral("paste"));
    return paperFromLines(text.split(u'\n'), QStringLiteral("paste"));
}

void installDemoImports(FakeTeacherRoutes& routes, qint64 authorId, std::function<QDateTime()> now,
                        std::function<void(Json question)> keep) {
    routes.readPaper = [](const FakeHttpServer::Request& read) { return readDemoPaper(read); };
    routes.unreadable = QStringLiteral("The demo service reads Word (.docx) and Excel (.xlsx) files; this file is "
                                       "neither, or it is damaged.");
    routes.accept = [authorId, now, keep](const FakeHttpServer::Request& read, const Json& body) {
        const Json paper = readDemoPaper(read).value_or(Json{{"items", Json::array()}});
        const Json subject = subjectOf(read);
        Json ready = Json::array(), drafted = Json::array();
        for (const Json& item : paper["items"]) {
            const qint64 row = item["row"].get<qint64>();
            bool chosen = false;
            for (const Json& r : body.value("rows", Json::array())) chosen = chosen || r == row;
            if (!chosen) continue;
            const std::string type = item["type"].get<std::string>();
            Json answer = item.value("answer", Json());
            if (body.contains("answers") && body["answers"].contains(std::to_string(row))) answer = body["answers"][std::to_string(row)];
            const bool complete = type == "single_choice" ? answer.is_string()
                                  : type == "gap"         ? !item.value("accepted", Json::array()).empty()
                                                          : true;
            const QString uuid = newUuid();
            Json question{{"uuid", uuid.toStdString()}, {"version", 1}, {"deleted", false}, {"author_id", authorId},
                          {"subject_id", subject}, {"class_level", nullptr}, {"topic", nullptr},
                          {"stem", item["stem"]}, {"options", item.value("options", Json::object())},
                          {"correct", type == "single_choice" ? answer : Json()},
                          {"explanation", item.value("explanation", Json())}, {"status", complete ? "approved" : "draft"},
                          {"type", type}, {"marks", item.value("marks", 1)}, {"answers", item.value("accepted", Json::array())},
                          {"keep_options", false},
                          {"updated_at", now().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
            keep(std::move(question));
            (complete ? ready : drafted).push_back(uuid.toStdString());
        }
        return Json{{"added", ready.size()}, {"drafts", drafted.size()}, {"in_exam", 0}, {"groups", 0},
                    {"ready", ready}, {"drafted", drafted}};
    };
}

} // namespace qb::test
