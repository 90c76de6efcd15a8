#!/usr/bin/env bash
# Builds the scene loader's fuzz target in build-fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it under Xvfb on several cores for a given time.
#
#   fuzz/run.sh [SECONDS] [JOBS] [more libFuzzer flags...]
#
# SECONDS defaults to 600, JOBS to a third of the cores. Inputs that grow coverage go to
# build-fuzz/corpus; a crash, abort, leak, timeout (over 1 s) or out-of-memory input (over
# 2048 MB) is saved in build-fuzz/findings, the job logs are in build-fuzz/logs. After fixing
# a finding, put its minimised input into fuzz/corpus/regression (the badinput tests replay it):
#   build-fuzz/fuzz/tarn_fuzz_scene -minimize_crash=1 -runs=10000 -exact_artifact_path=OUT FINDING
# The script fails when the run made a finding, or ran no input at all. TARN_FUZZ_BUILD_DIR
# builds elsewhere, TARN_FUZZ_BUILD_JOBS sets the build's jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
seconds=${1:-600}
jobs=${2:-$(( $(nproc) / 3 > 0 ? $(nproc) / 3 : 1 ))}
shift $(( $# < 2 ? $# : 2 ))

build=${TARN_FUZZ_BUILD_DIR:-$top/build-fuzz}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARN_BUILD_FUZZ=ON -DTARN_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
fi
# OGRE's image codec frees the buffers it allocates with malloc with delete[]; that is the
# engine's, not ours, so that one check is off everywhere here.
engine_asan=alloc_dealloc_mismatch=0
# The media generator runs under the sanitizers during the build; it is not what is fuzzed.
ASAN_OPTIONS=detect_leaks=0:$engine_asan cmake --build "$build" --target tarn_fuzz_scene -j "${TARN_FUZZ_BUILD_JOBS:-$(nproc)}"

source "$top/scripts/xvfb.sh"
ensure_display

corpus="$build/corpus"
findings="$build/findings"
logs="$build/logs"
mkdir -p "$corpus" "$findings" "$logs"
rm -f "$logs"/fuzz-*.log
# Findings of earlier runs stay where they are; only this run's count.
before=$(find "$findings" -type f | wc -l)

# Every load of a scene text goes through the engine's GL render system; one llvmpipe thread
# per process is plenty, since nothing is drawn.
export LP_NUM_THREADS=1
# Leaks are looked for after every input; the GL driver's own allocations that it forgets when
# it is unloaded at exit are not a finding.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:leak_check_at_exit=0:symbolize=1:$engine_asan}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

echo "fuzz: $jobs jobs for $seconds s; corpus $corpus, findings $findings, logs $logs"
(
  cd "$logs"
  "$build/fuzz/tarn_fuzz_scene" \
    -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" \
    -timeout=1 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="$here/dictionary" -artifact_prefix="$findings/" "$@" \
    "$corpus" "$here/corpus/seed" "$here/corpus/regression"
) || true

# One summary over the jobs: executions add up, coverage is that of the best job.
summary=$(awk '
  /stat::number_of_executed_units:/ { runs += $2 }
  / cov: / { for (i = 1; i <= NF; ++i) { if ($i == "cov:" && $(i+1) > cov) cov = $(i+1);
                                         if ($i == "ft:" && $(i+1) > ft) ft = $(i+1) } }
  END { printf "%d %d %d", runs, cov, ft }
' "$logs"/fuzz-*.log)
read -r runs cov ft <<<"$summary"
echo "fuzz: $runs executions, coverage $cov edges, $ft features"
found=$(( $(find "$findings" -type f | wc -l) - before ))
echo "fuzz: $found new finding(s) in $findings"
grep -h -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$logs"/fuzz-*.log | sort | uniq -c || true
[[ "$found" -eq 0 && "$runs" -gt 0 ]]
