#include "quillbrook/teacher/scores/normal_sheet_model.h"

#include "quillbrook/teacher/record_json.h"
#include "quillbrook/teacher/scores/sheet_json.h"

#include <algorithm>

namespace qb {

namespace {

// "CA1#2" -> ("CA1", 2); none for any other id.
std::optional<std::pair<QString, qsizetype>> exerciseOf(const QString& id) {
    const qsizetype hash = id.lastIndexOf(QLatin1Char('#'));
    if (hash <= 0) return std::nullopt;
    bool ok = false;
    const int n = id.mid(hash + 1).toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return std::pair{id.left(hash), qsizetype(n)};
}

QString textIn(const Json& map, const char* key) {
    if (!map.is_object()) return {};
    const auto found = map.find(key);
    return found == map.end() ? QString() : records::textOf(*found);
}

// Exactly the comment settings Scoreloft spells this way.
bool isTargets(const std::optional<QString>& comment) { return comment && *comment == QLatin1String("Targets"); }
bool isStrengths(const std::optional<QString>& comment) { return comment && *comment == QLatin1String("Strenghts"); }

} // namespace

const QStringList& NormalSheetModel::partKeys() {
    static const QStringList keys{"CA1", "Clw1", "Ass1", "A1", "B1", "Pro1", "TT1",
                                  "CA2", "Clw2", "Ass2", "A2", "B2", "Pro2", "TT2"};
    return keys;
}

NormalSheetModel::NormalSheetModel(NormalClass klass, FName subject, FName term, std::optional<ScoreDraft> draft)
    : NormalSheetModel(std::move(klass), std::move(subject), std::move(term),
                       std::make_shared<const std::optional<ScoreDraft>>(std::move(draft))) {}

NormalSheetModel::NormalSheetModel(NormalClass klass, FName subject, FName term, StoredDraft draft)
    : klass_(std::move(klass)), subject_(std::move(subject)), term_(std::move(term)),
      draft_(draft ? std::move(draft) : std::make_shared<const std::optional<ScoreDraft>>()) {
    comment_ = klass_.comment();
    stored_ = klass_.sheet(subject_, term_);
    init();
    indexDraft();
}

NormalSheetModel::NormalSheetModel(const NormalSheetModel& before, StoredDraft draft, const QString& typedTag)
    : klass_(before.klass_), comment_(before.comment_), subject_(before.subject_), term_(before.term_),
      draft_(draft ? std::move(draft) : std::make_shared<const std::optional<ScoreDraft>>()), stored_(before.stored_) {
    const auto setupOf = [](const std::optional<ScoreDraft>& d) { return d ? d->setup : std::nullopt; };
    if (setupOf(*draft_) != setupOf(*before.draft_)) {
        init(); // another layout may be in force: nothing carries over
    } else {
        layout_ = before.layout_;
        columns_ = before.columns_;
        columnAt_ = before.columnAt_;
        rowAt_ = before.rowAt_;
        totals_ = before.totals_;
        cells_ = before.cells_;
        totals_.remove(typedTag);
        cells_.remove(typedTag);
    }
    indexDraft();
}

void NormalSheetModel::init() {
    layout_ = layoutFor(klass_, stored_, *draft_);
    if (stored_)
        for (qsizetype i = 0; i < stored_->rows.size(); ++i) rowAt_.insert(stored_->rows[i].tag(), i);
    if (layout_) columns_ = columnsOf(*layout_, comment_);
    for (qsizetype i = 0; i < columns_.size(); ++i) columnAt_.insert(columns_[i].id, i);
}

void NormalSheetModel::indexDraft() {
    // A draft's rows are found by a linear search of their map: index them once.
    const std::optional<ScoreDraft>& draft = *draft_;
    if (draft && draft->rows.is_object())
        for (auto row = draft->rows.cbegin(); row != draft->rows.cend(); ++row)
            if (row->is_object()) typed_.insert(QString::fromStdString(row.key()), &*row);
}

QString NormalSheetModel::op() const {
    const std::optional<ScoreDraft>& draft = *draft_;
    if (!draft || !draft->setup || !draft->setup->is_object()) return {};
    return textIn(*draft->setup, "op");
}

namespace {

QMap<QString, QStringList> maximaOf(const std::optional<ScoreDraft>& draft) {
    QMap<QString, QStringList> out;
    if (!draft || !draft->setup || !draft->setup->is_object()) return out;
    const auto maxima = draft->setup->find("maxima");
    if (maxima == draft->setup->end() || !maxima->is_object()) return out;
    for (const auto& [key, texts] : maxima->items()) {
        QStringList list;
        if (texts.is_array())
            for (const Json& t : texts) list.append(records::textOf(t));
        out.insert(QString::fromStdString(key), list);
    }
    return out;
}

} // namespace

QMap<QString, QStringList> NormalSheetModel::setupMaxima() const { return maximaOf(*draft_); }

std::optional<NormalLayout> NormalSheetModel::layoutFor(const NormalClass& klass,
                                                        const std::optional<NormalSheetData>& stored,
                                                        const std::optional<ScoreDraft>& draft) {
    const std::optional<NormalLayout> storedLayout = stored ? stored->layout : std::nullopt;
    QString op;
    if (draft && draft->setup && draft->setup->is_object()) op = textIn(*draft->setup, "op");
    if (op == QLatin1String("create")) {
        if (storedLayout) return storedLayout; // Scoreloft made the sheet meanwhile
        const std::optional<NormalLayout> layout = klass.layoutTemplate();
        if (!layout) return std::nullopt;
        return layout->withMaxima(maximaOf(draft));
    }
    if (op == QLatin1String("update")) {
        if (!storedLayout) return std::nullopt;
        return storedLayout->withMaxima(maximaOf(draft));
    }
    if (op == QLatin1String("reset")) return klass.layoutTemplate();
    return storedLayout;
}

QList<GridColumn> NormalSheetModel::columns() const { return columns_; }

QList<GridColumn> NormalSheetModel::columnsOf(const NormalLayout& layout, const std::optional<QString>& comment) {
    QList<GridColumn> out;
    for (const NormalPart& part : layout.configured()) {
        const QStringList& maxima = part.maxima();
        const qsizetype count = std::max<qsizetype>(1, maxima.size());
        const std::optional<double> weight = readScore(part.weight());
        std::optional<QString> group;
        if (maxima.size() > 1) {
            group = part.name() + QStringLiteral(" (") + part.weight() + QStringLiteral(")");
        }
        for (qsizetype i = 0; i < count; ++i) {
            GridColumn column;
            column.id = part.part() + QLatin1Char('#') + QString::number(i);
            column.heading = maxima.size() <= 1 ? (part.shortTitle().isEmpty() ? part.part() : part.shortTitle())
                                                : QString::number(i + 1);
            std::optional<double> maximum = i < maxima.size() ? readScore(maxima[i]) : std::nullopt;
            if (!maximum) maximum = weight;
            column.maximum = maximum;
            if (maximum) column.hint = QStringLiteral("of ") + scoreNumber(*maximum);
            column.group = group;
            out.append(column);
        }
    }
    GridColumn ca;
    ca.id = QStringLiteral("ca");
    ca.heading = QStringLiteral("CA");
    ca.hint = QStringLiteral("of ") + scoreNumber(sheets::number(QStringView(layout.sum1())) + sheets::number(QStringView(layout.sum2())));
    ca.computed = true;
    out.append(ca);
    if (layout.hasExam()) {
        GridColumn exam;
        exam.id = QStringLiteral("exam");
        exam.heading = QStringLiteral("EXAM");
        exam.maximum = layout.examMax();
        exam.hint = QStringLiteral("of ") + scoreNumber(layout.examMax());
        out.append(exam);
    }
    GridColumn total;
    total.id = QStringLiteral("total");
    total.heading = QStringLiteral("TOTAL");
    if (!layout.total().isEmpty()) total.hint = QStringLiteral("of ") + layout.total();
    total.computed = true;
    out.append(total);
    GridColumn pos;
    pos.id = QStringLiteral("pos");
    pos.heading = QStringLiteral("POS.");
    pos.width = 54;
    pos.computed = true;
    out.append(pos);
    if (comment) {
        GridColumn remark;
        remark.id = QStringLiteral("comment");
        remark.heading = isTargets(comment) ? QStringLiteral("TARGETS") : QStringLiteral("COMMENT");
        remark.width = 240;
        remark.freeText = true;
        out.append(remark);
    }
    return out;
}

std::optional<NormalRow> NormalSheetModel::bookRow(const QString& tag) const {
    const auto at = rowAt_.constFind(tag);
    if (at == rowAt_.constEnd()) return std::nullopt;
    return stored_->rows[*at];
}

Json NormalSheetModel::currentIn(const ScoreDraft* draft, const QString& tag) const {
    if (const Json* row = draft ? draft->typedRow(tag) : nullptr) return *row;
    const std::optional<NormalRow> stored = bookRow(tag);
    Json parts = Json::object();
    const QMap<QString, QStringList> storedParts = stored ? stored->parts() : QMap<QString, QStringList>();
    for (const QString& key : partKeys()) {
        Json texts = Json::array();
        for (const QString& text : storedParts.value(key)) texts.push_back(text);
        parts[key.toStdString()] = std::move(texts);
    }
    QString comment;
    if (stored && isTargets(comment_)) comment = stored->targets();
    if (stored && isStrengths(comment_)) comment = stored->strengths();
    return Json{{"parts", std::move(parts)}, {"exam", stored ? stored->exam() : QString()}, {"comment", comment}};
}

Json NormalSheetModel::current(const QString& tag) const { return currentIn(*draft_ ? &**draft_ : nullptr, tag); }

const NormalTotals& NormalSheetModel::totalsOf(const QString& tag, const Json& row) const {
    auto found = totals_.find(tag);
    if (found == totals_.end()) {
        const auto parts = row.find("parts");
        static const Json none = Json::object();
        found = totals_.insert(tag, layout_ ? layout_->work(parts == row.end() ? none : *parts, textIn(row, "exam"))
                                            : NormalTotals{});
    }
    return *found;
}

const NormalSheetModel::RowCells& NormalSheetModel::cellsOf(const QString& tag) const {
    auto found = cells_.constFind(tag);
    if (found == cells_.constEnd()) {
        RowCells row;
        row.values.reserve(columns_.size());
        bool exerciseRefused = false;
        bool examRefused = false;
        for (const GridColumn& column : columns_) {
            QString value = valueOf(tag, column);
            if (!column.computed && !column.takes(value)) {
                ++row.refused;
                if (column.id == QLatin1String("exam")) examRefused = true;
                else if (exerciseOf(column.id)) exerciseRefused = true;
            }
            row.values.append(std::move(value));
        }
        // A sum over a refused cell (99 in a 10-mark column) is no score:
        // the CA and the total show a dash until the cell is put right.
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            const QString& id = columns_[i].id;
            if ((id == QLatin1String("ca") && exerciseRefused) ||
                (id == QLatin1String("total") && (exerciseRefused || examRefused)))
                row.values[i] = QStringLiteral("\u2014");
        }
        found = cells_.insert(tag, std::move(row));
    }
    return *found;
}

QString NormalSheetModel::value(const QString& tag, const GridColumn& column) const {
    // A column of the sheet reads the row's cells as worked out once.
    const auto at = columnAt_.constFind(column.id);
    if (at == columnAt_.constEnd()) return valueOf(tag, column);
    return cellsOf(tag).values[*at];
}

QString NormalSheetModel::valueOf(const QString& tag, const GridColumn& column) const {
    const Json* typed = typedRow(tag);
    const QString& id = column.id;
    if (id == QLatin1String("ca") || id == QLatin1String("total")) {
        if (typed) {
            const NormalTotals& totals = totalsOf(tag, *typed);
            return scoreNumber(id == QLatin1String("ca") ? totals.first + totals.second : totals.total);
        }
        const std::optional<NormalRow> stored = bookRow(tag);
        if (!stored) return {};
        if (id == QLatin1String("total")) return stored->total();
        return scoreNumber(sheets::number(QStringView(textIn(stored->json(), "sum1"))) + sheets::number(QStringView(textIn(stored->json(), "sum2"))));
    }
    if (id == QLatin1String("pos")) {
        if (typed) return {};
        const std::optional<NormalRow> stored = bookRow(tag);
        return stored ? stored->position() : QString();
    }
    const Json row = typed ? Json() : current(tag);
    const Json& from = typed ? *typed : row;
    if (id == QLatin1String("exam") || id == QLatin1String("comment")) return textIn(from, id == QLatin1String("exam") ? "exam" : "comment");
    const auto exercise = exerciseOf(id);
    if (!exercise) return {};
    const auto parts = from.find("parts");
    if (parts == from.end() || !parts->is_object()) return {};
    const auto texts = parts->find(exercise->first.toStdString());
    if (texts == parts->end() || !texts->is_array() || exercise->second >= qsizetype(texts->size())) return {};
    return records::textOf((*texts)[size_t(exercise->second)]);
}

int NormalSheetModel::bad(const QList<GridColumn>& columns) const {
    const std::optional<ScoreDraft>& draft = *draft_;
    if (!draft) return 0;
    const bool own = columns == columns_;
    int count = 0;
    for (const QString& tag : draft->sendable()) {
        if (own) {
            count += cellsOf(tag).refused;
            continue;
        }
        for (const GridColumn& column : columns)
            if (!column.computed && !column.takes(value(tag, column))) ++count;
    }
    return count;
}

std::optional<QString> NormalSheetModel::theirs(const QString& tag) const {
    const std::optional<NormalRow> stored = bookRow(tag);
    if (!stored) return std::nullopt;
    QString text = QStringLiteral("total ") + stored->total();
    if (const QString exam = stored->exam(); !exam.isEmpty()) text += QStringLiteral(", exam ") + exam;
    return text;
}

void NormalSheetModel::type(ScoreDraft& draft, const QString& tag, const GridColumn& column, const QString& text) const {
    Json row = copyJson(currentIn(&draft, tag));
    if (column.id == QLatin1String("exam") || column.id == QLatin1String("comment")) {
        row[column.id.toStdString()] = text;
    } else if (const auto exercise = exerciseOf(column.id)) {
        Json& parts = row["parts"];
        if (!parts.is_object()) parts = Json::object();
        Json& texts = parts[exercise->first.toStdString()];
        if (!texts.is_array()) texts = Json::array();
        putText(texts, 6, size_t(exercise->second), text);
    } else {
        return; // computed columns are never typed
    }
    const std::optional<NormalRow> stored = bookRow(tag);
    keepTyped(draft, tag, stored ? stored->stamp() : QString(), row, column, text);
}

} // namespace qb
