#!/usr/bin/env bash
# Screenshots of the tray program's main window in several languages: each
# language starts the built program over a simulated Q420 under a private
# Xvfb display with a window manager, with its own configuration folder
# that names the language, and saves the whole screen once the window is
# shown.
#
#   scripts/main-window-screenshot.sh [OUTPUT_DIR] [LANGUAGE...]
#     LANGUAGE: en, de, zh-Hans, zh-Hant, ja (default: en de ja);
#     writes OUTPUT_DIR/main-<language>.png and main-<language>-languages.png
#     (the language menu open); default OUTPUT_DIR: the build folder
#
# BUILD_DIR selects the build folder (default build/ci).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/ci}
out=${1:-$build}
shift || true
languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(en de ja)

for tool in Xvfb matchbox-window-manager xdotool import; do
  command -v "$tool" >/dev/null || { echo "main-window-screenshot: $tool is missing" >&2; exit 1; }
done
cmake --build "$build" -j2 --target velkor skins >/dev/null

# Where the generated set puts the "Language" element, inside the window.
LANGUAGE_X=940
LANGUAGE_Y=24
# The stored value of each language.
declare -A tag=([en]=0 [zh-Hans]=1 [zh-Hant]=2 [de]=3 [ja]=4)

# shellcheck source=scripts/lib/x-session.sh
. "$root/scripts/lib/x-session.sh"
x_session_prepare 97
x_session_start_display

mkdir -p "$out"
for lang in "${languages[@]}"; do
  [ -n "${tag[$lang]:-}" ] || { echo "main-window-screenshot: unknown language $lang" >&2; exit 2; }
  config=$work/config-$lang
  mkdir -p "$config"
  printf '[Setting]\r\nLanguage=%s\r\n' "${tag[$lang]}" >"$config/config_main.ini"
  "$build/velkor" --simulate Q420 --config-dir "$config" >"$work/velkor-$lang.log" 2>&1 &
  velkor=$!
  shown=
  for _ in $(seq 100); do
    shown=$(xdotool search --onlyvisible --name "Q420" 2>/dev/null | head -1 || true)
    [ -n "$shown" ] && break
    sleep 0.1
  done
  if [ -z "$shown" ]; then
    echo "main-window-screenshot: the window did not open ($lang)" >&2
    cat "$work/velkor-$lang.log" >&2
    kill "$velkor"
    exit 1
  fi
  sleep 1
  import -window root "$out/main-$lang.png"
  echo "$out/main-$lang.png"
  # The language menu, each language in its own font: a click on its element.
  eval "$(xdotool getwindowgeometry --shell "$shown")"
  xdotool mousemove $((X + LANGUAGE_X)) $((Y + LANGUAGE_Y)) click 1
  sleep 1
  import -window root "$out/main-$lang-languages.png"
  echo "$out/main-$lang-languages.png"
  kill "$velkor"
  wait "$velkor" 2>/dev/null || true
done
