#!/usr/bin/env bash
# Screenshots of a model's pages in the main window: starts the built
# program over the simulated model under a private Xvfb display with a
# window manager, clicks each page tab and saves the whole screen.
#
#   scripts/model-pages-screenshot.sh [OUTPUT_DIR] [MODEL]
#     writes OUTPUT_DIR/pages-<model>-<n>.png for the tabs 1..3 that the
#     model has; default OUTPUT_DIR: the build folder, MODEL: Q420
#
# BUILD_DIR selects the build folder (default build/ci).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/ci}
out=${1:-$build}
model=${2:-Q420}

for tool in Xvfb matchbox-window-manager xdotool import; do
  command -v "$tool" >/dev/null || { echo "model-pages-screenshot: $tool is missing" >&2; exit 1; }
done
cmake --build "$build" -j2 --target velkor skins >/dev/null

# Middles of the page tabs "Page1" .. "Page3" in the generated set.
TAB_X=(100 296 480)
TAB_Y=136

# shellcheck source=scripts/lib/x-session.sh
. "$root/scripts/lib/x-session.sh"
x_session_prepare 97
x_session_start_display

mkdir -p "$out"
config=$work/config
mkdir -p "$config"
printf '[Setting]\r\nLanguage=0\r\n' >"$config/config_main.ini"
"$build/velkor" --simulate "$model" --config-dir "$config" >"$work/velkor.log" 2>&1 &
velkor=$!
pids+=("$velkor")
shown=
for _ in $(seq 100); do
  shown=$(xdotool search --onlyvisible --name "$model" 2>/dev/null | head -1 || true)
  [ -n "$shown" ] && break
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "model-pages-screenshot: the window did not open" >&2
  cat "$work/velkor.log" >&2
  exit 1
fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$shown")"
for n in 1 2 3; do
  xdotool mousemove $((X + TAB_X[n - 1])) $((Y + TAB_Y)) click 1
  # Away from the tab, so that it is drawn as it is and not as hovered.
  xdotool mousemove 1 1
  sleep 1
  import -window root "$out/pages-$model-$n.png"
  echo "$out/pages-$model-$n.png"
done
