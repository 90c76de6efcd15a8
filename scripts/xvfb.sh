# Sourced by the scripts: gives the process a display, starting Xvfb when none is set.
#
# An X server resets itself whenever its last client leaves, and a client that connects during the
# reset is turned away ("unable to open display"). Parallel tests come and go all the time, so the
# count of clients often drops to zero between two of them: the server is started with -noreset,
# and a display that was given is held by one idle client of ours for as long as the script runs.
TARN_DISPLAY_PIDS=()

stop_display_helpers() {
  local pid
  for pid in "${TARN_DISPLAY_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}

hold_display() {
  xprop -root -spy >/dev/null 2>&1 &
  TARN_DISPLAY_PIDS+=($!)
}

ensure_display() {
  trap stop_display_helpers EXIT
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    hold_display
    return
  fi
  local n
  for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    TARN_DISPLAY_PIDS+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}
