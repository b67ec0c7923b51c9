#include "quillbrook_desktop/teacher/pages/import/import_items.h"

#include "quillbrook/teacher/question_imports.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

std::optional<QString> textAt(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

QStringList textsAt(const Json& obj, const char* key) {
    QStringList out;
    if (!obj.is_object()) return out;
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_array()) return out;
    for (const Json& v : *it)
        if (v.is_string()) out.append(QString::fromStdString(v.get<std::string>()));
    return out;
}

QMap<QString, QString> lettersAt(const Json& obj, const char* key) {
    QMap<QString, QString> out;
    if (!obj.is_object()) return out;
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_object()) return out;
    for (const auto& [k, v] : it->items())
        if (v.is_string()) out.insert(QString::fromStdString(k), QString::fromStdString(v.get<std::string>()));
    return out;
}

QString numberText(double n) {
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) return QString::number(qint64(n));
    return QString::number(n);
}

} // namespace

ImportItem ImportItem::fromJson(const Json& item) {
    ImportItem out;
    if (!item.is_object()) return out;
    try {
        out.row = importRow(item).value_or(0);
    } catch (const JsonError&) {
        out.rowUnreadable = true;
    }
    out.status = textAt(item, "status").value_or(QString());
    out.type = textAt(item, "type").value_or(QString());
    if (const auto it = item.find("number"); it != item.end()) {
        if (it->is_number()) out.number = numberText(it->get<double>());
        else if (it->is_string() && !it->get<std::string>().empty()) out.number = QString::fromStdString(it->get<std::string>());
    }
    out.stem = textAt(item, "stem").value_or(QString());
    if (const auto it = item.find("view"); it != item.end() && it->is_object()) {
        out.viewStem = textAt(*it, "stem");
        out.viewOptions = lettersAt(*it, "options");
    }
    out.options = lettersAt(item, "options");
    out.answer = textAt(item, "answer");
    if (const auto it = item.find("keep_order"); it != item.end()) out.keepOrder = it->is_boolean() && it->get<bool>();
    out.accepted = textsAt(item, "accepted");
    if (const auto it = item.find("marks"); it != item.end() && it->is_number()) out.marks = it->get<double>();
    out.explanation = textAt(item, "explanation");
    out.problems = textsAt(item, "problems");
    out.notes = textsAt(item, "notes");
    out.group = textAt(item, "group");
    return out;
}

ImportGroup ImportGroup::fromJson(const Json& group) {
    ImportGroup out;
    if (!group.is_object()) return out;
    out.label = textAt(group, "label");
    out.title = textAt(group, "title");
    if (const auto it = group.find("shuffle_within"); it != group.end()) out.shuffleWithin = it->is_boolean() && it->get<bool>();
    out.instruction = textAt(group, "instruction");
    out.viewPassage = textAt(group, "view_passage");
    out.notes = textsAt(group, "notes");
    return out;
}

QString ImportGroup::heading() const {
    QString text = label.value_or(QStringLiteral("Passage"));
    if (title && !title->isEmpty()) text += QStringLiteral(" · ") + *title;
    text += QStringLiteral(" · stays together when shuffled");
    text += shuffleWithin ? QStringLiteral(", its questions shuffled among themselves")
                          : QStringLiteral(", its questions in this order");
    return text.toUpper();
}

ImportFileView ImportFileView::of(const Json& data) {
    ImportFileView out;
    if (!data.is_object()) return out;
    if (const auto it = data.find("items"); it != data.end() && it->is_array())
        for (const Json& item : *it) out.items.append(ImportItem::fromJson(item));
    if (const auto it = data.find("groups"); it != data.end() && it->is_object())
        for (const auto& [key, group] : it->items()) out.groups.insert(QString::fromStdString(key), ImportGroup::fromJson(group));
    out.notes = textsAt(data, "notes");
    if (const auto it = data.find("unused"); it != data.end() && it->is_array())
        for (const Json& line : *it) {
            if (!line.is_object()) continue;
            const auto text = [&](const char* key) {
                const auto m = line.find(key);
                if (m == line.end() || m->is_null()) return QString();
                return m->is_string() ? QString::fromStdString(m->get<std::string>()) : QString::fromUtf8(dumpJson(*m));
            };
            out.unused.append({text("text"), text("why")});
        }
    if (const auto it = data.find("answer_any"); it != data.end() && it->is_object()) {
        const auto n = it->find("n");
        if (n != it->end() && n->is_number_integer()) out.answerAny = n->get<qint64>();
    }
    out.source = textAt(data, "source").value_or(QString());
    return out;
}

const QStringList& importLetters() {
    static const QStringList letters{"A", "B", "C", "D", "E"};
    return letters;
}

bool importNoteWarns(const QString& note) {
    static const QRegularExpression warning(QStringLiteral("could not|did not come across|No questions|not in any question|left out"),
                                            QRegularExpression::CaseInsensitiveOption);
    return warning.match(note).hasMatch();
}

QString importKindLabel(const QString& type) {
    if (type == QLatin1String("single_choice")) return QStringLiteral("Objective");
    if (type == QLatin1String("gap")) return QStringLiteral("Fill in the gap");
    if (type == QLatin1String("theory")) return QStringLiteral("Theory");
    return type;
}

std::optional<QString> unusedLabel(const QString& why) {
    static const QMap<QString, QString> labels{
        {"header", "Heading of the paper"},
        {"instruction", "Instruction for the paper or a section"},
        {"passage", "A passage with no questions after it"},
        {"unplaced", "Not in any question"},
        {"key", "Answer key"},
        {"guide", "Marking guide, not matched to a question"},
    };
    if (!labels.contains(why)) return std::nullopt;
    return labels.value(why);
}

QString importCardTitle(const ImportItem& item, bool fromWord) {
    QString title;
    if (fromWord) title = item.number ? QStringLiteral("Question ") + *item.number : QStringLiteral("Question with no number");
    else {
        title = QStringLiteral("Row %1").arg(item.row);
        if (item.number) title += QStringLiteral(" · No. ") + *item.number;
    }
    title += QStringLiteral(" · ") + importKindLabel(item.type);
    if (item.type == QLatin1String("theory"))
        title += QStringLiteral(" · ") + numberText(item.marks.value_or(5)) + QStringLiteral(" marks");
    return title;
}

bool importKept(const ImportItem& item, const QSet<qint64>& dropped) {
    return item.status != QLatin1String("skip") && !dropped.contains(item.row);
}

std::optional<QString> importAnswer(const ImportItem& item, const QMap<qint64, QString>& answers) {
    if (answers.contains(item.row)) return answers.value(item.row);
    return item.answer;
}

bool importNeedsAttention(const ImportItem& item, const QMap<qint64, QString>& answers) {
    if (item.status != QLatin1String("draft")) return false;
    if (item.type != QLatin1String("single_choice") || !answers.contains(item.row)) return true;
    const auto blank = [](const QString& text) { return text.trimmed().isEmpty(); };
    if (blank(item.stem)) return true;
    const auto filled = std::count_if(item.options.begin(), item.options.end(), [&](const QString& o) { return !blank(o); });
    return filled < 4 || blank(item.options.value(answers.value(item.row)));
}

QString importAddText(int kept, const std::optional<QString>& into) {
    QString text = QStringLiteral("Add %1 %2").arg(kept).arg(kept == 1 ? QStringLiteral("question") : QStringLiteral("questions"));
    if (into) text += QStringLiteral(" to \"") + *into + QStringLiteral("\"");
    return text;
}

AddedCounts AddedCounts::fromJson(const Json& reply) {
    AddedCounts out;
    // A count that is missing, or no count a file could hold, counts as 0.
    const auto number = [&](const char* key) -> qint64 {
        if (!reply.is_object()) return 0;
        const auto it = reply.find(key);
        if (it == reply.end() || !it->is_number()) return 0;
        return intFromDouble(it->get<double>(), 0, std::numeric_limits<int>::max()).value_or(0);
    };
    out.added = number("added");
    out.drafts = number("drafts");
    out.notHere = number("not_here");
    out.ready = textsAt(reply, "ready");
    return out;
}

QString importAddedNotice(const AddedCounts& c, const std::optional<QString>& into, ReadPlace place,
                          const std::optional<QString>& syncMessage) {
    QString text = QStringLiteral("%1 %2 added").arg(c.added).arg(c.added == 1 ? QStringLiteral("question") : QStringLiteral("questions"));
    text += into ? QStringLiteral(" to \"") + *into + QStringLiteral("\"") : QStringLiteral(" to the bank");
    if (c.drafts >= 1)
        text += QStringLiteral(", and %1 %2 to finish in the bank").arg(c.drafts).arg(c.drafts == 1 ? QStringLiteral("draft") : QStringLiteral("drafts"));
    text += QStringLiteral(".");
    if (c.notHere >= 1) {
        text += QStringLiteral(" ");
        text += c.notHere == c.added ? QStringLiteral("They are") : QStringLiteral("%1 of them are").arg(c.notHere);
        text += QStringLiteral(" on ");
        text += place == ReadPlace::examServer ? QStringLiteral("the school's exam server") : QStringLiteral("Quillbrook online");
        text += QStringLiteral(" and come to this computer at the next sync");
        text += syncMessage ? QStringLiteral(": ") + *syncMessage : QStringLiteral(".");
    }
    if (place == ReadPlace::here && c.added + c.drafts >= 1) text += QStringLiteral(" They go up to the school at the next sync.");
    return text;
}

EditFields EditFields::of(const ImportItem& item) {
    EditFields f;
    f.type = item.type;
    f.stem = item.stem;
    for (const QString& letter : importLetters()) f.options.insert(letter, item.options.value(letter));
    f.answer = item.answer;
    f.accepted = item.accepted.join(QStringLiteral(" | "));
    f.marks = item.marks ? numberText(*item.marks) : QString();
    f.explanation = item.explanation.value_or(QString());
    return f;
}

Json EditFields::result() const {
    Json letters = Json::object();
    for (const QString& letter : importLetters()) letters[letter.toStdString()] = options.value(letter).toStdString();
    Json out = Json::object();
    out["type"] = type.toStdString();
    out["stem"] = stem.toStdString();
    out["options"] = letters;
    out["answer"] = type == QLatin1String("single_choice") && answer ? Json(answer->toStdString()) : Json();
    out["accepted"] = accepted.toStdString();
    bool whole = false;
    const qlonglong n = marks.trimmed().toLongLong(&whole);
    out["marks"] = whole ? Json(n) : Json();
    out["explanation"] = explanation.toStdString();
    return out;
}

} // namespace qb
