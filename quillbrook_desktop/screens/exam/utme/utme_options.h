#pragma once

#include "quillbrook/school/ticker.h"

namespace qb {

// Where the UTME screens' timers come from: the program leaves it empty (a
// QTimer), tests give hand-fired tickers.
struct UtmeScreenOptions {
    TickerFactory ticker;
};
UtmeScreenOptions& utmeScreenOptions();

} // namespace qb
