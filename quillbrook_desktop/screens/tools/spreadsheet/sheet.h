#pragma once

#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_formula.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace qb::spreadsheet {

// A worksheet: columns A.. by rows 1.., each cell a typed text (a number,
// words or a formula). Values are worked out from the texts on every
// request; within one request each cell is worked out once.
class Sheet {
public:
    using Cells = QMap<QString, QString>;  // address ("C4") → text as typed

    Sheet(QString id, QString title, QString about, int cols, int rows, Cells cells, int fillTo);

    // The three built-in worksheets, made afresh: scores, shop, budget.
    static std::vector<Sheet> all();

    const QString& id() const { return id_; }
    const QString& title() const { return title_; }
    const QString& about() const { return about_; }
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    int fillTo() const { return fillTo_; }
    const Cells& cells() const { return cells_; }
    const Cells& start() const { return start_; }

    // Whether a reference lies inside the grid (anchors play no part).
    bool contains(const CellRef& ref) const;

    QString raw(const QString& address) const;
    // Stores the trimmed text; an empty one empties the cell.
    void set(const QString& address, const QString& text);
    bool isFormula(const QString& address) const;
    // Never throws: an error is a value.
    CellValue value(const QString& address) const;
    // The grid's text: the formula as typed when `formulas` and the cell
    // holds one; else "" for empty, the number text, "TRUE"/"FALSE", an
    // error's code, or the text.
    QString shown(const QString& address, bool formulas = false) const;
    // One line telling how the cell's value comes about.
    QString working(const QString& address) const;
    // The tree of the cell's formula; null when it holds none or it cannot
    // be read.
    ExprPtr tree(const QString& address) const;
    // The addresses the cell's formula names directly, in the order met.
    QStringList uses(const QString& address) const;
    // Copies the cell's formula down to row fillTo, references moved;
    // the addresses written, top to bottom.
    QStringList fillDown(const QString& address);
    void reset();

    // How many formulas were worked out since the sheet was made: within a
    // request a cell's formula is worked out once.
    std::int64_t evaluations() const { return evaluations_; }

private:
    struct Request;

public:
    // One request over many cells of an unchanged sheet (the grid's paint):
    // every cell is worked out at most once across all of them.
    class Reading {
    public:
        explicit Reading(const Sheet& sheet);
        ~Reading();
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
        CellValue value(const QString& address);
        QString shown(const QString& address, bool formulas = false);

    private:
        const Sheet& sheet_;
        std::unique_ptr<Request> request_;
    };

private:
    CellValue valueOf(const QString& address, Request& r) const;
    // A cell's value asked for on its own (a cell of the grid, the chosen
    // cell): the same whatever was asked before in the request.
    CellValue settledValue(const QString& address, Request& r) const;
    // The formula cells `address` depends on, itself last, each after the
    // cells it reads; a cell met again on the way is left where it was met.
    QStringList dependencyOrder(const QString& address) const;
    CellValue cellOf(const CellRef& ref, Request& r) const;
    CellValue eval(const Expr& e, Request& r) const;
    std::vector<double> numbers(const std::vector<ExprPtr>& args, Request& r) const;
    QString shownOf(const QString& address, bool formulas, Request& r) const;

    QString id_, title_, about_;
    int cols_, rows_, fillTo_;
    Cells start_;
    Cells cells_;
    mutable std::int64_t evaluations_ = 0;
};

// The formula with every reference outside quoted texts moved (anchored
// parts stay): =D2*$F$2 down 3 rows is =D5*$F$2. Small letters and runs
// such as AB12 are not references here.
QString movedFormula(const QString& formula, int dCols, std::int64_t dRows);

// The sheet's number text: a whole number below 10^15 as an integer, else
// four decimals with trailing zeros dropped; the ASCII "-"; "NaN",
// "Infinity", "-Infinity".
QString num(double x);

} // namespace qb::spreadsheet
