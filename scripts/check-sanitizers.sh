#!/usr/bin/env bash
# Builds what the suites need with the sanitizers and runs them; any report fails the script.
# Part of .ci/run, after the test command.
#   asan: build-asan, g++, AddressSanitizer and UndefinedBehaviorSanitizer, every error fatal,
#         leaks looked for at every process's exit; the unit, loader (also read ahead), tools and
#         bad-input suites.
#   tsan: build-tsan, g++, ThreadSanitizer, without the viewer; the unit and view suites, the
#         loader suite read ahead in the smallest pieces, and a loop of large generated files
#         read ahead in 3 to 280 pieces, whole and failing half-way, with and without KEEP_GOING
#         (tests/sanitizers).
#   fuzz: build-fuzz, clang and libFuzzer (fuzz/run.sh): 60 s from the corpus and the regression
#         inputs; any crash, leak, timeout or out-of-memory input is a failure.
# The reports of the engine's and the GL driver's own code are suppressed by the files in
# scripts/sanitizers, each entry naming only their frames.
#
#   scripts/check-sanitizers.sh [JOBS] [asan|tsan|fuzz]...     (JOBS defaults to 4; all three runs)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
supp="$here/sanitizers"
jobs=4
if [[ $# -gt 0 && "$1" =~ ^[0-9]+$ ]]; then
  jobs=$1
  shift
fi
runs=("$@")
[[ ${#runs[@]} -gt 0 ]] || runs=(asan tsan fuzz)

# Configures a build dir (again, so that changed flags take effect); the third argument goes to
# the programs' link alone, the rest to cmake.
configure() {
  local build=$1 flags=$2 programs=${3:-}
  shift 3 || shift $#
  CC=gcc CXX=g++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags $programs" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
    "$@" >/dev/null
}

started=$SECONDS
stage() {
  echo "check-sanitizers: $* ($((SECONDS - started)) s)"
}

source "$here/xvfb.sh"
ensure_display
# One llvmpipe thread: nothing is drawn that needs more, and fewer threads run faster here.
export LP_NUM_THREADS=1
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_asan() {
  local build="$top/build-asan"
  # Libraries unloaded before the leak check at exit hide what pointed at their memory and whose
  # frames they were: this build's programs never unload one. (Preloading the GL driver and the
  # engine's plug-ins would do the same, but would also reach every other program the tests
  # start, such as the SARIF validator, which then takes minutes.)
  local keep="$build/keep_libraries_loaded.o"
  mkdir -p "$build"
  [[ "$keep" -nt "$supp/keep_libraries_loaded.c" ]] || gcc -c -O2 -fPIC -o "$keep" "$supp/keep_libraries_loaded.c"
  configure "$build" "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" "$keep"
  stage "asan: building"
  # OGRE's image codec frees with delete[] what it allocated with malloc; ASan has no
  # suppression for that check, so it is off here and below (the engine's, not ours). The media
  # generator runs during the build; its leaks are not looked for.
  ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 cmake --build "$build" -j "$jobs" \
    --target tarn_unit_tests tarn_loader_tests tarn_tools_tests tarnscene tarn_badinput_tests
  stage "asan: unit, loader, tools and bad-input suites"
  # The leak check's thread tracer of gcc 12's sanitizer runtime can crash at exit ("Tracer
  # caught signal 11") while it walks dynamic TLS that it tracks through __tls_get_addr; seen in
  # 8 of 8 runs of one bad-input case from its test folder. Without that tracking dynamic TLS is
  # not a root any more: a leak is still found, at worst one more is reported.
  (cd "$build" && ASAN_OPTIONS="detect_leaks=1:alloc_dealloc_mismatch=0:intercept_tls_get_addr=0" \
    LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
    ctest -j "$jobs" -L 'unit|loader|tools|badinput' -LE install --output-on-failure)
}

run_tsan() {
  local build="$top/build-tsan"
  # Without the viewer: the view suite then holds the pieces the loader's programs share with it
  # (the engine's work queue among them) and none of the web view's.
  configure "$build" "-fsanitize=thread -fno-omit-frame-pointer" "" -DTARN_BUILD_APP=OFF
  stage "tsan: building"
  cmake --build "$build" -j "$jobs" \
    --target tarn_unit_tests tarn_loader_tests tarn_view_tests tarn_read_ahead_loop tarn_scenegen
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
  stage "tsan: unit and view suites, and the loader suite read ahead in the smallest pieces"
  (cd "$build" && ctest -j "$jobs" -L 'unit|view' --output-on-failure)
  (cd "$build" && ctest -j "$jobs" -L loader -R '^ReadAhead:' --output-on-failure)
  stage "tsan: large generated files"
  local work="$build/read-ahead-loop"
  mkdir -p "$work"
  "$build/bench/scenegen/tarn_scenegen" --nodes 10000 --seed 3 --output "$work/plain_10000.scene"
  "$build/bench/scenegen/tarn_scenegen" --nodes 40000 --seed 5 --style blender --animations yes \
    --output "$work/export_40000.scene"
  "$build/tests/sanitizers/tarn_read_ahead_loop" "$work" 3,17,280 "$work/plain_10000.scene" "$work/export_40000.scene"
}

run_fuzz() {
  stage "fuzz: 60 s"
  TARN_FUZZ_BUILD_JOBS=$jobs bash "$top/fuzz/run.sh" 60 1
}

for run in "${runs[@]}"; do
  case "$run" in
    asan) run_asan ;;
    tsan) run_tsan ;;
    fuzz) run_fuzz ;;
    *) echo "check-sanitizers: unknown run '$run' (asan, tsan or fuzz)" >&2; exit 2 ;;
  esac
done
stage "done"
