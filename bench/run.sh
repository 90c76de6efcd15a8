#!/usr/bin/env bash
# Builds the project and the benchmark scenes, then runs the viewer's start-up benchmark (when the
# viewer is built) and the scene load benchmark. Their figures and the plot land in bench/results/.
# Starts Xvfb when no display is set. Arguments go to tarn_load_bench, for example: --rounds 9
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
"$top/scripts/setup.sh"

build="$top/build"
cmake --build "$build" --target tarn_load_bench tarn_bench_scenes -j "$(nproc)"

source "$top/scripts/xvfb.sh"
ensure_display

if [[ -x "$build/bench/startup/tarn_startup_bench" ]]; then
  "$build/bench/startup/tarn_startup_bench"
fi
# Last, so that its machine-readable lines end the output.
"$build/bench/load/tarn_load_bench" "$@"
