#!/usr/bin/env bash
# Builds the skin demo (a skinned window with every element kind and a list
# beside it, the assignment menu that opens under it, and the skinned
# message box), runs it under a private Xvfb display with a window manager,
# and saves three screenshots of the whole screen: the window and the list,
# the open menu with its submenu, and the message box.
#
#   scripts/skin-screenshot.sh [OUTPUT.png]
#     (the others: OUTPUT-menu.png, OUTPUT-message.png)
#
# BUILD_DIR selects the build folder (default build/skin).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/skin}
out=${1:-$build/skin-screenshot.png}

for tool in Xvfb matchbox-window-manager import; do
  command -v "$tool" >/dev/null || { echo "skin-screenshot: $tool is missing" >&2; exit 1; }
done

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
log=$(mktemp)
if ! cmake --build "$build" -j2 --target skin_demo >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"

# A display number nobody uses.
n=98
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
display=":$n"

pids=()
work=$(mktemp -d)
cleanup() {
  # Last started first: the demo, the window manager, then the display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
DISPLAY=$display matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# The demo opens the menu at 1.5 s, closes it at 3.5 s and opens the
# message box at 4 s.
DISPLAY=$display "$build/skin_demo" --menu --message "$work/skin" >/dev/null 2>&1 &
pids+=($!)
sleep 1

DISPLAY=$display import -window root "$out"
sleep 1.5
DISPLAY=$display import -window root "${out%.png}-menu.png"
sleep 2.5
DISPLAY=$display import -window root "${out%.png}-message.png"
echo "skin-screenshot: $out ${out%.png}-menu.png ${out%.png}-message.png"
