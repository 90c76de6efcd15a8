#!/bin/sh
# Renders the reference pictures of tests/tools/reference/cases.txt again, on purpose only: after
# a change that is meant to change what render draws. Look at every picture before keeping it.
#   tests/tools/make_references.sh [PATH/TO/tarnscene]     (run from the repository's root)
set -eu
tarnscene=${1:-build/src/tools/tarnscene}
grep -v '^#' tests/tools/reference/cases.txt | while read -r name scene arguments; do
    # Word splitting of the arguments is meant: they are plain words.
    # shellcheck disable=SC2086
    "$tarnscene" render "$scene" --output "tests/tools/reference/$name" $arguments
done
