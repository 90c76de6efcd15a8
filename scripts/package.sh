#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian packages tarnvale and libtarnscene-dev
# with CPack into build/packages/, then checks them with lintian (an error fails the script).
#
#   sudo apt install ./build/packages/tarnvale_*.deb ./build/packages/libtarnscene-dev_*.deb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
"$here/setup.sh"

build="$top/build"
out="$build/packages"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out")
# CPack's staging folders are no part of the result.
rm -rf "$out/_CPack_Packages"
packages=("$out"/*.deb)
lintian --fail-on error "${packages[@]}"
for package in "${packages[@]}"; do
  echo "package: $package"
done
