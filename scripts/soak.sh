#!/usr/bin/env bash
# The viewer soak: runs the real viewer under Xvfb for a set time with random but seeded
# synthetic input (clicks on the menu's Raise and Lower, right-drags, the wheel, keys 1 and 2),
# then presses Escape, and reports the exit code, the viewer's resident memory at start and end,
# and the number of frames it drew. Not part of the tests; it passes when the viewer exits with 0
# and its memory grew by less than 5 %.
#
#   scripts/soak.sh [SECONDS] [SEED]
#
# SECONDS defaults to 600 and SEED to 1. SOAK_RUN_DIR names the viewer's run directory (default
# build/run; it is copied, so the soak leaves it as it was), SOAK_WARMUP the seconds of input
# before the start figure is taken (default 30: the first page load, shader and font caches).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
seconds=${1:-600}
seed=${2:-1}
run_source=${SOAK_RUN_DIR:-$top/build/run}
warmup=${SOAK_WARMUP:-30}

[[ -x "$run_source/tarnvale" ]] || { echo "soak: no viewer at $run_source/tarnvale (build first)" >&2; exit 2; }
for tool in xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

source "$here/xvfb.sh"
ensure_display

work=$(mktemp -d /tmp/tarnvale-soak.XXXXXX)
cp -r "$run_source/." "$work/"
rm -f "$work"/*.png "$work/Ogre.log"
# The window is 1024 x 768; the positions below are within it.
cat > "$work/ogre.cfg" <<'CFG'
Render System=OpenGL Rendering Subsystem

[OpenGL Rendering Subsystem]
Full Screen=No
Video Mode=1024 x 768
CFG
trace="$work/trace.txt"

viewer=""
cleanup() {
  if [[ -n "$viewer" ]] && alive; then
    kill -KILL -- "-$viewer" 2>/dev/null || true
  fi
}
trap 'cleanup; stop_display_helpers' EXIT

# Its own process group, so that the web processes it starts can be ended with it.
(cd "$work" && TARNVALE_TRACE_FILE="$trace" TARNVALE_NO_MESSAGE_BOX=1 \
  exec setsid ./tarnvale --restore-config > "$work/viewer.stdout" 2> "$work/viewer.stderr") &
viewer=$!

# A viewer that has ended but is not reaped yet still answers kill -0.
alive() { [[ -r "/proc/$viewer/status" ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$viewer/status"; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$viewer/status" 2>/dev/null || echo 0; }
last_frame() { tail -n 1 "$trace" 2>/dev/null | sed -n 's/^frame=\([0-9]*\) .*/\1/p'; }
menu_uploads() { tail -n 1 "$trace" 2>/dev/null | sed -n 's/.* menu=\([0-9]*\) .*/\1/p'; }

window=""
for _ in $(seq 300); do
  alive || break
  window=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Tarnvale": .*/\1/p' | head -n 1)
  [[ -n "$window" && "$(menu_uploads)" -gt 0 ]] 2>/dev/null && break
  sleep 0.1
done
if [[ -z "$window" ]] || ! alive; then
  echo "soak: the viewer did not come up; its error output:" >&2
  cat "$work/viewer.stderr" >&2
  exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null || true

# Pointer positions stay away from the window's edges (the input library warps a pointer near
# an edge to the centre) and moves go in steps, as a hand would.
pointer_x=700
pointer_y=420
move_to() {
  local x=$1 y=$2 step
  for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $(( pointer_x + (x - pointer_x) * step / 6 )) \
      $(( pointer_y + (y - pointer_y) * step / 6 ))
    sleep 0.02
  done
  pointer_x=$x
  pointer_y=$y
}
random_in() { echo $(( $1 + RANDOM % ($2 - $1 + 1) )); }

# The menu panel's buttons (media/html_gui/modal_tree.css): Raise and Lower, 123 px down.
click_menu() {
  local x
  x=$(( RANDOM % 2 ? 97 : 234 ))
  move_to "$x" 123
  xdotool click 1
  sleep 0.1
  move_to 700 420
}
right_drag() {
  move_to "$(random_in 420 900)" "$(random_in 200 650)"
  xdotool mousedown 3
  move_to "$(random_in 420 900)" "$(random_in 200 650)"
  xdotool mouseup 3
}
wheel() {
  local button times
  button=$(( RANDOM % 2 ? 4 : 5 ))
  times=$(random_in 1 5)
  for _ in $(seq "$times"); do xdotool click "$button"; sleep 0.03; done
}
animation_key() { xdotool key $(( RANDOM % 2 ? 1 : 2 )); }

RANDOM=$seed
actions=0
act() {
  case $(( RANDOM % 4 )) in
    0) click_menu ;;
    1) right_drag ;;
    2) wheel ;;
    3) animation_key ;;
  esac
  actions=$(( actions + 1 ))
  sleep "0.$(random_in 05 40)"
}

started=$(date +%s)
echo "soak: viewer $viewer in $work on $DISPLAY; seed $seed; ${seconds}s of input, the first ${warmup}s as warm-up"
first_kb=$(resident_kb)
while (( $(date +%s) - started < warmup && $(date +%s) - started < seconds )); do act; done
start_kb=$(resident_kb)
start_frame=$(last_frame)
low_kb=$start_kb
high_kb=$start_kb
next_sample=$(( $(date +%s) + 30 ))
while (( $(date +%s) - started < seconds )); do
  alive || break
  act
  if (( $(date +%s) >= next_sample )); then
    kb=$(resident_kb)
    (( kb < low_kb )) && low_kb=$kb
    (( kb > high_kb )) && high_kb=$kb
    next_sample=$(( $(date +%s) + 30 ))
  fi
done
end_kb=$(resident_kb)
frames=$(last_frame)

exit_code=""
if alive; then
  move_to 700 420
  xdotool key Escape
  for _ in $(seq 300); do
    alive || break
    sleep 0.1
  done
fi
if alive; then
  echo "soak: the viewer did not end 30 s after Escape" >&2
  cleanup
  exit_code=timeout
else
  set +e
  wait "$viewer"
  exit_code=$?
  set -e
fi
viewer=""

growth=$(awk -v a="$start_kb" -v b="$end_kb" 'BEGIN { printf "%.2f", (a > 0 ? (b - a) * 100 / a : 0) }')
echo "soak: $actions input actions over $(( $(date +%s) - started ))s"
echo "soak: exit code $exit_code"
echo "soak: resident memory $first_kb kB once the menu was up, $start_kb kB after the warm-up," \
  "$end_kb kB at the end ($growth %); between $low_kb and $high_kb kB on the way"
echo "soak: frames drawn ${frames:-unknown} (${start_frame:-?} by the end of the warm-up)"
echo "soak: the viewer's output and trace are in $work"
if [[ "$exit_code" == 0 ]] && awk -v g="$growth" 'BEGIN { exit !(g < 5) }'; then
  echo "soak: passed"
else
  echo "soak: FAILED (goal: exit code 0 and memory growth under 5 %)"
  exit 1
fi
