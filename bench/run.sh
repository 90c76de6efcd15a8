#!/usr/bin/env bash
# Builds the project and the benchmark scenes, then runs the viewer's start-up benchmark (when the
# viewer is built) and the scene load benchmark. Their figures and the plot land in bench/results/.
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
cmake --build "$build" --target tarn_load_bench tarn_bench_scenes -j "$(nproc)"

source "$top/scripts/xvfb.sh"
ensure_display

# The start-up benchmark exists when the viewer is configured (TARN_BUILD_APP).
if [[ -d "$build/bench/startup" ]]; then
  cmake --build "$build" --target tarn_startup_bench -j "$(nproc)"
  "$build/bench/startup/tarn_startup_bench"
fi
# Last, so that its machine-readable lines end the output.
"$build/bench/load/tarn_load_bench" "$@"
