#!/bin/bash
# Runs test suites again and again on a busy machine, to bring out what fails only now and then:
#   scripts/stress-tests.sh BUILD_DIR OUT_DIR [REPEATS] [LABELS] [JOBS] [BUSY_LOOPS]
# ctest repeats each test until it fails (REPEATS times at most) while BUSY_LOOPS shell loops keep
# cores busy. A watchdog takes every thread's stack (gdb, when installed) of any process of the
# run that is older than WATCHDOG_SECONDS (default 50), once, into OUT_DIR; processes are allowed
# to dump core (a test program's core lands in its folder of the build), and a viewer's run
# directory that holds a core is kept in OUT_DIR. DISPLAY must name a test display
# (scripts/test.sh shows how to start one).
set -u
build=${1:?build directory}
out=${2:?output directory}
repeats=${3:-20}
labels=${4:-webui|loader|app}
jobs=${5:-6}
busy=${6:-4}
limit=${WATCHDOG_SECONDS:-50}

mkdir -p "$out/tmp"
out=$(cd "$out" && pwd)
stop="$out/stop"
rm -f "$stop"
ulimit -c unlimited

# The run in a session of its own: the watchdog looks only at the processes of that session.
session=$(ps -o sid= -p $$ | tr -d ' ')
if [[ "$session" != "$$" ]]; then
  exec setsid --wait "$0" "$@"
fi

watch() {
  while [[ ! -e "$stop" ]]; do
    for pid in $(ps -o pid= -s "$session"); do
      [[ -e "$out/$pid.stacks" ]] && continue
      case "$(readlink "/proc/$pid/exe" 2>/dev/null)" in
        ""|*/bash|*/ctest|*/sleep|*/timeout|*/ps|*/xdotool|*/xwininfo|*/convert|*/gdb) continue ;;
      esac
      age=$(ps -o etimes= -p "$pid" | tr -d ' ')
      [[ -n "$age" && "$age" -gt "$limit" ]] || continue
      {
        echo "process $pid, $age s old: $(tr '\0' ' ' < "/proc/$pid/cmdline")"
        ps -o pid,ppid,etimes,stat,cmd -s "$session"
        if command -v gdb >/dev/null; then
          timeout 90 gdb -batch -p "$pid" -ex 'thread apply all bt' 2>&1
        fi
      } > "$out/$pid.stacks"
    done
    find "$out/tmp/tarnvale-app-tests" -mindepth 1 -maxdepth 1 -type d -mmin +3 2>/dev/null | while read -r dir; do
      if compgen -G "$dir/core*" >/dev/null; then mv "$dir" "$out/"; else rm -rf "$dir"; fi
    done
    sleep 3
  done
}

keepBusy() {
  while [[ ! -e "$stop" ]]; do
    for _ in $(seq 100000); do :; done
  done
}

watch &
for _ in $(seq "$busy"); do keepBusy & done

# The viewer tests keep their run directories (for the cores), in a folder of the run's own.
TMPDIR="$out/tmp" TARNVALE_KEEP_TEST_DIRS=1 \
  ctest --test-dir "$build" --repeat "until-fail:$repeats" -j"$jobs" -L "$labels" --output-on-failure \
  > "$out/ctest.log" 2>&1
status=$?
touch "$stop"
wait
rm -f "$stop"
grep -A100 "tests passed" "$out/ctest.log"
echo "stacks of long-running processes: $(ls "$out"/*.stacks 2>/dev/null | wc -l); logs in $out"
exit $status
