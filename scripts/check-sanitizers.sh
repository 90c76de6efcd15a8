#!/usr/bin/env bash
# Builds the loader's tests with the sanitizers and runs them (not part of .ci/run: too long for
# two cores):
#   build-asan: g++, AddressSanitizer and UndefinedBehaviorSanitizer, every error fatal; the unit
#               and bad-input suites (the bad-input suite loads through a real GL engine).
#   build-tsan: g++, ThreadSanitizer; the unit suite, whose read-ahead test runs the workers
#               without an engine (the engine's and the GL driver's own threads are not ours).
#
#   scripts/check-sanitizers.sh [JOBS]      (JOBS defaults to 4)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
jobs=${1:-4}

configure() {
  local build=$1 flags=$2
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    CC=gcc CXX=g++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_BUILD_TESTS=ON \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" >/dev/null
  fi
}

source "$here/xvfb.sh"
ensure_display
# One llvmpipe thread: nothing is drawn that needs more, and fewer threads run faster here.
export LP_NUM_THREADS=1

# OGRE's image codec frees with delete[] what it allocated with malloc: the engine's, not ours.
export ASAN_OPTIONS="detect_leaks=0:alloc_dealloc_mismatch=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
asan="$top/build-asan"
configure "$asan" "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build "$asan" -j "$jobs" --target tarn_unit_tests tarn_badinput_tests
(cd "$asan" && ctest -j "$jobs" -L 'unit|badinput' --output-on-failure)

export TSAN_OPTIONS="halt_on_error=1"
tsan="$top/build-tsan"
configure "$tsan" "-fsanitize=thread -fno-omit-frame-pointer"
cmake --build "$tsan" -j "$jobs" --target tarn_unit_tests
(cd "$tsan" && ctest -j "$jobs" -L unit --output-on-failure)
