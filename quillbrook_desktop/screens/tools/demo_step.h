#pragma once

#include "quillbrook_desktop/lab/lab_records.h"

#include <utility>
#include <vector>

namespace qb {

// One step of a tool's demonstration from UTF-8 literals: what is said, the
// text values set in order, an optional press, what is pointed at (none when
// null) and the mood (null: the player's "warm").
LabStep demoStep(const char* say, std::vector<std::pair<const char*, const char*>> set, const char* press,
                 const char* point, const char* mood = nullptr);

} // namespace qb
