#include "quillbrook_desktop/screens/tools/chemistry/formula_reader.h"

#include "quillbrook/core/number_text.h"
#include "quillbrook_desktop/screens/tools/elements.h"

#include <cmath>

namespace qb::chem {

namespace {

// Brackets may nest this deep and no deeper, which also bounds the reader's
// recursion.
constexpr int kMaxDepth = 32;

std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) throw ChemFormatError(tooLargeSentence());
    return out;
}


// Reads one part of a formula (between the dots) at position pos.
class PartReader {
public:
    PartReader(const QString& text, const QSet<QString>& symbols) : s_(text), symbols_(symbols) {}

    ElementCounts read() {
        const std::int64_t multiplier = digits().value_or(1);
        ElementCounts counts = group(QChar(), 0);
        if (pos_ < s_.size()) throw ChemFormatError(quoted(s_.at(pos_)) + QStringLiteral(" has no opening bracket"));
        ElementCounts out;
        out.addTimes(counts, multiplier);
        return out;
    }

private:
    // A run of digits at pos as a 64-bit number; none when there is none.
    std::optional<std::int64_t> digits() {
        if (pos_ >= s_.size() || !isAsciiDigit(s_.at(pos_))) return std::nullopt;
        std::int64_t value = 0;
        while (pos_ < s_.size() && isAsciiDigit(s_.at(pos_))) {
            const int d = s_.at(pos_).unicode() - '0';
            if (__builtin_mul_overflow(value, std::int64_t{10}, &value) ||
                __builtin_add_overflow(value, std::int64_t{d}, &value))
                throw ChemFormatError(tooLargeSentence());
            ++pos_;
        }
        return value;
    }

    // The character at pos, whole when it is a surrogate pair.
    QString characterAt() const {
        if (s_.at(pos_).isHighSurrogate() && pos_ + 1 < s_.size()) return s_.mid(pos_, 2);
        return QString(s_.at(pos_));
    }

    // Reads until the end of the part or `close` (not consumed). At the top
    // level (close null) a stray ")" or "]" also ends it.
    ElementCounts group(QChar close, int depth) {
        ElementCounts counts;
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (close.isNull() ? (c == QLatin1Char(')') || c == QLatin1Char(']')) : c == close) break;
            if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
                if (depth >= kMaxDepth) throw ChemFormatError(QStringLiteral("Too many brackets inside one another"));
                ++pos_;
                const QChar want = c == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char(']');
                ElementCounts inner = group(want, depth + 1);
                if (pos_ >= s_.size()) throw ChemFormatError(QStringLiteral("A bracket is not closed"));
                ++pos_;
                counts.addTimes(inner, digits().value_or(1));
                continue;
            }
            if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
                throw ChemFormatError(quoted(characterAt()) +
                                      QStringLiteral(" is not the start of an element: symbols begin with a capital letter"));
            QString symbol(c);
            ++pos_;
            if (pos_ < s_.size() && s_.at(pos_) >= QLatin1Char('a') && s_.at(pos_) <= QLatin1Char('z'))
                symbol += s_.at(pos_++);
            if (!symbols_.contains(symbol))
                throw ChemFormatError(quoted(symbol) + QStringLiteral(" is not an element this tool knows"));
            counts.add(symbol, digits().value_or(1));
        }
        return counts;
    }

    const QString& s_;
    const QSet<QString>& symbols_;
    qsizetype pos_ = 0;
};

} // namespace

QString tooLargeSentence() { return QStringLiteral("A number in this formula is too large"); }

QString unreadableFormulaSentence() { return QStringLiteral("Part of this formula could not be read: check it"); }

void ElementCounts::add(const QString& symbol, std::int64_t n) {
    for (auto& [sym, count] : entries_) {
        if (sym != symbol) continue;
        if (__builtin_add_overflow(count, n, &count)) throw ChemFormatError(tooLargeSentence());
        return;
    }
    entries_.emplace_back(symbol, n);
}

void ElementCounts::addTimes(const ElementCounts& other, std::int64_t k) {
    for (const auto& [sym, count] : other.entries_) add(sym, checkedMul(count, k));
}

bool ElementCounts::contains(const QString& symbol) const {
    for (const auto& entry : entries_)
        if (entry.first == symbol) return true;
    return false;
}

std::int64_t ElementCounts::count(const QString& symbol) const {
    for (const auto& entry : entries_)
        if (entry.first == symbol) return entry.second;
    return 0;
}

ElementCounts parseFormula(const QString& text, const QSet<QString>* symbols) {
    QString s = text.trimmed();
    for (QChar& c : s)
        if (c.unicode() >= 0x2080 && c.unicode() <= 0x2089) c = QChar(u'0' + (c.unicode() - 0x2080));
    s.removeIf([](QChar c) { return c.isSpace(); });
    if (s.isEmpty()) throw ChemFormatError(QStringLiteral("Type a formula"));

    const QSet<QString>& accepted = symbols ? *symbols : examSymbols();
    ElementCounts result;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        const bool cut = i == s.size() || s.at(i) == QChar(0x00B7) || s.at(i) == QLatin1Char('.') ||
                         s.at(i) == QLatin1Char('*') || s.at(i) == QChar(0x2022);
        if (!cut) continue;
        const QString part = s.mid(start, i - start);
        if (part.isEmpty()) throw ChemFormatError(QStringLiteral("Something is missing around the dot"));
        result.addTimes(PartReader(part, accepted).read(), 1);
        start = i + 1;
    }
    return result;
}

const std::vector<MassRow>& massRows() {
    static const std::vector<MassRow> rows = [] {
        struct Raw {
            const char* symbol;
            const char* name;
            double exam;
            double precise;
        };
        static const Raw raw[] = {
            {"H", "hydrogen", 1, 1.008},        {"He", "helium", 4, 4.003},        {"Li", "lithium", 7, 6.94},
            {"Be", "beryllium", 9, 9.012},      {"B", "boron", 11, 10.81},         {"C", "carbon", 12, 12.011},
            {"N", "nitrogen", 14, 14.007},      {"O", "oxygen", 16, 15.999},       {"F", "fluorine", 19, 18.998},
            {"Ne", "neon", 20, 20.18},          {"Na", "sodium", 23, 22.99},       {"Mg", "magnesium", 24, 24.305},
            {"Al", "aluminium", 27, 26.982},    {"Si", "silicon", 28, 28.085},     {"P", "phosphorus", 31, 30.974},
            {"S", "sulphur", 32, 32.06},        {"Cl", "chlorine", 35.5, 35.45},   {"Ar", "argon", 40, 39.948},
            {"K", "potassium", 39, 39.098},     {"Ca", "calcium", 40, 40.078},     {"Sc", "scandium", 45, 44.956},
            {"Ti", "titanium", 48, 47.867},     {"V", "vanadium", 51, 50.942},     {"Cr", "chromium", 52, 51.996},
            {"Mn", "manganese", 55, 54.938},    {"Fe", "iron", 56, 55.845},        {"Co", "cobalt", 59, 58.933},
            {"Ni", "nickel", 59, 58.693},       {"Cu", "copper", 64, 63.546},      {"Zn", "zinc", 65, 65.38},
            {"Ga", "gallium", 70, 69.723},      {"Ge", "germanium", 73, 72.63},    {"As", "arsenic", 75, 74.922},
            {"Se", "selenium", 79, 78.971},     {"Br", "bromine", 80, 79.904},     {"Kr", "krypton", 84, 83.798},
            {"Rb", "rubidium", 85.5, 85.468},   {"Sr", "strontium", 88, 87.62},    {"Y", "yttrium", 89, 88.906},
            {"Zr", "zirconium", 91, 91.224},    {"Nb", "niobium", 93, 92.906},     {"Mo", "molybdenum", 96, 95.95},
            {"Tc", "technetium", 98, 98},       {"Ru", "ruthenium", 101, 101.07},  {"Rh", "rhodium", 103, 102.91},
            {"Pd", "palladium", 106, 106.42},   {"Ag", "silver", 108, 107.87},     {"Cd", "cadmium", 112, 112.41},
            {"In", "indium", 115, 114.82},      {"Sn", "tin", 119, 118.71},        {"Sb", "antimony", 122, 121.76},
            {"Te", "tellurium", 128, 127.6},    {"I", "iodine", 127, 126.9},       {"Xe", "xenon", 131, 131.29},
            {"Cs", "caesium", 133, 132.91},     {"Ba", "barium", 137, 137.33},     {"La", "lanthanum", 139, 138.91},
            {"Pt", "platinum", 195, 195.08},    {"Au", "gold", 197, 196.97},       {"Hg", "mercury", 201, 200.59},
            {"Pb", "lead", 207, 207.2},         {"Bi", "bismuth", 209, 208.98},    {"Ra", "radium", 226, 226},
            {"U", "uranium", 238, 238.03},
        };
        std::vector<MassRow> out;
        for (const Raw& r : raw)
            out.push_back({QString::fromLatin1(r.symbol), QString::fromLatin1(r.name), r.exam, r.precise});
        return out;
    }();
    return rows;
}

const QHash<QString, double>& examMasses() {
    static const QHash<QString, double> table = [] {
        QHash<QString, double> out;
        for (const MassRow& row : massRows()) out.insert(row.symbol, row.exam);
        return out;
    }();
    return table;
}

const QHash<QString, double>& preciseMasses() {
    static const QHash<QString, double> table = [] {
        QHash<QString, double> out;
        for (const MassRow& row : massRows()) out.insert(row.symbol, row.precise);
        return out;
    }();
    return table;
}

const QHash<QString, QString>& elementNames() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> out;
        for (const MassRow& row : massRows()) out.insert(row.symbol, row.name);
        return out;
    }();
    return table;
}

const QSet<QString>& examSymbols() {
    static const QSet<QString> set = [] {
        QSet<QString> out;
        for (const MassRow& row : massRows()) out.insert(row.symbol);
        return out;
    }();
    return set;
}

const QSet<QString>& allSymbols() {
    static const QSet<QString> set = [] {
        QSet<QString> out;
        for (const ElementInfo& e : ElementInfo::all()) out.insert(e.symbol);
        return out;
    }();
    return set;
}

Worked workFormula(const QString& formula, bool exam) {
    Worked worked;
    try {
        const ElementCounts counts = parseFormula(formula);
        const QHash<QString, double>& table = exam ? examMasses() : preciseMasses();
        for (const auto& [sym, n] : counts.entries()) {
            const double m = table.value(sym);
            worked.rows.push_back({m, n, sym});
            worked.molar += double(n) * m;
        }
    } catch (const ChemFormatError& e) {
        worked = Worked{.error = e.sentence()};
    } catch (const std::exception&) {
        worked = Worked{.error = unreadableFormulaSentence()};
    }
    return worked;
}

Amounts amountsFor(const QString& typed, double molar, bool massGiven) {
    const auto make = [&](double a) {
        Amounts out;
        out.amount = a;
        out.moles = molar == 0 ? 0 : (massGiven ? a / molar : a);
        out.mass = massGiven ? a : a * molar;
        out.particles = kAvogadro * out.moles;
        out.volume = kMolarVolume * out.moles;
        return out;
    };
    const double a = readNumber(typed).value_or(0);
    Amounts out = make(std::isfinite(a) ? a : 0);
    if (!std::isfinite(out.moles) || !std::isfinite(out.mass) || !std::isfinite(out.particles) ||
        !std::isfinite(out.volume))
        out = make(0);
    return out;
}

} // namespace qb::chem
