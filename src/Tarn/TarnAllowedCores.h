// How many cores this process may run on, for sizing its workers: the reader's threads, the
// batch check's processes, the benchmark's report.
#pragma once

namespace Tarn {

/// The cores of the process's affinity: a process pinned to a few (taskset, a container's CPU
/// set) gains nothing from workers that wait for the same cores. The machine's cores when the
/// affinity cannot be read; never less than one.
unsigned AllowedCores();

} // namespace Tarn
