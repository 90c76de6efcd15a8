#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer on the bundled scene in build/run.
# Arguments are passed on to the viewer (see: build/run/tarnvale --help).
#
# On a machine without a display it cannot show a window, so it renders the scene under Xvfb
# instead (with a default ogre.cfg that chooses the OpenGL render system when none exists) and
# writes a screenshot.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
"$here/setup.sh"

run_dir="$top/build/run"
cd "$run_dir"

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec ./tarnvale "$@"
fi

source "$here/xvfb.sh"
ensure_display
if [[ ! -f ogre.cfg ]]; then
  cat > ogre.cfg <<'CFG'
Render System=OpenGL Rendering Subsystem

[OpenGL Rendering Subsystem]
Full Screen=No
Video Mode=1024 x 768
CFG
fi
frames=${TARNVALE_FRAMES:-600}
screenshot="$run_dir/screenshot.png"
echo "run: no display; rendering $frames frames under Xvfb ($DISPLAY)"
TARNVALE_NO_MESSAGE_BOX=1 ./tarnvale --restore-config --frames "$frames" --screenshot "$screenshot" "$@"
echo "run: screenshot written to $screenshot"
