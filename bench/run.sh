#!/usr/bin/env bash
# Builds the project and the benchmark scenes, then runs the viewer's start-up benchmark (when the
# viewer is built) and the scene load benchmark (export-shaped scenes pinned to two cores, the same
# on all cores, then the plain ones). Their figures and the plots land in bench/results/.
# Starts Xvfb when no display is set. Arguments go to tarn_load_bench, for example: --rounds 9
# TARN_BENCH_BUILD=<dir> uses that configured build directory instead of setting up build/.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")

build=${TARN_BENCH_BUILD:-}
if [[ -z "$build" ]]; then
  "$top/scripts/setup.sh"
  build="$top/build"
fi
cmake --build "$build" --target tarn_load_bench tarn_bench_scenes tarn_bench_export_scenes -j "$(nproc)"

source "$top/scripts/xvfb.sh"
ensure_display

# The start-up benchmark exists when the viewer is configured (TARN_BUILD_APP).
if [[ -d "$build/bench/startup" ]]; then
  cmake --build "$build" --target tarn_startup_bench -j "$(nproc)"
  "$build/bench/startup/tarn_startup_bench"
fi
# Export-shaped scenes pinned to two cores (where reading ahead must not lose against one thread),
# then on all the cores the process may use. Two cores come first: the loader reads ahead there
# only while the machine's load average leaves most of them free, and a run on all cores just
# before would leave its own load in that average for a minute.
if [[ $(nproc) -ge 2 ]] && command -v taskset >/dev/null; then
  taskset -c 0,1 "$build/bench/load/tarn_load_bench" --set export --name export_two_cores "$@"
fi
"$build/bench/load/tarn_load_bench" --set export --name export "$@"
# Last, so that its machine-readable lines end the output.
"$build/bench/load/tarn_load_bench" "$@"
