#include "quillbrook/teacher/question_records.h"

#include "quillbrook/core/api/sync_errors.h"
#include "quillbrook/teacher/record_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

using namespace records;

namespace {

// A time text; a text that does not read gives none, a non-text fails.
std::optional<RecordTime> timeAt(const Json& json, std::string_view key) {
    const std::optional<QString> text = optString(json, key);
    return text ? RecordTime::parse(*text) : std::nullopt;
}

// Marks: any number, rounded to the nearest whole, halves away from zero.
qint64 marksOf(const Json& json) {
    const std::optional<double> marks = optDouble(json, "marks");
    if (!marks) return 5;
    if (auto whole = intFromDouble(std::round(*marks), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return *whole;
    throw JsonError("marks", "marks is out of range");
}

// The picture's key or alternative text: from the "image" object when it
// has the value, else from the flat key.
std::optional<QString> pictureValue(const Json& json, std::string_view nested, std::string_view flat) {
    const Json image = jsonMap(valueAt(json, "image"));
    if (!valueAt(image, nested).is_null()) return optString(image, nested);
    return optString(json, flat);
}

bool blank(const QString& text) { return text.trimmed().isEmpty(); }

const QRegularExpression& pictureInText() {
    static const QRegularExpression pattern(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    return pattern;
}

} // namespace

// ---- TGroup ------------------------------------------------------------------------

TGroup TGroup::fromJson(const Json& json) {
    TGroup g;
    g.uuid = requiredText(json, "uuid");
    g.title = optString(json, "title");
    g.instruction = optString(json, "instruction");
    g.passage = optString(json, "passage");
    g.shuffleWithin = flag(json, "shuffle_within");
    g.authorId = optWhole(json, "author_id");
    return g;
}

Json TGroup::toJson() const {
    Json out = Json::object();
    out["uuid"] = uuid;
    out["title"] = orNull(title);
    out["instruction"] = orNull(instruction);
    out["passage"] = orNull(passage);
    out["shuffle_within"] = shuffleWithin;
    out["author_id"] = orNull(authorId);
    return out;
}

QString TGroup::label() const {
    if (title && !blank(*title)) return title->trimmed();
    QString text = instruction ? *instruction : passage.value_or(QString());
    text.remove(pictureInText());
    text.replace(QStringLiteral("{questions}"), QStringLiteral("the questions"));
    text = text.trimmed();
    if (text.isEmpty()) return QStringLiteral("A passage");
    if (text.size() > 60) return text.left(60) + QStringLiteral("…");
    return text;
}

std::optional<QString> TGroup::instructionShown() const {
    if (!instruction) return std::nullopt;
    return QString(*instruction).replace(QStringLiteral("{questions}"), QStringLiteral("the questions that follow"));
}

// ---- TQuestion ---------------------------------------------------------------------

TQuestion TQuestion::fromJson(const Json& json) {
    TQuestion q;
    q.uuid = requiredText(json, "uuid");
    q.version = optWhole(json, "version").value_or(0);
    q.dirty = flag(json, "dirty");
    q.deleted = flag(json, "deleted");
    q.authorId = optWhole(json, "author_id");
    q.subjectId = optWhole(json, "subject_id").value_or(0);
    q.classLevel = optString(json, "class_level");
    q.topic = optString(json, "topic");
    q.stem = optString(json, "stem").value_or(QString());
    const Json options = jsonMap(valueAt(json, "options"));
    for (const auto& [letter, value] : options.items()) {
        if (value.is_null()) continue;
        q.options.append({QString::fromStdString(letter), textOf(value)});
    }
    q.correct = optString(json, "correct");
    q.explanation = optString(json, "explanation");
    q.status = optString(json, "status").value_or(QStringLiteral("draft"));
    q.imageKey = pictureValue(json, "key", "image_key");
    q.imageAlt = pictureValue(json, "alt", "image_alt");
    q.problems = textList(json, "problems");
    q.updatedAt = timeAt(json, "updated_at");
    q.type = optString(json, "type").value_or(QStringLiteral("single_choice"));
    q.marks = marksOf(json);
    q.answers = textList(json, "answers");
    if (const Json& group = valueAt(json, "group"); group.is_object()) q.group = TGroup::fromJson(group);
    q.groupPosition = optWhole(json, "group_position");
    q.keepOptions = flag(json, "keep_options");
    q.groupChanged = flag(json, "group_changed");
    q.refused = optString(json, "refused");
    return q;
}

Json TQuestion::toJson() const {
    Json opts = Json::object();
    for (const auto& [letter, text] : options) opts[letter.toStdString()] = text;
    Json out = Json::object();
    out["uuid"] = uuid;
    out["version"] = version;
    out["dirty"] = dirty;
    out["deleted"] = deleted;
    out["author_id"] = orNull(authorId);
    out["subject_id"] = subjectId;
    out["class_level"] = orNull(classLevel);
    out["topic"] = orNull(topic);
    out["stem"] = stem;
    out["options"] = std::move(opts);
    out["correct"] = orNull(correct);
    out["explanation"] = orNull(explanation);
    out["status"] = status;
    out["image_key"] = orNull(imageKey);
    out["image_alt"] = orNull(imageAlt);
    out["problems"] = textArray(problems);
    out["updated_at"] = updatedAt ? Json(updatedAt->text()) : Json();
    out["type"] = type;
    out["marks"] = marks;
    out["answers"] = textArray(answers);
    out["group"] = group ? group->toJson() : Json();
    out["group_position"] = orNull(groupPosition);
    out["keep_options"] = keepOptions;
    if (groupChanged) out["group_changed"] = true;
    if (refused) out["refused"] = *refused;
    return out;
}

std::optional<QString> TQuestion::option(const QString& letter) const {
    for (const auto& [key, text] : options)
        if (key == letter) return text;
    return std::nullopt;
}

QStringList TQuestion::localProblems() const {
    QStringList out;
    if (blank(stem)) out << QStringLiteral("Write the question.");
    if (isGap()) {
        const bool any = std::any_of(answers.begin(), answers.end(), [](const QString& a) { return !blank(a); });
        if (!any) out << QStringLiteral("Give at least one accepted answer.");
    } else if (isTheory()) {
        if (marks < 1) out << QStringLiteral("Give it its marks.");
    } else {
        const auto filled =
            std::count_if(options.begin(), options.end(), [](const auto& entry) { return !blank(entry.second); });
        if (filled < 4) out << QStringLiteral("Give at least four options.");
        const std::optional<QString> right = correct ? option(*correct) : std::nullopt;
        if (!right || blank(*right)) out << QStringLiteral("Mark the right option.");
    }
    return out;
}

bool TQuestion::ready() const {
    if (retired()) return false;
    if (dirty) return localProblems().isEmpty();
    return status == QLatin1String("approved");
}

double countedMarks(QStringView type, double marks) { return type == u"theory" ? marks : 1.0; }

double TQuestion::countedMarks() const { return qb::countedMarks(type, double(marks)); }

QString TQuestion::answerLine() const {
    if (isGap()) {
        QStringList given;
        for (const QString& a : answers)
            if (!blank(a)) given << a;
        return QStringLiteral("Gap: ") + given.join(QStringLiteral(" / "));
    }
    if (isTheory())
        return QStringLiteral("Theory · %1 %2").arg(marks).arg(marks == 1 ? QStringLiteral("mark") : QStringLiteral("marks"));
    if (!correct) return QStringLiteral("No right option yet");
    return *correct + QStringLiteral(" is right");
}

bool TQuestion::matches(const QString& query) const {
    const QStringList words = searchWords(query);
    return words.isEmpty() || hasWords(searchText(), words);
}

QString TQuestion::searchText() const {
    QStringList bodies;
    bodies.reserve(options.size());
    for (const auto& entry : options) bodies << entry.second;
    return searchTextOf(stem, bodies, answers, topic, explanation);
}

QString TQuestion::searchTextOf(const QString& stem, const QStringList& optionBodies, const QStringList& answers,
                                const std::optional<QString>& topic, const std::optional<QString>& explanation) {
    QStringList parts{stem};
    parts << optionBodies << answers << topic.value_or(QString()) << explanation.value_or(QString());
    QString text = parts.join(QLatin1Char(' '));
    // Mostly ASCII: lower-cased here at a fraction of the general mapping's
    // cost, with the same result.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) return std::move(text).toLower();
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

QStringList TQuestion::searchWords(const QString& query) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return query.trimmed().toLower().split(blanks, Qt::SkipEmptyParts);
}

bool TQuestion::hasWords(const QString& searchText, const QStringList& words) {
    return std::all_of(words.begin(), words.end(), [&](const QString& w) { return searchText.contains(w); });
}

// ---- Pictures in markup ------------------------------------------------------------

QRegularExpression pictureLine(const QString& key) {
    return QRegularExpression(QStringLiteral(R"(^[ \t]*!\[[^\]\r\n]*\]\(asset:)") + QRegularExpression::escape(key) +
                                  QStringLiteral(R"(\)[ \t]*\r?\n?)"),
                              QRegularExpression::MultilineOption);
}

QString figuresFirst(const QString& text) {
    static const QRegularExpression figure(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([ \t]*!\[[^\]\r\n]*\]\(asset:[A-Za-z0-9._-]+\)[ \t]*\r?)")));
    static const QRegularExpression manyBreaks(QStringLiteral("(?:\\r?\\n){3,}"));
    QStringList lines = text.split(QLatin1Char('\n'));
    QStringList figures;
    for (QString& line : lines) {
        if (!figure.match(line).hasMatch()) continue;
        figures << line.trimmed();
        line.clear();
    }
    if (figures.isEmpty()) return text;
    QString rest = lines.join(QLatin1Char('\n'));
    rest.replace(manyBreaks, QStringLiteral("\n\n"));
    rest = rest.trimmed();
    QString out = figures.join(QStringLiteral("\n\n"));
    if (!rest.isEmpty()) out += QStringLiteral("\n\n") + rest;
    return out;
}

QString withoutPictureLines(const QString& markup) {
    static const QRegularExpression pictureLines(
        QStringLiteral(R"(^[ \t]*!\[[^\]\n]*\]\(asset:[A-Za-z0-9._-]+\)[ \t]*\r?\n?)"),
        QRegularExpression::MultilineOption);
    QString out = markup;
    out.remove(pictureLines);
    return out.trimmed();
}

} // namespace qb
