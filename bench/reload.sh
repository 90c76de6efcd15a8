#!/usr/bin/env bash
# Reading a scene again in the viewer: the time of each reload against the first load, and the
# viewer's resident memory after many reloads against after one. Runs the built viewer under a
# display (Xvfb when none is set) on a scene (default: the chess export of the tests) and presses
# F5 the given number of times (default 50), waiting for each reload.
#   bash bench/reload.sh [SCENE.scene] [RELOADS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
scene=$(realpath "${1:-$top/tests/data/thirdparty/chess/chess.scene}")
reloads=${2:-50}

source "$top/scripts/xvfb.sh"
ensure_display

run=$(mktemp -d)
trap 'kill "$viewer" 2>/dev/null || true; rm -rf "$run"; stop_display_helpers' EXIT
cp -r "$top/build/run/." "$run/"
printf 'Render System=OpenGL Rendering Subsystem\n\n[OpenGL Rendering Subsystem]\nFull Screen=No\nVideo Mode=1024 x 768\n' >"$run/ogre.cfg"
cd "$run"
TARNVALE_NO_MESSAGE_BOX=1 TARNVALE_TRACE_FILE="$run/trace.txt" ./tarnvale --restore-config --no-watch "$scene" \
  >/dev/null 2>"$run/stderr.txt" &
viewer=$!

wait_for_lines() { # pattern count
  for _ in $(seq 600); do
    local count
    count=$(grep -c "$1" "$run/trace.txt" 2>/dev/null || true)
    ((${count:-0} >= $2)) && return
    kill -0 "$viewer" 2>/dev/null || { cat "$run/stderr.txt" >&2; exit 1; }
    sleep 0.05
  done
  echo "reload.sh: no '$1' number $2 in the trace" >&2
  exit 1
}
# Half a second after a reload, when the copy it replaced is gone and the frames are steady.
rss_kib() { sleep 0.5; awk '/^VmRSS/ {print $2}' "/proc/$viewer/status"; }

wait_for_lines 'setScene(' 1
window=$(xdotool search --sync --name '^(RenderWindow|.*Tarnvale)$' | head -1)
xdotool windowfocus --sync "$window"
first_rss=""
for n in $(seq "$reloads"); do
  xdotool key F5
  wait_for_lines '^reloaded$' "$n"
  [[ $n -eq 1 ]] && first_rss=$(rss_kib)
  ((n % 10 == 0)) && echo "after $n reloads: $(($(rss_kib) / 1024)) MiB resident" >&2
done
last_rss=$(rss_kib)
xdotool key Escape
wait "$viewer" || true

grep '^loaded in' "$run/trace.txt" | awk -v rss1="$first_rss" -v rssn="$last_rss" -v n="$reloads" '
  { ms = $3; if (NR == 1) first = ms; else { sum += ms; count++; if (ms > worst) worst = ms } }
  END {
    printf "first load %.1f ms; reloads: mean %.1f ms (%.2f x), slowest %.1f ms (%.2f x)\n", first, sum / count, sum / count / first, worst, worst / first
    printf "resident memory after 1 reload %.1f MiB, after %d %.1f MiB (%+.1f %%)\n", rss1 / 1024, n, rssn / 1024, (rssn - rss1) * 100 / rss1
  }'
