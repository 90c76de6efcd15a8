#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Starts Xvfb when no display is set.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
"$here/setup.sh"

source "$here/xvfb.sh"
ensure_display

cd "$top/build"
ctest --output-on-failure -j "$(nproc)" "$@"
