/*
 * Counts the bits of the scheduler's affinity mask, else asks the standard library.
 */
#include "Tarn/TarnAllowedCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace Tarn {

unsigned AllowedCores()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return static_cast<unsigned>(CPU_COUNT(&allowed));
    // hardware_concurrency may return 0 for unknown; max makes that 1.
    return std::max(std::thread::hardware_concurrency(), 1u);
}

} // namespace Tarn
