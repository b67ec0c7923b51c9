#include "quillbrook_desktop/screens/tools/spreadsheet/sheet_formula.h"

#include "quillbrook/core/number_text.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace qb::spreadsheet {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isUpper(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isLetter(QChar c) { return isUpper(c) || (c >= u'a' && c <= u'z'); }

} // namespace

// ---------------------------------------------------------------- CellRef

std::optional<CellRef> CellRef::parse(QStringView text) {
    const QString s = text.trimmed().toString().toUpper();
    qsizetype i = 0;
    const qsizetype n = s.size();
    CellRef ref;
    if (i < n && s[i] == u'$') {
        ref.absCol = true;
        ++i;
    }
    if (i >= n || !isUpper(s[i])) return std::nullopt;
    ref.col = s[i].unicode() - u'A';
    ++i;
    if (i < n && s[i] == u'$') {
        ref.absRow = true;
        ++i;
    }
    if (i >= n) return std::nullopt;
    const qsizetype digitsFrom = i;
    std::int64_t row = 0;
    for (; i < n; ++i) {
        if (!isDigit(s[i])) return std::nullopt;
        // Saturates: a row past the cap lies outside every sheet however
        // many digits follow.
        row = std::min<std::int64_t>(row * 10 + (s[i].unicode() - u'0'), kRowCap);
    }
    ref.row = row;
    if (row >= kRowCap) {
        QStringView digits = QStringView(s).mid(digitsFrom);
        while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);
        ref.rowDigits = digits.toString();
    }
    return ref;
}

QString CellRef::rowText() const { return saturated() ? rowDigits : QString::number(row); }

QString CellRef::address() const { return QChar(u'A' + col) + rowText(); }

QString CellRef::written() const {
    QString out;
    if (absCol) out += u'$';
    out += QChar(u'A' + col);
    if (absRow) out += u'$';
    return out + rowText();
}

CellRef CellRef::moved(int dCols, std::int64_t dRows) const {
    CellRef out = *this;
    if (!absCol && dCols != 0) {
        const int col2 = col + dCols;
        Q_ASSERT(col2 >= 0 && col2 <= 25);
        if (col2 >= 0 && col2 <= 25) out.col = col2;
    }
    if (!absRow && dRows != 0 && !saturated()) {
        const std::int64_t row2 = row + dRows;
        Q_ASSERT(row2 >= 1);
        if (row2 >= 1) out.row = row2;
    }
    return out;
}

// ---------------------------------------------------------------- Block

Block Block::of(const CellRef& a, const CellRef& b) {
    Block k;
    k.a = a;
    k.b = b;
    k.colFrom = std::min(a.col, b.col);
    k.colTo = std::max(a.col, b.col);
    k.rowFrom = std::min(a.row, b.row);
    k.rowTo = std::max(a.row, b.row);
    return k;
}

QString Block::address(int col, std::int64_t row) const {
    const QChar letter(u'A' + col);
    if (row == a.row && a.saturated()) return letter + a.rowDigits;
    if (row == b.row && b.saturated()) return letter + b.rowDigits;
    return letter + QString::number(row);
}

std::int64_t Block::size() const {
    const std::int64_t cols = colTo - colFrom + 1;
    const std::int64_t rows = rowTo - rowFrom + 1;
    return cols * rows;  // at most 26 × kRowCap: no overflow
}

// ---------------------------------------------------------------- Expr

int rankOf(const QString& op) {
    if (op == u"^") return 4;
    if (op == u"*" || op == u"/") return 3;
    if (op == u"+" || op == u"-") return 2;
    return 1;
}

int Expr::rank() const { return kind == Kind::Bin ? rankOf(text) : 0; }

// ---------------------------------------------------------------- reader

namespace {

const QString kFunctions[] = {QStringLiteral("SUM"),   QStringLiteral("AVERAGE"), QStringLiteral("MAX"),
                              QStringLiteral("MIN"),   QStringLiteral("COUNT"),   QStringLiteral("IF"),
                              QStringLiteral("ROUND")};

[[noreturn]] void readFail(const QString& message, const QString& code = codes::error) { throw SheetError{code, message}; }

[[noreturn]] void tooDeep() { readFail(limits::tooDeep); }

ExprPtr leaf(Expr::Kind kind) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    return e;
}

// A node over its children, one level deeper than the deepest of them.
ExprPtr node(Expr::Kind kind, QString text, std::vector<ExprPtr> args) {
    auto e = leaf(kind);
    e->text = std::move(text);
    int deepest = 0;
    for (const auto& a : args) deepest = std::max(deepest, a->depth);
    e->depth = deepest + 1;
    e->args = std::move(args);
    if (e->depth > limits::kTreeDepth) tooDeep();
    return e;
}

ExprPtr unaryNode(Expr::Kind kind, ExprPtr operand) {
    std::vector<ExprPtr> args;
    args.push_back(std::move(operand));
    return node(kind, QString(), std::move(args));
}

ExprPtr binNode(const QString& op, ExprPtr left, ExprPtr right) {
    std::vector<ExprPtr> args;
    args.push_back(std::move(left));
    args.push_back(std::move(right));
    return node(Expr::Kind::Bin, op, std::move(args));
}

class Parser {
public:
    explicit Parser(QStringView text) : s_(text) {}

    ExprPtr parse() {
        ExprPtr e = compare();
        space();
        if (pos_ < s_.size()) readFail(u'"' + s_.mid(pos_).toString() + QStringLiteral("\" cannot be read"));
        return e;
    }

private:
    // One level of nesting of the reader; deeper than the tree may be fails
    // before the recursion goes on.
    struct Nest {
        explicit Nest(int& level) : level_(level) {
            if (++level_ > limits::kTreeDepth) {
                --level_;
                tooDeep();
            }
        }
        ~Nest() { --level_; }
        int& level_;
    };

    void space() {
        while (pos_ < s_.size() && s_[pos_] == u' ') ++pos_;
    }
    bool at(QStringView what) const { return s_.mid(pos_).startsWith(what); }
    bool take(QStringView what) {
        space();
        if (!at(what)) return false;
        pos_ += what.size();
        return true;
    }

    ExprPtr compare() {
        static const QString ops[] = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                      QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("=")};
        ExprPtr left = sum();
        for (;;) {
            const QString* found = nullptr;
            space();
            for (const QString& op : ops)
                if (at(op)) {
                    found = &op;
                    break;
                }
            if (!found) return left;
            pos_ += found->size();
            left = binNode(*found, std::move(left), sum());
        }
    }

    ExprPtr sum() {
        ExprPtr left = product();
        for (;;) {
            if (take(u"+")) left = binNode(QStringLiteral("+"), std::move(left), product());
            else if (take(u"-")) left = binNode(QStringLiteral("-"), std::move(left), product());
            else return left;
        }
    }

    ExprPtr product() {
        ExprPtr left = power();
        for (;;) {
            if (take(u"*")) left = binNode(QStringLiteral("*"), std::move(left), power());
            else if (take(u"/")) left = binNode(QStringLiteral("/"), std::move(left), power());
            else return left;
        }
    }

    ExprPtr power() {
        ExprPtr left = unary();
        while (take(u"^")) left = binNode(QStringLiteral("^"), std::move(left), exponent());
        return left;
    }

    // Every recursion of the reader passes a sign, a bracket or an
    // argument list, and each counts one level.
    ExprPtr exponent() { return signedOperand(); }
    ExprPtr unary() { return signedOperand(); }
    ExprPtr signedOperand() {
        if (take(u"-")) {
            Nest nest(level_);
            return unaryNode(Expr::Kind::Neg, unary());
        }
        if (take(u"+")) {
            Nest nest(level_);
            return unary();
        }
        return primary();
    }

    // The longest run of "[A-Za-z$][A-Za-z0-9$]*" here, or empty.
    QString name() {
        const qsizetype from = pos_;
        if (pos_ < s_.size() && (isLetter(s_[pos_]) || s_[pos_] == u'$')) {
            ++pos_;
            while (pos_ < s_.size() && (isLetter(s_[pos_]) || isDigit(s_[pos_]) || s_[pos_] == u'$')) ++pos_;
        }
        return s_.mid(from, pos_ - from).toString().toUpper();
    }

    ExprPtr primary() {
        space();
        if (pos_ >= s_.size()) readFail(QStringLiteral("the formula ends too soon"));
        const QChar c = s_[pos_];
        if (c == u'(') {
            Nest nest(level_);
            ++pos_;
            ExprPtr inner = compare();
            if (!take(u")")) readFail(QStringLiteral("a bracket is not closed"));
            // The bracket gives no node of its own but counts as a level.
            if (++inner->depth > limits::kTreeDepth) tooDeep();
            return inner;
        }
        if (c == u'"') {
            const qsizetype close = s_.indexOf(u'"', pos_ + 1);
            if (close < 0) readFail(QStringLiteral("a quotation mark is not closed"));
            auto e = leaf(Expr::Kind::Str);
            e->text = s_.mid(pos_ + 1, close - pos_ - 1).toString();
            pos_ = close + 1;
            return e;
        }
        if (isDigit(c) || (c == u'.' && pos_ + 1 < s_.size() && isDigit(s_[pos_ + 1]))) return numberHere();
        const QString word = name();
        if (word.isEmpty()) readFail(u'"' + QString(c) + QStringLiteral("\" cannot be read"));
        if (const auto cell = CellRef::parse(word)) {
            if (take(u":")) {
                const auto second = CellRef::parse(name());
                if (!second) readFail(QStringLiteral("a range needs a cell after the colon"));
                auto e = leaf(Expr::Kind::Range);
                e->ref = *cell;
                e->to = *second;
                return e;
            }
            auto e = leaf(Expr::Kind::Ref);
            e->ref = *cell;
            return e;
        }
        if (take(u"(")) {
            if (std::find(std::begin(kFunctions), std::end(kFunctions), word) == std::end(kFunctions))
                readFail(word + QStringLiteral(" is not a function this sheet knows"), codes::name);
            Nest nest(level_);
            std::vector<ExprPtr> args;
            if (!take(u")")) {
                for (;;) {
                    args.push_back(compare());
                    if (take(u",")) continue;
                    if (take(u")")) break;
                    readFail(QStringLiteral("the brackets of ") + word + QStringLiteral(" are not closed"));
                }
            }
            return node(Expr::Kind::Call, word, std::move(args));
        }
        readFail(word + QStringLiteral(" is not a cell or a function"), codes::name);
    }

    // "\d+\.?\d*|\.\d+": no sign, no exponent. A run too long for a double
    // is infinity.
    ExprPtr numberHere() {
        const qsizetype from = pos_;
        while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == u'.') {
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        }
        auto e = leaf(Expr::Kind::Num);
        e->number = readDecimal(s_.mid(from, pos_ - from)).value_or(0);
        return e;
    }

    QStringView s_;
    qsizetype pos_ = 0;
    int level_ = 0;
};

} // namespace

ExprPtr parseFormula(QStringView formula) {
    if (formula.size() > limits::kFormulaLength) readFail(limits::tooLong);
    return Parser(formula).parse();
}

// ---------------------------------------------------------------- values

QString comparisonText(const CellValue& value) {
    if (value.isEmpty()) return QString();
    if (value.isBool()) return value.truth() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isText()) return value.text();
    if (value.isError()) return value.error().code;
    const double x = value.number();
    if (std::isnan(x)) return QStringLiteral("NaN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString text = numberText(x);
    text.replace(QChar(0x2212), u'-');
    // A whole number keeps one decimal: 5 is "5.0".
    if (!text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

} // namespace qb::spreadsheet
