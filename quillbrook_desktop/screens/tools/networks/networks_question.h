#pragma once

#include "quillbrook/core/seeded_random.h"
#include "quillbrook_desktop/screens/tools/pattern/practice_question.h"

#include <optional>

namespace qb::networks {

// A multiple-choice question of eight kinds: 0 which topology, 1 what a
// fault does, 2 the cables of a full mesh, 3 which device, 4 LAN, MAN, WAN
// or PAN, 5 data units, 6 files that fit on a medium, 7 file organisation.
// Always four different options, one of them right.
struct NetworkQuestion : PracticeQuestion {
    static constexpr int kinds = 8;

    static NetworkQuestion random(SeededRandom& rng, std::optional<int> previous);
    static NetworkQuestion make(int kind, SeededRandom& rng);
};

} // namespace qb::networks
