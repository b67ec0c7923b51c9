#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace qb::apparatus {

// A text from a UTF-8 literal.
inline QString utf8(const char* text) { return QString::fromUtf8(text); }

// One piece of laboratory apparatus: its key (also its drawing's), the name
// shown, what it is for and a caution or remark.
struct Apparatus {
    QString id;
    QString name;
    QString use;
    QString note;
};

// The 27 pieces in the gallery's order; the picked piece is an index into it.
const std::vector<Apparatus>& apparatusTable();
// The index of the piece with this key; none for a key outside the table.
std::optional<int> apparatusIndex(const QString& id);

// The gallery: 6 columns and 5 rows filling the canvas without gaps; the
// last three cells of the bottom row stay empty.
inline constexpr int kGalleryColumns = 6;
inline constexpr int kGalleryRows = 5;
QRectF galleryCell(const QSizeF& canvas, int index);
// The piece whose whole cell holds the point (left and top edges in, right
// and bottom out); none in an empty cell or outside the grid.
std::optional<int> galleryHit(const QSizeF& canvas, const QPointF& point);

// A measuring instrument read in the measuring mode.
struct LabScale {
    QString id;
    QString name;
    QString unit;
    double min = 0;
    double max = 0;
    double division = 0;  // one small division
    double step = 0;      // read to half a division; the slider's step
    int decimals = 0;
    double parallax = 0;  // how far the reading moves with the eye off level
    bool topZero = false; // 0 at the top, numbers growing downwards
    bool mercury = false; // the top of a curved-up surface is read

    // The value at `decimals` places, its zeros kept, a space and the unit.
    QString show(double value) const;
    // The reading taken from "above", "level" or "below" the surface.
    double read(const QString& eye, double level) const;
    // The rule for reading the instrument.
    QString how() const;
};

// Measuring cylinder, burette and thermometer, in that order.
const std::vector<LabScale>& labScales();
std::optional<int> scaleIndex(const QString& id);

// The slider of an instrument's level: its label, range and divisions. The
// level stored is the value rounded to `step` and clamped to the range.
struct LevelRange {
    QString label;
    double min = 0;
    double max = 0;
    int divisions = 0;
    double step = 0;
};
LevelRange levelRange(const LabScale& scale);
// A level handed over by the slider or the lab as stored: round(v / step)
// steps (halves away from zero), clamped; a value that is not a number
// stays at the range's low end.
double storedLevel(const LabScale& scale, double value);

// The judgement of a reading taken from `eye`: the eye-level sentence, or
// the parallax error with its size.
QString readingNote(const LabScale& scale, const QString& eye, double level);

// How a gas is collected.
enum class Collect { water, upward, downward, syringe };
QString collectLabel(Collect method);
QString collectNote(Collect method);
inline constexpr Collect kCollects[] = {Collect::water, Collect::upward, Collect::downward, Collect::syringe};

// A gas prepared in the school laboratory.
struct LabGas {
    QString id;
    QString name;
    QString formula;
    double mr = 0;
    int solubility = 0;  // 0 almost insoluble … 3 very soluble
    QString reagents;
    QString equation;
    QString drier;
    QString test;
    bool heated = false;
    bool solidsInTube = false;
    std::optional<unsigned> colour{};  // ARGB; none: drawn grey
    QString note;

    // Undried, a gas that hardly dissolves goes over water; otherwise by its
    // density against air's Mr of about 29.
    Collect collect(bool dry = false) const;
};

// Hydrogen, oxygen, CO₂, ammonia, chlorine, HCl, SO₂, nitrogen.
const std::vector<LabGas>& labGases();
std::optional<int> gasIndex(const QString& id);

// "almost insoluble" … "very soluble".
QString solubilityWords(int solubility);
// "lighter than", "about as dense as" or "denser than".
QString densityWords(double mr);
// Mr without decimals when whole, else with one: "2", "36.5".
QString mrText(double mr);
// Why the gas is collected as it is, with the drying choice.
QString gasMethodNote(const LabGas& gas, bool dry);
// The test's headline: the test up to its first ";", ":" or "(".
QString testHeadline(const QString& test);
// The text with its first letter in upper case.
QString firstUpper(const QString& text);

} // namespace qb::apparatus
