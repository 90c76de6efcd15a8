#!/bin/sh
# Renders the reference pictures of tests/render/cases.txt again on both render systems, on
# purpose only: after a change that is meant to change what render draws. Look at every picture
# (and at tests/render/gallery.png, made again too) before keeping it.
#   tests/render/make_references.sh [PATH/TO/tarnscene]     (run from the repository's root)
set -eu
tarnscene=${1:-build/src/tools/tarnscene}
grep -v '^#' tests/render/cases.txt | while read -r name scene arguments; do
    for renderSystem in gl gl3plus; do
        # Word splitting of the arguments is meant: they are plain words.
        # shellcheck disable=SC2086
        "$tarnscene" render "tests/render/scenes/$scene" --output "tests/render/reference/$name-$renderSystem.png" \
            --size 160x120 --render-system "$renderSystem" --group-dir tests/data/thirdparty/ilmendur $arguments
    done
done
# The gallery of the README: every scene, GL left of GL3+; the wide case would widen every tile.
pictures=$(grep -v -e '^#' -e '^wide_' tests/render/cases.txt | while read -r name rest; do
    echo "tests/render/reference/$name-gl.png tests/render/reference/$name-gl3plus.png"; done)
# shellcheck disable=SC2086
montage $pictures -tile 6x -geometry +2+2 -background white tests/render/gallery.png
