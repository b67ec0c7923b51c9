#pragma once

// What a special mark sheet shows and stores, without widgets: the subject's
// entry and its term's sheet, the column maxima and the exam maximum in
// force for the teacher's draft, the grid's columns, each cell's value and
// the typing of one cell into the draft. Made afresh at every build from
// the class's special data and the stored draft.

#include "quillbrook/core/json.h"
#include "quillbrook/teacher/scores/score_drafts.h"
#include "quillbrook/teacher/scores/sheet_rules.h"
#include "quillbrook/teacher/scores/special_sheet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

class SpecialSheetModel {
public:
    SpecialSheetModel(const SpecialClass& klass, FName subject, FName term, std::optional<ScoreDraft> draft);

    const std::optional<ScoreDraft>& draft() const { return draft_; }
    // The subject's entry (none when the class lists no such subject) and
    // its sheet for the term.
    const std::optional<SpecialSubject>& info() const { return info_; }
    const std::optional<SpecialSheet>& sheet() const { return sheet_; }
    // Scores can be typed: an enterable subject with a sheet for the term.
    bool typable() const { return info_ && info_->enterable && sheet_; }
    // Why the sheet cannot be typed, worded for the teacher; none when it can.
    std::optional<QString> notice(const QString& subjectName, const QString& className) const;
    bool letters() const { return info_ && info_->letters; }

    // The sheet's columns with the draft's pending maxima matched by
    // position; the sheet's own when none are pending.
    static QList<SpecialColumn> columnsOf(const std::optional<ScoreDraft>& draft, const SpecialSheet& sheet);
    // The sheet's exam maximum while no maxima are pending; else what the
    // subject's full score leaves after the columns (20 when nothing, 100
    // less the columns when they pass the full score).
    static double examMaxOf(const SpecialSubject& subject, const QList<SpecialColumn>& columns, const SpecialSheet& sheet,
                            const std::optional<ScoreDraft>& draft);
    // A letter counts 100 ("A") down to 20 ("E"); anything else as the
    // number it reads as, 0 when none.
    static double letter(const QString& text);
    // Every maximum typed reads as a number of 0 or more.
    static bool maximaTake(const QStringList& texts);

    const QList<SpecialColumn>& columnsInForce() const { return columns_; }
    double examMax() const { return examMax_; }
    // The grid's columns (none when the sheet cannot be typed).
    QList<GridColumn> gridColumns() const;

    // Scoreloft's stored mark of the student for the subject and term.
    std::optional<SpecialMark> mark(const QString& tag) const;
    // The draft's row, else one made from the stored mark.
    Json current(const QString& tag) const;
    QString value(const QString& tag, const GridColumn& column) const;
    // How many cells of the sendable rows their columns refuse.
    int bad(const QList<GridColumn>& columns) const;

    // Types the text into the draft (stored or new) as the cell's whole
    // text; a refused text clears "queued". Does not save.
    void type(ScoreDraft& draft, const QString& tag, const GridColumn& column, const QString& text) const;
    // The draft's maxima for the columns' names and the typed texts.
    static Json maximaJson(const QList<SpecialColumn>& columns, const QStringList& texts);

private:
    // Takes a pointer: a draft handed as an optional would be copied whole.
    Json currentIn(const ScoreDraft* draft, const QString& tag) const;
    const Json* typedRow(const QString& tag) const;

    QList<SpecialMark> marks_;
    FName subject_;
    FName term_;
    std::optional<ScoreDraft> draft_;
    std::optional<SpecialSubject> info_;
    std::optional<SpecialSheet> sheet_;
    QList<SpecialColumn> columns_;
    double examMax_ = 0;
};

} // namespace qb
