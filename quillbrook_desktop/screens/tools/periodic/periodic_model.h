#pragma once

#include "quillbrook_desktop/screens/tools/elements.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace qb::periodic {

// The periodic table's rules, without widgets.

// A cell's colours: background and text.
struct Colours {
    quint32 fill;
    quint32 ink;
    friend bool operator==(const Colours&, const Colours&) = default;
};

// "family", "block" or "state".
Colours coloursOf(const ElementInfo& element, const QString& colourBy);
Colours blockColours(const QString& block);
Colours stateColours(const QString& state);

// The family's lab option key ("alkali" ... "actinide") and back.
QString familyKey(Family family);
std::optional<Family> familyFromKey(const QString& key);
// Every family in the legend's order.
const std::vector<Family>& families();

// Whether the element is lit: of the picked-out family (when there is one)
// and matching the search (empty; the symbol exactly; the start of the
// name; the atomic number), without case and with the text trimmed.
bool matches(const ElementInfo& element, std::optional<Family> filter, const QString& search);

// What a lab value names: an atomic number; else a symbol or name exactly;
// else, from three characters, the start of a name. Null for nothing.
const ElementInfo* findElement(const QString& text);

// The selection after the search text changes: the one match; or the
// first match unless the text is blank or `selected` is among the matches;
// `selected` when nothing matches.
const ElementInfo* selectionAfterSearch(const ElementInfo* selected, std::optional<Family> filter, const QString& search);

// The "lit" reading: "every element" without a picked-out family, else the
// symbols that pass `matches`, joined with ", ".
QString litText(std::optional<Family> filter, const QString& search);

// The grid: the cell size for the space, whole pixels (0 when there is no
// room); large cells (≥ 50) show masses.
int cellSize(double width, double height);
inline bool largeCells(int s) { return s >= 50; }
// The element's cell (before the 1.5-px inset), the table's top left at the
// origin.
QRectF cellRect(const ElementInfo& element, int s);
// The two placeholders in the main table: "57–71" and "89–103".
struct Placeholder {
    QRectF rect;
    QString text;
};
std::vector<Placeholder> placeholders(int s);
// The legend's box.
QRectF legendRect(int s);

// The element panel's facts.
bool radioactive(int z);
struct Fact {
    QString label;
    QString value;
};
// The facts shown for the element, in order.
std::vector<Fact> facts(const ElementInfo& element);
// The value of one fact even where the panel leaves it out, for the lab.
QString groupText(const ElementInfo& element);
QString stateText(const ElementInfo& element);
QString electronegativityText(double value);
// "22.990 (exams use 23)" with `gap` between the mass and the bracket; the
// panel has two spaces, the lab reading one.
QString massText(const ElementInfo& element, const QString& gap, const QString& missing);

// The shells drawing of the element panel.
struct ShellRing {
    double radius = 0;
    std::vector<QPointF> electrons;
    bool outer = false;
    double dot = 3.6;
};
struct ShellsLayout {
    bool drawn = false;
    QPointF centre;
    std::vector<ShellRing> rings;
};
// `t`: the spin, 0 to 1 over 30 s.
ShellsLayout shellsLayout(const ElementInfo& element, double width, double height, double t);

} // namespace qb::periodic
