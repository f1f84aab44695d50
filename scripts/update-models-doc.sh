#!/usr/bin/env bash
# Rewrites the generated parts of docs/models.md (the model table, the
# keyboard and the mouse tables) from the program's tables: the tests that
# compare the page with the tables write what it should hold, and this puts
# that text between the page's markers. Run it after changing a model row or
# a family table, then read the diff.
#
#   scripts/update-models-doc.sh
#
# BUILD_DIR selects the build folder (default build/ci, configured as in
# scripts/test.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/ci}
doc=$root/docs/models.md

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  echo "update-models-doc: no build in $build (set BUILD_DIR)" >&2
  exit 1
fi
cmake --build "$build" --target test_devices test_keyboard test_mouse

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# A test that finds the page out of date fails and leaves the expected text
# in TEST_TMPDIR; one that finds it current writes nothing.
run() {
  TEST_TMPDIR=$out/ VELKOR_TEST_DATA=$root/data "$build/tests/$1" --gtest_filter="$2" \
    >/dev/null || true
}
run test_devices 'ModelTable.ReferenceDocumentShowsTheTable'
run test_keyboard 'KeyboardTables.ReferenceDocumentShowsTheseTables'
run test_mouse 'MouseTables.ReferenceDocumentShowsTheseTables'

# Replaces the lines between "<!-- NAME: begin -->" and "<!-- NAME: end -->".
splice() {
  local name=$1 text=$2
  [ -f "$text" ] || return 0
  grep -qxF "<!-- $name: begin -->" "$doc" && grep -qxF "<!-- $name: end -->" "$doc" || {
    echo "update-models-doc: docs/models.md has no \"$name\" markers" >&2
    exit 1
  }
  awk -v begin="<!-- $name: begin -->" -v end="<!-- $name: end -->" -v text="$text" '
    $0 == begin { print; while ((getline line < text) > 0) print line; skip = 1; next }
    $0 == end { skip = 0 }
    !skip { print }
  ' "$doc" >"$out/models.md"
  cp "$out/models.md" "$doc"
  echo "update-models-doc: rewrote the $name"
}
splice "model table" "$out/model_table.md"
splice "keyboard tables" "$out/keyboard_tables.md"
splice "mouse tables" "$out/mouse_tables.md"
