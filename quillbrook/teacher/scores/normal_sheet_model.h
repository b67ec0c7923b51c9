#pragma once

// What a normal mark sheet shows and stores, without widgets: the layout in
// force for the teacher's draft, the grid's columns, each cell's value and
// the typing of one cell into the draft. Made from the class's normal data
// and the stored draft, or after a keystroke from the model before it; it
// reads the book in place and works each row's cells out once.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/normal_sheet.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/scores/sheet_rules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

class NormalSheetModel {
public:
    // The fourteen part keys, first half then second.
    static const QStringList& partKeys();

    NormalSheetModel(NormalClass klass, FName subject, FName term, std::optional<ScoreDraft> draft);
    NormalSheetModel(NormalClass klass, FName subject, FName term, StoredDraft draft);
    // The model after one keystroke: `draft` is `before`'s draft with only
    // the row of `typedTag` set again (and its bookkeeping). Everything but
    // that row's cells is taken over from `before`; a draft whose setup
    // differs is worked out whole.
    NormalSheetModel(const NormalSheetModel& before, StoredDraft draft, const QString& typedTag);
    // It points into its draft and caches by row.
    NormalSheetModel(const NormalSheetModel&) = delete;
    NormalSheetModel& operator=(const NormalSheetModel&) = delete;

    const NormalClass& klass() const { return klass_; }
    const std::optional<ScoreDraft>& draft() const { return *draft_; }
    // The shared draft the model reads.
    const StoredDraft& storedDraft() const { return draft_; }
    // Scoreloft's sheet of the subject and term, and its layout.
    const std::optional<NormalSheetData>& stored() const { return stored_; }
    bool storedHasLayout() const { return stored_ && stored_->layout; }
    // The layout the sheet is typed and worked out over: Scoreloft's, the
    // template with the teacher's maxima while a new sheet or new maxima
    // wait, or the template after a reset; none when there is none.
    const std::optional<NormalLayout>& layout() const { return layout_; }
    // The draft's setup "op", empty without one.
    QString op() const;
    // The setup's maxima: part key -> texts.
    QMap<QString, QStringList> setupMaxima() const;

    // The grid's columns over the layout in force (none without one).
    QList<GridColumn> columns() const;
    static QList<GridColumn> columnsOf(const NormalLayout& layout, const std::optional<QString>& comment);

    // Scoreloft's stored row of the student, or none.
    std::optional<NormalRow> bookRow(const QString& tag) const;
    // The draft's row, else one made from Scoreloft's row.
    Json current(const QString& tag) const;
    // The cell's text.
    QString value(const QString& tag, const GridColumn& column) const;
    // How many cells of the sendable rows their columns refuse.
    int bad(const QList<GridColumn>& columns) const;
    // What Scoreloft holds for the row note: "total 61, exam 40"; none
    // without a stored row.
    std::optional<QString> theirs(const QString& tag) const;

    // Types the text into the draft (stored or new) as the cell's whole
    // text: a copy of the current row changed and set with Scoreloft's
    // stamp; a refused text clears "queued". Does not save.
    void type(ScoreDraft& draft, const QString& tag, const GridColumn& column, const QString& text) const;

private:
    // A row's cell texts by column, worked out once, and how many of them
    // the columns refuse.
    struct RowCells {
        QStringList values;
        int refused = 0;
    };
    void init();
    void indexDraft();
    const RowCells& cellsOf(const QString& tag) const;
    QString valueOf(const QString& tag, const GridColumn& column) const;
    static std::optional<NormalLayout> layoutFor(const NormalClass& klass, const std::optional<NormalSheetData>& stored,
                                                 const std::optional<ScoreDraft>& draft);
    // Takes a pointer: a draft handed as an optional would be copied whole.
    Json currentIn(const ScoreDraft* draft, const QString& tag) const;
    const Json* typedRow(const QString& tag) const { return typed_.value(tag, nullptr); }
    const NormalTotals& totalsOf(const QString& tag, const Json& row) const;

    NormalClass klass_;
    std::optional<QString> comment_;
    FName subject_;
    FName term_;
    StoredDraft draft_;
    std::optional<NormalSheetData> stored_;
    std::optional<NormalLayout> layout_;
    QList<GridColumn> columns_;
    QHash<QString, qsizetype> columnAt_;  // column id -> index in columns_
    QHash<QString, qsizetype> rowAt_;     // tag -> index in stored_->rows
    QHash<QString, const Json*> typed_;   // tag -> the draft's row
    mutable QHash<QString, NormalTotals> totals_;
    mutable QHash<QString, RowCells> cells_;
};

} // namespace qb
