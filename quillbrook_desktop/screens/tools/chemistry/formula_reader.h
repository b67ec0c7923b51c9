#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qb::chem {

// A refusal of a typed formula or equation: one finished sentence for the
// pupil, shown as it stands in place of the result.
class ChemFormatError : public std::runtime_error {
public:
    explicit ChemFormatError(const QString& sentence)
        : std::runtime_error(sentence.toStdString()), sentence_(sentence) {}
    const QString& sentence() const { return sentence_; }

private:
    QString sentence_;
};

// Element symbol to a number of atoms, in order of first appearance.
class ElementCounts {
public:
    using Entry = std::pair<QString, std::int64_t>;

    // Adds n atoms of the element (a new element goes last); refuses a sum
    // beyond 64 bits with the "too large" sentence.
    void add(const QString& symbol, std::int64_t n);
    // Every count times k, added into this map, in the order of `other`.
    void addTimes(const ElementCounts& other, std::int64_t k);

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    bool contains(const QString& symbol) const;
    // 0 for an element that does not occur.
    std::int64_t count(const QString& symbol) const;

    friend bool operator==(const ElementCounts&, const ElementCounts&) = default;

private:
    std::vector<Entry> entries_;
};

// A text in double quotes, as the refusals quote what was typed.
inline QString quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
inline bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The sentence for a number that does not fit in 64 bits.
QString tooLargeSentence();

// Reads a typed formula ("Ca(OH)2", "CuSO4·5H2O", "H₂O") into its atoms:
// counts multiplied through brackets and hydrate parts, in order of first
// appearance. Symbols outside `symbols` are refused; without a set, the 64
// elements of the exam table are accepted. Throws ChemFormatError.
ElementCounts parseFormula(const QString& text, const QSet<QString>* symbols = nullptr);

// The 64 elements the molar tool knows, in its order: the symbol, the name
// in lower case, the mass exam papers use and the precise mass.
struct MassRow {
    QString symbol;
    QString name;
    double exam;
    double precise;
};
const std::vector<MassRow>& massRows();
const QHash<QString, double>& examMasses();
const QHash<QString, double>& preciseMasses();
const QHash<QString, QString>& elementNames();
// The symbols of examMasses: what parseFormula accepts by default.
const QSet<QString>& examSymbols();
// Every symbol of the 118-element table: what the balancer accepts.
const QSet<QString>& allSymbols();

// One element's line of a molar mass: its mass, its number of atoms and
// its symbol.
struct WorkedRow {
    double m = 0;
    std::int64_t n = 0;
    QString sym;
};

// A formula's molar mass, worked step by step with exam or precise masses.
// A refusal leaves the sentence, molar mass 0 and no rows.
struct Worked {
    std::optional<QString> error;
    double molar = 0;
    std::vector<WorkedRow> rows;
};
Worked workFormula(const QString& formula, bool exam);

// The sentence for a failure of the reader that is not a refusal.
QString unreadableFormulaSentence();

// The moles card: from an amount (grams when the mass is given, else moles)
// and the molar mass.
struct Amounts {
    double amount = 0;  // the amount used: 0 when the typed text does not count
    double moles = 0;
    double mass = 0;
    double particles = 0;
    double volume = 0;  // dm³ of a gas at s.t.p.
};
inline constexpr double kAvogadro = 6.02e23;
inline constexpr double kMolarVolume = 22.4;
// The typed amount, read as a person types a number (either minus sign,
// commas between thousands, blanks around; text that does not read counts
// as 0), and everything it gives; an amount whose results would not be
// finite counts as 0 too.
Amounts amountsFor(const QString& typed, double molar, bool massGiven);

} // namespace qb::chem
