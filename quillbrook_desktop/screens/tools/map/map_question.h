#pragma once

#include "quillbrook_desktop/screens/tools/map/map_land.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::map {

// The map reading tool's multiple-choice questions: eight kinds (scale,
// map to ground, ground to map, area, gradient, landform, grid references,
// vertical exaggeration). A question is a choice-only PracticeQuestion: its
// `choices` are four different texts and `correct` is one of them.
namespace map_question {

constexpr int kinds = 8;

// A question of another kind than `previous` (any kind when none).
PracticeQuestion random(SeededRandom& rng, std::optional<int> previous);
// A question of the kind (outside 0..6: kind 7), its values drawn from rng
// and its choices shuffled last.
PracticeQuestion make(int kind, SeededRandom& rng);

// The kinds from their drawn values, the choices unshuffled (the answer
// first), so that every value of the finite draw lists can be walked.
PracticeQuestion oneCentimetre(int scale);
PracticeQuestion mapToGround(int scale, double mapCm);
PracticeQuestion groundToMap(int scale, int mapCm);
PracticeQuestion area(int scale, int squareCm, int squares);
PracticeQuestion gradient(int rise, int oneIn, int lowHeight);
// `others`: the other landforms' names in the order they were shuffled to.
PracticeQuestion landform(const Landform& landform, const QStringList& others);
// Sub-kinds 0 (what is at a reference; `others` the shuffled other
// phrases), 1 (four-figure) and 2 (six-figure).
PracticeQuestion gridReference(const MapFeature& feature, int subKind, const QStringList& others);
PracticeQuestion exaggeration(int scale, int metresPerCm);

// The finite lists the kinds draw from.
const QList<int>& oneCentimetreScales();
const QList<int>& mapToGroundScales();
const QList<int>& groundToMapScales();
const QList<std::pair<int, int>>& areaScales(); // (scale, square side in cm)
const QList<int>& gradientRises();
const QList<int>& gradientOneIns();
const QList<std::pair<int, int>>& exaggerationScales(); // (scale, metres per cm up)

} // namespace map_question
} // namespace qb::map
