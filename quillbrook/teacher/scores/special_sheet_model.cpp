#include "quillbrook/teacher/scores/special_sheet_model.h"

#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/scores/sheet_json.h"

#include <algorithm>

namespace qb {

namespace {

bool hasMaxima(const std::optional<ScoreDraft>& draft) { return draft && draft->maxima && draft->maxima->is_array(); }

QString entryText(const Json& map, const char* key) {
    if (!map.is_object()) return {};
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? QString() : records::textOf(*found);
}

// "c3" -> 3; none for any other id.
std::optional<qsizetype> positionOf(const QString& id) {
    if (id.size() < 2 || id[0] != QLatin1Char('c')) return std::nullopt;
    bool ok = false;
    const int n = id.mid(1).toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n;
}

double sumOfMaxima(const QList<SpecialColumn>& columns) {
    double sum = 0;
    for (const SpecialColumn& c : columns) sum += sheets::number(QStringView(c.max));
    return sum;
}

QStringList scoresIn(const Json& row) {
    QStringList out;
    if (!row.is_object()) return out;
    const auto scores = row.find("scores");
    if (scores == row.end() || !scores->is_array()) return out;
    for (const Json& s : *scores) out.append(records::textOf(s));
    return out;
}

} // namespace

SpecialSheetModel::SpecialSheetModel(const SpecialClass& klass, FName subject, FName term, std::optional<ScoreDraft> draft)
    : subject_(std::move(subject)), term_(std::move(term)), draft_(std::move(draft)) {
    for (const SpecialSubject& s : klass.subjects())
        if (s.subject == subject_) {
            info_ = s;
            break;
        }
    if (info_) sheet_ = info_->sheet(term_);
    if (typable()) {
        marks_ = klass.marks();
        columns_ = columnsOf(draft_, *sheet_);
        examMax_ = examMaxOf(*info_, columns_, *sheet_, draft_);
    }
}

std::optional<QString> SpecialSheetModel::notice(const QString& subjectName, const QString& className) const {
    if (typable()) return std::nullopt;
    if (info_ && !info_->enterable)
        return subjectName + QStringLiteral(" is a group of subjects on Scoreloft: enter its subjects one by one. "
                                            "Scoreloft adds them up into ") +
               subjectName + QLatin1Char('.');
    return QStringLiteral("Scoreloft has no special mark sheet for ") + subjectName + QStringLiteral(" in ") + className +
           QLatin1Char('.');
}

QList<SpecialColumn> SpecialSheetModel::columnsOf(const std::optional<ScoreDraft>& draft, const SpecialSheet& sheet) {
    if (!hasMaxima(draft)) return sheet.columns;
    const Json& maxima = *draft->maxima;
    QList<SpecialColumn> out;
    for (qsizetype i = 0; i < sheet.columns.size(); ++i) {
        SpecialColumn column = sheet.columns[i];
        // Matched by position: Scoreloft changes the maxima column by column.
        if (size_t(i) < maxima.size()) column.max = entryText(maxima[size_t(i)], "max");
        out.append(column);
    }
    return out;
}

double SpecialSheetModel::examMaxOf(const SpecialSubject& subject, const QList<SpecialColumn>& columns,
                                    const SpecialSheet& sheet, const std::optional<ScoreDraft>& draft) {
    if (!hasMaxima(draft) && sheet.examMax) return sheets::number(QStringView(*sheet.examMax));
    const double full = readScore(subject.score).value_or(100);
    const double used = sumOfMaxima(columns);
    const double left = full - used;
    if (left > 0) return left;
    if (left == 0) return 20;
    return 100 - used;
}

double SpecialSheetModel::letter(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("A")) return 100;
    if (trimmed == QLatin1String("B")) return 80;
    if (trimmed == QLatin1String("C")) return 60;
    if (trimmed == QLatin1String("D")) return 40;
    if (trimmed == QLatin1String("E")) return 20;
    return sheets::number(QStringView(trimmed));
}

bool SpecialSheetModel::maximaTake(const QStringList& texts) {
    return std::ranges::all_of(texts, [](const QString& text) {
        const std::optional<double> value = readScore(text.trimmed());
        return value && *value >= 0;
    });
}

Json SpecialSheetModel::maximaJson(const QList<SpecialColumn>& columns, const QStringList& texts) {
    Json out = Json::array();
    for (qsizetype i = 0; i < columns.size(); ++i)
        out.push_back(Json{{"name", columns[i].name}, {"max", i < texts.size() ? texts[i].trimmed() : QString()}});
    return out;
}

QList<GridColumn> SpecialSheetModel::gridColumns() const {
    QList<GridColumn> out;
    if (!typable()) return out;
    const bool abc = letters();
    for (qsizetype i = 0; i < columns_.size(); ++i) {
        GridColumn column;
        column.id = QStringLiteral("c") + QString::number(i);
        column.heading = columns_[i].name;
        column.hint = abc ? QStringLiteral("A–E") : QStringLiteral("of ") + columns_[i].max;
        column.width = abc ? 74 : 66;
        if (!abc) column.maximum = readScore(columns_[i].max);
        column.letters = abc;
        out.append(column);
    }
    if (!abc) {
        GridColumn ca;
        ca.id = QStringLiteral("ca");
        ca.heading = QStringLiteral("CA");
        ca.computed = true;
        out.append(ca);
    }
    GridColumn exam;
    exam.id = QStringLiteral("exam");
    exam.heading = QStringLiteral("EXAM");
    exam.hint = abc ? QStringLiteral("A–E") : QStringLiteral("of ") + scoreNumber(examMax_);
    exam.width = abc ? 74 : 66;
    if (!abc) exam.maximum = examMax_;
    exam.letters = abc;
    out.append(exam);
    if (!abc) {
        GridColumn total;
        total.id = QStringLiteral("total");
        total.heading = QStringLiteral("TOTAL %");
        total.width = 72;
        total.computed = true;
        out.append(total);
    }
    GridColumn comment;
    comment.id = QStringLiteral("comment");
    comment.heading = QStringLiteral("COMMENT");
    comment.width = 240;
    comment.freeText = true;
    out.append(comment);
    return out;
}

std::optional<SpecialMark> SpecialSheetModel::mark(const QString& tag) const {
    for (const SpecialMark& m : marks_)
        if (m.tag() == tag && m.subject() == subject_ && m.term() == term_) return m;
    return std::nullopt;
}

const Json* SpecialSheetModel::typedRow(const QString& tag) const { return draft_ ? draft_->typedRow(tag) : nullptr; }

Json SpecialSheetModel::currentIn(const ScoreDraft* draft, const QString& tag) const {
    if (const Json* row = draft ? draft->typedRow(tag) : nullptr) return *row;
    const std::optional<SpecialMark> stored = mark(tag);
    Json scores = Json::array();
    if (stored)
        for (const QString& s : stored->scores()) scores.push_back(s);
    else
        for (int i = 0; i < 7; ++i) scores.push_back("");
    return Json{{"scores", std::move(scores)},
                {"exam", stored ? stored->exam() : QString()},
                {"comment", stored ? stored->comment() : QString()}};
}

Json SpecialSheetModel::current(const QString& tag) const { return currentIn(draft_ ? &*draft_ : nullptr, tag); }

QString SpecialSheetModel::value(const QString& tag, const GridColumn& column) const {
    const QString& id = column.id;
    const Json* typed = typedRow(tag);
    if (id == QLatin1String("ca") || id == QLatin1String("total")) {
        if (!typed) {
            const std::optional<SpecialMark> stored = mark(tag);
            if (!stored) return {};
            const std::optional<double> number =
                readScore(id == QLatin1String("ca") ? entryText(stored->json(), "ca_total") : stored->total());
            return number ? scoreNumber(sheets::round2(*number)) : QString();
        }
        if (letters()) return {};
        const QStringList scores = scoresIn(*typed);
        if (std::ranges::all_of(scores, [](const QString& s) { return s.trimmed().isEmpty(); })) return {};
        double sum = 0;
        for (const QString& s : scores) sum += letter(s);
        if (id == QLatin1String("ca")) return scoreNumber(sum);
        const double exam = sheets::number(QStringView(entryText(*typed, "exam").trimmed()));
        const double outOf = sumOfMaxima(columns_) + examMax_;
        return scoreNumber(sheets::round2(outOf != 0 ? (sum + exam) / outOf * 100 : 0));
    }
    const Json row = typed ? Json() : current(tag);
    const Json& from = typed ? *typed : row;
    if (id == QLatin1String("exam") || id == QLatin1String("comment"))
        return entryText(from, id == QLatin1String("exam") ? "exam" : "comment");
    const std::optional<qsizetype> at = positionOf(id);
    if (!at) return {};
    const QStringList scores = scoresIn(from);
    return *at < scores.size() ? scores[*at] : QString();
}

int SpecialSheetModel::bad(const QList<GridColumn>& columns) const {
    if (!draft_) return 0;
    int count = 0;
    for (const QString& tag : draft_->sendable())
        for (const GridColumn& column : columns)
            if (!column.computed && !column.takes(value(tag, column))) ++count;
    return count;
}

void SpecialSheetModel::type(ScoreDraft& draft, const QString& tag, const GridColumn& column, const QString& text) const {
    Json row = copyJson(currentIn(&draft, tag));
    if (column.id == QLatin1String("exam") || column.id == QLatin1String("comment")) {
        row[column.id.toStdString()] = text;
    } else if (const std::optional<qsizetype> at = positionOf(column.id)) {
        Json scores = Json::array();
        for (const QString& s : scoresIn(row)) scores.push_back(s);
        putText(scores, 7, size_t(*at), text);
        row["scores"] = std::move(scores);
    } else {
        return; // computed columns are never typed
    }
    const std::optional<SpecialMark> stored = mark(tag);
    keepTyped(draft, tag, stored ? stored->stamp() : QString(), row, column, text);
}

} // namespace qb
