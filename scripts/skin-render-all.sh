#!/usr/bin/env bash
# Draws every skin file of the generated default set (the program's
# windows and dialogs and every page, keyboard picture and calibration
# window of all nineteen models) with the engine in all five languages,
# one PNG per file and language, in one process.
#
#   scripts/skin-render-all.sh [OUTPUT-FOLDER]
#
# BUILD_DIR selects the build folder (default build/ci).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/ci}
out=${1:-$build/skin-render-all}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" -j2 --target skins skin_render >/dev/null
rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
"$build/skin_render" "$build/skins" --all "$out" 2>/dev/null
echo "skin-render-all: $(ls "$out" | wc -l) pictures in $out"
