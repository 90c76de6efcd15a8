# Sourced by the scripts: gives the process a display, starting Xvfb when none is set.
ensure_display() {
  if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    return
  fi
  local n
  for n in $(seq 90 120); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    TARN_XVFB_PID=$!
    export DISPLAY=":$n"
    trap 'kill "$TARN_XVFB_PID" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return
      sleep 0.1
    done
  done
  echo "could not start Xvfb" >&2
  return 1
}
