#!/usr/bin/env bash
# Draws every skin file of the generated default set with the engine, its
# captions styled as the windows style them, and saves one PNG per file
# and language (English and German: the longest captions), plus the main
# window with the pointer over a button and one pressed.
#
#   scripts/skin-render.sh [OUTPUT-FOLDER]
#
# BUILD_DIR selects the build folder (default build/ci).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/ci}
out=${1:-$build/skin-render}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" -j2 --target skins skin_render >/dev/null
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

render() { "$build/skin_render" "$build/skins" "$@" 2>/dev/null; }
for ini in "$build"/skins/*.ini; do
  file=$(basename "$ini")
  for lang in 0 3; do
    render "$file" "$out/${file%.ini}-$lang.png" --lang "$lang"
  done
done
render skin_main.ini "$out/skin_main-hover.png" --hover "Light Sync"
render skin_main.ini "$out/skin_main-pressed.png" --press Ok
# The dialogs' own looks: a hovered radio dot, palette cell and icon
# button, and the record toggle pressed.
render skin_synchronize.ini "$out/skin_synchronize-hover.png" --hover "[1][2]"
render skin_macro_manager.ini "$out/skin_macro_manager-hover.png" --hover "Macro_Item_Up"
render skin_macro_manager.ini "$out/skin_macro_manager-pressed.png" --press BUTTON_Start_Record
render skin_select_macro.ini "$out/skin_select_macro-hover.png" --hover "Repeat Break"
# Every language of the dialogs with the longest fixed captions.
for file in skin_macro_manager skin_synchronize skin_fire_button skin_update_exe; do
  for lang in 1 2 4; do
    render "$file.ini" "$out/$file-$lang.png" --lang "$lang"
  done
done
echo "skin-render: $(ls "$out" | wc -l) pictures in $out"
