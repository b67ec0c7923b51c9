// The parsed form of qbm markup: a small tree of blocks holding runs of
// inline content, with mathematics and chemistry already parsed into math
// nodes. Plain data without Qt Gui, so it can be built, cached and inspected
// anywhere; qbm_layout.h turns it into something to paint.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace qb {

// One picture a qbm text can show: its alternative text and image bytes.
struct Diagram {
    QString alt;
    QByteArray bytes;
};

// Asset key to picture, in the order the pictures were stored (so "the first
// diagram" is the first stored, not the first by name). Only keys made of
// letters, digits, ".", "_" and "-" are ever looked up (isAssetKey).
class DiagramMap {
public:
    using Entry = std::pair<QString, Diagram>;
    using const_iterator = QList<Entry>::const_iterator;

    DiagramMap() = default;
    DiagramMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) insert(e.first, e.second);
    }

    // A new key goes last; a key already here keeps its place.
    void insert(const QString& key, Diagram diagram) {
        if (const auto at = index_.constFind(key); at != index_.constEnd()) {
            entries_[*at].second = std::move(diagram);
            return;
        }
        index_.insert(key, entries_.size());
        entries_.append({key, std::move(diagram)});
    }
    bool contains(const QString& key) const { return index_.contains(key); }
    // The picture, or an empty one.
    Diagram value(const QString& key) const {
        const auto at = index_.constFind(key);
        return at == index_.constEnd() ? Diagram{} : entries_.at(*at).second;
    }
    // The picture of the key, or null.
    const Diagram* find(const QString& key) const {
        const auto at = index_.constFind(key);
        return at == index_.constEnd() ? nullptr : &entries_.at(*at).second;
    }
    QStringList keys() const {
        QStringList keys;
        for (const Entry& e : entries_) keys.append(e.first);
        return keys;
    }
    // The first stored picture's entry, or null.
    const Entry* first() const { return entries_.isEmpty() ? nullptr : &entries_.first(); }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const_iterator begin() const { return entries_.cbegin(); }
    const_iterator end() const { return entries_.cend(); }

private:
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

// True for a non-empty key made only of ASCII letters, digits, ".", "_", "-".
bool isAssetKey(QStringView key);

// ---- Mathematics ------------------------------------------------------------

struct MathNode;
using MathList = std::vector<MathNode>;

enum class MathKind {
    Ord,       // a letter or symbol (text holds the glyphs)
    Number,    // digits, maybe with a decimal point
    Bin,       // binary operator: + − × ÷ ± ·
    Rel,       // relation or arrow: = < ≤ ≈ →
    Open,      // opening bracket
    Close,     // closing bracket
    Punct,     // , ;
    Text,      // \text{...}: words in the surrounding text font
    Space,     // explicit space of `em` ems
    Group,     // {...}: parts[0]
    Frac,      // parts[0] over parts[1]
    Sqrt,      // parts[0] under the radical, parts[1] the index when hasIndex
    Scripts,   // parts[0] base, parts[1] superscript, parts[2] subscript
    Fenced,    // \left open parts[0] \right close
    Overline,  // parts[0] with a bar above
    Vec,       // parts[0] with an arrow above
    Matrix,    // rows of cells between open and close delimiters
    Raw,       // outside the supported subset: text holds the source
};

struct MathNode {
    MathKind kind = MathKind::Ord;
    QString text;
    bool upright = false;  // letters drawn upright (\mathrm, chemistry)
    bool hasSup = false;   // Scripts
    bool hasSub = false;   // Scripts
    bool hasIndex = false; // Sqrt
    double em = 0;         // Space
    QString open, close;   // Fenced, Matrix: delimiter glyphs, "" for none
    std::vector<MathList> parts;
    std::vector<std::vector<MathList>> rows;  // Matrix

    static MathNode atom(MathKind kind, const QString& text, bool upright = false) {
        MathNode n;
        n.kind = kind;
        n.text = text;
        n.upright = upright;
        return n;
    }
};

// ---- Document ---------------------------------------------------------------

enum class QbmInlineKind {
    Text,       // text: the words; style: QbmStyle flags
    LineBreak,  // a hard line break
    Math,       // text: TeX source; display: $$...$$; math: the parsed formula
    Chem,       // text: the \ce{} content; math: the converted formula
    Blank,      // a {{blank}} gap
    Image,      // text: alt text; key: the asset key (empty when src is not "asset:<key>")
};

namespace QbmStyle {
enum : unsigned { Bold = 1, Italic = 2, Underline = 4 };
}

struct QbmInline {
    QbmInlineKind kind = QbmInlineKind::Text;
    unsigned style = 0;
    bool display = false;
    QString text;
    QString key;
    std::shared_ptr<const MathList> math;
};

using QbmInlines = std::vector<QbmInline>;

enum class QbmBlockKind { Paragraph, List, ListItem, Quote, Table };

enum class QbmCellAlign { Default, Left, Center, Right };

struct QbmBlock {
    QbmBlockKind kind = QbmBlockKind::Paragraph;
    QbmInlines inlines;              // Paragraph
    std::vector<QbmBlock> children;  // List (its items), ListItem, Quote
    bool ordered = false;            // List
    int start = 1;                   // List: the first number of an ordered list
    // Table: rows of cells; the first headerRows rows are the header.
    std::vector<QbmCellAlign> columns;
    std::vector<std::vector<QbmInlines>> rows;
    int headerRows = 0;
};

struct QbmDocument {
    std::vector<QbmBlock> blocks;
    bool isEmpty() const { return blocks.empty(); }
};

}  // namespace qb
