#include "quillbrook_desktop/screens/tools/spreadsheet/sheet.h"

#include "quillbrook/core/number_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace qb::spreadsheet {

namespace {

const QString kMinus = QStringLiteral("\u2212");
const QString kCirc = QStringLiteral("the formula uses its own cell");
const QString kWords = QStringLiteral("words cannot be used in a sum");

// A working line stops growing here: a formula of 10,000 characters over
// cells holding long words could otherwise write gigabytes.
constexpr qsizetype kWorkingLength = 20'000;
// Past this many addresses, ranges lend `uses` only their cells inside the
// sheet: the grid tints nothing else, and a formula of many wide ranges
// keeps the list small.
constexpr std::int64_t kUsesCells = 4'096;

[[noreturn]] void sheetFail(const QString& code, const QString& message) { throw SheetError{code, message}; }

bool isComparison(const QString& op) {
    return op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=";
}

double toNumber(const CellValue& v) {
    if (v.isEmpty()) return 0;
    if (v.isNumber()) return v.number();
    if (v.isBool()) return v.truth() ? 1 : 0;
    sheetFail(codes::value, kWords);
}

// IF's test: TRUE or a number other than 0 (NaN included).
bool isTrue(const CellValue& v) {
    if (v.isBool()) return v.truth();
    if (v.isNumber()) return v.number() != 0 || std::isnan(v.number());
    if (v.isText()) sheetFail(codes::value, kWords);
    return false;
}

CellValue compareValues(const QString& op, const CellValue& a, const CellValue& b) {
    int order;
    bool unordered = false;
    if (a.isText() || b.isText()) {
        order = QString::compare(comparisonText(a).toUpper(), comparisonText(b).toUpper(), Qt::CaseSensitive);
    } else {
        const double x = toNumber(a), y = toNumber(b);
        unordered = std::isnan(x) || std::isnan(y);
        order = x < y ? -1 : (x > y ? 1 : 0);
    }
    if (unordered) return op == u"<>";
    if (op == u"=") return order == 0;
    if (op == u"<>") return order != 0;
    if (op == u"<") return order < 0;
    if (op == u">") return order > 0;
    if (op == u"<=") return order <= 0;
    return order >= 0;
}

QString signOf(const QString& op) {
    if (op == u"*") return QStringLiteral("×");
    if (op == u"/") return QStringLiteral("÷");
    if (op == u"-") return kMinus;
    if (op == u">=") return QStringLiteral("≥");
    if (op == u"<=") return QStringLiteral("≤");
    if (op == u"<>") return QStringLiteral("≠");
    return op;
}

QString valueText(const CellValue& v) {
    if (v.isEmpty()) return QStringLiteral("0");
    if (v.isNumber()) return num(v.number());
    if (v.isBool()) return v.truth() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (v.isText()) return u'"' + v.text() + u'"';
    return v.error().code;
}

} // namespace

// ---------------------------------------------------------------- number text

QString num(double x) {
    if (std::isnan(x)) return QStringLiteral("NaN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == std::round(x) && std::abs(x) < 1e15) return QString::number(qint64(x));
    QString text = fixedText(x, 4);
    text.replace(kMinus, QStringLiteral("-"));
    if (text == u"-0") text = QStringLiteral("0");
    return text;
}

// ---------------------------------------------------------------- moving references

QString movedFormula(const QString& formula, int dCols, std::int64_t dRows) {
    static const QRegularExpression reference(QStringLiteral(R"((?<![A-Za-z$])\$?[A-Z]\$?\d+(?![\d(]))"));
    QStringList pieces = formula.split(u'"');
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        const QString& piece = pieces[i];
        QString out;
        qsizetype last = 0;
        auto it = reference.globalMatch(piece);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(piece).mid(last, m.capturedStart() - last);
            const auto ref = CellRef::parse(m.capturedView());
            out += ref ? ref->moved(dCols, dRows).written() : m.captured();
            last = m.capturedEnd();
        }
        out += QStringView(piece).mid(last);
        pieces[i] = out;
    }
    return pieces.join(u'"');
}

// ---------------------------------------------------------------- the sheet

struct Sheet::Request {
    QSet<QString> visiting;
    QHash<QString, CellValue> memo;
    int depth = 0;
    // Counts "#CIRC!" and depth failures met: a value worked out while one
    // was met depends on the path taken to it and is not kept.
    int marks = 0;
    // A cell asked for with no formula on the path (the grid's cells, the
    // cells a working line shows) has no path to depend on: its value at
    // that depth is kept even when it failed, so a line naming a failing
    // cell a thousand times works it out once.
    QHash<std::pair<QString, int>, CellValue> asked;
    // Each formula is read once per request; its text cannot change during it.
    struct Read {
        std::shared_ptr<const Expr> tree;
        SheetError error;
    };
    QHash<QString, Read> read;
};

namespace {

// One level of a request: a node evaluated or a cell hop.
struct Deeper {
    template <typename R>
    explicit Deeper(R& r) : depth(r.depth) {
        if (++depth > limits::kRequestDepth) {
            --depth;
            ++r.marks;
            sheetFail(codes::error, limits::tooDeep);
        }
    }
    ~Deeper() { --depth; }
    int& depth;
};

} // namespace

Sheet::Sheet(QString id, QString title, QString about, int cols, int rows, Cells cells, int fillTo)
    : id_(std::move(id)), title_(std::move(title)), about_(std::move(about)), cols_(std::clamp(cols, 1, 26)),
      rows_(std::max(rows, 1)), fillTo_(std::min(fillTo, rows_)), start_(cells), cells_(std::move(cells)) {}

bool Sheet::contains(const CellRef& ref) const {
    return ref.col >= 0 && ref.col < cols_ && ref.row >= 1 && ref.row <= rows_;
}

QString Sheet::raw(const QString& address) const { return cells_.value(address); }

void Sheet::set(const QString& address, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) cells_.remove(address);
    else cells_.insert(address, trimmed);
}

bool Sheet::isFormula(const QString& address) const { return raw(address).startsWith(u'='); }

void Sheet::reset() { cells_ = start_; }

CellValue Sheet::valueOf(const QString& address, Request& r) const {
    if (const auto it = r.memo.constFind(address); it != r.memo.constEnd()) return *it;
    const QString text = raw(address);
    if (text.isEmpty()) return {};
    if (!text.startsWith(u'=')) {
        if (const auto x = readDecimal(text)) return *x;
        return text;
    }
    if (r.visiting.contains(address)) {
        ++r.marks;
        return SheetError{codes::circ, kCirc};
    }
    const bool onItsOwn = r.visiting.isEmpty();
    const std::pair<QString, int> key{address, r.depth};
    if (onItsOwn)
        if (const auto it = r.asked.constFind(key); it != r.asked.constEnd()) return *it;
    // A copy: the table may grow (and move) while the formula is worked out.
    Request::Read read = r.read.value(address);
    if (!read.tree && read.error.code.isEmpty()) {
        try {
            read.tree = parseFormula(QStringView(text).mid(1));
        } catch (const SheetError& e) {
            read.error = e;
        }
        r.read.insert(address, read);
    }
    r.visiting.insert(address);
    const int marks = r.marks;
    ++evaluations_;
    CellValue v;
    if (!read.tree) {
        v = read.error;
    } else {
        try {
            v = eval(*read.tree, r);
        } catch (const SheetError& e) {
            v = e;
        }
    }
    r.visiting.remove(address);
    if (r.marks == marks) r.memo.insert(address, v);
    else if (onItsOwn) r.asked.insert(key, v);
    return v;
}

CellValue Sheet::cellOf(const CellRef& ref, Request& r) const {
    if (!contains(ref)) sheetFail(codes::ref, ref.address() + QStringLiteral(" is outside the sheet"));
    Deeper hop(r);
    CellValue v = valueOf(ref.address(), r);
    if (v.isError()) throw v.error();
    return v;
}

std::vector<double> Sheet::numbers(const std::vector<ExprPtr>& args, Request& r) const {
    std::vector<double> out;
    for (const ExprPtr& arg : args) {
        if (arg->kind == Expr::Kind::Range) {
            const Block b = Block::of(arg->ref, arg->to);
            // Row by row; the first cell outside the sheet ends it, so the
            // walk never passes the sheet's own cells.
            for (std::int64_t row = b.rowFrom; row <= b.rowTo; ++row)
                for (int col = b.colFrom; col <= b.colTo; ++col) {
                    CellRef cell;
                    cell.col = col;
                    cell.row = row;
                    if (!contains(cell)) sheetFail(codes::ref, b.address(col, row) + QStringLiteral(" is outside the sheet"));
                    const CellValue v = cellOf(cell, r);
                    if (v.isNumber()) out.push_back(v.number());
                }
            continue;
        }
        const CellValue v = eval(*arg, r);
        if (v.isNumber()) out.push_back(v.number());
        else if (v.isBool()) out.push_back(v.truth() ? 1 : 0);
        else if (v.isText()) sheetFail(codes::value, kWords);
    }
    return out;
}

CellValue Sheet::eval(const Expr& e, Request& r) const {
    Deeper level(r);
    switch (e.kind) {
    case Expr::Kind::Num: return e.number;
    case Expr::Kind::Str: return e.text;
    case Expr::Kind::Ref: return cellOf(e.ref, r);
    case Expr::Kind::Range: sheetFail(codes::value, QStringLiteral("a range belongs inside a function such as SUM"));
    case Expr::Kind::Neg: return -toNumber(eval(*e.args[0], r));
    case Expr::Kind::Bin: {
        const CellValue a = eval(*e.args[0], r);
        const CellValue b = eval(*e.args[1], r);
        if (isComparison(e.text)) return compareValues(e.text, a, b);
        const double x = toNumber(a), y = toNumber(b);
        if (e.text == u"+") return x + y;
        if (e.text == u"-") return x - y;
        if (e.text == u"*") return x * y;
        if (e.text == u"/") {
            if (y == 0) sheetFail(codes::div0, QStringLiteral("dividing by zero (or by an empty cell)"));
            return x / y;
        }
        return std::pow(x, y);
    }
    case Expr::Kind::Call: break;
    }
    const QString& f = e.text;
    if (f == u"IF") {
        if (e.args.size() < 2 || e.args.size() > 3)
            sheetFail(codes::value, QStringLiteral("IF takes a test, a value if true and a value if false"));
        if (isTrue(eval(*e.args[0], r))) return eval(*e.args[1], r);
        return e.args.size() == 3 ? eval(*e.args[2], r) : CellValue(false);
    }
    if (f == u"ROUND") {
        if (e.args.size() != 2) sheetFail(codes::value, QStringLiteral("ROUND takes a number and how many places"));
        const double x = toNumber(eval(*e.args[0], r));
        const double places = toNumber(eval(*e.args[1], r));
        // Nothing sensible to round to: the value stays as it is.
        if (!std::isfinite(x) || !std::isfinite(places)) return x;
        const double scale = std::pow(10.0, std::round(places));
        const double scaled = x * scale;
        if (!std::isfinite(scale) || !std::isfinite(scaled)) return x;
        if (scale == 0) return 0.0;  // places so far left of the point that every number rounds to 0
        const double nudge = x >= 0 ? 1e-9 : -1e-9;
        return std::round(scaled + nudge) / scale;
    }
    const std::vector<double> xs = numbers(e.args, r);
    if (f == u"COUNT") return double(xs.size());
    if (f == u"AVERAGE" && xs.empty()) sheetFail(codes::div0, QStringLiteral("there are no numbers to average"));
    if ((f == u"MAX" || f == u"MIN") && xs.empty()) return 0.0;
    if (f == u"MAX") return *std::max_element(xs.begin(), xs.end());
    if (f == u"MIN") return *std::min_element(xs.begin(), xs.end());
    double sum = 0;
    for (double x : xs) sum += x;
    return f == u"AVERAGE" ? sum / double(xs.size()) : sum;
}

CellValue Sheet::settledValue(const QString& address, Request& r) const {
    const int marks = r.marks;
    const CellValue v = valueOf(address, r);
    if (r.marks == marks || !v.isError() || v.error().message != limits::tooDeep) return v;
    // A chain of cells longer than one request may recurse (a long fill
    // down): worked out from its far end, each cell reads cells already
    // known, so the value no longer depends on what was asked before.
    // The first try's failure was kept for the cell itself: it goes. A cell
    // of the chain asked for earlier was settled then.
    r.asked.remove({address, r.depth});
    for (const QString& cell : dependencyOrder(address)) (void)valueOf(cell, r);
    return valueOf(address, r);
}

QStringList Sheet::dependencyOrder(const QString& address) const {
    QStringList order;
    QSet<QString> met;
    // An explicit stack: the chain may be far longer than recursion allows.
    struct Step {
        QString cell;
        QStringList uses;
        qsizetype next = 0;
    };
    std::vector<Step> stack;
    const auto enter = [&](const QString& cell) {
        met.insert(cell);
        stack.push_back({cell, uses(cell), 0});
    };
    enter(address);
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.next < top.uses.size()) {
            const QString cell = top.uses[top.next++];
            const auto ref = CellRef::parse(cell);
            if (!met.contains(cell) && ref && contains(*ref) && isFormula(cell)) enter(cell);
            continue;
        }
        order.append(top.cell);
        stack.pop_back();
    }
    return order;
}

CellValue Sheet::value(const QString& address) const {
    Request r;
    return settledValue(address, r);
}

QString Sheet::shownOf(const QString& address, bool formulas, Request& r) const {
    if (formulas && isFormula(address)) return raw(address);
    const CellValue v = settledValue(address, r);
    if (v.isEmpty()) return QString();
    if (v.isNumber()) return num(v.number());
    if (v.isBool()) return v.truth() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (v.isError()) return v.error().code;
    return v.text();
}

QString Sheet::shown(const QString& address, bool formulas) const {
    Request r;
    return shownOf(address, formulas, r);
}

ExprPtr Sheet::tree(const QString& address) const {
    if (!isFormula(address)) return nullptr;
    try {
        return parseFormula(QStringView(raw(address)).mid(1));
    } catch (const SheetError&) {
        return nullptr;
    }
}

// ---------------------------------------------------------------- working

namespace {

// Writes a formula with its cells' values in place of the cells, into one
// line that stops growing at kWorkingLength.
class Shower {
public:
    using CellText = std::function<QString(const CellRef&)>;
    using Count = std::function<QString(const std::vector<ExprPtr>&)>;

    Shower(const Sheet& sheet, CellText cell, Count count)
        : sheet_(sheet), cell_(std::move(cell)), count_(std::move(count)) {}

    QString out;

    void put(const QString& text) {
        if (out.size() >= kWorkingLength) return;
        out += QStringView(text).left(kWorkingLength - out.size());
    }
    bool full() const { return out.size() >= kWorkingLength; }

    void show(const Expr& e, int surrounding = 0, const QString* rightOf = nullptr) {
        if (full()) return;
        switch (e.kind) {
        case Expr::Kind::Num: put(num(e.number)); return;
        case Expr::Kind::Str: put(u'"' + e.text + u'"'); return;
        case Expr::Kind::Ref: put(cell_(e.ref)); return;
        case Expr::Kind::Range: range(e, QStringLiteral(", ")); return;
        case Expr::Kind::Neg:
            put(kMinus);
            show(*e.args[0], 5);
            return;
        case Expr::Kind::Bin: {
            const int rank = e.rank();
            const bool same = rightOf && rankOf(*rightOf) == rank;
            const bool bothFree = rightOf && *rightOf == e.text && (e.text == u"+" || e.text == u"*");
            const bool bracket = rank < surrounding || (same && !bothFree);
            if (bracket) put(QStringLiteral("("));
            show(*e.args[0], rank);
            put(u' ' + signOf(e.text) + u' ');
            show(*e.args[1], rank, &e.text);
            if (bracket) put(QStringLiteral(")"));
            return;
        }
        case Expr::Kind::Call: call(e); return;
        }
    }

private:
    void range(const Expr& e, const QString& between) {
        const Block b = Block::of(e.ref, e.to);
        bool first = true;
        for (std::int64_t row = b.rowFrom; row <= b.rowTo && !full(); ++row)
            for (int col = b.colFrom; col <= b.colTo && !full(); ++col) {
                if (!first) put(between);
                first = false;
                CellRef cell;
                cell.col = col;
                cell.row = row;
                if (!sheet_.contains(cell)) {
                    // The first cell outside ends the list: its value is that error.
                    put(codes::ref);
                    return;
                }
                put(cell_(cell));
            }
    }

    void args(const Expr& e, const QString& between, bool rangesJoinedSo) {
        for (std::size_t i = 0; i < e.args.size() && !full(); ++i) {
            if (i > 0) put(between);
            const Expr& a = *e.args[i];
            if (rangesJoinedSo && a.kind == Expr::Kind::Range) range(a, between);
            else show(a, 0);
        }
    }

    void call(const Expr& e) {
        if (e.text == u"SUM") {
            args(e, QStringLiteral(" + "), true);
        } else if (e.text == u"AVERAGE") {
            put(QStringLiteral("("));
            args(e, QStringLiteral(" + "), true);
            put(QStringLiteral(") ÷ ") + count_(e.args));
        } else {
            put(e.text + u'(');
            args(e, QStringLiteral(", "), false);
            put(QStringLiteral(")"));
        }
    }

    const Sheet& sheet_;
    CellText cell_;
    Count count_;
};

} // namespace

QString Sheet::working(const QString& address) const {
    const QString text = raw(address);
    if (text.isEmpty()) return QStringLiteral("an empty cell");
    Request r;
    if (!text.startsWith(u'=')) return QStringLiteral("typed in: ") + shownOf(address, false, r);
    const CellValue v = settledValue(address, r);
    if (v.isError()) return v.error().code + QStringLiteral(": ") + v.error().message;
    const QString shownText = shownOf(address, false, r);
    const ExprPtr t = tree(address);
    if (!t) return shownText;  // not reached: a formula that cannot be read has an error value

    Shower shower(
        *this,
        [&](const CellRef& ref) {
            try {
                // The line shows the value the cell itself shows.
                if (contains(ref)) (void)settledValue(ref.address(), r);
                return valueText(cellOf(ref, r));
            } catch (const SheetError& e) {
                return e.code;
            }
        },
        [&](const std::vector<ExprPtr>& args) {
            try {
                return QString::number(numbers(args, r).size());
            } catch (const SheetError& e) {
                return e.code;
            }
        });
    if (t->kind == Expr::Kind::Call && t->text == u"IF" && t->args.size() >= 2) {
        bool truth = false;
        try {
            const CellValue test = eval(*t->args[0], r);
            truth = (test.isBool() && test.truth()) ||
                    (test.isNumber() && (test.number() != 0 || std::isnan(test.number())));
        } catch (const SheetError&) {
        }
        shower.show(*t->args[0]);
        QString line = shower.out;
        if (shower.full()) line += QStringLiteral("…");
        return line + QStringLiteral(" is ") + (truth ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
               QStringLiteral(", so ") + shownText;
    }
    shower.show(*t);
    QString line = shower.out;
    if (shower.full()) line += QStringLiteral("…");
    return line + QStringLiteral(" = ") + shownText;
}

// ---------------------------------------------------------------- uses and fill down

QStringList Sheet::uses(const QString& address) const {
    const ExprPtr t = tree(address);
    if (!t) return {};
    QStringList out;
    QSet<QString> seen;
    auto add = [&](const QString& a) {
        if (!seen.contains(a)) {
            seen.insert(a);
            out << a;
        }
    };
    std::function<void(const Expr&)> walk = [&](const Expr& e) {
        switch (e.kind) {
        case Expr::Kind::Ref: add(e.ref.address()); return;
        case Expr::Kind::Range: {
            Block b = Block::of(e.ref, e.to);
            if (std::int64_t(out.size()) + b.size() > kUsesCells) {
                b.colTo = std::min(b.colTo, cols_ - 1);
                b.rowFrom = std::max<std::int64_t>(b.rowFrom, 1);
                b.rowTo = std::min<std::int64_t>(b.rowTo, rows_);
            }
            for (std::int64_t row = b.rowFrom; row <= b.rowTo; ++row)
                for (int col = b.colFrom; col <= b.colTo; ++col) add(b.address(col, row));
            return;
        }
        case Expr::Kind::Neg:
        case Expr::Kind::Bin:
        case Expr::Kind::Call:
            for (const ExprPtr& a : e.args) walk(*a);
            return;
        case Expr::Kind::Num:
        case Expr::Kind::Str: return;
        }
    };
    walk(*t);
    return out;
}

QStringList Sheet::fillDown(const QString& address) {
    const auto ref = CellRef::parse(address);
    if (!ref || !isFormula(address) || ref->saturated()) return {};
    const QString text = raw(address);
    QStringList written;
    for (std::int64_t row = ref->row + 1; row <= fillTo_; ++row) {
        CellRef target = *ref;
        target.absCol = target.absRow = false;
        target.row = row;
        set(target.address(), movedFormula(text, 0, row - ref->row));
        written << target.address();
    }
    return written;
}

// ---------------------------------------------------------------- one request over many cells

Sheet::Reading::Reading(const Sheet& sheet) : sheet_(sheet), request_(std::make_unique<Request>()) {}
Sheet::Reading::~Reading() = default;

CellValue Sheet::Reading::value(const QString& address) { return sheet_.settledValue(address, *request_); }

QString Sheet::Reading::shown(const QString& address, bool formulas) {
    return sheet_.shownOf(address, formulas, *request_);
}

// ---------------------------------------------------------------- the built-in sheets

std::vector<Sheet> Sheet::all() {
    Sheet::Cells scores;
    const QStringList head = {"Name", "Test 1", "Test 2", "Exam", "Total", "Result"};
    for (int c = 0; c < head.size(); ++c) scores[QChar(u'A' + c) + QStringLiteral("1")] = head[c];
    const QStringList names = {"Ade", "Chioma", "Musa", "Tolu", "Ngozi"};
    const int marks[5][3] = {{15, 12, 45}, {18, 16, 52}, {9, 11, 25}, {12, 14, 38}, {20, 17, 55}};
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 2);
        scores[QChar(u'A') + n] = names[i];
        scores[QChar(u'B') + n] = QString::number(marks[i][0]);
        scores[QChar(u'C') + n] = QString::number(marks[i][1]);
        scores[QChar(u'D') + n] = QString::number(marks[i][2]);
        scores[QChar(u'E') + n] = QStringLiteral("=SUM(B%1:D%1)").arg(n);
        scores[QChar(u'F') + n] = QStringLiteral("=IF(E%1>=50,\"Pass\",\"Fail\")").arg(n);
    }
    const QString summaries[3][2] = {{"Average", "AVERAGE"}, {"Highest", "MAX"}, {"Lowest", "MIN"}};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 7);
        scores[QChar(u'A') + n] = summaries[i][0];
        for (QChar c : QStringLiteral("BCDE"))
            scores[c + n] = QStringLiteral("=%1(%2:%3)").arg(summaries[i][1], c + QStringLiteral("2"), c + QStringLiteral("6"));
    }

    Sheet::Cells shop = {
        {"A1", "Item"},   {"B1", "Quantity"}, {"C1", "Unit price"}, {"D1", "Amount"},      {"E1", "VAT"},
        {"F1", "VAT rate"}, {"A2", "Bread"}, {"B2", "2"},           {"C2", "650"},         {"D2", "=B2*C2"},
        {"E2", "=D2*$F$2"}, {"F2", "0.075"}, {"A3", "Milk"},        {"B3", "3"},           {"C3", "450"},
        {"A4", "Sugar"},  {"B4", "1"},        {"C4", "1200"},       {"A5", "Rice"},        {"B5", "2"},
        {"C5", "2500"},   {"A6", "Soap"},     {"B6", "4"},          {"C6", "300"},         {"A7", "Total"},
        {"D7", "=SUM(D2:D6)"}, {"E7", "=SUM(E2:E6)"},
    };

    Sheet::Cells budget = {{"A1", "Item"}, {"B1", "Budget"}, {"C1", "Spent"}, {"D1", "Left"}};
    const QString items[5] = {"Transport", "Food", "Data", "Books", "Savings"};
    const int money[5][2] = {{3000, 2600}, {8000, 8400}, {1500, 1500}, {2000, 1200}, {2500, 2500}};
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 2);
        budget[QChar(u'A') + n] = items[i];
        budget[QChar(u'B') + n] = QString::number(money[i][0]);
        budget[QChar(u'C') + n] = QString::number(money[i][1]);
        budget[QChar(u'D') + n] = QStringLiteral("=B%1-C%1").arg(n);
    }
    budget["A7"] = QStringLiteral("Total");
    for (QChar c : QStringLiteral("BCD")) budget[c + QStringLiteral("7")] = QStringLiteral("=SUM(") + c + u'2' + u':' + c + QStringLiteral("6)");
    budget["A8"] = QStringLiteral("Over budget?");
    budget["D8"] = QStringLiteral("=IF(C7>B7,\"Yes\",\"No\")");

    std::vector<Sheet> out;
    out.emplace_back(QStringLiteral("scores"), QStringLiteral("Class test scores"),
                     QStringLiteral("Two tests (out of 20) and an exam (out of 60) for five students: each total by "
                                    "SUM, Pass or Fail by IF, and the class average, highest and lowest."),
                     6, 9, scores, 6);
    out.emplace_back(QStringLiteral("shop"), QStringLiteral("Shop sales"),
                     QStringLiteral("A day's sales: the amount for one row is worked out; Fill down copies it to the "
                                    "rest. The VAT uses an absolute reference, $F$2, so every row multiplies by the "
                                    "same rate."),
                     6, 7, shop, 6);
    out.emplace_back(QStringLiteral("budget"), QStringLiteral("Monthly budget"),
                     QStringLiteral("What was planned and what was spent on each item: what is left by subtraction (a "
                                    "minus means overspent), the totals, and IF asking whether the month went over."),
                     4, 8, budget, 6);
    return out;
}

} // namespace qb::spreadsheet
