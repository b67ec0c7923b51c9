#pragma once

#include <ctime>

namespace qb::bench {

// The CPU time this process has used, every thread counted: on a loaded
// machine a figure that waiting for a core does not inflate.
inline double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace qb::bench
