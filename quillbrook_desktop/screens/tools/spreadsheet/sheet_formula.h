#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// The spreadsheet's formula language: cell references, the error values, the
// expression tree and its reader. The reader takes whatever a learner types
// or the assistant sends, so it bounds the length of a formula and the depth
// of its tree: nothing it reads can exhaust the stack or the memory.
namespace qb::spreadsheet {

// A reference to one cell: column A..Z, a row, and the "$" anchors.
struct CellRef {
    // Rows past this lie outside every sheet; longer digit runs saturate
    // here, and the reference keeps its digits to write them back.
    static constexpr std::int64_t kRowCap = 1'000'000'001;

    int col = 0;            // 0 for A … 25 for Z
    std::int64_t row = 0;   // as written; saturated at kRowCap
    bool absCol = false;
    bool absRow = false;
    QString rowDigits{};    // the digits of a saturated row (leading zeros dropped); else empty

    // A trimmed, capitalised text matching "$?[A-Z]$?\d+": b12, " $b$12 ",
    // B012 (row 12); AA1, B, 12 and B-1 give none. Row 0 is accepted.
    static std::optional<CellRef> parse(QStringView text);

    bool saturated() const { return !rowDigits.isEmpty(); }
    QString rowText() const;
    // "C4": the letter and the row, without anchors or leading zeros.
    QString address() const;
    // "$F$2", "B$3", "$A7", "C4".
    QString written() const;
    // The anchored parts stay, the others move. Asked only for moves that
    // stay within A–Z and rows from 1; a part that would leave them (and a
    // saturated row) stays where it is.
    CellRef moved(int dCols, std::int64_t dRows) const;
};

// The error value of a cell; also what the reader and the evaluator throw.
struct SheetError {
    QString code;     // one of the six below
    QString message;  // a short lower-case phrase

    bool operator==(const SheetError&) const = default;
};

namespace codes {
inline const QString error = QStringLiteral("#ERROR!");
inline const QString name = QStringLiteral("#NAME?");
inline const QString ref = QStringLiteral("#REF!");
inline const QString div0 = QStringLiteral("#DIV/0!");
inline const QString value = QStringLiteral("#VALUE!");
inline const QString circ = QStringLiteral("#CIRC!");
} // namespace codes

namespace limits {
// Characters of a formula (after its "=").
inline constexpr int kFormulaLength = 10'000;
// Depth of one formula's tree: brackets, signs, powers, arguments and each
// operand of a chain count one level each.
inline constexpr int kTreeDepth = 200;
// Nested evaluations and cell hops of one request together.
inline constexpr int kRequestDepth = 400;
inline const QString tooLong = QStringLiteral("the formula is too long");
inline const QString tooDeep = QStringLiteral("the formula is nested too deeply");
} // namespace limits

// A cell's value: empty, a number, text, TRUE or FALSE, or an error.
struct CellValue {
    std::variant<std::monostate, double, QString, bool, SheetError> v;

    CellValue() = default;
    CellValue(double x) : v(x) {}
    CellValue(QString t) : v(std::move(t)) {}
    CellValue(bool b) : v(b) {}
    CellValue(SheetError e) : v(std::move(e)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(v); }
    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isText() const { return std::holds_alternative<QString>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isError() const { return std::holds_alternative<SheetError>(v); }
    double number() const { return std::get<double>(v); }
    const QString& text() const { return std::get<QString>(v); }
    bool truth() const { return std::get<bool>(v); }
    const SheetError& error() const { return std::get<SheetError>(v); }

    bool operator==(const CellValue&) const = default;
};

// One node of a formula's tree.
struct Expr {
    enum class Kind { Num, Str, Ref, Range, Neg, Bin, Call };

    Kind kind = Kind::Num;
    double number = 0;                        // Num
    QString text{};                           // Str: the words; Bin: the operator; Call: the name in capitals
    CellRef ref{};                            // Ref; Range: its first corner
    CellRef to{};                             // Range: its second corner
    std::vector<std::unique_ptr<Expr>> args{};  // Neg: the operand; Bin: left, right; Call: the arguments
    int depth = 1;                            // levels from here down, brackets counted

    // 4 for "^", 3 for "*" "/", 2 for "+" "-", 1 for the comparisons.
    int rank() const;
};
using ExprPtr = std::unique_ptr<Expr>;

// The rank of a two-operand operator.
int rankOf(const QString& op);

// Reads a formula (the text after its "=") into its tree, or throws a
// SheetError: "#NAME?" for an unknown name, else "#ERROR!".
ExprPtr parseFormula(QStringView formula);

// The corners of a range, ordered: the smaller column and row first.
struct Block {
    CellRef a, b;  // the corners as written
    int colFrom = 0, colTo = 0;
    std::int64_t rowFrom = 0, rowTo = 0;
    static Block of(const CellRef& a, const CellRef& b);
    // The address of the block's cell at (col, row), a saturated row
    // written with its corner's digits.
    QString address(int col, std::int64_t row) const;
    // How many cells, saturating rather than overflowing.
    std::int64_t size() const;
};

// The text form of a value in a text comparison: "" for empty, "5.0" for
// the number 5, "true" and "false".
QString comparisonText(const CellValue& value);

} // namespace qb::spreadsheet
